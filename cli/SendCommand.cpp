#include "cli/SendCommand.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "port/TBusListener.h"

namespace {

using namespace std::chrono_literals;

// How long one read waits at most, so that Ctrl+C ends a run within it.
constexpr std::chrono::milliseconds kStopCheck = 100ms;
// The time a write may take beyond that of its bytes on the line.
constexpr std::chrono::seconds kWriteSlack{2};

// The bytes to send of "request": those of --bytes as read, or the frame that encode gives.
std::vector<std::uint8_t> FrameOf(const TListCommands& commands, const TSendRequest& request,
                                  std::ostream& err) {
  const bool named = !request.Encode.Name.empty();
  if (named == request.Bytes.has_value()) {
    throw TUsageError(named ? "give NAME or --bytes, not both"
                            : "give the command's NAME, or the frame with --bytes");
  }
  if (request.Bytes) {
    const TDecodeResult read = DecodeFrame(commands, *request.Bytes);
    if (!read.Readable()) {
      throw TUsageError("--bytes " + Echo(*request.Bytes) + ": " + DescribeReadError(*read.Error));
    }
    return read.Bytes;
  }
  const TCommand& command = FindCommand(commands, request.Encode.Name);
  const std::vector<TParamValue> values = ResolveValues(command, request.Encode);
  const TCalcResult result = CalcFrame(&command, request.Encode.Host, request.Encode.Slave, values);
  if (result.Outcome != TCalcOutcome::Success) {
    throw TCliError(kExitEncodeFailure,
                    DescribeCalcError(command, request.Encode.Host, request.Encode.Slave,
                                      result.Error, request.Encode.Values));
  }
  WarnAboutAddressSize("host", request.Encode.Host, TCalcInput::Host, err);
  WarnAboutAddressSize("slave", request.Encode.Slave, TCalcInput::Slave, err);
  return result.Bytes;
}

// What --bytes and --listen hold as typed, before the run knows whether they were given.
struct TTyped {
  std::string Bytes;
  std::int32_t Listen = 0;
};

// The output cannot be written: the run ends, and the command line says so.
struct TOutputFailed {};

// The port of a send, what it listens with, and where it writes.
class TSender {
 public:
  TSender(const TListCommands& commands, const TSendRequest& request, std::ostream& out,
          std::ostream& err)
      : err_(err), writer_(out, false, TPortClock::now()) {
    OpenPort(port_, request.Line);
    if (request.Listen) listener_.emplace(port_, commands);
    rts_ = request.Rts;
  }

  // Sends "frame" once, with request-to-send around it when asked for.
  void Send(std::span<const std::uint8_t> frame, const TDecodeResult& decoded) {
    const TPortTime start = TPortClock::now();
    // The times count from the start of the first frame.
    if (!started_) writer_.Start(start);
    started_ = true;
    if (rts_) SetRts(true);
    const TPortTime deadline = start + TransmitTime(port_.Settings(), frame.size()) + kWriteSlack;
    if (std::optional<TPortError> error = port_.Write(frame, deadline)) Fail(*error);
    if (std::optional<TPortError> error = port_.Drain()) Fail(*error);
    const TPortTime sent = TPortClock::now();
    if (rts_) SetRts(false);
    if (!writer_.Sent(frame, decoded, sent)) throw TOutputFailed{};
  }

  // Waits until "until", listening meanwhile when asked to; false on Ctrl+C.
  bool Wait(TPortTime until) {
    while (!TStopOnInterrupt::StopRequested()) {
      const TPortTime now = TPortClock::now();
      if (now >= until) return true;
      const TPortTime step = std::min(until, now + kStopCheck);
      if (!listener_) {
        std::this_thread::sleep_until(step);
        continue;
      }
      const TListenResult result = listener_->Listen(step);
      Write(result.Events);
      if (result.Error) Fail(*result.Error);
    }
    return false;
  }

  // Writes what the listener holds back.
  void Finish() {
    if (listener_) Write(listener_->Finish());
  }

 private:
  void Write(const std::vector<TStreamEvent>& events) {
    for (const TStreamEvent& event : events) {
      if (!writer_.Event(event)) throw TOutputFailed{};
    }
  }

  // Sets request-to-send, or warns once that it cannot and sends without it.
  void SetRts(bool on) {
    if (const std::optional<TPortError> error = port_.SetRts(on)) {
      err_ << kProgramName << ": warning: " << PortErrorText(*error, port_.Settings())
           << "; sending without it" << std::endl;
      rts_ = false;
    }
  }

  // Ends the run with "error", after writing what the listener held back.
  [[noreturn]] void Fail(const TPortError& error) {
    if (listener_ && error.Kind != TPortErrorKind::Vanished) Finish();
    ThrowPortError(error, port_.Settings());
  }

