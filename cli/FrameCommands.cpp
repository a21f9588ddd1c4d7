/*
 * Implements the list, show, encode and table commands of brelvik-frame over a command catalogue,
 * turning each request into text or JSON on "out" and an exit code. Every command that names one
 * resolves it with FindCommand, which throws TUsageError for an unknown name before anything is
 * written. Encode resolves the value texts with ResolveValues, passes them with the host and slave
 * texts to CalcFrame and writes plain lines, the Loxone text or a JSON object. Table resolves
 * names and --set texts with ResolveTable, calculates every row with CalcTable and writes JSON or
 * delimited text. Address size warnings go to "err" only after the output is written; the helpers
 * in the anonymous namespace build the error messages.
 */
#include "cli/FrameCommands.h"

#include <algorithm>
#include <cctype>
#include <iomanip>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <span>

#include "calc/ResultText.h"
#include "calc/TableSet.h"
#include "calc/TableText.h"
#include "catalog/NumberText.h"
#include "catalog/OptionList.h"
#include "catalog/ParamValues.h"

using nlohmann::ordered_json;

namespace {

// A list property gets its options, read from the option text, and its Default as "default_item";
// any other type gets "min" and "max" instead. "default" is what StartValue gives, written as null
// when it gives none.
ordered_json PropertyJson(const TProperty& property) {
  ordered_json json = {{"name", property.Name}, {"type", property.Type}};
  if (property.Type == kTypeList) {
    ordered_json options = ordered_json::array();
    for (const TOptionItem& item : ReadOptionItems(property.Options)) {
      options.push_back({{"value", item.Value}, {"label", item.Label}});
    }
    json["options"] = std::move(options);
    json["default_item"] = property.Default;
  } else {
    json["min"] = property.Min;
    json["max"] = property.Max;
  }
  const TParamValue start = StartValue(property);
  json["default"] = start ? ordered_json(*start) : ordered_json(nullptr);
  return json;
}

// Warns when an address that was read gives other than the three bytes of the frame layout.
void WarnAboutAddressSize(std::string_view role, std::string_view text, TCalcInput input,
                          std::ostream& err) {
  // Only a warning: the frame was already built and the exit code is not changed.
  const std::size_t count = ReadAddress(text, input).Bytes.size();
  if (count == kAddressByteCount) return;
  err << kProgramName << ": warning: " << role << ' ' << Echo(text) << " gives "
      << CountText(count, "byte") << "; the frame layout expects " << kAddressByteCount << '\n';
}

// " for "Action" of CTRL_POSITION": whose value a message is about.
std::string ValueTarget(const TCommand& command, const TProperty& property) {
  return " for " + Echo(property.Name) + " of " + command.MessageName;
}

// The parameters of "command" by position and name, for a message.
std::string ParameterList(const TCommand& command) {
  // Positions count from 1, e.g. "the parameters of X are 1 "A", 2 "B"".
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
  // Requires reading.Error to be set; the caller checks this first.
  const TSetError& error = *reading.Error;
  const std::string option = "--set " + Echo(text);
  // These two faults come before any parameter is known, so they are answered before
  // reading.Parameter is used to pick a property.
  if (error.Fault == TSetFault::NotParamEqualsValues) {
    return option + " is not PARAM=VALUES, e.g. --set \"RTS channel selection=0-3,8\"";
  }
  if (error.Fault == TSetFault::UnknownParameter) {
    return option + ": " + Echo(error.Text) + " is no parameter of " + command.MessageName + "; " +
           ParameterList(command);
  }
  // From here reading.Parameter indexes a parameter of "command".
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
      const std::string value =
          error.FromRange ? "value " + std::to_string(error.Value) + " of range " + Echo(error.Text)
                          : "value " + EchoUnquoted(error.Text);
      // A list parameter has allowed values and labels, so "is not"; a number parameter has
      // bounds, so "is out of range".
      return value + target + (property.Type == kTypeList ? " is not " : " is out of range: ") +
             DescribeAllowed(property);
    }
    case TSetFault::BackwardRange:
      return "range " + Echo(error.Text) + target +
             " ends below its start: give the smaller value first";
    case TSetFault::TooManyValues:
      return option + " lists more than " + std::to_string(kMaxTableRows) + " values";
    // Already answered above; they only break so that the switch names every fault.
    case TSetFault::NotParamEqualsValues:
    case TSetFault::UnknownParameter:
      break;
  }
  // Reached only through the two faults that break out of the switch, which return earlier.
  return option + " cannot be read";
}

