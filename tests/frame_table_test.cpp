/*
 * Tests for building frame tables from value sets and writing them out. The catalogue gives each
 * parameter a default set, CalcTable expands the sets into rows whose frames must equal what
 * CalcFrame gives, and TableText writes those rows as CSV, Excel CSV, TSV or Markdown.
 * FrameTableTest fills a fresh TListCommands with the built-in commands for every test and finds
 * them by name; the parameterized suites reuse it, so their cases see the same catalogue. Other
 * cases cover the faults that refuse a whole table, the row limit, and the reading of a set typed
 * as text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/FrameTable.h"
#include "calc/TableSet.h"
#include "calc/TableText.h"
#include "catalog/BuiltInCommands.h"
#include "catalog/ParamValues.h"
#include "tests/CaseName.h"

namespace {

// The values from "first" to "last".
TValueSet Range(std::int32_t first, std::int32_t last) {
  // Every caller here passes first no greater than last; the vector gets last - first + 1 slots,
  // and iota fills them upward, so Range(2, 5) is {2, 3, 4, 5}.
  TValueSet values(static_cast<std::size_t>(last - first + 1));
  std::iota(values.begin(), values.end(), first);
  return values;
}

class FrameTableTest : public testing::Test {
 protected:
  // Built in the constructor, so each test, parameterized ones included, starts from the same
  // unchanged catalogue.
  FrameTableTest() { AddBuiltInCommands(commands_); }

  // The result of Find is dereferenced with no check, so every name a test passes must be in the
  // built-in catalogue.
  const TCommand& Command(const char* name) const { return *commands_.Find(name); }

  // References that Command returns point into this list and stay good for as long as the fixture
  // lives.
  TListCommands commands_;
};

struct DefaultSetsCase {
  const char* Name;
  // One set per parameter, in the command's parameter order; an empty vector means the command has
  // no parameters.
  std::vector<TValueSet> Sets;
};

// Takes the catalogue from FrameTableTest and each case from the parameter interface, so a case
// only needs a command name and the sets it expects.
class DefaultSetsTest : public FrameTableTest,
                        public testing::WithParamInterface<DefaultSetsCase> {};

// Every channel, every option, and otherwise the start value within the bounds.
TEST_P(DefaultSetsTest, TakesChannelsOptionsOrTheStartValueWithinBounds) {
  const TCommand& command = Command(GetParam().Name);
  const TTableCommand entry = DefaultTableCommand(command);
  // The entry must point at the catalogue's own command, not a copy, since later rows are compared
  // by that pointer.
  EXPECT_EQ(entry.Command, &command);
  EXPECT_EQ(entry.Sets, GetParam().Sets);
}

// GET_DCT_LOCK has no parameters, so its entry holds no sets and its product of set sizes is 1.
INSTANTIATE_TEST_SUITE_P(BuiltIn, DefaultSetsTest,
                         testing::ValuesIn(std::vector<DefaultSetsCase>{
                             {"SET_CHANNEL_MODE", {Range(0, 15), {0, 1}, {0, 1}, {0, 1}}},
                             // "US mode" and "CE mode" start at 0, below their minimums 4 and 2.
                             {"SET_TILT_FRAMECOUNT", {Range(0, 15), {4}, {2}}},
                             {"SET_DIM_FRAMECOUNT", {Range(0, 15), {4}}},
                             {"ST_DCT_LOCK", {Range(0, 5), {0, 1}}},
                             {"CTRL_POSITION", {Range(0, 15), {1, 2, 3, 4}}},
                             {"CTRL_TILT", {Range(0, 15), {0, 1}, {1}}},
                             {"GET_DCT_LOCK", {}},
                         }),
                         kCaseName);

// The properties are built in the order type, name, options text, minimum, maximum, start value,
// as the bounds 2 and 5 giving Range(2, 5) show.
TEST(DefaultValueSetTest, FollowsThePropertyRatherThanItsName) {
  // A channel parameter with fewer channels takes only those; one whose bounds do not count takes
  // all sixteen; one that allows none of them falls back to its start value.
  EXPECT_EQ(DefaultValueSet({kTypeInteger, "RTS channel selection", "", 2, 5, 0}), Range(2, 5));
  // Bounds of 0 and 0 are taken as no bounds, so a channel parameter then gets all sixteen
  // channels, 0 to 15.
  EXPECT_EQ(DefaultValueSet({kTypeInteger, "RTS channel selection", "", 0, 0, 7}), Range(0, 15));
  // The bounds 20 to 30 hold none of the channels 0 to 15, and the start value 0 is held at the
  // minimum, giving {20}.
  EXPECT_EQ(DefaultValueSet({kTypeInteger, "RTS channel selection", "", 20, 30, 0}), TValueSet{20});
  // A parameter that is not a channel takes only its start value, here 12 held down to the maximum
  // 9.
  EXPECT_EQ(DefaultValueSet({kTypeInteger, "Speed", "", 1, 9, 12}), TValueSet{9});
  // Option values once each, in option order; the start item does not matter.
  EXPECT_EQ(DefaultValueSet({kTypeList, "Pick", "3=c;1=a;3=again;bad;2=b", 0, 0, 2}),
            (TValueSet{3, 1, 2}));
  // In the "Pick" case above, the repeated 3 and the piece "bad" with no "=" are dropped; an
  // options text with no "=" at all gives no values.
  EXPECT_EQ(DefaultValueSet({kTypeList, "Empty", "nothing here", 0, 0, 0}), TValueSet{});
  // A type that is neither integer nor list gets an empty set, not its start value.
  EXPECT_EQ(DefaultValueSet({"BOOL", "Flag", "", 0, 1, 0}), TValueSet{});
}

// The whole catalogue: rows in catalogue order, as many per command as the product of its set
// sizes, the last parameter fastest, and every row what CalcFrame gives for its values.
TEST_F(FrameTableTest, AllCommandsGiveTheProductOfTheirSetsAndCalcFrameRows) {
  // With nullptr every command of the catalogue gets its default entry; with a command, as for
  // GET_DCT_LOCK further down, only that one.
  const std::vector<TTableCommand> entries = DefaultTableCommands(commands_, nullptr);
  ASSERT_EQ(entries.size(), 15u);
  // A host and slave other than the defaults, so the frames must carry the addresses passed in.
  const TTable table = CalcTable(entries, "FF FF 01", "05 00 03");
  ASSERT_FALSE(table.Error);
  // The sum over all commands of the products of their set sizes, for example 16 x 2 x 2 x 2 = 128
  // for SET_CHANNEL_MODE and 16 x 4 = 64 for CTRL_POSITION.
  EXPECT_EQ(table.Rows.size(), 429u);
  // TableRowCount must reach the same total from the sets alone, without building any row.
  EXPECT_EQ(TableRowCount(entries), 429u);

  // One index runs across the rows of all commands, so the rows must come in entry order with no
  // gaps between commands.
  std::size_t at = 0;
  for (const TTableCommand& entry : entries) {
    SCOPED_TRACE(entry.Command->MessageName);
    std::size_t product = 1;
    // A command with no sets keeps product 1 and so is expected to give exactly one row.
    for (const TValueSet& set : entry.Sets) product *= set.size();
    std::vector<std::int32_t> previous;
    for (std::size_t n = 0; n < product; ++n, ++at) {
      ASSERT_LT(at, table.Rows.size());
      const TTableRow& row = table.Rows[at];
      ASSERT_EQ(row.Command, entry.Command);
      // Row values are turned into TParamValue so that CalcFrame can be called with the same
      // values for comparison.
      const std::vector<TParamValue> values(row.Values.begin(), row.Values.end());
      const TCalcResult expected = CalcFrame(row.Command, "FF FF 01", "05 00 03", values);
      ASSERT_EQ(expected.Outcome, TCalcOutcome::Success);
      EXPECT_EQ(row.Frame, expected.Frame);
      // Each row follows the one before in the order of the sets, the last one fastest.
      if (n > 0) {
        // Vectors compare lexicographically; because every default set here is ascending, stepping
        // the last parameter fastest makes each row strictly greater than the one before, for
        // example CTRL_POSITION {0, 4} then {1, 1}.
        EXPECT_LT(previous, row.Values);
      }
      previous = row.Values;
    }
  }
  // No rows may be left over once every command's product has been counted.
  EXPECT_EQ(at, table.Rows.size());
}

TEST_F(FrameTableTest, GivenSetsKeepTheirOrder) {
  const TCommand& command = Command("CTRL_POSITION");
  // Sets that are not ascending, to show that CalcTable keeps the order it is given and does not
  // sort.
  const std::vector<TTableCommand> entries = {{&command, {{8, 3}, {2, 1}}}};
  const TTable table = CalcTable(entries, kDefaultHost, kDefaultSlave);
  ASSERT_FALSE(table.Error);
  std::vector<std::vector<std::int32_t>> values;
  for (const TTableRow& row : table.Rows) values.push_back(row.Values);
  // The first set changes slowest: 8 is paired with 2 and then 1, before 3 is paired with 2 and
  // then 1.
  EXPECT_EQ(values, (std::vector<std::vector<std::int32_t>>{{8, 2}, {8, 1}, {3, 2}, {3, 1}}));
  // The worked example: channel 3, DOWN/OFF.
  EXPECT_EQ(table.Rows[2].Frame.DataToSend, "7F F2 FA FF 00 00 FD FF FA FC FD 08 59");
  // The Loxone form is the same bytes, each written as a \x escape of its two hexadecimal digits.
  EXPECT_EQ(table.Rows[2].Frame.Loxone, R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFD\x08\x59)");

  // A command without parameters gives one row.
  const TTable lock = CalcTable(DefaultTableCommands(commands_, &Command("GET_DCT_LOCK")),
                                kDefaultHost, kDefaultSlave);
  // One row with no values; its frame still carries the default host and slave.
  ASSERT_EQ(lock.Rows.size(), 1u);
  EXPECT_EQ(lock.Rows[0].Frame.DataToSend, "5B F4 FA FF 00 00 FD FF FA 06 3E");
}

struct TableErrorCase {
  const char* Name;
  std::vector<TValueSet> Sets;  // For CTRL_POSITION.
  const char* Host;
  TTableFault Fault;
  // Index of the parameter at fault, or -1 when the fault is not in a parameter, as for an
  // address.
  std::int32_t Parameter;
  // The value that is not allowed, or 0 where the fault has no single value.
  std::int64_t Value;
};

class TableErrorTest : public FrameTableTest, public testing::WithParamInterface<TableErrorCase> {};

TEST_P(TableErrorTest, RefusesTheTableAndGivesNoRows) {
  const TableErrorCase& c = GetParam();
  const TCommand& command = Command("CTRL_POSITION");
  const std::vector<TTableCommand> entries = {{&command, c.Sets}};
  const TTable table = CalcTable(entries, c.Host, kDefaultSlave);
  // Even rows that would succeed before the fault are dropped: a refused table gives no rows at
  // all.
  EXPECT_TRUE(table.Rows.empty());
  ASSERT_TRUE(table.Error);
  EXPECT_EQ(table.Error->Fault, c.Fault);
  EXPECT_EQ(table.Error->Command, &command);
  EXPECT_EQ(table.Error->Parameter, c.Parameter);
  EXPECT_EQ(table.Error->Value, c.Value);
}

// A missing set counts the same as an empty one, and both are reported at parameter 1. Channel 16
// lies outside the bounds 0 to 15. The host fault is in an address, so it has no parameter index
// and reports -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableErrorTest,
    testing::ValuesIn(std::vector<TableErrorCase>{
        {"EmptySet", {{0}, {}}, "FF FF 00", TTableFault::EmptySet, 1, 0},
        {"MissingSet", {{0}}, "FF FF 00", TTableFault::EmptySet, 1, 0},
        {"ChannelAboveItsBounds", {{3, 16}, {1}}, "FF FF 00", TTableFault::NotAllowed, 0, 16},
        {"ValueOfNoOption", {{0}, {1, 5}}, "FF FF 00", TTableFault::NotAllowed, 1, 5},
        // An address that cannot be encoded fails the first row, and so the whole table.
        {"HostNotHexadecimal", {{0, 1}, {1}}, "FG FF 00", TTableFault::Calc, -1, 0},
    }),
    kCaseName);

TEST_F(FrameTableTest, AnAddressErrorSaysWhatCalcFrameSays) {
  const TTable table =
      CalcTable(DefaultTableCommands(commands_, &Command("SET_IP")), kDefaultHost, "05 00 2");
  ASSERT_TRUE(table.Error);
  EXPECT_EQ(
      table.Error->Calc,
      CalcFrame(&Command("SET_IP"), kDefaultHost, "05 00 2", std::vector<TParamValue>{0}).Error);
  EXPECT_EQ(table.Error->Calc.Input, TCalcInput::Slave);
}

// A command whose parameters allow any value, so that sets of any size can be asked for.
class LargeTableTest : public testing::Test {
 protected:
  // Five integer parameters named A to E, all with minimum, maximum and start at zero, which the
  // comment above this fixture says allow any value.
  LargeTableTest() : command_("Test") {
    command_.MessageName = "TEST";
    command_.Msg = "80";
    command_.Len = "0D";
    for (const char* name : {"A", "B", "C", "D", "E"}) command_.AddInteger(name, 0, 0, 0);
  }

  TCommand command_;
};

TEST_F(LargeTableTest, MoreThanTheLimitIsRefusedBeforeAnyRowIsCalculated) {
  // 1000 x 100 x 1 x 1 x 1 = 100000 rows, exactly kMaxTableRows.
  const TTableCommand atLimit{&command_, {Range(0, 999), Range(0, 99), {0}, {0}, {0}}};
  EXPECT_EQ(TableRowCount(std::vector{atLimit}), kMaxTableRows);

  // With a value above a byte, a row would fail: the refusal must come first.
  const TTableCommand above{&command_, {Range(0, 1000), Range(0, 99), {0}, {0}, {0}}};
  // 1001 x 100 = 100100 rows, one set of 100 over the limit; values up to 1000 do not fit in a
  // byte.
  const TTable table = CalcTable(std::vector{above}, kDefaultHost, kDefaultSlave);
  ASSERT_TRUE(table.Error);
  EXPECT_EQ(table.Error->Fault, TTableFault::TooManyRows);
  EXPECT_EQ(table.Error->RowCount, 100100u);

  // The limit counts the rows of all commands together.
  const TTableCommand half{&command_, {Range(0, 499), Range(0, 99), {0}, {0}, {0}}};
  // half gives 500 x 100 = 50000 rows, so half, half and oneMore add up to 100001, one row over
  // the limit.
  const TTableCommand oneMore{&command_, {{0}, {0}, {0}, {0}, {0}}};
  EXPECT_EQ(CalcTable(std::vector{half, half, oneMore}, kDefaultHost, kDefaultSlave).Error->Fault,
            TTableFault::TooManyRows);

  // Products beyond 64 bits are held at the limit rather than wrapping to a small count.
  const TValueSet huge = Range(0, 99999);
  // 100000 to the fifth power is 10 to the 25th, far beyond the roughly 1.8 x 10 to the 19th that
  // 64 bits can hold.
  const TTableCommand overflowing{&command_, {huge, huge, huge, huge, huge}};
  EXPECT_EQ(TableRowCount(std::vector{overflowing}), std::numeric_limits<std::uint64_t>::max());
  // Adding oneMore's single row to the held maximum stays at the maximum rather than wrapping
  // round to 0.
  EXPECT_EQ(TableRowCount(std::vector{overflowing, oneMore}),
            std::numeric_limits<std::uint64_t>::max());
}

TEST_F(FrameTableTest, ValuesAndParametersInWords) {
  const TCommand& position = Command("CTRL_POSITION");
  // Values are joined with single spaces; ReadableParameters writes name=value, adds the option
  // label in parentheses for list values, and separates parameters with "; ".
  EXPECT_EQ(ValuesText(std::vector{3, 2}), "3 2");
  EXPECT_EQ(ReadableParameters(position, std::vector{3, 2}),
            "RTS channel selection=3; Action=2 (DOWN/OFF)");
  EXPECT_EQ(ReadableParameters(Command("SET_CHANNEL_MODE"), std::vector{15, 1, 0, 1}),
            "RTS channel selection=15; Mode=1 (US Mode (Default)); Rolling/Tilting mode=0 "
            "(Rolling Mode (Default)); MODULIS mode=1 (Modulis Mode (Default))");
  // No values give empty text in both forms, with no stray separator.
  EXPECT_EQ(ValuesText({}), "");
  EXPECT_EQ(ReadableParameters(Command("GET_DCT_LOCK"), {}), "");
}

struct SetCase {
  const char* Name;
  const char* Command;
  const char* Text;
  std::int32_t Parameter;
  // True when the text before "=" was taken as a parameter position counted from 1, not as a name.
  bool ByPosition;
  TValueSet Values;
  // Left empty for cases that must read with no error.
  std::optional<TSetError> Error;
};

class ReadTableSetTest : public FrameTableTest, public testing::WithParamInterface<SetCase> {};

TEST_P(ReadTableSetTest, ReadsTheSetOrSaysWhatIsWrong) {
  const SetCase& c = GetParam();
  const TSetReading reading = ReadTableSet(Command(c.Command), c.Text);
  EXPECT_EQ(reading.Values, c.Values);
  ASSERT_EQ(reading.Error.has_value(), c.Error.has_value());
  if (c.Error) {
    EXPECT_EQ(reading.Error->Fault, c.Error->Fault);
    EXPECT_EQ(reading.Error->Text, c.Error->Text);
    EXPECT_EQ(reading.Error->Value, c.Error->Value);
    EXPECT_EQ(reading.Error->FromRange, c.Error->FromRange);
  }
  // For an unknown parameter no parameter was found, so its index is not checked.
  if (!c.Error || c.Error->Fault != TSetFault::UnknownParameter) {
    EXPECT_EQ(reading.Parameter, c.Parameter);
  }
  EXPECT_EQ(reading.ByPosition, c.ByPosition);
}

TSetError Fault(TSetFault fault, std::string text, std::int64_t value = 0) {
  // FromRange is false: the value was written alone, not inside a range.
  return {fault, std::move(text), value, false};
}

// A value of the range "text" that is not allowed.
TSetError FaultInRange(std::string text, std::int64_t value) {
  // FromRange is true: the value that is not allowed came from walking a range written in "text".
  return {TSetFault::NotAllowed, std::move(text), value, true};
}

// Sixty thousand zeros and sixty thousand dashes: one piece, read in one pass rather than once at
// every dash (BM_ReadTableSetManyDashes in bench/calc_bench.cpp times it).
const std::string kManyDashes = std::string(60000, '0') + std::string(60000, '-');
// Puts the dashes after the "Action" name, so reading reaches the value text.
const std::string kManyDashesSet = "Action=" + kManyDashes;

// Positions count from 1, so "2=" is parameter index 1, while "0=" and "3=" name no parameter of
// the two-parameter CTRL_POSITION. "-3--1" reads as the range -3 to -1, and -3 is the first value
// refused. "3--1" goes from 3 down to -1 and so is backward. The range 4 to 100000000 is refused
// for its size before it is walked, and the full 64-bit signed range is refused as too many values
// rather than having its count overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTableSetTest,
    testing::ValuesIn(std::vector<SetCase>{
        {"NumbersAndRanges",
         "CTRL_POSITION",
         "RTS channel selection=0-3,8",
         0,
         false,
         {0, 1, 2, 3, 8},
         {}},
        {"Labels", "CTRL_POSITION", "Action=UP/ON,STOP", 1, false, {1, 3}, {}},
        {"LetterCaseAndBlanksIgnored",
         "CTRL_POSITION",
         " action = stop , up/on ",
         1,
         false,
         {3, 1},
         {}},
        {"LabelsWithADash", "CTRL_TILT", "Action=Tilt -,tilt +", 1, false, {1, 0}, {}},
        {"Position", "CTRL_POSITION", "2=1-4", 1, true, {1, 2, 3, 4}, {}},
        {"HexadecimalRange", "CTRL_POSITION", "1=0x0-0x2", 0, true, {0, 1, 2}, {}},
        {"RepeatsTakenOnceWhereTheyFirstCome",
         "CTRL_POSITION",
         "1=3,1-4,3",
         0,
         true,
         {3, 1, 2, 4},
         {}},
        {"EmptyPiecesIgnored", "CTRL_POSITION", "Action=1,,2,", 1, false, {1, 2}, {}},
        {"RangeOfOneValue", "SET_TILT_FRAMECOUNT", "US mode=7-7", 1, false, {7}, {}},
        {"NoEquals",
         "CTRL_POSITION",
         "Action",
         -1,
         false,
         {},
         Fault(TSetFault::NotParamEqualsValues, "Action")},
        {"UnknownName",
         "CTRL_POSITION",
         "Speed=1",
         -1,
         false,
         {},
         Fault(TSetFault::UnknownParameter, "Speed")},
        {"PositionTooHigh",
         "CTRL_POSITION",
         "3=1",
         -1,
         true,
         {},
         Fault(TSetFault::UnknownParameter, "3")},
        {"PositionZero",
         "CTRL_POSITION",
         "0=1",
         -1,
         true,
         {},
         Fault(TSetFault::UnknownParameter, "0")},
        {"NoParametersAtAll",
         "GET_DCT_LOCK",
         "1=0",
         -1,
         true,
         {},
         Fault(TSetFault::UnknownParameter, "1")},
        {"NothingAfterEquals",
         "CTRL_POSITION",
         "Action=",
         1,
         false,
         {},
         Fault(TSetFault::EmptySet, "")},
        {"OnlyBlanksAndCommas",
         "CTRL_POSITION",
         "Action= , ,",
         1,
         false,
         {},
         Fault(TSetFault::EmptySet, " , ,")},
        {"NeitherNumberNorLabel",
         "CTRL_POSITION",
         "Action=1,HALT",
         1,
         false,
         {},
         Fault(TSetFault::NotAValue, "HALT")},
        {"LabelOfAnotherParameter",
         "CTRL_POSITION",
         "1=STOP",
         0,
         true,
         {},
         Fault(TSetFault::NotAValue, "STOP")},
        {"ValueOfNoOption",
         "CTRL_POSITION",
         "Action=0",
         1,
         false,
         {},
         Fault(TSetFault::NotAllowed, "0", 0)},
        {"RangeReachingPastTheOptions",
         "CTRL_POSITION",
         "Action=1-5",
         1,
         false,
         {},
         FaultInRange("1-5", 5)},
        {"BelowTheMinimum",
         "SET_TILT_FRAMECOUNT",
         "US mode=3-5",
         1,
         false,
         {},
         FaultInRange("3-5", 3)},
        {"NegativeRange", "CTRL_POSITION", "1=-3--1", 0, true, {}, FaultInRange("-3--1", -3)},
        {"NegativeRangeWithBlanks",
         "CTRL_POSITION",
         "1= -3 - -1 ",
         0,
         true,
         {},
         FaultInRange("-3 - -1", -3)},
        {"RangeOfSignedNumbers", "CTRL_POSITION", "1=+1-+3", 0, true, {1, 2, 3}, {}},
        {"RangeToANegativeNumber",
         "CTRL_POSITION",
         "1=3--1",
         0,
         true,
         {},
         Fault(TSetFault::BackwardRange, "3--1")},
        {"DashesAfterARange",
         "CTRL_POSITION",
         "1=1-3-",
         0,
         true,
         {},
         Fault(TSetFault::NotAValue, "1-3-")},
        {"ManyDashes",
         "CTRL_POSITION",
         kManyDashesSet.c_str(),
         1,
         false,
         {},
         Fault(TSetFault::NotAValue, kManyDashes)},
        {"BackwardRange",
         "CTRL_POSITION",
         "1=3-1",
         0,
         true,
         {},
         Fault(TSetFault::BackwardRange, "3-1")},
        {"RangeTooLargeToWalk",
         "SET_TILT_FRAMECOUNT",
         "US mode=4-100000000",
         1,
         false,
         {},
         Fault(TSetFault::TooManyValues, "4-100000000")},
        {"RangeOfAllNumbers",
         "SET_TILT_FRAMECOUNT",
         "US mode=-9223372036854775808-9223372036854775807",
         1,
         false,
         {},
         Fault(TSetFault::TooManyValues, "-9223372036854775808-9223372036854775807")},
    }),
    kCaseName);

// The text forms of the rows of channel 3 and 8, DOWN/OFF.
class TableTextTest : public FrameTableTest {
 protected:
  // Rows for channels 3 and 8 with action 2, in that order, with the default addresses.
  TTable Table() const {
    const std::vector<TTableCommand> entries = {{&Command("CTRL_POSITION"), {{3, 8}, {2}}}};
    return CalcTable(entries, kDefaultHost, kDefaultSlave);
  }
};

// The Csv line of channel 3. The parameters field holds "; " but no comma, so with "," as
// delimiter it stays unquoted.
constexpr char kRow3[] =
    "CTRL_POSITION,Control,3 2,RTS channel selection=3; Action=2 (DOWN/OFF),"
    "7F F2 FA FF 00 00 FD FF FA FC FD 08 59,"
    R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFD\x08\x59)";

TEST_F(TableTextTest, CsvHasAHeaderAndOneLinePerRow) {
  const std::string csv = TableText(Table().Rows, TTableFormat::Csv);
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
            "command,category,values,parameters,data_to_send,loxone\n");
  EXPECT_EQ(csv.substr(csv.find('\n') + 1, std::string(kRow3).size() + 1),
            kRow3 + std::string("\n"));
  // The header and two rows, each ending in a newline.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);

  // With ";" for spreadsheets that take "," as the decimal separator, the parameters hold the
  // delimiter and are quoted.
  const std::string semicolon = TableText(Table().Rows, TTableFormat::Csv, ';');
  // The same rows, but now the parameters field holds the delimiter and is the only field quoted.
  EXPECT_NE(semicolon.find("command;category;values;parameters;data_to_send;loxone\n"
                           "CTRL_POSITION;Control;3 2;\"RTS channel selection=3; Action=2 "
                           "(DOWN/OFF)\";7F F2 FA FF 00 00 FD FF FA FC FD 08 59;"),
            std::string::npos)
      << semicolon;

  // With no rows only the header line is written, still ending in a newline.
  EXPECT_EQ(TableText({}, TTableFormat::Csv),
            "command,category,values,parameters,data_to_send,loxone\n");
}

TEST(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
  // A field is quoted only if it holds the delimiter, a double quote, a newline or a carriage
  // return; a delimiter that is not in use, such as "," with ";", needs no quotes.
  EXPECT_EQ(CsvField("plain text", ','), "plain text");
  EXPECT_EQ(CsvField("", ','), "");
  EXPECT_EQ(CsvField("a,b", ','), "\"a,b\"");
  EXPECT_EQ(CsvField("a,b", ';'), "a,b");
  EXPECT_EQ(CsvField("a;b", ';'), "\"a;b\"");
  // An inner double quote is doubled and the whole field is then quoted.
  EXPECT_EQ(CsvField(R"(say "hi")", ','), R"("say ""hi""")");
  EXPECT_EQ(CsvField("two\nlines", ','), "\"two\nlines\"");
  EXPECT_EQ(CsvField("cr\r", ','), "\"cr\r\"");
  // Backslashes are not special in CSV, so the Loxone form passes through as it is.
  EXPECT_EQ(CsvField(R"(\x7F)", ','), R"(\x7F)");
}

// A cell that a spreadsheet would run as a formula is written as text, as OWASP recommends
// against CSV injection: a single quote before it, in double quotes.
TEST(CsvFieldTest, AFieldThatLooksLikeAFormulaIsText) {
  EXPECT_EQ(CsvField("=HYPERLINK(\"http://x\")", ','), R"csv("'=HYPERLINK(""http://x"")")csv");
  // "+1" holds no delimiter, yet it is still quoted once the single quote is put before it.
  EXPECT_EQ(CsvField("+1", ','), "\"'+1\"");
  EXPECT_EQ(CsvField("-2+3", ';'), "\"'-2+3\"");
  EXPECT_EQ(CsvField("@SUM(A1)", ','), "\"'@SUM(A1)\"");
  EXPECT_EQ(CsvField("\tTab", ','), "\"'\tTab\"");
  EXPECT_EQ(CsvField("\rReturn", ','), "\"'\rReturn\"");
  // Only at the start of the field.
  EXPECT_EQ(CsvField("Kitchen = east", ','), "Kitchen = east");
  // "+" here is not the first character, so the field is left as it is.
  EXPECT_EQ(CsvField("Tilt +", ','), "Tilt +");
}

// The channel names are what a user types: as text in CSV and TSV; the other formats show them
// as they are.
TEST_F(TableTextTest, ANameThatLooksLikeAFormulaIsTextInCsvAndTsv) {
  // Naming channels adds a channel_name column after category, as the found lines show; channels 3
  // and 8 are given names that begin with formula characters.
  TChannelNames names;
  names[3] = "=1+1";
  names[8] = "@cmd";
  const TTable table = Table();
  const std::string csv = TableText(table.Rows, TTableFormat::Csv, ',', &names);
  EXPECT_NE(csv.find("\nCTRL_POSITION,Control,\"'=1+1\",3 2,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nCTRL_POSITION,Control,\"'@cmd\",8 2,"), std::string::npos) << csv;
  const std::string tsv = TableText(table.Rows, TTableFormat::Tsv, ',', &names);
  // TSV puts the single quote before the name but, having no quoting, adds no double quotes.
  EXPECT_NE(tsv.find("\nCTRL_POSITION\tControl\t'=1+1\t3 2\t"), std::string::npos) << tsv;
  const std::string markdown = TableText(table.Rows, TTableFormat::Markdown, ',', &names);
  // Markdown shows the name with no quote added.
  EXPECT_NE(markdown.find("| Control | =1+1 | 3 2 |"), std::string::npos) << markdown;
}

// CSV as Excel opens it where a comma is the decimal mark: semicolons, a byte-order mark so that
// it reads UTF-8, and CR LF; the fields quoted as in any CSV.
TEST_F(TableTextTest, ExcelCsvHasSemicolonsAByteOrderMarkAndCrLf) {
  TChannelNames names;
  names[3] =
      "K\xC3\xBC"
      "che; east";
  // The "," passed in is overruled: Excel CSV always uses ";", so the name holding "; " is quoted,
  // while the UTF-8 bytes of the name are kept as they are.
  const std::string excel = TableText(Table().Rows, TTableFormat::ExcelCsv, ',', &names);
  // Channel 8 has no name, so its channel_name cell is empty between two semicolons.
  EXPECT_EQ(excel.substr(0, excel.find("\r\nCTRL_POSITION;Control;;8 2;")),
            "\xEF\xBB\xBF"
            "command;category;channel_name;values;parameters;data_to_send;loxone\r\n"
            "CTRL_POSITION;Control;\"K\xC3\xBC"
            "che; east\";3 2;\"RTS channel selection=3; Action=2 (DOWN/OFF)\";"
            "7F F2 FA FF 00 00 FD FF FA FC FD 08 59;"
            R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFD\x08\x59)");
  EXPECT_EQ(std::count(excel.begin(), excel.end(), '\n'), 3);
  // Three line ends and three carriage returns: each line, the last one included, ends in CR LF.
  EXPECT_EQ(std::count(excel.begin(), excel.end(), '\r'), 3);
  EXPECT_TRUE(excel.ends_with("\r\n"));
}

TEST_F(TableTextTest, TsvAndMarkdownHaveTheSameColumns) {
  const std::string tsv = TableText(Table().Rows, TTableFormat::Tsv);
  // TSV uses the same six columns as Csv, separated by tabs, with nothing quoted.
  EXPECT_EQ(tsv.substr(0, tsv.find("\nCTRL_POSITION\tControl\t8 2\t")),
            std::string("command\tcategory\tvalues\tparameters\tdata_to_send\tloxone\n"
                        "CTRL_POSITION\tControl\t3 2\tRTS channel selection=3; Action=2 "
                        "(DOWN/OFF)\t7F F2 FA FF 00 00 FD FF FA FC FD 08 59\t") +
                R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFD\x08\x59)");

  const std::string markdown = TableText(Table().Rows, TTableFormat::Markdown);
  // Markdown puts the command, the frame and the Loxone form in code spans; the doubled
  // backslashes in the C++ string stand for single backslashes in the output.
  EXPECT_EQ(markdown.substr(0, markdown.find("\n| `CTRL_POSITION` | Control | 8 2")),
            "| command | category | values | parameters | data_to_send | loxone |\n"
            "| --- | --- | --- | --- | --- | --- |\n"
            "| `CTRL_POSITION` | Control | 3 2 | RTS channel selection=3; Action=2 (DOWN/OFF) | "
            "`7F F2 FA FF 00 00 FD FF FA FC FD 08 59` | "
            "`\\x7F\\xF2\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\xFC\\xFD\\x08\\x59` |");
}

// A command whose texts hold everything that a format must take care of.
TEST(TableTextFixtureTest, FieldsThatNeedCareStayInTheirCells) {
  // The text given when the command is constructed shows up as the category column, so it is made
  // to hold a quote and a comma.
  TCommand command("Odd \"group\", too");
  command.MessageName = "ODD|NAME";
  command.Msg = "80";
  command.Len = "0D";
  // The option labels hold a tab, a newline, a pipe, asterisks and brackets, each of which one of
  // the formats has to handle.
  command.AddList("Pick", "1=tab\there;2=line\nbreak;3=a|b *c* [d]", 0);
  const TTable table =
      CalcTable(std::vector<TTableCommand>{{&command, {{1, 2, 3}}}}, kDefaultHost, kDefaultSlave);
  ASSERT_FALSE(table.Error);

  const std::string csv = TableText(table.Rows, TTableFormat::Csv);
  // In CSV the category is quoted with its inner quotes doubled, while the tab stays inside the
  // field.
  EXPECT_NE(csv.find("\nODD|NAME,\"Odd \"\"group\"\", too\",1,Pick=1 (tab\there),"),
            std::string::npos)
      << csv;
  // A newline inside a field stays in it, and the field is quoted.
  EXPECT_NE(csv.find(",\"Pick=2 (line\nbreak)\","), std::string::npos) << csv;

  const std::string tsv = TableText(table.Rows, TTableFormat::Tsv);
  EXPECT_NE(tsv.find("\tPick=1 (tab here)\t"), std::string::npos) << tsv;
  // TSV turns the tab and the newline of a label into spaces so that cells and rows stay apart.
  EXPECT_NE(tsv.find("\tPick=2 (line break)\t"), std::string::npos) << tsv;
  // The header and three rows: no newline from a label survives into the output.
  EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 4);

  const std::string markdown = TableText(table.Rows, TTableFormat::Markdown);
  // Markdown escapes the pipe, the asterisks and the brackets with backslashes.
  EXPECT_NE(
      markdown.find("| ODD\\|NAME | Odd \"group\", too | 3 | Pick=3 (a\\|b \\*c\\* \\[d\\]) |"),
      std::string::npos)
      << markdown;
  EXPECT_NE(markdown.find("| Pick=2 (line break) |"), std::string::npos) << markdown;
  // The header, the separator line and three rows, so the label's newline was turned into a space.
  EXPECT_EQ(std::count(markdown.begin(), markdown.end(), '\n'), 5);
}

}  // namespace
