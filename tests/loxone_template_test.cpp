/*
 * Tests MakeLoxoneTemplate and the helpers around it, using frame tables that CalcTable builds
 * from the built-in command catalog. They check the exact XML text of both template kinds, how
 * gateway addresses are read, every reason a template is refused, and the titles and comments
 * derived for each row. Small helpers build tables and settings, and each parameterized suite
 * pairs a case struct with one TEST_P, with kCaseName naming each instance. A refused template
 * always leaves Text empty, and DescribeTemplateError gives the wording the command line prints,
 * so refusal cases compare both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "calc/ResultText.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"

namespace {

// Callers use the result unchecked, so every name passed here must exist in the built-in catalog.
const TCommand* Command(const char* name) { return BuiltIn().Find(name); }

// An error from CalcTable is only a non-fatal failure. The table is still returned, so the test
// goes on and its later checks may fail as well.
TTable Table(const std::vector<TTableCommand>& entries, std::string_view slave = kDefaultSlave) {
  TTable table = CalcTable(entries, kDefaultHost, slave);
  EXPECT_FALSE(table.Error);
  return table;
}

// The table the catalog's default commands give. TitlesOfTheTableOfAllCommandsAreUnique expects it
// to have 429 rows, the last being GET_DCT_LOCK.
TTable DefaultTable() { return Table(DefaultTableCommands(BuiltIn(), nullptr)); }

// One value set for each parameter, channel 3 and action 1, so the table has exactly one row (1 ×
// 1).
std::vector<TTableCommand> OneRowOfChannel3() { return {{Command("CTRL_POSITION"), {{3}, {1}}}}; }

// Names for channel 3 and 4; 4's holds every character that XML writes as an entity.
TChannelNames SomeNames() {
  // Channels are indexed by number. Those not set here stay unnamed and get titles by number, as
  // "Channel 2 Tilt + 40" in the title cases shows.
  TChannelNames names;
  names[3] = "Living room left";
  names[4] = "Tom & Jerry's <\"den\">";
  return names;
}

// A template of two rows, byte for byte: the byte-order mark, CR LF after every line, the last
// one too, one tab per level, no blank before "/>", the attributes in their order.
TEST(LoxoneTemplateTest, WritesTheStructureOfTheLibrarysTemplatesExactly) {
  // Channel 4 carries the name full of XML specials, so the first CommCmd title shows every
  // entity. GET_DCT_LOCK with no values adds a second row with no channel.
  const TTable table =
      Table({{Command("CTRL_POSITION"), {{4}, {1}}}, {Command("GET_DCT_LOCK"), {}}});
  // Empty braces give the default settings, which the expected text shows: the RS485 extension
  // kind, Comm root, 9600 baud, 8 data bits, Parity 0, Stopbits 0.
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, SomeNames(), kDefaultHost, kDefaultSlave, {});
  ASSERT_FALSE(result.Error);
  // The apostrophe in the title stays as it is, while &, <, > and the double quote become
  // entities. The command strings appear as literal backslash escapes, which the escaping leaves
  // alone. The extension kind writes Info templateType 6.
  EXPECT_EQ(result.Text,
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<Comm Title=\"Brelvik transmitter 05 00 02\" Comment=\"Veltram Brelvik RS485 "
            "transmitter, host FF FF 00, slave 05 00 02. Every string ends with its own checksum: "
            "keep the checksum of the extension off (ChecksumType 0).\" Baudrate=\"9600\" "
            "Databits=\"8\" Parity=\"0\" Stopbits=\"0\" RS485=\"true\" ChecksumType=\"0\">\r\n"
            "\t<Info templateType=\"6\" minVersion=\"12031214\"/>\r\n"
            "\t<CommCmd Title=\"Tom &amp; Jerry's &lt;&quot;den&quot;&gt; UP/ON\" "
            "Comment=\"CTRL_POSITION: RTS channel selection=4; Action=1 (UP/ON)\" "
            "CmdOn=\"\\x7F\\xF2\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\xFB\\xFE\\x08\\x59\" "
            "CmdOff=\"\" Analog=\"false\"/>\r\n"
            "\t<CommCmd Title=\"GET_DCT_LOCK\" Comment=\"GET_DCT_LOCK\" "
            "CmdOn=\"\\x5B\\xF4\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\x06\\x3E\" CmdOff=\"\" "
            "Analog=\"false\"/>\r\n"
            "</Comm>\r\n");
}

// Only Kind and Address are set; title, baud rate, parity and stop bits keep their defaults.
TTemplateSettings VirtualOutput(std::string address) {
  TTemplateSettings settings;
  settings.Kind = TTemplateKind::VirtualOutput;
  settings.Address = std::move(address);
  return settings;
}

// The same two rows for a Virtual Output: its own root and command elements, every attribute that
// Loxone Config's export writes, in its order, and the same titles, comments and strings.
TEST(LoxoneTemplateTest, WritesTheStructureOfAVirtualOutputExactly) {
  const TTable table =
      Table({{Command("CTRL_POSITION"), {{4}, {1}}}, {Command("GET_DCT_LOCK"), {}}});
  // The address is padded with a tab before it and a blank after it; the expected Address
  // attribute shows both removed.
  TTemplateSettings settings = VirtualOutput("\t/dev/tcp/192.168.1.50/4001 ");
  // A Virtual Output has no serial line of its own: the gateway's is set on the gateway.
  settings.BaudRate = 0;
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, SomeNames(), kDefaultHost, kDefaultSlave, settings);
  // The message after << is built only when the assertion fails, that is, only when the error
  // holds a value to dereference.
  ASSERT_FALSE(result.Error) << DescribeTemplateError(*result.Error);
  // Unlike the extension kind, this text has the VirtualOut root and Info templateType 3, and no
  // serial attributes. Every command element carries GET methods, empty HTTP, Post and Answer
  // fields, and zero repeats, while titles, comments and CmdOn strings are the same as before.
  EXPECT_EQ(result.Text,
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<VirtualOut Title=\"Brelvik transmitter 05 00 02\" Comment=\"Veltram Brelvik RS485 "
            "transmitter, host FF FF 00, slave 05 00 02, through a gateway from RS485 to the "
            "network. The gateway passes every string on unchanged: set its serial line to the "
            "transmitter's baud rate, parity and stop bits.\" "
            "Address=\"/dev/tcp/192.168.1.50/4001\" CmdInit=\"\" HintText=\"\" "
            "CloseAfterSend=\"true\" CmdSep=\"\">\r\n"
            "\t<Info templateType=\"3\" minVersion=\"12031214\"/>\r\n"
            "\t<VirtualOutCmd Title=\"Tom &amp; Jerry's &lt;&quot;den&quot;&gt; UP/ON\" "
            "Comment=\"CTRL_POSITION: RTS channel selection=4; Action=1 (UP/ON)\" "
            "CmdOnMethod=\"GET\" CmdOffMethod=\"GET\" "
            "CmdOn=\"\\x7F\\xF2\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\xFB\\xFE\\x08\\x59\" "
            "CmdOnHTTP=\"\" CmdOnPost=\"\" CmdOff=\"\" CmdOffHTTP=\"\" CmdOffPost=\"\" "
            "CmdAnswer=\"\" HintText=\"\" Analog=\"false\" Repeat=\"0\" RepeatRate=\"0\"/>\r\n"
            "\t<VirtualOutCmd Title=\"GET_DCT_LOCK\" Comment=\"GET_DCT_LOCK\" "
            "CmdOnMethod=\"GET\" CmdOffMethod=\"GET\" "
            "CmdOn=\"\\x5B\\xF4\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\x06\\x3E\" "
            "CmdOnHTTP=\"\" CmdOnPost=\"\" CmdOff=\"\" CmdOffHTTP=\"\" CmdOffPost=\"\" "
            "CmdAnswer=\"\" HintText=\"\" Analog=\"false\" Repeat=\"0\" RepeatRate=\"0\"/>\r\n"
            "</VirtualOut>\r\n");
}

// A Fault of nullopt means the address is accepted. Unreadable is compared only when Fault is
// GatewayAddress; for other cases it keeps its default and is never read.
struct GatewayCase {
  const char* Name;
  std::string Address;
  std::optional<TTemplateFault> Fault;              // None for an address that is taken.
  TAddressFault Unreadable = TAddressFault::Empty;  // For GatewayAddress.
};

class GatewayAddressTest : public testing::TestWithParam<GatewayCase> {};

// A Virtual Output takes Loxone's two forms of a network address and nothing else; what cannot
// be read says why, as ReadPortAddress finds it.
TEST_P(GatewayAddressTest, TakesOnlyTheFormsOfAVirtualOutput) {
  const GatewayCase& c = GetParam();
  const std::optional<TTemplateError> error = CheckGatewayAddress(c.Address);
  const TLoxoneTemplate made = MakeLoxoneTemplate(Table(OneRowOfChannel3()).Rows, {}, kDefaultHost,
                                                  kDefaultSlave, VirtualOutput(c.Address));
  EXPECT_EQ(made.Error, error);
  if (!c.Fault) {
    EXPECT_FALSE(error) << DescribeTemplateError(*error);
    return;
  }
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Fault, *c.Fault);
  // The error quotes the address exactly as it was passed in.
  EXPECT_EQ(error->Text, c.Address);
  if (*c.Fault == TTemplateFault::GatewayAddress) {
    EXPECT_EQ(error->Gateway.Fault, c.Unreadable);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GatewayAddressTest,
    testing::ValuesIn(std::vector<GatewayCase>{
        {"Tcp", "/dev/tcp/192.168.1.50/4001", std::nullopt},
        {"Udp", "/dev/udp/gateway.local/4001", std::nullopt},
        {"Ipv6", "/dev/tcp/fe80::1/4001", std::nullopt},
        {"Ipv6InBrackets", "/dev/udp/[fe80::1]/4001", std::nullopt},
        {"Blanks", "  /dev/tcp/gw/1  ", std::nullopt},
        {"Empty", "", TTemplateFault::GatewayAddress, TAddressFault::Empty},
        {"NoPort", "/dev/tcp/gw", TTemplateFault::GatewayAddress, TAddressFault::NoPort},
        {"NoHost", "/dev/udp//4001", TTemplateFault::GatewayAddress, TAddressFault::NoHost},
        {"PortZero", "/dev/tcp/gw/0", TTemplateFault::GatewayAddress,
         TAddressFault::PortOutOfRange},
        {"BadHost", "/dev/tcp/a..b/1", TTemplateFault::GatewayAddress, TAddressFault::BadHost},
        {"UnknownScheme", "tcp://gw:1", TTemplateFault::GatewayAddress,
         TAddressFault::UnknownScheme},
        {"SocketUrl", "socket://gw:4001", TTemplateFault::GatewayForm},
        {"Rfc2217Url", "rfc2217://gw:4001", TTemplateFault::GatewayForm},
        {"Device", "/dev/ttyUSB0", TTemplateFault::GatewayForm},
        {"WindowsPort", "COM3", TTemplateFault::GatewayForm},
        {"UpperCaseForm", "/DEV/TCP/gw/1", TTemplateFault::GatewayForm},
    }),
    kCaseName);

// The address of a Virtual Output is no part of the RS485 Extension's template, and the baud rate
// of the extension none of a Virtual Output's.
TEST(LoxoneTemplateTest, EachKindChecksOnlyItsOwnSettings) {
  const TTable table = Table(OneRowOfChannel3());
  TTemplateSettings rs485;
  rs485.Address = "socket://gw:1";
  const TLoxoneTemplate extension =
      MakeLoxoneTemplate(table.Rows, {}, kDefaultHost, kDefaultSlave, rs485);
  ASSERT_FALSE(extension.Error);
  EXPECT_EQ(extension.Text.find("socket"), std::string::npos);
  TTemplateSettings output = VirtualOutput("/dev/udp/gw/1");
  output.BaudRate = 14400;
  EXPECT_FALSE(MakeLoxoneTemplate(table.Rows, {}, kDefaultHost, kDefaultSlave, output).Error);
}

// A title of nullopt keeps the default title derived from the slave; any other value replaces it,
// even an empty one.
TTemplateSettings Settings(std::optional<std::string> title, std::int32_t rate, TParity parity,
                           TStopBits stopBits) {
  TTemplateSettings settings;
  settings.Title = std::move(title);
  settings.BaudRate = rate;
  settings.Parity = parity;
  settings.StopBits = stopBits;
  return settings;
}

// Attributes is the text of the Comm element between "<Comm " and " Comment=", which here is only
// the Title. Serial is the four attributes that come just before RS485.
struct SettingsCase {
  const char* Name;
  TTemplateSettings Settings;
  std::string Slave;
  std::string Attributes;  // The start of the Comm element up to its Comment, and after it.
  std::string Serial;
};

class TemplateSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(TemplateSettingsTest, GoIntoTheCommElement) {
  const SettingsCase& c = GetParam();
  // The same slave is given to the table and to the template, so the address in the rows and the
  // one in the title agree.
  const TTable table = Table({{Command("GET_DCT_LOCK"), {}}}, c.Slave);
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, {}, kDefaultHost, c.Slave, c.Settings);
  ASSERT_FALSE(result.Error) << DescribeTemplateError(*result.Error);
  // The search includes the CR LF before "<Comm " and the Comment that follows, so it also proves
  // that Title is the first attribute.
  EXPECT_NE(result.Text.find("\r\n<Comm " + c.Attributes + " Comment=\""), std::string::npos)
      << result.Text;
  EXPECT_NE(result.Text.find(c.Serial + " RS485=\"true\" ChecksumType=\"0\">\r\n"),
            std::string::npos)
      << result.Text;
}

// These cases fix the mapping: parity None, Even and Odd are written as 0, 1 and 2; one and two
// stop bits as 0 and 1; data bits are always 8. A given title is trimmed of blanks around it and
// escaped. Without one, the default title writes the slave in groups of two digits, so "050003"
// becomes "05 00 03".
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateSettingsTest,
    testing::ValuesIn(std::vector<SettingsCase>{
        {"Defaults", TTemplateSettings{}, "05 00 02", "Title=\"Brelvik transmitter 05 00 02\"",
         "Baudrate=\"9600\" Databits=\"8\" Parity=\"0\" Stopbits=\"0\""},
        {"DefaultTitleWithTheSlaveInGroups", TTemplateSettings{}, "050003",
         "Title=\"Brelvik transmitter 05 00 03\"",
         "Baudrate=\"9600\" Databits=\"8\" Parity=\"0\" Stopbits=\"0\""},
        {"EvenParityTwoStopBits", Settings("Blinds & lights", 19200, TParity::Even, TStopBits::Two),
         "05 00 02", "Title=\"Blinds &amp; lights\"",
         "Baudrate=\"19200\" Databits=\"8\" Parity=\"1\" Stopbits=\"1\""},
        {"OddParityFastest", Settings("  Stair\xC3\xA9  ", 115200, TParity::Odd, TStopBits::One),
         "05 00 02", "Title=\"Stair\xC3\xA9\"",
         "Baudrate=\"115200\" Databits=\"8\" Parity=\"2\" Stopbits=\"0\""},
        {"Slowest", Settings(std::nullopt, 1200, TParity::None, TStopBits::One), "05 00 02",
         "Title=\"Brelvik transmitter 05 00 02\"",
         "Baudrate=\"1200\" Databits=\"8\" Parity=\"0\" Stopbits=\"0\""},
    }),
    kCaseName);

// The title a window offers before it asks: the slave in groups of two digits, nothing of an
// empty one, not even the blank before it (a template of such a slave is refused all the same).
TEST(DefaultTemplateTitleTest, NamesTheSlaveInGroups) {
  // Digits are grouped by two. An empty or blank slave gives the bare title with no trailing
  // blank, and a slave with a non-hex digit comes out as "05 0G", just as it was typed.
  EXPECT_EQ(DefaultTemplateTitle("050003"), "Brelvik transmitter 05 00 03");
  EXPECT_EQ(DefaultTemplateTitle(""), "Brelvik transmitter");
  EXPECT_EQ(DefaultTemplateTitle("  "), "Brelvik transmitter");
  EXPECT_EQ(DefaultTemplateTitle("05 0G"), "Brelvik transmitter 05 0G");
}

struct TitleCase {
  const char* Name;
  TTableCommand Entry;
  std::string Title;
  std::string Comment;
};

class CommandTitleTest : public testing::TestWithParam<TitleCase> {};

// The title uses the channel names, but the comment does not: it names each parameter with its
// value, and a value taken from a list is followed by its meaning in parentheses.
TEST_P(CommandTitleTest, NamesTheChannelAndTheActionInWords) {
  const TTable table = Table({GetParam().Entry});
  ASSERT_EQ(table.Rows.size(), 1u);
  EXPECT_EQ(CommandTitle(table.Rows[0], SomeNames()), GetParam().Title);
  EXPECT_EQ(CommandComment(table.Rows[0]), GetParam().Comment);
}

// A control puts the action's words after the channel's name, or after "Channel N" if unnamed.
// Setting and status commands put the command name after the channel, followed by any integer
// values as numbers. A command with no channel starts with its name, and one without parameters is
// its name alone, in title and comment.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTitleTest,
    testing::ValuesIn(std::vector<TitleCase>{
        {"ControlOfANamedChannel",
         {Command("CTRL_POSITION"), {{3}, {1}}},
         "Living room left UP/ON",
         "CTRL_POSITION: RTS channel selection=3; Action=1 (UP/ON)"},
        {"ControlWithAnInteger",
         {Command("CTRL_TILT"), {{2}, {0}, {40}}},
         "Channel 2 Tilt + 40",
         "CTRL_TILT: RTS channel selection=2; Action=0 (Tilt +); Tilting value=40"},
        {"SettingWithAList",
         {Command("SET_SUN_AUTO"), {{3}, {0}}},
         "Living room left SET_SUN_AUTO ON",
         "SET_SUN_AUTO: RTS channel selection=3; Status=0 (ON)"},
        {"SettingWithIntegers",
         {Command("SET_TILT_FRAMECOUNT"), {{15}, {4}, {2}}},
         "Channel 15 SET_TILT_FRAMECOUNT 4 2",
         "SET_TILT_FRAMECOUNT: RTS channel selection=15; US mode=4; CE mode=2"},
        {"StatusOfAChannel",
         {Command("GET_CHANNEL_MODE"), {{0}}},
         "Channel 0 GET_CHANNEL_MODE",
         "GET_CHANNEL_MODE: RTS channel selection=0"},
        {"NoChannel",
         {Command("ST_DCT_LOCK"), {{1}, {1}}},
         "ST_DCT_LOCK dry contact #1 Lock",
         "ST_DCT_LOCK: Inputs=1 (dry contact #1); Status=1 (Lock)"},
        {"NoParameters", {Command("GET_DCT_LOCK"), {}}, "GET_DCT_LOCK", "GET_DCT_LOCK"},
    }),
    kCaseName);

// Every row of the table of all commands gets a title of its own, with the channels unnamed,
// with all of them named, and with a few named.
TEST(CommandTitleTest, TitlesOfTheTableOfAllCommandsAreUnique) {
  // 429 rows is the count of the catalog's default table. The checks below depend on it, so adding
  // a default command changes these numbers.
  const TTable table = DefaultTable();
  ASSERT_EQ(table.Rows.size(), 429u);
  TChannelNames all;
  // Every channel gets a name, channel i being "Blind i+1", so no title falls back to "Channel N".
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = "Blind " + std::to_string(i + 1);
  for (const TChannelNames& names : {TChannelNames{}, all, SomeNames()}) {
    std::set<std::string> titles;
    for (const TTableRow& row : table.Rows) titles.insert(CommandTitle(row, names));
    // The set holds distinct titles only, so equal sizes mean no two rows share a title. names[0]
    // is streamed to tell the name sets apart: it is "Blind 1" for the second set and empty for
    // the other two.
    EXPECT_EQ(titles.size(), table.Rows.size()) << names[0];
    const TLoxoneTemplate result =
        MakeLoxoneTemplate(table.Rows, names, kDefaultHost, kDefaultSlave, {});
    EXPECT_FALSE(result.Error);
    // The declaration, the Comm element, Info, a line per row and the end tag.
    EXPECT_EQ(std::count(result.Text.begin(), result.Text.end(), '\n'), 429 + 4);
    EXPECT_EQ(std::count(result.Text.begin(), result.Text.end(), '\r'), 429 + 4);
    // The text ends with GET_DCT_LOCK and the closing tag, so rows keep the table's order.
    EXPECT_TRUE(
        result.Text.ends_with("\t<CommCmd Title=\"GET_DCT_LOCK\" Comment=\"GET_DCT_LOCK\" "
                              "CmdOn=\"\\x5B\\xF4\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\x06"
                              "\\x3E\" CmdOff=\"\" Analog=\"false\"/>\r\n</Comm>\r\n"));
    EXPECT_EQ(result.Text.find(" />"), std::string::npos);
  }
}

// CommandLine is the exact text DescribeTemplateError must return for the refusal.
struct RefusalCase {
  const char* Name;
  std::vector<TTableCommand> Entries;
  TChannelNames Names;
  TTemplateSettings Settings;
  TTemplateFault Fault;
  std::string CommandLine;  // The reason as the command line says it.
};

class TemplateRefusalTest : public testing::TestWithParam<RefusalCase> {};

// Whatever the reason, a refusal writes no text at all.
TEST_P(TemplateRefusalTest, RefusesWithTheReasonAndNoText) {
  const RefusalCase& c = GetParam();
  const TTable table = Table(c.Entries);
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, c.Names, kDefaultHost, kDefaultSlave, c.Settings);
  ASSERT_TRUE(result.Error);
  EXPECT_EQ(result.Error->Fault, c.Fault);
  EXPECT_EQ(result.Text, "");
  EXPECT_EQ(DescribeTemplateError(*result.Error), c.CommandLine);
}

const std::vector<TTableCommand> kOneRow = {{Command("CTRL_POSITION"), {{3}, {1}}}};

TTemplateSettings Titled(std::string title) {
  TTemplateSettings settings;
  settings.Title = std::move(title);
  return settings;
}

// Only the baud rate is set. Both 0 and rates outside kLoxoneBaudRates are refused for the
// extension kind.
TTemplateSettings AtBaud(std::int32_t rate) {
  TTemplateSettings settings;
  settings.BaudRate = rate;
  return settings;
}

TChannelNames NamesOf(std::size_t channel, std::string name) {
  TChannelNames names;
  names[channel] = std::move(name);
  return names;
}

// Both ends are included: Range(0, 4) gives 5 values, and a first greater than last gives an empty
// set.
TValueSet Range(std::int32_t first, std::int32_t last) {
  TValueSet values;
  for (std::int32_t value = first; value <= last; ++value) values.push_back(value);
  return values;
}

// 5 channels, 2 actions and 100 dimming values: the most commands a template holds.
TTableCommand ThousandRows() { return {Command("CTRL_DIM"), {Range(0, 4), {0, 1}, Range(1, 100)}}; }

// Positions in messages count characters from 1, so the line break in "Blinds\nfirst floor" is at
// 7. Names and titles may have 64 characters, and a longer title is quoted by its first 60
// followed by "...". ThousandRows gives 5 × 2 × 100 = 1000 rows; with GET_DCT_LOCK that makes
// 1001. In NameLikeAnotherChannel the rows run channel 3 with action 1, channel 3 with action 2,
// then channel 4 with actions 1 and 2. Row 1 is then titled "Channel 4 UP/ON" by its name and row
// 3 by its number.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRefusalTest,
    testing::ValuesIn(std::vector<RefusalCase>{
        {"BaudRateTheExtensionLacks", kOneRow, TChannelNames{}, AtBaud(14400),
         TTemplateFault::BaudRate,
         "baud rate 14400 is not one that the RS485 Extension offers: 1200, 2400, 4800, 9600, "
         "19200, 38400, 57600 or 115200"},
        {"NoBaudRate", kOneRow, TChannelNames{}, AtBaud(0), TTemplateFault::BaudRate,
         "baud rate 0 is not one that the RS485 Extension offers: 1200, 2400, 4800, 9600, "
         "19200, 38400, 57600 or 115200"},
        {"EmptyTitle", kOneRow, TChannelNames{}, Titled(""), TTemplateFault::EmptyTitle,
         "--title \"\" is empty: give the device a title"},
        {"BlankTitle", kOneRow, TChannelNames{}, Titled(" \t "), TTemplateFault::EmptyTitle,
         "--title \" \\t \" is empty: give the device a title"},
        {"TitleWithALineBreak", kOneRow, TChannelNames{}, Titled("Blinds\nfirst floor"),
         TTemplateFault::TitleCharacters,
         "--title \"Blinds\\nfirst floor\" holds control character U+000A at position 7"},
        {"TitleNotUtf8", kOneRow, TChannelNames{}, Titled("Caf\xE9"),
         TTemplateFault::TitleCharacters,
         "--title \"Caf\xE9\" holds byte E9 at position 4, which is not UTF-8"},
        {"NameWithAControlCharacter", kOneRow, NamesOf(9, "Hall\x1B[31m"), TTemplateSettings{},
         TTemplateFault::ChannelName,
         "the name of channel 9 holds control character U+001B at position 5"},
        {"NameTooLong", kOneRow, NamesOf(0, std::string(65, 'x')), TTemplateSettings{},
         TTemplateFault::ChannelName,
         "the name of channel 0 has 65 characters; at most 64 are allowed"},
        {"MoreThanAThousandCommands",
         std::vector<TTableCommand>{ThousandRows(), {Command("GET_DCT_LOCK"), {}}}, TChannelNames{},
         TTemplateSettings{}, TTemplateFault::TooManyCommands,
         "the template would have 1001 commands; Loxone Config takes at most 1000 in one "
         "template: give fewer values with --set, or fewer commands"},
        {"NameLikeAnotherChannel",
         std::vector<TTableCommand>{{Command("CTRL_POSITION"), {{3, 4}, {1, 2}}}},
         NamesOf(3, "Channel 4"), TTemplateSettings{}, TTemplateFault::TitlesCollide,
         "rows 1 and 3 would both be titled \"Channel 4 UP/ON\", and Loxone Config would keep "
         "only the later: give the channels different names"},
        {"TwoChannelsOfOneName", std::vector<TTableCommand>{{Command("SET_IP"), {Range(0, 15)}}},
         [] {
           // SET_IP over channels 0 to 15 puts channel n in row n + 1, so channels 2 and 14 are
           // rows 3 and 15.
           TChannelNames names = NamesOf(2, "Kitchen");
           // The blanks around this name are dropped, so both rows are titled "Kitchen SET_IP" and
           // collide exactly.
           names[14] = " Kitchen ";
           return names;
         }(),
         TTemplateSettings{}, TTemplateFault::TitlesCollide,
         "rows 3 and 15 would both be titled \"Kitchen SET_IP\", and Loxone Config would keep "
         "only the later: give the channels different names"},
        {"TitleOf65Characters", kOneRow, TChannelNames{}, Titled(std::string(65, 'x')),
         TTemplateFault::TitleTooLong,
         "--title \"" + std::string(60, 'x') + "...\" has 65 characters; at most 64 are allowed"},
        {"TitleWithABidirectionalControl", kOneRow, TChannelNames{},
         Titled("Blinds \xE2\x80\xAE"
                "evil"),
         TTemplateFault::TitleCharacters,
         "--title \"Blinds \xE2\x80\xAE"
         "evil\" holds bidirectional control U+202E at position "
         "8, which reorders the text"},
        {"NameOfInvisibleCharactersOnly", kOneRow, NamesOf(3, "\xE2\x80\x8B\xEF\xBB\xBF"),
         TTemplateSettings{}, TTemplateFault::ChannelName,
         "the name of channel 3 holds only invisible characters, the first U+200B at position 1"},
    }),
    kCaseName);

// Each case differs only in the way its name says, and each name alone passes CheckChannelName.
struct LookAlikeCase {
  const char* Name;
  std::string First;   // The name of channel 2.
  std::string Second;  // The name of channel 14, which reads as the first.
};

class LookAlikeTitlesTest : public testing::TestWithParam<LookAlikeCase> {};

// Titles that a reader cannot tell apart are refused as titles of the same text are, both rows
// named with their titles: whatever their letter case, blanks, characters that show nothing or
// the composition of their letters.
TEST_P(LookAlikeTitlesTest, AreRefusedWithBothRows) {
  const LookAlikeCase& c = GetParam();
  TChannelNames names;
  names[2] = c.First;
  names[14] = c.Second;
  // The names pass their own checks, so the refusal can only come from comparing the two titles.
  ASSERT_FALSE(CheckChannelName(2, c.First));
  ASSERT_FALSE(CheckChannelName(14, c.Second));
  const TTable table = Table({{Command("SET_IP"), {Range(0, 15)}}});
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, names, kDefaultHost, kDefaultSlave, TTemplateSettings{});
  ASSERT_TRUE(result.Error);
  EXPECT_EQ(result.Error->Fault, TTemplateFault::TitlesCollide);
  // Rows are numbered from 1: channel 2 is row 3 and channel 14 is row 15.
  EXPECT_EQ(result.Error->FirstRow, 3u);
  EXPECT_EQ(result.Error->SecondRow, 15u);
  EXPECT_EQ(result.Text, "");
  // Both titles are quoted through Echo. The wording differs from the message for titles that are
  // exactly equal, although the fault is the same TitlesCollide.
  EXPECT_EQ(DescribeTemplateError(*result.Error),
            "rows 3 and 15 would be titled " + Echo(c.First + " SET_IP") + " and " +
                Echo(c.Second + " SET_IP") +
                ", which read the same: give the channels names that differ in more than letter "
                "case, blanks or invisible characters");
}

// Each pair differs only in the way its case name gives: letter case, blanks, characters that show
// nothing, or composed versus decomposed letters.
INSTANTIATE_TEST_SUITE_P(Cases, LookAlikeTitlesTest,
                         testing::ValuesIn(std::vector<LookAlikeCase>{
                             {"LetterCase", "Kitchen", "KITCHEN"},
                             {"LetterCaseBeyondAscii",
                              "K\xC3\xBC"
                              "che",
                              "K\xC3\x9C"
                              "CHE"},
                             {"SharpS",
                              "Stra\xC3\x9F"
                              "e",
                              "STRASSE"},
                             {"TrailingNoBreakSpace", "Kitchen", "Kitchen\xC2\xA0"},
                             {"TwoBlanksForOne", "Living room", "Living  room"},
                             {"ZeroWidthSpace", "Kitchen",
                              "Kit\xE2\x80\x8B"
                              "chen"},
                             {"LeadingByteOrderMark", "Kitchen",
                              "\xEF\xBB\xBF"
                              "Kitchen"},
                             {"ComposedAndDecomposed", "Caf\xC3\xA9", "Cafe\xCC\x81"},
                             {"HangulComposedAndDecomposed", "\xED\x95\x9C",
                              "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"},
                         }),
                         kCaseName);

// Titles that only look alike to a careless eye stay apart: another letter, an accent.
TEST(LookAlikeTitlesTest, TitlesThatDifferAreKept) {
  // "Kitchen 1" and "Kitchen1" are kept apart, so a blank that is removed still counts, while
  // TwoBlanksForOne shows that doubled blanks read as one. Channels 6 to 15 stay unnamed and get
  // titles by number.
  TChannelNames names;
  names[0] = "Cafe";
  names[1] = "Caf\xC3\xA9";
  names[2] = "Kitchen 1";
  names[3] = "Kitchen1";
  names[4] =
      "Stra\xC3\x9F"
      "e";
  names[5] = "Strasse east";
  const TTable table = Table({{Command("SET_IP"), {Range(0, 15)}}});
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, names, kDefaultHost, kDefaultSlave, TTemplateSettings{});
  EXPECT_FALSE(result.Error) << DescribeTemplateError(*result.Error);
}

// CommandLine is the refusal's wording, which names the option, the address as typed and how many
// bytes it gives.
struct AddressSizeCase {
  const char* Name;
  std::string Host;
  std::string Slave;
  std::string CommandLine;
};

class TemplateAddressTest : public testing::TestWithParam<AddressSizeCase> {};

// The table encodes an address as typed, but the transmitter takes no string of an address of
// other than three bytes: a template of such strings is refused, naming the address.
TEST_P(TemplateAddressTest, OfOtherThanThreeBytesIsRefused) {
  const AddressSizeCase& c = GetParam();
  // CalcTable is called directly so that its success is asserted. The table accepts these
  // addresses as typed; only the template refuses them.
  const TTable table = CalcTable(kOneRow, c.Host, c.Slave);
  ASSERT_FALSE(table.Error);
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, TChannelNames{}, c.Host, c.Slave, TTemplateSettings{});
  ASSERT_TRUE(result.Error);
  EXPECT_EQ(result.Error->Fault, TTemplateFault::AddressSize);
  EXPECT_EQ(result.Text, "");
  EXPECT_EQ(DescribeTemplateError(*result.Error), c.CommandLine);
}

// The byte count comes from the address as read, so a blank slave gives 0 bytes. The example of
// three bytes in each message depends on the option: "05 00 02" for a slave and "FF FF 00" for a
// host.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateAddressTest,
    testing::ValuesIn(std::vector<AddressSizeCase>{
        {"SlaveOfTwoBytes", "FF FF 00", "05 00",
         "--slave \"05 00\" gives 2 bytes; the frame layout expects 3, and the transmitter would "
         "take none of the template's strings: give three bytes, e.g. \"05 00 02\""},
        {"EmptySlave", "FF FF 00", "  ",
         "--slave \"  \" gives 0 bytes; the frame layout expects 3, and the transmitter would "
         "take none of the template's strings: give three bytes, e.g. \"05 00 02\""},
        {"HostOfFourBytes", "FF FF 00 01", "05 00 02",
         "--host \"FF FF 00 01\" gives 4 bytes; the frame layout expects 3, and the transmitter "
         "would take none of the template's strings: give three bytes, e.g. \"FF FF 00\""},
    }),
    kCaseName);

TEST(LoxoneTemplateTest, AThousandCommandsAreWritten) {
  const TTable table = Table({ThousandRows()});
  ASSERT_EQ(table.Rows.size(), kMaxTemplateCommands);
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, {}, kDefaultHost, kDefaultSlave, {});
  ASSERT_FALSE(result.Error);
  EXPECT_EQ(std::count(result.Text.begin(), result.Text.end(), '\n'), 1004);
  // Every allowed rate is taken.
  for (const std::int32_t rate : kLoxoneBaudRates) {
    EXPECT_FALSE(
        MakeLoxoneTemplate(table.Rows, {}, kDefaultHost, kDefaultSlave, AtBaud(rate)).Error)
        << rate;
  }
}

// Escaped is the exact text XmlAttributeText must return for Text.
struct EscapeCase {
  const char* Name;
  std::string Text;
  std::string Escaped;
};

class XmlAttributeTextTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(XmlAttributeTextTest, WritesWhatAnAttributeCannotHoldAsItsEntity) {
  EXPECT_EQ(XmlAttributeText(GetParam().Text), GetParam().Escaped);
}

// Only &, <, > and the double quote become entities, and text that already looks like an entity is
// escaped again. The apostrophe, backslashes and UTF-8 pass through unchanged. Tab, LF and CR
// become numeric references, because an XML parser turns these characters into spaces in attribute
// values but keeps references as written. Any other control character is replaced with the bytes
// shown instead of being written.
INSTANTIATE_TEST_SUITE_P(Cases, XmlAttributeTextTest,
                         testing::ValuesIn(std::vector<EscapeCase>{
                             {"Plain", "Living room left UP/ON", "Living room left UP/ON"},
                             {"Empty", "", ""},
                             {"Ampersand", "Tom & Jerry", "Tom &amp; Jerry"},
                             {"AngleBrackets", "<Comm>", "&lt;Comm&gt;"},
                             {"DoubleQuote", "say \"hi\"", "say &quot;hi&quot;"},
                             {"EntityTextIsEscapedAgain", "&amp;", "&amp;amp;"},
                             {"ApostropheKept", "Tom's", "Tom's"},
                             {"BackslashesKept", R"(\x7F\xF2)", R"(\x7F\xF2)"},
                             {"Utf8Kept", "Caf\xC3\xA9 \xE5\xAE\xA2\xE5\x8E\x85",
                              "Caf\xC3\xA9 \xE5\xAE\xA2\xE5\x8E\x85"},
                             {"LineBreaksAndTabsAsReferences", "a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
                             {"OtherControlCharacterReplaced",
                              "a\x01"
                              "b",
                              "a\xEF\xBF\xBD"
                              "b"},
                         }),
                         kCaseName);

}  // namespace
