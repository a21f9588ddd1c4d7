#pragma once

// The forms in which "brelvik-frame table" writes a table, as --format names them: one entry each,
// with its help, the options that apply to it alone, what it needs of the request and its writer.
// A new form is one entry here and its writer; the help of --format, its choices (and so the bash
// completion and the manual page, both made from the help) and the check of the options follow.

#include <span>
#include <string>
#include <string_view>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"
#include "cli/TableRequest.h"

// The options that apply to some formats only, as the help names them.
inline constexpr std::string_view kDelimiterOption = "--delimiter";
inline constexpr std::string_view kTitleOption = "--title";
inline constexpr std::string_view kAddressOption = "--address";
inline constexpr std::string_view kBaudOption = "--baud";
inline constexpr std::string_view kParityOption = "--parity";
inline constexpr std::string_view kStopBitsOption = "--stop-bits";

// What a writer writes: the rows of the table, the names of their channels (null without a names
// file) and the request, with the settings of the format.
struct TTableOutput {
  std::span<const TTableRow> Rows;
  const TChannelNames* Names = nullptr;
  const TTableRequest& Request;
};

// One form of the table.
struct TTableFormatEntry {
  std::string_view Name;  // As --format takes it.
  std::string_view Help;  // What it is, for the help of --format; empty where the name says it.
  // A template of Loxone Config, rather than a table with the columns of kTableColumns.
  bool Template = false;
  // The options of those above that apply to it, as the help names them.
  std::span<const std::string_view> Options;
  // Throws TUsageError for what "request" lacks or gives wrongly for this format, before the table
  // is made; null where there is nothing to check.
  void (*Check)(const TTableRequest& request) = nullptr;
  // Writes "output" in this format. Throws TUsageError when it is refused.
  std::string (*Write)(const TTableOutput& output) = nullptr;
};

// Every format, in the order of the help; the first is the one without --format.
std::span<const TTableFormatEntry> TableFormats();

// The format that --format "name" names, which CLI11 has checked it to be one of.
const TTableFormatEntry& TableFormat(std::string_view name);

// The help of --format: every format with what it is.
std::string TableFormatsHelp();

// Throws TUsageError, naming the first in the order of the help, when "request" gives an option
// that its format does not take: "--title applies to --format loxone and loxone-virtual-output
// only, not to csv".
void CheckFormatOptions(const TTableRequest& request);
