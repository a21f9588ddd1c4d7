/*
 * Tests DecodeFrame, which reads a frame given as a Loxone string, hexadecimal pairs or lines of
 * the calculator's result area and checks it against a command catalogue, and DecodeLines, which
 * turns the result into display lines. Most inputs are made by CalcFrame from the built-in
 * catalogue, so decoding is checked as encoding run backwards. The cases cover the forms accepted,
 * where reading stops and how that is reported, and the problems of a readable but invalid frame
 * in the order they are found. They also cover lines of one block that disagree, warnings that
 * leave a frame valid, bounded output for a huge frame, and a round trip over every command.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "catalog/BuiltInCommands.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/TestVectors.h"

namespace {

using Values = std::vector<TParamValue>;
using Kinds = std::vector<TFrameProblemKind>;

// What the calculation gives for "command" with these inputs; it must succeed.
TCalcResult Encoded(const TCommand& command, std::string_view host, std::string_view slave,
                    const Values& values) {
  TCalcResult result = CalcFrame(&command, host, slave, values);
  // EXPECT rather than ASSERT, because a gtest ASSERT needs a function returning void; a failed
  // calculation is recorded and its result is still handed back.
  EXPECT_EQ(result.Outcome, TCalcOutcome::Success);
  return result;
}

// The name must be in the built-in catalogue, since Find's result is dereferenced unchecked; with
// the default addresses, CTRL_POSITION with values 0 and 1 gives the worked example.
std::string LoxoneOf(const std::string& name, const Values& values,
                     std::string_view host = kDefaultHost, std::string_view slave = kDefaultSlave) {
  return Encoded(*BuiltIn().Find(name), host, slave, values).Frame.Loxone;
}

// Keeps the problems' order, so comparing with an expected list also checks the order DecodeFrame
// reports them in.
Kinds KindsOf(const TDecodeResult& result) {
  Kinds kinds;
  for (const TFrameProblem& problem : result.Problems) kinds.push_back(problem.Kind);
  return kinds;
}

TEST(DecodeFrameTest, WorkedExampleDecodesIntoItsInputs) {
  const TDecodeResult result = DecodeFrame(BuiltIn(), kWorkedLoxone);

  ASSERT_TRUE(result.Readable());
  EXPECT_TRUE(result.Valid());
  EXPECT_EQ(result.Form, TDecodeForm::Loxone);
  // Each raw byte is sent inverted (0x80 as 7F, 0x0D as F2), and the checksum is the sum of the
  // sent bytes: 7F + F2 + FA + FF + 00 + 00 + FD + FF + FA + FF + FE = 0x85D, written 08 5D after
  // the 11 frame bytes.
  EXPECT_EQ(result.Bytes, kWorkedBytes);
  EXPECT_EQ(result.FrameSize, 11u);
  EXPECT_EQ(result.ChecksumSize, 2u);
  EXPECT_EQ(result.Command, BuiltIn().Find("CTRL_POSITION"));
  // The codes are read back from the inverted bytes: F2 gives length code 0D, which matches what
  // CTRL_POSITION expects.
  EXPECT_EQ(result.MessageCode, 0x80);
  EXPECT_EQ(result.LengthCode, 0x0D);
  EXPECT_EQ(result.ExpectedLengthCode, 0x0D);
  // Raw bytes 4 to 6 are 00 FF FF, so the host reads FF FF 00; bytes 7 to 9, 02 00 05, give slave
  // 05 00 02.
  EXPECT_EQ(result.Host, "FF FF 00");
  EXPECT_EQ(result.Slave, "05 00 02");
  EXPECT_EQ(result.Values, (Values{0, 1}));
  ASSERT_EQ(result.Parameters.size(), 2u);
  // Each parameter points at the catalogue property it was read for, so it compares by identity
  // with the command's own.
  EXPECT_EQ(result.Parameters[0].Property, result.Command->Properties[0].get());
  // Value 0 of the first parameter has no option label, while value 1 of Action is an allowed
  // option labelled UP/ON.
  EXPECT_EQ(result.Parameters[0].Label, std::nullopt);
  EXPECT_EQ(result.Parameters[1].Label, "UP/ON");
  EXPECT_TRUE(result.Parameters[1].Allowed);
  // ExpectedChecksum is worked out from the frame bytes, not copied from the input, so it matches
  // the given checksum only for a correct frame.
  EXPECT_EQ(ByteGroupText(result.ExpectedChecksum.View()), "08 5D");
  EXPECT_TRUE(result.Problems.empty());
  EXPECT_TRUE(result.Warnings.empty());

  // Each line starts with a label padded to one width; a valid frame without warnings ends on its
  // verdict.
  EXPECT_EQ(DecodeLines(result), (std::vector<std::string>{
                                     "Command:      CTRL_POSITION (Control)",
                                     "Message code: 80",
                                     "Length code:  0D (expected 0D)",
                                     "Host:         FF FF 00",
                                     "Slave:        05 00 02",
                                     "Parameter 1:  RTS channel selection = 0",
                                     "Parameter 2:  Action = 1 (UP/ON)",
                                     "Checksum:     08 5D (expected 08 5D)",
                                     "Verdict:      valid",
                                 }));
}

// Addresses are read from bytes 4 to 6 and 7 to 9, each last byte first.
TEST(DecodeFrameTest, AddressesComeBackInTheOrderTheyAreTyped) {
  // The slave is typed with lower-case digits yet comes back upper case, so host and slave are
  // rebuilt from the bytes rather than taken from the text.
  const TDecodeResult result =
      DecodeFrame(BuiltIn(), LoxoneOf("GET_DCT_LOCK", {}, "01 02 03", "0a 0B 0c"));
  // Streaming the last display line shows the verdict and its reason when the check fails.
  ASSERT_TRUE(result.Valid()) << DecodeLines(result).back();
  EXPECT_EQ(result.Host, "01 02 03");
  EXPECT_EQ(result.Slave, "0A 0B 0C");
}

// Each text is one spelling of the worked example, with the form DecodeFrame must recognise it as.
struct FormCase {
  const char* Name;
  std::string Text;
  TDecodeForm Form;
};

class DecodeFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(DecodeFormTest, ReadsTheWorkedExample) {
  const TDecodeResult result = DecodeFrame(BuiltIn(), GetParam().Text);
  // Error is dereferenced only when the result is unreadable, because gtest evaluates a streamed
  // message only when the assertion fails.
  ASSERT_TRUE(result.Readable()) << DescribeReadError(*result.Error);
  EXPECT_EQ(result.Form, GetParam().Form);
  EXPECT_EQ(result.Bytes, kWorkedBytes);
  EXPECT_TRUE(result.Valid());
}

// The first "count" lines of "lines", each ending in a line feed.
std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  // Stops at the end of the lines given, so a count past the end joins them all.
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + '\n';
  return text;
}

// The worked example's result area, as the calculator shows it.
std::string ResultBlock(const std::string& lineBreak) {
  std::string block;
  for (const std::string& line :
       Encoded(*BuiltIn().Find("CTRL_POSITION"), kDefaultHost, kDefaultSlave, {0, 1}).Lines) {
    // The line break also follows the last line, as a copied result area may end.
    block += line + lineBreak;
  }
  return block;
}

// These cases show \x or \X with digits in either case; blanks, tabs, commas, colons and line
// breaks between pairs; pairs written in groups; and one matching pair of double or single quotes
// stripped around the text once surrounding blanks and line breaks are set aside. A result block
// is read from its Data to send line even when the Loxone line comes first. A line labelled loxone
// in any case among unrelated lines is read as LoxoneLine.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeFormTest,
    testing::ValuesIn(std::vector<FormCase>{
        {"Loxone", kWorkedLoxone, TDecodeForm::Loxone},
        {"LoxoneLowerCase", R"(\x7f\xf2\xfa\xff\x00\x00\xfd\xff\xfa\xff\xfe\x08\x5d)",
         TDecodeForm::Loxone},
        {"LoxoneCapitalX", R"(\X7F\xF2\XFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)",
         TDecodeForm::Loxone},
        {"LoxoneWithBlanksTabsAndLineBreaks",
         " \\x7F \\xF2\t\\xFA\\xFF\n\\x00\\x00\r\n\\xFD\\xFF\\xFA\\xFF\\xFE\\x08\\x5D\n",
         TDecodeForm::Loxone},
        {"PairsWithBlanks", kWorkedDataToSend, TDecodeForm::HexPairs},
        {"PairsWithoutBlanks", "7FF2FAFF0000FDFFFAFFFE085D", TDecodeForm::HexPairs},
        {"PairsWithCommas", "7F,F2,FA,FF,00,00,FD,FF,FA,FF,FE,08,5D", TDecodeForm::HexPairs},
        {"PairsWithCommasAndBlanks", "7F, F2, FA, FF, 00, 00, FD, FF, FA, FF, FE, 08, 5D",
         TDecodeForm::HexPairs},
        {"PairsWithColonsLowerCase", "7f:f2:fa:ff:00:00:fd:ff:fa:ff:fe:08:5d",
         TDecodeForm::HexPairs},
        {"PairsInGroupsOnTwoLines", "7FF2 FAFF0000\nFDFFFAFF FE085D\n", TDecodeForm::HexPairs},
        {"ResultBlock", ResultBlock("\n"), TDecodeForm::DataToSendLine},
        {"ResultBlockWithCarriageReturns", ResultBlock("\r\n"), TDecodeForm::DataToSendLine},
        {"DataToSendLineAlone", std::string("Data to send: ") + kWorkedDataToSend,
         TDecodeForm::DataToSendLine},
        // The Data to send line is read even when the Loxone line comes first.
        {"DataToSendLineBeforeLoxoneLine",
         std::string("Loxone:       ") + kWorkedLoxone + "\nData to send: " + kWorkedDataToSend,
         TDecodeForm::DataToSendLine},
        // A string pasted with the double quotes it stands in elsewhere.
        {"LoxoneInDoubleQuotes", '"' + std::string(kWorkedLoxone) + '"', TDecodeForm::Loxone},
        {"PairsInDoubleQuotesAmongBlanks", " \t\"" + std::string(kWorkedDataToSend) + "\"\r\n",
         TDecodeForm::HexPairs},
        {"ResultBlockInDoubleQuotes", '"' + ResultBlock("\n") + '"', TDecodeForm::DataToSendLine},
        // Single quotes as a POSIX shell takes them, which Command Prompt passes on unchanged.
        {"LoxoneInSingleQuotes", '\'' + std::string(kWorkedLoxone) + '\'', TDecodeForm::Loxone},
        {"PairsInSingleQuotesAmongBlanks", " '" + std::string(kWorkedDataToSend) + "'\r\n",
         TDecodeForm::HexPairs},
        {"ResultBlockInSingleQuotes", '\'' + ResultBlock("\n") + '\'', TDecodeForm::DataToSendLine},
        {"LoxoneLineAmongOtherLines",
         kWorkedLines[1] + "\n  loxone:  " + kWorkedLoxone + "\nsomething else",
         TDecodeForm::LoxoneLine},
    }),
    kCaseName);

// A text that cannot be read, the TReadError DecodeFrame must give for it, and the message
// DescribeReadError makes of that error.
struct UnreadableCase {
  const char* Name;
  std::string Text;
  TReadError Error;
  std::string Message;
};

class UnreadableTest : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableTest, SaysWhereReadingStopped) {
  const UnreadableCase& c = GetParam();
  const TDecodeResult result = DecodeFrame(BuiltIn(), c.Text);
  ASSERT_FALSE(result.Readable());
  EXPECT_FALSE(result.Valid());
  EXPECT_EQ(*result.Error, c.Error);
  EXPECT_EQ(DescribeReadError(*result.Error), c.Message);
  // An unreadable text leaves no bytes and no command, and its display is the verdict line alone.
  EXPECT_TRUE(result.Bytes.empty());
  EXPECT_EQ(result.Command, nullptr);
  EXPECT_EQ(DecodeLines(result),
            std::vector<std::string>{"Verdict:      unreadable: " + c.Message});
}

// Where reading stops: the fault, the position and the character there; in a text of several
// lines also its line and column.
TReadError ReadAt(TReadFault fault, std::size_t position, std::string text, std::size_t line = 0,
                  std::size_t column = 0) {
  // Line and column stay 0 for a text read as one line; the message then gives the position
  // instead.
  TReadError error;
  error.Fault = fault;
  error.Position = position;
  error.Line = line;
  error.Column = column;
  error.Text = std::move(text);
  return error;
}

// Follows the position of a fault in a Loxone string; the message begins with the character found
// there.
constexpr char kLoxoneRule[] =
    ": a Loxone string gives every byte as \\x and two hexadecimal digits";
// For a block with neither data line; its error carries position 0 and no character, so no place
// in the other lines is blamed.
constexpr char kNoDataLine[] =
    "a block of the result area is read from its \"Data to send:\" or \"Loxone:\" line, and this "
    "one has neither";

// Positions count from 1 in characters, so a two-byte UTF-8 character counts once and a stripped
// quote still counts: in "7F G2" the G is 4th, in the quoted form 5th. How the text begins decides
// its form: after \x7F a bare F is NotEscaped, while x7FxF2 without backslashes is read as pairs
// and fails on x. A quote at one end only, or quotes of two kinds, is read as text. A Data to send
// line is read even when it is empty and a Loxone line has bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableTest,
    testing::ValuesIn(std::vector<UnreadableCase>{
        {"Empty", "", ReadAt(TReadFault::NoBytes, 0, ""),
         "no bytes to read: give a Loxone string, hexadecimal pairs or lines of the result area"},
        {"SeparatorsOnly", " ,:\t\n", ReadAt(TReadFault::NoBytes, 0, ""),
         "no bytes to read: give a Loxone string, hexadecimal pairs or lines of the result area"},
        {"EmptyDataToSendLine", "Data to send:\nLoxone:       \\x7F",
         ReadAt(TReadFault::NoBytes, 0, ""),
         "no bytes to read: give a Loxone string, hexadecimal pairs or lines of the result area"},
        {"PairsWithALetterBeyondF", "7F G2", ReadAt(TReadFault::NotHexDigit, 4, "G"),
         "\"G\" at position 4 is not a hexadecimal digit"},
        {"PairsWithASecondDigitBeyondF", "7F FG", ReadAt(TReadFault::NotHexDigit, 5, "G"),
         "\"G\" at position 5 is not a hexadecimal digit"},
        {"PairsWithAHexPrefix", "0x7F", ReadAt(TReadFault::NotHexDigit, 2, "x"),
         "\"x\" at position 2 is not a hexadecimal digit"},
        {"PairsEndOnHalfAByte", "7F F2 F", ReadAt(TReadFault::HalfByte, 7, "F"),
         "\"F\" at position 7 is half a byte: every byte takes two hexadecimal digits"},
        {"HalfByteInsideARun", "7FF2F FA", ReadAt(TReadFault::HalfByte, 5, "F"),
         "\"F\" at position 5 is half a byte: every byte takes two hexadecimal digits"},
        {"LoxoneByteWithoutEscape", R"(\x7FF2)", ReadAt(TReadFault::NotEscaped, 5, "F"),
         std::string("\"F\" at position 5") + kLoxoneRule},
        {"LoxoneShellAteTheBackslashes", "x7FxF2", ReadAt(TReadFault::NotHexDigit, 1, "x"),
         "\"x\" at position 1 is not a hexadecimal digit"},
        {"LoxoneBackslashWithoutX", R"(\x7F\y2)", ReadAt(TReadFault::NotEscaped, 6, "y"),
         std::string("\"y\" at position 6") + kLoxoneRule},
        {"LoxoneNotHexadecimal", R"(\x7F\xG2)", ReadAt(TReadFault::NotHexDigit, 7, "G"),
         "\"G\" at position 7 is not a hexadecimal digit"},
        {"LoxoneSecondDigitNotHexadecimal", R"(\x7Z)", ReadAt(TReadFault::NotHexDigit, 4, "Z"),
         "\"Z\" at position 4 is not a hexadecimal digit"},
        {"LoxoneHalfByteBeforeNextByte", R"(\x7\xF2)", ReadAt(TReadFault::HalfByte, 3, "7"),
         "\"7\" at position 3 is half a byte: every byte takes two hexadecimal digits"},
        {"LoxoneHalfByteAtTheEnd", R"(\x7F\x5)", ReadAt(TReadFault::HalfByte, 7, "5"),
         "\"5\" at position 7 is half a byte: every byte takes two hexadecimal digits"},
        {"LoxoneEndsAfterEscape", R"(\x7F\x)", ReadAt(TReadFault::EndsInsideByte, 5, "\\x"),
         std::string("\"\\x\" at position 5 ends the text inside a byte") + kLoxoneRule},
        {"LoxoneEndsAfterBackslash", "\\x7F \\", ReadAt(TReadFault::EndsInsideByte, 6, "\\"),
         std::string("\"\\\" at position 6 ends the text inside a byte") + kLoxoneRule},
        {"FormsMixed", R"(\x7F F2)", ReadAt(TReadFault::NotEscaped, 6, "F"),
         std::string("\"F\" at position 6") + kLoxoneRule},
        {"CharacterOfTwoBytesCountsOnce", "\xC3\x84\xC3\x84",
         ReadAt(TReadFault::NotHexDigit, 1, "\xC3\x84"),
         "\"\xC3\x84\" at position 1 is not a hexadecimal digit"},
        {"LoxoneLineReadAsLoxoneString", "Loxone:       7F F2",
         ReadAt(TReadFault::NotEscaped, 15, "7"),
         std::string("\"7\" at position 15") + kLoxoneRule},
        {"DataToSendLineReadAsPairs", "Data to send: \\x7F",
         ReadAt(TReadFault::NotHexDigit, 15, "\\"),
         "\"\\\" at position 15 is not a hexadecimal digit"},
        // In a text of several lines, the line and the column where the user finds the character.
        {"ColumnCountsCharactersNotBytes", "Raw Data: \xC3\x84\nLoxone: \\x7F\\xG0",
         ReadAt(TReadFault::NotHexDigit, 27, "G", 2, 15),
         "\"G\" at line 2, column 15 is not a hexadecimal digit"},
        {"LineAndColumnInABlock", "Raw Data:     80\nData to send: 7F F2 FA G",
         ReadAt(TReadFault::NotHexDigit, 41, "G", 2, 24),
         "\"G\" at line 2, column 24 is not a hexadecimal digit"},
        {"LineAndColumnOfPairsOnSeveralLines", "\n7F F2\r\nFA G0\n",
         ReadAt(TReadFault::NotHexDigit, 12, "G", 3, 4),
         "\"G\" at line 3, column 4 is not a hexadecimal digit"},
        {"TrailingLineBreaksLeaveOneLine", "7F G2\r\n\n", ReadAt(TReadFault::NotHexDigit, 4, "G"),
         "\"G\" at position 4 is not a hexadecimal digit"},
        {"PositionCountsTheDoubleQuote", "\"7F G2\"", ReadAt(TReadFault::NotHexDigit, 5, "G"),
         "\"G\" at position 5 is not a hexadecimal digit"},
        {"DoubleQuoteAtOneEndOnly", "\"7F", ReadAt(TReadFault::NotHexDigit, 1, "\""),
         "\"\"\" at position 1 is not a hexadecimal digit"},
        {"PositionCountsTheSingleQuote", "'7F G2'", ReadAt(TReadFault::NotHexDigit, 5, "G"),
         "\"G\" at position 5 is not a hexadecimal digit"},
        {"SingleQuoteAtOneEndOnly", "7F F2'", ReadAt(TReadFault::NotHexDigit, 6, "'"),
         "\"'\" at position 6 is not a hexadecimal digit"},
        // Quotes of two kinds are no pair: the first is read as part of the text.
        {"QuotesThatDoNotMatch", "'7F F2\"", ReadAt(TReadFault::NotHexDigit, 1, "'"),
         "\"'\" at position 1 is not a hexadecimal digit"},
        // Lines of a block without the line that holds the bytes: nothing is read from the others,
        // and no position points into the column titles.
        {"OtherResultLineAlone", "Raw Data:     80 0D 05", ReadAt(TReadFault::NoDataLine, 0, ""),
         kNoDataLine},
        {"ColumnTitlesAndChecksumOnly", ResultBlock("\n").substr(0, ResultBlock("\n").find("Data")),
         ReadAt(TReadFault::NoDataLine, 0, ""), kNoDataLine},
        // A control character is quoted escaped, never written as it is.
        {"NulCharacter", std::string("7F \0", 4),
         ReadAt(TReadFault::NotHexDigit, 4, std::string(1, '\0')),
         "\"\\x00\" at position 4 is not a hexadecimal digit"},
        {"EscapeCharacter", "7F F2 \x1B[2J", ReadAt(TReadFault::NotHexDigit, 7, "\x1B"),
         "\"\\x1B\" at position 7 is not a hexadecimal digit"},
        {"BellInsideALoxoneByte", "\\x7\a", ReadAt(TReadFault::NotHexDigit, 4, "\a"),
         "\"\\x07\" at position 4 is not a hexadecimal digit"},
    }),
    kCaseName);

// FrameSize is the number of bytes taken as the frame before the checksum, so it shows where
// DecodeFrame split the text.
struct ProblemCase {
  const char* Name;
  std::string Text;
  Kinds Problems;
  std::size_t FrameSize;
  std::string FirstProblem;  // The text of the first problem.
};

class DecodeProblemTest : public testing::TestWithParam<ProblemCase> {};

TEST_P(DecodeProblemTest, NamesEachFailedCheck) {
  const ProblemCase& c = GetParam();
  const TDecodeResult result = DecodeFrame(BuiltIn(), c.Text);
  ASSERT_TRUE(result.Readable()) << DescribeReadError(*result.Error);
  EXPECT_FALSE(result.Valid());
  EXPECT_EQ(KindsOf(result), c.Problems);
  // ChecksumMissing shows the split: of its 11 bytes the last two, FF FE, are taken as a checksum,
  // leaving 9 frame bytes and no parameters.
  EXPECT_EQ(result.FrameSize, c.FrameSize);
  ASSERT_FALSE(result.Problems.empty());
  EXPECT_EQ(result.Problems.front().Text, c.FirstProblem);
  const std::vector<std::string> lines = DecodeLines(result);
  // The first problem must also appear among the display lines, after the Problem label.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Problem:      " + c.FirstProblem), lines.end());
}

// The Loxone string of a command that is not in the catalogue, or that has other codes than the
// catalogue's: encoded by the calculation, so that its checksum is right.
std::string ForeignLoxone(const char* msg, const char* len, const Values& values) {
  TCommand command("Foreign");
  command.Msg = msg;
  command.Len = len;
  // Message code 7B is sent as 84, five more than the worked example's 7F, so the checksum is
  // 0x85D + 5 = 0x862, written 08 62.
  return Encoded(command, kDefaultHost, kDefaultSlave, values).Frame.Loxone;
}

// Code checks come first in the list, the checksum and extra bytes last. A frame with its own
// right checksum shows only its real fault: HostMissing sums to 0x75E and ends in 07 5E. Dropping
// FE in ByteLostInCopying makes the sum 0x85D − 0xFE = 0x75F while 08 5D stays. Lowering byte 10
// from FF to FE gives 08 5C. In EveryHeaderCheckAtOnce the first 8 characters are two bytes and
// \xF9 replaces the third; an unknown command has no length code to check.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeProblemTest,
    testing::ValuesIn(std::vector<ProblemCase>{
        {"OnlyTheCodes",
         "7F F2 FA",
         {TFrameProblemKind::TooShort, TFrameProblemKind::WrongChecksum},
         2,
         "the frame has only 2 bytes; its codes and addresses alone take 9"},
        {"OneByte",
         "7F",
         {TFrameProblemKind::TooShort, TFrameProblemKind::WrongChecksum},
         1,
         "the frame has only 1 byte; its codes and addresses alone take 9"},
        // The calculation with an empty host address: a correct checksum after 8 bytes.
        {"HostMissing",
         "7F F2 FA FD FF FA FF FE 07 5E",
         {TFrameProblemKind::TooShort},
         8,
         "the frame has only 8 bytes; its codes and addresses alone take 9"},
        {"UnknownMessageCodeSplitFromTheEnd",
         ForeignLoxone("7B", "0D", {0, 1}),
         {TFrameProblemKind::UnknownMessageCode},
         11,
         "unknown message code 7B: no command has it"},
        {"UnknownMessageCodeWithControllerChecksum",
         ForeignLoxone("7B", "0D", {0, 1}) + R"(\x5D)",
         {TFrameProblemKind::UnknownMessageCode, TFrameProblemKind::ExtraBytes},
         11,
         "unknown message code 7B: no command has it"},
        // ST_DCT_LOCK with the length code its two parameters would suggest.
        {"OldLengthCode",
         ForeignLoxone("94", "0D", {0, 1}),
         {TFrameProblemKind::WrongLengthCode},
         11,
         "length code 0D, but ST_DCT_LOCK has 0C"},
        // 80 0D 06 00 FF FF 02 00 05 00 01: the third byte 06 inverted is F9; the sum 0x85C.
        {"ThirdByteNotTheConstant",
         "7F F2 F9 FF 00 00 FD FF FA FF FE 08 5C",
         {TFrameProblemKind::WrongThirdByte},
         11,
         "third byte 06, but every frame has 05 there"},
        {"ParameterMissingWithItsChecksum",
         LoxoneOf("CTRL_POSITION", {0}),
         {TFrameProblemKind::WrongParameterCount},
         10,
         "1 parameter byte, but CTRL_POSITION takes 2"},
        {"ParameterTooManyWithItsChecksum",
         LoxoneOf("CTRL_POSITION", {0, 1, 7}),
         {TFrameProblemKind::WrongParameterCount},
         12,
         "3 parameter bytes, but CTRL_POSITION takes 2"},
        {"ByteLostInCopying",
         "7F F2 FA FF 00 00 FD FF FA FF 08 5D",
         {TFrameProblemKind::WrongParameterCount, TFrameProblemKind::WrongChecksum},
         10,
         "1 parameter byte, but CTRL_POSITION takes 2"},
        {"ChecksumMistyped",
         "7F F2 FA FF 00 00 FD FF FA FF FE 08 5E",
         {TFrameProblemKind::WrongChecksum},
         11,
         "checksum 08 5E, but the frame's bytes add up to 08 5D"},
        {"FrameByteMistyped",
         "7F F2 FA FF 00 00 FD FF FA FE FE 08 5D",
         {TFrameProblemKind::WrongChecksum},
         11,
         "checksum 08 5D, but the frame's bytes add up to 08 5C"},
        {"ChecksumMissing",
         "7F F2 FA FF 00 00 FD FF FA FF FE",
         {TFrameProblemKind::WrongParameterCount, TFrameProblemKind::WrongChecksum},
         9,
         "0 parameter bytes, but CTRL_POSITION takes 2"},
        {"ControllerChecksumOfOneByte",
         std::string(kWorkedLoxone) + R"(\x65)",
         {TFrameProblemKind::ExtraBytes},
         11,
         "1 byte after the checksum (65): the controller's own checksum option may be switched "
         "on"},
        {"ControllerChecksumOfTwoBytes",
         std::string(kWorkedLoxone) + R"(\x00\x65)",
         {TFrameProblemKind::ExtraBytes},
         11,
         "2 bytes after the checksum (00 65): the controller's own checksum option may be "
         "switched on"},
        {"EveryHeaderCheckAtOnce",
         ForeignLoxone("7B", "0D", {0, 1}).substr(0, 8) + R"(\xF9)" +
             ForeignLoxone("7B", "0D", {0, 1}).substr(12),
         {TFrameProblemKind::UnknownMessageCode, TFrameProblemKind::WrongThirdByte,
          TFrameProblemKind::WrongChecksum},
         11,
         "unknown message code 7B: no command has it"},
    }),
    kCaseName);

// The worked example's block with line "index" (0 the column titles, 5 the Loxone line) replaced
// by "line", or left out when "line" is empty.
std::string WorkedBlockWith(std::size_t index, const std::string& line) {
  std::string block;
  for (std::size_t i = 0; i < kWorkedLines.size(); ++i) {
    const std::string& text = i == index ? line : kWorkedLines[i];
    // An empty replacement leaves the line out without a blank line in its place.
    if (!text.empty()) block += text + '\n';
  }
  return block;
}

struct BlockCase {
  const char* Name;
  std::string Text;
  TDecodeForm Form;                        // The line read: "Data to send:", else "Loxone:".
  std::vector<std::string> Disagreements;  // The texts of the LinesDisagree problems.
};

class BlockLinesTest : public testing::TestWithParam<BlockCase> {};

// A block is judged whole: the line read gives the worked example's valid bytes, and every other
// line that gives other bytes is a problem that names both lines.
TEST_P(BlockLinesTest, EveryLineMustAgreeWithTheLineRead) {
  const BlockCase& c = GetParam();
  const TDecodeResult result = DecodeFrame(BuiltIn(), c.Text);
  ASSERT_TRUE(result.Readable()) << DescribeReadError(*result.Error);
  EXPECT_EQ(result.Form, c.Form);
  // Whatever the other lines say, the bytes come from the line read, so a disagreement never
  // changes them.
  EXPECT_EQ(result.Bytes, kWorkedBytes);
  std::vector<std::string> texts;
  for (const TFrameProblem& problem : result.Problems) texts.push_back(problem.Text);
  EXPECT_EQ(texts, c.Disagreements);
  // Every problem must be a disagreement, because the line read is itself the valid worked
  // example.
  EXPECT_EQ(KindsOf(result), Kinds(c.Disagreements.size(), TFrameProblemKind::LinesDisagree));
  EXPECT_EQ(result.Valid(), c.Disagreements.empty());
  const std::vector<std::string> lines = DecodeLines(result);
  for (const std::string& text : c.Disagreements) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Problem:      " + text), lines.end());
  }
}

// A Raw Data byte is also shown as sent, so raw 03 appears as FC against FE; a Loxone line may
// differ in checksum or byte count; an empty or unreadable line is a problem of its own; labels in
// lower case still match. In LinesOfTwoCommands the first parameter 3 instead of 0 sends FC for FF
// and lowers the sum by 3 to 08 5A, and the disagreements come in line order. In the case without
// Data to send, the first FF FE in the block ends the Actual Data line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockLinesTest,
    testing::ValuesIn(std::vector<BlockCase>{
        {"WholeBlock", kWorkedBlock, TDecodeForm::DataToSendLine, {}},
        {"LinesInLowerCase",
         WorkedBlockWith(1, "raw data: 80 0d 05 00 ff ff 02 00 05 00 01"),
         TDecodeForm::DataToSendLine,
         {}},
        {"LoxoneLineOfAnotherChecksum",
         WorkedBlockWith(5,
                         R"(Loxone:       \x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5C)"),
         TDecodeForm::DataToSendLine,
         {"\"Loxone:\" line gives checksum 08 5C, but the \"Data to send:\" line 08 5D"}},
        {"ChecksumLineMistyped",
         WorkedBlockWith(3, "Checksum:     08 5C"),
         TDecodeForm::DataToSendLine,
         {"\"Checksum:\" line gives checksum 08 5C, but the \"Data to send:\" line 08 5D"}},
        {"ActualDataMistyped",
         WorkedBlockWith(2, "Actual Data:  7F F2 FA FF 00 00 FD FF FA FF FC"),
         TDecodeForm::DataToSendLine,
         {"\"Actual Data:\" line gives byte 11 as FC, but the \"Data to send:\" line as FE"}},
        {"RawDataOfAnotherAction",
         WorkedBlockWith(1, "Raw Data:     80 0D 05 00 FF FF 02 00 05 00 03"),
         TDecodeForm::DataToSendLine,
         {"\"Raw Data:\" line gives byte 11 as 03 (sent as FC), but the \"Data to send:\" line as "
          "FE"}},
        {"ActualDataByteLost",
         WorkedBlockWith(2, "Actual Data:  7F F2 FA FF 00 00 FD FF FA FF"),
         TDecodeForm::DataToSendLine,
         {"\"Actual Data:\" line gives 10 bytes, but the \"Data to send:\" line 11 before its "
          "checksum"}},
        {"LoxoneLineWithTheControllersChecksum",
         WorkedBlockWith(5, std::string("Loxone:       ") + kWorkedLoxone + R"(\x65)"),
         TDecodeForm::DataToSendLine,
         {"\"Loxone:\" line gives 14 bytes, but the \"Data to send:\" line 13"}},
        {"ChecksumLineUnreadable",
         WorkedBlockWith(3, "Checksum:     08 5G"),
         TDecodeForm::DataToSendLine,
         {"\"Checksum:\" line cannot be read: \"G\" is not a hexadecimal digit"}},
        {"ChecksumLineEmpty",
         WorkedBlockWith(3, "Checksum:"),
         TDecodeForm::DataToSendLine,
         {"\"Checksum:\" line gives no bytes"}},
        {"WithoutDataToSendTheLoxoneLineIsRead",
         WorkedBlockWith(4, "").replace(WorkedBlockWith(4, "").find("FF FE"), 5, "FF FC"),
         TDecodeForm::LoxoneLine,
         {"\"Actual Data:\" line gives byte 11 as FC, but the \"Loxone:\" line as FE"}},
        // The first lines of one command's block, the last of another's.
        {"LinesOfTwoCommands",
         Joined(
             Encoded(*BuiltIn().Find("CTRL_POSITION"), kDefaultHost, kDefaultSlave, {3, 1}).Lines,
             4) +
             kWorkedLines[4] + '\n' + kWorkedLines[5],
         TDecodeForm::DataToSendLine,
         {"\"Raw Data:\" line gives byte 10 as 03 (sent as FC), but the \"Data to send:\" line as "
          "FF",
          "\"Actual Data:\" line gives byte 10 as FC, but the \"Data to send:\" line as FF",
          "\"Checksum:\" line gives checksum 08 5A, but the \"Data to send:\" line 08 5D"}},
    }),
    kCaseName);

TEST(DecodeFrameTest, LinesShowWhatIsFoundAndWhatIsMissing) {
  // The worked example with its second parameter byte FE lost: the last two bytes are still taken
  // as the checksum, so Action shows as missing and the expected sum drops by 0xFE to 07 5F.
  const TDecodeResult lost = DecodeFrame(BuiltIn(), "7F F2 FA FF 00 00 FD FF FA FF 08 5D");
  EXPECT_EQ(DecodeLines(lost),
            (std::vector<std::string>{
                "Command:      CTRL_POSITION (Control)",
                "Message code: 80",
                "Length code:  0D (expected 0D)",
                "Host:         FF FF 00",
                "Slave:        05 00 02",
                "Parameter 1:  RTS channel selection = 0",
                "Parameter 2:  Action: missing",
                "Checksum:     08 5D (expected 07 5F)",
                "Verdict:      not valid: 2 problems",
                "Problem:      1 parameter byte, but CTRL_POSITION takes 2",
                "Problem:      checksum 08 5D, but the frame's bytes add up to 07 5F",
            }));

  // For a message code no command has, the length code has no expected value and parameters show
  // bare values; the byte after the checksum gets a line of its own.
  const TDecodeResult foreign =
      DecodeFrame(BuiltIn(), ForeignLoxone("7B", "0D", {0, 1}) + R"(\x5D)");
  EXPECT_EQ(DecodeLines(foreign), (std::vector<std::string>{
                                      "Command:      unknown",
                                      "Message code: 7B",
                                      "Length code:  0D",
                                      "Host:         FF FF 00",
                                      "Slave:        05 00 02",
                                      "Parameter 1:  0",
                                      "Parameter 2:  1",
                                      "Checksum:     08 62 (expected 08 62)",
                                      "Extra bytes:  5D",
                                      "Verdict:      not valid: 2 problems",
                                      "Problem:      unknown message code 7B: no command has it",
                                      "Problem:      1 byte after the checksum (5D): the "
                                      "controller's own checksum option may be switched on",
                                  }));

  // Of four bytes, the last two, FA FF, are taken as the checksum, and 7F + F2 = 0x171 gives the
  // expected 01 71; nothing is left for the addresses.
  const TDecodeResult shortFrame = DecodeFrame(BuiltIn(), "7F F2 FA FF");
  const std::vector<std::string> lines = DecodeLines(shortFrame);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[3], "Host:         missing");
  EXPECT_EQ(lines[4], "Slave:        missing");
  EXPECT_EQ(lines[5], "Checksum:     FA FF (expected 01 71)");
}

TEST(DecodeFrameTest, ValuesOutsideTheirBoundsOrOptionsAreWarningsOnly) {
  // The calculator's own start: "US mode" and "CE mode" show 0, below their minimum.
  const TDecodeResult start = DecodeFrame(BuiltIn(), LoxoneOf("SET_TILT_FRAMECOUNT", {0, 0, 0}));
  EXPECT_TRUE(start.Valid());
  ASSERT_EQ(start.Warnings.size(), 2u);
  // Each warning pairs a number with its text, 1 and 2 here for US mode and CE mode, and Allowed
  // is false for the value outside its bounds; neither changes Valid.
  EXPECT_EQ(start.Warnings[0], (TDecodeWarning{1, "value 0 of \"US mode\" lies outside 4 to 255"}));
  EXPECT_EQ(start.Warnings[1], (TDecodeWarning{2, "value 0 of \"CE mode\" lies outside 2 to 13"}));
  EXPECT_FALSE(start.Parameters[1].Allowed);
  EXPECT_EQ(DecodeLines(start).back(), "Warning:      value 0 of \"CE mode\" lies outside 2 to 13");

  // Channel 20 lies above 0 to 15 and Action 9 matches no option, so no label is given; both are
  // only warnings.
  const TDecodeResult noOption = DecodeFrame(BuiltIn(), LoxoneOf("CTRL_POSITION", {20, 9}));
  EXPECT_TRUE(noOption.Valid());
  EXPECT_EQ(noOption.Parameters[1].Label, std::nullopt);
  ASSERT_EQ(noOption.Warnings.size(), 2u);
  EXPECT_EQ(noOption.Warnings[0].Text,
            "value 20 of \"RTS channel selection\" lies outside 0 to 15");
  EXPECT_EQ(noOption.Warnings[1].Text, "value 9 of \"Action\" is none of its options");
}

// A frame of a hundred thousand parameter bytes, followed by as many extra bytes after its
// checksum: the result lists what a reader can take in and counts the rest, so that neither it nor
// its lines grow with the frame.
TEST(DecodeFrameTest, HugeFrameGivesLinesOfBoundedSize) {
  constexpr std::size_t kParameterBytes = 100000;
  // The first 9 bytes are the worked example's codes and addresses, so the catalogue still finds
  // CTRL_POSITION.
  std::vector<std::uint8_t> bytes(kWorkedBytes.begin(), kWorkedBytes.begin() + 9);
  bytes.resize(9 + kParameterBytes, 0xFE);  // Value 1 each.
  // Summed in 64 bits so that the total of over 25 million cannot overflow before ChecksumBytes
  // turns it into checksum bytes.
  std::uint64_t sum = 0;
  for (const std::uint8_t byte : bytes) sum += byte;
  const TChecksum checksum = ChecksumBytes(sum);
  // The checksum goes right after the parameters, then as many 0x65 bytes follow as extra bytes.
  bytes.insert(bytes.end(), checksum.View().begin(), checksum.View().end());
  bytes.resize(bytes.size() + kParameterBytes, 0x65);
  const TDecodeResult result = DecodeFrame(BuiltIn(), ByteGroupText(bytes));
  ASSERT_TRUE(result.Readable());
  EXPECT_EQ(result.Bytes, bytes);
  EXPECT_EQ(result.ParameterByteCount(), kParameterBytes);
  // Only the first kListedParameterBytes values and parameters are kept, while ParameterByteCount
  // still counts them all.
  EXPECT_EQ(result.Values.size(), kListedParameterBytes);
  EXPECT_EQ(result.Parameters.size(), kListedParameterBytes);
  EXPECT_EQ(KindsOf(result),
            (Kinds{TFrameProblemKind::WrongParameterCount, TFrameProblemKind::ExtraBytes}));
  EXPECT_EQ(result.Problems[0].Text, "100000 parameter bytes, but CTRL_POSITION takes 2");
  EXPECT_EQ(result.Problems[1].Text,
            "100000 bytes after the checksum (65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 "
            "...): the controller's own checksum option may be switched on");

  const std::vector<std::string> lines = DecodeLines(result);
  // The number of lines depends on the listing limit, not on the frame, and each line stays short.
  EXPECT_LT(lines.size(), kListedParameterBytes + 20);
  for (const std::string& line : lines) EXPECT_LT(line.size(), 200u) << line;
  // The unlisted parameters are counted on one line: 100000 − 99936 shows that 64 are listed, the
  // rest numbered from 65.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Parameters 65 to 100000: 99936 more bytes, not listed"),
            lines.end());
  // Extra bytes are shown as their first 16 followed by dots.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Extra bytes:  65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 ..."),
            lines.end());
}

// A sum below 0x100 gives a checksum of one byte; the split still follows the command.
TEST(DecodeFrameTest, OneByteChecksumOfACommandWithSmallCodes) {
  TListCommands commands;
  TCommand& command = commands.Add("Test");
  command.MessageName = "ALL_FF";
  command.Msg = "FF";
  command.Len = "FF";
  // Codes FF FF are sent as 00 00, the third byte 05 as FA, and all-FF addresses as six 00 bytes,
  // so the nine frame bytes sum to 0xFA; below 0x100 that makes the one-byte checksum FA.
  const TDecodeResult result = DecodeFrame(commands, "00 00 FA 00 00 00 00 00 00 FA");
  ASSERT_TRUE(result.Valid()) << DecodeLines(result).back();
  EXPECT_EQ(result.FrameSize, 9u);
  EXPECT_EQ(result.ChecksumSize, 1u);
  EXPECT_EQ(result.Host, "FF FF FF");
}

// Writes each byte as two upper-case hex digits separated by blanks, the form DecodeFrame gives
// Host and Slave in, so the strings compare directly; the byte is drawn as unsigned so that the
// stream prints it as a number.
std::string RandomAddress(std::mt19937& random) {
  std::ostringstream text;
  for (std::size_t i = 0; i < kAddressByteCount; ++i) {
    text << (i > 0 ? " " : "") << std::uppercase << std::hex << std::setfill('0') << std::setw(2)
         << std::uniform_int_distribution<unsigned>(0, 255)(random);
  }
  return text.str();
}

// Every command with random addresses and random byte values, allowed or not: the string the
// calculation gives decodes into the same inputs, and encoding those again gives the same bytes.
TEST(DecodeFrameTest, RoundTripOverTheWholeCatalogue) {
  // A fixed seed makes every run draw the same addresses and values, so a failure can be repeated.
  std::mt19937 random(20240901);
  std::uniform_int_distribution<std::int32_t> byteValue(0, 255);
  for (std::int32_t i = 0; i < BuiltIn().Count(); ++i) {
    const TCommand& command = BuiltIn().Items(i);
    SCOPED_TRACE(command.MessageName);
    for (int round = 0; round < 200; ++round) {
      const std::string host = RandomAddress(random);
      const std::string slave = RandomAddress(random);
      Values values;
      for (std::size_t p = 0; p < command.Properties.size(); ++p) {
        // Values cover the whole byte range regardless of a property's bounds or options; those
        // give only warnings, so each frame must still be valid.
        values.emplace_back(byteValue(random));
      }
      const TCalcResult encoded = Encoded(command, host, slave, values);

      std::string block;
      for (const std::string& line : encoded.Lines) block += line + '\n';
      // Each frame is decoded from its Loxone string, its Data to send pairs and its whole result
      // block.
      for (const std::string& text : {encoded.Frame.Loxone, encoded.Frame.DataToSend, block}) {
        const TDecodeResult decoded = DecodeFrame(BuiltIn(), text);
        // ASSERT ends the test at the first failure, so Host and Slave are dereferenced below only
        // after a valid decode.
        ASSERT_TRUE(decoded.Valid()) << text << "\n" << DecodeLines(decoded).back();
        ASSERT_EQ(decoded.Command, &command);
        EXPECT_EQ(decoded.Host, host);
        EXPECT_EQ(decoded.Slave, slave);
        EXPECT_EQ(decoded.Values, values);
        EXPECT_EQ(decoded.Bytes, encoded.Bytes);
        EXPECT_EQ(decoded.FrameSize, encoded.FrameSize);
        // Encoding the decoded inputs again must give the same bytes and Loxone string, which
        // shows that nothing read was lost or altered.
        const TCalcResult again =
            CalcFrame(decoded.Command, *decoded.Host, *decoded.Slave, decoded.Values);
        EXPECT_EQ(again.Bytes, decoded.Bytes);
        EXPECT_EQ(again.Frame.Loxone, encoded.Frame.Loxone);
      }
    }
  }
}

}  // namespace
