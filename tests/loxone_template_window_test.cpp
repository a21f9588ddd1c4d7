// "Save as Loxone template..." of the strings for all channels: its dialog, the file it writes and
// the templates it refuses.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/LoxoneTemplate.h"
#include "catalog/BuiltInCommands.h"
#include "catalog/TListCommands.h"
#include "tests/CaseName.h"
#include "tests/TableWindowFixture.h"
#include "tests/UiTestSupport.h"
#include "ui/TTableModel.h"
#include "ui/TfrmTable.h"
#include "ui/TfrmTemplate.h"

namespace {

// Names with the characters that XML writes as entities, and in another script.
TChannelNames SomeNames() {
  TChannelNames names;
  names[0] = "Living room left";
  names[2] = "Tom & Jerry's <\"den\">";
  names[5] = "Wohnzimmer l\xC3\xA4nks";
  names[11] = "\xD0\xA1\xD0\xBF\xD0\xB0\xD0\xBB\xD1\x8C\xD0\xBD\xD1\x8F";  // Russian: bedroom.
  return names;
}

// The texts of "settings" as brelvik-frame table takes them.
std::vector<std::string> SettingsArguments(const TTemplateSettings& settings) {
  if (settings.Kind == TTemplateKind::VirtualOutput) {
    std::vector<std::string> args = {"--format", "loxone-virtual-output", "--address",
                                     settings.Address};
    if (settings.Title) args.insert(args.end(), {"--title", *settings.Title});
    return args;
  }
  std::vector<std::string> args = {"--format", "loxone"};
  if (settings.Title) args.insert(args.end(), {"--title", *settings.Title});
  constexpr const char* kParities[] = {"none", "even", "odd"};
  args.insert(args.end(), {"--baud", std::to_string(settings.BaudRate), "--parity",
                           kParities[static_cast<int>(settings.Parity)], "--stop-bits",
                           settings.StopBits == TStopBits::One ? "1" : "2"});
  return args;
}

class TemplateWindowTest : public TableWindowFixture {
 protected:
  // Gives the table "names" and saves them as a names file for brelvik-frame; returns its name.
  QString NameChannels(TfrmTable* table, const TChannelNames& names) {
    table->SetChannelNames(names);
    const QString fileName = Path("names.txt");
    WriteBytes(fileName, ChannelNamesText(names));
    return fileName;
  }
};

struct TByteCase {
  const char* Name;
  const char* Command;  // Empty for all commands.
  const char* Host;     // As typed.
  const char* Slave;
  const char* HostArgument;
  const char* SlaveArgument;
  bool Names;
  TTemplateSettings Settings;
  const char* Status;  // "%1" stands for the file.
};

class TemplateBytesTest : public TemplateWindowTest,
                          public testing::WithParamInterface<TByteCase> {};

// The template saved is byte for byte what brelvik-frame table --format loxone writes for the
// same command, addresses, names and settings.
TEST_P(TemplateBytesTest, AreWhatTheCommandLineWrites) {
  const TByteCase& c = GetParam();
  TypeAddress(form_->editHost, c.Host);
  TypeAddress(form_->editSlave, c.Slave);
  if (*c.Command != 0) Choose(c.Command);
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  std::vector<std::string> args = {"table", "--host", c.HostArgument, "--slave", c.SlaveArgument};
  if (*c.Command != 0) args.insert(args.begin() + 1, c.Command);
  if (c.Names) {
    args.insert(args.end(), {"--channel-names", NameChannels(table, SomeNames()).toStdString()});
  }
  const std::vector<std::string> settings = SettingsArguments(c.Settings);
  args.insert(args.end(), settings.begin(), settings.end());
  // Sorting changes what the window shows, not the order of the template.
  table->Model->sort(TTableModel::kLoxoneColumn, Qt::DescendingOrder);

  const QString fileName = Path("template.xml");
  ASSERT_TRUE(table->SaveTemplate(fileName, c.Settings));
  EXPECT_EQ(ReadBytes(fileName), CommandLineOutput(args));
  EXPECT_EQ(table->lblStatus->text(),
            QString::fromLatin1(c.Status).arg(QDir::toNativeSeparators(fileName)));
}

TTemplateSettings Settings(std::optional<std::string> title, std::int32_t baud, TParity parity,
                           TStopBits stopBits) {
  TTemplateSettings settings;
  settings.Title = std::move(title);
  settings.BaudRate = baud;
  settings.Parity = parity;
  settings.StopBits = stopBits;
  return settings;
}

TTemplateSettings VirtualOutput(std::optional<std::string> title, std::string address) {
  TTemplateSettings settings;
  settings.Kind = TTemplateKind::VirtualOutput;
  settings.Title = std::move(title);
  settings.Address = std::move(address);
  return settings;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateBytesTest,
    testing::ValuesIn(std::vector<TByteCase>{
        {"Defaults", "CTRL_POSITION", "FFFF00", "050003", "FF FF 00", "05 00 03", true,
         TTemplateSettings{}, "Template of 64 commands saved to %1."},
        {"AllCommandsEvenTwoStopBits", "", "FFFF01", "0a0b0c", "FF FF 01", "0A 0B 0C", true,
         Settings("Blinds & \"lights\"", 19200, TParity::Even, TStopBits::Two),
         "Template of 429 commands saved to %1."},
        {"WithoutNamesOdd", "CTRL_TILT", "FFFF00", "050002", "FF FF 00", "05 00 02", false,
         Settings("Brelvik", 115200, TParity::Odd, TStopBits::One),
         "Template of 32 commands saved to %1."},
        // The default title, and the slowest line.
        {"SlowTwoStopBits", "SET_SUN_AUTO", "FFFF00", "050001", "FF FF 00", "05 00 01", true,
         Settings(std::nullopt, 1200, TParity::None, TStopBits::Two),
         "Template of 32 commands saved to %1."},
        // A command without a channel, of one row.
        {"OneRow", "GET_DCT_LOCK", "FFFF00", "050002", "FF FF 00", "05 00 02", true,
         TTemplateSettings{}, "Template of 1 command saved to %1."},
        {"VirtualOutput", "CTRL_POSITION", "FFFF00", "050003", "FF FF 00", "05 00 03", true,
         VirtualOutput(std::nullopt, "/dev/tcp/192.168.1.50/4001"),
         "Template of 64 commands saved to %1."},
        {"VirtualOutputOfAllCommandsOverUdp", "", "FFFF01", "0a0b0c", "FF FF 01", "0A 0B 0C", true,
         VirtualOutput("Gateway & \"stairs\"", " /dev/udp/gw.local/4001 "),
         "Template of 429 commands saved to %1."},
        {"VirtualOutputWithoutNames", "CTRL_TILT", "FFFF00", "050002", "FF FF 00", "05 00 02",
         false, VirtualOutput("Brelvik", "/dev/tcp/[fe80::1]/502"),
         "Template of 32 commands saved to %1."},
    }),
    kCaseName);

// Read back by an XML parser, the saved template holds one command per row, in table order,
// each with the row's Loxone string exactly and titled with its channel's name.
TEST_F(TemplateWindowTest, AnXmlParserFindsEveryRowsString) {
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  const TChannelNames names = SomeNames();
  NameChannels(table, names);
  const QString fileName = Path("all.xml");
  ASSERT_TRUE(table->SaveTemplate(fileName, TTemplateSettings{}));

  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader reader(&file);
  const std::vector<TTableRow>& rows = table->Model->Table().Rows;
  ASSERT_EQ(rows.size(), 429u);
  std::size_t row = 0;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"CommCmd") {
      continue;
    }
    ASSERT_LT(row, rows.size());
    const QXmlStreamAttributes attributes = reader.attributes();
    EXPECT_EQ(attributes.value(QStringLiteral("CmdOn")).toString().toStdString(),
              rows[row].Frame.Loxone)
        << "row " << row + 1;
    const std::string_view name = RowChannelName(names, rows[row]);
    const std::string title = attributes.value(QStringLiteral("Title")).toString().toStdString();
    if (!name.empty()) {
      EXPECT_EQ(title.rfind(name, 0), 0u) << title;
    }
    ++row;
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(row, rows.size());
}

