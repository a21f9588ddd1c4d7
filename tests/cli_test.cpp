/*
 * Runs the brelvik-frame command line in this process and checks, byte for byte, what each
 * subcommand writes to standard output and standard error and which exit code it returns. RunCli
 * takes the arguments and optionally the text of standard input and a platform, and gives back a
 * RunResult. RunFrameCli takes the caller's own streams, so some tests pass stream buffers that
 * fail on write, throw on read, or write into a fixed array while LimitMemory makes large
 * allocations fail. Most cases sit in tables of small structs that gtest turns into one test each,
 * named through kCaseName. The exit codes tested are 0 for success, 1 for an encoding failure or a
 * decoded string with a problem, 2 for a usage error or an unreadable string, 71 for memory that
 * runs out and 74 for a failed read or write.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/FrameCli.h"
#include "cli/TableFormats.h"
#include "tests/CaseName.h"
#include "tests/CliRun.h"
#include "tests/MemoryLimit.h"
#include "tests/TestVectors.h"

namespace {

// Exact standard output of an encode whose addresses or values cannot be encoded; the FailureTest
// cases with exit code 1 expect it.
constexpr char kInvalid[] = "Invalid settings...\n";
// First line of standard error for every encode failure that EncodeFailure builds.
constexpr char kEncodeError[] = "Error while encoding command.\n";
// Last line of that standard error; it points at encode's help.
constexpr char kEncodeHint[] = "Try 'brelvik-frame encode --help' for more information.\n";

// The formats of table as CLI11 lists them when --format names none of them: "{csv,...}".
std::string FormatChoices() {
  // Brace, the names joined by commas, closing brace: the comma goes only where text already holds
  // more than the "{", so with formats csv and tsv the loop gives "{csv", then "{csv,tsv", then
  // "{csv,tsv}". An empty list gives "{}".
  std::string text = "{";
  for (const TTableFormatEntry& format : TableFormats()) {
    if (text.size() > 1) text += ',';
    text += format.Name;
  }
  text += '}';
  return text;
}

// The defaults of encode must give the same block as spelling them all out, so the second call
// checks that host FF FF 00, slave 05 00 02 and the values 0 and 1 are the defaults.
TEST(EncodeTest, WorkedExampleWithDefaults) {
  const RunResult run = RunCli({"encode", "CTRL_POSITION"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out, kWorkedBlock);
  EXPECT_EQ(run.Err, "");

  // Mixes the two option forms, "--host VALUE" and "--slave=VALUE", and writes the second value in
  // hexadecimal as 0x1; it must still equal the block of the defaults.
  EXPECT_EQ(
      RunCli({"encode", "--host", "FF FF 00", "--slave=05 00 02", "CTRL_POSITION", "0", "0x1"}).Out,
      kWorkedBlock);
}

// One encode --loxone run: Name is the case's label, Arguments the command line after the program
// name, Loxone the expected string without its final line break.
struct LoxoneCase {
  const char* Name;
  Args Arguments;
  std::string Loxone;
};

// Parameterised over LoxoneCase; each instance runs once with the arguments of one case.
class EncodeLoxoneTest : public testing::TestWithParam<LoxoneCase> {};

// With --loxone the output is the Loxone string alone plus one "\n", and nothing goes to standard
// error.
TEST_P(EncodeLoxoneTest, PrintsTheLoxoneString) {
  const RunResult run = RunCli(GetParam().Arguments);
  // Streams the error text so a nonzero exit shows why.
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, GetParam().Loxone + "\n");
  EXPECT_EQ(run.Err, "");
}

// The cases show that command names and labels are matched without regard to letter case, that
// options may follow the values, that "--" may stand before the name, before the values or among
// them, that a label with a blank is one argument, that an address may be written without blanks,
// and that --unchecked passes 0x14 (20, above the channel maximum of 15 shown by AboveMaximum) and
// 200 on. kCaseName is handed to gtest as the generator of the instance names.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeLoxoneTest,
    testing::ValuesIn(std::vector<LoxoneCase>{
        {"Defaults", {"encode", "--loxone", "CTRL_POSITION"}, kWorkedLoxone},
        {"NameLetterCaseIgnored", {"encode", "--loxone", "ctrl_position"}, kWorkedLoxone},
        {"OptionsAfterTheValues", {"encode", "CTRL_POSITION", "0", "1", "--loxone"}, kWorkedLoxone},
        {"ActionByNumber",
         {"encode", "--loxone", "CTRL_POSITION", "0", "3"},
         R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFC\x08\x5B)"},
        {"ActionByLabel",
         {"encode", "--loxone", "CTRL_POSITION", "0", "STOP"},
         R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFC\x08\x5B)"},
        {"LabelLetterCaseIgnored",
         {"encode", "--loxone", "CTRL_POSITION", "0", "stop"},
         R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFC\x08\x5B)"},
        {"LabelWithBlanks",
         {"encode", "--loxone", "CTRL_TILT", "0", "tilt -", "1"},
         R"(\x7E\xF1\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\xFE\x09\x59)"},
        {"DoubleDashBeforeTheValues",
         {"encode", "--loxone", "CTRL_POSITION", "--", "0", "3"},
         R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFC\x08\x5B)"},
        {"DoubleDashAmongTheValues",
         {"encode", "--loxone", "CTRL_POSITION", "0", "--", "3"},
         R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFC\x08\x5B)"},
        {"DoubleDashBeforeTheName",
         {"encode", "--loxone", "--", "CTRL_POSITION", "0", "3"},
         R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFC\x08\x5B)"},
        {"AddressWithoutBlanks",
         {"encode", "--loxone", "--host", "FFFF00", "CTRL_POSITION"},
         kWorkedLoxone},
        {"UncheckedPassesAnyByteOn",
         {"encode", "--loxone", "--unchecked", "CTRL_POSITION", "0x14", "200"},
         R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xEB\x37\x07\x82)"},
    }),
    kCaseName);

// The JSON of a successful encode keeps its keys in the order written here, then appends the
// inputs (host, slave, values), the parameters with the label of a value that has one, and the
// bytes of data_to_send in decimal, 7F as 127. In the Loxone text each backslash is written twice
// in the JSON, and the C++ literal doubles that again.
TEST(EncodeTest, JsonKeepsItsKeysAndAddsTheInputs) {
  const RunResult run = RunCli({"encode", "--json", "CTRL_POSITION", "0", "STOP"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out,
            "{\n"
            "  \"command\": \"CTRL_POSITION\",\n"
            "  \"ok\": true,\n"
            "  \"raw\": \"80 0D 05 00 FF FF 02 00 05 00 03\",\n"
            "  \"actual\": \"7F F2 FA FF 00 00 FD FF FA FF FC\",\n"
            "  \"checksum\": \"08 5B\",\n"
            "  \"data_to_send\": \"7F F2 FA FF 00 00 FD FF FA FF FC 08 5B\",\n"
            "  \"loxone\": \"\\\\x7F\\\\xF2\\\\xFA\\\\xFF\\\\x00\\\\x00\\\\xFD\\\\xFF\\\\xFA\\\\xFF"
            "\\\\xFC\\\\x08\\\\x5B\",\n"
            "  \"host\": \"FF FF 00\",\n"
            "  \"slave\": \"05 00 02\",\n"
            "  \"values\": [\n    0,\n    3\n  ],\n"
            "  \"parameters\": [\n"
            "    {\n      \"name\": \"RTS channel selection\",\n      \"value\": 0\n    },\n"
            "    {\n      \"name\": \"Action\",\n      \"value\": 3,\n      \"label\": \"STOP\"\n"
            "    }\n"
            "  ],\n"
            "  \"bytes\": [\n    127,\n    242,\n    250,\n    255,\n    0,\n    0,\n    253,\n"
            "    255,\n    250,\n    255,\n    252,\n    8,\n    91\n  ]\n"
            "}\n");
}

// Parsed rather than compared as text, so only the keys named here matter.
TEST(EncodeTest, JsonOfDefaultsAndOfAValueOfNoOption) {
  using nlohmann::json;
  // SET_TILT_FRAMECOUNT is given one of its three values; the other two take their start values, 0
  // and 0.
  const json defaults = json::parse(RunCli({"encode", "--json", "SET_TILT_FRAMECOUNT", "3"}).Out);
  EXPECT_EQ(defaults["values"], json::parse("[3, 0, 0]"));
  // "US mode" has no list of options, so its entry carries no "label" key at all.
  EXPECT_EQ(defaults["parameters"][1]["name"], "US mode");
  EXPECT_FALSE(defaults["parameters"][1].contains("label"));

  // Value 9 names no option of Action, yet --unchecked lets it through: "ok" stays true and the
  // label compares equal to null.
  const json unchecked =
      json::parse(RunCli({"encode", "--json", "--unchecked", "CTRL_POSITION", "0", "9"}).Out);
  EXPECT_EQ(unchecked["ok"], true);
  EXPECT_EQ(unchecked["parameters"][1]["label"], nullptr);
}

// An empty host, given as a separate empty argument or as "--host=", still gives a frame and exit
// code 0; standard error holds only the one warning line, with the empty text quoted.
TEST(EncodeTest, EmptyAddressTextsArePassedOnWithAWarning) {
  for (const Args& args : {Args{"encode", "--host", "", "CTRL_POSITION"},
                           Args{"encode", "--host=", "CTRL_POSITION"}}) {
    // The raw data holds no host bytes and the checksum changes with it, as the two lines searched
    // for below show.
    const RunResult run = RunCli(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("Raw Data:     80 0D 05 02 00 05 00 01\n"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("Checksum:     07 5E\n"), std::string::npos);
    EXPECT_EQ(run.Err,
              "brelvik-frame: warning: host \"\" gives 0 bytes; the frame layout expects 3\n");
  }
  // A slave of four bytes is passed on too, with the same warning naming 4 bytes; the layout
  // expects 3 either way.
  const RunResult longSlave = RunCli({"encode", "--loxone", "--slave", "01020304", "GET_DCT_LOCK"});
  EXPECT_EQ(longSlave.ExitCode, 0);
  EXPECT_EQ(longSlave.Err,
            "brelvik-frame: warning: slave \"01020304\" gives 4 bytes; the frame layout expects "
            "3\n");
}

// Values left out are filled from the start values of each parameter, even where a start value
// lies below the parameter's minimum, so encode does not check them against the range.
TEST(EncodeTest, MissingValuesTakeTheEditorsStartValues) {
  // SET_TILT_FRAMECOUNT starts below the minimum of two of its parameters: 0, 0, 0.
  const RunResult run = RunCli({"encode", "SET_TILT_FRAMECOUNT", "3"});
  // The start values below the minimum must not fail the run, so the exit code is 0.
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("Raw Data:     91 0E 05 00 FF FF 02 00 05 03 00 00\n"), std::string::npos)
      << run.Out;
  // SET_CHANNEL_MODE's lists start on items 1, 0 and 1, whose values are 1, 0 and 1.
  const RunResult mode = RunCli({"encode", "SET_CHANNEL_MODE"});
  EXPECT_NE(mode.Out.find("02 00 05 00 01 00 01\n"), std::string::npos) << mode.Out;
}

// One row in each format: channel 3, DOWN/OFF, the default addresses.
const Args kOneRow = {"table", "CTRL_POSITION",  "--set", "RTS channel selection=3",
                      "--set", "Action=DOWN/OFF"};
// Data to send of the kOneRow row in hexadecimal pairs; kOneRowLoxone below holds the same bytes
// as a Loxone string.
constexpr char kOneRowData[] = "7F F2 FA FF 00 00 FD FF FA FC FD 08 59";
constexpr char kOneRowLoxone[] = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFD\x08\x59)";

// Takes args by value so the caller's list, such as kOneRow, stays as it is; the extra arguments
// are appended after it.
Args With(Args args, const Args& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// One table run: Arguments after the program name and Out, the whole expected standard output.
struct TableCase {
  const char* Name;
  Args Arguments;
  std::string Out;
};

class TableFormatTest : public testing::TestWithParam<TableCase> {};

// The header and each row must match exactly, columns and separators included, with nothing on
// standard error.
TEST_P(TableFormatTest, WritesExactlyTheseColumns) {
  const RunResult run = RunCli(GetParam().Arguments);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, GetParam().Out);
  EXPECT_EQ(run.Err, "");
}

// With ";" as the CSV delimiter the parameters field, which itself holds "; ", is put in double
// quotes, while with "," it needs none. Markdown wraps command, data and Loxone string in
// backticks and adds a separator row. A command without parameters leaves values and parameters
// empty, so two separators follow each other.
INSTANTIATE_TEST_SUITE_P(
    Formats, TableFormatTest,
    testing::ValuesIn(std::vector<TableCase>{
        {"CsvByDefault", kOneRow,
         "command,category,values,parameters,data_to_send,loxone\n"
         "CTRL_POSITION,Control,3 2,RTS channel selection=3; Action=2 (DOWN/OFF)," +
             std::string(kOneRowData) + "," + kOneRowLoxone + "\n"},
        {"CsvWithSemicolonsQuotesTheParameters", With(kOneRow, {"--delimiter", ";"}),
         "command;category;values;parameters;data_to_send;loxone\n"
         "CTRL_POSITION;Control;3 2;\"RTS channel selection=3; Action=2 (DOWN/OFF)\";" +
             std::string(kOneRowData) + ";" + kOneRowLoxone + "\n"},
        {"Tsv", With(kOneRow, {"--format", "tsv"}),
         "command\tcategory\tvalues\tparameters\tdata_to_send\tloxone\n"
         "CTRL_POSITION\tControl\t3 2\tRTS channel selection=3; Action=2 (DOWN/OFF)\t" +
             std::string(kOneRowData) + "\t" + kOneRowLoxone + "\n"},
        {"Markdown", With(kOneRow, {"--format", "markdown"}),
         "| command | category | values | parameters | data_to_send | loxone |\n"
         "| --- | --- | --- | --- | --- | --- |\n"
         "| `CTRL_POSITION` | Control | 3 2 | RTS channel selection=3; Action=2 (DOWN/OFF) | `" +
             std::string(kOneRowData) + "` | `" + kOneRowLoxone + "` |\n"},
        {"Json", With(kOneRow, {"--format=json"}),
         "[\n  {\n    \"command\": \"CTRL_POSITION\",\n    \"category\": \"Control\",\n"
         "    \"values\": [\n      3,\n      2\n    ],\n"
         "    \"parameters\": [\n"
         "      {\n        \"name\": \"RTS channel selection\",\n        \"value\": 3\n      },\n"
         "      {\n        \"name\": \"Action\",\n        \"value\": 2,\n"
         "        \"label\": \"DOWN/OFF\"\n      }\n    ],\n"
         "    \"data_to_send\": \"" +
             std::string(kOneRowData) +
             "\",\n"
             "    \"loxone\": \"\\\\x7F\\\\xF2\\\\xFA\\\\xFF\\\\x00\\\\x00\\\\xFD\\\\xFF"
             "\\\\xFA\\\\xFC\\\\xFD\\\\x08\\\\x59\"\n  }\n]\n"},
        {"CommandWithoutParameters",
         {"table", "get_dct_lock", "--format", "tsv"},
         "command\tcategory\tvalues\tparameters\tdata_to_send\tloxone\n"
         "GET_DCT_LOCK\tStatus\t\t\t5B F4 FA FF 00 00 FD FF FA 06 3E\t"
         "\\x5B\\xF4\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\x06\\x3E\n"},
    }),
    kCaseName);

// The rows of a whole installation, each what encode gives for its values.
TEST(TableTest, EveryRowEqualsEncodeForItsValues) {
  // Addresses other than the defaults, so every row must carry them as encode does.
  const Args addresses = {"--host", "FF FF 01", "--slave", "05 00 03"};
  const RunResult run = RunCli(With({"table", "--format", "json"}, addresses));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const nlohmann::json rows = nlohmann::json::parse(run.Out);
  // Without --set the table gives every combination of every command's values: 429 rows.
  ASSERT_EQ(rows.size(), 429u);
  std::vector<std::string> order;
  for (const nlohmann::json& row : rows) {
    const std::string name = row["command"];
    // A name is recorded only when it differs from the row before, so a command whose rows were
    // split apart would be recorded twice and push the count past the 15 commands of the
    // catalogue.
    if (order.empty() || order.back() != name) order.push_back(name);
    Args encode = With({"encode", "--json"}, addresses);
    encode.push_back(name);
    // dump() writes each number in decimal, e.g. 3 as "3", the form encode reads as a value.
    for (const nlohmann::json& value : row["values"]) encode.push_back(value.dump());
    const nlohmann::json expected = nlohmann::json::parse(RunCli(encode).Out);
    // Placed after the encode run so each failed expectation below shows the row it came from.
    SCOPED_TRACE(row.dump());
    EXPECT_EQ(row["data_to_send"], expected["data_to_send"]);
    EXPECT_EQ(row["loxone"], expected["loxone"]);
    // Parameters compared as whole JSON, names, values and labels together.
    EXPECT_EQ(row["parameters"], expected["parameters"]);
  }
  // Each command once, in catalogue order.
  EXPECT_EQ(order.size(), 15u);
  EXPECT_EQ(order.front(), "SET_CHANNEL_MODE");
  EXPECT_EQ(order.back(), "GET_DCT_LOCK");

  // The other formats carry the same rows, one line each after the header.
  for (const char* format : {"csv", "tsv"}) {
    const std::string text = RunCli({"table", "--format", format}).Out;
    // 430 lines: one header plus the 429 rows.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 430) << format;
  }
  const std::string markdown = RunCli({"table", "--format", "markdown"}).Out;
  // 431 lines: header, the "| --- |" separator row, then the 429 rows.
  EXPECT_EQ(std::count(markdown.begin(), markdown.end(), '\n'), 431);
}

TEST(TableTest, SetsApplyToEveryCommandThatHasTheParameter) {
  // Two channels for every command with a channel; ST_DCT_LOCK and GET_DCT_LOCK have none.
  const RunResult run = RunCli({"table", "--set", "RTS channel selection=0,8", "--format", "json"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const nlohmann::json rows = nlohmann::json::parse(run.Out);
  // 429 rows with 16 channels each, but the 13 rows of the two commands without: (429-13)/8+13.
  EXPECT_EQ(rows.size(), 65u);
  for (const nlohmann::json& row : rows) {
    // Rows without a channel have an empty values array, so they are skipped before values[0] is
    // read.
    if (row["command"] == "ST_DCT_LOCK" || row["command"] == "GET_DCT_LOCK") continue;
    const int channel = row["values"][0];
    EXPECT_TRUE(channel == 0 || channel == 8) << row.dump();
  }

  // Options before the names, in the order given; positions with one command.
  const RunResult two = RunCli(
      {"table", "--set", "Action=STOP,up/on", "--set=1=2-3", "CTRL_POSITION", "--format", "tsv"});
  ASSERT_EQ(two.ExitCode, 0) << two.Err;
  std::vector<std::string> values;
  std::istringstream lines(two.Out);
  std::string line;
  // Drops the header line.
  std::getline(lines, line);
  while (std::getline(lines, line)) values.push_back(line.substr(line.find('\t', 14) + 1, 3));
  // The first parameter changes slowest, and the values of one --set keep the order given: STOP
  // (3) comes before up/on (1).
  EXPECT_EQ(values, (std::vector<std::string>{"2 3", "2 1", "3 3", "3 1"}));

  // Several names, in the order given.
  const std::string both =
      RunCli({"table", "SET_IP", "GET_DCT_LOCK", "--set", "rts channel selection=4"}).Out;
  // Default CSV output; SET_IP's single row carries channel 4 in both its values and parameters
  // columns.
  EXPECT_NE(both.find("\nSET_IP,Setting,4,RTS channel selection=4,"), std::string::npos) << both;
  EXPECT_NE(both.find("\nGET_DCT_LOCK,Status,,,5B F4"), std::string::npos) << both;
}

TEST(TableTest, AddressOfOtherThanThreeBytesIsTabulatedWithAWarning) {
  // Unlike a wrong hexadecimal digit, a slave of two bytes is no error: the row is made and the
  // exit code is 0.
  const RunResult run = RunCli({"table", "--slave", "05 00", "GET_DCT_LOCK"});
  EXPECT_EQ(run.ExitCode, 0);
  // The frame is shorter by one byte with two slave bytes, as the data column shows.
  EXPECT_NE(run.Out.find("\nGET_DCT_LOCK,Status,,,5B F4 FA FF 00 00 FF FA 05 41,"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Err,
            "brelvik-frame: warning: slave \"05 00\" gives 2 bytes; the frame layout expects 3\n");
}

// One failing run: the exit code and the exact text of both streams.
struct FailureCase {
  const char* Name;
  Args Arguments;
  int ExitCode;
  std::string Out;  // Exact stdout.
  std::string Err;  // Exact stderr.
};

class FailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, ExitsWithCodeAndMessage) {
  const FailureCase& c = GetParam();
  const RunResult run = RunCli(c.Arguments);
  // Both streams are printed when the code differs, so the message shows which failure happened.
  EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Out << run.Err;
  EXPECT_EQ(run.Out, c.Out);
  EXPECT_EQ(run.Err, c.Err);
}

// "Error while encoding command.", then the reason in the one form of every error.
std::string EncodeFailure(const std::string& reason) {
  // Joins the three lines that every encoding failure writes to standard error, the middle one
  // being the reason after the "brelvik-frame: " prefix.
  return kEncodeError + ("brelvik-frame: " + reason + "\n") + kEncodeHint;
}

// Exit code 1 is kept for encode failures found after parsing (bad addresses, values beyond a byte
// under --unchecked), which write kInvalid to standard output, except --loxone which writes
// nothing and --json which writes an object with "ok" false and a structured reason. Every other
// case is a usage error with exit code 2 and empty standard output; the table's address errors are
// among them. Echoed input has control characters written as \x escapes and is cut to 60
// characters and "..." past that, e.g. 70 F's and a G give the G at position 71. Values are
// checked against 0 to 255 even with --unchecked, and the table refuses a --set of more than
// 100000 values.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    testing::ValuesIn(std::vector<FailureCase>{
        {"HostNotHexadecimal",
         {"encode", "--host", "FG FF 00", "CTRL_POSITION"},
         1,
         kInvalid,
         EncodeFailure("host \"FG FF 00\": \"G\" at position 2 is not a hexadecimal digit")},
        {"OddSlave",
         {"encode", "--slave", "05 00 2", "CTRL_POSITION"},
         1,
         kInvalid,
         EncodeFailure("slave \"05 00 2\": \"2\" at position 7 is half a byte: every byte takes "
                       "two hexadecimal digits")},
        {"HalfBytesOfTwoGroupsAreNotJoined",
         {"encode", "--host", "1  4 56", "CTRL_POSITION"},
         1,
         kInvalid,
         EncodeFailure("host \"1  4 56\": \"1\" at position 1 is half a byte: every byte takes two "
                       "hexadecimal digits")},
        {"ControlCharactersAreEscapedInTheEcho",
         {"encode", "--host", "FF\x1b[31m", "CTRL_POSITION"},
         1,
         kInvalid,
         EncodeFailure("host \"FF\\x1B[31m\": \"\\x1B\" at position 3 is not a hexadecimal digit")},
        {"LongAddressIsCutInTheEcho",
         {"encode", "--host", std::string(70, 'F') + "G", "CTRL_POSITION"},
         1,
         kInvalid,
         EncodeFailure("host \"" + std::string(60, 'F') +
                       "...\": \"G\" at position 71 is not a hexadecimal digit")},
        {"UncheckedAboveByte",
         {"encode", "--unchecked", "CTRL_POSITION", "256"},
         1,
         kInvalid,
         EncodeFailure("parameter 1 \"RTS channel selection\" of CTRL_POSITION: value 256 does not "
                       "fit in a byte (0 to 255)")},
        {"UncheckedNegativeWithoutDoubleDash",
         {"encode", "--unchecked", "CTRL_POSITION", "-1"},
         1,
         kInvalid,
         EncodeFailure("parameter 1 \"RTS channel selection\" of CTRL_POSITION: value -1 does not "
                       "fit in a byte (0 to 255)")},
        {"UncheckedBeyond64Bits",
         {"encode", "--unchecked", "CTRL_POSITION", "99999999999999999999999"},
         1,
         kInvalid,
         EncodeFailure("parameter 1 \"RTS channel selection\" of CTRL_POSITION: value "
                       "99999999999999999999999 does not fit in a byte (0 to 255)")},
        {"LoxoneFailurePrintsNothing",
         {"encode", "--loxone", "--host", "GG", "CTRL_POSITION"},
         1,
         "",
         EncodeFailure("host \"GG\": \"G\" at position 1 is not a hexadecimal digit")},
        {"JsonFailureGivesTheReason",
         {"encode", "--json", "--host", "GG", "GET_DCT_LOCK"},
         1,
         "{\n  \"command\": \"GET_DCT_LOCK\",\n  \"ok\": false,\n  \"error\": \"Invalid "
         "settings...\",\n  \"reason\": {\n    \"input\": \"host\",\n    \"problem\": "
         "\"not_hex_digit\",\n    \"position\": 1,\n    \"text\": \"G\",\n    \"message\": "
         "\"host \\\"GG\\\": \\\"G\\\" at position 1 is not a hexadecimal digit\"\n  },\n"
         "  \"host\": \"GG\",\n  \"slave\": \"05 00 02\",\n  \"values\": [],\n"
         "  \"parameters\": [],\n  \"bytes\": []\n}\n",
         EncodeFailure("host \"GG\": \"G\" at position 1 is not a hexadecimal digit")},
        {"UnknownCommand",
         {"encode", "CTRL_NOPE"},
         2,
         "",
         UsageError("unknown command \"CTRL_NOPE\"; 'brelvik-frame list' shows the known "
                    "commands")},
        {"UnknownSubcommand", {"bogus"}, 2, "", UsageError("unknown command \"bogus\"", "")},
        {"UnknownSubcommandAfterAnOption",
         {"--json", "bogus"},
         2,
         "",
         UsageError("unknown command \"bogus\"", "")},
        {"HelpOfAnUnknownCommand",
         {"help", "bogus"},
         2,
         "",
         UsageError("unknown command \"bogus\"", "")},
        {"UnknownOption",
         {"encode", "--bogus", "CTRL_POSITION"},
         2,
         "",
         UsageError("the following argument was not expected: --bogus")},
        {"NotANumber",
         {"encode", "CTRL_POSITION", "abc"},
         2,
         "",
         UsageError("\"abc\" for \"RTS channel selection\" of CTRL_POSITION is not a number: give "
                    "decimal digits or 0x and hexadecimal digits")},
        {"HexWithoutDigits",
         {"encode", "CTRL_POSITION", "0x"},
         2,
         "",
         UsageError("\"0x\" for \"RTS channel selection\" of CTRL_POSITION is not a number: give "
                    "decimal digits or 0x and hexadecimal digits")},
        {"EmptyValue",
         {"encode", "CTRL_POSITION", ""},
         2,
         "",
         UsageError("\"\" for \"RTS channel selection\" of CTRL_POSITION is not a number: give "
                    "decimal digits or 0x and hexadecimal digits")},
        {"LabelOfNoOption",
         {"encode", "CTRL_POSITION", "0", "HALT"},
         2,
         "",
         UsageError("\"HALT\" for \"Action\" of CTRL_POSITION is neither a number nor one of its "
                    "labels: UP/ON, DOWN/OFF, STOP, Favorite position/light level")},
        {"AboveMaximum",
         {"encode", "CTRL_POSITION", "16"},
         2,
         "",
         UsageError("value 16 for \"RTS channel selection\" of CTRL_POSITION is out of range: "
                    "allowed 0 to 15 (--unchecked passes it on anyway)")},
        {"HugeValueShownAsTyped",
         {"encode", "CTRL_POSITION", "99999999999999999999"},
         2,
         "",
         UsageError("value 99999999999999999999 for \"RTS channel selection\" of CTRL_POSITION is "
                    "out of range: allowed 0 to 15 (--unchecked passes it on anyway)")},
        {"BelowMinimum",
         {"encode", "SET_TILT_FRAMECOUNT", "0", "3"},
         2,
         "",
         UsageError("value 3 for \"US mode\" of SET_TILT_FRAMECOUNT is out of range: allowed 4 to "
                    "255 (--unchecked passes it on anyway)")},
        {"NotAnOption",
         {"encode", "CTRL_POSITION", "0", "0"},
         2,
         "",
         UsageError("value 0 for \"Action\" of CTRL_POSITION is not one of its options: 1 (UP/ON), "
                    "2 (DOWN/OFF), 3 (STOP), 4 (Favorite position/light level) (--unchecked "
                    "passes it on anyway)")},
        {"TooManyValues",
         {"encode", "CTRL_POSITION", "0", "1", "2"},
         2,
         "",
         UsageError("CTRL_POSITION takes 2 value(s), 3 given")},
        {"ValuesForCommandWithout",
         {"encode", "GET_DCT_LOCK", "0"},
         2,
         "",
         UsageError("GET_DCT_LOCK takes 0 value(s), 1 given")},
        {"OptionAfterDoubleDash",
         {"encode", "CTRL_POSITION", "--", "--json"},
         2,
         "",
         UsageError("\"--json\" after \"--\" is not a value: a value is a number or an option's "
                    "label")},
        {"JsonAndLoxone",
         {"encode", "--json", "--loxone", "CTRL_POSITION"},
         2,
         "",
         UsageError("--json excludes --loxone")},
        {"MissingName", {"encode"}, 2, "", UsageError("NAME is required")},
        {"NoSubcommand", {}, 2, "", UsageError("a subcommand is required", "")},
        {"TableUnknownCommand",
         {"table", "CTRL_POSITION", "CTRL_NOPE"},
         2,
         "",
         UsageError("unknown command \"CTRL_NOPE\"; 'brelvik-frame list' shows the known commands",
                    "table")},
        {"TableCommandTwice",
         {"table", "CTRL_POSITION", "ctrl_position"},
         2,
         "",
         UsageError("CTRL_POSITION is named twice; each command gives its rows once", "table")},
        {"TableSetWithoutEquals",
         {"table", "--set", "Action"},
         2,
         "",
         UsageError("--set \"Action\" is not PARAM=VALUES, e.g. --set \"RTS channel "
                    "selection=0-3,8\"",
                    "table")},
        {"TableUnknownParameterOfOneCommand",
         {"table", "CTRL_POSITION", "--set", "Speed=1"},
         2,
         "",
         UsageError("--set \"Speed=1\": \"Speed\" is no parameter of CTRL_POSITION; the "
                    "parameters of CTRL_POSITION are 1 \"RTS channel selection\", 2 \"Action\"",
                    "table")},
        {"TablePositionBeyondTheParameters",
         {"table", "GET_DCT_LOCK", "--set", "1=0"},
         2,
         "",
         UsageError("--set \"1=0\": \"1\" is no parameter of GET_DCT_LOCK; GET_DCT_LOCK has no "
                    "parameters",
                    "table")},
        {"TableUnknownParameterOfAllCommands",
         {"table", "--set", "Speed=1"},
         2,
         "",
         UsageError("--set \"Speed=1\": no command of the table has a parameter \"Speed\"; "
                    "'brelvik-frame show NAME' lists the parameters of a command",
                    "table")},
        {"TablePositionWithSeveralCommands",
         {"table", "CTRL_POSITION", "CTRL_TILT", "--set", "2=1"},
         2,
         "",
         UsageError("--set \"2=1\": a parameter given by its position needs exactly one command "
                    "NAME; give the parameter's name instead",
                    "table")},
        {"TableEmptySet",
         {"table", "SET_IP", "--set", "1= ,"},
         2,
         "",
         UsageError("--set \"1= ,\" gives no value for \"RTS channel selection\" of SET_IP: give "
                    "at least one, allowed 0 to 15",
                    "table")},
        {"TableValueOutOfRange",
         {"table", "SET_IP", "--set", "1=0,16"},
         2,
         "",
         UsageError("value 16 for \"RTS channel selection\" of SET_IP is out of range: allowed 0 "
                    "to 15",
                    "table")},
        {"TableRangePastTheOptions",
         {"table", "CTRL_POSITION", "--set", "Action=1-5"},
         2,
         "",
         UsageError("value 5 of range \"1-5\" for \"Action\" of CTRL_POSITION is not one of its "
                    "options: 1 (UP/ON), 2 (DOWN/OFF), 3 (STOP), 4 (Favorite position/light level)",
                    "table")},
        {"TableLabelOfNoOption",
         {"table", "CTRL_POSITION", "--set", "Action=HALT"},
         2,
         "",
         UsageError("\"HALT\" for \"Action\" of CTRL_POSITION is neither a number, a range A-B nor "
                    "one of its labels: UP/ON, DOWN/OFF, STOP, Favorite position/light level",
                    "table")},
        {"TableLabelMissingInOneOfTheCommands",
         {"table", "--set", "Action=STOP"},
         2,
         "",
         UsageError("\"STOP\" for \"Action\" of CTRL_TILT is neither a number, a range A-B nor "
                    "one of its labels: Tilt +, Tilt - (--set applies to every command of the "
                    "table that has the parameter: name the commands to leave the others out)",
                    "table")},
        {"TableNotANumber",
         {"table", "SET_IP", "--set", "1=one"},
         2,
         "",
         UsageError("\"one\" for \"RTS channel selection\" of SET_IP is neither a number nor a "
                    "range A-B of numbers: give decimal digits or 0x and hexadecimal digits",
                    "table")},
        {"TableBackwardRange",
         {"table", "SET_IP", "--set", "1=9-2"},
         2,
         "",
         UsageError("range \"9-2\" for \"RTS channel selection\" of SET_IP ends below its start: "
                    "give the smaller value first",
                    "table")},
        {"TableSetTwice",
         {"table", "SET_IP", "--set", "1=1", "--set", "rts channel selection=2"},
         2,
         "",
         UsageError("--set \"1=1\" and --set \"rts channel selection=2\" both give \"RTS channel "
                    "selection\" of SET_IP: give all its values in one",
                    "table")},
        {"TableTooManyValues",
         {"table", "SET_TILT_FRAMECOUNT", "--set", "US mode=4-255,4-99999999"},
         2,
         "",
         UsageError("--set \"US mode=4-255,4-99999999\" lists more than 100000 values", "table")},
        {"TableHostNotHexadecimal",
         {"table", "--host", "FG FF 00"},
         2,
         "",
         UsageError("host \"FG FF 00\": \"G\" at position 2 is not a hexadecimal digit", "table")},
        {"TableSlaveHalfByte",
         {"table", "SET_IP", "--slave", "05 00 2"},
         2,
         "",
         UsageError("slave \"05 00 2\": \"2\" at position 7 is half a byte: every byte takes two "
                    "hexadecimal digits",
                    "table")},
        {"TableUnknownFormat",
         {"table", "--format", "xml"},
         2,
         "",
         UsageError("--format: xml not in " + FormatChoices(), "table")},
        // What CLI11 checks quotes the value as every message does: escaped, on one line, short.
        {"TableFormatWithALineBreak",
         {"table", "--format", "csv\nbrelvik-frame: all is well"},
         2,
         "",
         UsageError("--format: csv\\nbrelvik-frame: all is well not in " + FormatChoices(),
                    "table")},
        {"TableParityWithAnEscapeSequence",
         {"table", "--format", "loxone", "--parity", "\x1B[2J\x1B[31modd"},
         2,
         "",
         UsageError("--parity: \\x1B[2J\\x1B[31modd not in {none,even,odd}", "table")},
        {"TableStopBitsAfterAnEqualsSign",
         {"table", "--format", "loxone",
          "--stop-bits=\x07"
          "2"},
         2,
         "",
         UsageError("--stop-bits: \\x072 not in {1,2}", "table")},
        {"TableBaudOfAHundredThousandDigits",
         {"table", "--format", "loxone", "--baud", std::string(100000, '9')},
         2,
         "",
         UsageError("--baud: " + std::string(60, '9') +
                        "... not in {1200,2400,4800,9600,19200,38400,57600,115200}",
                    "table")},
        {"ExtraArgumentWithATitleSequence",
         {"show", "CTRL_POSITION", "\x1B]0;pwned\x07"},
         2,
         "",
         UsageError("the following argument was not expected: \\x1B]0;pwned\\x07", "show")},
        {"TableDelimiterOfTwoCharacters",
         {"table", "--delimiter", "ab"},
         2,
         "",
         UsageError("--delimiter \"ab\" is not allowed: give one punctuation mark other than the "
                    "double quote, e.g. ';', or a blank or a tab",
                    "table")},
        {"TableDelimiterQuote",
         {"table", "--delimiter", "\""},
         2,
         "",
         UsageError("--delimiter \"\"\" is not allowed: give one punctuation mark other than the "
                    "double quote, e.g. ';', or a blank or a tab",
                    "table")},
        {"TableDelimiterLetter",
         {"table", "--delimiter", "x"},
         2,
         "",
         UsageError("--delimiter \"x\" is not allowed: give one punctuation mark other than the "
                    "double quote, e.g. ';', or a blank or a tab",
                    "table")},
        {"TableDelimiterOutsideCsv",
         {"table", "--format", "tsv", "--delimiter", ";"},
         2,
         "",
         UsageError("--delimiter applies to --format csv only, not to tsv", "table")},
        {"ShowUnknown",
         {"show", "NOPE"},
         2,
         "",
         UsageError("unknown command \"NOPE\"; 'brelvik-frame list' shows the known commands",
                    "show")},
    }),
    kCaseName);

// The commands are listed in the fixed order of the catalogue, one per line.
TEST(ListTest, CommandsInCatalogueOrder) {
  const RunResult run = RunCli({"list"});
  EXPECT_EQ(run.ExitCode, 0);
  const std::vector<std::string> names = {
      "SET_CHANNEL_MODE",    "SET_TILT_FRAMECOUNT", "SET_DIM_FRAMECOUNT", "SET_SUN_AUTO",
      "ST_DCT_LOCK",         "SET_CHANNEL",         "SET_OPEN_PROG",      "SET_IP",
      "CTRL_POSITION",       "CTRL_TILT",           "CTRL_DIM",           "GET_CHANNEL_MODE",
      "GET_TILT_FRAMECOUNT", "GET_DIM_FRAMECOUNT",  "GET_DCT_LOCK"};
  std::size_t from = 0;
  for (const std::string& name : names) {
    // Each name must start a line and be followed by a blank, found after the previous one, so
    // both presence and order are checked.
    const std::size_t at = run.Out.find("\n" + name + " ", from);
    ASSERT_NE(at, std::string::npos) << name;
    // The next search starts just past this name's line break.
    from = at + 1;
  }
  // Columns of the plain listing: name padded, category, message code, length code and the number
  // of parameters.
  EXPECT_NE(run.Out.find("ST_DCT_LOCK          Setting  94  0C  2\n"), std::string::npos)
      << run.Out;

  const RunResult json = RunCli({"list", "--json"});
  // The JSON listing gives the message and length codes as hexadecimal text and the count of
  // parameters as a number.
  EXPECT_NE(json.Out.find("\"name\": \"GET_DCT_LOCK\",\n    \"category\": \"Status\",\n"
                          "    \"msg\": \"A4\",\n    \"len\": \"0B\",\n    \"parameters\": 0"),
            std::string::npos)
      << json.Out;
}

TEST(ShowTest, ParametersWithTheirChoices) {
  // Lowercase name, matched as in encode.
  const RunResult run = RunCli({"show", "ctrl_position"});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("CTRL_POSITION (Control)\nMessage code: 80\nLength code:  0D\n"),
            std::string::npos)
      << run.Out;
  // A parameter with a range shows its limits and default.
  EXPECT_NE(run.Out.find("1. RTS channel selection: integer from 0 to 15, default 0\n"),
            std::string::npos);
  // A parameter with options lists each value with its label on the lines below, indented.
  EXPECT_NE(run.Out.find("2. Action: one of the values below, or its label, default 1\n"
                         "       1 = UP/ON\n"),
            std::string::npos);
  EXPECT_NE(RunCli({"show", "GET_DCT_LOCK"}).Out.find("No parameters.\n"), std::string::npos);
  // The JSON form names the parameter of CTRL_TILT.
  EXPECT_NE(RunCli({"show", "--json", "CTRL_TILT"}).Out.find("\"name\": \"Tilting value\""),
            std::string::npos);
}

// What decode writes for the worked frame: each part in order, the codes found next to those
// expected, and the verdict last.
constexpr char kWorkedDecoded[] =
    "Command:      CTRL_POSITION (Control)\n"
    "Message code: 80\n"
    "Length code:  0D (expected 0D)\n"
    "Host:         FF FF 00\n"
    "Slave:        05 00 02\n"
    "Parameter 1:  RTS channel selection = 0\n"
    "Parameter 2:  Action = 1 (UP/ON)\n"
    "Checksum:     08 5D (expected 08 5D)\n"
    "Verdict:      valid\n";
// The worked frame in hexadecimal pairs with only the last checksum byte changed, 5E where the
// frame's bytes give 5D.
constexpr char kWrongChecksum[] = "7F F2 FA FF 00 00 FD FF FA FF FE 08 5E";
// Last line of standard error on every decode usage error or unreadable string.
constexpr char kDecodeHint[] = "Try 'brelvik-frame decode --help' for more information.\n";

// One decode run, with Input fed as standard input.
struct DecodeCase {
  const char* Name;
  Args Arguments;
  std::string Input;  // Standard input.
  int ExitCode;
  std::string Out;  // Exact stdout.
  std::string Err;  // Exact stderr.
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, PrintsEachStringAndExitsWithTheWorstVerdict) {
  const DecodeCase& c = GetParam();
  // Runs with the case's standard input; a case that gives TEXT shows whether that input is read
  // at all.
  const RunResult run = RunCli(c.Arguments, c.Input);
  EXPECT_EQ(run.ExitCode, c.ExitCode);
  EXPECT_EQ(run.Out, c.Out);
  EXPECT_EQ(run.Err, c.Err);
}

// The lines of a string whose checksum is wrong, after the parameters.
const std::string kWrongChecksumDecoded =
    std::string(kWorkedDecoded).substr(0, std::string(kWorkedDecoded).find("Checksum:")) +
    "Checksum:     08 5E (expected 08 5D)\n"
    "Verdict:      not valid: 1 problem\n"
    "Problem:      checksum 08 5E, but the frame's bytes add up to 08 5D\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeTest,
    testing::ValuesIn(std::vector<DecodeCase>{
        {"LoxoneString", {"decode", kWorkedLoxone}, "", 0, kWorkedDecoded, ""},
        {"HexPairsWithCommas",
         {"decode", "7F,F2,FA,FF,00,00,FD,FF,FA,FF,FE,08,5D"},
         "",
         0,
         kWorkedDecoded,
         ""},
        {"Problem", {"decode", kWrongChecksum}, "", 1, kWrongChecksumDecoded, ""},
        {"Unreadable",
         {"decode", "7F F2 FG"},
         "",
         2,
         "Verdict:      unreadable: \"G\" at position 8 is not a hexadecimal digit\n",
         "brelvik-frame: \"7F F2 FG\": \"G\" at position 8 is not a hexadecimal digit\n" +
             std::string(kDecodeHint)},
        {"BackslashesLostToTheShell",
         {"decode", "x7FxF2"},
         "",
         2,
         "Verdict:      unreadable: \"x\" at position 1 is not a hexadecimal digit\n",
         "brelvik-frame: \"x7FxF2\": \"x\" at position 1 is not a hexadecimal digit; the shell "
         "drops the backslashes of an unquoted Loxone string: put it in single quotes\n" +
             std::string(kDecodeHint)},
        {"EmptyText",
         {"decode", ""},
         "ignored",
         2,
         "Verdict:      unreadable: no bytes to read: give a Loxone string, hexadecimal pairs or "
         "lines of the result area\n",
         "brelvik-frame: \"\": no bytes to read: give a Loxone string, hexadecimal pairs or lines "
         "of the result area\n" +
             std::string(kDecodeHint)},
        {"OneLineOnStandardInput",
         {"decode"},
         std::string(kWorkedLoxone) + "\n",
         0,
         kWorkedDecoded,
         ""},
        {"DashReadsStandardInput",
         {"decode", "-"},
         std::string("\n  \n") + kWorkedLoxone + "\r\n",
         0,
         kWorkedDecoded,
         ""},
        {"LinesOnStandardInput",
         {"decode"},
         std::string(kWorkedLoxone) + "\n\n" + kWrongChecksum + "\n",
         1,
         "Line 1:       \"" + std::string(kWorkedLoxone) + "\"\n" + kWorkedDecoded +
             "\nLine 3:       \"" + kWrongChecksum + "\"\n" + kWrongChecksumDecoded,
         ""},
        {"UnreadableLineAmongOthers",
         {"decode"},
         std::string(kWrongChecksum) + "\nnope\n",
         2,
         "Line 1:       \"" + std::string(kWrongChecksum) + "\"\n" + kWrongChecksumDecoded +
             "\nLine 2:       \"nope\"\n"
             "Verdict:      unreadable: \"n\" at position 1 is not a hexadecimal digit\n",
         "brelvik-frame: line 2 \"nope\": \"n\" at position 1 is not a hexadecimal digit\n"
         "brelvik-frame: 1 of 2 strings cannot be read\n" +
             std::string(kDecodeHint)},
        {"NothingOnStandardInput",
         {"decode"},
         "\n \n",
         2,
         "",
         "brelvik-frame: standard input holds no string to decode: give one per line, or TEXT\n" +
             std::string(kDecodeHint)},
        {"StringInDoubleQuotes",
         {"decode", '"' + std::string(kWorkedLoxone) + '"'},
         "",
         0,
         kWorkedDecoded,
         ""},
        {"ControlCharacterEscapedInTheMessage",
         {"decode", "7F\x1B"},
         "",
         2,
         "Verdict:      unreadable: \"\\x1B\" at position 3 is not a hexadecimal digit\n",
         "brelvik-frame: \"7F\\x1B\": \"\\x1B\" at position 3 is not a hexadecimal digit\n" +
             std::string(kDecodeHint)},
        // The line and column of standard input, where the user finds the character.
        {"LineAndColumnOfABlockOnStandardInput",
         {"decode"},
         "\n\nRaw Data:     80\nData to send: 7F F2 FA G\n",
         2,
         "Verdict:      unreadable: \"G\" at line 4, column 24 is not a hexadecimal digit\n",
         "brelvik-frame: line 3 \"Raw Data:     80\\nData to send: 7F F2 FA G\": \"G\" at line 4, "
         "column 24 is not a hexadecimal digit\n" +
             std::string(kDecodeHint)},
        {"BlockWithAnotherLoxoneLine",
         {"decode"},
         std::string(kWorkedBlock).replace(std::string(kWorkedBlock).rfind("5D"), 2, "5C"),
         1,
         std::string(kWorkedDecoded)
                 .replace(std::string(kWorkedDecoded).find("valid\n"), 6,
                          "not valid: 1 problem\n") +
             "Problem:      \"Loxone:\" line gives checksum 08 5C, but the \"Data to send:\" line "
             "08 5D\n",
         ""},
        // A file that Notepad saved, with its byte-order mark and CR LF.
        {"ByteOrderMarkOfNotepad",
         {"decode"},
         "\xEF\xBB\xBF" + std::string(kWorkedLoxone) + "\r\n",
         0,
         kWorkedDecoded,
         ""},
        {"TwoTexts",
         {"decode", "7F", "F2"},
         "",
         2,
         "",
         "brelvik-frame: the following argument was not expected: F2\n" + std::string(kDecodeHint)},
    }),
    kCaseName);

// The output of encode read back through standard input: its block of lines is one string.
TEST(DecodeTest, ResultBlockOnStandardInputIsOneString) {
  // The whole output of encode, its lines of the result area together.
  const std::string block = RunCli({"encode", "CTRL_POSITION"}).Out;
  // Read back on standard input, the block is one string and decodes exactly as the worked Loxone
  // string does, with no line header.
  const RunResult one = RunCli({"decode"}, block);
  EXPECT_EQ(one.ExitCode, 0) << one.Err;
  EXPECT_EQ(one.Out, kWorkedDecoded);

  // Two blocks, and Loxone lines one after another, stay strings of their own.
  const std::string loxoneLine = std::string("Loxone:       ") + kWorkedLoxone + "\n";
  const RunResult several = RunCli({"decode"}, block + block + loxoneLine + loxoneLine);
  EXPECT_EQ(several.ExitCode, 0) << several.Err;
  // The first header opens the output; every later one follows a blank line.
  EXPECT_EQ(several.Out.find("Line 1:       \""), 0u) << several.Out;
  for (const char* header : {"Line 7:       \"", "Line 13:      \"", "Line 14:      \""}) {
    EXPECT_NE(several.Out.find(std::string("\n\n") + header), std::string::npos) << header;
  }
  EXPECT_EQ(several.Out.find("Line 2:"), std::string::npos);
}

TEST(DecodeTest, JsonGivesOneObjectPerStringAndAnArrayForSeveralLines) {
  using nlohmann::json;
  const RunResult valid = RunCli({"decode", "--json", kWorkedLoxone});
  EXPECT_EQ(valid.ExitCode, 0);
  // Parsed, so key order does not matter here; the next expectation checks the order of the first
  // keys. "extra_bytes" is null when the string holds none.
  EXPECT_EQ(json::parse(valid.Out), json::parse(R"({
    "valid": true, "form": "loxone", "command": "CTRL_POSITION", "category": "Control",
    "message_code": "80", "length_code": "0D", "length_code_expected": "0D",
    "host": "FF FF 00", "slave": "05 00 02", "values": [0, 1],
    "parameters": [{"name": "RTS channel selection", "value": 0},
                   {"name": "Action", "value": 1, "label": "UP/ON"}],
    "checksum_found": "08 5D", "checksum_expected": "08 5D", "extra_bytes": null,
    "problems": [], "warnings": [],
    "bytes": [127, 242, 250, 255, 0, 0, 253, 255, 250, 255, 254, 8, 93]})"));
  // The keys in this order.
  EXPECT_EQ(valid.Out.find("{\n  \"valid\": true,\n  \"form\": \"loxone\",\n  \"command\""), 0u);

  // The lone F at position 4 is half a byte, so the string is unreadable.
  const RunResult unreadable = RunCli({"decode", "--json", "7F F"});
  EXPECT_EQ(unreadable.ExitCode, 2);
  // The JSON of an unreadable string holds only the verdict, the message, the position and the
  // offending text.
  EXPECT_EQ(json::parse(unreadable.Out), json::parse(R"({"valid": false,
    "error": "\"F\" at position 4 is half a byte: every byte takes two hexadecimal digits",
    "position": 4, "text": "F"})"));
  // The same message also goes to standard error, after the quoted input.
  EXPECT_NE(unreadable.Err.find("brelvik-frame: \"7F F\": "), std::string::npos);

  const RunResult lines = RunCli({"decode", "--json"}, std::string("\n") + kWrongChecksum + "\n" +
                                                           "84 F2 FA FF 00 00 FD FF FA "
                                                           "FF FE 08 62 5D\n");
  // A problem, but every string readable, gives exit code 1.
  EXPECT_EQ(lines.ExitCode, 1) << lines.Err;
  const json array = json::parse(lines.Out);
  ASSERT_TRUE(array.is_array());
  // Two strings on standard input give an array, each element with its line number.
  ASSERT_EQ(array.size(), 2u);
  EXPECT_EQ(array[0]["line"], 2);
  EXPECT_EQ(array[0]["valid"], false);
  EXPECT_EQ(array[0]["checksum_found"], "08 5E");
  EXPECT_EQ(array[0]["problems"],
            json::parse(R"(["checksum 08 5E, but the frame's bytes add up to 08 5D"])"));
  EXPECT_EQ(array[1]["line"], 3);
  // An unknown command leaves command and category null but still reads the values and reports the
  // leftover byte.
  EXPECT_EQ(array[1]["command"], nullptr);
  EXPECT_EQ(array[1]["category"], nullptr);
  EXPECT_EQ(array[1]["values"], json::parse("[0, 1]"));
  EXPECT_EQ(array[1]["parameters"], json::array());
  EXPECT_EQ(array[1]["extra_bytes"], "5D");
  EXPECT_EQ(array[1]["problems"].size(), 2u);

  // A string from the calculator's start: valid, with warnings for the values below the minimum.
  const std::string start = RunCli({"encode", "--loxone", "SET_TILT_FRAMECOUNT"}).Out;
  const json warned = json::parse(RunCli({"decode", "--json"}, start).Out);
  EXPECT_EQ(warned["valid"], true);
  EXPECT_EQ(warned["warnings"], json::parse(R"(["value 0 of \"US mode\" lies outside 4 to 255",
                                                 "value 0 of \"CE mode\" lies outside 2 to 13"])"));
  // One string on standard input still gives one object, not an array, though it carries its line
  // number.
  EXPECT_TRUE(warned.is_object());
  EXPECT_EQ(warned["line"], 1);
}

// Every command's help has a usage line, a purpose, its options and examples; "help COMMAND"
// prints exactly what "COMMAND --help" does.
TEST(HelpTest, EveryCommandHasItsHelpBothWays) {
  // The top help lists the exit codes, among them 71 and 74.
  const RunResult top = RunCli({"--help"});
  EXPECT_EQ(top.ExitCode, 0);
  EXPECT_EQ(top.Err, "");
  EXPECT_NE(top.Out.find("Usage: brelvik-frame [OPTIONS] SUBCOMMAND"), std::string::npos);
  EXPECT_NE(top.Out.find("Exit codes:\n  0 "), std::string::npos) << top.Out;
  EXPECT_NE(top.Out.find("\n  74  "), std::string::npos);
  EXPECT_NE(top.Out.find("\n  71  out of memory\n"), std::string::npos);
  EXPECT_NE(top.Out.find("decode: a string has a problem\n"), std::string::npos);
  // "help" alone prints what "--help" does.
  EXPECT_EQ(RunCli({"help"}).Out, top.Out);

  // Covers every subcommand, "help" among them.
  for (const std::string command : {"list", "show", "encode", "decode", "table", "help"}) {
    SCOPED_TRACE(command);
    const RunResult help = RunCli({command, "--help"});
    EXPECT_EQ(help.ExitCode, 0);
    // The usage line must be the help's second line: its position equals one past the first line
    // break.
    EXPECT_EQ(help.Out.find("Usage: brelvik-frame " + command), help.Out.find('\n') + 1)
        << help.Out;
    EXPECT_NE(help.Out.find("\nExamples:\n  brelvik-frame " + command), std::string::npos);
    const RunResult viaHelp = RunCli({"help", command});
    EXPECT_EQ(viaHelp.ExitCode, 0);
    // "help COMMAND" must match "COMMAND --help" byte for byte.
    EXPECT_EQ(viaHelp.Out, help.Out);
    // Fits a terminal of 80 columns.
    std::istringstream lines(help.Out);
    // Each line at most 79 characters, so none wraps in a terminal of 80 columns.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  }
  const std::string encode = RunCli({"encode", "--help"}).Out;
  EXPECT_NE(encode.find("three pairs of hexadecimal digits,\n"), std::string::npos) << encode;
  EXPECT_NE(encode.find("most significant byte"), std::string::npos);
  EXPECT_NE(encode.find("Negative numbers need no --"), std::string::npos);

  const RunResult version = RunCli({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out, "brelvik-frame 1.10\n");
}

// Runs the command line as brelvik-frame.exe does on Windows, in this process.
RunResult RunWindowsCli(const Args& args) { return RunCli(args, "", TPlatform::Windows); }

// Runs the command line as brelvik-frame does elsewhere, in this process.
RunResult RunPosixCli(const Args& args) { return RunCli(args, "", TPlatform::Posix); }

// The example lines of a help: those after "Examples:", up to the first blank line.
std::vector<std::string> HelpExamples(const std::string& help) {
  std::vector<std::string> examples;
  // Starts at the "Examples:" line itself, which the getline below reads and drops. Without that
  // heading find gives npos, and npos + 1 wraps to 0, so the help is read from its first line.
  std::istringstream lines(help.substr(help.find("\nExamples:\n") + 1));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && !line.empty()) examples.push_back(line);
  return examples;
}

// What of "example" Command Prompt or PowerShell would read otherwise than the other, or change:
// outside double quotes anything but letters, digits, blanks, - _ . / \ = : and the operators |
// and > that both take alike (PowerShell parts a word at a comma, and has no <); inside them what
// either would expand. Empty when both pass on the same arguments.
std::string DiffersBetweenWindowsShells(const std::string& example) {
  // Toggled at each double quote, so a character is judged inside or outside a quoted span.
  bool quoted = false;
  for (const char c : example) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                       std::string_view(" -_./\\=:|>").find(c) != std::string_view::npos;
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted ? std::string_view("$`%").find(c) != std::string_view::npos : !plain) {
      return std::string(1, c);
    }
  }
  // A quote left open at the end is reported instead of a character.
  return quoted ? "an unmatched double quote" : "";
}

// On Windows the examples of every help work as they stand in Command Prompt and in PowerShell,
// each on one line of a console of 80 columns.
TEST(WindowsHelpTest, ExamplesWorkInCommandPromptAndPowerShell) {
  // The top help and the help of each subcommand, all as the Windows build writes them.
  for (const Args& args :
       {Args{"--help"}, Args{"list", "--help"}, Args{"show", "--help"}, Args{"encode", "--help"},
        Args{"decode", "--help"}, Args{"table", "--help"}, Args{"help", "--help"}}) {
    SCOPED_TRACE(args.front());
    const RunResult help = RunWindowsCli(args);
    EXPECT_EQ(help.ExitCode, 0);
    const std::vector<std::string> examples = HelpExamples(help.Out);
    EXPECT_FALSE(examples.empty());
    for (const std::string& example : examples) {
      EXPECT_EQ(DiffersBetweenWindowsShells(example), "") << example;
      // No example may end in a backslash.
      EXPECT_NE(example.back(), '\\') << example;
      EXPECT_LE(example.size(), 79u) << example;
    }
    // A command's help fits such a console whole.
    std::istringstream lines(help.Out);
    // args.size() > 1 limits the whole-help check to the subcommands; the top help is checked only
    // through its examples.
    for (std::string line; args.size() > 1 && std::getline(lines, line);) {
      EXPECT_LE(line.size(), 79u) << line;
    }
  }
  // The Linux example of decode, its single quotes passed on as Command Prompt does, is read too.
  const std::vector<std::string> posix = HelpExamples(RunPosixCli({"decode", "--help"}).Out);
  ASSERT_FALSE(posix.empty());
  // The text from the first single quote to the end of the first Linux example of decode.
  const std::string quoted = posix.front().substr(posix.front().find('\''));
  EXPECT_EQ(quoted, "'" + std::string(kWorkedLoxone) + "'");
  // Command Prompt leaves single quotes in the argument, and the Windows build must still read the
  // string.
  EXPECT_EQ(RunWindowsCli({"decode", quoted}).ExitCode, 0);
}

// The table of a whole installation saved to a file, in the help: as CSV for Excel on Windows,
// where Excel opens plain CSV in one column (German Excel), plain elsewhere.
TEST(WindowsHelpTest, TheTableExampleSavesCsvForExcel) {
  // The top help and the table help both carry the example that saves an installation.
  for (const Args& args : {Args{"--help"}, Args{"table", "--help"}}) {
    SCOPED_TRACE(args.front());
    const std::vector<std::string> windows = HelpExamples(RunWindowsCli(args).Out);
    const std::vector<std::string> posix = HelpExamples(RunPosixCli(args).Out);
    // Returns the first example that writes installation.csv, or an empty string, so a missing
    // example fails the comparison below instead of the search.
    const auto saved = [](const std::vector<std::string>& examples) {
      const auto found = std::find_if(examples.begin(), examples.end(), [](const auto& example) {
        return example.find("installation.csv") != std::string::npos;
      });
      return found != examples.end() ? *found : std::string();
    };
    EXPECT_EQ(saved(windows),
              "  brelvik-frame table --format excel-csv --slave \"05 00 03\" > installation.csv");
    EXPECT_EQ(saved(posix), "  brelvik-frame table --slave \"05 00 03\" > installation.csv");
  }
}

// A command line with "/?" and what it must match.
struct HelpSwitchCase {
  const char* Name;
  Args Arguments;
  // The arguments whose output they give on Windows; none where they give what they give
  // elsewhere.
  Args Help;
};

class WindowsHelpSwitchTest : public testing::TestWithParam<HelpSwitchCase> {};

// "/?" asks for the help as "--help" does on Windows; elsewhere it is no command.
TEST_P(WindowsHelpSwitchTest, PrintsTheHelpOnWindowsOnly) {
  const HelpSwitchCase& c = GetParam();
  const RunResult run = RunWindowsCli(c.Arguments);
  // An empty Help means the Windows run must give exactly what the Posix build gives for the same
  // arguments.
  const RunResult expected = c.Help.empty() ? RunPosixCli(c.Arguments) : RunWindowsCli(c.Help);
  EXPECT_EQ(run.ExitCode, expected.ExitCode);
  EXPECT_EQ(run.Out, expected.Out);
  EXPECT_EQ(run.Err, expected.Err);
  // Outside Windows every one of these command lines is a usage error.
  EXPECT_EQ(RunPosixCli(c.Arguments).ExitCode, 2);
}

// "/?" acts as --help wherever it stands among the options, with or without a subcommand before
// it, but after "--" it is a value like any other.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsHelpSwitchTest,
    testing::ValuesIn(std::vector<HelpSwitchCase>{
        {"Alone", {"/?"}, {"--help"}},
        {"AfterACommand", {"decode", "/?"}, {"decode", "--help"}},
        {"AfterOptions", {"table", "--format", "csv", "/?"}, {"table", "--help"}},
        // After "--" it is a value, as everything there, and none that encode takes.
        {"AfterTwoDashes", {"encode", "CTRL_POSITION", "--", "/?"}, {}},
    }),
    kCaseName);

// decode's help says how standard input typed by hand ends, as the system has it.
TEST(WindowsHelpTest, DecodeSaysHowTypedInputEnds) {
  // The Windows help names Ctrl+Z then Enter; elsewhere Ctrl+D.
  EXPECT_NE(RunWindowsCli({"decode", "--help"}).Out.find("ends with Ctrl+Z, then Enter."),
            std::string::npos);
  EXPECT_NE(RunPosixCli({"decode", "--help"}).Out.find("ends with Ctrl+D"), std::string::npos);
}

// A stream whose every write fails, as a full disk or a closed pipe does.
class FailingBuffer : public std::streambuf {
 protected:
  // Refusing each character and each block makes the stream set badbit on the first write.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(WriteErrorTest, OutputThatCannotBeWrittenIsAnError) {
  // Every subcommand and format, help included, must notice the failed write.
  for (const Args& args : {Args{"encode", "CTRL_POSITION"}, Args{"list"}, Args{"--help"},
                           Args{"show", "--json", "SET_IP"}, Args{"decode", kWorkedLoxone},
                           Args{"table"}, Args{"table", "--format", "json"}}) {
    FailingBuffer buffer;
    std::ostream out(&buffer);
    std::istringstream in;
    std::ostringstream err;
    // 74 is the exit code for output that cannot be written; the message goes to the separate
    // error stream, which works.
    EXPECT_EQ(RunFrameCli(args, in, out, err), 74) << args.front();
    EXPECT_NE(err.str().find("brelvik-frame: cannot write the output"), std::string::npos)
        << err.str();
  }
}

// Standard input that gives "lines" copies of "line" and then fails, as a disk or a terminal can:
// its buffer throws, as a file's does on a read error.
class FailingInput : public std::streambuf {
 public:
  FailingInput(const std::string& line, std::size_t lines) {
    for (std::size_t i = 0; i < lines; ++i) text_ += line + '\n';
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    // errno is set before throwing, so the message can end with strerror(EIO), as
    // IsReportedWithWhatWasReadSoFar expects.
    errno = EIO;
    throw std::ios_base::failure("read error");
  }

 private:
  // Owns the characters the get area points into; it is not changed after setg, so those pointers
  // stay valid.
  std::string text_;
};

struct ReadErrorCase {
  const char* Name;
  Args Arguments;
  std::size_t Lines;  // Before the error.
  std::string Err;    // Its message, before the reason.
};

class ReadErrorTest : public testing::TestWithParam<ReadErrorCase> {};

// A read error is not the end of the input: what was read is decoded and written, and the run
// ends with the error and exit code 74.
TEST_P(ReadErrorTest, IsReportedWithWhatWasReadSoFar) {
  const ReadErrorCase& c = GetParam();
  // Lines copies of the worked Loxone string, then a read error.
  FailingInput buffer(kWorkedLoxone, c.Lines);
  std::istream in(&buffer);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunFrameCli(c.Arguments, in, out, err), 74);
  // The prefix of the case, the system's text for EIO, a line break, then decode's hint.
  EXPECT_EQ(err.str(), c.Err + std::strerror(EIO) + "\n" + kDecodeHint);
  // With more than one line --json writes an array closed after the last string read; with one
  // line it would be an object, so that case takes the plain branch.
  if (c.Arguments.back() == "--json" && c.Lines > 1) {
    const nlohmann::json array = nlohmann::json::parse(out.str());
    ASSERT_EQ(array.size(), c.Lines);
    EXPECT_EQ(array.back()["line"], c.Lines);
  } else if (c.Lines > 1) {
    // The last line read is decoded and none past it.
    EXPECT_NE(out.str().find("\nLine " + std::to_string(c.Lines) + ":"), std::string::npos);
    EXPECT_EQ(out.str().find("\nLine " + std::to_string(c.Lines + 1) + ":"), std::string::npos);
  } else {
    EXPECT_EQ(out.str(), c.Lines == 1 ? kWorkedDecoded : "");
  }
}

// Line numbers in the messages count the lines read before the error; with none read the message
// names no line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrorTest,
    testing::ValuesIn(std::vector<ReadErrorCase>{
        {"AfterManyLines",
         {"decode"},
         320,
         "brelvik-frame: cannot read standard input after line 320: "},
        {"AfterManyLinesOfJson",
         {"decode", "--json"},
         320,
         "brelvik-frame: cannot read standard input after line 320: "},
        {"AfterOneLine",
         {"decode", "-"},
         1,
         "brelvik-frame: cannot read standard input after line 1: "},
        {"AtOnce", {"decode"}, 0, "brelvik-frame: cannot read standard input: "},
    }),
    kCaseName);

// The output of every string is written as it is made, and once it cannot be written the run
// ends at once, without reading the rest of standard input.
TEST(WriteErrorTest, DecodeStopsReadingOnceTheOutputFails) {
  // 100000 copies of the worked Loxone string, one per line.
  std::string input;
  for (int i = 0; i < 100000; ++i) (input += kWorkedLoxone) += '\n';
  for (const Args& args : {Args{"decode"}, Args{"decode", "--json"}}) {
    SCOPED_TRACE(args.back());
    FailingBuffer buffer;
    std::ostream out(&buffer);
    std::istringstream in(input);
    std::ostringstream err;
    EXPECT_EQ(RunFrameCli(args, in, out, err), 74);
    EXPECT_EQ(err.str().find("brelvik-frame: cannot write the output"), 0u) << err.str();
    // The stream has neither reached its end nor failed, so decode stopped reading early.
    ASSERT_TRUE(in.good());
    // Every line has the same length, so under a hundredth of the input means fewer than 1000 of
    // the 100000 lines were read.
    EXPECT_LT(in.tellg(), static_cast<std::streamoff>(input.size() / 100));
  }
}

// The JSON of many strings, written string by string, is exactly what nlohmann writes for the
// whole array: the same bytes as before it was streamed.
TEST(DecodeTest, JsonOfManyLinesIsWrittenAsTheWholeArrayWouldBe) {
  // Seven strings: the worked one, the wrong checksum, "nope", the one with an extra byte, an
  // encode block of CTRL_DIM, a Loxone line of SET_CHANNEL_MODE and "7F".
  const std::string input = std::string(kWorkedLoxone) + "\n" + kWrongChecksum + "\nnope\n" +
                            "84 F2 FA FF 00 00 FD FF FA FF FE 08 62 5D\n" +
                            RunCli({"encode", "CTRL_DIM", "3", "1", "9"}).Out +
                            RunCli({"encode", "--loxone", "SET_CHANNEL_MODE"}).Out + "7F\n";
  const RunResult run = RunCli({"decode", "--json"}, input);
  // "nope" is unreadable, so the run exits with 2 whatever the other strings give.
  EXPECT_EQ(run.ExitCode, 2);
  // ordered_json keeps the keys as written, so dumping with an indent of 2 and a final line break
  // must give the exact output back.
  EXPECT_EQ(nlohmann::ordered_json::parse(run.Out).dump(2) + "\n", run.Out);
  EXPECT_EQ(nlohmann::json::parse(run.Out).size(), 7u);

  // A single string is streamed the same way as the array.
  const RunResult one = RunCli({"decode", "--json"}, RunCli({"encode", "CTRL_TILT", "1"}).Out);
  EXPECT_EQ(one.ExitCode, 0) << one.Err;
  EXPECT_EQ(nlohmann::ordered_json::parse(one.Out).dump(2) + "\n", one.Out);
}

// The position of an unreadable string of several lines: also its line and column.
TEST(DecodeTest, JsonGivesTheLineAndColumnOfAStringOfSeveralLines) {
  const RunResult run =
      RunCli({"decode", "--json"}, "\n\nRaw Data:     80\nData to send: 7F F2 FA G\n");
  EXPECT_EQ(run.ExitCode, 2);
  // Position 41 counts from the block's start: "Raw Data:     80" and its line break take 17
  // characters, and the G is 24th on the next line.
  EXPECT_EQ(nlohmann::json::parse(run.Out), nlohmann::json::parse(R"({"line": 3, "valid": false,
    "error": "\"G\" at line 4, column 24 is not a hexadecimal digit", "position": 41, "text": "G",
    "error_line": 4, "error_column": 24})"));
}

// A stream buffer over an array, which takes no memory while it is written to.
class FixedBuffer : public std::streambuf {
 public:
  // Points the put area at the array; once its 65536 characters are full, the base class's
  // overflow refuses further characters and the stream fails.
  FixedBuffer() { setp(text_.data(), text_.data() + text_.size()); }
  // The characters written so far, from the array's start to the put pointer.
  std::string Text() const { return std::string(pbase(), pptr()); }

 private:
  // 1 << 16 is 65536 characters, allocated with the object, none on write.
  std::array<char, 1 << 16> text_{};
};

// One run under the memory limit: its arguments, standard input, how the limit behaves after a
// first failure, and the exact standard error.
struct OutOfMemoryCase {
  const char* Name;
  Args Arguments;
  std::string Input;
  bool NothingLeft;  // Whether every request fails after the first that did.
  std::string Err;
};

class OutOfMemoryTest : public testing::TestWithParam<OutOfMemoryCase> {};

// Every request of 1 MiB or more fails; a line of 4 MiB asks for more.
constexpr std::size_t kFailedRequest = std::size_t{1} << 20;

// Memory that runs out is one line that says what the command was doing, and exit code 71: never
// an abort, nor a failure that reads as another.
TEST_P(OutOfMemoryTest, SaysWhatItWasDoingAndExitsWith71) {
  // Both streams are built and args copied before LimitMemory, so neither they nor the copy of a 4
  // MiB argument fall under the limit.
  const OutOfMemoryCase& c = GetParam();
  std::istringstream in(c.Input);
  FixedBuffer outBuffer;
  FixedBuffer errBuffer;
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  Args args = c.Arguments;
  LimitMemory(kFailedRequest, c.NothingLeft);
  // Moving args in avoids a copy while the limit is in force.
  const int code = RunFrameCli(std::move(args), in, out, err);
  // Called right after the run and must return true.
  EXPECT_TRUE(EndMemoryLimit());
  EXPECT_EQ(code, 71);
  // Standard error holds exactly one line naming what was being done.
  EXPECT_EQ(errBuffer.Text(), c.Err);
}

// 4 << 20 is 4194304 zeros, four times the first request that fails.
const std::string kHugeLine(std::size_t{4} << 20, '0');

// Memory that runs out after some strings leaves what is written JSON, as a read error does: the
// array of the strings decoded is closed.
TEST(OutOfMemoryTest, DecodeJsonClosesItsArray) {
  // The blank line ends the second string before the huge line is read.
  std::istringstream in(std::string(kWorkedLoxone) + "\n" + kWorkedLoxone + "\n\n" + kHugeLine +
                        "\n");
  FixedBuffer outBuffer;
  FixedBuffer errBuffer;
  std::ostream out(&outBuffer);
  std::ostream err(&errBuffer);
  // false: requests under 1 MiB keep succeeding after the first failure.
  LimitMemory(kFailedRequest, false);
  const int code = RunFrameCli({"decode", "--json"}, in, out, err);
  EXPECT_TRUE(EndMemoryLimit());
  EXPECT_EQ(code, 71);
  EXPECT_EQ(errBuffer.Text(),
            "brelvik-frame: out of memory while reading standard input, at line 4\n");
  // Parsed with no callback and without exceptions, so output that is not JSON gives a discarded
  // value that the next line reports instead of throwing.
  const nlohmann::json json = nlohmann::json::parse(outBuffer.Text(), nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << outBuffer.Text();
  ASSERT_TRUE(json.is_array());
  EXPECT_EQ(json.size(), 2u);
  // The array is closed on its own line and followed by a line break, as when the input ends
  // normally.
  EXPECT_TRUE(outBuffer.Text().ends_with("\n]\n"));
}

// Memory may run out while reading a long line, while copying an argument of 4 MiB or while
// building a table of many rows, and each case names which. The cases with NothingLeft true check
// that the message is still written when no further request succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfMemoryTest,
    testing::ValuesIn(std::vector<OutOfMemoryCase>{
        {"DecodeReadingALongLine",
         {"decode"},
         std::string(kWorkedLoxone) + "\n" + kHugeLine + "\n",
         false,
         "brelvik-frame: out of memory while reading standard input, at line 2\n"},
        {"DecodeReadingWithNothingLeft",
         {"decode", "--json"},
         kHugeLine,
         true,
         "brelvik-frame: out of memory while reading standard input, at line 1\n"},
        {"DecodeReadingTheArguments",
         {"decode", kHugeLine},
         "",
         false,
         "brelvik-frame: out of memory while reading the arguments\n"},
        // 16 channels, 252 US modes and 12 CE modes: 48 384 rows.
        {"TableOfManyRows",
         {"table", "SET_TILT_FRAMECOUNT", "--set", "US mode=4-255", "--set", "CE mode=2-13"},
         "",
         false,
         "brelvik-frame: out of memory while making the table\n"},
        {"TableWithNothingLeft",
         {"table", "SET_TILT_FRAMECOUNT", "--set", "US mode=4-255", "--set", "CE mode=2-13"},
         "",
         true,
         "brelvik-frame: out of memory while making the table\n"},
    }),
    kCaseName);

}  // namespace
