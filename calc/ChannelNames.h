#pragma once

// The installer's names of the transmitter's channels, as a channel-names file holds them: UTF-8
// text, one line per channel with its number (0 to 15), a comma or a tab, and its name, e.g.
// "3,Living room left". Empty lines and lines that start with "#" are left out. Read and written
// here; why a file or a name is refused stays a structured TNamesError, worded by
// DescribeNamesError in calc/ResultText.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/Utf8Text.h"
#include "catalog/BuiltInCommands.h"

// A row of a table, calc/FrameTable.h: RowChannelName takes the name of its channel.
struct TTableRow;

// The longest name of a channel, in characters: long enough for "Living room left, east
// window", short enough for a title in Loxone Config's periphery tree.
inline constexpr std::size_t kMaxChannelNameCharacters = 64;

// The largest names file that is read, in bytes (1 MiB): sixteen lines and any comments fit many
// times over, and a file given by mistake (a disk image, /dev/zero) is refused rather than read
// whole. A front end reads at most one byte more and hands it on, so that the reader refuses it.
inline constexpr std::size_t kMaxChannelNamesBytes = std::size_t{1} << 20;

// The name of every channel (kChannelCount of them), by ChannelIndex; empty for a channel without
// a name.
using TChannelNames = std::array<std::string, kChannelCount>;

enum class TNamesFault {
  TooLarge,           // The text has more than kMaxChannelNamesBytes bytes.
  Utf16,              // The text is UTF-16, as its byte-order mark or its zero bytes say.
  LineNotUtf8,        // The line, one that is left out (a comment), holds what Character says.
  NoSeparator,        // The line, Text, has neither a comma nor a tab.
  NotAChannelNumber,  // The channel, Text, is not decimal digits.
  ChannelOutOfRange,  // The channel, Text, is a number of no channel.
  ChannelTwice,       // Channel is named on EarlierLine already.
  EmptyName,          // Channel has nothing after the separator.
  NameTooLong,        // The name of Channel has Characters characters.
  Characters,         // The name of Channel holds what Character says.
};

// Why a names file or one name was refused.
struct TNamesError {
  TNamesFault Fault = TNamesFault::NoSeparator;
  std::size_t Line = 0;         // The line, counted from 1; 0 for a name checked on its own.
  std::int32_t Channel = -1;    // The channel of the name, where it is known.
  std::string Text;             // NoSeparator: the line; NotAChannelNumber, ChannelOutOfRange:
                                // the channel as written; both without blanks at either end.
  std::size_t EarlierLine = 0;  // ChannelTwice: the line that named the channel first.
  std::size_t Characters = 0;   // NameTooLong: the characters of the name.
  TCharacterError Character;    // Characters, LineNotUtf8: what is wrong with them.

  friend bool operator==(const TNamesError&, const TNamesError&) = default;
};

// The names a names file gives, or none and why it was refused.
struct TChannelNamesReading {
  TChannelNames Names;
  std::optional<TNamesError> Error;
};

// Returns "name" as a channel's name is kept: without the blanks and tabs at either end.
std::string_view TrimChannelName(std::string_view name);

// Checks "name", typed for channel "channel", as the names file keeps it (TrimChannelName): at
// most kMaxChannelNameCharacters characters of UTF-8 text without control characters. An empty
// name is no fault here: the channel has no name.
std::optional<TNamesError> CheckChannelName(std::int32_t channel, std::string_view name);

// Reads the names file "text": an optional byte-order mark, then lines of UTF-8 ended by a line
// feed or a carriage return and a line feed, the last perhaps by neither. Blank lines and lines
// whose first character other than a blank is "#" are left out; every other line gives a channel
// number of decimal digits, a comma or a tab, and the name, blanks around both ignored. The first
// line that is not so (a comment that is not UTF-8 among them), a channel named twice, and a name
// that CheckChannelName refuses or that is empty refuse the whole file; so does a text of UTF-16,
// which starts with its byte-order mark (FF FE or FE FF) or has a zero byte among its first two.
TChannelNamesReading ReadChannelNames(std::string_view text);

// Returns "names" as a names file: a comment line, then "N,name" and a line feed for each channel
// with a name, in channel order. ReadChannelNames reads it back to "names" with each name trimmed
// (TrimChannelName), when CheckChannelName accepts every name.
std::string ChannelNamesText(const TChannelNames& names);

// Returns how many channels "names" gives a name.
std::size_t NamedChannelCount(const TChannelNames& names);

// Returns the name that "names" gives the channel of "row" (RowChannel), trimmed; empty for a row
// without a channel and for a channel without a name.
std::string_view RowChannelName(const TChannelNames& names, const TTableRow& row);
