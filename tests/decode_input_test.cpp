/*
 * Checks how pasted text is cut into separate strings to decode, each paired with the number of
 * the line it starts on. SplitDecodeInputs takes whole texts: blank lines are skipped, carriage
 * returns dropped, a byte-order mark removed from the first line only, and the lines of one result
 * block kept together as one string. TDecodeInputGrouper takes the lines one at a time and hands
 * back a string only once a later line shows it has ended, so Finish must be called to get the
 * last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/DecodeInput.h"
#include "tests/CaseName.h"

namespace {

struct TSplitCase {
  const char* Name;
  std::string Text;
  std::vector<TDecodeInput> Expected;
};

// The worked example's result block as encode prints it, line by line.
const std::string kHeader = "              Cmd  |Re|Host    |Slave   |Param";
const std::string kRaw = "Raw Data:     80 0D 05 00 FF FF 02 00 05 00 01";
const std::string kToSend = "Data to send: 7F F2 FA FF 00 00 FD FF FA FF FE 08 5D";
const std::string kLoxone =
    "Loxone:       \\x7F\\xF2\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\xFF\\xFE\\x08\\x5D";

const TSplitCase kSplitCases[] = {
    {"Empty", "", {}},
    {"OnlyBlankLines", "\n  \n\t\n", {}},
    {"OneLineWithoutLineFeed", "7F F2", {{"7F F2", 1}}},
    {"OneStringPerLineBlankLinesSkipped", "\\x7F\n\n  \nAA BB\n", {{"\\x7F", 1}, {"AA BB", 4}}},
    {"CarriageReturnsDropped", "7F F2\r\nAA\r\n", {{"7F F2", 1}, {"AA", 2}}},
    {"AResultBlockStaysTogether",
     kHeader + "\n" + kRaw + "\n" + kToSend + "\n" + kLoxone + "\n",
     {{kHeader + "\n" + kRaw + "\n" + kToSend + "\n" + kLoxone, 1}}},
    {"TwoBlocksBackToBackAreTwoStrings",
     kToSend + "\n" + kLoxone + "\n" + kToSend + "\n" + kLoxone,
     {{kToSend + "\n" + kLoxone, 1}, {kToSend + "\n" + kLoxone, 3}}},
    {"ABlankLineEndsABlock", kToSend + "\n\n" + kLoxone, {{kToSend, 1}, {kLoxone, 3}}},
    // As Notepad saves a file: the byte-order mark goes, on the first line only.
    {"ByteOrderMarkOfTheFileDropped",
     "\xEF\xBB\xBF"
     "7F F2\r\nAA\r\n",
     {{"7F F2", 1}, {"AA", 2}}},
    {"ByteOrderMarkBeforeABlockDropped",
     "\xEF\xBB\xBF" + kToSend + "\n" + kLoxone,
     {{kToSend + "\n" + kLoxone, 1}}},
    {"ByteOrderMarkOnALaterLineKept",
     "AA\n\xEF\xBB\xBF"
     "BB",
     {{"AA", 1},
      {"\xEF\xBB\xBF"
       "BB",
       2}}},
    {"ALineAfterABlockStandsAlone",
     kRaw + "\n" + kLoxone + "\nAA BB",
     {{kRaw + "\n" + kLoxone, 1}, {"AA BB", 3}}},
};

class SplitDecodeInputsTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitDecodeInputsTest, GroupsTheLines) {
  EXPECT_EQ(SplitDecodeInputs(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitDecodeInputsTest, testing::ValuesIn(kSplitCases), kCaseName);

TEST(DecodeInputGrouperTest, HoldsOneStringAtATime) {
  TDecodeInputGrouper grouper;
  EXPECT_EQ(grouper.Add("AA", 1), std::nullopt);
  // A plain line is held until the next line shows it cannot continue, so "AA" comes back only
  // when "BB" arrives, still with the line number it was added with.
  EXPECT_EQ(grouper.Add("BB", 2), (TDecodeInput{"AA", 1}));
  EXPECT_EQ(grouper.Add(kToSend, 3), (TDecodeInput{"BB", 2}));
  // The Loxone line continues the block begun by the Data to send line, so nothing is finished
  // yet.
  EXPECT_EQ(grouper.Add(kLoxone, 4), std::nullopt);
  EXPECT_EQ(grouper.Finish(), (TDecodeInput{kToSend + "\n" + kLoxone, 3}));
  // Finish empties the grouper, so a second call has nothing left to return.
  EXPECT_EQ(grouper.Finish(), std::nullopt);
}

}  // namespace