  std::ostream& err_;
  TSerialPort port_;
  std::optional<TBusListener> listener_;
  TBusWriter writer_;
  bool rts_ = false;
  bool started_ = false;
};

}  // namespace

void SetupSend(CLI::App& app, TCliContext& context) {
  CLI::App* send = app.add_subcommand(
      "send", "Send one frame onto the bus through a port, and show what comes back");
  auto request = std::make_shared<TSendRequest>();
  auto typed = std::make_shared<TTyped>();
  send->add_option("NAME", request->Encode.Name,
                   "Message name, e.g. CTRL_POSITION; letter case ignored");
  send->add_option("VALUE", request->Encode.Values,
                   "Parameter values in parameter order, as encode takes them");
  CLI::Option* bytes =
      send->add_option("--bytes", typed->Bytes,
                       "Send these bytes instead of an encoded frame: a Loxone string "
                       "(\\x7F\\xF2...) or hexadecimal pairs (7F F2 FA ...), in quotes")
          ->type_name("TEXT");
  send->add_option("--host", request->Encode.Host, "Host address, as for encode")
      ->capture_default_str()
      ->excludes(bytes);
  send->add_option("--slave", request->Encode.Slave, "Slave address, as for encode")
      ->capture_default_str()
      ->excludes(bytes);
  send->add_flag("--unchecked", request->Encode.Unchecked,
                 "Pass values outside their bounds or options on unchanged")
      ->excludes(bytes);
  AddPortOptions(*send, request->Line);
  send->add_option("--repeat", request->Repeat, "Send the frame N times")
      ->type_name("N")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  send->add_option("--gap", request->Gap, "The pause between repeated frames, in milliseconds")
      ->type_name("MS")
      ->check(CLI::Range(0, 3600000))
      ->capture_default_str();
  CLI::Option* listen =
      send->add_option("--listen", typed->Listen,
                       "Show what arrives while sending and for MS milliseconds after, decoded as "
                       "listen shows it")
          ->type_name("MS")
          ->check(CLI::Range(0, 86400000));
  send->add_flag("--rts", request->Rts,
                 "Set request-to-send while sending, for an adapter that takes the direction of "
                 "the bus from it rather than on its own; if the port has no such line, a "
                 "warning says so and the frame is sent without it");
  const std::string port = HelpPortExample(context.Platform);
  send->footer(
      "Writes exactly the data to send that encode shows, with nothing appended, as\n"
      "the Loxone RS485 Extension does with its own checksum off. Each frame sent is\n"
      "printed as listen prints a frame: the time in milliseconds and the bytes, then\n"
      "\"sent:\" and what it is.\n\n"
      "Examples:\n"
      "  brelvik-frame send CTRL_POSITION 2 STOP --port " +
      port +
      "\n"
      "  brelvik-frame send GET_DCT_LOCK --port " +
      port +
      " --listen 500\n"
      "  brelvik-frame send CTRL_TILT 0 0 40 --port " +
      port +
      " --repeat 3 --gap 250\n"
      "  brelvik-frame send --bytes " +
      HelpDecodeExample(context.Platform) + " --port " + port +
      "\n\n"
      "Exit codes: 0 sent; 1 the inputs cannot be encoded; 2 usage error; 66 no such\n"
      "port (the ports that exist follow); 69 the port refuses a setting; 74 the\n"
      "port went away or failed, or the output cannot be written; 75 another program\n"
      "holds the port; 77 permission denied.");
  SetAction(
      *send, context,
      [&context, request, typed, bytes, listen] {
        if (bytes->count() > 0) request->Bytes = typed->Bytes;
        if (listen->count() > 0) request->Listen = typed->Listen;
        return RunSend(context.Commands, *request, context.Out, context.Err);
      },
      "sending");
}

int RunSend(const TListCommands& commands, const TSendRequest& request, std::ostream& out,
            std::ostream& err) {
  const std::vector<std::uint8_t> frame = FrameOf(commands, request, err);
  const TDecodeResult decoded = DecodeFrameBytes(commands, frame);
  const TStopOnInterrupt stop;
  TSender sender(commands, request, out, err);
  try {
    for (std::int32_t i = 0; i < request.Repeat; ++i) {
      if (i > 0 && !sender.Wait(TPortClock::now() + std::chrono::milliseconds(request.Gap))) break;
      sender.Send(frame, decoded);
    }
    if (request.Listen) {
      sender.Wait(TPortClock::now() + std::chrono::milliseconds(*request.Listen));
    }
    sender.Finish();
  } catch (const TOutputFailed&) {
    return kExitWriteError;
  }
  return kExitSuccess;
}
