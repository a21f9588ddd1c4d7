// The written templates, of the RS485 Extension and of a Virtual Output, read back by an XML
// parser, Qt's QXmlStreamReader: the file is well-formed, its elements and attributes stand where
// Loxone Config looks for them, and every row's string, title and comment come back exactly as
// written, the string decoding to the row.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameDecode.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "tests/BuiltInCatalog.h"

namespace {

using TAttributes = std::vector<std::pair<std::string, std::string>>;

// One element as the parser read it.
struct TElement {
  std::string Name;
  int Depth = 0;  // 1 for the root.
  TAttributes Attributes;
  bool Empty = false;  // Ended right after it started.
};

// The elements of "text" in document order, or the parser's error.
struct TParsed {
  std::vector<TElement> Elements;
  std::string Error;
  std::string Encoding;
};

TParsed Parse(const std::string& text) {
  TParsed parsed;
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  int depth = 0;
  QXmlStreamReader::TokenType previous = QXmlStreamReader::NoToken;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartDocument) {
      parsed.Encoding = reader.documentEncoding().toString().toStdString();
    } else if (token == QXmlStreamReader::StartElement) {
      TElement element{reader.name().toString().toStdString(), ++depth, {}, false};
      for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        element.Attributes.emplace_back(attribute.name().toString().toStdString(),
                                        attribute.value().toString().toStdString());
      }
      parsed.Elements.push_back(std::move(element));
    } else if (token == QXmlStreamReader::EndElement) {
      // An element written "<X .../>" ends right after it starts, with nothing between.
      if (previous == QXmlStreamReader::StartElement) parsed.Elements.back().Empty = true;
      --depth;
    }
    previous = token;
  }
  if (reader.hasError()) parsed.Error = reader.errorString().toStdString();
  return parsed;
}

// What the elements of one kind of template are called, and what each command holds besides its
// title, comment and string.
struct TShape {
  std::string Root;
  std::string InfoType;
  std::string Command;
  // The attributes of a command of "title", "comment" and "loxone", in their order.
  TAttributes (*CommandAttributes)(std::string title, std::string comment, std::string loxone);
};

TAttributes CommCmd(std::string title, std::string comment, std::string loxone) {
  return {{"Title", std::move(title)},
          {"Comment", std::move(comment)},
          {"CmdOn", std::move(loxone)},
          {"CmdOff", ""},
          {"Analog", "false"}};
}

TAttributes VirtualOutCmd(std::string title, std::string comment, std::string loxone) {
  return {{"Title", std::move(title)},
          {"Comment", std::move(comment)},
          {"CmdOnMethod", "GET"},
          {"CmdOffMethod", "GET"},
          {"CmdOn", std::move(loxone)},
          {"CmdOnHTTP", ""},
          {"CmdOnPost", ""},
          {"CmdOff", ""},
          {"CmdOffHTTP", ""},
          {"CmdOffPost", ""},
          {"CmdAnswer", ""},
          {"HintText", ""},
          {"Analog", "false"},
          {"Repeat", "0"},
          {"RepeatRate", "0"}};
}

const TShape kRs485 = {"Comm", "6", "CommCmd", CommCmd};
const TShape kVirtualOutput = {"VirtualOut", "3", "VirtualOutCmd", VirtualOutCmd};

// Checks that "parsed" holds the root element of "shape" with "root", the Info element, and one
// command per row of "rows", each with its title, comment and string, the string decoding to the
// row: its command and values, valid.
void ExpectTemplate(const TParsed& parsed, const TShape& shape, const TAttributes& root,
                    const std::vector<TTableRow>& rows, const TChannelNames& names) {
  ASSERT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Encoding, "utf-8");
  ASSERT_EQ(parsed.Elements.size(), rows.size() + 2);
  EXPECT_EQ(parsed.Elements[0].Name, shape.Root);
  EXPECT_EQ(parsed.Elements[0].Depth, 1);
  EXPECT_EQ(parsed.Elements[0].Attributes, root);
  EXPECT_EQ(parsed.Elements[1].Name, "Info");
  EXPECT_EQ(parsed.Elements[1].Depth, 2);
  EXPECT_TRUE(parsed.Elements[1].Empty);
  EXPECT_EQ(parsed.Elements[1].Attributes,
            (TAttributes{{"templateType", shape.InfoType}, {"minVersion", "12031214"}}));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TElement& command = parsed.Elements[i + 2];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(command.Name, shape.Command);
    EXPECT_EQ(command.Depth, 2);
    EXPECT_TRUE(command.Empty);
    EXPECT_EQ(command.Attributes,
              shape.CommandAttributes(CommandTitle(rows[i], names), CommandComment(rows[i]),
                                      rows[i].Frame.Loxone));
    const auto loxone = std::ranges::find(command.Attributes, std::string("CmdOn"),
                                          &std::pair<std::string, std::string>::first);
    ASSERT_NE(loxone, command.Attributes.end());
    const TDecodeResult decoded = DecodeFrame(BuiltIn(), loxone->second);
    EXPECT_TRUE(decoded.Valid());
    EXPECT_EQ(decoded.Command, rows[i].Command);
    ASSERT_GE(decoded.Values.size(), rows[i].Values.size());
    for (std::size_t v = 0; v < rows[i].Values.size(); ++v) {
      EXPECT_EQ(decoded.Values[v], rows[i].Values[v]);
    }
  }
}

