/*
 * Keeps every table format in one constant array, each entry pairing a --format name with its
 * help, the options it alone takes, an optional check run before the table is made, and a writer.
 * TableFormat finds an entry by name, TableFormatsHelp builds the --format help from the array,
 * and CheckFormatOptions refuses a given format-only option that the chosen entry does not list,
 * naming the formats that do. The writers turn the rows and channel names into text through
 * TableText, TableJsonText or MakeLoxoneTemplate. The two template writers share TemplateText and
 * differ only in the template kind they pass.
 */
#include "cli/TableFormats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "calc/LoxoneTemplate.h"
#include "calc/ResultText.h"
#include "calc/SerialSettings.h"
#include "calc/TableText.h"
#include "cli/CliSupport.h"
#include "cli/JsonOutput.h"

namespace {

// The field separator of "request": the one given, or a comma.
std::string_view DelimiterText(const TTableRequest& request) {
  return request.Delimiter ? std::string_view(*request.Delimiter) : std::string_view(",");
}

// Refuses a field separator other than one punctuation mark but the double quote, which quotes
// fields, or a blank or a tab.
void CheckDelimiter(const TTableRequest& request) {
  const std::string_view text = DelimiterText(request);
  // Accepted only when exactly one byte long: a blank, a tab, or a printable ASCII byte that is
  // neither a letter nor a digit nor the double quote. ';' passes; "ab", "a", "\"" and an empty
  // text fail.
  const bool allowed =
      text.size() == 1 && text[0] != '"' &&
      (text[0] == ' ' || text[0] == '\t' ||
       (text[0] > ' ' && text[0] < 0x7F && !std::isalnum(static_cast<unsigned char>(text[0]))));
  if (!allowed) {
    throw TUsageError(std::string(kDelimiterOption) + ' ' + Echo(text) +
                      " is not allowed: give one punctuation mark other than the double quote, "
                      "e.g. ';', or a blank or a tab");
  }
}

// What a template of "kind" for "request" says of the device. CLI11 lets through only the choices
// that --baud, --parity and --stop-bits offer; the core checks the rest.
TTemplateSettings TemplateSettings(const TTableRequest& request, TTemplateKind kind) {
  TTemplateSettings settings;
  settings.Kind = kind;
  settings.Title = request.Title;
  settings.BaudRate = request.Baud.value_or(kDefaultBaudRate);
  // Where the name gives no parity, None is used, and likewise One stop bit, so an absent option
  // yields the 8N1 defaults with 9600 baud.
  settings.Parity = ParityOfName(request.Parity.value_or("")).value_or(TParity::None);
  settings.StopBits = StopBitsOfName(request.StopBits.value_or("")).value_or(TStopBits::One);
  settings.Address = request.Address.value_or("");
  return settings;
}

// The template of "kind" of "output". Throws TUsageError when it is refused.
std::string TemplateText(const TTableOutput& output, TTemplateKind kind) {
  const TTableRequest& request = output.Request;
  // Without a names file an empty TChannelNames is passed, so the template is made from the rows
  // alone.
  TLoxoneTemplate result =
      MakeLoxoneTemplate(output.Rows, output.Names != nullptr ? *output.Names : TChannelNames{},
                         request.Host, request.Slave, TemplateSettings(request, kind));
  if (result.Error) throw TUsageError(DescribeTemplateError(*result.Error));
  return std::move(result.Text);
}

// A Virtual Output needs the gateway's address, one of the forms it takes: said before the table
// is made.
void CheckVirtualOutput(const TTableRequest& request) {
  if (!request.Address) {
    throw TUsageError(
        "--format loxone-virtual-output needs --address, the gateway's address: "
        "/dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001");
  }
  // The gateway's address is checked here, through Check, so a refused form fails before any rows
  // are calculated or anything is written.
  if (const std::optional<TTemplateError> error = CheckGatewayAddress(*request.Address)) {
    throw TUsageError(DescribeTemplateError(*error));
  }
}

std::string WriteCsv(const TTableOutput& output) {
  // Only the first byte of the delimiter is used; this relies on CheckDelimiter, the csv entry's
  // Check, having run first and ensured there is exactly one.
  return TableText(output.Rows, TTableFormat::Csv, DelimiterText(output.Request)[0], output.Names);
}

std::string WriteExcelCsv(const TTableOutput& output) {
  return TableText(output.Rows, TTableFormat::ExcelCsv, kExcelCsvDelimiter, output.Names);
}

std::string WriteTsv(const TTableOutput& output) {
  return TableText(output.Rows, TTableFormat::Tsv, kCsvDelimiter, output.Names);
}

std::string WriteJson(const TTableOutput& output) {
  return TableJsonText(output.Rows, output.Names);
}

std::string WriteMarkdown(const TTableOutput& output) {
  return TableText(output.Rows, TTableFormat::Markdown, kCsvDelimiter, output.Names);
}

std::string WriteRs485Template(const TTableOutput& output) {
  return TemplateText(output, TTemplateKind::Rs485Extension);
}

std::string WriteVirtualOutputTemplate(const TTableOutput& output) {
  return TemplateText(output, TTemplateKind::VirtualOutput);
}

constexpr std::array<std::string_view, 1> kCsvOptions = {kDelimiterOption};
constexpr std::array<std::string_view, 4> kRs485Options = {kTitleOption, kBaudOption, kParityOption,
                                                           kStopBitsOption};
constexpr std::array<std::string_view, 2> kVirtualOutputOptions = {kTitleOption, kAddressOption};

// The order of the entries is the order of the help, and the first is the default. An entry with
// empty Options takes none of the format-only options, so giving any of them with excel-csv, tsv,
// json or markdown is refused by CheckFormatOptions.
constexpr std::array<TTableFormatEntry, 7> kTableFormats = {{
    {"csv", "RFC 4180 quoting, header row", false, kCsvOptions, CheckDelimiter, WriteCsv},
    {"excel-csv",
     "csv as Excel opens it where a comma is the decimal mark: ';' between the fields, UTF-8 with "
     "a byte-order mark, CR LF",
     false,
     {},
     nullptr,
     WriteExcelCsv},
    {"tsv", "", false, {}, nullptr, WriteTsv},
    {"json", "an array of objects", false, {}, nullptr, WriteJson},
    {"markdown", "a table for documentation", false, {}, nullptr, WriteMarkdown},
    {"loxone",
     "a device template for the RS485 Extension of Loxone Config with one command per row", true,
     kRs485Options, nullptr, WriteRs485Template},
    {"loxone-virtual-output",
     "a template for a Virtual Output of Loxone Config that sends the same strings to a gateway "
     "from RS485 to the network at --address",
     true, kVirtualOutputOptions, CheckVirtualOutput, WriteVirtualOutputTemplate},
}};

// "a", "a and b", "a, b and c".
std::string ListText(const std::vector<std::string_view>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // For {"a", "b", "c"}, i = 1 adds ", " and i = 2, the last, adds " and ", giving "a, b and c";
    // a single item gets no separator and an empty list gives "".
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// The options of "request" that apply to some formats only and were given, in the order of the
// help.
std::vector<std::string_view> GivenFormatOptions(const TTableRequest& request) {
  // This order decides which option CheckFormatOptions names when several given ones do not apply.
  const std::array<std::pair<std::string_view, bool>, 6> options = {{
      {kDelimiterOption, request.Delimiter.has_value()},
      {kTitleOption, request.Title.has_value()},
      {kAddressOption, request.Address.has_value()},
      {kBaudOption, request.Baud.has_value()},
      {kParityOption, request.Parity.has_value()},
      {kStopBitsOption, request.StopBits.has_value()},
  }};
  std::vector<std::string_view> given;
  for (const auto& [name, isGiven] : options) {
    if (isGiven) given.push_back(name);
  }
  return given;
}

}  // namespace

std::span<const TTableFormatEntry> TableFormats() { return kTableFormats; }

const TTableFormatEntry& TableFormat(std::string_view name) {
  const auto* entry = std::ranges::find(kTableFormats, name, &TTableFormatEntry::Name);
  if (entry == kTableFormats.end()) throw TUsageError("unknown format " + Echo(name));
  return *entry;
}

std::string TableFormatsHelp() {
  std::string tables;
  std::string templates;
  for (const TTableFormatEntry& format : kTableFormats) {
    // Tables and templates are gathered apart. Tables are joined by ", " with their help in
    // parentheses, as "csv (RFC 4180 quoting, header row), excel-csv (...), tsv, ...", where tsv's
    // empty help leaves just the name. Templates are joined by "; or " with their help after a
    // comma.
    std::string& text = format.Template ? templates : tables;
    if (!text.empty()) text += format.Template ? "; or " : ", ";
    text += format.Name;
    if (format.Help.empty()) continue;
    text += format.Template ? ", " : " (";
    text += format.Help;
    if (!format.Template) text += ')';
  }
  return tables +
         ", each with the columns command, category, values, parameters, data_to_send and "
         "loxone; or " +
         templates;
}

void CheckFormatOptions(const TTableRequest& request) {
  const TTableFormatEntry& chosen = TableFormat(request.Format);
  for (const std::string_view option : GivenFormatOptions(request)) {
    // The throw ends the loop, so only the first given option the chosen format lacks is reported.
    // For --title with csv, the takers gathered below are "loxone and loxone-virtual-output".
    if (std::ranges::find(chosen.Options, option) != chosen.Options.end()) continue;
    std::vector<std::string_view> takers;
    for (const TTableFormatEntry& format : kTableFormats) {
      if (std::ranges::find(format.Options, option) != format.Options.end()) {
        takers.push_back(format.Name);
      }
    }
    throw TUsageError(std::string(option) + " applies to --format " + ListText(takers) +
                      " only, not to " + request.Format);
  }
}
