#pragma once

// What send and listen share: the options of the port and its line, making and opening the port
// with the command line's words for every failure (the one place they are worded, with their exit
// codes), Ctrl+C, and writing what passes on the bus, as text or as JSON Lines, one frame at a
// time.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "calc/BusTime.h"
#include "calc/FrameStream.h"
#include "calc/PortAddress.h"
#include "calc/SerialSettings.h"
#include "cli/CliSupport.h"
#include "port/TPort.h"

// --port and the settings of the line, as typed; a setting not given is none, and its default
// holds.
struct TPortOptions {
  std::string Port;
  std::optional<std::string> Baud;
  std::optional<std::string> Parity;    // One of kParityNames.
  std::optional<std::string> StopBits;  // One of kStopBitsNames.
};

// Adds --port (required), --baud, --parity and --stop-bits to "subcommand", read into "options".
void AddPortOptions(CLI::App& subcommand, TPortOptions& options);

// The settings of the line that "options" give; CLI11 has checked them.
TSerialSettings SettingsOf(const TPortOptions& options);

// The address of the port of "options"; throws TUsageError that says what is wrong with one that
// cannot be read.
TPortAddress AddressOf(const TPortOptions& options);

// Returns the port of "options", closed; throws TUsageError for an address that cannot be read or
// of no kind of port that can be opened. Writes to "err" the one line of warning when settings of
// the line were given for a port that does not set it (raw TCP, whose gateway keeps its own).
std::unique_ptr<TPort> MakePortOf(const TPortOptions& options, std::ostream& err);

// Returns the message of "error" of "port", in one line with the system's reason, e.g.
// "cannot open \"/dev/ttyUSB0\": Permission denied; ..." with what to do about it.
std::string PortErrorText(const TPortError& error, const TPort& port);

// The exit code of "error", one for each kind: kExitNoSuchPort, kExitPermissionDenied, ...
int PortExitCode(const TPortError& error);

// Throws the TCliError of "error" of "port" with its message and exit code.
[[noreturn]] void ThrowPortError(const TPortError& error, const TPort& port);

// The lines of the "Exit codes:" of a help that a port gives, from 66 on, in the form of the top
// level's help.
std::string PortExitCodesHelp();

// Opens "port" with the settings of "options"; false when Ctrl+C ended the opening. Throws the
// TCliError of a failure.
bool OpenPort(TPort& port, const TPortOptions& options);

// Has "port" set request-to-send while it sends, as --rts asks; writes to "err" the one line of
// warning when it cannot (a gateway on the network switches its line itself), and sends without
// it, or when only this program times the line.
void SetRtsWhileSending(TPort& port, std::ostream& err);

// Ends a run on Ctrl+C (SIGINT), SIGTERM and SIGHUP (a terminal closed) while it lives, from
// before the port is opened: the run checks StopRequested() between its reads, finishes what it
// has and ends as it would at its end. "port" is interrupted at once, so that an open, a read or
// a write that waits ends; it must outlive this.
class TStopOnInterrupt {
 public:
  explicit TStopOnInterrupt(TPort& port);
  ~TStopOnInterrupt();
  TStopOnInterrupt(const TStopOnInterrupt&) = delete;
  TStopOnInterrupt& operator=(const TStopOnInterrupt&) = delete;

  static bool StopRequested();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// Writes what passes on the bus to "out", flushed event by event: a line with the time in
// milliseconds since "start" and the bytes, then a line that says what they are; or with "json"
// one object per line. Sent frames are written the same way.
class TBusWriter {
 public:
  TBusWriter(std::ostream& out, bool json, TBusTime start)
      : out_(out), json_(json), start_(start) {}

  // Counts the times from "start" on.
  void Start(TBusTime start) { start_ = start; }
  // Writes "event"; false when the output cannot be written.
  bool Event(const TStreamEvent& event);
  // Writes "bytes", sent at "time"; false when the output cannot be written.
  bool Sent(std::span<const std::uint8_t> bytes, const TDecodeResult& decoded, TBusTime time);

 private:
  std::int64_t Milliseconds(TBusTime time) const;
  bool Lines(TBusTime time, std::span<const std::uint8_t> bytes, const std::string& what);

  std::ostream& out_;
  bool json_;
  TBusTime start_;
};