struct TRefusedCase {
  const char* Name;
  std::vector<std::pair<std::size_t, const char*>> Names;  // By channel.
  std::optional<std::string> Title;
  const char* Reason;
  const char* Address = nullptr;  // A Virtual Output's; none for the RS485 Extension.
};

class RefusedTemplateTest : public TemplateWindowTest,
                            public testing::WithParamInterface<TRefusedCase> {};

// A template that Loxone Config would not take as meant is refused in plain words, and nothing
// is written.
TEST_P(RefusedTemplateTest, SaysWhyAndWritesNothing) {
  const TRefusedCase& c = GetParam();
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  TChannelNames names;
  for (const auto& [channel, name] : c.Names) names[channel] = name;
  table->SetChannelNames(names);
  TTemplateSettings settings;
  settings.Title = c.Title;
  if (c.Address != nullptr) {
    settings.Kind = TTemplateKind::VirtualOutput;
    settings.Address = c.Address;
  }

  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  EXPECT_FALSE(table->SaveTemplate(Path("refused.xml"), settings));
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Title, "Save as Loxone template");
  EXPECT_EQ(box->Text, QStringLiteral("The table cannot be saved as a Loxone template: ") +
                           QString::fromUtf8(c.Reason));
  EXPECT_FALSE(QFileInfo::exists(Path("refused.xml")));
  EXPECT_EQ(table->lblStatus->text(), "Not saved.");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTemplateTest,
    testing::ValuesIn(std::vector<TRefusedCase>{
        {"TwoChannelsOfOneName",
         {{0, "Hall"}, {1, "Hall"}},
         std::nullopt,
         "rows 1 and 5 would both be titled \"Hall UP/ON\", and Loxone Config would keep only the "
         "later: give the channels different names."},
        {"ANameOfAnotherChannel",
         {{4, "Channel 6"}},
         std::nullopt,
         "rows 17 and 25 would both be titled \"Channel 6 UP/ON\", and Loxone Config would keep "
         "only the later: give the channels different names."},
        // The same but for letter case and a trailing no-break space.
        {"NamesThatReadTheSame",
         {{0,
           "K\xC3\xBC"
           "che"},
          {1,
           "K\xC3\x9C"
           "CHE\xC2\xA0"}},
         std::nullopt,
         "rows 1 and 5 would be titled \"K\xC3\xBC"
         "che UP/ON\" and \"K\xC3\x9C"
         "CHE\xC2\xA0 "
         "UP/ON\", which read the same: give the channels names that differ in more than letter "
         "case, blanks or invisible characters."},
        {"ControlCharacterInTheTitle",
         {},
         "Hall\x1B",
         "the title holds control character U+001B at position 5."},
        {"VirtualOutputToASerialDevice",
         {},
         std::nullopt,
         "\"/dev/ttyUSB0\" is no address of a Virtual Output: give /dev/tcp/HOST/PORT or "
         "/dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.",
         "/dev/ttyUSB0"},
    }),
    kCaseName);

