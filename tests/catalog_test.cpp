/*
 * Checks the command catalogue: splitting text, reading numbers in the option and editor grammars,
 * building list items from "value=label" pieces, and the start value, allowed values, labels and
 * typed text of a parameter. It also checks how TCommand stores parameters, how TListCommands
 * stores and finds commands, and the fifteen built-in commands. A list parameter behaves here
 * exactly as the items ReadOptionItems yields for it. Pieces that reading skips count neither as
 * items for start indices nor as values or labels. The built-in tests share one fixture that fills
 * a fresh list for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "catalog/BuiltInCommands.h"
#include "catalog/NumberText.h"
#include "catalog/OptionList.h"
#include "catalog/ParamValues.h"
#include "catalog/TListCommands.h"
#include "tests/CaseName.h"

namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
  const char* Name;
  std::string Text;
  std::string Delimiter;
  Pieces Expected;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

// Split keeps only non-empty pieces and scans left to right for whole delimiter matches. In
// "a;;;b" with ";;" the first match takes two semicolons, leaving "a" and ";b". An empty delimiter
// never matches, so the text comes back whole unless it is empty.
TEST_P(SplitTest, YieldsNonEmptyPiecesInOrder) {
  EXPECT_EQ(Split(GetParam().Text, GetParam().Delimiter), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    testing::ValuesIn(std::vector<SplitCase>{
        {"EmptyText", "", ";", {}},
        {"DelimitersOnly", ";;;", ";", {}},
        {"LeadingDoubledAndTrailing", ";a;;b;", ";", {"a", "b"}},
        {"EqualPiecesAllKept", "x;x;x", ";", {"x", "x", "x"}},
        {"NoDelimiterGivesWholeText", "a b", ";", {"a b"}},
        {"EmptyDelimiterGivesWholeText", "a;b", "", {"a;b"}},
        {"EmptyTextAndDelimiter", "", "", {}},
        {"BlanksAreKept", " a ; b ", ";", {" a ", " b "}},
        {"MultiCharacterDelimiterMatchedWhole", "a::b:c::", "::", {"a", "b:c"}},
        {"CaseSensitive", "aXbxc", "x", {"aXb", "c"}},
        {"OverlappingDelimiter", "a;;;b", ";;", {"a", ";b"}},
    }),
    kCaseName);

struct NumberCase {
  const char* Name;
  std::string Text;
  std::int32_t Expected;
};

class ReadOptionValueTest : public testing::TestWithParam<NumberCase> {};

// Any text that does not read in full as a 32-bit number gives 0, the same as a real "0". Leading
// blanks are skipped but tabs are not. A sign may come before a $, x, X, 0x or 0X prefix. Hex
// keeps 32 bits as two's complement, so $FFFFFFFF is -1 and 0x80000000 is INT32_MIN, while decimal
// past the int32 range fails.
TEST_P(ReadOptionValueTest, ReadsNumberOrZero) {
  EXPECT_EQ(ReadOptionValue(GetParam().Text), GetParam().Expected);
}

// Hex is judged by its value, not by how many digits it has: $000000001 has nine digits but is 1,
// while $100000000 needs 33 bits and gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, ReadOptionValueTest,
                         testing::ValuesIn(std::vector<NumberCase>{
                             {"Decimal", "42", 42},
                             {"LeadingZeros", "007", 7},
                             {"Plus", "+5", 5},
                             {"Minus", "-5", -5},
                             {"LeadingBlanks", "  12", 12},
                             {"TrailingBlank", "12 ", 0},
                             {"TrailingLetter", "12a", 0},
                             {"Empty", "", 0},
                             {"BlanksOnly", "   ", 0},
                             {"SignOnly", "-", 0},
                             {"LeadingTabIsNotABlank", "\t12", 0},
                             {"DollarHex", "$1F", 31},
                             {"XHex", "x1f", 31},
                             {"UpperXHex", "X1F", 31},
                             {"ZeroXHex", "0x10", 16},
                             {"ZeroUpperXHex", "0X10", 16},
                             {"HexPrefixOnly", "0x", 0},
                             {"DollarOnly", "$", 0},
                             {"BadHexDigit", "$1G", 0},
                             {"NegativeHex", "-$10", -16},
                             {"HexAllBitsIsTwosComplement", "$FFFFFFFF", -1},
                             {"HexHighBit", "0x80000000", INT32_MIN},
                             {"HexTooLarge", "$100000000", 0},
                             {"HexLeadingZerosStillFit", "$000000001", 1},
                             {"DecimalMax", "2147483647", INT32_MAX},
                             {"DecimalMin", "-2147483648", INT32_MIN},
                             {"DecimalTooLarge", "2147483648", 0},
                             {"DecimalFarTooLarge", "99999999999999999999999", 0},
                             {"BlankAfterSign", "- 5", 0},
                         }),
                         kCaseName);

struct EditorTextCase {
  const char* Name;
  std::string Text;
  std::optional<std::int64_t> Expected;
};

class ReadEditorTextTest : public testing::TestWithParam<EditorTextCase> {};

// The spin editor's grammar: a sign and decimal digits only, huge magnitudes held at the limits.
TEST_P(ReadEditorTextTest, ReadsSignAndDecimalDigitsOnly) {
  EXPECT_EQ(ReadEditorText(GetParam().Text), GetParam().Expected);
}

// Blanks, prefixes and a second sign are all rejected and give no value. The limits are symmetric,
// so a huge negative number gives -INT64_MAX, not INT64_MIN.
INSTANTIATE_TEST_SUITE_P(Cases, ReadEditorTextTest,
                         testing::ValuesIn(std::vector<EditorTextCase>{
                             {"Decimal", "42", 42},
                             {"Plus", "+7", 7},
                             {"Minus", "-300", -300},
                             {"Empty", "", std::nullopt},
                             {"SignOnly", "-", std::nullopt},
                             {"NoHexadecimal", "0x10", std::nullopt},
                             {"NoBlanks", " 5", std::nullopt},
                             {"NoSecondSign", "--5", std::nullopt},
                             {"NonAsciiDigit", "\xD9\xA3", std::nullopt},
                             {"HugeIsHeldAtTheLimit", "99999999999999999999", INT64_MAX},
                             {"HugeNegativeIsHeldAtTheLimit", "-99999999999999999999", -INT64_MAX},
                         }),
                         kCaseName);

struct OptionCase {
  const char* Name;
  std::string Options;
  std::vector<TOptionItem> Expected;
};

class ReadOptionItemsTest : public testing::TestWithParam<OptionCase> {};

// Each ';' piece is split at its first '='. The text before it is kept unchanged as the item's
// text and read with ReadOptionValue, and the label runs up to any second '='. A piece with no
// '=', no value text or no label is dropped. A value that does not read gives 0, so " 7" is 7 but
// "7 " is 0.
TEST_P(ReadOptionItemsTest, YieldsItems) {
  EXPECT_EQ(ReadOptionItems(GetParam().Options), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOptionItemsTest,
    testing::ValuesIn(std::vector<OptionCase>{
        {"TwoItems", "0=ON;1=OFF", {{"0", 0, "ON"}, {"1", 1, "OFF"}}},
        {"DefaultWordIsOnlyLabel", "1=US Mode (Default)", {{"1", 1, "US Mode (Default)"}}},
        {"PieceWithoutEqualsSkipped", "0=a;junk;2=c", {{"0", 0, "a"}, {"2", 2, "c"}}},
        {"NothingBeforeEquals", "=a;1=b", {{"1", 1, "b"}}},
        {"NothingAfterEquals", "0=;1=b", {{"1", 1, "b"}}},
        {"ValueNotANumber", "on=Enabled", {{"on", 0, "Enabled"}}},
        {"TwoEqualsLabelBetween", "3=mid=rest", {{"3", 3, "mid"}}},
        {"LeadingBlanksInValue", " 7=seven", {{" 7", 7, "seven"}}},
        {"TrailingBlankInValue", "7 =seven", {{"7 ", 0, "seven"}}},
        {"HexValue", "$10=sixteen", {{"$10", 16, "sixteen"}}},
        {"Empty", "", {}},
    }),
    kCaseName);

TEST(StartValueTest, ListStartsOnItemNumberedDefaultSkippingBadPieces) {
  TCommand command("Test");
  command.AddList("Three pieces", "5=a;broken;9=c", 1);
  command.AddList("Past the end", "0=a;1=b", 2);
  command.AddList("Negative", "0=a", -1);
  command.AddInteger("Below minimum", 4, 255, 0);
  // For a list, Default is an index into the items that survived reading, not a value, so
  // "5=a;broken;9=c" with index 1 gives 9. An index past the end or below 0 gives nothing. An
  // integer's stored default is returned as it is, even below Min, and any other type gives
  // nothing.
  EXPECT_EQ(StartValue(command.GetProperty(0)), 9);
  EXPECT_EQ(StartValue(command.GetProperty(1)), std::nullopt);
  EXPECT_EQ(StartValue(command.GetProperty(2)), std::nullopt);
  EXPECT_EQ(StartValue(command.GetProperty(3)), 0);
  EXPECT_EQ(StartValue(TProperty{"BOOL", "Flag", "", 0, 0, 1}), std::nullopt);
}

// A small parameter of each kind, as the built-in table has them.
const TProperty kChannel{"INTEGER", "RTS channel selection", "", 0, 15, 0};
const TProperty kUsMode{"INTEGER", "US mode", "", 4, 255, 0};
// Equal bounds make a parameter whose bounds do not count, as BoundsCount shows below.
const TProperty kUnbounded{"INTEGER", "Free", "", 5, 5, 0};
const TProperty kAction{
    "LIST", "Action", "1=UP/ON;2=DOWN/OFF;3=STOP;4=Favorite position/light level", 0, 0, 0};
// Its readable items are 7 ("seven") and 0 ("zero", since "x" is not a number); the piece with no
// '=' is dropped.
const TProperty kBroken{"LIST", "Broken", "7=seven;no value;x=zero", 0, 0, 0};
// A type text that is neither INTEGER nor LIST.
const TProperty kUnknownType{"BOOL", "Flag", "", 0, 1, 0};

struct AllowedCase {
  const char* Name;
  TProperty Property;
  std::int64_t Value;
  bool Allowed;
};

class IsAllowedValueTest : public testing::TestWithParam<AllowedCase> {};

// An integer is allowed within Min..Max inclusive only when its bounds count; otherwise any 64-bit
// value passes. A list allows only values equal to one of its items, compared over the full 64
// bits so that 2^32 + 3 does not wrap to 3. Any other type allows nothing.
TEST_P(IsAllowedValueTest, FollowsTheEditorsRule) {
  EXPECT_EQ(IsAllowedValue(GetParam().Property, GetParam().Value), GetParam().Allowed);
}

INSTANTIATE_TEST_SUITE_P(Cases, IsAllowedValueTest,
                         testing::ValuesIn(std::vector<AllowedCase>{
                             {"IntegerLowestBound", kChannel, 0, true},
                             {"IntegerHighestBound", kChannel, 15, true},
                             {"IntegerAboveMaximum", kChannel, 16, false},
                             {"IntegerBelowMinimum", kChannel, -1, false},
                             {"DefaultBelowMinimumIsNotAllowed", kUsMode, 0, false},
                             {"BoundsThatDoNotCountAllowAnything", kUnbounded, -70000, true},
                             {"BoundsThatDoNotCountAllowHuge", kUnbounded,
                              std::numeric_limits<std::int64_t>::max(), true},
                             {"ListOptionValue", kAction, 3, true},
                             {"ListValueOfNoOption", kAction, 0, false},
                             {"ListValueBeyond32Bits", kAction, (std::int64_t{1} << 32) + 3, false},
                             {"ListValueOfTextThatIsNoNumber", kBroken, 0, true},
                             {"ListSkippedPieceGivesNoValue", kBroken, 1, false},
                             {"UnknownTypeAllowsNothing", kUnknownType, 0, false},
                         }),
                         kCaseName);

TEST(ParamValuesTest, BringWithinBoundsOnlyWhereTheyCount) {
  // Bounds count only when Min < Max. In that case clamping holds the value within Min..Max.
  // Otherwise it only narrows the 64-bit value to the 32-bit range, so 2^40 becomes INT32_MAX.
  EXPECT_TRUE(BoundsCount(0, 15));
  EXPECT_FALSE(BoundsCount(5, 5));
  EXPECT_FALSE(BoundsCount(6, 5));
  EXPECT_EQ(BringWithinBounds(20, 0, 15), 15);
  EXPECT_EQ(BringWithinBounds(-3, 4, 255), 4);
  EXPECT_EQ(BringWithinBounds(7, 4, 255), 7);
  EXPECT_EQ(BringWithinBounds(-3, 5, 5), -3);
  EXPECT_EQ(BringWithinBounds(std::int64_t{1} << 40, 5, 5),
            std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(BringWithinBounds(-(std::int64_t{1} << 40), 0, 0),
            std::numeric_limits<std::int32_t>::min());
}

TEST(ParamValuesTest, OptionLabelOfAValue) {
  // Gives the label of the first item with that value. It gives nothing when no item matches or
  // the property is not a list.
  EXPECT_EQ(OptionLabel(kAction, 2), "DOWN/OFF");
  EXPECT_EQ(OptionLabel(kAction, 4), "Favorite position/light level");
  EXPECT_EQ(OptionLabel(kAction, 5), std::nullopt);
  EXPECT_EQ(OptionLabel(kBroken, 0), "zero");
  EXPECT_EQ(OptionLabel(kChannel, 0), std::nullopt);
  // The first of equal values.
  EXPECT_EQ(OptionLabel(TProperty{"LIST", "Twice", "1=first;1=second", 0, 0, 0}, 1), "first");
}

struct ReadValueCase {
  const char* Name;
  TProperty Property;
  std::string Text;
  std::optional<std::int64_t> Expected;
};

class ReadParamValueTest : public testing::TestWithParam<ReadValueCase> {};

TEST_P(ReadParamValueTest, ReadsNumberOrLabel) {
  // Numbers use the parameter grammar: an optional sign, then decimal digits or a 0x/0X hex prefix
  // with hex digits, with no blanks and nothing after. Huge magnitudes are held at ±INT64_MAX. For
  // a list, text that is not a number may instead match a whole label, ignoring letter case. A
  // number is still read even when no item has it.
  EXPECT_EQ(ReadParamValue(GetParam().Property, GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadParamValueTest,
                         testing::ValuesIn(std::vector<ReadValueCase>{
                             {"Decimal", kChannel, "12", 12},
                             {"Hexadecimal", kChannel, "0x1f", 31},
                             {"HexadecimalCapitalX", kChannel, "0XFF", 255},
                             {"Negative", kChannel, "-1", -1},
                             {"Plus", kChannel, "+7", 7},
                             {"NotANumber", kChannel, "abc", std::nullopt},
                             {"Empty", kChannel, "", std::nullopt},
                             {"HexPrefixAlone", kChannel, "0x", std::nullopt},
                             {"TwoSigns", kChannel, "--1", std::nullopt},
                             {"SignAfterHexPrefix", kChannel, "0x-1", std::nullopt},
                             {"TrailingBlank", kChannel, "1 ", std::nullopt},
                             {"LeadingBlank", kChannel, " 1", std::nullopt},
                             {"HugeIsHeldAtTheLimit", kChannel, "99999999999999999999",
                              std::numeric_limits<std::int64_t>::max()},
                             {"HugeNegative", kChannel, "-99999999999999999999",
                              -std::numeric_limits<std::int64_t>::max()},
                             {"LabelOfIntegerIsNoValue", kChannel, "STOP", std::nullopt},
                             {"Label", kAction, "STOP", 3},
                             {"LabelLetterCaseIgnored", kAction, "down/off", 2},
                             {"LabelWithBlanks", kAction, "favorite POSITION/light level", 4},
                             {"NumberStillReadForList", kAction, "2", 2},
                             {"NumberOfNoOptionStillRead", kAction, "9", 9},
                             {"PartOfALabel", kAction, "UP", std::nullopt},
                             {"LabelWithBlankAround", kAction, " STOP", std::nullopt},
                         }),
                         kCaseName);

TEST(TCommandTest, AddsParametersInOrderWithTheirFields) {
  TCommand command("Control");
  EXPECT_EQ(command.Category, "Control");
  EXPECT_EQ(command.PropertyCount(), 0);
  // AddInteger stores an empty option text and AddList stores zero bounds. Both append, so
  // property indexes follow the order of the calls.
  command.AddInteger("Count", 4, 255, 0);
  command.AddList("Action", "0=a;1=b", 1);
  ASSERT_EQ(command.PropertyCount(), 2);
  EXPECT_EQ(command.GetProperty(0), (TProperty{"INTEGER", "Count", "", 4, 255, 0}));
  EXPECT_EQ(command.GetProperty(1), (TProperty{"LIST", "Action", "0=a;1=b", 0, 0, 1}));
}

TEST(TCommandTest, IndexOutsideRangeThrows) {
  TCommand command("Control");
  command.AddInteger("Count", 0, 1, 0);
  // GetProperty throws std::out_of_range for an index past the end and for a negative one.
  EXPECT_THROW(command.GetProperty(1), std::out_of_range);
  EXPECT_THROW(command.GetProperty(-1), std::out_of_range);
}

TEST(TListCommandsTest, KeepsCommandsInPlaceAsTheListGrows) {
  TListCommands commands;
  TCommand& first = commands.Add("Setting");
  first.MessageName = "FIRST";
  // The reference returned by the first Add still points at the same command after 100 more
  // additions, so growing the list never moves its commands.
  for (int i = 0; i < 100; ++i) commands.Add("Status");
  EXPECT_EQ(commands.Count(), 101);
  EXPECT_EQ(&commands.Items(0), &first);
  EXPECT_EQ(commands.Items(0).MessageName, "FIRST");
  EXPECT_THROW(commands.Items(101), std::out_of_range);
  EXPECT_THROW(commands.Items(-1), std::out_of_range);
}

TEST(TListCommandsTest, ConstListHandsOutConstCommands) {
  // Checked at compile time: through a const list, Items and Find give only const access.
  static_assert(
      std::is_same_v<decltype(std::declval<const TListCommands&>().Items(0)), const TCommand&>);
  static_assert(std::is_same_v<decltype(std::declval<TListCommands&>().Items(0)), TCommand&>);
  static_assert(
      std::is_same_v<decltype(std::declval<const TListCommands&>().Find("")), const TCommand*>);
}

TEST(TListCommandsTest, FindsByMessageNameExactSpellingFirst) {
  TListCommands commands;
  for (const char* name : {"CTRL_POSITION", "Mixed_Case", "MIXED_CASE"}) {
    commands.Add("Control").MessageName = name;
  }
  // Without an exact spelling, letter case is ignored and the first such match is taken, as
  // "ctrl_Position" shows.
  EXPECT_EQ(commands.Find("CTRL_POSITION"), &commands.Items(0));
  EXPECT_EQ(commands.Find("ctrl_Position"), &commands.Items(0));
  // Letter case counts only when no command is spelled exactly so.
  EXPECT_EQ(commands.Find("MIXED_CASE"), &commands.Items(2));
  EXPECT_EQ(commands.Find("Mixed_Case"), &commands.Items(1));
  EXPECT_EQ(commands.Find("mixed_case"), &commands.Items(1));
  // A prefix of a name, an empty name and an empty list all give null.
  EXPECT_EQ(commands.Find("CTRL_POSITIO"), nullptr);
  EXPECT_EQ(commands.Find(""), nullptr);
  EXPECT_EQ(TListCommands().Find("CTRL_POSITION"), nullptr);
}

class BuiltInCommandsTest : public testing::Test {
 protected:
  // Each test gets a fresh list holding the built-in commands once. Find throws instead of
  // returning null, so a renamed command fails the test at once.
  BuiltInCommandsTest() { AddBuiltInCommands(commands_); }

  const TCommand& Find(const std::string& name) const {
    const TCommand* command = commands_.Find(name);
    if (command == nullptr) throw std::invalid_argument(name);
    return *command;
  }

  TListCommands commands_;
};

// Name, category, message code, length code and parameter count, in catalogue order: the codes
// are the first two bytes of every frame.
TEST_F(BuiltInCommandsTest, ListsTheFifteenCommandsInOrderWithTheirCodes) {
  struct Row {
    std::string Name, Category, Msg, Len;
    std::int32_t Parameters;
  };
  const std::vector<Row> expected = {
      {"SET_CHANNEL_MODE", "Setting", "90", "0F", 4},
      {"SET_TILT_FRAMECOUNT", "Setting", "91", "0E", 3},
      {"SET_DIM_FRAMECOUNT", "Setting", "92", "0D", 2},
      {"SET_SUN_AUTO", "Setting", "93", "0D", 2},
      {"ST_DCT_LOCK", "Setting", "94", "0C", 2},
      {"SET_CHANNEL", "Setting", "97", "0C", 1},
      {"SET_OPEN_PROG", "Setting", "98", "0C", 1},
      {"SET_IP", "Setting", "9A", "0C", 1},
      {"CTRL_POSITION", "Control", "80", "0D", 2},
      {"CTRL_TILT", "Control", "81", "0E", 3},
      {"CTRL_DIM", "Control", "82", "0E", 3},
      {"GET_CHANNEL_MODE", "Status", "A0", "0C", 1},
      {"GET_TILT_FRAMECOUNT", "Status", "A1", "0C", 1},
      {"GET_DIM_FRAMECOUNT", "Status", "A2", "0C", 1},
      {"GET_DCT_LOCK", "Status", "A4", "0B", 0},
  };
  ASSERT_EQ(commands_.Count(), static_cast<std::int32_t>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TCommand& command = commands_.Items(static_cast<std::int32_t>(i));
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(command.MessageName, expected[i].Name);
    EXPECT_EQ(command.Category, expected[i].Category);
    EXPECT_EQ(command.Msg, expected[i].Msg);
    EXPECT_EQ(command.Len, expected[i].Len);
    EXPECT_EQ(command.PropertyCount(), expected[i].Parameters);
  }
}

TEST_F(BuiltInCommandsTest, CodesAreDistinctAndLengthsFollowTheParametersButOne) {
  std::set<std::string> codes;
  for (std::int32_t i = 0; i < commands_.Count(); ++i) {
    const TCommand& command = commands_.Items(i);
    SCOPED_TRACE(command.MessageName);
    EXPECT_TRUE(codes.insert(command.Msg).second);
    // The length code is 11 plus the parameter count, written in hex. CTRL_POSITION has 2
    // parameters and Len 0D, which is 13; the "$" makes ReadOptionValue read the code as hex.
    const std::int32_t expectedLen = 11 + command.PropertyCount();
    // The device takes ST_DCT_LOCK with one byte less than its two parameters suggest.
    EXPECT_EQ(ReadOptionValue("$" + command.Len),
              command.MessageName == "ST_DCT_LOCK" ? expectedLen - 1 : expectedLen);
  }
}

TEST_F(BuiltInCommandsTest, EveryParameterIsWellFormedAndStartsOnAByte) {
  for (std::int32_t i = 0; i < commands_.Count(); ++i) {
    const TCommand& command = commands_.Items(i);
    for (std::int32_t p = 0; p < command.PropertyCount(); ++p) {
      const TProperty& property = command.GetProperty(p);
      SCOPED_TRACE(command.MessageName + " / " + property.Name);
      // List parameters have zero bounds and at least two items. Integer parameters have no
      // options and bounds that count, with Max at most 255, so every start value fits in one
      // frame byte.
      if (property.Type == kTypeList) {
        EXPECT_EQ(property.Min, 0);
        EXPECT_EQ(property.Max, 0);
        EXPECT_GE(ReadOptionItems(property.Options).size(), 2u);
      } else {
        ASSERT_EQ(property.Type, kTypeInteger);
        EXPECT_TRUE(property.Options.empty());
        EXPECT_LT(property.Min, property.Max);
        EXPECT_LE(property.Max, 255);
      }
      const std::optional<std::int32_t> start = StartValue(property);
      ASSERT_TRUE(start.has_value());
      EXPECT_GE(*start, 0);
      EXPECT_LE(*start, 255);
    }
    // Every command but the two dry-contact ones starts with the channel.
    if (command.MessageName != "ST_DCT_LOCK" && command.MessageName != "GET_DCT_LOCK") {
      SCOPED_TRACE(command.MessageName);
      ASSERT_GE(command.PropertyCount(), 1);
      EXPECT_EQ(command.GetProperty(0),
                (TProperty{"INTEGER", "RTS channel selection", "", 0, 15, 0}));
    }
  }
}

TEST_F(BuiltInCommandsTest, CategoriesOccurAsListed) {
  std::map<std::string, int> counts;
  for (std::int32_t i = 0; i < commands_.Count(); ++i) ++counts[commands_.Items(i).Category];
  // 8 + 3 + 4 = 15 commands, matching the catalogue table above.
  EXPECT_EQ(counts, (std::map<std::string, int>{{"Setting", 8}, {"Control", 3}, {"Status", 4}}));
}

TEST_F(BuiltInCommandsTest, DefaultsBelowTheMinimumAreStoredAsZero) {
  const std::vector<std::pair<std::string, std::int32_t>> below = {
      {"SET_TILT_FRAMECOUNT", 1},
      {"SET_TILT_FRAMECOUNT", 2},
      {"SET_DIM_FRAMECOUNT", 1},
      {"CTRL_TILT", 2},
      {"CTRL_DIM", 2},
  };
  // These integer parameters store 0 as their default although Min is above 0. StartValue returns
  // that 0 unchanged rather than the minimum.
  for (const auto& [name, index] : below) {
    const TProperty& property = Find(name).GetProperty(index);
    SCOPED_TRACE(name + " / " + property.Name);
    EXPECT_EQ(property.Default, 0);
    EXPECT_GT(property.Min, 0);
  }
  EXPECT_EQ(Find("SET_TILT_FRAMECOUNT").GetProperty(1),
            (TProperty{"INTEGER", "US mode", "", 4, 255, 0}));
  EXPECT_EQ(Find("SET_TILT_FRAMECOUNT").GetProperty(2),
            (TProperty{"INTEGER", "CE mode", "", 2, 13, 0}));
  EXPECT_EQ(Find("CTRL_TILT").GetProperty(2),
            (TProperty{"INTEGER", "Tilting value", "", 1, 127, 0}));
}

TEST_F(BuiltInCommandsTest, ListParametersStartOnTheirDefaultItems) {
  const TCommand& mode = Find("SET_CHANNEL_MODE");
  EXPECT_EQ(mode.GetProperty(1),
            (TProperty{"LIST", "Mode", "0=CE Mode;1=US Mode (Default)", 0, 0, 1}));
  EXPECT_EQ(mode.GetProperty(2), (TProperty{"LIST", "Rolling/Tilting mode",
                                            "0=Rolling Mode (Default);1=Tilting Mode", 0, 0, 0}));
  EXPECT_EQ(mode.GetProperty(3),
            (TProperty{"LIST", "MODULIS mode", "0=Normal Mode;1=Modulis Mode (Default)", 0, 0, 1}));
  // In every list of SET_CHANNEL_MODE the start item is the one labelled "(Default)".
  for (std::int32_t p = 1; p < 4; ++p) {
    const std::vector<TOptionItem> items = ReadOptionItems(mode.GetProperty(p).Options);
    // at() throws if the stored Default is not a valid item index, which fails the test instead of
    // reading out of range.
    EXPECT_TRUE(items.at(mode.GetProperty(p).Default).Label.ends_with("(Default)"));
  }

  const TProperty& action = Find("CTRL_POSITION").GetProperty(1);
  EXPECT_EQ(action.Options, "1=UP/ON;2=DOWN/OFF;3=STOP;4=Favorite position/light level");
  // StartValue gives 1, the value of UP/ON, which is also the action the worked frame example
  // uses.
  EXPECT_EQ(StartValue(action), 1);
}

TEST_F(BuiltInCommandsTest, DryContactCommands) {
  const TCommand& lock = Find("ST_DCT_LOCK");
  ASSERT_EQ(lock.PropertyCount(), 2);
  EXPECT_EQ(lock.GetProperty(0).Type, kTypeList);
  EXPECT_EQ(lock.GetProperty(0).Name, "Inputs");
  const std::vector<TOptionItem> inputs = ReadOptionItems(lock.GetProperty(0).Options);
  ASSERT_EQ(inputs.size(), 6u);
  // The input item values run from 0 to 5 in order, so each item's index and value are the same.
  for (std::size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(inputs[i].Value, std::int32_t(i));
  EXPECT_EQ(inputs[0].Label, "All dry contact inputs");
  EXPECT_EQ(inputs[5].Label, "dry contact #5");
  EXPECT_EQ(lock.GetProperty(1), (TProperty{"LIST", "Status", "0=Unlock;1=Lock", 0, 0, 0}));
  EXPECT_EQ(Find("GET_DCT_LOCK").PropertyCount(), 0);
}

TEST_F(BuiltInCommandsTest, DescriptionsUseBareLineFeeds) {
  EXPECT_EQ(Find("SET_CHANNEL_MODE").Description,
            "Configure application modes:\n\n- CE/US ergonomics\n- Rolling/Tilting mode\n"
            "- MODULIS mode");
  EXPECT_EQ(Find("CTRL_POSITION").Description,
            "Move UP / Light ON\nMove DOWN / Light OFF\nSTOP movement\nMove to favorite position "
            "/ Switch light ON with favorite light level");
  // Line breaks are bare \n in every built-in description, not just the two checked above.
  for (std::int32_t i = 0; i < commands_.Count(); ++i) {
    EXPECT_EQ(commands_.Items(i).Description.find('\r'), std::string::npos);
  }
}

TEST_F(BuiltInCommandsTest, AppendsWithoutClearing) {
  // A second call appends another fifteen commands instead of replacing the list. The copies are
  // separate objects, with index 15 starting the second set.
  AddBuiltInCommands(commands_);
  ASSERT_EQ(commands_.Count(), 30);
  EXPECT_EQ(commands_.Items(15).MessageName, "SET_CHANNEL_MODE");
  EXPECT_NE(&commands_.Items(15), &commands_.Items(0));
}

}  // namespace
