/*
 * Holds what the commands share at run time: a reserve of memory that the new handler gives back
 * when an allocation fails, the wrapping of each subcommand's action so that bad_alloc becomes
 * TOutOfMemory, the help's examples for each platform, and the options, lookups and messages that
 * several commands use.
 */
#include "cli/CliSupport.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <new>
#include <ostream>
#include <utility>

#include "calc/ResultText.h"

namespace {

// How much memory is set aside: enough for the frees of a huge JSON document and the message.
constexpr std::size_t kMemoryForFailures = std::size_t{4} << 20;
// Null until KeepMemoryForFailures runs, and again once the handler has given the reserve back.
void* memoryForFailures = nullptr;

// The new handler: gives the memory set aside back and lets the allocation fail, so that the
// memory is left for what follows the failure rather than taken by more of the same work.
void GiveBackMemoryForFailures() {
  // std::free of null does nothing, so a later failure frees nothing more and throws again.
  std::free(memoryForFailures);
  memoryForFailures = nullptr;
  // Throwing instead of returning stops operator new from retrying, so the failed allocation still
  // fails and the freed reserve is left to the unwinding and the message.
  throw std::bad_alloc();
}

}  // namespace

void KeepMemoryForFailures() {
  // When malloc itself fails, nothing is set aside, but the handler still makes a failed
  // allocation throw.
  memoryForFailures = std::malloc(kMemoryForFailures);
  std::set_new_handler(GiveBackMemoryForFailures);
}

void ReportOutOfMemory(std::ostream& err, const TOutOfMemory& error) {
  err << kProgramName << ": out of memory while " << error.what();
  // A line of 0 means that no line is known, and none is written.
  if (error.Line() > 0) err << ", at line " << error.Line();
  err << '\n';
}

std::string HelpDecodeExample(TPlatform platform) {
  const std::string loxone = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)";
  // Command Prompt and PowerShell get the string as it is; POSIX shells get it in single quotes.
  return platform == TPlatform::Windows ? loxone : '\'' + loxone + '\'';
}

std::string HelpPortExample(TPlatform platform) {
  return platform == TPlatform::Windows ? "COM3" : "/dev/ttyUSB0";
}

std::string HelpTableExample(TPlatform platform) {
  return std::string("brelvik-frame table ") +
         (platform == TPlatform::Windows ? "--format excel-csv " : "") +
         "--slave \"05 00 03\" > installation.csv";
}

void SetAction(CLI::App& subcommand, TCliContext& context, std::function<int()> action,
               const char* doing) {
  // CLI11 calls this during the parse; it only stores the action, so "context" must outlive the
  // parse and "doing" must point to a fixed text.
  subcommand.callback([&context, action = std::move(action), doing] {
    context.Action = [action, doing] {
      try {
        return action();
      } catch (const std::bad_alloc&) {
        throw TOutOfMemory(doing != nullptr ? doing : "running the command");
      }
    };
  });
}

void AddNameOption(CLI::App& subcommand, std::string& name) {
  subcommand.add_option("NAME", name, "Message name, e.g. CTRL_POSITION; letter case ignored")
      ->required();
}

void AddFormatFlags(CLI::App& subcommand, TFormatFlags& flags, bool withLoxone) {
  CLI::Option* json = subcommand.add_flag("--json", flags.Json, "Print JSON instead of text");
  if (withLoxone) {
    subcommand.add_flag("--loxone", flags.Loxone, "Print only the Loxone string")->excludes(json);
  }
}

const TCommand& FindCommand(const TListCommands& commands, const std::string& name) {
  if (const TCommand* command = commands.Find(name)) return *command;
  throw TUsageError("unknown command " + Echo(name) +
                    "; 'brelvik-frame list' shows the known commands");
}

std::string ValueTarget(const TCommand& command, const TProperty& property) {
  return " for " + Echo(property.Name) + " of " + command.MessageName;
}

std::string NotAllowedText(std::string_view value, const TCommand& command,
                           const TProperty& property) {
  // A list property is said to be "not" one of its values, any other type to be "out of range".
  return std::string(value) + ValueTarget(command, property) +
         (property.Type == kTypeList ? " is not " : " is out of range: ") +
         DescribeAllowed(property);
}

void WarnAboutAddressSize(std::string_view role, std::string_view text, TCalcInput input,
                          std::ostream& err) {
  const std::string warning = DescribeAddressWarning(role, text, input);
  // An empty warning means the address gives the three bytes, and nothing is written.
  if (!warning.empty()) err << kProgramName << ": warning: " << warning << '\n';
}
