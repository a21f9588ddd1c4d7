/*
 * Checks the "table" subcommand of the command line: its output formats once a channel names file
 * is given, the two template formats with their serial and address options, and the refusals of
 * bad options and names files. Each test builds an argument list, runs it through RunCli and
 * checks ExitCode, Out and Err. Most template and excel-csv tests also build the same table in
 * process with CalcTable, MakeLoxoneTemplate or TableText and require the command line's output to
 * equal that text byte for byte. Failure cases expect a set exit code, a message built by
 * UsageError and nothing on standard output. Tests that need a names file write it through the
 * NamesFileTest fixture before RunCli is called, so the file exists when the program opens it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "calc/ResultText.h"
#include "calc/TableText.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/CliRun.h"

namespace {

// A folder of its own for the names files of the tests, removed after each.
class NamesFileTest : public testing::Test {
 protected:
  // gtest constructs a fresh fixture for each test, so every test finds the folder in place.
  // folder_ is initialised before this body runs, because member initialisers come first.
  NamesFileTest() { std::filesystem::create_directories(folder_); }
  // remove_all also deletes nested folders, such as the one created by
  // OpensAFileNamedInAnyLetters, so no test's files outlast it.
  ~NamesFileTest() override { std::filesystem::remove_all(folder_); }

  // Writes "text" into a names file and returns its path.
  std::string NamesFile(const std::string& text) const {
    // Every call uses the same file name, so a second call in one test overwrites the first file.
    const std::filesystem::path path = folder_ / "names.txt";
    // Binary mode keeps "\r\n" and non-ASCII bytes exactly as given on every platform. The
    // temporary stream is flushed and closed at the end of this statement, so the whole text is on
    // disk before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // A fixed name under the system's temporary folder, so the path is known to every test and can
  // be named in arguments.
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / "brelvik-names-test";
};

// Channel 3, DOWN/OFF, named, and GET_DCT_LOCK, which has no channel.
const Args kTwoRows = {"table",           "CTRL_POSITION",           "GET_DCT_LOCK",
                       "--set",           "RTS channel selection=3", "--set",
                       "Action=DOWN/OFF", "--channel-names"};
// Starts with a UTF-8 byte-order mark and a '#' comment line and uses CRLF line ends. The expected
// outputs show "Living room left" with no trailing '\r', so the reader must drop the mark, the
// comment and the CR. Channel 4 is named, but kTwoRows selects only channel 3, so "Kitchen" must
// never appear.
constexpr char kNames[] = "\xEF\xBB\xBF# Ground floor\r\n3,Living room left\r\n4,Kitchen\r\n";
// The frame of the channel-3 row as hex pairs separated by blanks, as the data_to_send column
// shows it.
constexpr char kData3[] = "7F F2 FA FF 00 00 FD FF FA FC FD 08 59";
// The same bytes as kData3, written as \x escapes the way the loxone column shows them. A raw
// string keeps each backslash as a literal character.
constexpr char kLoxone3[] = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFC\xFD\x08\x59)";
// The GET_DCT_LOCK frame in the same two forms. It is two bytes shorter than the channel-3 frame.
constexpr char kDataLock[] = "5B F4 FA FF 00 00 FD FF FA 06 3E";
constexpr char kLoxoneLock[] = R"(\x5B\xF4\xFA\xFF\x00\x00\xFD\xFF\xFA\x06\x3E)";

// Name labels the gtest instance, Format holds the options added after the names path, and Out is
// the whole expected standard output.
struct NamesFormatCase {
  const char* Name;
  Args Format;
  std::string Out;
};

// Takes the fixture's names file together with the format cases.
class ChannelNamesFormatTest : public NamesFileTest,
                               public testing::WithParamInterface<NamesFormatCase> {};

// The names path must come right after "--channel-names", which is the last entry of kTwoRows, so
// it is pushed before the format options are added. An empty Format leaves the default format,
// which the Csv case shows to be CSV.
TEST_P(ChannelNamesFormatTest, EveryFormatGainsTheColumnAfterTheCategory) {
  Args args = kTwoRows;
  args.push_back(NamesFile(kNames));
  args.insert(args.end(), GetParam().Format.begin(), GetParam().Format.end());
  const RunResult run = RunCli(args);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out, GetParam().Out);
  EXPECT_EQ(run.Err, "");
}

// "--set Action=DOWN/OFF" is given by label and comes out as value 2 with the label in brackets.
// Together with channel 3, that makes the values column "3 2".
const std::string kParameters3 = "RTS channel selection=3; Action=2 (DOWN/OFF)";

// GET_DCT_LOCK has no channel, so its channel_name cell is empty while the column stays in place:
// ",,,," in CSV, "|  |" in Markdown, "" and [] in JSON. In JSON each backslash of the loxone text
// is escaped. The C++ literal "\\\\x7F" therefore expects the output text \\x7F.
INSTANTIATE_TEST_SUITE_P(
    Formats, ChannelNamesFormatTest,
    testing::ValuesIn(std::vector<NamesFormatCase>{
        {"Csv",
         {},
         "command,category,channel_name,values,parameters,data_to_send,loxone\n"
         "CTRL_POSITION,Control,Living room left,3 2," +
             kParameters3 + "," + kData3 + "," + kLoxone3 + "\nGET_DCT_LOCK,Status,,,," +
             kDataLock + "," + kLoxoneLock + "\n"},
        {"Tsv",
         {"--format", "tsv"},
         "command\tcategory\tchannel_name\tvalues\tparameters\tdata_to_send\tloxone\n"
         "CTRL_POSITION\tControl\tLiving room left\t3 2\t" +
             kParameters3 + "\t" + kData3 + "\t" + kLoxone3 + "\nGET_DCT_LOCK\tStatus\t\t\t\t" +
             kDataLock + "\t" + kLoxoneLock + "\n"},
        {"Markdown",
         {"--format", "markdown"},
         "| command | category | channel_name | values | parameters | data_to_send | loxone |\n"
         "| --- | --- | --- | --- | --- | --- | --- |\n"
         "| `CTRL_POSITION` | Control | Living room left | 3 2 | " +
             kParameters3 + " | `" + kData3 + "` | `" + kLoxone3 +
             "` |\n| `GET_DCT_LOCK` | Status |  |  |  | `" + kDataLock + "` | `" + kLoxoneLock +
             "` |\n"},
        {"Json",
         {"--format", "json"},
         "[\n  {\n    \"command\": \"CTRL_POSITION\",\n    \"category\": \"Control\",\n"
         "    \"channel_name\": \"Living room left\",\n"
         "    \"values\": [\n      3,\n      2\n    ],\n"
         "    \"parameters\": [\n"
         "      {\n        \"name\": \"RTS channel selection\",\n        \"value\": 3\n      },\n"
         "      {\n        \"name\": \"Action\",\n        \"value\": 2,\n"
         "        \"label\": \"DOWN/OFF\"\n      }\n    ],\n"
         "    \"data_to_send\": \"" +
             std::string(kData3) +
             "\",\n"
             "    \"loxone\": \"\\\\x7F\\\\xF2\\\\xFA\\\\xFF\\\\x00\\\\x00\\\\xFD\\\\xFF"
             "\\\\xFA\\\\xFC\\\\xFD\\\\x08\\\\x59\"\n  },\n"
             "  {\n    \"command\": \"GET_DCT_LOCK\",\n    \"category\": \"Status\",\n"
             "    \"channel_name\": \"\",\n    \"values\": [],\n    \"parameters\": [],\n"
             "    \"data_to_send\": \"" +
             kDataLock +
             "\",\n"
             "    \"loxone\": \"\\\\x5B\\\\xF4\\\\xFA\\\\xFF\\\\x00\\\\x00\\\\xFD\\\\xFF"
             "\\\\xFA\\\\x06\\\\x3E\"\n  }\n]\n"},
    }),
    kCaseName);

// Options are appended to a fixed argument list. Settings are what the core must receive to write
// the same template as those options.
struct SerialCase {
  const char* Name;
  Args Options;
  TTemplateSettings Settings;
};

class LoxoneFormatTest : public NamesFileTest, public testing::WithParamInterface<SerialCase> {};

// Fills only the four serial fields. Every other field of TTemplateSettings keeps its default
// value.
TTemplateSettings Settings(std::optional<std::string> title, std::int32_t rate, TParity parity,
                           TStopBits stopBits) {
  TTemplateSettings settings;
  settings.Title = std::move(title);
  settings.BaudRate = rate;
  settings.Parity = parity;
  settings.StopBits = stopBits;
  return settings;
}

// The command line writes what the core writes for the same table, names and settings, byte for
// byte, and nothing else.
TEST_P(LoxoneFormatTest, PrintsTheCoresTemplateExactly) {
  // The file is written before the arguments refer to its path.
  const std::string names = NamesFile(kNames);
  Args args = {
      "table",           "CTRL_POSITION", "CTRL_TILT", "--set",  "RTS channel selection=2-4",
      "--channel-names", names,           "--slave",   "050003", "--format=loxone"};
  // The case's options go last, after "--format=loxone".
  args.insert(args.end(), GetParam().Options.begin(), GetParam().Options.end());
  const RunResult run = RunCli(args);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err, "");

  // "RTS channel selection=2-4" becomes the list {2, 3, 4}. The other lists must equal what the
  // command line takes for parameters with no --set, or the two texts would differ. The host is
  // kDefaultHost because no --host is given, and the slave is the same "050003".
  const TTable table = CalcTable(
      std::vector<TTableCommand>{{BuiltIn().Find("CTRL_POSITION"), {{2, 3, 4}, {1, 2, 3, 4}}},
                                 {BuiltIn().Find("CTRL_TILT"), {{2, 3, 4}, {0, 1}, {1}}}},
      kDefaultHost, "050003");
  // The core reads the same names text that the file holds, so the names play no part in any
  // difference found.
  const TLoxoneTemplate expected = MakeLoxoneTemplate(table.Rows, ReadChannelNames(kNames).Names,
                                                      kDefaultHost, "050003", GetParam().Settings);
  // A failed core template stops the test here, instead of being compared with the command line's
  // output.
  ASSERT_FALSE(expected.Error);
  EXPECT_EQ(run.Out, expected.Text);
  // Equality alone would also hold if both sides dropped the names. This requires the channel-3
  // name to reach a command title, in the form "<name> Tilt - 1".
  EXPECT_NE(run.Out.find("\t<CommCmd Title=\"Living room left Tilt - 1\""), std::string::npos);
}

// The NoParity case gives no --baud or --stop-bits, yet expects 9600 and TStopBits::One, so these
// must be the command line's defaults. OddParity gives no --title and expects the title left
// unset. kCaseName is passed as gtest's name generator for these instances.
INSTANTIATE_TEST_SUITE_P(Cases, LoxoneFormatTest,
                         testing::ValuesIn(std::vector<SerialCase>{
                             {"Defaults", {}, TTemplateSettings{}},
                             {"EvenParityTwoStopBits",
                              {"--title", "Blinds & lights", "--baud", "19200", "--parity", "even",
                               "--stop-bits", "2"},
                              Settings("Blinds & lights", 19200, TParity::Even, TStopBits::Two)},
                             {"OddParity",
                              {"--parity=odd", "--stop-bits=1", "--baud=115200"},
                              Settings(std::nullopt, 115200, TParity::Odd, TStopBits::One)},
                             {"NoParity",
                              {"--parity", "none", "--title", "Stair\xC3\xA9"},
                              Settings("Stair\xC3\xA9", 9600, TParity::None, TStopBits::One)},
                         }),
                         kCaseName);

struct TemplateFailureCase {
  const char* Name;
  // A names file is written for every case, even when its text is empty and no argument refers to
  // it.
  Args Arguments;  // "{names}" stands for the path of a names file holding NamesText.
  std::string NamesText;
  // Every case listed here expects exit code 2.
  int ExitCode;
  std::string Err;  // "{names}" stands for the path as a message shows it.
};

class TemplateFailureTest : public NamesFileTest,
                            public testing::WithParamInterface<TemplateFailureCase> {};

// Replaces every "{names}" of "text" with "path".
std::string WithPath(std::string text, const std::string& path) {
  // The next search starts after the inserted path, so a path that itself contains "{names}" is
  // not rescanned. For example, "{names}.missing" with the path "/tmp/f/names.txt" becomes
  // "/tmp/f/names.txt.missing".
  for (std::size_t at = text.find("{names}"); at != std::string::npos;
       at = text.find("{names}", at + path.size())) {
    // 7 is the length of "{names}".
    text.replace(at, 7, path);
  }
  return text;
}

TEST_P(TemplateFailureTest, ExitsWithTheReasonAndPrintsNothing) {
  const TemplateFailureCase& c = GetParam();
  const std::string path = NamesFile(c.NamesText);
  Args args;
  // Each argument gets the raw path, as a user would type it.
  for (const std::string& arg : c.Arguments) args.push_back(WithPath(arg, path));
  const RunResult run = RunCli(args);
  EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Err;
  // A refused run must print nothing to standard output.
  EXPECT_EQ(run.Out, "");
  // The message shows the path in the form EchoUnquoted gives, which can differ from the raw path
  // passed in.
  EXPECT_EQ(run.Err, WithPath(c.Err, EchoUnquoted(path)));
}

// TitleOf65Characters expects the echoed title cut to 60 characters plus "...". NamesFileTooLarge
// writes kMaxChannelNamesBytes + 1 bytes, and the message says 1048576, so the constant must hold
// that value. In FirstOfSeveralInTheOrderOfTheHelp, both --stop-bits and --parity are refused for
// tsv, but only --parity is named. In TitlesCollide, channel 3 is named "Channel 4", so its row 1
// gets the same title as row 5, the UP/ON row of the unnamed channel 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateFailureTest,
    testing::ValuesIn(std::vector<TemplateFailureCase>{
        {"TitleWithoutLoxone",
         {"table", "--title", "Blinds"},
         "",
         2,
         UsageError("--title applies to --format loxone and loxone-virtual-output only, not to csv",
                    "table")},
        {"BaudWithJson",
         {"table", "--format", "json", "--baud", "19200"},
         "",
         2,
         UsageError("--baud applies to --format loxone only, not to json", "table")},
        {"FirstOfSeveralInTheOrderOfTheHelp",
         {"table", "--stop-bits", "2", "--format", "tsv", "--parity", "even"},
         "",
         2,
         UsageError("--parity applies to --format loxone only, not to tsv", "table")},
        {"DelimiterWithLoxone",
         {"table", "--format", "loxone", "--delimiter", ";"},
         "",
         2,
         UsageError("--delimiter applies to --format csv only, not to loxone", "table")},
        {"BaudTheExtensionLacks",
         {"table", "--format", "loxone", "--baud", "14400"},
         "",
         2,
         UsageError("--baud: 14400 not in {1200,2400,4800,9600,19200,38400,57600,115200}",
                    "table")},
        {"UnknownParity",
         {"table", "--format", "loxone", "--parity", "mark"},
         "",
         2,
         UsageError("--parity: mark not in {none,even,odd}", "table")},
        {"UnknownStopBits",
         {"table", "--format", "loxone", "--stop-bits", "1.5"},
         "",
         2,
         UsageError("--stop-bits: 1.5 not in {1,2}", "table")},
        {"EmptyTitle",
         {"table", "--format", "loxone", "--title="},
         "",
         2,
         UsageError("--title \"\" is empty: give the device a title", "table")},
        {"TitleWithATab",
         {"table", "--format", "loxone", "--title", "Blinds\tfirst floor"},
         "",
         2,
         UsageError("--title \"Blinds\\tfirst floor\" holds control character U+0009 at "
                    "position 7",
                    "table")},
        {"NamesFileMissing",
         {"table", "--channel-names", "{names}.missing"},
         "",
         2,
         UsageError("cannot open the channel names \"{names}.missing\": No such file or directory",
                    "table")},
        {"NamesRefusedWithEveryFormat",
         {"table", "--format", "markdown", "--channel-names", "{names}"},
         "3,Kitchen\n\n3,Hall\n",
         2,
         UsageError("channel names \"{names}\", line 3: channel 3 is named on line 1 already; "
                    "give each channel one line",
                    "table")},
        {"NameTooLong",
         {"table", "--format", "loxone", "--channel-names", "{names}"},
         "15," + std::string(65, 'x'),
         2,
         UsageError("channel names \"{names}\", line 1: the name of channel 15 has 65 characters; "
                    "at most 64 are allowed",
                    "table")},
        {"NamesFileTooLarge",
         {"table", "--channel-names", "{names}"},
         std::string(kMaxChannelNamesBytes + 1, '#'),
         2,
         UsageError("channel names \"{names}\": the file has more than 1048576 bytes; a names "
                    "file holds one short line per channel",
                    "table")},
        {"MoreThanAThousandCommands",
         {"table", "CTRL_TILT", "--set", "Tilting value=1-40", "--format", "loxone"},
         "",
         2,
         UsageError("the template would have 1280 commands; Loxone Config takes at most 1000 in "
                    "one template: give fewer values with --set, or fewer commands",
                    "table")},
        // The transmitter would take none of 64 strings of such an address.
        {"SlaveOfTwoBytes",
         {"table", "CTRL_POSITION", "--format", "loxone", "--slave", "05 00"},
         "",
         2,
         UsageError("--slave \"05 00\" gives 2 bytes; the frame layout expects 3, and the "
                    "transmitter would take none of the template's strings: give three bytes, e.g. "
                    "\"05 00 02\"",
                    "table")},
        {"EmptyHost",
         {"table", "--format", "loxone", "--host="},
         "",
         2,
         UsageError("--host \"\" gives 0 bytes; the frame layout expects 3, and the transmitter "
                    "would take none of the template's strings: give three bytes, e.g. "
                    "\"FF FF 00\"",
                    "table")},
        {"TitleOf65Characters",
         {"table", "--format", "loxone", "--title", std::string(65, 'T')},
         "",
         2,
         UsageError("--title \"" + std::string(60, 'T') +
                        "...\" has 65 characters; at most 64 are allowed",
                    "table")},
        {"TitlesThatReadTheSame",
         {"table", "SET_IP", "--format", "loxone", "--channel-names", "{names}"},
         "3,K\xC3\xBC"
         "che\n4,K\xC3\x9C"
         "CHE\xC2\xA0\n",
         2,
         UsageError("rows 4 and 5 would be titled \"K\xC3\xBC"
                    "che SET_IP\" and \"K\xC3\x9C"
                    "CHE\xC2\xA0 SET_IP\", which read the same: give the channels names that "
                    "differ in more than letter case, blanks or invisible characters",
                    "table")},
        {"NameWithARightToLeftOverride",
         {"table", "--channel-names", "{names}"},
         "3,live\xE2\x80\xAE"
         "evil\n",
         2,
         UsageError("channel names \"{names}\", line 1: the name of channel 3 holds bidirectional "
                    "control U+202E at position 5, which reorders the text",
                    "table")},
        {"NameOfAZeroWidthSpace",
         {"table", "--channel-names", "{names}"},
         "3,\xE2\x80\x8B\n",
         2,
         UsageError("channel names \"{names}\", line 1: the name of channel 3 holds only invisible "
                    "characters, the first U+200B at position 1",
                    "table")},
        // As Notepad saves "Unicode": no bytes of it on the terminal.
        {"NamesFileOfUtf16",
         {"table", "--channel-names", "{names}"},
         std::string("\xFF\xFE"
                     "3\0,\0K\0\r\0\n\0",
                     12),
         2,
         UsageError("channel names \"{names}\": the file is UTF-16 text: save it as UTF-8 (in "
                    "Notepad, \"Save as\" with the encoding \"UTF-8\")",
                    "table")},
        {"CommentNotUtf8",
         {"table", "--channel-names", "{names}"},
         "# Erdgescho\xDF\n3,Hall\n",
         2,
         UsageError("channel names \"{names}\", line 1: the line holds byte DF at position 12, "
                    "which is not UTF-8: save the file as UTF-8",
                    "table")},
        // The command is checked first: the names file is not even opened.
        {"UnknownCommandBeforeTheNamesFile",
         {"table", "BOGUS", "--channel-names", "{names}.missing"},
         "",
         2,
         UsageError("unknown command \"BOGUS\"; 'brelvik-frame list' shows the known commands",
                    "table")},
        {"TitlesCollide",
         {"table", "CTRL_POSITION", "--set", "RTS channel selection=3,4", "--format", "loxone",
          "--channel-names", "{names}"},
         "3,Channel 4\n",
         2,
         UsageError("rows 1 and 5 would both be titled \"Channel 4 UP/ON\", and Loxone Config "
                    "would keep only the later: give the channels different names",
                    "table")},
    }),
    kCaseName);

// The Virtual Output's template of the command line is the core's for the same table, names and
// settings, byte for byte.
TEST_F(NamesFileTest, AVirtualOutputsTemplateIsTheCoresExactly) {
  // The address has blanks at both ends. It is passed to the program and to the core untouched.
  const RunResult run = RunCli({"table", "CTRL_POSITION", "CTRL_TILT", "--set",
                                "RTS channel selection=2-4", "--channel-names", NamesFile(kNames),
                                "--slave", "050003", "--format=loxone-virtual-output", "--title",
                                "Gateway & stairs", "--address", " /dev/udp/gw.local/4001 "});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Err, "");

  // This is the same table as in PrintsTheCoresTemplateExactly. Only the settings differ.
  const TTable table = CalcTable(
      std::vector<TTableCommand>{{BuiltIn().Find("CTRL_POSITION"), {{2, 3, 4}, {1, 2, 3, 4}}},
                                 {BuiltIn().Find("CTRL_TILT"), {{2, 3, 4}, {0, 1}, {1}}}},
      kDefaultHost, "050003");
  TTemplateSettings settings;
  // Kind selects the Virtual Output template. The serial fields keep their defaults, as the
  // command line gives none of them.
  settings.Kind = TTemplateKind::VirtualOutput;
  settings.Title = "Gateway & stairs";
  settings.Address = " /dev/udp/gw.local/4001 ";
  const TLoxoneTemplate expected = MakeLoxoneTemplate(table.Rows, ReadChannelNames(kNames).Names,
                                                      kDefaultHost, "050003", settings);
  ASSERT_FALSE(expected.Error);
  EXPECT_EQ(run.Out, expected.Text);
  // The output holds the address without its blanks, so the core trims it. The check on this text
  // also guards against the address being dropped on both sides.
  EXPECT_NE(run.Out.find(" Address=\"/dev/udp/gw.local/4001\" "), std::string::npos);
}

// The values of "attribute" of every element of "text" in order: the attribute as the writer
// writes it, in double quotes.
std::vector<std::string> AttributeValues(const std::string& text, const std::string& attribute) {
  std::vector<std::string> values;
  const std::string start = ' ' + attribute + "=\"";
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at)) {
    // The next search starts after the opening quote, so one match is never read twice.
    at += start.size();
    const std::size_t end = text.find('"', at);
    values.push_back(text.substr(at, end - at));
  }
  return values;
}

// Over the whole catalogue, a Virtual Output sends what the RS485 Extension sends: the same
// strings, titles and comments, command by command.
TEST(VirtualOutputFormatTest, SendsTheStringsOfTheRs485TemplateForTheWholeCatalogue) {
  // Naming no command takes the whole catalogue, with default values for every parameter.
  const RunResult rs485 = RunCli({"table", "--format", "loxone"});
  const RunResult virtualOutput =
      RunCli({"table", "--format", "loxone-virtual-output", "--address", "/dev/tcp/10.0.0.7/502"});
  ASSERT_EQ(rs485.ExitCode, 0) << rs485.Err;
  ASSERT_EQ(virtualOutput.ExitCode, 0) << virtualOutput.Err;
  const std::vector<std::string> strings = AttributeValues(rs485.Out, "CmdOn");
  // The number of send strings the RS485 template holds for the whole catalogue at its defaults. A
  // changed catalogue or set of defaults shows up here first.
  ASSERT_EQ(strings.size(), 429u);
  EXPECT_EQ(AttributeValues(virtualOutput.Out, "CmdOn"), strings);
  // The device's own title and comment come first.
  EXPECT_EQ(AttributeValues(virtualOutput.Out, "Title"), AttributeValues(rs485.Out, "Title"));
  const std::vector<std::string> comments = AttributeValues(rs485.Out, "Comment");
  const std::vector<std::string> outputComments = AttributeValues(virtualOutput.Out, "Comment");
  // The sizes must match before std::equal, which reads as many elements from the second list as
  // the first list holds from index 1 on.
  ASSERT_EQ(outputComments.size(), comments.size());
  // Index 0 is the device's own comment, which differs between the two kinds. Only the command
  // comments after it must match.
  EXPECT_TRUE(std::equal(comments.begin() + 1, comments.end(), outputComments.begin() + 1));
  // And each string is the table's own.
  const RunResult csv = RunCli({"table"});
  for (const std::string& loxone : strings) {
    // The loxone column is the last CSV column, so each string must appear between a comma and a
    // newline in the default CSV table.
    EXPECT_NE(csv.Out.find(',' + loxone + '\n'), std::string::npos) << loxone;
  }
}

struct VirtualOutputFailureCase {
  const char* Name;
  Args Arguments;
  std::string Message;
};

// These cases refuse the options before any names file is read, so this fixture has no folder.
class VirtualOutputFailureTest : public testing::TestWithParam<VirtualOutputFailureCase> {};

TEST_P(VirtualOutputFailureTest, IsAUsageErrorThatSaysWhat) {
  // CTRL_POSITION is fixed, so each case varies only the format options.
  Args args = {"table", "CTRL_POSITION"};
  args.insert(args.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
  const RunResult run = RunCli(args);
  // Exit code 2 for every address or option refusal, with nothing printed to standard output.
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, UsageError(GetParam().Message, "table"));
}

// The shared tail that follows each message about a malformed address.
const std::string kForms =
    ": give /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001";

// PortOfManyDigits expects the echoed address cut to 60 characters ("/dev/tcp/gw/" is 12, plus 48
// nines) and the port cut to 60 nines, each followed by "...". EmptyTitle passes " " and is still
// called empty, so blanks are trimmed before that check.
INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualOutputFailureTest,
    testing::ValuesIn(std::vector<VirtualOutputFailureCase>{
        {"NoAddress",
         {"--format", "loxone-virtual-output"},
         "--format loxone-virtual-output needs --address, the gateway's address: "
         "/dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001"},
        // Said before the names file is opened.
        {"EmptyAddress",
         {"--format", "loxone-virtual-output", "--address=", "--channel-names", "/nonexistent"},
         "--address \"\" is empty" + kForms},
        {"NoPort",
         {"--format", "loxone-virtual-output", "--address", "/dev/tcp/192.168.1.50"},
         "--address \"/dev/tcp/192.168.1.50\" names no port" + kForms},
        {"PortOutOfRange",
         {"--format", "loxone-virtual-output", "--address", "/dev/udp/gw/65536"},
         "--address \"/dev/udp/gw/65536\" has \"65536\" for its port, outside 1 to 65535" + kForms},
        // However long, the port is cut as every text typed is.
        {"PortOfManyDigits",
         {"--format", "loxone-virtual-output", "--address", "/dev/tcp/gw/" + std::string(400, '9')},
         "--address \"/dev/tcp/gw/" + std::string(48, '9') + "...\" has \"" + std::string(60, '9') +
             "...\" for its port, outside 1 to 65535" + kForms},
        {"HostWithABlank",
         {"--format", "loxone-virtual-output", "--address", "/dev/tcp/my gateway/4001"},
         "--address \"/dev/tcp/my gateway/4001\" has \"my gateway\" for its host, which is "
         "neither a host name nor an IP address" +
             kForms},
        {"UnknownScheme",
         {"--format", "loxone-virtual-output", "--address", "http://gw/4001"},
         "--address \"http://gw/4001\" starts with \"http://\", which names no kind of port" +
             kForms},
        // Forms that other commands take for a gateway, but a Virtual Output does not.
        {"SocketUrl",
         {"--format", "loxone-virtual-output", "--address", "socket://gw:4001"},
         "--address \"socket://gw:4001\" is no address of a Virtual Output" + kForms},
        {"Rfc2217Url",
         {"--format", "loxone-virtual-output", "--address", "rfc2217://gw:4001"},
         "--address \"rfc2217://gw:4001\" is no address of a Virtual Output" + kForms},
        {"SerialDevice",
         {"--format", "loxone-virtual-output", "--address", "/dev/ttyUSB0"},
         "--address \"/dev/ttyUSB0\" is no address of a Virtual Output" + kForms},
        {"BaudOfTheExtension",
         {"--format", "loxone-virtual-output", "--address", "/dev/tcp/gw/4001", "--baud", "9600"},
         "--baud applies to --format loxone only, not to loxone-virtual-output"},
        {"StopBitsOfTheExtension",
         {"--format", "loxone-virtual-output", "--address", "/dev/tcp/gw/4001", "--stop-bits=2"},
         "--stop-bits applies to --format loxone only, not to loxone-virtual-output"},
        {"AddressWithTheExtension",
         {"--format", "loxone", "--address", "/dev/tcp/gw/4001"},
         "--address applies to --format loxone-virtual-output only, not to loxone"},
        {"AddressWithJson",
         {"--format", "json", "--address", "/dev/tcp/gw/4001"},
         "--address applies to --format loxone-virtual-output only, not to json"},
        {"EmptyTitle",
         {"--format", "loxone-virtual-output", "--address", "/dev/tcp/gw/4001", "--title", " "},
         "--title \" \" is empty: give the device a title"},
    }),
    kCaseName);

// A name that starts with U+FEFF is the name's own character, not the file's byte-order mark:
// kept, as the window keeps it.
TEST_F(NamesFileTest, ANameKeepsAZeroWidthNoBreakSpaceAtItsStart) {
  // The first mark begins the file and is dropped. The second begins the name after "3," and must
  // stay part of it.
  const RunResult run = RunCli({"table", "GET_CHANNEL_MODE", "--set", "RTS channel selection=3",
                                "--format", "json", "--channel-names",
                                NamesFile("\xEF\xBB\xBF"
                                          "3,\xEF\xBB\xBF"
                                          "Kitchen\n")});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // Only the JSON text is searched, where the name appears unchanged.
  EXPECT_NE(run.Out.find("\"channel_name\": \"\xEF\xBB\xBF"
                         "Kitchen\""),
            std::string::npos)
      << run.Out;
}

// A name that a spreadsheet would run as a formula is text in CSV, with OWASP's single quote.
TEST_F(NamesFileTest, ANameThatLooksLikeAFormulaIsTextInCsv) {
  // One name starts with '=' and the other with '@', the two leading characters tested here.
  const std::string names = NamesFile("3,=HYPERLINK(\"http://x\")\n4,@SUM(A1)\n");
  const RunResult csv = RunCli({"table", "CTRL_POSITION", "--set", "RTS channel selection=3,4",
                                "--set", "Action=STOP", "--channel-names", names});
  EXPECT_EQ(csv.ExitCode, 0) << csv.Err;
  // The single quote is put in front of the name. The field is then quoted as CSV and its inner
  // quotes are doubled. "3 3" is channel 3 with the STOP action.
  EXPECT_NE(csv.Out.find("\nCTRL_POSITION,Control,\"'=HYPERLINK(\"\"http://x\"\")\",3 3,"),
            std::string::npos)
      << csv.Out;
  // This field is quoted as well, although "'@SUM(A1)" holds no comma or quote.
  EXPECT_NE(csv.Out.find("\nCTRL_POSITION,Control,\"'@SUM(A1)\",4 3,"), std::string::npos)
      << csv.Out;
  // JSON and the template take the name as it is.
  const RunResult json =
      RunCli({"table", "CTRL_POSITION", "--set", "RTS channel selection=3", "--set", "Action=STOP",
              "--format", "json", "--channel-names", names});
  // JSON gets the name without the single quote, with only its quotes escaped for JSON.
  EXPECT_NE(json.Out.find("\"channel_name\": \"=HYPERLINK(\\\"http://x\\\")\""), std::string::npos)
      << json.Out;
}

// --format excel-csv writes the bytes that the window's "CSV for Excel" saves.
TEST_F(NamesFileTest, ExcelCsvIsTheTableForExcel) {
  // The name holds a semicolon, the character that separates this format's columns. No --set is
  // given, so the default values of CTRL_POSITION apply.
  const RunResult run = RunCli({"table", "CTRL_POSITION", "--slave", "05 00 03", "--format",
                                "excel-csv", "--channel-names",
                                NamesFile("3,K\xC3\xBC"
                                          "che; east\n")});
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  // The names map is built by hand, keyed by channel number, to match the file's single line.
  TChannelNames names;
  names[3] =
      "K\xC3\xBC"
      "che; east";
  // DefaultTableCommand matches the command line's choice when no --set is given. The slave keeps
  // its blanks, exactly as typed.
  const TTable table =
      CalcTable(std::vector<TTableCommand>{DefaultTableCommand(*BuiltIn().Find("CTRL_POSITION"))},
                kDefaultHost, "05 00 03");
  // ',' is passed here, yet the next check needs a semicolon-separated header after the byte-order
  // mark. So the ',' passed does not separate the columns of this format.
  EXPECT_EQ(run.Out, TableText(table.Rows, TTableFormat::ExcelCsv, ',', &names));
  EXPECT_TRUE(
      run.Out.starts_with("\xEF\xBB\xBF"
                          "command;category;channel_name;values;"));
  // No command is named, so the delimiter is refused before any table is built.
  const RunResult delimiter = RunCli({"table", "--format", "excel-csv", "--delimiter", ","});
  EXPECT_EQ(delimiter.ExitCode, 2);
  EXPECT_EQ(delimiter.Err,
            UsageError("--delimiter applies to --format csv only, not to excel-csv", "table"));
}

TEST_F(NamesFileTest, AFolderIsNoNamesFile) {
  // The fixture's own folder exists for the whole test, so the failure comes from its being a
  // directory, not from its absence.
  const RunResult run = RunCli({"table", "--channel-names", folder_.string()});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, UsageError("cannot open the channel names \"" +
                                    EchoUnquoted(folder_.string()) + "\": Is a directory",
                                "table"));
}

// A names file whose folder and name hold letters beyond any one code page opens by its name as
// typed, and a message names it so: on Windows, where the program's code page is UTF-8, as on
// Linux.
TEST_F(NamesFileTest, OpensAFileNamedInAnyLetters) {
  // The folder and file names use letters from more than one script, so no single legacy code page
  // holds them all.
  const std::filesystem::path folder = folder_ / std::filesystem::path(u8"B\u00fcro \u0141");
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / std::filesystem::path(u8"\u0141azienka \u03a9.txt");
  // Binary mode writes the UTF-8 name bytes exactly as given.
  std::ofstream(path, std::ios::binary) << "3,K\xC3\xBC"
                                           "che\n";
  // The UTF-8 bytes of the path, copied into a std::string as a user's typed argument would
  // arrive.
  const std::u8string typed = path.u8string();
  const std::string names(typed.begin(), typed.end());
  const Args table = {"table", "CTRL_POSITION", "--set",          "RTS channel selection=3",
                      "--set", "Action=STOP",   "--channel-names"};

  // The same argument list is reused twice below. Only its last entry, the path, changes.
  Args args = table;
  args.push_back(names);
  const RunResult run = RunCli(args);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("\nCTRL_POSITION,Control,K\xC3\xBC"
                         "che,3 3,"),
            std::string::npos)
      << run.Out;

  // This file was never created, so the message must echo a path with these letters.
  args.back() = names + ".missing";
  const RunResult missing = RunCli(args);
  EXPECT_EQ(missing.ExitCode, 2);
  // Only the quoted path is checked, so the wording of the error around it may vary.
  EXPECT_NE(missing.Err.find("\"" + EchoUnquoted(names + ".missing") + "\""), std::string::npos)
      << missing.Err;
}

#ifdef __linux__
// A file that opens but cannot be read: the own memory from address 0, never mapped.
TEST(ChannelNamesFileTest, AFileThatCannotBeReadExitsWith74) {
  // Opening succeeds, but reading from offset 0 fails. Exit code 74 sets this read failure apart
  // from exit code 2, which the open failures above give.
  const RunResult run = RunCli({"table", "--channel-names", "/proc/self/mem"});
  EXPECT_EQ(run.ExitCode, 74);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, UsageError("cannot read the channel names \"/proc/self/mem\": Input/output "
                                "error",
                                "table"));
}
#endif

}  // namespace
