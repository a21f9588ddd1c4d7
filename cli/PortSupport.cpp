/*
 * Turns the port options of a command into a port, opens it, and writes what crosses the bus as
 * text or JSON Lines. AddPortOptions fills TPortOptions from the command line; SettingsOf,
 * AddressOf and MakePortOf turn them into settings, an address and a port, and OpenPort opens it.
 * A failing port becomes a TCliError: PortErrorText picks the message and PortExitCode the exit
 * code. TStopOnInterrupt shares the file-wide stopRequested flag with the signal handler. On
 * Windows the handler interrupts the watched port itself; elsewhere it writes a byte to a pipe,
 * and a thread of its own reads it and interrupts the port.
 */
#include "cli/PortSupport.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "calc/BusText.h"
#include "calc/ResultText.h"
#include "cli/JsonOutput.h"
#include "port/ListSerialPorts.h"
#include "port/MakePort.h"
#include "port/PortAdvice.h"

#ifdef _WIN32
#include <mutex>
#else
#include <fcntl.h>
#include <unistd.h>

#include <thread>
#endif

namespace {

// The forms of a port that send and listen take, for a message.
constexpr std::string_view kPortForms =
    "give a serial port (/dev/ttyUSB0, COM3), rfc2217://HOST:PORT, socket://HOST:PORT or "
    "/dev/tcp/HOST/PORT";

// Writes to "err" the one line of warning about the settings of the line that "options" give
// explicitly, which "port" does not set.
void WarnAboutLineOptions(const TPortOptions& options, const TPort& port, std::ostream& err) {
  // Collects only the options that were given. With one name the verb is "does"; with "--baud" and
  // "--stop-bits" it becomes "--baud and --stop-bits do".
  std::vector<std::string> given;
  if (options.Baud) given.emplace_back("--baud");
  if (options.Parity) given.emplace_back("--parity");
  if (options.StopBits) given.emplace_back("--stop-bits");
  if (given.empty()) return;
  std::string names;
  for (std::size_t i = 0; i < given.size(); ++i) {
    // With three names, i = 1 gets ", " and i = 2 gets " and ", giving "--baud, --parity and
    // --stop-bits".
    if (i > 0) names += i + 1 == given.size() ? " and " : ", ";
    names += given[i];
  }
  err << kProgramName << ": warning: " << names << (given.size() == 1 ? " does" : " do")
      << " not reach the line through raw TCP: gateway " << Echo(port.Address().Text)
      << " keeps the settings of its own configuration; rfc2217://HOST:PORT sets them" << std::endl;
}

// The column of the bytes and of what they are, after the time.
constexpr int kTimeWidth = 8;
// Thirteen spaces: the eight columns of kTimeWidth plus the five of " ms  ", so the summary lines
// up under the bytes.
constexpr std::string_view kIndent = "             ";

// Turns each of kLoxoneBaudRates into decimal text, since CLI::IsMember compares the option's text
// with these strings.
std::vector<std::string> BaudRateChoices() {
  std::vector<std::string> choices;
  choices.reserve(kLoxoneBaudRates.size());
  for (const std::int32_t rate : kLoxoneBaudRates) choices.push_back(std::to_string(rate));
  return choices;
}

// Copies the names into strings for CLI::IsMember, in the same order.
template <std::size_t N>
std::vector<std::string> Choices(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

// The ports the system lists, for a message: "/dev/ttyUSB0 (usb-FTDI_...), /dev/ttyS0", or what
// to do when there are none.
std::string PortsText() {
  // Each port is shown with its description in parentheses, or with its stable name when the
  // description is empty; it gets no parentheses when both are empty.
  const std::vector<TPortName> ports = ListSerialPorts();
  if (ports.empty()) {
    return "the system lists no serial port: is the adapter plugged in? A port that nobody "
           "lists can be given by its name";
  }
  std::string text = "the ports here: ";
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (i > 0) text += ", ";
    text += ports[i].Name;
    const std::string& about =
        ports[i].Description.empty() ? ports[i].StableName : ports[i].Description;
    if (!about.empty()) text += " (" + about + ')';
  }
  return text;
}

// What to do when "port" may not be opened: on Linux, enter a folder on its way as another user,
// or join the group that owns it.
std::string PermissionHint([[maybe_unused]] const std::string& port) {
#ifdef _WIN32
  return "another program or the system holds it";
#else
  // Advice about a folder on the way comes first; only without one does the hint name the owning
  // group.
  const TPermissionAdvice advice = PermissionAdvice(port);
  if (!advice.Folder.empty()) {
    return "this user may not enter the folder " + Echo(advice.Folder) + " on its way";
  }
  return "the user must be in the group \"" + advice.Group + "\" (sudo usermod -aG " +
         advice.Group + " $USER, then log in again)";
#endif
}

// The setting of "error" in words with its value in "settings": "the baud rate 9600", "even
// parity".
std::string SettingText(const TPortError& error, const TSerialSettings& settings) {
  // TPortSetting::None falls out of the switch, so the message names every setting of the line
  // instead of one.
  switch (error.Setting) {
    case TPortSetting::BaudRate:
      return "the baud rate " + std::to_string(settings.BaudRate);
    case TPortSetting::DataBits:
      return std::to_string(kDataBits) + " data bits";
    case TPortSetting::Parity:
      if (settings.Parity == TParity::None) return "no parity";
      return std::string(ParityName(settings.Parity)) + " parity";
    case TPortSetting::StopBits:
      // Only TStopBits::One is singular, so any other value gets "stop bits".
      return std::string(StopBitsName(settings.StopBits)) + " stop bit" +
             (settings.StopBits == TStopBits::One ? "" : "s");
    case TPortSetting::FlowControl:
      return "no flow control";
    case TPortSetting::None:
      break;
  }
  return "the settings " + SerialSettingsText(settings);
}

// What the port was doing, for a message of another failure.
const char* ActionText(TPortAction action) {
  // Gives the words that go before "port" in the last-resort message of PortErrorText.
  switch (action) {
    case TPortAction::Open:
      return "cannot open";
    case TPortAction::Configure:
      return "cannot set up";
    case TPortAction::Read:
      return "cannot read";
    case TPortAction::Write:
      return "cannot write to";
    case TPortAction::Drain:
      return "cannot send what was written to";
    case TPortAction::SetRts:
      return "cannot set request-to-send on";
  }
  // Reached only for a value outside the enumeration, which then leaves the message starting with
  // " port".
  return "";
}

// "text", then the system's reason after a colon when there is one.
std::string WithReason(std::string text, const std::string& reason) {
  // An empty reason adds nothing, not even the colon.
  if (!reason.empty()) text += ": " + reason;
  return text;
}

// The message of "error" of a gateway on the network, "gateway" quoted; empty for a kind that a
// port of any kind may fail with.
std::string GatewayErrorText(const TPortError& error, const std::string& gateway,
                             const TSerialSettings& settings) {
  // A kind left to the default gives an empty string, which sends PortErrorText on to
  // DeviceErrorText.
  switch (error.Kind) {
    case TPortErrorKind::UnknownHost:
      return WithReason("the host of " + gateway + " is unknown", error.Reason) +
             "; is the name right?";
    case TPortErrorKind::ConnectionRefused:
      return WithReason("gateway " + gateway + " refused the connection", error.Reason) +
             "; does it listen on that port, for one client at a time?";
    case TPortErrorKind::Unreachable:
      return WithReason("gateway " + gateway + " cannot be reached", error.Reason) +
             "; is this machine on its network?";
    case TPortErrorKind::ConnectTimedOut:
      return WithReason("gateway " + gateway + " did not answer the connection in time",
                        error.Reason) +
             "; is it on, and is the address right?";
    case TPortErrorKind::NoNegotiation:
      return WithReason("gateway " + gateway + " did not take up RFC 2217", error.Reason) +
             "; for a raw TCP port, give socket://HOST:PORT";
    case TPortErrorKind::SettingRefused:
      return WithReason("gateway " + gateway + " refused " + SettingText(error, settings) +
                            (error.Answered.empty() ? "" : " and answered " + error.Answered),
                        error.Reason);
    case TPortErrorKind::Vanished:
      return WithReason("the connection to gateway " + gateway + " ended", error.Reason) +
             "; did it restart, or drop the connection?";
    default:
      return {};
  }
}

// The message of "error" of a device of this machine, "port" quoted; empty for a kind that only
// a gateway fails with.
std::string DeviceErrorText(const TPortError& error, const std::string& port,
                            const TSerialSettings& settings) {
  // Busy and TimedOut get no hint; a refused setting with TPortSetting::None asks whether the
  // device is a serial port at all.
  switch (error.Kind) {
    case TPortErrorKind::NoSuchPort:
      return WithReason("no port " + port, error.Reason) + "; " + PortsText();
    case TPortErrorKind::PermissionDenied:
      return WithReason("cannot open " + port, error.Reason) + "; " + PermissionHint(error.Port);
    case TPortErrorKind::Busy:
      return WithReason("port " + port + " is in use by another program", error.Reason);
    case TPortErrorKind::SettingRefused:
      return WithReason("port " + port + " refuses " + SettingText(error, settings), error.Reason) +
             (error.Setting == TPortSetting::None ? "; is it a serial port?" : "");
    case TPortErrorKind::Vanished:
      return WithReason("port " + port + " went away", error.Reason) +
             "; was the adapter unplugged?";
    case TPortErrorKind::TimedOut:
      return WithReason("port " + port + " did not send the bytes in time", error.Reason);
    default:
      return {};
  }
}

// Written by the signal handler and read by StopRequested; each TStopOnInterrupt clears it when
// built, so a stop of an earlier run does not carry over.
volatile std::sig_atomic_t stopRequested = 0;

#ifdef _WIN32

// Guards watched between the handler's thread and the destructor that clears it.
std::mutex watchedMutex;
TPort* watched = nullptr;

// Interrupts the port straight from the handler, which on Windows runs in a thread of its own.
extern "C" void RequestStop(int signal) {
  stopRequested = 1;
  // Windows sets the handler back to the default before it calls it.
  std::signal(signal, RequestStop);
  const std::lock_guard lock(watchedMutex);
  if (watched != nullptr) watched->Interrupt();
}

#else

// The signals that end a run: Ctrl+C, the request to end, and a terminal that was closed.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// What ends the thread that reads the pipe; any other byte stands for a signal.
constexpr char kQuit = 'q';
// The pipe from the handler to that thread.
int wakeRead = -1;
// Stays -1 when the pipe could not be made; the handler's write then fails, and its result is
// ignored.
int wakeWrite = -1;

// Does only what a handler may: sets the flag and writes one byte, which is not kQuit and so makes
// the thread interrupt the port. Saving and restoring errno keeps the interrupted code's errno as
// it was.
extern "C" void RequestStop(int) {
  const int saved = errno;
  stopRequested = 1;
  const char wake = 's';
  [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &wake, 1);
  errno = saved;
}

#endif

}  // namespace

