#pragma once

// What send and listen share: the options of the port and its line, opening the port with the
// command line's words for every failure, and writing what passes on the bus, as text or as JSON
// Lines, one frame at a time.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "calc/FrameStream.h"
#include "calc/SerialSettings.h"
#include "cli/CliSupport.h"
#include "port/TSerialPort.h"

// --port and the settings of the line, as typed.
struct TPortOptions {
  std::string Port;
  std::string Baud = std::to_string(kDefaultBaudRate);
  std::string Parity = std::string(kParityNames[0]);
  std::string StopBits = std::string(kStopBitsNames[0]);
};

// Adds --port (required), --baud, --parity and --stop-bits to "subcommand", read into "options".
void AddPortOptions(CLI::App& subcommand, TPortOptions& options);

// The settings of the line that "options" give; CLI11 has checked them.
TSerialSettings SettingsOf(const TPortOptions& options);

// Returns the message of "error", in one line with the system's reason, e.g.
// "cannot open \"/dev/ttyUSB0\": Permission denied; ..." with what to do about it.
std::string PortErrorText(const TPortError& error, const TSerialSettings& settings);

// The exit code of "error": kExitNoSuchPort, kExitPermissionDenied, kExitPortBusy,
// kExitSettingRefused, or kExitPortFailed for a port that vanished or failed otherwise.
int PortExitCode(const TPortError& error);

// Throws the TCliError of "error" with its message and exit code.
[[noreturn]] void ThrowPortError(const TPortError& error, const TSerialSettings& settings);

// Opens "port" as "options" say; throws the TCliError of a failure.
void OpenPort(TSerialPort& port, const TPortOptions& options);

// Ends a run on Ctrl+C (SIGINT, and SIGTERM) while it lives: the run checks StopRequested()
// between its reads, finishes what it has and ends as it would at its end.
class TStopOnInterrupt {
 public:
  TStopOnInterrupt();
  ~TStopOnInterrupt();
  TStopOnInterrupt(const TStopOnInterrupt&) = delete;
  TStopOnInterrupt& operator=(const TStopOnInterrupt&) = delete;

  static bool StopRequested();
};

// Writes what passes on the bus to "out", flushed event by event: a line with the time in
// milliseconds since "start" and the bytes, then a line that says what they are; or with "json"
// one object per line. Sent frames are written the same way.
class TBusWriter {
 public:
  TBusWriter(std::ostream& out, bool json, TPortTime start)
      : out_(out), json_(json), start_(start) {}

  // Counts the times from "start" on.
  void Start(TPortTime start) { start_ = start; }
  // Writes "event"; false when the output cannot be written.
  bool Event(const TStreamEvent& event);
  // Writes "bytes", sent at "time"; false when the output cannot be written.
  bool Sent(std::span<const std::uint8_t> bytes, const TDecodeResult& decoded, TPortTime time);

 private:
  std::int64_t Milliseconds(TPortTime time) const;
  bool Lines(TPortTime time, std::span<const std::uint8_t> bytes, const std::string& what);

  std::ostream& out_;
  bool json_;
  TPortTime start_;
};
