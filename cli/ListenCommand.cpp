#include "cli/ListenCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>

#include "port/TBusListener.h"

namespace {

using namespace std::chrono_literals;

// How long one read waits at most, so that Ctrl+C ends a run within it.
constexpr std::chrono::milliseconds kStopCheck = 100ms;

// The longest --timeout: over 30 years, within what the clock holds.
constexpr double kLongestTimeout = 1e9;
// The most frames --count takes: those of years on a busy bus.
constexpr std::size_t kMostFrames = 1000000000;

// The time of "seconds" seconds, above 0 and at most kLongestTimeout.
TBusClock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<TBusClock::duration>(std::chrono::duration<double>(seconds));
}

// Checks a --timeout: a number of seconds above 0 and at most kLongestTimeout; "nan" and "inf"
// are none.
CLI::Validator TimeoutSeconds() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        double seconds = 0;
        if (CLI::detail::lexical_cast(text, seconds) && std::isfinite(seconds) && seconds > 0 &&
            seconds <= kLongestTimeout) {
          return {};
        }
        return text + " is not a number of seconds above 0 and at most 1000000000";
      },
      "");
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
  AddPortOptions(*listen, request->Line);
  listen->add_option("--count", request->Count, "End after N frames")
      ->type_name("N")
      ->check(CLI::Range(std::size_t{1}, kMostFrames));
  listen->add_option("--timeout", request->Timeout, "End after S seconds, e.g. 60 or 0.5")
      ->type_name("S")
      ->check(TimeoutSeconds());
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
      "Ends on Ctrl+C, --count, --timeout, SIGTERM or SIGHUP (the terminal closed),\n"
      "or when the port goes away or the gateway closes the connection. Through\n"
      "raw TCP (socket://, /dev/tcp/) the gateway keeps the settings of its line.\n\n"
      "Examples:\n"
      "  brelvik-frame listen --port " +
      port +
      "\n"
      "  brelvik-frame listen --port " +
      port +
      " --baud 19200 --count 10\n"
      "  brelvik-frame listen --port " +
      port + " --json --timeout 60" + keep +
      "\n"
      "  brelvik-frame listen --port rfc2217://192.168.1.50:2217\n\n"
      "Exit codes:\n"
      "  0   ended by Ctrl+C, SIGTERM, SIGHUP, --count or --timeout\n"
      "  2   usage error\n" +
      PortExitCodesHelp());
  SetAction(
      *listen, context,
      [&context, request] {
        return RunListen(context.Commands, *request, context.Out, context.Err);
      },
      "listening");
}

int RunListen(const TListCommands& commands, const TListenRequest& request, std::ostream& out,
              std::ostream& err) {
  const std::unique_ptr<TPort> port = MakePortOf(request.Line, err);
  // Ctrl+C ends the run as its end does from before anything is said or opened.
  const TStopOnInterrupt stop(*port);
  if (!OpenPort(*port, request.Line)) return kExitSuccess;
  // The settings of a line that the port does not set would mislead.
  err << "Listening on " << request.Line.Port;
  if (port->SetsLine()) err << " at " << SerialSettingsText(port->Settings());
  err << "; Ctrl+C ends." << std::endl;
  TBusListener listener(*port, commands);
  const TBusTime start = TBusClock::now();
  std::optional<TBusTime> end;
  if (request.Timeout) end = start + Seconds(*request.Timeout);
  TBusWriter writer(out, request.Json, start);
  std::size_t frames = 0;
  bool failed = false;
  while (!TStopOnInterrupt::StopRequested()) {
    const TBusTime now = TBusClock::now();
    if (end && now >= *end) break;
    const TListenResult step =
        listener.Listen(end ? std::min(*end, now + kStopCheck) : now + kStopCheck);
    if (!WriteEvents(step.Events, request, writer, frames, failed)) {
      return failed ? kExitWriteError : kExitSuccess;
    }
    if (step.Error) ThrowPortError(*step.Error, *port);
  }
  WriteEvents(listener.Finish(), request, writer, frames, failed);
  return failed ? kExitWriteError : kExitSuccess;
}
