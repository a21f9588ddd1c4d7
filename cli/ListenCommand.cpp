#include "cli/ListenCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>

#include "port/TBusListener.h"

namespace {

using namespace std::chrono_literals;

// How long one read waits at most, so that Ctrl+C ends a run within it.
constexpr std::chrono::milliseconds kStopCheck = 100ms;

// The time of "seconds" seconds, within what a clock holds.
TPortClock::duration Seconds(double seconds) {
  constexpr double kLongest = 1e9;  // Over 30 years.
  return std::chrono::duration_cast<TPortClock::duration>(
      std::chrono::duration<double>(std::min(seconds, kLongest)));
}

// Writes "events" to "writer" and counts the frames into "frames"; false once the output fails or
// the count of "request" is reached.
bool WriteEvents(const std::vector<TStreamEvent>& events, const TListenRequest& request,
                 TBusWriter& writer, std::size_t& frames, bool& failed) {
  for (const TStreamEvent& event : events) {
    if (!writer.Event(event)) {
      failed = true;
      return false;
    }
    if (event.Kind == TStreamEventKind::Frame && request.Count && ++frames >= *request.Count) {
      return false;
    }
  }
  return true;
}

}  // namespace

void SetupListen(CLI::App& app, TCliContext& context) {
  CLI::App* listen =
      app.add_subcommand("listen", "Decode every frame on the bus as it passes, through a port");
  auto request = std::make_shared<TListenRequest>();
  auto count = std::make_shared<std::size_t>();
  auto timeout = std::make_shared<double>();
  AddPortOptions(*listen, request->Line);
  CLI::Option* countOption = listen->add_option("--count", *count, "End after N frames")
                                 ->type_name("N")
                                 ->check(CLI::PositiveNumber);
  CLI::Option* timeoutOption =
      listen->add_option("--timeout", *timeout, "End after S seconds, e.g. 60 or 0.5")
          ->type_name("S")
          ->check(CLI::PositiveNumber);
  listen->add_flag("--json", request->Json,
                   "Print JSON Lines: one object per frame, incomplete frame and run of "
                   "unframed bytes");
  const std::string port = HelpPortExample(context.Platform);
  // Command Prompt has no tee: the JSON Lines go to a file there.
  const std::string keep =
      context.Platform == TPlatform::Windows ? " > bus.jsonl" : " | tee bus.jsonl";
  listen->footer(
      "Prints each frame as it arrives: the time in milliseconds since listening\n"
      "began and the bytes, then what it is: command, channel and values in words,\n"
      "host, slave, and valid or every problem. A frame starts where its third byte\n"
      "is FA and its length code counts a frame; it is taken when its checksum holds,\n"
      "or, not valid, when its command's length code and parameters give its size\n"
      "and the checksum is wrong. Noise never hides a valid frame, and how the port\n"
      "splits the bytes changes nothing. Bytes that start no frame are shown as\n"
      "unframed bytes (two right after a valid frame with the hint at the\n"
      "controller's own checksum), a frame cut short by a pause as incomplete. JSON\n"
      "gives per frame the members of decode --json but \"form\", with \"time\" and\n"
      "\"event\" (frame, incomplete or unframed) first. Each line is flushed at once.\n"
      "Ends on Ctrl+C, --count, --timeout or when the port goes away.\n\n"
      "Examples:\n"
      "  brelvik-frame listen --port " +
      port +
      "\n"
      "  brelvik-frame listen --port " +
      port +
      " --baud 19200 --count 10\n"
      "  brelvik-frame listen --port " +
      port + " --json --timeout 60" + keep +
      "\n\n"
      "Exit codes: 0 ended by Ctrl+C, --count or --timeout; 2 usage error; 66 no such\n"
      "port (the ports that exist follow); 69 the port refuses a setting; 74 the\n"
      "port went away (every frame before is printed) or the output cannot be\n"
      "written; 75 another program holds the port; 77 permission denied.");
  SetAction(
      *listen, context,
      [&context, request, count, timeout, countOption, timeoutOption] {
        if (countOption->count() > 0) request->Count = *count;
        if (timeoutOption->count() > 0) request->Timeout = *timeout;
        return RunListen(context.Commands, *request, context.Out, context.Err);
      },
      "listening");
}

int RunListen(const TListCommands& commands, const TListenRequest& request, std::ostream& out,
              std::ostream& err) {
  TSerialPort port;
  OpenPort(port, request.Line);
  err << "Listening on " << request.Line.Port << " at " << SerialSettingsText(port.Settings())
      << "; Ctrl+C ends." << std::endl;
  const TStopOnInterrupt stop;
  TBusListener listener(port, commands);
  const TPortTime start = TPortClock::now();
  std::optional<TPortTime> end;
  if (request.Timeout) end = start + Seconds(*request.Timeout);
  TBusWriter writer(out, request.Json, start);
  std::size_t frames = 0;
  bool failed = false;
  while (!TStopOnInterrupt::StopRequested()) {
    const TPortTime now = TPortClock::now();
    if (end && now >= *end) break;
    const TListenResult step =
        listener.Listen(end ? std::min(*end, now + kStopCheck) : now + kStopCheck);
    if (!WriteEvents(step.Events, request, writer, frames, failed)) {
      return failed ? kExitWriteError : kExitSuccess;
    }
    if (step.Error) ThrowPortError(*step.Error, port.Settings());
  }
  WriteEvents(listener.Finish(), request, writer, frames, failed);
  return failed ? kExitWriteError : kExitSuccess;
}
