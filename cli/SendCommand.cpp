/*
 * Sends one frame onto the bus and shows it. FrameOf turns the request into bytes, either read
 * from --bytes or encoded from a command, and refuses both or neither. RunSend decodes those bytes
 * once for printing, then makes the port and installs TStopOnInterrupt before opening it. It hands
 * the frame to a TSender, which writes it Repeat times with Gap pauses and listens in those pauses
 * and afterwards when --listen is given. Ctrl+C during a write surfaces as TStopped and an
 * unwritable output as TOutputFailed; both are caught in RunSend, while port failures leave as the
 * TCliError of ThrowPortError.
 */
#include "cli/SendCommand.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "port/TBusListener.h"
#include "port/WriteFrame.h"

namespace {

using namespace std::chrono_literals;

// How long one read waits at most, so that Ctrl+C ends a run within it.
constexpr std::chrono::milliseconds kStopCheck = 100ms;

// The bytes to send of "request": those of --bytes as read, or the frame that encode gives.
std::vector<std::uint8_t> FrameOf(const TListCommands& commands, const TSendRequest& request,
                                  std::ostream& err) {
  // A NAME and --bytes are exclusive but one is required. Comparing "named" with has_value()
  // catches both mistakes in one test: NAME with --bytes gives true == true ("not both"), and
  // neither gives false == false.
  const bool named = !request.Encode.Name.empty();
  if (named == request.Bytes.has_value()) {
    throw TUsageError(named ? "give NAME or --bytes, not both"
                            : "give the command's NAME, or the frame with --bytes");
  }
  if (request.Bytes) {
    // --bytes is read through the same decoder as decode, and the bytes returned are those it
    // read, so the frame sent is exactly the frame that was checked.
    const TDecodeResult read = DecodeFrame(commands, *request.Bytes);
    if (!read.Readable()) {
      throw TUsageError("--bytes " + Echo(*request.Bytes) + ": " + DescribeReadError(*read.Error));
    }
    return read.Bytes;
  }
  // The encode path: look up the command, turn the typed values into parameter values, then
  // compute the frame from host, slave and those values.
  const TCommand& command = FindCommand(commands, request.Encode.Name);
  const std::vector<TParamValue> values = ResolveValues(command, request.Encode);
  const TCalcResult result = CalcFrame(&command, request.Encode.Host, request.Encode.Slave, values);
  // A frame that cannot be computed ends with kExitEncodeFailure, the exit code 1 that the help
  // lists, rather than a usage error.
  if (result.Outcome != TCalcOutcome::Success) {
    throw TCliError(kExitEncodeFailure,
                    DescribeCalcError(command, request.Encode.Host, request.Encode.Slave,
                                      result.Error, request.Encode.Values));
  }
  // The address-size warnings come only once a frame has been computed, so a request that fails
  // writes no warning before its error.
  WarnAboutAddressSize("host", request.Encode.Host, TCalcInput::Host, err);
  WarnAboutAddressSize("slave", request.Encode.Slave, TCalcInput::Slave, err);
  return result.Bytes;
}

// The output cannot be written: the run ends, and the command line says so.
struct TOutputFailed {};

// Ctrl+C ended the writing of a frame: the run ends as it ends between two frames.
struct TStopped {};

// The open port of a send, what it listens with, and where it writes.
class TSender {
 public:
  // The writer always writes text, never JSON, and its start time is only provisional until Send
  // replaces it with the first write's start.
  TSender(const TListCommands& commands, const TSendRequest& request, TPort& port,
          std::ostream& out, std::ostream& err)
      : port_(port), writer_(out, false, TBusClock::now()) {
    // The listener exists whenever --listen is given, even as 0, so arrivals during the gaps
    // between repeated frames are still shown.
    if (request.Listen) listener_.emplace(port_, commands);
    if (request.Rts) SetRtsWhileSending(port_, err);
  }

  // Sends "frame" once.
  void Send(std::span<const std::uint8_t> frame, const TDecodeResult& decoded) {
    const TFrameWrite write = WriteFrame(port_, frame);
    // The times count from the start of the first frame.
    if (!started_) writer_.Start(write.Start);
    started_ = true;
    if (write.Error) {
      // An Interrupted write counts as Ctrl+C only when a stop was really requested; any other
      // interruption fails like other port errors. TStopped skips printing, so a frame cut short
      // is never shown as sent.
      if (write.Error->Kind == TPortErrorKind::Interrupted && TStopOnInterrupt::StopRequested()) {
        throw TStopped{};
      }
      Fail(*write.Error);
    }
    // Each frame is printed only after it was written, stamped with the time WriteFrame reports as
    // sent.
    if (!writer_.Sent(frame, decoded, write.Sent)) throw TOutputFailed{};
  }

  // Waits until "until", listening meanwhile when asked to; false on Ctrl+C.
  bool Wait(TBusTime until) {
    // Waits in steps of at most kStopCheck, checking for a stop between them. For example, "until"
    // 250 ms ahead gives steps of 100, 100 and 50 ms. Returns false as soon as a stop is seen,
    // even before the first step.
    while (!TStopOnInterrupt::StopRequested()) {
      const TBusTime now = TBusClock::now();
      if (now >= until) return true;
      const TBusTime step = std::min(until, now + kStopCheck);
      // Without a listener there is nothing to read, so the step is just slept through.
      if (!listener_) {
        std::this_thread::sleep_until(step);
        continue;
      }
      const TListenResult result = listener_->Listen(step);
      // Events are written before an error is acted on, so whatever arrived before a failure still
      // reaches the output.
      Write(result.Events);
      if (result.Error) Fail(*result.Error);
    }
    return false;
  }

