#pragma once

// The texts of a table that both the command line and the window show: a row's values and
// parameters in words, and the whole table as CSV, TSV and a Markdown table, all with the same
// columns.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"

// Returns the values as decimal numbers separated by one blank, e.g. "3 2".
std::string ValuesText(std::span<const std::int32_t> values);

// Returns the parameters of "command" with "values" in words, e.g.
// "RTS channel selection=3; Action=2 (DOWN/OFF)": a list value is followed by its label.
std::string ReadableParameters(const TCommand& command, std::span<const std::int32_t> values);

enum class TTableFormat {
  Csv,
  Tsv,
  Markdown,
  // CSV as Excel opens it by a double click wherever a comma is the decimal mark, as in Germany:
  // fields separated by kExcelCsvDelimiter, a UTF-8 byte-order mark first, so that Excel reads
  // UTF-8 rather than the system's code page, and CR LF after every line.
  ExcelCsv,
};

// The columns of every text form, in order, as the header row names them.
inline constexpr std::array<std::string_view, 6> kTableColumns = {
    "command", "category", "values", "parameters", "data_to_send", "loxone"};

// The column of the channels' names, which every text form gains after "category" when names are
// given.
inline constexpr std::string_view kChannelNameColumn = "channel_name";
inline constexpr std::size_t kChannelNameColumnAt = 2;

inline constexpr char kCsvDelimiter = ',';
inline constexpr char kExcelCsvDelimiter = ';';

// Whether a spreadsheet would take "field", at the start of a cell, for a formula that it runs:
// it starts with "=", "+", "-" or "@", or with a tab or a carriage return, the characters that
// OWASP lists for CSV injection.
bool IsFormulaLike(std::string_view field);

// Returns "field" as one CSV field separated by "delimiter" (RFC 4180): as it is, or in double
// quotes with each double quote doubled when it holds the delimiter, a double quote, a carriage
// return or a line feed. A field that IsFormulaLike is shown as text, as OWASP recommends against
// CSV injection: a single quote before it, and the whole in double quotes.
std::string CsvField(std::string_view field, char delimiter);

// Returns "rows" in "format": a header row of kTableColumns, then one line per row, each ended by
// a line feed (CR LF for ExcelCsv, after its byte-order mark). CSV fields are separated by
// "delimiter" (ExcelCsv: kExcelCsvDelimiter) and quoted as CsvField does; TSV fields are separated
// by tabs, with any tab, carriage return or line feed in a field turned into a blank and a single
// quote before one that IsFormulaLike; Markdown shows the command and the two byte texts as code.
// With "names", a kChannelNameColumn column follows "category": the name of each row's channel
// (RowChannelName), empty for a row without a channel or a channel without a name; without them,
// the columns are kTableColumns.
std::string TableText(std::span<const TTableRow> rows, TTableFormat format,
                      char delimiter = kCsvDelimiter, const TChannelNames* names = nullptr);