// The field separator of "request", checked: one punctuation mark other than the double quote,
// which quotes fields, or a blank or a tab; and only for csv.
char TableDelimiter(const TTableRequest& request) {
  // Refused even when the delimiter itself would be allowed; the default "," passes this check
  // because DelimiterGiven stays false.
  if (request.DelimiterGiven && request.Format != kTableFormatCsv) {
    throw TUsageError("--delimiter applies to --format csv only, not to " + request.Format);
  }
  const std::string& text = request.Delimiter;
  // E.g. ";" (0x3B) passes: one character, not the quote, above the blank, below 0x7F and not a
  // letter or digit. "a", "\"", ";;" and control characters other than the tab all fail.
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
    // row.Values are copied into a vector of TParamValue, the form ParametersJson takes.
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

}  // namespace

const TCommand& FindCommand(const TListCommands& commands, const std::string& name) {
  // A null pointer from Find means no such command.
  if (const TCommand* command = commands.Find(name)) return *command;
  throw TUsageError("unknown command " + Echo(name) +
                    "; 'brelvik-frame list' shows the known commands");
}

// Both forms list the commands in catalogue order, index 0 to Count() - 1.
int RunList(const TListCommands& commands, const TListRequest& request, std::ostream& out) {
  if (request.Format == TOutputFormat::Json) {
    ordered_json list = ordered_json::array();
    for (std::int32_t i = 0; i < commands.Count(); ++i) {
      const TCommand& command = commands.Items(i);
      list.push_back({{"name", command.MessageName},
                      {"category", command.Category},
                      {"msg", command.Msg},
                      {"len", command.Len},
                      {"parameters", command.PropertyCount()}});
    }
    out << JsonText(list);
    return kExitSuccess;
  }
  // std::left stays set on the stream, while each setw covers only the next field; a name of 21 or
  // more characters pushes the later columns to the right.
  out << std::left << std::setw(21) << "NAME" << std::setw(9) << "CATEGORY"
      << "MSG LEN PARAMETERS\n";
  for (std::int32_t i = 0; i < commands.Count(); ++i) {
    const TCommand& command = commands.Items(i);
    out << std::setw(21) << command.MessageName << std::setw(9) << command.Category << std::setw(4)
        << command.Msg << std::setw(4) << command.Len << command.PropertyCount() << '\n';
  }
  return kExitSuccess;
}

// Plain text numbers the parameters from 1, in the order their values are given to encode.
int RunShow(const TListCommands& commands, const TShowRequest& request, std::ostream& out) {
  const TCommand& command = FindCommand(commands, request.Name);
  if (request.Format == TOutputFormat::Json) {
    ordered_json parameters = ordered_json::array();
    for (const auto& property : command.Properties) parameters.push_back(PropertyJson(*property));
    const ordered_json json = {{"name", command.MessageName},
                               {"category", command.Category},
                               {"msg", command.Msg},
                               {"len", command.Len},
                               {"description", command.Description},
                               {"parameters", std::move(parameters)}};
    out << JsonText(json);
    return kExitSuccess;
  }
  out << command.MessageName << " (" << command.Category << ")\n"
      << "Message code: " << command.Msg << "\nLength code:  " << command.Len << "\n\n"
      << command.Description << "\n\n";
  if (command.Properties.empty()) {
    out << "No parameters.\n";
    return kExitSuccess;
  }
  out << "Parameters, in the order of their values:\n";
  int position = 1;
  for (const auto& property : command.Properties) {
    out << "  " << position++ << ". " << property->Name << ": ";
    if (property->Type == kTypeList) {
      // A list parameter shows its start value, or "none"; a number parameter shows its raw
      // Default.
      const TParamValue start = StartValue(*property);
      out << "one of the values below, or its label, default "
          << (start ? std::to_string(*start) : std::string("none")) << '\n';
      for (const TOptionItem& item : ReadOptionItems(property->Options)) {
        out << "       " << item.ValueText << " = " << item.Label << '\n';
      }
    } else {
      out << "integer from " << property->Min << " to " << property->Max << ", default "
          << property->Default << '\n';
    }
  }
  return kExitSuccess;
}