// A slave address of two bytes gives strings that the transmitter does not read: the template is
// refused with the address's reason, as the command line refuses it, and nothing is written.
TEST_F(TemplateWindowTest, AnAddressOfTwoBytesIsRefused) {
  TypeAddress(form_->editSlave, "0500");
  Choose("SET_SUN_AUTO");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  EXPECT_FALSE(table->SaveTemplate(Path("short.xml"), TTemplateSettings{}));
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Text, QStringLiteral("The table cannot be saved as a Loxone template: the slave "
                                      "address \"05 00\" gives 2 bytes; the frame layout "
                                      "expects 3, and the transmitter would take none of the "
                                      "template's strings."));
  EXPECT_FALSE(QFileInfo::exists(Path("short.xml")));
  EXPECT_EQ(table->lblStatus->text(), "Not saved.");
}

// A table of more than 1000 rows is refused with its count at once, before any dialog asks for
// the settings or a file.
TEST(TooManyCommandsTest, IsRefusedWithTheCountBeforeAnythingIsAsked) {
  // The built-in commands three times over: all commands with every value give 1287 rows.
  TListCommands commands;
  for (int copy = 0; copy < 3; ++copy) AddBuiltInCommands(commands);
  TfrmTable table(commands);
  table.Open({QStringLiteral("FF FF 00"), QStringLiteral("05 00 02"), nullptr});
  ASSERT_EQ(table.Model->rowCount(), 1287);

  bool asked = false;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, &watch, [&asked] {
    QWidget* modal = QApplication::activeModalWidget();
    if (qobject_cast<TfrmTemplate*>(modal) == nullptr &&
        qobject_cast<QFileDialog*>(modal) == nullptr) {
      return;
    }
    asked = true;
    modal->close();
  });
  watch.start();
  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  QTest::mouseClick(table.btnTemplate, Qt::LeftButton);
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Text,
            "The table cannot be saved as a Loxone template: the template would have 1287 "
            "commands, more than 1000.");
  EXPECT_FALSE(asked);
  EXPECT_EQ(table.lblStatus->text(), "Not saved.");
  table.close();
}

