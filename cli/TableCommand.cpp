#include "cli/TableCommand.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <span>

#include "calc/ResultText.h"
#include "calc/TableSet.h"
#include "calc/TableText.h"
#include "catalog/BuiltInCommands.h"

using nlohmann::ordered_json;

namespace {

// The parameters of "command" by position and name, for a message.
std::string ParameterList(const TCommand& command) {
  if (command.Properties.empty()) return command.MessageName + " has no parameters";
  std::string text = "the parameters of " + command.MessageName + " are";
  for (std::size_t i = 0; i < command.Properties.size(); ++i) {
    text += (i == 0 ? " " : ", ") + std::to_string(i + 1) + " " + Echo(command.Properties[i]->Name);
  }
  return text;
}

// Says what is wrong with --set "text", read for "command", as "reading" found.
std::string DescribeSetError(const TCommand& command, std::string_view text,
                             const TSetReading& reading) {
  const TSetError& error = *reading.Error;
  const std::string option = "--set " + Echo(text);
  if (error.Fault == TSetFault::NotParamEqualsValues) {
    return option + " is not PARAM=VALUES, e.g. --set \"RTS channel selection=0-3,8\"";
  }
  if (error.Fault == TSetFault::UnknownParameter) {
    return option + ": " + Echo(error.Text) + " is no parameter of " + command.MessageName + "; " +
           ParameterList(command);
  }
  const TProperty& property = *command.Properties[static_cast<std::size_t>(reading.Parameter)];
  const std::string target = ValueTarget(command, property);
  switch (error.Fault) {
    case TSetFault::EmptySet:
      return option + " gives no value" + target + ": give at least one, " +
             DescribeAllowed(property);
    case TSetFault::NotAValue:
      if (property.Type == kTypeList) {
        return Echo(error.Text) + target +
               " is neither a number, a range A-B nor one of its labels: " +
               DescribeLabels(property);
      }
      return Echo(error.Text) + target +
             " is neither a number nor a range A-B of numbers: give decimal digits or 0x and "
             "hexadecimal digits";
    case TSetFault::NotAllowed: {
      // A single number as typed; a value from a range as read, with its range.
      return NotAllowedText(
          error.FromRange ? "value " + std::to_string(error.Value) + " of range " + Echo(error.Text)
                          : "value " + EchoUnquoted(error.Text),
          command, property);
    }
    case TSetFault::BackwardRange:
      return "range " + Echo(error.Text) + target +
             " ends below its start: give the smaller value first";
    case TSetFault::TooManyValues:
      return option + " lists more than " + std::to_string(kMaxTableRows) + " values";
    case TSetFault::NotParamEqualsValues:
    case TSetFault::UnknownParameter:
      break;
  }
  return option + " cannot be read";
}

// The field separator of "request", checked: one punctuation mark other than the double quote,
// which quotes fields, or a blank or a tab; and only for csv.
char TableDelimiter(const TTableRequest& request) {
  if (request.DelimiterGiven && request.Format != kTableFormatCsv) {
    throw TUsageError("--delimiter applies to --format csv only, not to " + request.Format);
  }
  const std::string& text = request.Delimiter;
  const bool allowed =
      text.size() == 1 && text[0] != '"' &&
      (text[0] == ' ' || text[0] == '\t' ||
       (text[0] > ' ' && text[0] < 0x7F && !std::isalnum(static_cast<unsigned char>(text[0]))));
  if (!allowed) {
    throw TUsageError("--delimiter " + Echo(text) +
                      " is not allowed: give one punctuation mark other than the double quote, "
                      "e.g. ';', or a blank or a tab");
  }
  return text[0];
}

ordered_json TableJson(std::span<const TTableRow> rows) {
  ordered_json json = ordered_json::array();
  for (const TTableRow& row : rows) {
    const std::vector<TParamValue> values(row.Values.begin(), row.Values.end());
    json.push_back({{"command", row.Command->MessageName},
                    {"category", row.Command->Category},
                    {"values", row.Values},
                    {"parameters", ParametersJson(*row.Command, values)},
                    {"data_to_send", row.Frame.DataToSend},
                    {"loxone", row.Frame.Loxone}});
  }
  return json;
}

// The commands that "names" name, in their order, each with its default value sets; every command
// of "commands" in catalogue order when there are none.
std::vector<TTableCommand> NamedEntries(const TListCommands& commands,
                                        const std::vector<std::string>& names) {
  if (names.empty()) return DefaultTableCommands(commands, nullptr);
  std::vector<TTableCommand> entries;
  for (const std::string& name : names) {
    const TCommand& command = FindCommand(commands, name);
    for (const TTableCommand& entry : entries) {
      if (entry.Command == &command) {
        throw TUsageError(command.MessageName +
                          " is named twice; each command gives its rows once");
      }
    }
    entries.push_back(DefaultTableCommand(command));
  }
  return entries;
}

// Which --set gave the values of each parameter of one command, so that none is given twice.
using TGivenBy = std::vector<const std::string*>;

// Applies --set "text" to "entry", one of "count" commands of the table; whether it names a
// parameter of the command. Throws TUsageError when it cannot be read for the command, holds a
// value the parameter does not allow, or gives a parameter that an earlier --set gave.
bool ApplySet(TTableCommand& entry, const std::string& text, TGivenBy& givenBy, std::size_t count) {
  const TCommand& command = *entry.Command;
  const TSetReading reading = ReadTableSet(command, text);
  if (reading.ByPosition && count > 1) {
    throw TUsageError("--set " + Echo(text) +
                      ": a parameter given by its position needs exactly one command NAME; give "
                      "the parameter's name instead");
  }
  if (reading.Error) {
    const TSetFault fault = reading.Error->Fault;
    if (fault == TSetFault::UnknownParameter && count > 1) return false;
    std::string message = DescribeSetError(command, text, reading);
    // A value that another command of the table takes may be none of this one's.
    if (count > 1 && (fault == TSetFault::NotAValue || fault == TSetFault::NotAllowed)) {
      message +=
          " (--set applies to every command of the table that has the parameter: name the "
          "commands to leave the others out)";
    }
    throw TUsageError(message);
  }
  const auto parameter = static_cast<std::size_t>(reading.Parameter);
  if (const std::string* earlier = givenBy[parameter]) {
    throw TUsageError("--set " + Echo(*earlier) + " and --set " + Echo(text) + " both give " +
                      Echo(command.Properties[parameter]->Name) + " of " + command.MessageName +
                      ": give all its values in one");
  }
  givenBy[parameter] = &text;
  entry.Sets[parameter] = reading.Values;
  return true;
}

// The help's footer of the table command; the most rows come from the rule itself.
std::string TableFooter() {
  const std::string maxRows = std::to_string(kMaxTableRows);
  return "Prints one row per combination of the parameter values, the last parameter\n"
         "varying fastest: the values as numbers and in words, the data to send and the\n"
         "Loxone string. Nothing is printed when the table is refused, and a table may\n"
         "have at most " +
         maxRows +
         " rows.\n\n"
         "Examples:\n"
         "  brelvik-frame table --slave \"05 00 03\" > installation.csv\n"
         "  brelvik-frame table CTRL_POSITION --set \"RTS channel selection=0-3,8\"\n"
         "  brelvik-frame table --format markdown CTRL_POSITION --set Action=UP/ON,STOP\n\n"
         "Exit codes: 0 written; 2 usage error, also for an address that cannot be\n"
         "encoded and for more than " +
         maxRows + " rows; 74 the output cannot be written.";
}

}  // namespace

