#include "catalog/NumberText.h"

#include <charconv>

#include "catalog/HexDigits.h"

namespace {

constexpr auto kInt64Max = std::uint64_t{std::numeric_limits<std::int64_t>::max()};

// Takes an optional "+" or "-" off the front of "text"; whether it was "-".
bool TakeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// Takes the prefix of an option value's hexadecimal digits, "$", "x" or "0x" in either case, off
// the front of "text"; whether there was one.
bool TakeOptionHexPrefix(std::string_view& text) {
  if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
    text.remove_prefix(1);
    return true;
  }
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    return true;
  }
  return false;
}

// The value of "c" as a digit of "base" (10 or 16), or -1.
int DigitValue(char c, std::uint64_t base) {
  if (base == 16) return HexDigitValue(c);
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Reads the digits of "text" in "base" up to "limit"; nothing when a character is no digit or the
// value exceeds the limit. An empty text reads as 0.
std::optional<std::uint64_t> ReadDigits(std::string_view text, std::uint64_t base,
                                        std::uint64_t limit) {
  std::uint64_t magnitude = 0;
  for (char c : text) {
    const int digit = DigitValue(c, base);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) return std::nullopt;
  }
  return magnitude;
}

}  // namespace

std::int32_t ReadOptionValue(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const bool negative = TakeSign(text);
  const bool hex = TakeOptionHexPrefix(text);
  if (text.empty()) return 0;

  // A hexadecimal pattern takes all 32 bits; a decimal value must fit the signed range.
  const std::uint64_t limit =
      hex ? std::numeric_limits<std::uint32_t>::max()
          : std::uint64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
  const std::optional<std::uint64_t> magnitude = ReadDigits(text, hex ? 16 : 10, limit);
  if (!magnitude) return 0;

  // Unsigned arithmetic wraps, which is exactly the two's-complement negation wanted here.
  std::uint32_t pattern = static_cast<std::uint32_t>(*magnitude);
  if (negative) pattern = 0u - pattern;
  return static_cast<std::int32_t>(pattern);
}

std::optional<std::int64_t> ReadEditorText(std::string_view text) {
  const bool negative = TakeSign(text);
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (char c : text) {
    const int digit = DigitValue(c, 10);
    if (digit < 0) return std::nullopt;
    const auto d = static_cast<std::uint64_t>(digit);
    magnitude = magnitude > (kInt64Max - d) / 10 ? kInt64Max : magnitude * 10 + d;
  }
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}

std::optional<std::int64_t> ReadCommandLineValue(std::string_view text) {
  const bool negative = TakeSign(text);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // from_chars takes no sign of its own here: a second sign is no number.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range || magnitude > kInt64Max) magnitude = kInt64Max;
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}
