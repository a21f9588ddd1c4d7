// Fuzzes MakeLoxoneTemplate, the writing of a template of either kind, with channel names, a
// title, a slave address and a Virtual Output's gateway address of any bytes. A template that is
// written parses as XML (Qt's QXmlStreamReader) with one command element of its kind (CommCmd,
// VirtualOutCmd) per row of the table, in order, each with its row's title, and each CmdOn
// decodes to its row: the same command and values, the frame valid; a Virtual Output's Address is
// one that CheckGatewayAddress takes. A refused template writes nothing.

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

// What a written template holds: the Title and CmdOn of every command element named "element",
// and the Address of its root.
struct TWritten {
  std::vector<std::pair<std::string, std::string>> Commands;
  std::string Address;
};

// Reads "text", which must parse as XML.
TWritten ReadTemplate(const std::string& text, const QString& element) {
  TWritten written;
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  bool root = true;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (root) {
      written.Address =
          reader.attributes().value(QStringLiteral("Address")).toString().toStdString();
      root = false;
    }
    if (reader.name() != element) continue;
    written.Commands.emplace_back(
        reader.attributes().value(QStringLiteral("Title")).toString().toStdString(),
        reader.attributes().value(QStringLiteral("CmdOn")).toString().toStdString());
  }
  FUZZ_CHECK(!reader.hasError());
  return written;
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
  if (input.ConsumeBool()) {
    settings.Kind = TTemplateKind::VirtualOutput;
    settings.Address = input.ConsumeBool() ? std::string("/dev/tcp/192.168.1.50/4001")
                                           : input.ConsumeRandomLengthString(40);
  }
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
  const bool virtualOutput = settings.Kind == TTemplateKind::VirtualOutput;
  const TWritten written = ReadTemplate(
      result.Text, virtualOutput ? QStringLiteral("VirtualOutCmd") : QStringLiteral("CommCmd"));
  FUZZ_CHECK(written.Commands.size() == table.Rows.size());
  for (std::size_t i = 0; i < written.Commands.size(); ++i) {
    CheckRow(table.Rows[i], names, written.Commands[i]);
  }
  FUZZ_CHECK(virtualOutput ? !CheckGatewayAddress(written.Address) : written.Address.empty());
  return 0;
}