void SetupTable(CLI::App& app, TCliContext& context) {
  CLI::App* table =
      app.add_subcommand("table", "Tabulate the strings of every channel and choice of commands");
  auto request = std::make_shared<TTableRequest>();
  table->add_option("NAME", request->Names,
                    "Message names, letter case ignored, in the order of the rows; none for all "
                    "fifteen commands in catalogue order");
  table
      ->add_option("--host", request->Host,
                   "Host address, as for encode: three pairs of hexadecimal digits, e.g. "
                   "\"FF FF 00\"")
      ->capture_default_str();
  table->add_option("--slave", request->Slave, "Slave address, e.g. \"05 00 02\"")
      ->capture_default_str();
  table
      ->add_option("--set", request->Sets,
                   "The values of one parameter, for every command of the table that has it: "
                   "PARAM is its name, letter case ignored, or with one NAME its position from "
                   "1; VALUES are numbers, ranges A-B and option labels, separated by commas. "
                   "Repeat for more parameters. Without it, the channel takes " +
                       std::to_string(kChannelParameter.First) + " to " +
                       std::to_string(kChannelParameter.Last) +
                       ", a list every option and any other parameter its start value")
      ->type_name("PARAM=VALUES")
      ->allow_extra_args(false);
  table
      ->add_option("--format", request->Format,
                   "csv (RFC 4180 quoting, header row), tsv, json (an array of objects) or "
                   "markdown (a table for documentation); each gives the columns command, "
                   "category, values, parameters, data_to_send and loxone")
      ->check(CLI::IsMember(std::vector<std::string>{kTableFormatCsv, kTableFormatTsv,
                                                     kTableFormatJson, kTableFormatMarkdown}))
      ->capture_default_str();
  CLI::Option* delimiter =
      table
          ->add_option("--delimiter", request->Delimiter,
                       "Field separator of csv: one punctuation mark, a blank or a tab, e.g. ';' "
                       "for spreadsheets that write decimals with a comma")
          ->type_name("CHAR")
          ->capture_default_str();
  table->footer(TableFooter());
  SetAction(
      *table, context,
      [&context, request, delimiter] {
        request->DelimiterGiven = delimiter->count() > 0;
        return RunTable(context.Commands, *request, context.Out, context.Err);
      },
      "making the table");
}

