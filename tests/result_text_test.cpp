/*
 * Tests the plain-text helpers of the result output: padding of labels, plural counts, Echo and
 * EchoMessage, which quote what was typed with its control characters escaped and long values cut,
 * ReadResultLine, which finds the labelled lines of a result block, and DescribeTableError,
 * VerdictText and WholeCharactersLength. Most tests are parameterized, each case holding an input
 * and its exact expected output. Some cases take their input from real runs of CalcTable and
 * DecodeFrame on the built-in catalogue, so the words are tied to errors the core actually finds.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "calc/FrameDecode.h"
#include "calc/FrameTable.h"
#include "calc/ResultText.h"
#include "calc/Utf8Text.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/TestVectors.h"

namespace {

// The value starts in column 15. "Checksum:" has 9 characters and gets 5 blanks, making 14 before
// the value. The label of 18 characters is past that column and gets a single blank. An empty
// label becomes 14 blanks.
TEST(LabelLineTest, PadsTheLabelToColumn15AndKeepsOneBlankAfterALongerOne) {
  EXPECT_EQ(LabelLine(kChecksumLabel, "08 5D"), "Checksum:     08 5D");
  EXPECT_EQ(LabelLine(kDataToSendLabel, "7F"), "Data to send: 7F");
  EXPECT_EQ(LabelLine("A label of twenty:", "x"), "A label of twenty: x");
  EXPECT_EQ(LabelLine("", "Cmd"), "              Cmd");
}

// 0 takes the plural as well, and the s goes after the whole phrase, that is after its last word.
TEST(CountTextTest, AddsAnSUnlessTheCountIsOne) {
  EXPECT_EQ(CountText(1, "byte"), "1 byte");
  EXPECT_EQ(CountText(0, "problem"), "0 problems");
  EXPECT_EQ(CountText(2, "parameter byte"), "2 parameter bytes");
}

struct EchoCase {
  const char* Name;
  std::string Text;
  std::string Echo;
};

class EchoTest : public testing::TestWithParam<EchoCase> {};

TEST_P(EchoTest, QuotesWhatWasTypedWithEveryControlCharacterEscaped) {
  EXPECT_EQ(Echo(GetParam().Text), GetParam().Echo);
}

// Echo quotes the text. Tab, line feed and carriage return become \t, \n and \r, and other control
// bytes become \x with two capital hexadecimal digits, including the two bytes of a UTF-8 C1
// control and a lone control byte. A byte that starts no character but is no control stays as it
// is. After 60 characters it cuts and adds "...". Each character counts once, so 59 x and two ESC
// show as 59 x, one \x1B and "...".
INSTANTIATE_TEST_SUITE_P(
    Cases, EchoTest,
    testing::ValuesIn(std::vector<EchoCase>{
        {"Plain", "FF FF 00", "\"FF FF 00\""},
        {"Empty", "", "\"\""},
        {"TabLineFeedCarriageReturn", "a\tb\nc\rd", "\"a\\tb\\nc\\rd\""},
        {"NulEscBelDel", std::string("\0\x1B\x07\x7F", 4), "\"\\x00\\x1B\\x07\\x7F\""},
        // U+009B, the 8-bit CSI of some terminals, in UTF-8.
        {"LatinOneControl", "\xC2\x9B[31m", "\"\\xC2\\x9B[31m\""},
        {"ControlByteOfNoCharacter", "7F\x9B", "\"7F\\x9B\""},
        {"LatinLetterOfNoCharacterAsItIs", "Caf\xE9", "\"Caf\xE9\""},
        {"LettersOfOtherLanguagesAsTheyAre", "\xC3\x84 \xE2\x82\xAC \xC2\xA0",
         "\"\xC3\x84 \xE2\x82\xAC \xC2\xA0\""},
        {"SixtyCharactersWhole", std::string(60, 'x'), '"' + std::string(60, 'x') + '"'},
        {"CutAfterSixtyCharacters", std::string(61, 'x'), '"' + std::string(60, 'x') + "...\""},
        {"CharactersOfTwoBytesCountOnce", std::string(60, 'x').replace(0, 1, "\xC3\x84"),
         '"' + std::string(60, 'x').replace(0, 1, "\xC3\x84") + '"'},
        {"EscapedCharactersCountOnce", std::string(59, 'x') + "\x1B\x1B",
         '"' + std::string(59, 'x') + "\\x1B...\""},
    }),
    kCaseName);

// Typed holds the arguments as given on the command line. EchoMessage finds them in Message and
// shows each as Echo would, even when a value came after "=".
struct EchoMessageCase {
  const char* Name;
  std::string Message;  // As a library words it, quoting what was typed.
  std::vector<std::string> Typed;
  std::string Shown;
};

class EchoMessageTest : public testing::TestWithParam<EchoMessageCase> {};

// A library's message shows what was typed as Echo shows it: escaped, on one line, cut short.
TEST_P(EchoMessageTest, ShowsWhatWasTypedAsEchoDoes) {
  const EchoMessageCase& c = GetParam();
  const std::string shown = EchoMessage(c.Message, c.Typed);
  EXPECT_EQ(shown, c.Shown);
  // Echoing a message already shown changes nothing: its escapes hold no control characters, and
  // no Typed is given.
  EXPECT_EQ(EchoMessage(shown), shown);
}

// 100000 characters, far more than the 60 Echo keeps, so the message shows 60 x and "...".
const std::string kHuge(100000, 'x');

// Without any Typed, control characters in the message are still escaped, and a long message is
// cut: "not expected: " has 14 characters, and with 986 more it ends at 1000 before the "...".
INSTANTIATE_TEST_SUITE_P(Cases, EchoMessageTest,
                         testing::ValuesIn(std::vector<EchoMessageCase>{
                             {"NothingToEscape",
                              "--parity: red not in {none,even,odd}",
                              {"--parity", "red"},
                              "--parity: red not in {none,even,odd}"},
                             {"EscapeSequence",
                              "--parity: \x1B[31mred not in {none,even,odd}",
                              {"table", "--parity", "\x1B[31mred"},
                              "--parity: \\x1B[31mred not in {none,even,odd}"},
                             {"ValueAfterAnEqualsSign",
                              "--format: a\nb not in {csv,tsv}",
                              {"--format=a\nb"},
                              "--format: a\\nb not in {csv,tsv}"},
                             {"HugeValue",
                              "--baud: " + kHuge + " not in {9600}",
                              {"--baud", kHuge},
                              "--baud: " + std::string(60, 'x') + "... not in {9600}"},
                             {"ControlCharacterOfNoArgument", "line\none", {}, "line\\none"},
                             {"ManyArguments",
                              "not expected: " + std::string(2000, 'a'),
                              {},
                              "not expected: " + std::string(986, 'a') + "..."},
                         }),
                         kCaseName);

// ValueAt is the index at which the line's value starts; it is checked only for a line that
// belongs to a block.
struct ResultLineCase {
  const char* Name;
  std::string Line;
  TResultLine Expected;
  std::size_t ValueAt;
};

class ReadResultLineTest : public testing::TestWithParam<ResultLineCase> {};

TEST_P(ReadResultLineTest, FindsTheLineOfABlockAndItsValue) {
  const ResultLineCase& c = GetParam();
  const TResultLineMatch match = ReadResultLine(c.Line);
  EXPECT_EQ(match.Line, c.Expected);
  // A line of no block has no value, so its ValueAt is not compared.
  if (c.Expected != TResultLine::None) {
    EXPECT_EQ(match.ValueAt, c.ValueAt);
  }
}

// Case, indent and the blank after the colon may vary: " \tdata TO send:7F" has its label at
// indexes 2 to 14, so the value is at 15. In the header without its indent, 32 is the length of
// the whole line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadResultLineTest,
    testing::ValuesIn(std::vector<ResultLineCase>{
        {"Header", kWorkedLines[0], TResultLine::Header, 46},
        {"Raw", kWorkedLines[1], TResultLine::Raw, 9},
        {"Actual", kWorkedLines[2], TResultLine::Actual, 12},
        {"Checksum", kWorkedLines[3], TResultLine::Checksum, 9},
        {"DataToSend", kWorkedLines[4], TResultLine::DataToSend, 13},
        {"Loxone", kWorkedLines[5], TResultLine::Loxone, 7},
        {"LetterCaseAndIndentIgnored", " \tdata TO send:7F", TResultLine::DataToSend, 15},
        {"HeaderWithoutItsIndent", "Cmd  |Re|Host    |Slave   |Param", TResultLine::Header, 32},
        {"LabelOfTheDecodedLines", "Verdict:      valid", TResultLine::None, 0},
        {"LabelWithoutItsColon", "Loxone \\x7F", TResultLine::None, 0},
        {"Empty", "", TResultLine::None, 0},
    }),
    kCaseName);

// A refused table as either front end words it: the command line names the input as typed and
// what to give instead; the window is short.
struct TableErrorCase {
  const char* Name;
  TTableError Error;
  std::string CommandLine;
};

// The command that every error in this file is about.
const TCommand& Position() { return *BuiltIn().Find("CTRL_POSITION"); }

// Parameter 1 is the second parameter, shown as "parameter 2" with its name "Action" in the
// expected texts; value is quoted only where the fault needs it, such as 9 for NotAllowed.
TTableError ParameterError(TTableFault fault, std::int64_t value = 0) {
  TTableError error;
  error.Fault = fault;
  error.Command = &Position();
  error.Parameter = 1;
  error.Value = value;
  return error;
}

TTableError TooManyRowsError() {
  TTableError error;
  error.Fault = TTableFault::TooManyRows;
  error.RowCount = 120000;
  return error;
}

// The error of the table of CTRL_POSITION with these addresses and values, as CalcTable finds it.
TTableError CalcError(const char* host, TValueSet action) {
  // Parameter values 0 and action; the error is expected to come from the host address, which is
  // "FG FF 00" in the one case that uses this.
  const TTable table = CalcTable(
      std::vector<TTableCommand>{{&Position(), {{0}, std::move(action)}}}, host, "05 00 02");
  EXPECT_TRUE(table.Error);
  return table.Error.value_or(TTableError{});
}

class DescribeTableErrorTest : public testing::TestWithParam<TableErrorCase> {};

TEST_P(DescribeTableErrorTest, WordsTheReasonForEachFrontEnd) {
  const TableErrorCase& c = GetParam();
  // Every case passes the host "FG FF 00", and only HostCannotBeEncoded, whose error came from
  // that host, shows it in the expected text.
  EXPECT_EQ(DescribeTableError(c.Error, "FG FF 00", "05 00 02"), c.CommandLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeTableErrorTest,
    testing::ValuesIn(std::vector<TableErrorCase>{
        {"TooManyRows", TooManyRowsError(),
         "the table would have 120000 rows; at most 100000 are allowed: give fewer values with "
         "--set, or fewer commands"},
        {"EmptySet", ParameterError(TTableFault::EmptySet),
         "parameter 2 \"Action\" of CTRL_POSITION has no value to take in a table: give its "
         "values with --set"},
        {"NotAllowed", ParameterError(TTableFault::NotAllowed, 9),
         "value 9 of parameter 2 \"Action\" of CTRL_POSITION is not allowed: one of its options: "
         "1 (UP/ON), 2 (DOWN/OFF), 3 (STOP), 4 (Favorite position/light level)"},
        {"HostCannotBeEncoded", CalcError("FG FF 00", {1}),
         "host \"FG FF 00\": \"G\" at position 2 is not a hexadecimal digit"},
    }),
    kCaseName);

TEST(DescribeTableErrorTest, AParameterThatCannotBeEncodedNamesTheCommandInTheWindow) {
  // With a valid host, the Calc fault of value 300 names the parameter by number and name. The
  // window's text of the same fault in the reason text test names only the command.
  TTableError error = ParameterError(TTableFault::Calc);
  error.Calc.Input = TCalcInput::Parameter;
  error.Calc.Parameter = 1;
  error.Calc.Fault = TCalcFault::ValueOutOfRange;
  error.Calc.Value = 300;
  EXPECT_EQ(DescribeTableError(error, "FF FF 00", "05 00 02"),
            "parameter 2 \"Action\" of CTRL_POSITION: value 300 does not fit in a byte (0 to 255)");
}

struct VerdictCase {
  const char* Name;
  std::string Text;
  std::string Line;
};

class VerdictTextTest : public testing::TestWithParam<VerdictCase> {};

// Each frame is decoded for real; VerdictText gives the verdict in lower case and counts only
// problems, so a frame with warnings is just "valid".
TEST_P(VerdictTextTest, SaysItOnTheVerdictLine) {
  const VerdictCase& c = GetParam();
  const TDecodeResult result = DecodeFrame(BuiltIn(), c.Text);
  EXPECT_EQ(VerdictText(result), c.Line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerdictTextTest,
    testing::ValuesIn(std::vector<VerdictCase>{
        {"Valid", kWorkedLoxone, "valid"},
        // SET_TILT_FRAMECOUNT with the start values 0 0 0: two values below their minimum.
        {"ValidWithWarnings", "6E F1 FA FF 00 00 FD FF FA FF FF FF 09 4B", "valid"},
        {"OneProblem", "7F F2 FA FF 00 00 FD FF FA FF FE 08 5E", "not valid: 1 problem"},
        {"TwoProblems", "7F F2 FA FF 00 00 FD FF FA FF 08 5D", "not valid: 2 problems"},
        {"Unreadable", "7F G2", "unreadable: \"G\" at position 4 is not a hexadecimal digit"},
    }),
    kCaseName);

// A text cut off in a buffer: how much of it is whole characters, the start of a character cut
// off at its end left out for its other bytes to follow.
struct TWholeCharactersCase {
  // Length is how many leading bytes are whole characters.
  const char* Name;
  std::string Text;
  std::size_t Length;
};

class WholeCharactersTest : public testing::TestWithParam<TWholeCharactersCase> {};

TEST_P(WholeCharactersTest, LeavesOutACharacterCutOffAtTheEnd) {
  EXPECT_EQ(WholeCharactersLength(GetParam().Text), GetParam().Length);
}

// A lead byte, and any continuations after it that do not yet complete the character, are left
// out: in "x" followed by the first two bytes of a three-byte character, only 1 byte remains. A
// lone continuation or a byte that starts no character is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeCharactersTest,
    testing::ValuesIn(std::vector<TWholeCharactersCase>{
        {"Empty", "", 0},
        {"Ascii", "Kitchen", 7},
        {"EndsWithAWholeTwoByteCharacter", "K\xC3\xBC", 3},
        {"TwoByteCharacterCutOff", "K\xC3", 1},
        {"ThreeByteCharacterCutOffAfterOne", "x\xE2", 1},
        {"ThreeByteCharacterCutOffAfterTwo", "x\xE2\x82", 1},
        {"FourByteCharacterCutOffAfterThree", "\xF0\x9F\x98", 0},
        {"WholeFourByteCharacter", "\xF0\x9F\x98\x80", 4},
        // Bytes that start no character are passed on: nothing would complete them.
        {"ContinuationAlone", "a\x80", 2},
        {"ByteOfNoCharacter", "a\xFF", 2},
    }),
    kCaseName);

}  // namespace
