/*
 * Makes the table command's output, one row per combination of parameter values, in a format
 * chosen by name. RunTable first checks the format and its options. ResolveTable then picks the
 * commands: the named ones, or all of them in catalogue order. It applies each --set to every
 * picked command that has the parameter, and one TGivenBy per command records which --set text
 * gave each parameter, so no parameter is set twice. Only after that are the channel names read,
 * the rows computed by CalcTable and written by the format's writer. The address-size warnings go
 * to "err" after the output. SetupTable registers the options, with CLI11 membership and range
 * checks for the fixed choices.
 */
#include "cli/TableCommand.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <system_error>

#include "calc/ChannelNames.h"
#include "calc/LoxoneTemplate.h"
#include "calc/ResultText.h"
#include "calc/TableSet.h"
#include "catalog/BuiltInCommands.h"
#include "catalog/NumberText.h"
#include "cli/InputFiles.h"
#include "cli/TableFormats.h"

namespace {

// The parameters of "command" by position and name, for a message.
std::string ParameterList(const TCommand& command) {
  // Builds the hint appended to an unknown-parameter message, listing each parameter as its
  // 1-based position and echoed name, separated by commas, e.g. "the parameters of NAME are 1
  // first, 2 second".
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
  // A precondition is that "reading" holds an error, since it is dereferenced unchecked.
  const TSetError& error = *reading.Error;
  const std::string option = "--set " + Echo(text);
  // These two faults are answered before reading.Parameter is used, since they do not name a
  // parameter. Every later fault indexes Properties with it.
  if (error.Fault == TSetFault::NotParamEqualsValues) {
    return option + " is not PARAM=VALUES, e.g. --set \"RTS channel selection=0-3,8\"";
  }
  if (error.Fault == TSetFault::UnknownParameter) {
    return option + ": " + Echo(error.Text) + " is no parameter of " + command.MessageName + "; " +
           ParameterList(command);
  }
  const TProperty& property = *command.Properties[static_cast<std::size_t>(reading.Parameter)];
  const std::string target = ValueTarget(command, property);
  // Each fault gets its own wording. The two faults already answered are listed only to complete
  // the switch, and any value outside it falls through to "cannot be read".
  switch (error.Fault) {
    case TSetFault::EmptySet:
      return option + " gives no value" + target + ": give at least one, " +
             DescribeAllowed(property);
    case TSetFault::NotAValue:
      // A list property also takes labels, so its message lists them; any other property takes
      // only decimal or 0x numbers.
      if (property.Type == kTypeList) {
        return Echo(error.Text) + target +
               " is neither a number, a range A-B nor one of its labels: " +
               DescribeLabels(property);
      }
      return Echo(error.Text) + target +
             " is neither a number nor a range A-B of numbers: give decimal digits or 0x and "
             "hexadecimal digits";
    // A value typed alone is echoed as typed. A value out of a range gives the number read plus
    // the whole range, e.g. "value 9 of range 0-9".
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
      // The limit is the table's row limit, so a --set too long is refused before any rows are
      // computed.
      return option + " lists more than " + std::to_string(kMaxTableRows) + " values";
    case TSetFault::NotParamEqualsValues:
    case TSetFault::UnknownParameter:
      break;
  }
  return option + " cannot be read";
}

// The names of "request"'s names file, or nothing without one. Throws as ReadChannelNamesFile
// does.
std::optional<TChannelNames> RequestedNames(const TTableRequest& request) {
  // Without --channel-names there is no file to read, and the formats get a null names pointer.
  if (!request.ChannelNames) return std::nullopt;
  return ReadChannelNamesFile(*request.ChannelNames);
}

// The commands that "names" name, in their order, each with its default value sets; every command
// of "commands" in catalogue order when there are none.
std::vector<TTableCommand> NamedEntries(const TListCommands& commands,
                                        const std::vector<std::string>& names) {
  // No NAME gives every command of "commands" with its default value sets.
  if (names.empty()) return DefaultTableCommands(commands, nullptr);
  std::vector<TTableCommand> entries;
  for (const std::string& name : names) {
    const TCommand& command = FindCommand(commands, name);
    // Duplicates are found by the address of the command found, so two spellings that FindCommand
    // resolves to the same command are refused too. Without this check a command would give its
    // rows twice.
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
  // Returns false only when, among several commands, this one lacks the parameter. Every other
  // problem throws, and success stores the values.
  const TCommand& command = *entry.Command;
  const TSetReading reading = ReadTableSet(command, text);
  // Positions differ between commands, so a positional --set is refused whenever more than one
  // command is in the table, even when it reads without error.
  if (reading.ByPosition && count > 1) {
    throw TUsageError("--set " + Echo(text) +
                      ": a parameter given by its position needs exactly one command NAME; give "
                      "the parameter's name instead");
  }
  if (reading.Error) {
    const TSetFault fault = reading.Error->Fault;
    // With several commands an unknown parameter is not an error here. ResolveTable throws only if
    // none of the commands has it. With one command it is reported with that command's parameter
    // list.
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
  // "givenBy" holds addresses of the --set strings in the request, which stay alive for the whole
  // resolution. A second --set for the same parameter is refused and both texts are named.
  if (const std::string* earlier = givenBy[parameter]) {
    throw TUsageError("--set " + Echo(*earlier) + " and --set " + Echo(text) + " both give " +
                      Echo(command.Properties[parameter]->Name) + " of " + command.MessageName +
                      ": give all its values in one");
  }
  givenBy[parameter] = &text;
  // The values read replace the command's default set for that parameter only; the other
  // parameters keep their defaults.
  entry.Sets[parameter] = reading.Values;
  return true;
}

// The examples of the table command's help, for the shells of "platform": on Windows each on one
// line, since Command Prompt and PowerShell continue a line differently, and with a comma only
// between double quotes, where PowerShell leaves it in the argument.
std::string TableExamples(TPlatform platform) {
  // Windows examples keep each command on one line and quote the comma-separated --set; the others
  // use backslash continuation and may leave Action=UP/ON,STOP unquoted.
  if (platform == TPlatform::Windows) {
    return "  " + HelpTableExample(platform) +
           "\n"
           "  brelvik-frame table CTRL_POSITION --set \"RTS channel selection=0-3,8\"\n"
           "  brelvik-frame table --format markdown CTRL_POSITION --set \"Action=UP/ON,STOP\"\n"
           "  brelvik-frame table --format loxone --channel-names names.txt > brelvik.xml\n\n"
           "PowerShell before 7.4 rewrites what > writes to a file (Windows PowerShell 5\n"
           "as UTF-16 text): save tables and templates in Command Prompt.\n\n";
  }
  return "  " + HelpTableExample(platform) +
         "\n"
         "  brelvik-frame table CTRL_POSITION --set \"RTS channel selection=0-3,8\"\n"
         "  brelvik-frame table --format markdown CTRL_POSITION --set Action=UP/ON,STOP\n"
         "  brelvik-frame table CTRL_POSITION CTRL_TILT --format loxone \\\n"
         "      --channel-names names.txt --slave \"05 00 03\" > brelvik.xml\n"
         "  brelvik-frame table --format loxone-virtual-output \\\n"
         "      --address /dev/tcp/192.168.1.50/4001 > gateway.xml\n\n";
}

// The help's footer of the table command, its examples for "platform"; the most rows come from
// the rule itself.
std::string TableFooter(TPlatform platform) {
  // The row limit is read from kMaxTableRows, so the help always states the limit the code
  // enforces.
  const std::string maxRows = std::to_string(kMaxTableRows);
  return "Prints one row per combination of the parameter values, the last parameter\n"
         "varying fastest: the values as numbers and in words, the data to send and the\n"
         "Loxone string. Nothing is printed when the table is refused, and a table may\n"
         "have at most " +
         maxRows +
         " rows.\n\n"
         "--format loxone prints the rows as a device template for the RS485 Extension of\n"
         "Loxone Config instead (UTF-8, CR LF): one command per row, at most " +
         std::to_string(kMaxTemplateCommands) +
         ",\n"
         "titled with the channel's name or \"Channel N\" and the action in words. In\n"
         "Loxone Config, select the RS485 Extension, \"Import template\", then add the\n"
         "device from the predefined devices. The baud rate, parity and stop bits must\n"
         "be those of the transmitter.\n\n"
         "--format loxone-virtual-output prints the same commands as a template for a\n"
         "Virtual Output, which sends them to a gateway from RS485 to the network at\n"
         "--address /dev/tcp/HOST/PORT (or /dev/udp/HOST/PORT). In Loxone Config,\n"
         "select \"Virtual Outputs\", \"Import template\", then add the Virtual Output\n"
         "from the predefined devices. The gateway's serial line must be set to the\n"
         "transmitter's baud rate, parity and stop bits.\n\n"
         "A channel-names file has a line \"N,name\" or \"N<tab>name\" per channel; empty\n"
         "lines and lines starting with # are left out. A name has at most " +
         std::to_string(kMaxChannelNameCharacters) +
         "\n"
         "characters and no control characters.\n\n"
         "Examples:\n" +
         TableExamples(platform) +
         "Exit codes: 0 written; 2 usage error, also for an address that cannot be\n"
         "encoded, for more than " +
         maxRows +
         " rows, for a channel-names file that cannot be\n"
         "opened or is refused and for a template that is refused; 71 out of memory;\n"
         "74 the output cannot be written or the channel-names file cannot be read.";
}

// The baud rates that --baud takes, as it takes them.
std::vector<std::string> BaudRateChoices() {
  // --baud is checked as text by CLI::IsMember, so the rates of kLoxoneBaudRates are turned into
  // strings in their order.
  std::vector<std::string> choices;
  choices.reserve(kLoxoneBaudRates.size());
  for (const std::int32_t rate : kLoxoneBaudRates) choices.push_back(std::to_string(rate));
  return choices;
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
  // The --format choices are the names of TableFormats(), so a format added there is accepted and
  // listed without changes here.
  std::vector<std::string> formats;
  for (const TTableFormatEntry& format : TableFormats()) formats.emplace_back(format.Name);
  // The default is said in words: the choices take the whole line, as the bash completion reads
  // them.
  table
      ->add_option("--format", request->Format,
                   "The form of the output, " + std::string(kDefaultTableFormat) +
                       " without it: " + TableFormatsHelp())
      ->check(CLI::IsMember(formats));
  // The help shows "," as the default. The option names come from shared constants also used when
  // checking which options a format allows.
  table
      ->add_option(std::string(kDelimiterOption), request->Delimiter,
                   "Field separator of csv: one punctuation mark, a blank or a tab, e.g. ';' "
                   "for spreadsheets that write decimals with a comma")
      ->type_name("CHAR")
      ->default_str(",");
  table
      ->add_option("--channel-names", request->ChannelNames,
                   "A UTF-8 file of the channels' names, a line \"N,name\" each (N from " +
                       std::to_string(kChannelParameter.First) + " to " +
                       std::to_string(kChannelParameter.Last) +
                       "): every format gains the column channel_name after category, and the "
                       "template's commands are titled with the names")
      ->type_name("FILE");
  table->add_option(std::string(kTitleOption), request->Title,
                    "With --format loxone or loxone-virtual-output: the device's title, by "
                    "default \"Brelvik transmitter\" and the slave address");
  table
      ->add_option(std::string(kAddressOption), request->Address,
                   "With --format loxone-virtual-output: the address of the gateway from RS485 "
                   "to the network, /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. "
                   "/dev/tcp/192.168.1.50/4001")
      ->type_name("ADDRESS");
  // The three line settings take only the listed values, each with its first or default entry
  // shown as the default in the help.
  table
      ->add_option(std::string(kBaudOption), request->Baud,
                   "With --format loxone: the baud rate of the transmitter, one that the RS485 "
                   "Extension offers")
      ->type_name("N")
      ->check(CLI::IsMember(BaudRateChoices()))
      ->default_str(std::to_string(kDefaultBaudRate));
  table
      ->add_option(std::string(kParityOption), request->Parity,
                   "With --format loxone: the parity of the transmitter")
      ->type_name("TEXT")
      ->check(CLI::IsMember(std::vector<std::string>(kParityNames.begin(), kParityNames.end())))
      ->default_str(std::string(kParityNames[0]));
  table
      ->add_option(std::string(kStopBitsOption), request->StopBits,
                   "With --format loxone: the stop bits of the transmitter")
      ->type_name("N")
      ->check(CLI::IsMember(std::vector<std::string>(kStopBitsNames.begin(), kStopBitsNames.end())))
      ->default_str(std::string(kStopBitsNames[0]));
  // The footer depends on the platform because the shell examples differ.
  table->footer(TableFooter(context.Platform));
  SetAction(
      *table, context,
      [&context, request] {
        return RunTable(context.Commands, *request, context.Out, context.Err);
      },
      "making the table");
}

// Each command gets one slot per parameter in its TGivenBy, sized like its Sets, so a position
// from ReadTableSet indexes both.
std::vector<TTableCommand> ResolveTable(const TListCommands& commands,
                                        const TTableRequest& request) {
  std::vector<TTableCommand> entries = NamedEntries(commands, request.Names);
  std::vector<TGivenBy> givenBy;
  givenBy.reserve(entries.size());
  for (const TTableCommand& entry : entries) givenBy.emplace_back(entry.Sets.size(), nullptr);
  for (const std::string& text : request.Sets) {
    bool matched = false;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      // ApplySet is called before the || so it runs for every command; written the other way
      // round, the commands after the first match would never get the --set.
      matched = ApplySet(entries[e], text, givenBy[e], entries.size()) || matched;
    }
    // Reaching this means every command reported the parameter unknown, since the other faults
    // already threw. The name shown is the text before '=', or the whole text when it has none.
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
  // The format is looked up and its options checked before any command is resolved; a format may
  // add its own Check, which is skipped when null.
  const TTableFormatEntry& format = TableFormat(request.Format);
  CheckFormatOptions(request);
  if (format.Check != nullptr) format.Check(request);
  // The commands first: a names file is read only for a table that can be made.
  const std::vector<TTableCommand> entries = ResolveTable(commands, request);
  const std::optional<TChannelNames> names = RequestedNames(request);
  // A table that CalcTable refuses throws before anything is written, so a refused table prints
  // nothing.
  const TTable table = CalcTable(entries, request.Host, request.Slave);
  if (table.Error) {
    throw TUsageError(DescribeTableError(*table.Error, request.Host, request.Slave));
  }
  // The whole table is written in one insertion. The warnings follow, so they never interrupt the
  // output on "out".
  out << format.Write({table.Rows, names ? &*names : nullptr, request});
  WarnAboutAddressSize("host", request.Host, TCalcInput::Host, err);
  WarnAboutAddressSize("slave", request.Slave, TCalcInput::Slave, err);
  return kExitSuccess;
}
