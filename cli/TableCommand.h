#pragma once

// brelvik-frame table: the strings of every channel and choice of one command or of several, for a
// whole installation, as CSV, TSV, JSON, a Markdown table or a device template for the RS485
// Extension of Loxone Config, with the installer's names of the channels.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "cli/CliSupport.h"

// The text forms of "table", as --format names them.
inline constexpr char kTableFormatCsv[] = "csv";
inline constexpr char kTableFormatExcelCsv[] = "excel-csv";
inline constexpr char kTableFormatTsv[] = "tsv";
inline constexpr char kTableFormatJson[] = "json";
inline constexpr char kTableFormatMarkdown[] = "markdown";
inline constexpr char kTableFormatLoxone[] = "loxone";

// The parity and stop bits of a template, as --parity and --stop-bits name them, in the order of
// TParity and TStopBits.
inline constexpr const char* kParityChoices[] = {"none", "even", "odd"};
inline constexpr const char* kStopBitsChoices[] = {"1", "2"};

struct TTableRequest {
  std::vector<std::string> Names;                  // Message names; none for every command.
  std::string Host = std::string(kDefaultHost);    // Host address text, passed on as given.
  std::string Slave = std::string(kDefaultSlave);  // Slave address text, passed on as given.
  std::vector<std::string> Sets;                   // "PARAM=VALUES" texts, in the order given.
  std::string Format = kTableFormatCsv;
  std::string Delimiter = ",";  // The field separator of csv.
  bool DelimiterGiven = false;
  std::optional<std::string> ChannelNames;  // The path of the channel-names file, if any.
  // The settings of --format loxone, as typed.
  std::optional<std::string> Title;  // Nothing for the default title.
  std::string Baud = std::to_string(kDefaultBaudRate);
  std::string Parity = kParityChoices[0];
  std::string StopBits = kStopBitsChoices[0];
  // The options of --format loxone that were given, e.g. "--baud", in the order of the help.
  std::vector<std::string> TemplateOptions;
};

// Adds the table command to "app", to run with "context".
void SetupTable(CLI::App& app, TCliContext& context);

// Turns "request" into the commands of its table, each with its value sets: the given ones, and
// the default sets for the rest. Throws TUsageError for an unknown or repeated command and for a
// --set that names no parameter of the table, holds a value that is not allowed or none at all.
std::vector<TTableCommand> ResolveTable(const TListCommands& commands,
                                        const TTableRequest& request);

// Calculates the table of "request" and writes it to "out" in the chosen format, and any warning
// to "err". Throws TUsageError, before writing anything, when the request cannot be tabulated:
// besides what ResolveTable refuses, an address that cannot be encoded, more than kMaxTableRows
// rows, a delimiter that is not allowed, an option of --format loxone with another format, a
// channel-names file that cannot be opened or is refused, and a template that is refused. Throws
// TCliError with kExitReadError when the names file cannot be read.
int RunTable(const TListCommands& commands, const TTableRequest& request, std::ostream& out,
             std::ostream& err);
