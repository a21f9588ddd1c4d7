#include "cli/PortSupport.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ostream>

#include "calc/BusText.h"
#include "calc/ResultText.h"
#include "cli/JsonOutput.h"
#include "port/ListSerialPorts.h"
#include "port/PortAdvice.h"

namespace {

// The column of the bytes and of what they are, after the time.
constexpr int kTimeWidth = 8;
constexpr std::string_view kIndent = "             ";

std::vector<std::string> BaudRateChoices() {
  std::vector<std::string> choices;
  for (const std::int32_t rate : kLoxoneBaudRates) choices.push_back(std::to_string(rate));
  return choices;
}

template <std::size_t N>
std::vector<std::string> Choices(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

// The ports the system lists, for a message: "/dev/ttyUSB0 (usb-FTDI_...), /dev/ttyS0", or what
// to do when there are none.
std::string PortsText() {
  const std::vector<TPortName> ports = ListSerialPorts();
  if (ports.empty()) {
    return "the system lists no serial port: is the adapter plugged in? A port that nobody "
           "lists can be given by its name";
  }
  std::string text = "the ports here: ";
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (i > 0) text += ", ";
    text += ports[i].Name;
    if (!ports[i].Description.empty()) text += " (" + ports[i].Description + ')';
  }
  return text;
}

// What to do when "port" may not be opened: on Linux, join the group that owns it.
std::string PermissionHint([[maybe_unused]] const std::string& port) {
#ifdef _WIN32
  return "another program or the system holds it";
#else
  const std::string name = PortGroupName(port);
  return "the user must be in the group \"" + name + "\" (sudo usermod -aG " + name +
         " $USER, then log in again)";
#endif
}

// The setting of "error" in words with its value in "settings": "the baud rate 9600".
std::string SettingText(const TPortError& error, const TSerialSettings& settings) {
  switch (error.Setting) {
    case TPortSetting::BaudRate:
      return "the baud rate " + std::to_string(settings.BaudRate);
    case TPortSetting::DataBits:
      return std::to_string(kDataBits) + " data bits";
    case TPortSetting::Parity:
      return std::string(ParityName(settings.Parity)) + " parity";
    case TPortSetting::StopBits:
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
  return "";
}

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) { stopRequested = 1; }

}  // namespace

void AddPortOptions(CLI::App& subcommand, TPortOptions& options) {
  subcommand
      .add_option("--port", options.Port,
                  "The serial port of the USB-RS485 adapter: on Linux e.g. /dev/ttyUSB0 or "
                  "/dev/serial/by-id/..., on Windows e.g. COM3")
      ->type_name("PORT")
      ->required();
  subcommand
      .add_option("--baud", options.Baud,
                  "The baud rate, that of the transmitter: one that the RS485 Extension offers")
      ->type_name("N")
      ->check(CLI::IsMember(BaudRateChoices()))
      ->capture_default_str();
  subcommand.add_option("--parity", options.Parity, "The parity, that of the transmitter")
      ->check(CLI::IsMember(Choices(kParityNames)))
      ->capture_default_str();
  subcommand.add_option("--stop-bits", options.StopBits, "The stop bits, those of the transmitter")
      ->type_name("N")
      ->check(CLI::IsMember(Choices(kStopBitsNames)))
      ->capture_default_str();
}

TSerialSettings SettingsOf(const TPortOptions& options) {
  TSerialSettings settings;
  settings.BaudRate = static_cast<std::int32_t>(std::stol(options.Baud));
  settings.Parity = ParityOfName(options.Parity).value_or(TParity::None);
  settings.StopBits = StopBitsOfName(options.StopBits).value_or(TStopBits::One);
  return settings;
}

std::string PortErrorText(const TPortError& error, const TSerialSettings& settings) {
  const std::string port = Echo(error.Port);
  switch (error.Kind) {
    case TPortErrorKind::NoSuchPort:
      return "no port " + port + ": " + error.Reason + "; " + PortsText();
    case TPortErrorKind::PermissionDenied:
      return "cannot open " + port + ": " + error.Reason + "; " + PermissionHint(error.Port);
    case TPortErrorKind::Busy:
      return "port " + port + " is in use by another program: " + error.Reason;
    case TPortErrorKind::SettingRefused:
      return "port " + port + " refuses " + SettingText(error, settings) + ": " + error.Reason +
             (error.Setting == TPortSetting::None ? "; is it a serial port?" : "");
    case TPortErrorKind::Vanished:
      return "port " + port + " went away: " + error.Reason + "; was the adapter unplugged?";
    case TPortErrorKind::TimedOut:
      return "port " + port + " did not send the bytes in time: " + error.Reason;
    case TPortErrorKind::Other:
      break;
  }
  return std::string(ActionText(error.Action)) + " port " + port + ": " + error.Reason;
}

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
    default:
      return kExitPortFailed;
  }
}

void ThrowPortError(const TPortError& error, const TSerialSettings& settings) {
  throw TCliError(PortExitCode(error), PortErrorText(error, settings));
}

void OpenPort(TSerialPort& port, const TPortOptions& options) {
  const TSerialSettings settings = SettingsOf(options);
  if (const std::optional<TPortError> error = port.Open(options.Port, settings)) {
    ThrowPortError(*error, settings);
  }
}

TStopOnInterrupt::TStopOnInterrupt() {
  stopRequested = 0;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
}

TStopOnInterrupt::~TStopOnInterrupt() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

bool TStopOnInterrupt::StopRequested() { return stopRequested != 0; }

std::int64_t TBusWriter::Milliseconds(TPortTime time) const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time - start_).count();
}

bool TBusWriter::Lines(TPortTime time, std::span<const std::uint8_t> bytes,
                       const std::string& what) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%*lld ms  ", kTimeWidth,
                static_cast<long long>(Milliseconds(time)));
  out_ << stamp << ByteGroupText(bytes) << '\n' << kIndent << what << '\n' << std::flush;
  return static_cast<bool>(out_);
}

bool TBusWriter::Event(const TStreamEvent& event) {
  if (!json_) return Lines(event.Time, event.Bytes, StreamEventSummary(event));
  out_ << JsonLine(StreamEventJson(event, Milliseconds(event.Time))) << std::flush;
  return static_cast<bool>(out_);
}

bool TBusWriter::Sent(std::span<const std::uint8_t> bytes, const TDecodeResult& decoded,
                      TPortTime time) {
  return Lines(time, bytes, "sent: " + FrameSummary(decoded));
}
