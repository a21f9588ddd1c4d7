#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/CorrectedFrame.h"
#include "calc/FrameDecode.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/TestVectors.h"

namespace {

struct TCorrectedCase {
  const char* Name;
  std::string Text;
  std::string Corrected;  // The Loxone string as it should be; empty for none.
};

class CorrectedFrameTest : public testing::TestWithParam<TCorrectedCase> {};

TEST_P(CorrectedFrameTest, EncodesTheStringsInputsAfresh) {
  const TCorrectedCase& c = GetParam();
  const std::optional<TFrameTexts> corrected = CorrectedFrame(DecodeFrame(BuiltIn(), c.Text));
  EXPECT_EQ(corrected ? corrected->Loxone : "", c.Corrected);
}

const std::string kTilt = CalcFrame(BuiltIn().Find("CTRL_TILT"), "01 02 03", "0A 0B 0C",
                                    std::vector<TParamValue>{3, 1, 40})
                              .Frame.Loxone;

INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectedFrameTest,
    testing::ValuesIn(std::vector<TCorrectedCase>{
        {"Valid", kWorkedLoxone, kWorkedLoxone},
        {"OtherCommandAndAddresses", kTilt, kTilt},
        {"HexPairsGiveTheLoxoneString", kWorkedDataToSend, kWorkedLoxone},
        // The last byte of the checksum one too high.
        {"WrongChecksum", R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5E)", kWorkedLoxone},
        // Length code 0C (F3 inverted) where CTRL_POSITION has 0D.
        {"WrongLengthCode", "7F F3 FA FF 00 00 FD FF FA FF FE 08 5C", kWorkedLoxone},
        // Third byte 06 (F9 inverted) where every frame has 05.
        {"WrongThirdByte", "7F F2 F9 FF 00 00 FD FF FA FF FE 08 5C", kWorkedLoxone},
        {"ExtraBytesDropped", std::string(kWorkedDataToSend) + " 00 11", kWorkedLoxone},
        {"UnknownCommand", "84 F2 FA FF 00 00 FD FF FA FF FE 08 62", ""},
        {"TooShortForTheSlave", "7F F2 FA FF 00 00 FD", ""},
        {"ParameterMissing", "7F F2 FA FF 00 00 FD FF FA FF 07 5F", ""},
        {"Unreadable", "7F G2", ""},
    }),
    kCaseName);

}  // namespace
