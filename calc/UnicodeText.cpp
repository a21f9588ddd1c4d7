#include "calc/UnicodeText.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>

#include "calc/UnicodeTables.h"
#include "calc/Utf8Text.h"

namespace {

// Hangul syllables, composed of a leading consonant, a vowel and perhaps a trailing consonant,
// by the algorithm of the Unicode Standard, section 3.12.
constexpr char32_t kHangulFirst = 0xAC00;
constexpr char32_t kLeadingFirst = 0x1100;
constexpr char32_t kVowelFirst = 0x1161;
constexpr char32_t kTrailingBefore = 0x11A7;  // One before the first trailing consonant.
constexpr char32_t kLeadingCount = 19;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailingCount = 28;
constexpr char32_t kSyllablesPerLeading = kVowelCount * kTrailingCount;
constexpr char32_t kHangulCount = kLeadingCount * kSyllablesPerLeading;

// A byte of no UTF-8 character stands for itself among the code points as one of the low
// surrogates U+DC80 to U+DCFF, which no UTF-8 text holds, and goes back to its byte.
constexpr char32_t kLoneByteBase = 0xDC00;

bool IsHangulSyllable(char32_t code) {
  return code >= kHangulFirst && code < kHangulFirst + kHangulCount;
}

bool IsLoneByte(char32_t code) {
  return code >= kLoneByteBase + 0x80 && code <= kLoneByteBase + 0xFF;
}

std::u32string CodePoints(std::string_view text) {
  std::u32string codes;
  codes.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const TUtf8Character character = ReadUtf8Character(text.substr(at));
    if (character.Size == 0) {
      codes.push_back(kLoneByteBase + static_cast<unsigned char>(text[at]));
      ++at;
    } else {
      codes.push_back(character.Code);
      at += character.Size;
    }
  }
  return codes;
}

