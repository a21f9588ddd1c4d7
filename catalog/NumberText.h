#pragma once

// The three ways this program reads a number written as text, each named after where that text
// comes from and what it may hold: the value of an option in an option list, the text of a
// parameter's spin editor, and a value given on the command line. The limit that all of them
// share, a signed 32-bit integer, is here too.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// Returns "value" held at the limits of a signed 32-bit integer.
constexpr std::int32_t ClampToInt32(std::int64_t value) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

// Reads the value of an option as an option list writes it ("value=label;..."): optional leading
// blanks, an optional sign, then decimal digits that fit a signed 32-bit integer, or hexadecimal
// digits after "$", "x" or "0x" (either case) taken as a 32-bit two's-complement pattern. Any
// other text reads as 0; this is not an error.
std::int32_t ReadOptionValue(std::string_view text);

// Reads the text of a parameter's spin editor: an optional sign, then decimal digits, and nothing
// else. Magnitudes beyond 63 bits are held at the int64 limits. Nothing for any other text.
std::optional<std::int64_t> ReadEditorText(std::string_view text);

// Reads a value as the command line takes it: an optional sign, then decimal digits or "0x" and
// hexadecimal digits, and nothing else. Magnitudes beyond 63 bits are held at the int64 limits,
// which lie outside every parameter's values. Nothing for any other text.
std::optional<std::int64_t> ReadCommandLineValue(std::string_view text);