// Only --port is required. default_str only shows a default in the help, so an option not given
// stays empty: SettingsOf then uses the defaults, and WarnAboutLineOptions names only what the
// user gave.
void AddPortOptions(CLI::App& subcommand, TPortOptions& options) {
  subcommand
      .add_option("--port", options.Port,
                  "The port: the serial port of the USB-RS485 adapter (on Linux e.g. /dev/ttyUSB0 "
                  "or /dev/serial/by-id/..., on Windows e.g. COM3), or a gateway from RS485 to "
                  "the network: rfc2217://HOST:PORT (RFC 2217, as ser2net serves it), "
                  "socket://HOST:PORT or /dev/tcp/HOST/PORT (raw TCP)")
      ->type_name("PORT")
      ->required();
  subcommand
      .add_option("--baud", options.Baud,
                  "The baud rate, that of the transmitter: one that the RS485 Extension offers; "
                  "through raw TCP the gateway keeps its own")
      ->type_name("N")
      ->check(CLI::IsMember(BaudRateChoices()))
      ->default_str(std::to_string(kDefaultBaudRate));
  subcommand.add_option("--parity", options.Parity, "The parity, that of the transmitter")
      ->check(CLI::IsMember(Choices(kParityNames)))
      ->default_str(std::string(kParityNames[0]));
  subcommand.add_option("--stop-bits", options.StopBits, "The stop bits, those of the transmitter")
      ->type_name("N")
      ->check(CLI::IsMember(Choices(kStopBitsNames)))
      ->default_str(std::string(kStopBitsNames[0]));
}