std::vector<TParamValue> ResolveValues(const TCommand& command, const TEncodeRequest& request) {
  // Checked before any value is read, so too many values is reported even when some of them could
  // not be read.
  if (request.Values.size() > command.Properties.size()) {
    throw TUsageError(command.MessageName + " takes " + std::to_string(command.PropertyCount()) +
                      " value(s), " + std::to_string(request.Values.size()) + " given");
  }
  std::vector<TParamValue> values;
  values.reserve(command.Properties.size());
  for (const auto& property : command.Properties) {
    const std::size_t index = values.size();
    // Missing trailing values take the start value, which may be empty.
    if (index >= request.Values.size()) {
      values.push_back(StartValue(*property));
      continue;
    }
    // ReadValueArgument throws TUsageError for a value it refuses, unless "Unchecked" lets a value
    // outside the bounds through.
    const std::int64_t value =
        ReadValueArgument(command, *property, request.Values[index], request.Unchecked);
    // Anything beyond 32 bits is held at the 32-bit limits: still outside the byte range.
    values.push_back(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max())));
  }
  return values;
}

int RunEncode(const TListCommands& commands, const TEncodeRequest& request, std::ostream& out,
              std::ostream& err) {
  // Both of these may throw before anything is written to "out".
  const TCommand& command = FindCommand(commands, request.Name);
  const std::vector<TParamValue> values = ResolveValues(command, request);
  const TCalcResult result = CalcFrame(&command, request.Host, request.Slave, values);
  const bool success = result.Outcome == TCalcOutcome::Success;

  // Output is written in every case, success or not, before the failure is raised below.
  switch (request.Format) {
    case TOutputFormat::Plain:
      for (const std::string& line : result.Lines) out << line << '\n';
      break;
    case TOutputFormat::Loxone:
      // A failed frame has no Loxone text, so nothing is written to "out".
      if (success) out << result.Frame.Loxone << '\n';
      break;
    case TOutputFormat::Json: {
      ordered_json json = {{"command", command.MessageName}, {"ok", success}};
      if (success) {
        json["raw"] = result.Frame.Raw;
        json["actual"] = result.Frame.Actual;
        json["checksum"] = result.Frame.Checksum;
        json["data_to_send"] = result.Frame.DataToSend;
        json["loxone"] = result.Frame.Loxone;
      } else {
        // Relies on a failed result carrying at least one line.
        json["error"] = result.Lines.front();
        json["reason"] =
            CalcErrorJson(command, request.Host, request.Slave, result.Error, request.Values);
      }
      json["host"] = request.Host;
      json["slave"] = request.Slave;
      ordered_json numbers = ordered_json::array();
      for (const TParamValue& value : values) {
        // A value left without a start value is written as null.
        numbers.push_back(value ? ordered_json(*value) : ordered_json());
      }
      json["values"] = std::move(numbers);
      json["parameters"] = ParametersJson(command, values);
      json["bytes"] = result.Bytes;
      out << JsonText(json);
      break;
    }
  }
  if (success) {
    WarnAboutAddressSize("host", request.Host, TCalcInput::Host, err);
    WarnAboutAddressSize("slave", request.Slave, TCalcInput::Slave, err);
    return kExitSuccess;
  }
  // The status line when the calculation gave one, otherwise kEncodeError.
  err << result.Status.value_or(std::string(kEncodeError)) << '\n';
  throw TCliError(kExitEncodeFailure, DescribeCalcError(command, request.Host, request.Slave,
                                                        result.Error, request.Values));
}