  // Writes what the listener holds back.
  void Finish() {
    // Writes what the listener still holds back. This runs both at the normal end and after
    // Ctrl+C.
    if (listener_) Write(listener_->Finish());
  }

 private:
  void Write(const std::vector<TStreamEvent>& events) {
    for (const TStreamEvent& event : events) {
      if (!writer_.Event(event)) throw TOutputFailed{};
    }
  }

  // Ends the run with "error", after writing what the listener held back.
  [[noreturn]] void Fail(const TPortError& error) {
    // Held-back events are written before the error is thrown, except when the port vanished; then
    // they are dropped.
    if (listener_ && error.Kind != TPortErrorKind::Vanished) Finish();
    ThrowPortError(error, port_);
  }

  TPort& port_;
  std::optional<TBusListener> listener_;
  TBusWriter writer_;
  bool started_ = false;
};

}  // namespace

// "request" is a shared_ptr captured by the action lambda, so the object that CLI11 fills stays
// alive after SetupSend returns.
void SetupSend(CLI::App& app, TCliContext& context) {
  CLI::App* send = app.add_subcommand(
      "send", "Send one frame onto the bus through a port, and show what comes back");
  auto request = std::make_shared<TSendRequest>();
  send->add_option("NAME", request->Encode.Name,
                   "Message name, e.g. CTRL_POSITION; letter case ignored");
  send->add_option("VALUE", request->Encode.Values,
                   "Parameter values in parameter order, as encode takes them");
  CLI::Option* bytes =
      send->add_option("--bytes", request->Bytes,
                       "Send these bytes instead of an encoded frame: a Loxone string "
                       "(\\x7F\\xF2...) or hexadecimal pairs (7F F2 FA ...), in quotes")
          ->type_name("TEXT");
  // --host, --slave and --unchecked only shape an encoded frame, so CLI11 refuses them together
  // with --bytes.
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
  // The ranges bound the run. At most 100000 frames and an hour's gap are allowed; --listen has no
  // default, so leaving it out means no listening.
  send->add_option("--repeat", request->Repeat, "Send the frame N times")
      ->type_name("N")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  send->add_option("--gap", request->Gap, "The pause between repeated frames, in milliseconds")
      ->type_name("MS")
      ->check(CLI::Range(0, 3600000))
      ->capture_default_str();
  send->add_option("--listen", request->Listen,
                   "Show what arrives while sending and for MS milliseconds after, decoded as "
                   "listen shows it")
      ->type_name("MS")
      ->check(CLI::Range(0, 86400000));
  send->add_flag("--rts", request->Rts,
                 "Set request-to-send while sending, for an adapter that takes the direction of "
                 "the bus from it rather than on its own: timed by the driver where it offers "
                 "an RS485 mode, else by this program with a warning; if the port has no such "
                 "line, a warning says so and the frame is sent without it");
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
      "\n"
      "  brelvik-frame send CTRL_POSITION 2 STOP --port rfc2217://192.168.1.50:2217\n\n"
      "Exit codes:\n"
      "  0   sent, or ended by Ctrl+C\n"
      "  1   the inputs cannot be encoded\n"
      "  2   usage error\n" +
      PortExitCodesHelp());
  SetAction(
      *send, context,
      [&context, request] { return RunSend(context.Commands, *request, context.Out, context.Err); },
      "sending");
}

// The frame is built and checked before any port is made, so bad inputs fail without touching the
// port. The decoding is done once and reused for every repeat.
int RunSend(const TListCommands& commands, const TSendRequest& request, std::ostream& out,
            std::ostream& err) {
  const std::vector<std::uint8_t> frame = FrameOf(commands, request, err);
  const TDecodeResult decoded = DecodeFrameBytes(commands, frame);
  const std::unique_ptr<TPort> port = MakePortOf(request.Line, err);
  // Installed before OpenPort so that Ctrl+C can end a waiting open; an open ended that way is a
  // success with nothing sent.
  const TStopOnInterrupt stop(*port);
  if (!OpenPort(*port, request.Line)) return kExitSuccess;
  TSender sender(commands, request, *port, out, err);
  try {
    try {
      // Waits "Gap" before every frame but the first. For example, --repeat 3 --gap 250 gives
      // frame, 250 ms, frame, 250 ms, frame. A stop during a wait leaves the loop.
      for (std::int32_t i = 0; i < request.Repeat; ++i) {
        if (i > 0 && !sender.Wait(TBusClock::now() + std::chrono::milliseconds(request.Gap))) {
          break;
        }
        sender.Send(frame, decoded);
      }
      // After a stop this Wait returns false at once, because StopRequested is checked before any
      // step.
      if (request.Listen) {
        sender.Wait(TBusClock::now() + std::chrono::milliseconds(*request.Listen));
      }
    } catch (const TStopped&) {
    }
    // Reached both after the last frame and after TStopped, so held-back events are written either
    // way. Only an unwritable output changes the exit code here.
    sender.Finish();
  } catch (const TOutputFailed&) {
    return kExitWriteError;
  }
  return kExitSuccess;
}