// The table of all commands, with names in several scripts and every character that XML writes
// as an entity.
TTable AllCommands() {
  return CalcTable(DefaultTableCommands(BuiltIn(), nullptr), kDefaultHost, "05 00 03");
}

TChannelNames NamesInSeveralScripts() {
  TChannelNames names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = "Blind " + std::to_string(i);
  names[1] = "Tom & Jerry's <\"den\">";
  names[2] = "Wohnzimmer l\xC3\xA4nks";
  names[3] = "\xE5\xAE\xA2\xE5\x8E\x85";                                  // Chinese
  names[4] = "\xD0\xA1\xD0\xBF\xD0\xB0\xD0\xBB\xD1\x8C\xD0\xBD\xD1\x8F";  // Russian
  return names;
}

// Every row of the table of all commands, with names in several scripts and every character
// that XML writes as an entity.
TEST(LoxoneTemplateXmlTest, TheTableOfAllCommandsReadsBackRowByRow) {
  const TTable table = AllCommands();
  ASSERT_EQ(table.Rows.size(), 429u);
  const TChannelNames names = NamesInSeveralScripts();
  TTemplateSettings settings;
  settings.Title = "Blinds & \"lights\"";
  settings.BaudRate = 19200;
  settings.Parity = TParity::Even;
  settings.StopBits = TStopBits::Two;

  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, names, kDefaultHost, "05 00 03", settings);
  ASSERT_FALSE(result.Error);
  ExpectTemplate(Parse(result.Text), kRs485,
                 {{"Title", "Blinds & \"lights\""},
                  {"Comment",
                   "Veltram Brelvik RS485 transmitter, host FF FF 00, slave 05 00 03. Every "
                   "string ends with its own checksum: keep the checksum of the extension off "
                   "(ChecksumType 0)."},
                  {"Baudrate", "19200"},
                  {"Databits", "8"},
                  {"Parity", "1"},
                  {"Stopbits", "1"},
                  {"RS485", "true"},
                  {"ChecksumType", "0"}},
                 table.Rows, names);
}

// The same table for a Virtual Output, the gateway's address as the root's.
TEST(LoxoneTemplateXmlTest, AVirtualOutputOfAllCommandsReadsBackRowByRow) {
  const TTable table = AllCommands();
  const TChannelNames names = NamesInSeveralScripts();
  TTemplateSettings settings;
  settings.Kind = TTemplateKind::VirtualOutput;
  settings.Title = "Gateway <east> & \"west\"";
  settings.Address = "/dev/udp/[fe80::1%eth0]/4001";

  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, names, kDefaultHost, "05 00 03", settings);
  ASSERT_FALSE(result.Error);
  ExpectTemplate(Parse(result.Text), kVirtualOutput,
                 {{"Title", "Gateway <east> & \"west\""},
                  {"Comment",
                   "Veltram Brelvik RS485 transmitter, host FF FF 00, slave 05 00 03, through a "
                   "gateway from RS485 to the network. The gateway passes every string on "
                   "unchanged: set its serial line to the transmitter's baud rate, parity and "
                   "stop bits."},
                  {"Address", "/dev/udp/[fe80::1%eth0]/4001"},
                  {"CmdInit", ""},
                  {"HintText", ""},
                  {"CloseAfterSend", "true"},
                  {"CmdSep", ""}},
                 table.Rows, names);
}

// Texts of a command that hold line breaks, tabs and other control characters still give a
// file that reads, with the breaks and tabs kept.
TEST(LoxoneTemplateXmlTest, ControlCharactersOfACommandKeepTheFileReadable) {
  TCommand command("Odd & \"group\"");
  command.MessageName = "ODD<NAME>";
  command.Msg = "80";
  command.Len = "0D";
  command.AddList("Pick", "1=tab\there;2=line\nbreak\r;3=bell\x07", 0);
  const TTable table =
      CalcTable(std::vector<TTableCommand>{{&command, {{1, 2, 3}}}}, kDefaultHost, kDefaultSlave);
  ASSERT_FALSE(table.Error);
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, {}, kDefaultHost, kDefaultSlave, {});
  ASSERT_FALSE(result.Error);
  const TParsed parsed = Parse(result.Text);
  ASSERT_EQ(parsed.Error, "");
  ASSERT_EQ(parsed.Elements.size(), 5u);
  EXPECT_EQ(parsed.Elements[2].Attributes[0].second, "ODD<NAME> tab\there");
  EXPECT_EQ(parsed.Elements[3].Attributes[1].second, "ODD<NAME>: Pick=2 (line\nbreak\r)");
  // The bell, which XML cannot hold, as U+FFFD.
  EXPECT_EQ(parsed.Elements[4].Attributes[0].second, "ODD<NAME> bell\xEF\xBF\xBD");
}

}  // namespace
