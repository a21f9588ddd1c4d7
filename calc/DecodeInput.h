#pragma once

// Texts with several strings to check, one per line, as pasted into a window or read from
// standard input: which lines make one string. Every non-empty line is a string of its own,
// except that the lines of a result block, as the calculator shows it, stay together as one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/FrameDecode.h"
#include "calc/ResultText.h"

// One string to check and where it came from.
struct TDecodeInput {
  std::string Text;      // Its line, or the lines of a result block joined by line feeds.
  std::size_t Line = 0;  // Its first line, counted from 1; 0 for a text given whole.

  friend bool operator==(const TDecodeInput&, const TDecodeInput&) = default;
};

// Groups lines, given one at a time in their order, into the strings to check; holds at most one
// string at a time, so a stream of any length can be read in the memory of its longest string.
class TDecodeInputGrouper {
 public:
  // Takes line "number" (counted from 1), without its line feed; a carriage return at its end is
  // dropped, and so is a UTF-8 byte-order mark at the start of line 1, as editors on Windows
  // write it. Returns the string that this line completes, if any: the one before it, when the line
  // starts a new string.
  std::optional<TDecodeInput> Add(std::string line, std::size_t number);

  // Returns the last string, if any; to be called once, after the last line.
  std::optional<TDecodeInput> Finish();

  // Whether a string is begun: a line that is not blank came after the last string returned.
  bool Pending() const { return pending_.has_value(); }

 private:
  std::optional<TDecodeInput> pending_;
  // The line before in a result block, or none.
  TResultLine last_ = TResultLine::None;
};

// Returns the strings of "text", its lines grouped as TDecodeInputGrouper groups them.
std::vector<TDecodeInput> SplitDecodeInputs(std::string_view text);

// Decodes "input" against "commands". A problem's line counts in the text "input" came from, as
// the user finds it there, rather than within the string.
TDecodeResult DecodeString(const TListCommands& commands, const TDecodeInput& input);

// The line that heads the result of "input" among those of several strings: its line number and
// the string, escaped where it holds what cannot be shown.
std::string InputHeading(const TDecodeInput& input);
