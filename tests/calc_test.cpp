/*
 * Checks CalcFrame, which takes a command's message and length codes, a host and a slave address
 * written as hexadecimal text, and one value per parameter, and turns them into a frame. The raw
 * frame is the two codes, a 05 byte, each address with its bytes reversed, then one byte per
 * parameter. Each sent byte is 0xFF minus its raw byte, and the checksum is the sum of the sent
 * bytes. Table-driven tests cover successful encodings and failures; each failure carries a
 * TCalcError that the helpers below build and that DescribeCalcFault puts into words. ReadAddress
 * is also tested on its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/ResultText.h"
#include "catalog/BuiltInCommands.h"
#include "catalog/ParamValues.h"
#include "tests/CaseName.h"
#include "tests/TestVectors.h"

namespace {

using Values = std::vector<TParamValue>;

// The bytes as two upper-case digits each, one blank between them.
std::string ByteText(const std::vector<std::uint8_t>& bytes) {
  std::ostringstream text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // setw lasts for only one insertion, so it is set again for every byte. The cast to unsigned
    // makes the byte print as a number rather than a character, so 10 and 255 give "0A FF".
    text << (i > 0 ? " " : "") << std::uppercase << std::hex << std::setfill('0') << std::setw(2)
         << unsigned{bytes[i]};
  }
  return text.str();
}

// Splits on runs of whitespace and drops empty groups, so "FF  00 " gives {"FF", "00"}.
std::vector<std::string> Groups(const std::string& text) {
  std::vector<std::string> groups;
  std::istringstream stream(text);
  for (std::string group; stream >> group;) groups.push_back(group);
  return groups;
}

// The worked example: CTRL_POSITION, the default addresses, channel 0 and action 1 (UP/ON).
TEST(CalcFrameTest, WorkedExample) {
  // Uses the built-in catalogue, so changing CTRL_POSITION's codes or description there changes
  // what this test expects.
  TListCommands commands;
  AddBuiltInCommands(commands);
  const TCommand& command = *commands.Find("CTRL_POSITION");

  // The values {0, 1} are the channel and the action. With two parameters the frame holds 9 + 2 =
  // 11 bytes, as checked below.
  const TCalcResult result = CalcFrame(&command, kDefaultHost, kDefaultSlave, Values{0, 1});

  EXPECT_EQ(result.Outcome, TCalcOutcome::Success);
  EXPECT_EQ(result.Lines, kWorkedLines);
  EXPECT_EQ(result.Description, command.Description);
  // On success the status is an empty text, which differs from the absent status of the no-command
  // case below.
  EXPECT_EQ(result.Status, "");
  EXPECT_EQ(result.Frame.Loxone, kWorkedLoxone);
  EXPECT_EQ(result.Bytes, kWorkedBytes);
  EXPECT_EQ(result.FrameSize, 11u);
}

TEST(CalcFrameTest, NoCommandAsksForOneAndLeavesStatusAndLoxoneAlone) {
  // With no command the outcome is NoCommand and nothing is encoded. Status stays unset, and the
  // frame texts stay as a default-built TFrameTexts.
  const TCalcResult result = CalcFrame(nullptr, "FF FF 00", "05 00 02", Values{});
  EXPECT_EQ(result.Outcome, TCalcOutcome::NoCommand);
  EXPECT_EQ(result.Lines, std::vector<std::string>{"select command..."});
  EXPECT_EQ(result.Description, "-");
  EXPECT_EQ(result.Status, std::nullopt);
  EXPECT_EQ(result.Frame, TFrameTexts{});
}

// One successful encoding: the command codes, the two address texts and the values passed in, and
// the expected raw, inverted and checksum texts, labelled by Name.
struct FrameCase {
  const char* Name;
  const char* Msg;
  const char* Len;
  std::string Host;
  std::string Slave;
  Values Parameters;
  std::string Raw;
  std::string Actual;
  std::string Checksum;
};

class FrameCaseTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameCaseTest, EncodesFrame) {
  const FrameCase& c = GetParam();
  // The command has no properties, so the parameter bytes come only from the values passed in. The
  // two-line description checks that newlines come back unchanged.
  TCommand command("Test");
  command.Msg = c.Msg;
  command.Len = c.Len;
  command.Description = "line one\nline two";

  const TCalcResult result = CalcFrame(&command, c.Host, c.Slave, c.Parameters);

  // ASSERT stops the case here because the checks below read the frame. On failure it prints the
  // first result line.
  ASSERT_EQ(result.Outcome, TCalcOutcome::Success) << result.Lines.front();
  EXPECT_EQ(result.Frame.Raw, c.Raw);
  EXPECT_EQ(result.Frame.Actual, c.Actual);
  EXPECT_EQ(result.Frame.Checksum, c.Checksum);
  // DataToSend is the inverted bytes followed by the checksum groups, with one blank between each
  // group.
  EXPECT_EQ(result.Frame.DataToSend, c.Actual + " " + c.Checksum);
  std::string loxone;
  // The Loxone text prefixes each group of DataToSend with \x and uses no separators, so "FA 06
  // 3E" becomes "\xFA\x06\x3E".
  for (const std::string& group : Groups(result.Frame.DataToSend)) loxone += "\\x" + group;
  EXPECT_EQ(result.Frame.Loxone, loxone);
  // There are six result lines. The labels on the lines checked here are padded to 14 characters,
  // so every value starts in column 15.
  ASSERT_EQ(result.Lines.size(), 6u);
  EXPECT_EQ(result.Lines[1], "Raw Data:     " + c.Raw);
  EXPECT_EQ(result.Lines[3], "Checksum:     " + c.Checksum);
  EXPECT_EQ(result.Lines[5], "Loxone:       " + loxone);
  EXPECT_EQ(result.Description, "line one\nline two");
  EXPECT_EQ(result.Status, "");
}

// Each address is read as bytes and written into the raw frame in reverse order, keeping the
// letter case as typed. So "ff ff 0a" gives raw "0a ff ff", while the sent bytes are always upper
// case; empty or blank addresses add no bytes. Trace for ParameterBytesTakeTwoDigits: 16 and 255
// become raw 10 FF and sent EF 00, and the sent bytes sum to 0x74F, written as 07 4F. A sum below
// 0x100 is written as one group (FA); 0x100 itself takes two groups (01 00).
INSTANTIATE_TEST_SUITE_P(Cases, FrameCaseTest,
                         testing::ValuesIn(std::vector<FrameCase>{
                             {"NoParameters",
                              "A4",
                              "0B",
                              "FF FF 00",
                              "05 00 02",
                              {},
                              "A4 0B 05 00 FF FF 02 00 05",
                              "5B F4 FA FF 00 00 FD FF FA",
                              "06 3E"},
                             {"ParameterBytesTakeTwoDigits",
                              "80",
                              "0D",
                              "FF FF 00",
                              "05 00 02",
                              {16, 255},
                              "80 0D 05 00 FF FF 02 00 05 10 FF",
                              "7F F2 FA FF 00 00 FD FF FA EF 00",
                              "07 4F"},
                             {"SmallParametersGetLeadingZero",
                              "80",
                              "0D",
                              "FF FF 00",
                              "05 00 02",
                              {15, 4},
                              "80 0D 05 00 FF FF 02 00 05 0F 04",
                              "7F F2 FA FF 00 00 FD FF FA F0 FB",
                              "08 4B"},
                             {"SumBelow0x100IsOneGroup",
                              "FF",
                              "FF",
                              "FF FF FF",
                              "FF FF FF",
                              {},
                              "FF FF 05 FF FF FF FF FF FF",
                              "00 00 FA 00 00 00 00 00 00",
                              "FA"},
                             {"SumOf0x100IsTwoGroups",
                              "FF",
                              "F9",
                              "FF FF FF",
                              "FF FF FF",
                              {},
                              "FF F9 05 FF FF FF FF FF FF",
                              "00 06 FA 00 00 00 00 00 00",
                              "01 00"},
                             {"EmptyHost",
                              "80",
                              "0D",
                              "",
                              "05 00 02",
                              {0, 1},
                              "80 0D 05 02 00 05 00 01",
                              "7F F2 FA FD FF FA FF FE",
                              "07 5E"},
                             {"BlanksOnlyHost",
                              "80",
                              "0D",
                              "      ",
                              "05 00 02",
                              {0, 1},
                              "80 0D 05 02 00 05 00 01",
                              "7F F2 FA FD FF FA FF FE",
                              "07 5E"},
                             {"FourDigitHostIsTwoBytes",
                              "80",
                              "0D",
                              "FFFF",
                              "05 00 02",
                              {0, 1},
                              "80 0D 05 FF FF 02 00 05 00 01",
                              "7F F2 FA 00 00 FD FF FA FF FE",
                              "07 5E"},
                             {"BothAddressesEmpty",
                              "80",
                              "0D",
                              "",
                              "",
                              {0, 1},
                              "80 0D 05 00 01",
                              "7F F2 FA FF FE",
                              "04 68"},
                             {"LowerCaseKeptInRawOnly",
                              "80",
                              "0D",
                              "ff ff 0a",
                              "05 00 02",
                              {0, 1},
                              "80 0D 05 0a ff ff 02 00 05 00 01",
                              "7F F2 FA F5 00 00 FD FF FA FF FE",
                              "08 53"},
                             {"LongHostReversedBytewise",
                              "80",
                              "0D",
                              "01 02 03 04 05 06",
                              "05 00 02",
                              {0, 1},
                              "80 0D 05 06 05 04 03 02 01 02 00 05 00 01",
                              "7F F2 FA F9 FA FB FC FD FE FD FF FA FF FE",
                              "0D 43"},
                             {"BlanksBetweenWholeBytes",
                              "80",
                              "0D",
                              "FFFF 00",
                              " 0500 02",
                              {0, 1},
                              kWorkedRaw,
                              kWorkedActual,
                              kWorkedChecksum},
                             {"ControlsAroundAddressIgnored",
                              "80",
                              "0D",
                              "\tFF FF 00\n",
                              "\r05 00 02 ",
                              {0, 1},
                              kWorkedRaw,
                              kWorkedActual,
                              kWorkedChecksum},
                             {"LowerCaseCodes",
                              "a4",
                              "0b",
                              "FF FF 00",
                              "05 00 02",
                              {},
                              "a4 0b 05 00 FF FF 02 00 05",
                              "5B F4 FA FF 00 00 FD FF FA",
                              "06 3E"},
                         }),
                         kCaseName);

// One rejected input. The expected TCalcError names the input at fault and the kind of fault, plus
// either the position and text or the parameter index and value.
struct FailureCase {
  const char* Name;
  const char* Msg;
  std::string Host;
  std::string Slave;
  Values Parameters;
  TCalcError Error;
};

class FailureCaseTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureCaseTest, ReportsInvalidSettingsAndWhy) {
  const FailureCase& c = GetParam();
  TCommand command("Test");
  command.Msg = c.Msg;
  // Len is fixed at 0D here, so in these cases a code error can only come from Msg.
  command.Len = "0D";
  command.Description = "kept";

  const TCalcResult result = CalcFrame(&command, c.Host, c.Slave, c.Parameters);

  // Every failure gives the same result shape whatever the fault: one "Invalid settings..." line,
  // a fixed status, the command's description unchanged, and empty frame texts and bytes. Only
  // Error tells the faults apart.
  EXPECT_EQ(result.Outcome, TCalcOutcome::Failure);
  EXPECT_EQ(result.Lines, std::vector<std::string>{"Invalid settings..."});
  EXPECT_EQ(result.Status, "Error while encoding command.");
  EXPECT_EQ(result.Description, "kept");
  EXPECT_EQ(result.Frame, TFrameTexts{});
  EXPECT_TRUE(result.Bytes.empty());
  EXPECT_EQ(result.Error, c.Error);
}

// Short names keep the table rows below compact.
constexpr auto kHost = TCalcInput::Host;
constexpr auto kSlave = TCalcInput::Slave;
constexpr auto kNotHex = TCalcFault::NotHexDigit;
constexpr auto kHalf = TCalcFault::HalfByte;

// An error in a text: an address or a code, with the position and the text at fault.
TCalcError TextError(TCalcInput input, TCalcFault fault, std::size_t position, std::string text) {
  TCalcError error;
  error.Input = input;
  error.Fault = fault;
  // Positions in addresses count from 1. A code that is not one byte long is reported at position
  // 0 with the whole code as its text.
  error.Position = position;
  error.Text = std::move(text);
  return error;
}

// An error in the value of the parameter numbered "parameter" from 0.
TCalcError ValueError(std::int32_t parameter, TCalcFault fault, std::int64_t value = 0) {
  TCalcError error;
  error.Input = TCalcInput::Parameter;
  error.Parameter = parameter;
  error.Fault = fault;
  // Value stays 0 when the caller gives none, as in the NoChosenItem case, where there is no
  // number to report.
  error.Value = value;
  return error;
}

// Positions count characters from 1 in the text as passed, leading blanks included, so in "  F- FF
// 00" the dash is fourth. A not-hexadecimal fault points at that one character. A half-byte fault
// points at the start of the blank-separated group that has an odd number of digits and quotes the
// whole group, so "FFF FF" reports "FFF" at 1. Blanks and control characters at the ends are
// dropped, but a tab inside the text is a bad digit. A character made of several bytes counts as
// one position.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureCaseTest,
    testing::ValuesIn(std::vector<FailureCase>{
        {"HostNotHexadecimal",
         "80",
         "FG FF 00",
         "05 00 02",
         {0, 1},
         TextError(kHost, kNotHex, 2, "G")},
        {"SlaveNotHexadecimal",
         "80",
         "FF FF 00",
         "05 00 0Z",
         {0, 1},
         TextError(kSlave, kNotHex, 8, "Z")},
        {"PositionCountsTrimmedCharacters",
         "80",
         "  F- FF 00",
         "05 00 02",
         {0, 1},
         TextError(kHost, kNotHex, 4, "-")},
        {"HexPrefixInAddress",
         "80",
         "0x FF 00",
         "05 00 02",
         {0, 1},
         TextError(kHost, kNotHex, 2, "x")},
        {"OddHostLeavesHalfByte",
         "80",
         "F FF 00",
         "05 00 02",
         {0, 1},
         TextError(kHost, kHalf, 1, "F")},
        {"OddSingleDigitSlave", "80", "FF FF 00", "5", {0, 1}, TextError(kSlave, kHalf, 1, "5")},
        {"OddRunOfSix", "80", "FFF FF", "05 00 02", {0, 1}, TextError(kHost, kHalf, 1, "FFF")},
        {"EmptiedMaskPosition",
         "80",
         "FF F  00",
         "05 00 02",
         {0, 1},
         TextError(kHost, kHalf, 4, "F")},
        // Two half bytes of neighbouring groups are never joined into one byte.
        {"HalfBytesInTwoGroups",
         "80",
         "F  F  00",
         "05 00 02",
         {0, 1},
         TextError(kHost, kHalf, 1, "F")},
        {"HalfBytesBetweenBlanks",
         "80",
         "1  4 56",
         "05 00 02",
         {0, 1},
         TextError(kHost, kHalf, 1, "1")},
        {"HalfByteLastGroup",
         "80",
         "FF FF 0 ",
         "05 00 02",
         {0, 1},
         TextError(kHost, kHalf, 7, "0")},
        {"TabInsideAddress",
         "80",
         "05\t0 00 02",
         "05 00 02",
         {0, 1},
         TextError(kHost, kNotHex, 3, "\t")},
        {"NonAsciiCharacterCountsOnce",
         "80",
         "\xC3\x84\xC3\x84 FF 00",
         "05 00 02",
         {0, 1},
         TextError(kHost, kNotHex, 1, "\xC3\x84")},
        {"ValueAboveByte",
         "80",
         "FF FF 00",
         "05 00 02",
         {0, 256},
         ValueError(1, TCalcFault::ValueOutOfRange, 256)},
        {"NegativeValue",
         "80",
         "FF FF 00",
         "05 00 02",
         {-1, 1},
         ValueError(0, TCalcFault::ValueOutOfRange, -1)},
        {"SmallestValue",
         "80",
         "FF FF 00",
         "05 00 02",
         {INT32_MIN},
         ValueError(0, TCalcFault::ValueOutOfRange, INT32_MIN)},
        {"ListWithoutChosenItem",
         "80",
         "FF FF 00",
         "05 00 02",
         {0, std::nullopt},
         ValueError(1, TCalcFault::NoChosenItem)},
        {"MessageCodeNotTwoDigits",
         "8",
         "FF FF 00",
         "05 00 02",
         {0, 1},
         TextError(TCalcInput::MessageCode, TCalcFault::NotOneByte, 0, "8")},
        {"MessageCodeNotHexadecimal",
         "8G",
         "FF FF 00",
         "05 00 02",
         {0, 1},
         TextError(TCalcInput::MessageCode, kNotHex, 2, "G")},
        {"DigitsBetweenBlanksAreNotPaired",
         "80",
         "F F F F 0 0",
         "05 00 02",
         {0, 1},
         TextError(kHost, kHalf, 1, "F")},
        // The first fault in reading order: codes, host, slave, then the parameters.
        {"HostBeforeSlaveAndValues",
         "80",
         "FG FF 00",
         "Z",
         {300},
         TextError(kHost, kNotHex, 2, "G")},
    }),
    kCaseName);

TEST(CalcFrameTest, HalfBytesAreRefusedButWholeGroupsMayBeEmptyOrJoined) {
  TCommand command("Test");
  command.Msg = "80";
  command.Len = "0D";
  // The same three bytes however the blanks stand between whole bytes.
  for (const char* host : {"FFFF00", "FF FF 00", " FF FF 00 ", "FF  FF00", "FFFF 00"}) {
    // SCOPED_TRACE adds the host text to any failure message from this loop pass, so the failing
    // spelling is named.
    SCOPED_TRACE(host);
    const TCalcResult result = CalcFrame(&command, host, kDefaultSlave, Values{});
    ASSERT_EQ(result.Outcome, TCalcOutcome::Success);
    EXPECT_EQ(result.Frame.Raw, "80 0D 05 00 FF FF 02 00 05");
  }
  // An emptied group leaves two bytes; nothing of the others moves.
  const TCalcResult emptied = CalcFrame(&command, "   FF 00", kDefaultSlave, Values{});
  // The three leading blanks form no group, so only FF and 00 remain. They appear reversed as "00
  // FF" after the 05 byte.
  ASSERT_EQ(emptied.Outcome, TCalcOutcome::Success);
  EXPECT_EQ(emptied.Frame.Raw, "80 0D 05 00 FF 02 00 05");
  // A run of blanks inside the text is also just a separator and gives the same two bytes.
  const TCalcResult middle = CalcFrame(&command, "FF    00", kDefaultSlave, Values{});
  EXPECT_EQ(middle.Frame.Raw, "80 0D 05 00 FF 02 00 05");
}

// ReadAddress returns the bytes in the order they are written; only the frame reverses them.
TEST(ReadAddressTest, GivesTheBytesAsWrittenOrTheCalculationsError) {
  EXPECT_EQ(ReadAddress("FF FF 00", TCalcInput::Host).Bytes,
            (std::vector<std::uint8_t>{0xFF, 0xFF, 0x00}));
  EXPECT_EQ(ReadAddress("0a0B 0c", TCalcInput::Slave).Bytes,
            (std::vector<std::uint8_t>{0x0A, 0x0B, 0x0C}));
  EXPECT_EQ(ReadAddress("FFFF", TCalcInput::Host).Bytes, (std::vector<std::uint8_t>{0xFF, 0xFF}));
  // Texts that are blank-only or empty give no bytes and no error.
  EXPECT_TRUE(ReadAddress(" \t", TCalcInput::Host).Bytes.empty());
  EXPECT_FALSE(ReadAddress("", TCalcInput::Host).Error.has_value());

  // On error the bytes are empty, not the bytes read before the fault. "05 0 02" fails at the
  // group that starts at position 4.
  const TAddressBytes bad = ReadAddress("05 0 02", TCalcInput::Slave);
  EXPECT_TRUE(bad.Bytes.empty());
  ASSERT_TRUE(bad.Error.has_value());
  EXPECT_EQ(*bad.Error, TextError(kSlave, kHalf, 4, "0"));
}

// Text faults quote the offending text, and every kind except NotOneByte also names its position.
// Out-of-range values state the value and the byte range 0 to 255.
TEST(DescribeCalcFaultTest, SaysWhatIsWrongInWords) {
  EXPECT_EQ(DescribeCalcFault(TextError(kHost, kNotHex, 2, "G")),
            "\"G\" at position 2 is not a hexadecimal digit");
  EXPECT_EQ(DescribeCalcFault(TextError(kHost, kHalf, 1, "1")),
            "\"1\" at position 1 is half a byte: every byte takes two hexadecimal digits");
  EXPECT_EQ(DescribeCalcFault(TextError(TCalcInput::LengthCode, TCalcFault::NotOneByte, 0, "800")),
            "\"800\" is not one byte of two hexadecimal digits");
  EXPECT_EQ(DescribeCalcFault(ValueError(0, TCalcFault::ValueOutOfRange, 300)),
            "value 300 does not fit in a byte (0 to 255)");
  EXPECT_EQ(DescribeCalcFault(ValueError(0, TCalcFault::NoChosenItem)), "no option is chosen");
}

// Every built-in command with the values its editors start with: the frame has one group per
// code, address byte and parameter, each sent byte inverts its raw byte, and the checksum is
// their sum.
TEST(CalcFrameTest, EveryBuiltInCommandEncodesConsistently) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  for (std::int32_t i = 0; i < commands.Count(); ++i) {
    const TCommand& command = commands.Items(i);
    SCOPED_TRACE(command.MessageName);
    Values values;
    // StartValue gives each parameter's editor start. A missing start would make CalcFrame fail as
    // in ListWithoutChosenItem, so success here also shows that every built-in parameter has a
    // start.
    for (const auto& property : command.Properties) values.push_back(StartValue(*property));

    const TCalcResult result = CalcFrame(&command, kDefaultHost, kDefaultSlave, values);

    ASSERT_EQ(result.Outcome, TCalcOutcome::Success);
    EXPECT_EQ(result.Frame.DataToSend, ByteText(result.Bytes));
    // Nine fixed bytes: two codes, the 05 byte and three bytes for each default address, then one
    // byte per parameter.
    EXPECT_EQ(result.FrameSize, 9u + values.size());
    const std::vector<std::string> raw = Groups(result.Frame.Raw);
    const std::vector<std::string> actual = Groups(result.Frame.Actual);
    ASSERT_EQ(raw.size(), 9u + values.size());
    ASSERT_EQ(actual.size(), raw.size());
    EXPECT_EQ(raw[0], command.Msg);
    EXPECT_EQ(raw[1], command.Len);
    unsigned sum = 0;
    for (std::size_t g = 0; g < raw.size(); ++g) {
      const auto inverted = static_cast<unsigned>(std::stoul(actual[g], nullptr, 16));
      // stoul with base 16 reads each two-digit group, so raw "80" and sent "7F" satisfy 0x7F =
      // 0xFF - 0x80.
      EXPECT_EQ(inverted, 0xFFu - std::stoul(raw[g], nullptr, 16)) << "group " << g;
      sum += inverted;
    }
    // Two bytes for every built-in command with three-byte addresses.
    EXPECT_GE(sum, 0x100u);
    EXPECT_LE(sum, 0xFFFu);
    std::ostringstream checksum;
    // Rebuilds the two-group checksum: a sum of 0x63E gives "06" and "3E". Each group needs its
    // own setw.
    checksum << std::uppercase << std::hex << std::setfill('0') << std::setw(2) << (sum >> 8) << ' '
             << std::setw(2) << (sum & 0xFF);
    EXPECT_EQ(result.Frame.Checksum, checksum.str());
    // Each group becomes four characters, \x and two digits, counting the frame groups and the two
    // checksum groups. With 9 frame groups that is 4 × 11 = 44.
    EXPECT_EQ(result.Frame.Loxone.size(), 4 * (raw.size() + 2));
    EXPECT_EQ(result.Lines[0], kHeaderLine);
  }
}

}  // namespace
