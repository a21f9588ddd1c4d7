/*
 * Tests the channel-names reader, writer and single-name check, and the channel_name column they
 * feed into the command table. ReadChannelNames turns file text into TChannelNames, or into a
 * TNamesError that carries a fault and a line; DescribeNamesError and DescribeNamesFault turn that
 * error into the user's message. ChannelNamesText writes names back, and every accepted case must
 * read back unchanged. CheckChannelName applies the same rules to one typed name. The column tests
 * build a small table with CalcTable from the built-in catalog, then check RowChannel,
 * RowChannelName and TableText in CSV, TSV and Markdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"
#include "calc/ResultText.h"
#include "calc/TableText.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"

namespace {

// Names by channel, the others empty.
TChannelNames Names(const std::vector<std::pair<std::size_t, std::string>>& named) {
  // Channels not listed keep their default value. A channel listed twice keeps its last name,
  // because each pair is assigned in turn.
  TChannelNames names;
  for (const auto& [channel, name] : named) names[channel] = name;
  return names;
}

// A count of zero or less gives the empty string. The cases use it for exact character counts: 64
// copies of a two-byte sequence make 128 bytes but 64 characters.
std::string Repeated(const std::string& text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// Name labels the case. Expected is the whole name table that Text must produce.
struct ReadCase {
  const char* Name;
  std::string Text;
  TChannelNames Expected;
};

class ReadChannelNamesTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadChannelNamesTest, ReadsTheNamesAndWritesThemBack) {
  // Each case is read twice: once from its own text and once from what the writer makes of the
  // result.
  const TChannelNamesReading reading = ReadChannelNames(GetParam().Text);
  // The streamed message is only built when the assertion fails, so *reading.Error is only
  // dereferenced when an error is present.
  ASSERT_FALSE(reading.Error) << DescribeNamesError(*reading.Error, "names.txt");
  EXPECT_EQ(reading.Names, GetParam().Expected);

  // What the writer makes of them reads back to the same names.
  const TChannelNamesReading again = ReadChannelNames(ChannelNamesText(reading.Names));
  // A failure here means the writer produced text that its own reader refuses, for example a name
  // it should have left out.
  ASSERT_FALSE(again.Error) << DescribeNamesError(*again.Error, "written");
  // The second read is compared with the first reading, not with Expected. Trimming and comment
  // handling must therefore give the same names when applied again to the writer's output.
  EXPECT_EQ(again.Names, reading.Names);
}

// The byte-order mark is dropped only at the very start of the file; after "3," it stays part of
// the name. "03" reads as channel 3. An empty file, or one holding only the mark, gives no names
// and no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadChannelNamesTest,
    testing::ValuesIn(std::vector<ReadCase>{
        {"CommaAndTab", "3,Living room left\n4\tKitchen\n",
         Names({{3, "Living room left"}, {4, "Kitchen"}})},
        {"ByteOrderMarkAndCrLf",
         "\xEF\xBB\xBF"
         "0,Hall\r\n15,Garage\r\n",
         Names({{0, "Hall"}, {15, "Garage"}})},
        {"CommentsAndBlankLinesLeftOut", "# Ground floor\n\n   \n\t# indented comment\n1,Office\n",
         Names({{1, "Office"}})},
        {"BlanksAroundNumberAndNameIgnored", "  2 ,  Dining room  \n 5\t\tStudy\n",
         Names({{2, "Dining room"}, {5, "Study"}})},
        // Not at the start of the file: the name's own first character, kept, as it shows.
        {"NameStartingWithZeroWidthNoBreakSpace", "3,\xEF\xBB\xBFKitchen\n",
         Names({{3, "\xEF\xBB\xBFKitchen"}})},
        {"CommentOfUtf8",
         "# K\xC3\xBC"
         "che\n4,K\xC3\xBC"
         "che\n",
         Names({{4,
                 "K\xC3\xBC"
                 "che"}})},
        {"CommaAndHashInsideTheName", "5,Left, east window #2\n",
         Names({{5, "Left, east window #2"}})},
        {"LastLineWithoutLineEnd", "7,Garage", Names({{7, "Garage"}})},
        {"LeadingZeros", "03,Bath", Names({{3, "Bath"}})},
        {"NamesInAnyLanguage", "3,Wohnzimmer l\xC3\xA4nks\n4,\xE5\xAE\xA2\xE5\x8E\x85\n",
         Names({{3, "Wohnzimmer l\xC3\xA4nks"}, {4, "\xE5\xAE\xA2\xE5\x8E\x85"}})},
        {"EntitiesKeptAsTyped", "6,Tom & Jerry <\"1\">\n", Names({{6, "Tom & Jerry <\"1\">"}})},
        // 64 characters of two bytes each.
        {"LongestName", "9," + Repeated("\xC3\xA4", 64), Names({{9, Repeated("\xC3\xA4", 64)}})},
        {"Empty", "", TChannelNames{}},
        {"OnlyAByteOrderMark", "\xEF\xBB\xBF", TChannelNames{}},
    }),
    kCaseName);

// Line is 1-based and counts blank and comment lines. It is 0 for faults of the whole file
// (UTF-16, too large), whose messages then have no "line" part.
struct RefusedCase {
  const char* Name;
  std::string Text;
  TNamesFault Fault;
  std::size_t Line;
  std::string Message;  // As the command line says it for the file "names.txt".
};

class RefusedNamesTest : public testing::TestWithParam<RefusedCase> {};

// The reader is all or nothing: any fault leaves Names empty, even when earlier lines were valid.
TEST_P(RefusedNamesTest, RefusesTheFileWithTheLineAndWhatIsWrong) {
  const RefusedCase& c = GetParam();
  const TChannelNamesReading reading = ReadChannelNames(c.Text);
  ASSERT_TRUE(reading.Error);
  EXPECT_EQ(reading.Error->Fault, c.Fault);
  EXPECT_EQ(reading.Error->Line, c.Line);
  EXPECT_EQ(DescribeNamesError(*reading.Error, "names.txt"), c.Message);
  // Nothing is taken from a refused file.
  EXPECT_EQ(reading.Names, TChannelNames{});
}

// Messages give positions in characters within the name, counting from 1. For example, "Kitchen "
// is 8 characters, so the override after it is at position 9. A blank is no separator. Negative
// and hexadecimal numbers are "not a number", not out of range. A 20-digit number is reported as
// typed rather than as an overflowed value. "03" after "3" counts as the same channel.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNamesTest,
    testing::ValuesIn(std::vector<RefusedCase>{
        {"NoSeparator", "1,Office\n# next\nKitchen\n", TNamesFault::NoSeparator, 3,
         "channel names \"names.txt\", line 3: \"Kitchen\" has no comma or tab after the channel "
         "number, as in \"3,Living room left\""},
        {"BlankIsNoSeparator", "3 Kitchen", TNamesFault::NoSeparator, 1,
         "channel names \"names.txt\", line 1: \"3 Kitchen\" has no comma or tab after the "
         "channel number, as in \"3,Living room left\""},
        {"NotANumber", "x3,Kitchen", TNamesFault::NotAChannelNumber, 1,
         "channel names \"names.txt\", line 1: channel \"x3\" is not a number: give a channel "
         "from 0 to 15"},
        {"NoNumber", "\n , Kitchen", TNamesFault::NotAChannelNumber, 2,
         "channel names \"names.txt\", line 2: the line has no channel number before its comma "
         "or tab"},
        {"Negative", "-1,Kitchen", TNamesFault::NotAChannelNumber, 1,
         "channel names \"names.txt\", line 1: channel \"-1\" is not a number: give a channel "
         "from 0 to 15"},
        {"Hexadecimal", "0x3,Kitchen", TNamesFault::NotAChannelNumber, 1,
         "channel names \"names.txt\", line 1: channel \"0x3\" is not a number: give a channel "
         "from 0 to 15"},
        {"AboveTheChannels", "16,Kitchen", TNamesFault::ChannelOutOfRange, 1,
         "channel names \"names.txt\", line 1: channel 16 is no channel of the transmitter: "
         "give a channel from 0 to 15"},
        {"HugeNumberShownAsTyped", "99999999999999999999,Kitchen", TNamesFault::ChannelOutOfRange,
         1,
         "channel names \"names.txt\", line 1: channel 99999999999999999999 is no channel of the "
         "transmitter: give a channel from 0 to 15"},
        {"ChannelTwice", "3,Kitchen\r\n\r\n03,Hall\r\n", TNamesFault::ChannelTwice, 3,
         "channel names \"names.txt\", line 3: channel 3 is named on line 1 already; give each "
         "channel one line"},
        {"EmptyName",
         "\xEF\xBB\xBF"
         "1,Office\r\n2,\r\n",
         TNamesFault::EmptyName, 2,
         "channel names \"names.txt\", line 2: channel 2 has an empty name; leave the line out "
         "for a channel without a name"},
        {"BlankName", "2\t   ", TNamesFault::EmptyName, 1,
         "channel names \"names.txt\", line 1: channel 2 has an empty name; leave the line out "
         "for a channel without a name"},
        {"NameOf65Characters", "4," + Repeated("\xC3\xA4", 65), TNamesFault::NameTooLong, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 has 65 characters; at most "
         "64 are allowed"},
        {"ControlCharacter",
         "4,Kit\x07"
         "chen",
         TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds control character "
         "U+0007 at position 4"},
        {"CarriageReturnInsideTheLine", "4,Kit\rchen\r\n", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds control character "
         "U+000D at position 4"},
        {"TabInsideTheName", "4,Kit\tchen", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds control character "
         "U+0009 at position 4"},
        {"Delete", "4,\xC3\xA4\x7F", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds control character "
         "U+007F at position 2"},
        {"ControlCharacterOfLatin1", "4,a\xC2\x85", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds control character "
         "U+0085 at position 2"},
        {"Windows1252", "4,Caf\xE9", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds byte E9 at position "
         "4, which is not UTF-8: save the file as UTF-8"},
        {"Overlong", "4,\xC0\xAF", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds byte C0 at position "
         "1, which is not UTF-8: save the file as UTF-8"},
        {"Surrogate", "4,a\xED\xA0\x80", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds byte ED at position "
         "2, which is not UTF-8: save the file as UTF-8"},
        {"CutCharacter", "4,ab\xE2\x82", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds byte E2 at position "
         "3, which is not UTF-8: save the file as UTF-8"},
        {"AboveUnicode", "4,\xF4\x90\x80\x80", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds byte F4 at position "
         "1, which is not UTF-8: save the file as UTF-8"},
        {"NonCharacter", "4,a\xEF\xBF\xBF", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 4 holds U+FFFF at position "
         "2, which is no character"},
        {"NameOfInvisibleCharactersOnly", "3,\xE2\x80\x8B\xEF\xBB\xBF", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 3 holds only invisible "
         "characters, the first U+200B at position 1"},
        {"NameOfNoBreakSpacesOnly", "3,\xC2\xA0\xC2\xA0", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 3 holds only invisible "
         "characters, the first U+00A0 at position 1"},
        {"NameWithRightToLeftOverride",
         "3,Kitchen \xE2\x80\xAE"
         "evil",
         TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 3 holds bidirectional control "
         "U+202E at position 9, which reorders the text"},
        {"NameWithAnIsolate", "3,\xE2\x81\xA6Kitchen\xE2\x81\xA9", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 3 holds bidirectional control "
         "U+2066 at position 1, which reorders the text"},
        {"NameWithARightToLeftMark", "3,Kitchen\xE2\x80\x8F", TNamesFault::Characters, 1,
         "channel names \"names.txt\", line 1: the name of channel 3 holds bidirectional control "
         "U+200F at position 8, which reorders the text"},
        // A file that Notepad saved as "Unicode", with or without its byte-order mark.
        {"Utf16LittleEndian",
         std::string("\xFF\xFE"
                     "3\0,\0K\0\n\0",
                     10),
         TNamesFault::Utf16, 0,
         "channel names \"names.txt\": the file is UTF-16 text: save it as UTF-8 (in Notepad, "
         "\"Save as\" with the encoding \"UTF-8\")"},
        {"Utf16BigEndian",
         std::string("\xFE\xFF\0"
                     "3\0,\0K\0\n",
                     10),
         TNamesFault::Utf16, 0,
         "channel names \"names.txt\": the file is UTF-16 text: save it as UTF-8 (in Notepad, "
         "\"Save as\" with the encoding \"UTF-8\")"},
        {"Utf16WithoutItsMark", std::string("3\0,\0K\0\n\0", 8), TNamesFault::Utf16, 0,
         "channel names \"names.txt\": the file is UTF-16 text: save it as UTF-8 (in Notepad, "
         "\"Save as\" with the encoding \"UTF-8\")"},
        // Left out, but the file is refused as a whole when it is not UTF-8.
        {"CommentNotUtf8",
         "1,Hall\n# K\xFC"
         "che\n3,Office\n",
         TNamesFault::LineNotUtf8, 2,
         "channel names \"names.txt\", line 2: the line holds byte FC at position 4, which is "
         "not UTF-8: save the file as UTF-8"},
        {"TooLarge", std::string(kMaxChannelNamesBytes + 1, '\n'), TNamesFault::TooLarge, 0,
         "channel names \"names.txt\": the file has more than 1048576 bytes; a names file holds "
         "one short line per channel"},
    }),
    kCaseName);

// This forms a boundary pair with the TooLarge case above: exactly kMaxChannelNamesBytes is read,
// while one byte more is refused, and the expected message gives the limit as 1048576.
TEST(ReadChannelNamesTest, TheLargestFileIsRead) {
  std::string text = "3,Kitchen\n";
  // The text is padded with newlines up to the limit. These become blank lines, which are left
  // out, so only channel 3 is named.
  text.resize(kMaxChannelNamesBytes, '\n');
  const TChannelNamesReading reading = ReadChannelNames(text);
  EXPECT_FALSE(reading.Error);
  EXPECT_EQ(reading.Names[3], "Kitchen");
}

TEST(ChannelNamesTextTest, WritesACommentAndOneLinePerNamedChannel) {
  // The writer trims each name and skips any that are empty once trimmed, like channel 7. It
  // writes channels in ascending order after a header comment. A comma inside a name is not
  // quoted, because the reader takes everything after the first separator as the name.
  TChannelNames names = Names({{0, "Hall"}, {3, "  Living room left "}, {15, "Caf\xC3\xA9, east"}});
  names[7] = "   ";  // No name once trimmed.
  const std::string text = ChannelNamesText(names);
  EXPECT_EQ(text,
            "# Channel names: the channel (0 to 15), a comma, its name\n"
            "0,Hall\n"
            "3,Living room left\n"
            "15,Caf\xC3\xA9, east\n");
  // The written text reads back to the trimmed names, not to the names as given.
  const TChannelNamesReading reading = ReadChannelNames(text);
  ASSERT_FALSE(reading.Error);
  EXPECT_EQ(reading.Names,
            Names({{0, "Hall"}, {3, "Living room left"}, {15, "Caf\xC3\xA9, east"}}));
  // With no names at all, only the header comment is written.
  EXPECT_EQ(ChannelNamesText({}), "# Channel names: the channel (0 to 15), a comma, its name\n");
}

// A name typed for one channel, as a window checks it before it keeps or saves it.
TEST(CheckChannelNameTest, RefusesWhatTheFileWouldNotHold) {
  // A result of nullopt means the name is accepted. Unlike a file line such as "2,", an empty or
  // blank typed name is accepted and simply means no name.
  EXPECT_FALSE(CheckChannelName(3, "Living room left"));
  EXPECT_FALSE(CheckChannelName(3, ""));      // No name.
  EXPECT_FALSE(CheckChannelName(3, "  \t"));  // No name either, once trimmed.
  // Length is counted after trimming: 68 characters are typed but 64 are kept, which is the limit.
  EXPECT_FALSE(CheckChannelName(3, "  " + std::string(64, 'x') + "  "));

  // DescribeNamesFault gives the message without the file name and line prefix that
  // DescribeNamesError adds.
  const std::optional<TNamesError> tooLong = CheckChannelName(3, std::string(65, 'x'));
  ASSERT_TRUE(tooLong);
  EXPECT_EQ(tooLong->Fault, TNamesFault::NameTooLong);
  EXPECT_EQ(DescribeNamesFault(*tooLong),
            "the name of channel 3 has 65 characters; at most 64 are allowed");

  // The newline is the second character, so it is reported at position 2 as U+000A.
  const std::optional<TNamesError> control = CheckChannelName(12, "a\nb");
  ASSERT_TRUE(control);
  EXPECT_EQ(DescribeNamesFault(*control),
            "the name of channel 12 holds control character U+000A at position 2");
  // What shows nothing, or shows in another order than it reads.
  const std::optional<TNamesError> invisible = CheckChannelName(5, " \xE2\x80\x8B ");
  // Positions count from the trimmed name. The invisible character is second as typed, but with
  // the blank before it trimmed it is reported at position 1.
  ASSERT_TRUE(invisible);
  EXPECT_EQ(
      DescribeNamesFault(*invisible),
      "the name of channel 5 holds only invisible characters, the first U+200B at position 1");
  // A bidirectional control is refused even when visible text follows it, unlike the invisible
  // characters below.
  const std::optional<TNamesError> bidi = CheckChannelName(5,
                                                           "\xE2\x80\xAE"
                                                           "evil");
  ASSERT_TRUE(bidi);
  EXPECT_EQ(DescribeNamesFault(*bidi),
            "the name of channel 5 holds bidirectional control U+202E at position 1, which "
            "reorders the text");
  // A character that shows nothing beside one that shows is no fault.
  EXPECT_FALSE(CheckChannelName(5, "\xEF\xBB\xBFKitchen"));
  // A soft hyphen between visible letters is accepted. An invisible character is only a fault when
  // the whole name consists of them.
  EXPECT_FALSE(CheckChannelName(5,
                                "Kit\xC2\xAD"
                                "chen"));  // A soft hyphen.
  // Typed rather than read from a file: no advice on how to save it.
  const std::optional<TNamesError> notUtf8 = CheckChannelName(1, "\xFF");
  // A lone 0xFF byte is not UTF-8, and it is reported as a byte at position 1.
  ASSERT_TRUE(notUtf8);
  EXPECT_EQ(DescribeNamesFault(*notUtf8),
            "the name of channel 1 holds byte FF at position 1, which is not UTF-8");
}

// CTRL_POSITION with channels {3, 8} and action {2} gives one row per channel, and GET_DCT_LOCK
// gives one row with no channel: three rows in all, as the test below asserts.
class ChannelNameColumnTest : public testing::Test {
 protected:
  // Channel 3 and 8 of CTRL_POSITION, DOWN/OFF, and GET_DCT_LOCK, which has no channel.
  ChannelNameColumnTest()
      : table_(
            CalcTable(std::vector<TTableCommand>{{BuiltIn().Find("CTRL_POSITION"), {{3, 8}, {2}}},
                                                 {BuiltIn().Find("GET_DCT_LOCK"), {}}},
                      kDefaultHost, kDefaultSlave)) {}

  // Built once in the constructor. Each test checks Error before it uses Rows.
  const TTable table_;
  // Channel 8 has no name; the name of channel 3 holds what each format must take care of.
  const TChannelNames names_ = Names({{3, "Left, \"east\" | *1*"}, {5, "Hall"}});
};

TEST_F(ChannelNameColumnTest, EveryRowGetsItsChannelsNameOrNothing) {
  ASSERT_FALSE(table_.Error);
  ASSERT_EQ(table_.Rows.size(), 3u);
  // RowChannel returns an optional. GET_DCT_LOCK's row has none.
  EXPECT_EQ(RowChannel(table_.Rows[0]), 3);
  EXPECT_EQ(RowChannel(table_.Rows[2]), std::nullopt);
  EXPECT_EQ(RowChannelName(names_, table_.Rows[0]), "Left, \"east\" | *1*");
  // An unnamed channel and a row without a channel both give the empty string, so both produce
  // empty cells in every format.
  EXPECT_EQ(RowChannelName(names_, table_.Rows[1]), "");
  EXPECT_EQ(RowChannelName(names_, table_.Rows[2]), "");
}

struct ColumnCase {
  const char* Name;
  TTableFormat Format;
  std::string Text;
};

// Combines the fixture with WithParamInterface, so each format case reuses table_ and names_
// without rebuilding them.
class ChannelNameFormatTest : public ChannelNameColumnTest,
                              public testing::WithParamInterface<ColumnCase> {};

// The expected data_to_send cells, as spaced hex bytes. The Loxone constants hold the same bytes,
// each written as a backslash-x escape. The raw strings keep those backslashes as literal
// characters.
constexpr char kData3[] = "7F F2 FA FF 00 00 FD FF FA FC FD 08 59";
constexpr char kData8[] = "7F F2 FA FF 00 00 FD FF FA F7 FD 08 54";
constexpr char kDataLock[] = "5B F4 FA FF 00 00 FD FF FA 06 3E";
constexpr char kLoxone3[] = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFD\x08\x59)";
constexpr char kLoxone8[] = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xF7\xFD\x08\x54)";
constexpr char kLoxoneLock[] = R"(\x5B\xF4\xFA\xFF\x00\x00\xFD\xFF\xFA\x06\x3E)";

TEST_P(ChannelNameFormatTest, ColumnAfterTheCategory) {
  // names_ is passed by pointer. A non-null pointer adds the channel_name column right after
  // category.
  EXPECT_EQ(TableText(table_.Rows, GetParam().Format, kCsvDelimiter, &names_), GetParam().Text);
}

// The expected parameters cells for the two CTRL_POSITION rows.
const std::string kPosition3 = "RTS channel selection=3; Action=2 (DOWN/OFF)";
const std::string kPosition8 = "RTS channel selection=8; Action=2 (DOWN/OFF)";

// CSV quotes the name because it contains a comma and quotes, doubling the inner quotes. TSV
// writes the name unchanged. Markdown escapes the pipe and asterisks with a backslash and wraps
// the command and data cells in backticks. The empty cells of the unnamed rows appear as adjacent
// delimiters or as two spaces between pipes.
INSTANTIATE_TEST_SUITE_P(
    Formats, ChannelNameFormatTest,
    testing::ValuesIn(std::vector<ColumnCase>{
        {"Csv", TTableFormat::Csv,
         "command,category,channel_name,values,parameters,data_to_send,loxone\n"
         "CTRL_POSITION,Control,\"Left, \"\"east\"\" | *1*\",3 2," +
             kPosition3 + "," + kData3 + "," + kLoxone3 +
             "\n"
             "CTRL_POSITION,Control,,8 2," +
             kPosition8 + "," + kData8 + "," + kLoxone8 +
             "\n"
             "GET_DCT_LOCK,Status,,,," +
             kDataLock + "," + kLoxoneLock + "\n"},
        {"Tsv", TTableFormat::Tsv,
         "command\tcategory\tchannel_name\tvalues\tparameters\tdata_to_send\tloxone\n"
         "CTRL_POSITION\tControl\tLeft, \"east\" | *1*\t3 2\t" +
             kPosition3 + "\t" + kData3 + "\t" + kLoxone3 +
             "\n"
             "CTRL_POSITION\tControl\t\t8 2\t" +
             kPosition8 + "\t" + kData8 + "\t" + kLoxone8 +
             "\n"
             "GET_DCT_LOCK\tStatus\t\t\t\t" +
             kDataLock + "\t" + kLoxoneLock + "\n"},
        {"Markdown", TTableFormat::Markdown,
         "| command | category | channel_name | values | parameters | data_to_send | loxone |\n"
         "| --- | --- | --- | --- | --- | --- | --- |\n"
         "| `CTRL_POSITION` | Control | Left, \"east\" \\| \\*1\\* | 3 2 | " +
             kPosition3 + " | `" + kData3 + "` | `" + kLoxone3 +
             "` |\n"
             "| `CTRL_POSITION` | Control |  | 8 2 | " +
             kPosition8 + " | `" + kData8 + "` | `" + kLoxone8 +
             "` |\n"
             "| `GET_DCT_LOCK` | Status |  |  |  | `" +
             kDataLock + "` | `" + kLoxoneLock + "` |\n"},
    }),
    kCaseName);

// Names given, but none for any channel of the table: the column is there, and empty.
TEST_F(ChannelNameColumnTest, NoNamesGivesAnEmptyColumnAndNoNamesFileNone) {
  // An empty but non-null name table still gets the header column, with every cell empty.
  const TChannelNames none;
  const std::string csv = TableText(table_.Rows, TTableFormat::Csv, ';', &none);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "command;category;channel_name;values;parameters;data_to_send;loxone");
  // With ';' as delimiter, GET_DCT_LOCK's row shows an empty channel_name, values and parameters
  // before data_to_send.
  EXPECT_NE(csv.find("\nGET_DCT_LOCK;Status;;;;"), std::string::npos) << csv;
  // Passing nullptr must give the same text as leaving the names argument out.
  EXPECT_EQ(TableText(table_.Rows, TTableFormat::Csv, ';', nullptr),
            TableText(table_.Rows, TTableFormat::Csv, ';'));
}

}  // namespace
