// Fuzzes MakeLoxoneTemplate, the writing of a device template, with channel names, a title and a
// slave address of any bytes. A template that is written parses as XML (Qt's QXmlStreamReader)
// with one CommCmd per row of the table, in order, each with its row's title, and each CmdOn
// decodes to its row: the same command and values, the frame valid. A refused template writes
// nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameDecode.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "tests/BuiltInCatalog.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// The Title and CmdOn of every CommCmd of "text", which must parse as XML.
std::vector<std::pair<std::string, std::string>> ReadCommands(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> commands;
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() != QStringLiteral("CommCmd")) continue;
    commands.emplace_back(
        reader.attributes().value(QStringLiteral("Title")).toString().toStdString(),
        reader.attributes().value(QStringLiteral("CmdOn")).toString().toStdString());
  }
  FUZZ_CHECK(!reader.hasError());
  return commands;
}

void CheckRow(const TTableRow& row, const TChannelNames& names,
              const std::pair<std::string, std::string>& command) {
  FUZZ_CHECK(command.first == CommandTitle(row, names));
  FUZZ_CHECK(command.second == row.Frame.Loxone);
  const TDecodeResult decoded = DecodeFrame(BuiltIn(), command.second);
  FUZZ_CHECK(decoded.Valid());
  FUZZ_CHECK(decoded.Command == row.Command);
  FUZZ_CHECK(decoded.Values.size() >= row.Values.size());
  for (std::size_t i = 0; i < row.Values.size(); ++i) {
    FUZZ_CHECK(decoded.Values[i] == row.Values[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const TListCommands& commands = BuiltIn();
  const TCommand& command = commands.Items(input.ConsumeIntegralInRange(0, commands.Count() - 1));
  const std::string slave =
      input.ConsumeBool() ? std::string(kDefaultSlave) : input.ConsumeRandomLengthString(12);
  TTemplateSettings settings;
  if (input.ConsumeBool()) settings.Title = input.ConsumeRandomLengthString(80);
  TChannelNames names;
  for (std::string& name : names) {
    if (input.ConsumeBool()) name = input.ConsumeRandomLengthString(24);
  }

  const std::vector<TTableCommand> entries = {DefaultTableCommand(command)};
  const TTable table = CalcTable(entries, kDefaultHost, slave);
  if (table.Error) return 0;
  const TLoxoneTemplate result =
      MakeLoxoneTemplate(table.Rows, names, kDefaultHost, slave, settings);
  if (result.Error) {
    FUZZ_CHECK(result.Text.empty());
    return 0;
  }
  const auto written = ReadCommands(result.Text);
  FUZZ_CHECK(written.size() == table.Rows.size());
  for (std::size_t i = 0; i < written.size(); ++i) CheckRow(table.Rows[i], names, written[i]);
  return 0;
}