TSerialSettings SettingsOf(const TPortOptions& options) {
  TSerialSettings settings;
  // The text has already passed the check against BaudRateChoices, so std::stol gets a number;
  // without --baud the default of TSerialSettings remains.
  if (options.Baud) settings.BaudRate = static_cast<std::int32_t>(std::stol(*options.Baud));
  // A missing option reads as "", which no name matches, so the line falls back to no parity and
  // one stop bit.
  settings.Parity = ParityOfName(options.Parity.value_or("")).value_or(TParity::None);
  settings.StopBits = StopBitsOfName(options.StopBits.value_or("")).value_or(TStopBits::One);
  return settings;
}

TPortAddress AddressOf(const TPortOptions& options) {
  // A fault in the text becomes a usage error that names the fault and lists the forms a port may
  // take.
  std::variant<TPortAddress, TAddressError> read = ReadPortAddress(options.Port);
  if (const TAddressError* error = std::get_if<TAddressError>(&read)) {
    throw TUsageError("--port " + Echo(options.Port) + ' ' + DescribePortAddressFault(*error) +
                      ": " + std::string(kPortForms));
  }
  return std::get<TPortAddress>(std::move(read));
}

std::unique_ptr<TPort> MakePortOf(const TPortOptions& options, std::ostream& err) {
  const TPortAddress address = AddressOf(options);
  // MakePort gives no port for a kind this build cannot open; UDP gets a message of its own about
  // the Virtual Output.
  std::unique_ptr<TPort> port = MakePort(address);
  if (!port && address.Kind == TAddressKind::Udp) {
    throw TUsageError("--port " + Echo(options.Port) +
                      " is UDP, which only a Virtual Output of the Miniserver sends to, hearing "
                      "nothing back: " +
                      std::string(kPortForms));
  }
  if (!port) {
    throw TUsageError("--port " + Echo(options.Port) + ": this kind of port cannot be opened here");
  }
  // A port that does not set the line is given the line's options to no effect, so the user is
  // warned about any that were given.
  if (!port->SetsLine()) WarnAboutLineOptions(options, *port, err);
  return port;
}