std::vector<TTableCommand> ResolveTable(const TListCommands& commands,
                                        const TTableRequest& request) {
  std::vector<TTableCommand> entries = NamedEntries(commands, request.Names);
  std::vector<TGivenBy> givenBy;
  givenBy.reserve(entries.size());
  for (const TTableCommand& entry : entries) givenBy.emplace_back(entry.Sets.size(), nullptr);
  for (const std::string& text : request.Sets) {
    bool matched = false;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      matched = ApplySet(entries[e], text, givenBy[e], entries.size()) || matched;
    }
    if (!matched) {
      throw TUsageError("--set " + Echo(text) + ": no command of the table has a parameter " +
                        Echo(text.substr(0, text.find('='))) +
                        "; 'brelvik-frame show NAME' lists the parameters of a command");
    }
  }
  return entries;
}

int RunTable(const TListCommands& commands, const TTableRequest& request, std::ostream& out,
             std::ostream& err) {
  const char delimiter = TableDelimiter(request);
  const std::vector<TTableCommand> entries = ResolveTable(commands, request);
  const TTable table = CalcTable(entries, request.Host, request.Slave);
  if (table.Error) {
    throw TUsageError(
        DescribeTableError(*table.Error, request.Host, request.Slave, TReasonStyle::CommandLine));
  }

  if (request.Format == kTableFormatJson) {
    out << JsonText(TableJson(table.Rows));
  } else {
    const TTableFormat format = request.Format == kTableFormatTsv        ? TTableFormat::Tsv
                                : request.Format == kTableFormatMarkdown ? TTableFormat::Markdown
                                                                         : TTableFormat::Csv;
    out << TableText(table.Rows, format, delimiter);
  }
  WarnAboutAddressSize("host", request.Host, TCalcInput::Host, err);
  WarnAboutAddressSize("slave", request.Slave, TCalcInput::Slave, err);
  return kExitSuccess;
}