// The settings dialog: the default title of the slave, the defaults of brelvik-frame, a title
// checked as it is typed; its choices go into the file, which the save dialog names after the
// command and the slave, and they are offered again at the next save.
TEST_F(TemplateWindowTest, TheDialogsSettingsGoIntoTheFile) {
  TypeAddress(form_->editSlave, "050003");
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  const QString namesFile = NameChannels(table, SomeNames());

  QString suggested;
  const std::shared_ptr<bool> ran = RunInModal<TfrmTemplate>([&](TfrmTemplate* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Loxone template");
    EXPECT_EQ(dialog->editTitle->text(), "Brelvik transmitter 05 00 03");
    EXPECT_EQ(QApplication::focusWidget(), dialog->editTitle);
    EXPECT_EQ(dialog->cbBaudRate->currentText(), "9600");
    EXPECT_EQ(dialog->cbParity->currentText(), "None");
    EXPECT_EQ(dialog->cbStopBits->currentText(), "1");
    EXPECT_EQ(dialog->cbBaudRate->count(), static_cast<int>(kLoxoneBaudRates.size()));

    // Emptied, the title is refused beside the field, and Enter saves nothing.
    dialog->editTitle->selectAll();
    QTest::keyClick(dialog->editTitle, Qt::Key_Delete);
    EXPECT_EQ(dialog->lblTitleFault->text(), "the title is empty: give the device a title.");
    EXPECT_FALSE(dialog->btnSave->isEnabled());
    QTest::keyClick(dialog->editTitle, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());

    QTest::keyClicks(dialog->editTitle, "Hall & stairs");
    EXPECT_TRUE(dialog->lblTitleFault->isHidden());
    EXPECT_TRUE(dialog->btnSave->isEnabled());
    // Alt and the underlined letter go to each list, whose arrow keys choose.
    QTest::keyClick(dialog->editTitle, Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dialog->cbBaudRate);
    QTest::keyClick(dialog->cbBaudRate, Qt::Key_Down);
    QTest::keyClick(dialog->cbBaudRate, Qt::Key_Down);
    QTest::keyClick(dialog->cbBaudRate, Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dialog->cbParity);
    QTest::keyClick(dialog->cbParity, Qt::Key_End);
    QTest::keyClick(dialog->cbParity, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dialog->cbStopBits);
    QTest::keyClick(dialog->cbStopBits, Qt::Key_Down);

    // The save dialog, once it shows with its file name field in focus: a name is typed.
    auto* timer = new QTimer(dialog->parent());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [&suggested, timer, this] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (files == nullptr) return;
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr || !name->hasFocus()) return;
      timer->stop();
      timer->deleteLater();
      EXPECT_EQ(files->windowTitle(), "Save as Loxone template");
      suggested = files->selectedFiles().value(0);
      name->setText(Path("hall"));
      QTest::keyClick(name, Qt::Key_Return);
    });
    timer->start();
    QTest::keyClick(dialog->cbStopBits, Qt::Key_Return);
  });
  QTest::mouseClick(table->btnTemplate, Qt::LeftButton);
  ASSERT_TRUE(*ran);
  EXPECT_TRUE(suggested.endsWith("/CTRL_POSITION_05-00-03.xml")) << suggested.toStdString();
  EXPECT_EQ(
      ReadBytes(Path("hall.xml")),
      CommandLineOutput({"table", "CTRL_POSITION", "--slave", "05 00 03", "--format", "loxone",
                         "--channel-names", namesFile.toStdString(), "--title", "Hall & stairs",
                         "--baud", "38400", "--parity", "odd", "--stop-bits", "2"}));

  // Offered again; Escape saves nothing.
  const std::shared_ptr<bool> again = RunInModal<TfrmTemplate>([](TfrmTemplate* dialog) {
    EXPECT_EQ(dialog->editTitle->text(), "Hall & stairs");
    EXPECT_EQ(dialog->cbBaudRate->currentText(), "38400");
    EXPECT_EQ(dialog->cbParity->currentText(), "Odd");
    EXPECT_EQ(dialog->cbStopBits->currentText(), "2");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QApplication::setActiveWindow(table);
  // The button clicks once it has shown itself pressed for a moment.
  QTest::keyClick(table->grdStrings, Qt::Key_L, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&again] { return *again; })) << "Alt+L did not open the dialog";
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files), (QStringList{"hall.xml", "names.txt"}));
}

