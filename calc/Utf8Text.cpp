/*
 * Decodes UTF-8 one character at a time and checks a text's characters against the Unicode tables
 * of calc/UnicodeTables.h. ReadUtf8Character is the one decoder. CheckCharacters and CheckUtf8
 * both walk the text with it, moving on by each character's Size and stopping at the first
 * character it rejects with Size 0. The three Is... predicates are binary searches over those
 * sorted tables.
 */
#include "calc/Utf8Text.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <span>

#include "calc/UnicodeTables.h"

namespace {

// Whether "code" lies in one of "ranges", which are sorted and do not overlap.
bool InRanges(std::span<const TCodeRange> ranges, std::uint32_t code) {
  // upper_bound finds the first range that starts above "code", so only the range before it can
  // hold "code". With ranges 0x20..0x20 and 0xA0..0xA0, code 0x21 lands on the first range and
  // fails 0x21 <= 0x20.
  const auto after = std::ranges::upper_bound(ranges, static_cast<char32_t>(code), std::less{},
                                              &TCodeRange::First);
  return after != ranges.begin() && code <= std::prev(after)->Last;
}

// The bytes that may follow the lead byte "lead" as its first continuation byte (RFC 3629,
// section 4): no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsSecondByteOf(unsigned char lead, unsigned char second) {
  // E0 from A0 rules out overlong three-byte forms, ED up to 9F rules out the surrogates
  // U+D800..U+DFFF, F0 from 90 rules out overlong four-byte forms, and F4 up to 8F rules out
  // anything above U+10FFFF.
  if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
  if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
  if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
  if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
  return second >= 0x80 && second <= 0xBF;
}

}  // namespace

bool IsInvisibleCharacter(std::uint32_t code) { return InRanges(kInvisibleRanges, code); }

bool IsWhiteSpaceCharacter(std::uint32_t code) { return InRanges(kWhiteSpaceRanges, code); }

bool IsBidiControl(std::uint32_t code) { return InRanges(kBidiControlRanges, code); }

TUtf8Character ReadUtf8Character(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t size = 0;
  std::uint32_t code = 0;
  // C0 and C1 are left out because they could only start overlong two-byte forms. F5 and above,
  // and bare continuation bytes, fall through to Size 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07u;
  } else {
    return {};
  }
  // The size test comes first, so text[1] is read only when it exists.
  if (text.size() < size || !IsSecondByteOf(lead, static_cast<unsigned char>(text[1]))) return {};
  for (std::size_t i = 1; i < size; ++i) {
    if (!IsUtf8Continuation(text[i])) return {};
    // Each continuation byte adds six bits: C3 A9 starts at 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
  }
  return {code, size};
}

std::optional<TCharacterError> CheckCharacters(std::string_view text) {
  std::size_t position = 1;
  bool shows = false;
  std::uint32_t first = 0;
  for (std::size_t at = 0; at < text.size(); ++position) {
    const TUtf8Character character = ReadUtf8Character(text.substr(at));
    if (character.Size == 0) {
      return TCharacterError{TCharacterFault::NotUtf8, position,
                             static_cast<unsigned char>(text[at])};
    }
    if (IsControlCharacter(character.Code)) {
      return TCharacterError{TCharacterFault::ControlCharacter, position, character.Code};
    }
    if (character.Code == 0xFFFE || character.Code == 0xFFFF) {
      return TCharacterError{TCharacterFault::NonCharacter, position, character.Code};
    }
    if (IsBidiControl(character.Code)) {
      return TCharacterError{TCharacterFault::BidiControl, position, character.Code};
    }
    if (at == 0) first = character.Code;
    shows = shows || !IsInvisibleCharacter(character.Code);
    at += character.Size;
  }
  // A text holding only a blank is white space and so invisible: it ends with OnlyInvisible at
  // position 1, code 0x20. An empty text passes.
  if (text.empty() || shows) return std::nullopt;
  return TCharacterError{TCharacterFault::OnlyInvisible, 1, first};
}

std::optional<TCharacterError> CheckUtf8(std::string_view text) {
  std::size_t position = 1;
  for (std::size_t at = 0; at < text.size(); ++position) {
    const std::size_t size = ReadUtf8Character(text.substr(at)).Size;
    if (size == 0) {
      return TCharacterError{TCharacterFault::NotUtf8, position,
                             static_cast<unsigned char>(text[at])};
    }
    at += size;
  }
  return std::nullopt;
}

std::size_t CharacterCount(std::string_view text) {
  // CharacterPosition of the end stands one past the last character: "é" is two bytes, stands at 2
  // and counts 1.
  return CharacterPosition(text, text.size()) - 1;
}
