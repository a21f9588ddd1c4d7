#pragma once

// Internal tables of calc/UnicodeText, generated from the Unicode Character Database by
// calc/make-unicode-tables.py into calc/UnicodeTables.cpp; they may change with every version of
// Unicode. Every table is sorted by its first member, so that it is searched by halves.

#include <cstdint>
#include <span>

// A range of code points, both ends included.
struct TCodeRange {
  char32_t First;
  char32_t Last;
};

// The canonical combining class of the code points of a range, which is not 0.
struct TClassRange {
  char32_t First;
  char32_t Last;
  std::uint8_t Class;
};

// The canonical decomposition of Code, one level deep: First and Second, or First alone when
// Second is 0. Hangul syllables are decomposed by their algorithm and are not listed.
struct TDecomposition {
  char32_t Code;
  char32_t First;
  char32_t Second;
};

// The primary composite of First and Second: every pair of TDecomposition whose code NFC composes
// (it is not excluded from composition), sorted by First and then Second.
struct TComposition {
  char32_t First;
  char32_t Second;
  char32_t Composite;
};

// The simple case foldings (status C) of a run of code points, every Stride-th from First to
// Last, each folded to itself plus Delta.
struct TFoldRun {
  char32_t First;
  char32_t Last;
  std::int32_t Delta;
  std::uint8_t Stride;
};

// A full case folding (status F) of Code to two or three code points; Third is 0 for two.
struct TFullFold {
  char32_t Code;
  char32_t First;
  char32_t Second;
  char32_t Third;
};

// The version of Unicode the tables come from, e.g. "15.0.0".
extern const char kUnicodeVersion[];

extern const std::span<const TClassRange> kCombiningClasses;
extern const std::span<const TDecomposition> kDecompositions;
extern const std::span<const TComposition> kCompositions;
extern const std::span<const TFoldRun> kFoldRuns;
extern const std::span<const TFullFold> kFullFolds;
// The characters that show nothing by themselves (calc/UnicodeText.h, IsInvisibleCharacter).
extern const std::span<const TCodeRange> kInvisibleRanges;
// The characters of the property White_Space: blanks of every width, line and paragraph breaks.
extern const std::span<const TCodeRange> kWhiteSpaceRanges;
// The characters of the property Bidi_Control.
extern const std::span<const TCodeRange> kBidiControlRanges;