void AppendUtf8(std::string& text, char32_t code) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (IsLoneByte(code)) {
    text.push_back(byte(code - kLoneByteBase));
  } else if (code < 0x80) {
    text.push_back(byte(code));
  } else if (code < 0x800) {
    text.push_back(byte(0xC0 | (code >> 6)));
    text.push_back(byte(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    text.push_back(byte(0xE0 | (code >> 12)));
    text.push_back(byte(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(byte(0x80 | (code & 0x3F)));
  } else {
    text.push_back(byte(0xF0 | (code >> 18)));
    text.push_back(byte(0x80 | ((code >> 12) & 0x3F)));
    text.push_back(byte(0x80 | ((code >> 6) & 0x3F)));
    text.push_back(byte(0x80 | (code & 0x3F)));
  }
}

std::string Utf8(std::u32string_view codes) {
  std::string text;
  text.reserve(codes.size());
  for (const char32_t code : codes) AppendUtf8(text, code);
  return text;
}

// The entry of "table" whose member "key" is "code", or null.
template <typename Entry>
const Entry* Find(std::span<const Entry> table, char32_t code, char32_t Entry::*key) {
  const auto at = std::ranges::lower_bound(table, code, std::less{}, key);
  return at != table.end() && (*at).*key == code ? &*at : nullptr;
}

std::uint8_t CombiningClass(char32_t code) {
  // Every character below U+0300 is a starter.
  if (code < 0x300) return 0;
  const auto after =
      std::ranges::upper_bound(kCombiningClasses, code, std::less{}, &TClassRange::First);
  if (after == kCombiningClasses.begin()) return 0;
  const TClassRange& range = *std::prev(after);
  return code <= range.Last ? range.Class : 0;
}

// Appends the full canonical decomposition of "code" to "codes".
void Decompose(char32_t code, std::u32string& codes) {
  if (IsHangulSyllable(code)) {
    const char32_t index = code - kHangulFirst;
    codes.push_back(kLeadingFirst + index / kSyllablesPerLeading);
    codes.push_back(kVowelFirst + (index % kSyllablesPerLeading) / kTrailingCount);
    if (index % kTrailingCount != 0) codes.push_back(kTrailingBefore + index % kTrailingCount);
    return;
  }
  const TDecomposition* decomposition =
      code < 0xC0 ? nullptr : Find(kDecompositions, code, &TDecomposition::Code);
  if (decomposition == nullptr) {
    codes.push_back(code);
    return;
  }
  Decompose(decomposition->First, codes);
  if (decomposition->Second != 0) Decompose(decomposition->Second, codes);
}

// Puts every run of combining marks of "codes" in canonical order: by their combining class,
// marks of one class in the order they came.
void OrderMarks(std::u32string& codes) {
  for (std::size_t start = 0; start < codes.size();) {
    if (CombiningClass(codes[start]) == 0) {
      ++start;
      continue;
    }
    std::size_t end = start + 1;
    while (end < codes.size() && CombiningClass(codes[end]) != 0) ++end;
    std::stable_sort(codes.begin() + static_cast<std::ptrdiff_t>(start),
                     codes.begin() + static_cast<std::ptrdiff_t>(end),
                     [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
    start = end;
  }
}

std::u32string Decomposed(std::u32string_view codes) {
  std::u32string decomposed;
  decomposed.reserve(codes.size());
  for (const char32_t code : codes) Decompose(code, decomposed);
  OrderMarks(decomposed);
  return decomposed;
}

// The primary composite of "first" and "second", or 0 when they compose to none.
char32_t Composite(char32_t first, char32_t second) {
  if (first >= kLeadingFirst && first < kLeadingFirst + kLeadingCount && second >= kVowelFirst &&
      second < kVowelFirst + kVowelCount) {
    return kHangulFirst +
           ((first - kLeadingFirst) * kVowelCount + (second - kVowelFirst)) * kTrailingCount;
  }
  if (IsHangulSyllable(first) && (first - kHangulFirst) % kTrailingCount == 0 &&
      second > kTrailingBefore && second < kTrailingBefore + kTrailingCount) {
    return first + (second - kTrailingBefore);
  }
  const auto at = std::ranges::lower_bound(kCompositions, std::pair{first, second}, std::less{},
                                           [](const TComposition& entry) {
                                             return std::pair{entry.First, entry.Second};
                                           });
  return at != kCompositions.end() && at->First == first && at->Second == second ? at->Composite
                                                                                 : 0;
}

// Composes the canonically decomposed "codes" in place (UAX #15, section 9): each character with
// the last starter before it, unless a character kept between them has the same or a higher
// combining class, or is a starter itself.
void Compose(std::u32string& codes) {
  if (codes.empty()) return;
  std::size_t starter = 0;
  // The class of the last character kept after the starter, 0 for none; above every class when
  // the text starts with a combining mark, which composes with nothing.
  int lastClass = CombiningClass(codes[0]) == 0 ? 0 : 256;
  std::size_t kept = 1;
  for (std::size_t at = 1; at < codes.size(); ++at) {
    const char32_t code = codes[at];
    const int codeClass = CombiningClass(code);
    if (lastClass < codeClass || lastClass == 0) {
      if (const char32_t composite = Composite(codes[starter], code)) {
        codes[starter] = composite;
        continue;
      }
    }
    if (codeClass == 0) starter = kept;
    lastClass = codeClass;
    codes[kept++] = code;
  }
  codes.resize(kept);
}

// Appends the full case folding of "code" to "codes".
void Fold(char32_t code, std::u32string& codes) {
  if (code < 0x80) {
    codes.push_back(code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code);
    return;
  }
  if (const TFullFold* full = Find(kFullFolds, code, &TFullFold::Code)) {
    codes.push_back(full->First);
    codes.push_back(full->Second);
    if (full->Third != 0) codes.push_back(full->Third);
    return;
  }
  const auto after = std::ranges::upper_bound(kFoldRuns, code, std::less{}, &TFoldRun::First);
  if (after != kFoldRuns.begin()) {
    const TFoldRun& run = *std::prev(after);
    if (code <= run.Last && (code - run.First) % run.Stride == 0) {
      codes.push_back(static_cast<char32_t>(static_cast<std::int64_t>(code) + run.Delta));
      return;
    }
  }
  codes.push_back(code);
}

// "codes" without the invisible characters, every run of white space one blank, none at either
// end.
std::u32string WhatShows(std::u32string_view codes) {
  std::u32string shown;
  shown.reserve(codes.size());
  bool blank = false;
  for (const char32_t code : codes) {
    if (IsWhiteSpaceCharacter(code)) {
      blank = !shown.empty();
    } else if (!IsInvisibleCharacter(code)) {
      if (blank) shown.push_back(U' ');
      blank = false;
      shown.push_back(code);
    }
  }
  return shown;
}

bool IsAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string NfcText(std::string_view text) {
  // Text of ASCII alone is in every normalization form.
  if (IsAscii(text)) return std::string(text);
  std::u32string codes = Decomposed(CodePoints(text));
  Compose(codes);
  return Utf8(codes);
}

std::string ReadingKey(std::string_view text) {
  if (IsAscii(text)) {
    std::string key;
    key.reserve(text.size());
    bool blank = false;
    for (const char c : text) {
      if (IsWhiteSpaceCharacter(static_cast<unsigned char>(c))) {
        blank = !key.empty();
        continue;
      }
      if (blank) key.push_back(' ');
      blank = false;
      key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return key;
  }
  const std::u32string shown = WhatShows(CodePoints(text));
  std::u32string folded;
  folded.reserve(shown.size());
  for (const char32_t code : Decomposed(shown)) Fold(code, folded);
  std::u32string codes = Decomposed(folded);
  Compose(codes);
  return Utf8(codes);
}