std::vector<TTableCommand> ResolveTable(const TListCommands& commands,
                                        const TTableRequest& request) {
  std::vector<TTableCommand> entries;
  if (request.Names.empty()) {
    // No names: the default table commands of the whole catalogue.
    entries = DefaultTableCommands(commands, nullptr);
  } else {
    for (const std::string& name : request.Names) {
      const TCommand& command = FindCommand(commands, name);
      // Compared by the command's address, so two names that find the same command count as a
      // repeat.
      for (const TTableCommand& entry : entries) {
        if (entry.Command == &command) {
          throw TUsageError(command.MessageName +
                            " is named twice; each command gives its rows "
                            "once");
        }
      }
      entries.push_back(DefaultTableCommand(command));
    }
  }

  // Which --set gave the set of each parameter of each command, so that none is given twice.
  std::vector<std::vector<const std::string*>> givenBy(entries.size());
  for (std::size_t e = 0; e < entries.size(); ++e) {
    givenBy[e].assign(entries[e].Sets.size(), nullptr);
  }
  // Each --set is tried against every command and applied to each one that has the parameter.
  for (const std::string& text : request.Sets) {
    bool matched = false;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const TCommand& command = *entries[e].Command;
      const TSetReading reading = ReadTableSet(command, text);
      // Refused as soon as a by-position reading appears, since a position means a different
      // parameter in each command.
      if (reading.ByPosition && entries.size() > 1) {
        throw TUsageError("--set " + Echo(text) +
                          ": a parameter given by its position needs exactly one command NAME; "
                          "give the parameter's name instead");
      }
      // With several commands a parameter missing from one may belong to another; with one command
      // it falls through, so the message lists that command's parameters.
      if (reading.Error && reading.Error->Fault == TSetFault::UnknownParameter &&
          entries.size() > 1) {
        continue;
      }
      if (reading.Error) {
        std::string message = DescribeSetError(command, text, reading);
        // A value that another command of the table takes may be none of this one's.
        const bool commandsDiffer = reading.Error->Fault == TSetFault::NotAValue ||
                                    reading.Error->Fault == TSetFault::NotAllowed;
        if (entries.size() > 1 && commandsDiffer) {
          message +=
              " (--set applies to every command of the table that has the parameter: "
              "name the commands to leave the others out)";
        }
        throw TUsageError(message);
      }
      const auto parameter = static_cast<std::size_t>(reading.Parameter);
      // A second --set for the same parameter of the same command is refused, not merged.
      if (const std::string* earlier = givenBy[e][parameter]) {
        throw TUsageError("--set " + Echo(*earlier) + " and --set " + Echo(text) + " both give " +
                          Echo(command.Properties[parameter]->Name) + " of " + command.MessageName +
                          ": give all its values in one");
      }
      givenBy[e][parameter] = &text;
      entries[e].Sets[parameter] = reading.Values;
      matched = true;
    }
    // Reached only when every command reported an unknown parameter; any other reading error has
    // already thrown.
    if (!matched) {
      // substr takes the text before '=', or all of it when there is no '='.
      const std::size_t equals = text.find('=');
      throw TUsageError("--set " + Echo(text) + ": no command of the table has a parameter " +
                        Echo(text.substr(0, equals)) +
                        "; 'brelvik-frame show NAME' lists the parameters of a command");
    }
  }
  return entries;
}

int RunTable(const TListCommands& commands, const TTableRequest& request, std::ostream& out,
             std::ostream& err) {
  // Checked first, so a bad delimiter is reported before any command or --set is resolved.
  const char delimiter = TableDelimiter(request);
  const std::vector<TTableCommand> entries = ResolveTable(commands, request);
  const TTable table = CalcTable(entries, request.Host, request.Slave);
  // Thrown before anything is written to "out".
  if (table.Error) {
    throw TUsageError(
        DescribeTableError(*table.Error, request.Host, request.Slave, TReasonStyle::CommandLine));
  }

  if (request.Format == kTableFormatJson) {
    out << JsonText(TableJson(table.Rows));
  } else {
    // json is handled above; any format text other than tsv or markdown is written as csv.
    const TTableFormat format = request.Format == kTableFormatTsv        ? TTableFormat::Tsv
                                : request.Format == kTableFormatMarkdown ? TTableFormat::Markdown
                                                                         : TTableFormat::Csv;
    out << TableText(table.Rows, format, delimiter);
  }
  // Warnings follow the table, so they never reach "err" when the table is refused.
  WarnAboutAddressSize("host", request.Host, TCalcInput::Host, err);
  WarnAboutAddressSize("slave", request.Slave, TCalcInput::Slave, err);
  return kExitSuccess;
}