// A Virtual Output: its address asked with the reason beside the field, the serial line left to
// the gateway; the file is what brelvik-frame writes, and kind and address are offered again at
// the next save, while the RS485 Extension's settings stay as they were.
TEST_F(TemplateWindowTest, TheVirtualOutputsAddressGoesIntoTheFile) {
  TypeAddress(form_->editSlave, "050003");
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);

  const std::shared_ptr<bool> ran = RunInModal<TfrmTemplate>([this](TfrmTemplate* dialog) {
    EXPECT_EQ(dialog->cbKind->currentText(), "RS485 Extension");
    EXPECT_FALSE(dialog->editAddress->isEnabled());
    EXPECT_TRUE(dialog->lblAddressFault->isHidden());
    QTest::keyClick(dialog->editTitle, Qt::Key_K, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dialog->cbKind);
    QTest::keyClick(dialog->cbKind, Qt::Key_Down);
    EXPECT_EQ(dialog->cbKind->currentText(), "Virtual Output to a gateway on the network");
    // The serial line is the gateway's, not the template's.
    EXPECT_FALSE(dialog->cbBaudRate->isEnabled());
    EXPECT_FALSE(dialog->cbParity->isEnabled());
    EXPECT_FALSE(dialog->cbStopBits->isEnabled());
    // No address yet: said beside the field, and nothing is saved.
    EXPECT_TRUE(dialog->editAddress->isEnabled());
    EXPECT_EQ(dialog->lblAddressFault->text(),
              "the address is empty: give /dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. "
              "/dev/tcp/192.168.1.50/4001.");
    EXPECT_FALSE(dialog->btnSave->isEnabled());

    QTest::keyClick(dialog->cbKind, Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dialog->editAddress);
    QTest::keyClicks(dialog->editAddress, "socket://gw:4001");
    EXPECT_EQ(dialog->lblAddressFault->text(),
              "\"socket://gw:4001\" is no address of a Virtual Output: give /dev/tcp/HOST/PORT or "
              "/dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.");
    dialog->editAddress->clear();
    QTest::keyClicks(dialog->editAddress, "/dev/tcp/gw/70000");
    EXPECT_EQ(dialog->lblAddressFault->text(),
              "the address has \"70000\" for its port, outside 1 to 65535: give "
              "/dev/tcp/HOST/PORT or /dev/udp/HOST/PORT, e.g. /dev/tcp/192.168.1.50/4001.");
    // The reason of several lines shows whole: the window grows for it.
    QApplication::processEvents();
    EXPECT_GE(dialog->lblAddressFault->height(),
              dialog->lblAddressFault->heightForWidth(dialog->lblAddressFault->width()));
    EXPECT_LE(dialog->lblAbout->geometry().bottom(), dialog->contentsRect().bottom());
    EXPECT_FALSE(dialog->btnSave->isEnabled());
    QTest::keyClick(dialog->editAddress, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog->editAddress, Qt::Key_Backspace);
    EXPECT_TRUE(dialog->lblAddressFault->isHidden());
    EXPECT_TRUE(dialog->btnSave->isEnabled());

    auto* timer = new QTimer(dialog->parent());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, this] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (files == nullptr) return;
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name == nullptr || !name->hasFocus()) return;
      timer->stop();
      timer->deleteLater();
      name->setText(Path("gateway"));
      QTest::keyClick(name, Qt::Key_Return);
    });
    timer->start();
    QTest::keyClick(dialog->editAddress, Qt::Key_Return);
  });
  QTest::mouseClick(table->btnTemplate, Qt::LeftButton);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(ReadBytes(Path("gateway.xml")),
            CommandLineOutput({"table", "CTRL_POSITION", "--slave", "05 00 03", "--format",
                               "loxone-virtual-output", "--address", "/dev/tcp/gw/7000"}));
  EXPECT_EQ(table->lblStatus->text(), QStringLiteral("Template of 64 commands saved to %1.")
                                          .arg(QDir::toNativeSeparators(Path("gateway.xml"))));

  // Offered again: the kind and the address; the RS485 Extension's address is kept too.
  const std::shared_ptr<bool> again = RunInModal<TfrmTemplate>([](TfrmTemplate* dialog) {
    EXPECT_EQ(dialog->cbKind->currentText(), "Virtual Output to a gateway on the network");
    EXPECT_EQ(dialog->editAddress->text(), "/dev/tcp/gw/7000");
    EXPECT_TRUE(dialog->btnSave->isEnabled());
    dialog->cbKind->setCurrentIndex(0);
    EXPECT_FALSE(dialog->editAddress->isEnabled());
    EXPECT_TRUE(dialog->cbBaudRate->isEnabled());
    EXPECT_TRUE(dialog->lblAddressFault->isHidden());
    EXPECT_EQ(dialog->Settings().Address, "/dev/tcp/gw/7000");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QTest::mouseClick(table->btnTemplate, Qt::LeftButton);
  ASSERT_TRUE(*again);
}

}  // namespace