// Gateway messages are tried only for a network address, then device messages, then the generic
// "cannot <action> port": Vanished reads as "the connection to gateway … ended" for a gateway and
// "port … went away" for a device.
std::string PortErrorText(const TPortError& error, const TPort& port) {
  const std::string quoted = Echo(error.Port);
  std::string text = IsNetworkAddress(port.Address())
                         ? GatewayErrorText(error, quoted, port.Settings())
                         : std::string();
  if (!text.empty()) return text;
  std::string device = DeviceErrorText(error, quoted, port.Settings());
  if (!device.empty()) return device;
  return WithReason(std::string(ActionText(error.Action)) + " port " + quoted, error.Reason);
}

// Every kind of a vanished, timed-out, interrupted or other failure shares kExitPortFailed; the
// return after the switch covers a value outside the enumeration.
int PortExitCode(const TPortError& error) {
  switch (error.Kind) {
    case TPortErrorKind::NoSuchPort:
      return kExitNoSuchPort;
    case TPortErrorKind::PermissionDenied:
      return kExitPermissionDenied;
    case TPortErrorKind::Busy:
      return kExitPortBusy;
    case TPortErrorKind::SettingRefused:
      return kExitSettingRefused;
    case TPortErrorKind::UnknownHost:
      return kExitUnknownHost;
    case TPortErrorKind::ConnectionRefused:
      return kExitConnectionRefused;
    case TPortErrorKind::Unreachable:
      return kExitUnreachable;
    case TPortErrorKind::ConnectTimedOut:
      return kExitConnectTimedOut;
    case TPortErrorKind::NoNegotiation:
      return kExitNoNegotiation;
    case TPortErrorKind::Vanished:
    case TPortErrorKind::TimedOut:
    case TPortErrorKind::Interrupted:
    case TPortErrorKind::Other:
      return kExitPortFailed;
  }
  return kExitPortFailed;
}

