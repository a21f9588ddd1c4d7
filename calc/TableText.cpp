#include "calc/TableText.h"

#include <optional>

#include "calc/Utf8Text.h"
#include "catalog/ParamValues.h"

namespace {

// The most columns a text form has: kTableColumns and the channel's name.
constexpr std::size_t kMostColumns = kTableColumns.size() + 1;

template <typename Field>
using TFields = std::array<Field, kMostColumns>;

// The header of a text form: kTableColumns, with kChannelNameColumn when "withNames"; how many.
std::size_t HeaderFields(bool withNames, TFields<std::string_view>& fields) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kTableColumns.size(); ++i) {
    if (withNames && i == kChannelNameColumnAt) fields[count++] = kChannelNameColumn;
    fields[count++] = kTableColumns[i];
  }
  return count;
}

// The fields of "row" in the order of the header, with the name of its channel when "names" are
// given.
void RowFields(const TTableRow& row, const TChannelNames* names, TFields<std::string>& fields) {
  std::size_t count = 0;
  fields[count++] = row.Command->MessageName;
  fields[count++] = row.Command->Category;
  if (names != nullptr) fields[count++] = RowChannelName(*names, row);
  fields[count++] = ValuesText(row.Values);
  fields[count++] = ReadableParameters(*row.Command, row.Values);
  fields[count++] = row.Frame.DataToSend;
  fields[count] = row.Frame.Loxone;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Put before a field that a spreadsheet would take for a formula: it shows the field as text.
constexpr char kTextMark = '\'';

std::string TsvField(std::string_view field) {
  std::string text = IsFormulaLike(field) ? std::string(1, kTextMark) : std::string();
  text += field;
  for (char& c : text) {
    if (c == '\t' || IsLineBreak(c)) c = ' ';
  }
  return text;
}

// Plain text in a Markdown table cell: every character that Markdown could read as markup, the
// cell separator among them, behind a backslash; line breaks, which would end the row, as blanks.
std::string MarkdownText(std::string_view field) {
  constexpr std::string_view kMarkup = "\\|*_`[]<>";
  std::string text;
  text.reserve(field.size());
  for (char c : field) {
    if (IsLineBreak(c)) {
      text.push_back(' ');
      continue;
    }
    if (kMarkup.find(c) != std::string_view::npos) text.push_back('\\');
    text.push_back(c);
  }
  return text;
}

// Code in a Markdown table cell, shown exactly; plain text where it holds what a code span cannot.
std::string MarkdownCode(std::string_view field) {
  if (field.empty() || field.find_first_of("`|\r\n") != std::string_view::npos) {
    return MarkdownText(field);
  }
  std::string text = "`";
  text.append(field);
  text.push_back('`');
  return text;
}

template <typename Fields>
void AppendLine(std::string& text, const Fields& fields, TTableFormat format, char delimiter) {
  switch (format) {
    case TTableFormat::Csv:
    case TTableFormat::ExcelCsv:
    case TTableFormat::Tsv: {
      const char separator = format == TTableFormat::Tsv ? '\t' : delimiter;
      bool first = true;
      for (const auto& field : fields) {
        if (!first) text.push_back(separator);
        first = false;
        text += format == TTableFormat::Tsv ? TsvField(field) : CsvField(field, delimiter);
      }
      break;
    }
    case TTableFormat::Markdown:
      text.push_back('|');
      for (const auto& field : fields) {
        text.push_back(' ');
        text += field;
        text += " |";
      }
      break;
  }
  if (format == TTableFormat::ExcelCsv) text.push_back('\r');
  text.push_back('\n');
}

}  // namespace

std::string ValuesText(std::span<const std::int32_t> values) {
  std::string text;
  for (std::int32_t value : values) {
    if (!text.empty()) text.push_back(' ');
    text += std::to_string(value);
  }
  return text;
}

std::string ReadableParameters(const TCommand& command, std::span<const std::int32_t> values) {
  std::string text;
  for (std::size_t i = 0; i < values.size() && i < command.Properties.size(); ++i) {
    const TProperty& property = *command.Properties[i];
    if (!text.empty()) text += "; ";
    text += property.Name;
    text += '=';
    text += std::to_string(values[i]);
    if (const std::optional<std::string> label = OptionLabel(property, values[i])) {
      text += " (" + *label + ")";
    }
  }
  return text;
}

bool IsFormulaLike(std::string_view field) {
  return !field.empty() &&
         std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

std::string CsvField(std::string_view field, char delimiter) {
  const bool formula = IsFormulaLike(field);
  if (!formula &&
      field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string_view::npos) {
    return std::string(field);
  }
  std::string quoted = "\"";
  if (formula) quoted.push_back(kTextMark);
  for (char c : field) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

std::string TableText(std::span<const TTableRow> rows, TTableFormat format, char delimiter,
                      const TChannelNames* names) {
  std::string text;
  // About the length of a row of the built-in commands, so that the text grows but rarely.
  text.reserve((rows.size() + 2) * 160);
  if (format == TTableFormat::ExcelCsv) {
    text += kUtf8ByteOrderMark;
    delimiter = kExcelCsvDelimiter;
  }
  TFields<std::string_view> header;
  const std::size_t columns = HeaderFields(names != nullptr, header);
  AppendLine(text, std::span(header.data(), columns), format, delimiter);
  if (format == TTableFormat::Markdown) {
    TFields<std::string_view> rule;
    rule.fill("---");
    AppendLine(text, std::span(rule.data(), columns), format, delimiter);
  }
  TFields<std::string> fields;
  for (const TTableRow& row : rows) {
    RowFields(row, names, fields);
    if (format == TTableFormat::Markdown) {
      // The command and the two byte texts, first and last, as code; the others as text.
      fields[0] = MarkdownCode(fields[0]);
      for (std::size_t i = 1; i + 2 < columns; ++i) fields[i] = MarkdownText(fields[i]);
      fields[columns - 2] = MarkdownCode(fields[columns - 2]);
      fields[columns - 1] = MarkdownCode(fields[columns - 1]);
    }
    AppendLine(text, std::span(fields.data(), columns), format, delimiter);
  }
  return text;
}
