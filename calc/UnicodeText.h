#pragma once

// Texts as a person reads them: Unicode's canonical composition (NFC), and the key under which two
// texts that look the same are one, whatever their letter case, blanks, invisible characters or
// composition. The Unicode data comes from calc/UnicodeTables.h; no library of the system's.

#include <string>
#include <string_view>

// Returns the UTF-8 text "text" in Unicode's Normalization Form C (UAX #15): canonically
// decomposed, its combining marks in canonical order, then composed again, so that "e" with a
// combining acute accent (U+0065 U+0301) and "é" (U+00E9) are the same bytes. A byte of no UTF-8
// character is kept as it is.
std::string NfcText(std::string_view text);

// Returns the key under which "text" reads the same as another text: invisible characters
// (IsInvisibleCharacter) left out but for white space, every run of white space one blank and
// none at either end, letter case folded as Unicode's full case folding does ("Straße" and
// "STRASSE" alike) and the result in NFC: a canonical caseless match (Unicode, section 3.13) of
// what shows. Two texts whose keys are equal look the same to a reader.
std::string ReadingKey(std::string_view text);