void ThrowPortError(const TPortError& error, const TPort& port) {
  throw TCliError(PortExitCode(error), PortErrorText(error, port));
}

// The numbers here are written out by hand, apart from the kExit constants, so a change to either
// one needs the same change in the other.
std::string PortExitCodesHelp() {
  return "  66  no such port (the ports that exist follow)\n"
         "  68  the host of the gateway is unknown\n"
         "  69  the port or the gateway refuses a setting, or it is no serial port\n"
         "  74  the port went away or failed, the connection to the gateway was closed\n"
         "      or reset (every frame read before is printed), or the output cannot be\n"
         "      written\n"
         "  75  another program holds the port\n"
         "  76  the gateway did not answer the RFC 2217 negotiation, or refused it\n"
         "  77  permission denied\n"
         "  79  the gateway refused the connection\n"
         "  80  the gateway's host or network cannot be reached\n"
         "  81  the gateway did not answer the connection in time";
}

// Returns false, without throwing, when a stop came before the open, or when the open was
// interrupted because of one; an Interrupted error without a stop request is thrown like any
// other.
bool OpenPort(TPort& port, const TPortOptions& options) {
  if (TStopOnInterrupt::StopRequested()) return false;
  if (const std::optional<TPortError> error = port.Open(SettingsOf(options))) {
    if (error->Kind == TPortErrorKind::Interrupted && TStopOnInterrupt::StopRequested()) {
      return false;
    }
    ThrowPortError(*error, port);
  }
  return true;
}

// Never throws: a gateway without request-to-send, a device that refuses it, and a manual control
// that may drop the line too early each give only a warning.
void SetRtsWhileSending(TPort& port, std::ostream& err) {
  const std::optional<TPortError> error = port.SetRtsWhileSending(true);
  if (error && IsNetworkAddress(port.Address())) {
    err << kProgramName << ": warning: gateway " << Echo(port.Address().Text)
        << " has no request-to-send line: the gateway switches the direction of its RS485 line "
           "itself; sending without it"
        << std::endl;
  } else if (error) {
    err << kProgramName << ": warning: " << PortErrorText(*error, port) << "; sending without it"
        << std::endl;
  } else if (port.RtsControl() == TRtsControl::Manual) {
    err << kProgramName << ": warning: port " << Echo(port.Address().Text)
        << " has no RS485 mode that its driver times: this program sets request-to-send "
           "around each frame, and may drop it before the adapter has sent the last byte"
        << std::endl;
  }
}

#ifdef _WIN32

// Windows calls a handler of SIGINT in a thread of its own, which may interrupt the port itself.
struct TStopOnInterrupt::TImpl {};

// Registers the port before installing the handlers, so a signal that comes at once already finds
// the port to interrupt; only SIGINT and SIGTERM are caught here.
TStopOnInterrupt::TStopOnInterrupt(TPort& port) : impl_(std::make_unique<TImpl>()) {
  stopRequested = 0;
  {
    const std::lock_guard lock(watchedMutex);
    watched = &port;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
}

// Puts the default handlers back first, then clears watched under the mutex, so a handler already
// running finishes with the port before the caller can destroy it.
TStopOnInterrupt::~TStopOnInterrupt() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  const std::lock_guard lock(watchedMutex);
  watched = nullptr;
}

