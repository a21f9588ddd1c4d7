#pragma once

// What every command of brelvik-frame shares: its exit codes and errors, the context its setup
// works with and the one way its callback is wired, the output formats, and how it names commands
// and values. Its JSON is cli/JsonOutput.h's.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

#include "calc/FrameCalc.h"
#include "catalog/TCommand.h"
#include "catalog/TListCommands.h"
#include "cli/Platform.h"

namespace CLI {
class App;
}  // namespace CLI

// Exit codes of the command line.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitEncodeFailure = 1;
// decode: a string that can be read has a problem.
inline constexpr int kExitStringProblem = 1;
inline constexpr int kExitUsage = 2;
// Memory ran out; 71 is EX_OSERR of sysexits.h.
inline constexpr int kExitOutOfMemory = 71;
// The output cannot be written; 74 is EX_IOERR of sysexits.h.
inline constexpr int kExitWriteError = 74;
// An input cannot be read: standard input, or a file that was opened; EX_IOERR as well.
inline constexpr int kExitReadError = 74;
// send, listen: no port of the name given; 66 is EX_NOINPUT of sysexits.h.
inline constexpr int kExitNoSuchPort = 66;
// send, listen: the name of the gateway is known to no name server; EX_NOHOST.
inline constexpr int kExitUnknownHost = 68;
// send, listen: the serial port or the gateway refuses a setting of the line, or is no serial
// port; EX_UNAVAILABLE.
inline constexpr int kExitSettingRefused = 69;
// send, listen: the port went away while open (an adapter unplugged, a connection closed or
// reset), or failed otherwise; EX_IOERR, as every input or output that fails.
inline constexpr int kExitPortFailed = 74;
// send, listen: another program holds the port; EX_TEMPFAIL: try again once it lets go.
inline constexpr int kExitPortBusy = 75;
// send, listen: the gateway did not answer the RFC 2217 negotiation in time, or refused it;
// EX_PROTOCOL.
inline constexpr int kExitNoNegotiation = 76;
// send, listen: the user may not open the port; EX_NOPERM.
inline constexpr int kExitPermissionDenied = 77;
// send, listen: connecting to a gateway failed: nothing listens at its port, no route leads to it,
// it did not answer in time. sysexits.h has no codes for these; they follow its last, 78.
inline constexpr int kExitConnectionRefused = 79;
inline constexpr int kExitUnreachable = 80;
inline constexpr int kExitConnectTimedOut = 81;
// bridge: the broker refused the login (a user name or password it does not take, or a client
// without a login where it wants one).
inline constexpr int kExitLoginRefused = 82;
// bridge: TLS with the broker failed: its certificate was refused (no authority trusted signed it,
// or it is for another name), or the broker speaks no TLS at that port.
inline constexpr int kExitTlsFailed = 83;

// An error that ends a command: a sentence that says what is wrong, and the exit code.
class TCliError : public std::runtime_error {
 public:
  TCliError(int exitCode, const std::string& message)
      : std::runtime_error(message), exitCode_(exitCode) {}
  int ExitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// A request the command line cannot carry out as given.
class TUsageError : public TCliError {
 public:
  explicit TUsageError(const std::string& message) : TCliError(kExitUsage, message) {}
};

inline constexpr char kProgramName[] = "brelvik-frame";

// Memory ran out while a command was doing "doing", a fixed text such as "making the table", at
// line "line" of standard input when it is not 0. Its message is written without taking memory.
class TOutOfMemory : public std::exception {
 public:
  explicit TOutOfMemory(const char* doing, std::size_t line = 0) noexcept
      : doing_(doing), line_(line) {}
  const char* what() const noexcept override { return doing_; }
  std::size_t Line() const noexcept { return line_; }

 private:
  const char* doing_;
  std::size_t line_;
};

// Writes the one line that says "error" to "err": "brelvik-frame: out of memory while reading
// standard input, at line 5".
void ReportOutOfMemory(std::ostream& err, const TOutOfMemory& error);

// Sets some memory aside for the process, given back when an allocation fails, which then fails
// as it would have, so that what runs after it still finds some: the destructors on the way to
// the message (nlohmann's allocate while they free a document) and the message itself. Call once,
// at the start of main().
void KeepMemoryForFailures();

// What the setup of every subcommand works with: the catalogue, the streams, the action that the
// chosen subcommand leaves behind once its arguments have been parsed, and the system whose
// conventions its help follows.
struct TCliContext {
  const TListCommands& Commands;
  std::istream& In;
  std::ostream& Out;
  std::ostream& Err;
  std::function<int()> Action;
  TPlatform Platform = kThisPlatform;
};

// Wires the callback of "subcommand": once CLI11 has parsed its arguments, "action" is left in
// "context", which runs it after the parse, outside CLI11, and takes its exit code. Memory that
// runs out in "action" becomes a TOutOfMemory that says it was "doing" this, a fixed text such
// as "making the table" ("running the command" when null).
void SetAction(CLI::App& subcommand, TCliContext& context, std::function<int()> action,
               const char* doing = nullptr);

// The Loxone string of the help's examples of decode, as the shell of "platform" takes it: in
// single quotes for a POSIX shell, which would drop its backslashes; as it is for Command Prompt
// and PowerShell, which pass it on unchanged.
std::string HelpDecodeExample(TPlatform platform);

// The serial port of the help's examples of send and listen on "platform": "COM3" on Windows,
// "/dev/ttyUSB0" elsewhere.
std::string HelpPortExample(TPlatform platform);

// How a command prints its result: text, JSON, or only the Loxone string.
enum class TOutputFormat { Plain, Json, Loxone };

// The flags that choose the output format, as a subcommand's options fill them in.
struct TFormatFlags {
  bool Json = false;
  bool Loxone = false;

  TOutputFormat Format() const {
    return Json ? TOutputFormat::Json : Loxone ? TOutputFormat::Loxone : TOutputFormat::Plain;
  }
};

// Adds the positional NAME of one command to "subcommand", required, read into "name".
void AddNameOption(CLI::App& subcommand, std::string& name);

// Adds --json to "subcommand" and, with "withLoxone", --loxone, which excludes it.
void AddFormatFlags(CLI::App& subcommand, TFormatFlags& flags, bool withLoxone);

// Returns the command called "name", letter case ignored; throws TUsageError naming the unknown
// command.
const TCommand& FindCommand(const TListCommands& commands, const std::string& name);

// " for "Action" of CTRL_POSITION": whose value a message is about.
std::string ValueTarget(const TCommand& command, const TProperty& property);

// Says that "value", given for "property" of "command", is not one that it allows, and what it
// allows: "value 9 for "Action" of CTRL_POSITION is not one of its options: ...".
std::string NotAllowedText(std::string_view value, const TCommand& command,
                           const TProperty& property);

// Writes a warning to "err" when the address text "text" of "role" ("host" or "slave", read as
// "input") gives other than the three bytes of the frame layout.
void WarnAboutAddressSize(std::string_view role, std::string_view text, TCalcInput input,
                          std::ostream& err);
