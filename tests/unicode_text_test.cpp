// Texts as a person reads them: Unicode's composition and the key of titles that look the same.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/UnicodeText.h"
#include "calc/Utf8Text.h"
#include "tests/CaseName.h"

namespace {

struct NfcCase {
  const char* Name;
  std::string Text;
  std::string Nfc;
};

class NfcTextTest : public testing::TestWithParam<NfcCase> {};

// Known pairs of decomposed text and its composition; the NFC of an NFC text is itself. Checked
// against the whole of Unicode's NormalizationTest.txt for the version of the tables when they
// were made.
TEST_P(NfcTextTest, ComposesAsUnicodeDoes) {
  const NfcCase& c = GetParam();
  EXPECT_EQ(NfcText(c.Text), c.Nfc);
  EXPECT_EQ(NfcText(c.Nfc), c.Nfc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NfcTextTest,
    testing::ValuesIn(std::vector<NfcCase>{
        {"Ascii", "Living room 3", "Living room 3"},
        {"Empty", "", ""},
        // e, COMBINING ACUTE ACCENT: LATIN SMALL LETTER E WITH ACUTE.
        {"AcuteAccent", "Cafe\xCC\x81", "Caf\xC3\xA9"},
        // u, COMBINING DIAERESIS.
        {"Umlaut",
         "Ku\xCC\x88"
         "che",
         "K\xC3\xBC"
         "che"},
        // ANGSTROM SIGN is a singleton: LATIN CAPITAL LETTER A WITH RING ABOVE.
        {"AngstromSign", "\xE2\x84\xAB", "\xC3\x85"},
        // a, COMBINING DOT BELOW and COMBINING CIRCUMFLEX in either order: U+1EAD.
        {"MarksInCanonicalOrder", "a\xCC\xA3\xCC\x82", "\xE1\xBA\xAD"},
        {"MarksInTheOtherOrder", "a\xCC\x82\xCC\xA3", "\xE1\xBA\xAD"},
        // From UAX #15: LATIN SMALL LETTER LONG S WITH DOT ABOVE, COMBINING DOT BELOW.
        {"LongSWithDots", "\xC5\xBF\xCC\xA3\xCC\x87", "\xE1\xBA\x9B\xCC\xA3"},
        // Hangul: the jamo HIEUH, A, NIEUN compose to the syllable HAN, U+D55C.
        {"Hangul", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", "\xED\x95\x9C"},
        // DEVANAGARI LETTER QA is excluded from composition: it stays KA, NUKTA.
        {"CompositionExclusion", "\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"},
        // A mark at the start composes with nothing.
        {"MarkFirst",
         "\xCC\x81"
         "e",
         "\xCC\x81"
         "e"},
        // A byte of no UTF-8 character stays as it is.
        {"NotUtf8", "Cafe\xCC\x81\xFF", "Caf\xC3\xA9\xFF"},
    }),
    kCaseName);

struct KeyCase {
  const char* Name;
  std::string First;
  std::string Second;
  bool Same;
};

class ReadingKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ReadingKeyTest, IsEqualForTextsThatLookTheSame) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(ReadingKey(c.First) == ReadingKey(c.Second), c.Same)
      << '"' << ReadingKey(c.First) << "\" and \"" << ReadingKey(c.Second) << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingKeyTest,
                         testing::ValuesIn(std::vector<KeyCase>{
                             {"LetterCase", "Kitchen UP/ON", "KITCHEN up/on", true},
                             {"LetterCaseOfUmlauts",
                              "K\xC3\xBC"
                              "che",
                              "K\xC3\x9C"
                              "CHE",
                              true},
                             {"SharpSAndSs",
                              "Stra\xC3\x9F"
                              "e",
                              "STRASSE", true},
                             {"GreekFinalSigma", "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91",
                              "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1", true},
                             {"NoBreakSpaceAtTheEnd", "Kitchen", "Kitchen\xC2\xA0", true},
                             {"BlanksOfOtherWidths", "Living room",
                              "Living\xE2\x80\x83\xE3\x80\x80room", true},
                             {"RunOfBlanks", "Living room", " Living \t room ", true},
                             {"ZeroWidthSpace", "Kitchen",
                              "Kit\xE2\x80\x8B"
                              "chen",
                              true},
                             {"ZeroWidthJoinerAndWordJoiner", "Kitchen",
                              "\xE2\x80\x8D"
                              "Kitchen\xE2\x81\xA0",
                              true},
                             {"ByteOrderMark", "Kitchen",
                              "\xEF\xBB\xBF"
                              "Kitchen",
                              true},
                             {"SoftHyphen", "Kitchen",
                              "Kit\xC2\xAD"
                              "chen",
                              true},
                             {"ComposedAndDecomposed", "Caf\xC3\xA9", "CAFE\xCC\x81", true},
                             {"AnotherLetter", "Kitchen", "Kitchens", false},
                             {"AnAccent", "Cafe", "Caf\xC3\xA9", false},
                             {"BlankBetween", "Kitchen 1", "Kitchen1", false},
                             {"ADigitOfAnotherScript", "Hall 1", "Hall \xD9\xA1", false},
                         }),
                         kCaseName);

// The characters a name or a title may not hold, or not hold alone.
TEST(CheckCharactersTest, RefusesBidirectionalControlsAndTextThatShowsNothing) {
  for (const std::uint32_t code : {0x061Cu, 0x200Eu, 0x200Fu, 0x202Au, 0x202Eu, 0x2066u, 0x2069u}) {
    EXPECT_TRUE(IsBidiControl(code)) << std::hex << code;
  }
  EXPECT_FALSE(IsBidiControl(0x200Bu));
  for (const std::uint32_t code :
       {0x00A0u, 0x00ADu, 0x200Bu, 0x200Du, 0x2060u, 0x3000u, 0xFE0Fu, 0xFEFFu, 0xE0041u}) {
    EXPECT_TRUE(IsInvisibleCharacter(code)) << std::hex << code;
  }
  // Letters, and the Arabic number sign, which shows although it is a format character.
  for (const std::uint32_t code : {0x41u, 0xE9u, 0x4E2Du, 0x0600u}) {
    EXPECT_FALSE(IsInvisibleCharacter(code)) << std::hex << code;
  }

  EXPECT_EQ(CheckCharacters("Hall \xE2\x80\xAE"
                            "evil"),
            (TCharacterError{TCharacterFault::BidiControl, 6, 0x202E}));
  EXPECT_EQ(CheckCharacters("\xE2\x80\x8B\xC2\xA0\xEF\xBB\xBF"),
            (TCharacterError{TCharacterFault::OnlyInvisible, 1, 0x200B}));
  EXPECT_FALSE(CheckCharacters(""));
  EXPECT_FALSE(
      CheckCharacters("\xEF\xBB\xBF"
                      "Kitchen"));
  // A control character is said first, wherever it stands.
  EXPECT_EQ(CheckCharacters("\xE2\x80\x8B\x07"),
            (TCharacterError{TCharacterFault::ControlCharacter, 2, 0x07}));
}

}  // namespace