#else

// A handler of a signal may only write to a pipe: a thread of its own reads it and interrupts the
// port.
struct TStopOnInterrupt::TImpl {
  std::thread watcher;
  struct sigaction before[std::size(kStopSignals)] = {};
};

// Makes the pipe and starts its reader before installing the handlers, so a handler that runs at
// once has a pipe to write to. If the pipe cannot be made, the handlers still set the flag, but
// nothing interrupts the port.
TStopOnInterrupt::TStopOnInterrupt(TPort& port) : impl_(std::make_unique<TImpl>()) {
  stopRequested = 0;
  int ends[2] = {-1, -1};
  if (::pipe(ends) == 0) {
    for (const int end : ends) ::fcntl(end, F_SETFD, FD_CLOEXEC);
    // A flood of signals never blocks the handler.
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    wakeRead = ends[0];
    wakeWrite = ends[1];
    impl_->watcher = std::thread([&port, end = ends[0]] {
      char wake = 0;
      while (true) {
        // A read cut short by a signal is tried again; end of file, an error or kQuit ends the
        // thread, and any other byte interrupts the port.
        const ssize_t got = ::read(end, &wake, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1 || wake == kQuit) return;
        port.Interrupt();
      }
    });
  }
  // SA_RESTART lets the system calls that a signal cuts short elsewhere carry on, and the previous
  // actions are kept in "before" for the destructor.
  struct sigaction action = {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    ::sigaction(kStopSignals[i], &action, &impl_->before[i]);
  }
}

// Puts back the previous actions first, so no handler writes to the pipe after it is closed, then
// stops the thread with kQuit, joins it, and closes both ends, setting them to -1.
TStopOnInterrupt::~TStopOnInterrupt() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    ::sigaction(kStopSignals[i], &impl_->before[i], nullptr);
  }
  if (impl_->watcher.joinable()) {
    // Blocking again, so that the last word reaches the thread.
    ::fcntl(wakeWrite, F_SETFL, 0);
    const char quit = kQuit;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &quit, 1);
    impl_->watcher.join();
  }
  for (int* end : {&wakeRead, &wakeWrite}) {
    if (*end >= 0) ::close(*end);
    *end = -1;
  }
}

#endif

// Reads the flag that the handler sets, on either system.
bool TStopOnInterrupt::StopRequested() { return stopRequested != 0; }

// The time since start_, cut to whole milliseconds by duration_cast: 1.9 ms gives 1.
std::int64_t TBusWriter::Milliseconds(TBusTime time) const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time - start_).count();
}

// Writes two lines: the time right-aligned in eight columns (250 ms gives five spaces, then "250
// ms  ") with the bytes, then the summary under them. The flush makes each event show at once, and
// the stream's state tells the caller whether the write failed.
bool TBusWriter::Lines(TBusTime time, std::span<const std::uint8_t> bytes,
                       const std::string& what) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%*lld ms  ", kTimeWidth,
                static_cast<long long>(Milliseconds(time)));
  out_ << stamp << ByteGroupText(bytes) << '\n' << kIndent << what << '\n' << std::flush;
  return static_cast<bool>(out_);
}

// In JSON mode each event is one flushed line with its time in milliseconds; otherwise the same
// two text lines as a frame that was sent.
bool TBusWriter::Event(const TStreamEvent& event) {
  if (!json_) return Lines(event.Time, event.Bytes, StreamEventSummary(event));
  out_ << JsonLine(StreamEventJson(event, Milliseconds(event.Time))) << std::flush;
  return static_cast<bool>(out_);
}

// Shows a frame of this program's own in the same layout as a heard one, its summary starting with
// "sent: ".
bool TBusWriter::Sent(std::span<const std::uint8_t> bytes, const TDecodeResult& decoded,
                      TBusTime time) {
  return Lines(time, bytes, "sent: " + FrameSummary(decoded));
}
