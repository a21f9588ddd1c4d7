#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "calc/FrameCalc.h"
#include "catalog/OptionList.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/MainWindowFixture.h"
#include "tests/TableWindowFixture.h"
#include "tests/UiTestSupport.h"
#include "ui/Language.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/TInputMemo.h"
#include "ui/TSerialLog.h"
#include "ui/TTableModel.h"
#include "ui/TfrmChannelNames.h"
#include "ui/TfrmCommandCatalog.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmHelp.h"
#include "ui/TfrmMain.h"
#include "ui/TfrmSerial.h"
#include "ui/TfrmTable.h"
#include "ui/TfrmTemplate.h"

// The windows in German: their texts, that the data they give is the English run's byte for byte,
// and that every German text fits its place. tests/CMakeLists.txt runs the fit tests again at the
// scale factors 1.25, 1.5 and 2.
namespace {

// The windows made while it lives speak German; English again after it.
class GermanLanguage {
 public:
  GermanLanguage() { EXPECT_TRUE(InstallLanguage(TLanguage::German)) << "qtbase_de.qm missing"; }
  ~GermanLanguage() { InstallLanguage(TLanguage::English); }
  GermanLanguage(const GermanLanguage&) = delete;
  GermanLanguage& operator=(const GermanLanguage&) = delete;
};

// A shown main window, made in German: the language, a base made first, is German before the
// window is made, and English again after the window is gone.
class GermanMainWindowTest : private GermanLanguage, public TableWindowSteps {};

TEST_F(GermanMainWindowTest, ShowsGermanTextsAndTheSameResultBlock) {
  const QString caption = form_->windowTitle();
  EXPECT_TRUE(caption.contains("Brelvik") && caption.contains("Loxone")) << caption.toStdString();
  EXPECT_EQ(caption, "Veltram Brelvik Befehlsrechner für die Loxone-Kommunikation");
  EXPECT_EQ(form_->cxLabel3->text(), "Befehl");
  EXPECT_EQ(form_->cxLabel1->text(), "Beschreibung");
  EXPECT_EQ(form_->cxLabel2->text(), "Parameter");
  EXPECT_EQ(form_->cxButton2->text(), "Loxone-String kopieren");
  EXPECT_EQ(form_->cxButton2->toolTip(),
            "Noch nichts zu kopieren: Wählen Sie zuerst einen Befehl.");
  EXPECT_TRUE(form_->cxLabel6->text().startsWith("Version "))
      << form_->cxLabel6->text().toStdString();
  // The result area's block is a data format: English in every language.
  EXPECT_EQ(ResultLines(), QStringList{"select command..."});

  Choose("CTRL_TILT");
  EXPECT_EQ(form_->ParamRanges[0]->text(), "(0 bis 15)");
  // The start value of "Tilting value" lies outside its range.
  EXPECT_EQ(form_->ParamRanges[2]->text(), "0 außerhalb von 1 bis 127");
  EXPECT_EQ(ResultLines().value(1).left(10), "Raw Data: ");
  QTest::mouseClick(form_->cxButton2, Qt::LeftButton);
  EXPECT_EQ(form_->lblStatus->text(), "Loxone-String in die Zwischenablage kopiert.");
  // Qt's own shortcut names in German too.
  EXPECT_TRUE(form_->cxButton2->toolTip().contains("Strg+Umschalt+C"))
      << form_->cxButton2->toolTip().toStdString();
}

struct TCopyCase {
  const char* Name;
  const char* Command;
  const char* Slave;
};

const TCopyCase kCopyCases[] = {
    {"Position", "CTRL_POSITION", "05 00 02"},
    {"TiltOutsideItsRange", "CTRL_TILT", "05 00 03"},
    {"ChannelMode", "SET_CHANNEL_MODE", "12 34 56"},
    {"NoParameters", "GET_DCT_LOCK", "05 00 02"},
};

// What the main window, made in the language installed now, copies and shows for "test".
struct TCopied {
  QString Clipboard;
  QString Result;
};

TCopied CopyInWindow(const TCopyCase& test) {
  TfrmMain form;
  form.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(ActivateWindow(&form));
  form.editSlave->setText(test.Slave);
  EXPECT_TRUE(ClickComboItem(form.cbCommand, test.Command));
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  return {QGuiApplication::clipboard()->text(), form.memoResult->toPlainText()};
}

class GermanCopyTest : public testing::TestWithParam<TCopyCase> {};

TEST_P(GermanCopyTest, CopiesTheEnglishRunsStringByteForByte) {
  const TCopied english = CopyInWindow(GetParam());
  TCopied german;
  {
    const GermanLanguage language;
    german = CopyInWindow(GetParam());
  }
  ASSERT_FALSE(english.Clipboard.isEmpty());
  EXPECT_EQ(german.Clipboard.toUtf8(), english.Clipboard.toUtf8());
  EXPECT_EQ(german.Result, english.Result);
}

INSTANTIATE_TEST_SUITE_P(Commands, GermanCopyTest, testing::ValuesIn(kCopyCases), kCaseName);

class GermanCheckWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<TfrmDecode>(BuiltIn());
    window_->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override { window_.reset(); }

  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    window_->memoInput->selectAll();
    QTest::keyClick(window_->memoInput, Qt::Key_V, Qt::ControlModifier);
  }

  GermanLanguage german_;
  std::unique_ptr<TfrmDecode> window_;
};

TEST_F(GermanCheckWindowTest, ShowsGermanTexts) {
  EXPECT_EQ(window_->windowTitle(), "Loxone-String prüfen");
  EXPECT_EQ(window_->lblVerdict->text(), "Fügen Sie einen String ein, um ihn zu prüfen.");
  EXPECT_EQ(window_->btnCopyCorrected->text(), "&Kopieren");
  EXPECT_EQ(window_->btnUseInCalculator->text(), "Im Rechner &verwenden");
  EXPECT_EQ(window_->btnClose->text(), "Schließen");
  Paste(QStringLiteral(R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)"
                       "\n"
                       R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5E)"));
  EXPECT_EQ(window_->lblVerdict->text(), "2 Strings: 1 gültig, 1 ungültig");
  EXPECT_EQ(window_->editCorrected->text(),
            R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)");
}

TEST_F(GermanMainWindowTest, TheTableWindowShowsGermanTexts) {
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->windowTitle(), "Strings für alle Kanäle");
  QStringList headings;
  for (int column = 0; column < table->Model->columnCount(); ++column) {
    if (table->grdStrings->isColumnHidden(column)) continue;
    headings.append(table->Model->headerData(column, Qt::Horizontal).toString());
  }
  EXPECT_EQ(headings, (QStringList{"Nr.", "Befehl", "Parameter", "Loxone-String"}));
  EXPECT_EQ(table->lblSource->text(),
            "CTRL_POSITION, Host „FF FF 00“, Slave „05 00 02“: 64 Strings");
  EXPECT_EQ(table->btnCopy->text(), "Kopieren");
  EXPECT_EQ(table->btnSave->text(), "Als CSV speichern...");
  EXPECT_EQ(table->btnNames->text(), "Kanal&namen...");
  table->grdStrings->selectRow(0);
  QTest::mouseClick(table->btnCopy, Qt::LeftButton);
  EXPECT_EQ(table->lblStatus->text(), "1 Loxone-String in die Zwischenablage kopiert.");
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)");
}

TEST(GermanQtDialogsTest, QtsOwnButtonsSpeakGerman) {
  const GermanLanguage german;
  QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Save | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Save)->text().remove(u'&'), "Speichern");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(u'&'), "Abbrechen");
}

// Every text a window shows, its tooltips and captions: what a user reads.
QStringList ShownTexts(const QWidget* window) {
  QStringList texts = {window->windowTitle(), window->toolTip()};
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window)) continue;
    texts.append(widget->toolTip());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) texts.append(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      texts.append(button->text());
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
      texts.append(field->placeholderText());
    }
    if (const auto* browser = qobject_cast<const QTextBrowser*>(widget)) {
      texts.append(browser->toPlainText());
    }
    if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
      for (int section = 0; section < header->count(); ++section) {
        texts.append(header->model()->headerData(section, header->orientation()).toString());
      }
    }
  }
  return texts;
}

// The catalogue's own texts, the device's words, which stay as they are.
std::set<QString> CatalogueTexts() {
  std::set<QString> texts;
  for (std::int32_t i = 0; i < BuiltIn().Count(); ++i) {
    const TCommand& command = BuiltIn().Items(i);
    texts.insert(QString::fromStdString(command.MessageName));
    texts.insert(QString::fromStdString(command.Description));
    for (std::int32_t p = 0; p < command.PropertyCount(); ++p) {
      texts.insert(QString::fromStdString(command.GetProperty(p).Name));
    }
  }
  return texts;
}

// The English words that a German text never has. Left out before looking: what is quoted („...“,
// the user's data), the command line's words (brelvik-frame and its options), markup and the
// result area's block, whose lines the help names.
const QRegularExpression kEnglishWord(
    QStringLiteral("\\b(the|and|of|to|is|are|with|for|from|not|no|none|copy|save|close|open|"
                   "command|commands|channel|channels|description|help|valid|"
                   "cannot|choose|paste|field|window|table|template)\\b"),
    QRegularExpression::CaseInsensitiveOption);

QStringList EnglishTexts(const QWidget* window) {
  static const std::set<QString> catalogue = CatalogueTexts();
  const QRegularExpression leftOut(
      QStringLiteral("„[^“]*“|<[^>]*>|brelvik-frame( [a-z]+)*|--[a-z-]+( [A-Z]+)?|"
                     "select command\\.\\.\\.|Invalid settings\\.\\.\\.|"
                     "Raw Data|Actual Data|Checksum|Data to send"));
  QStringList english;
  for (QString text : ShownTexts(window)) {
    if (text.isEmpty() || catalogue.count(text) > 0) continue;
    const QString original = text;
    text.remove(leftOut);
    const QRegularExpressionMatch word = kEnglishWord.match(text);
    if (word.hasMatch()) {
      const qsizetype at = std::max<qsizetype>(0, word.capturedStart() - 30);
      english.append(QStringLiteral("\"%1\" in \"...%2...\"")
                         .arg(word.captured(), text.mid(at, word.capturedLength() + 60)));
    }
  }
  return english;
}

TEST_F(GermanMainWindowTest, NoWindowShowsEnglishWords) {
  // With the reasons and warnings the windows word from what the core finds: a value outside its
  // range, a host that cannot be encoded and a slave of two bytes.
  Choose("CTRL_TILT");
  EXPECT_EQ(EnglishTexts(form_.get()), QStringList());
  form_->editHost->setText("FG FF 00");
  form_->editSlave->setText("05 00");
  EXPECT_EQ(form_->lblHostReason->text(), "„G“ an Stelle 2 ist keine hexadezimale Ziffer");
  EXPECT_EQ(form_->lblSlaveReason->text(), "ergibt 2 Bytes; das Telegramm erwartet 3");
  EXPECT_EQ(form_->lblStatus->text(), "Fehler beim Codieren des Befehls.");
  EXPECT_EQ(EnglishTexts(form_.get()), QStringList());

  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(EnglishTexts(table), QStringList());

  TfrmDecode check(BuiltIn());
  check.show();
  EXPECT_EQ(EnglishTexts(&check), QStringList());
  check.memoInput->SetText("7F F2 FA FF 00 00 FD FF FA FF 08 5D");
  check.DecodeInput();
  EXPECT_EQ(check.lblVerdict->text(), "Ungültig: 2 Probleme");
  EXPECT_EQ(EnglishTexts(&check), QStringList());

  TfrmChannelNames names;
  names.show();
  EXPECT_EQ(EnglishTexts(&names), QStringList());

  TfrmTemplate dialog(64, "FF FF 00", "05 00 02");
  dialog.show();
  EXPECT_EQ(EnglishTexts(&dialog), QStringList());

  TfrmHelp help({{QKeySequence(Qt::Key_F1), TfrmMain::tr("This help")}});
  help.show();
  EXPECT_EQ(EnglishTexts(&help), QStringList());

  TfrmSerial serial(BuiltIn());
  serial.show();
  EXPECT_EQ(EnglishTexts(&serial), QStringList());

  TfrmCommandCatalog catalog;
  TListCommands commands;
  AddBuiltInCommands(commands);
  catalog.Commands = &commands;
  catalog.show();
  EXPECT_EQ(EnglishTexts(&catalog), QStringList());
  catalog.hide();
}

// Whether the text of "button" fits between its margins.
bool ButtonTextFits(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const QRect contents =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  return button->fontMetrics().horizontalAdvance(button->text().remove(u'&')) <= contents.width();
}

// The widgets of "window" whose text its place cuts: a label, button, check box or group box
// smaller than its text, or a column heading narrower than its text.
QStringList CutTexts(const QWidget* window) {
  // Laid out anew after the last change, as the user sees it.
  QApplication::processEvents();
  QStringList cut;
  const auto note = [&cut](const QWidget* widget, const QString& text) {
    cut.append(QStringLiteral("%1 \"%2\"").arg(widget->metaObject()->className(), text));
  };
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      if (label->text().isEmpty() || label->pixmap().isNull() == false) continue;
      const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                          : label->sizeHint().width() <= label->width();
      if (!fits) note(label, label->text());
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      if (!ButtonTextFits(button)) note(button, button->text());
    } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
      if (box->sizeHint().width() > box->width()) note(box, box->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
      if (group->minimumSizeHint().width() > group->width()) note(group, group->title());
    } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
      if (header->orientation() != Qt::Horizontal) continue;
      for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        if (header->fontMetrics().horizontalAdvance(text) + 2 * margin >
            header->sectionSize(section)) {
          note(header, text);
        }
      }
    }
  }
  return cut;
}

// At every scale: the German texts whole in every window, and the main window on the screen.
class GermanFitTest : public GermanMainWindowTest {};

TEST_F(GermanFitTest, EveryTextIsWholeInTheMainWindow) {
  for (const char* command : {"CTRL_TILT", "SET_CHANNEL_MODE", "GET_DCT_LOCK"}) {
    SCOPED_TRACE(command);
    Choose(command);
    QTest::mouseClick(form_->cxButton2, Qt::LeftButton);
    EXPECT_EQ(CutTexts(form_.get()), QStringList());
  }
  // With the reasons beside the fields: a host that cannot be encoded, a slave of two bytes.
  form_->editHost->setText("FG FF 00");
  form_->editSlave->setText("05 00");
  for (const char* command : {"CTRL_TILT", "SET_CHANNEL_MODE"}) {
    SCOPED_TRACE(command);
    Choose(command);
    QTest::mouseClick(form_->cxButton2, Qt::LeftButton);
    EXPECT_EQ(CutTexts(form_.get()), QStringList());
  }
  const QRect available = form_->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(form_->frameGeometry()))
      << form_->frameGeometry().width() << "x" << form_->frameGeometry().height() << " on "
      << available.width() << "x" << available.height();
}

TEST_F(GermanFitTest, EveryTextIsWholeInTheOtherWindows) {
  Choose("CTRL_TILT");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  table->grdStrings->selectRow(0);
  QTest::mouseClick(table->btnCopy, Qt::LeftButton);
  for (const QSize& size : {table->minimumSize(), table->size()}) {
    table->resize(size);
    QTest::qWait(0);
    EXPECT_EQ(CutTexts(table), QStringList()) << size.width();
  }

  TfrmDecode check(BuiltIn());
  check.show();
  QGuiApplication::clipboard()->setText(R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5E)");
  check.memoInput->setFocus();
  QTest::keyClick(check.memoInput, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(CutTexts(&check), QStringList());

  TfrmChannelNames names;
  names.show();
  EXPECT_EQ(CutTexts(&names), QStringList());

  TfrmTemplate dialog(64, "FF FF 00", "05 00 02");
  dialog.show();
  EXPECT_EQ(CutTexts(&dialog), QStringList());

  TfrmHelp help({{QKeySequence(Qt::Key_F1), TfrmMain::tr("This help")}});
  help.show();
  EXPECT_EQ(CutTexts(&help), QStringList());

  TfrmSerial serial(BuiltIn());
  serial.show();
  EXPECT_EQ(CutTexts(&serial), QStringList());
}

// The serial port window's log in German: every line worded in German but for the catalogue's
// names, the system's reason of a port gone away too.
TEST_F(GermanMainWindowTest, TheSerialLogSpeaksGerman) {
  TfrmSerial serial(BuiltIn());
  const TListCommands& commands = BuiltIn();
  const QByteArray valid = QByteArray::fromHex("7FF2FAFF0000FDFFFAFFFE085D");
  std::vector<std::uint8_t> bytes(valid.begin(), valid.end());
  TStreamEvent frame;
  frame.Bytes = bytes;
  frame.FrameSize = bytes.size() - 2;
  frame.Decoded = DecodeFrameBytes(commands, bytes);
  TStreamEvent wrong = frame;
  wrong.Bytes.back() ^= 0x01;
  wrong.Decoded = DecodeFrameBytes(commands, wrong.Bytes);
  TStreamEvent incomplete = frame;
  incomplete.Kind = TStreamEventKind::Incomplete;
  incomplete.Bytes.resize(7);
  incomplete.FrameSize = bytes.size();
  incomplete.Decoded = DecodeFrameBytes(commands, incomplete.Bytes);
  TStreamEvent unframed;
  unframed.Kind = TStreamEventKind::Unframed;
  unframed.Bytes = {0x01, 0x02, 0x03};
  TPortError gone;
  gone.Kind = TPortErrorKind::Vanished;
  gone.Action = TPortAction::Read;
  gone.Port = "/dev/ttyUSB0";
  gone.Reason = "End of file";
  const QString goneText = PortErrorText(gone, TSerialSettings{}, false);
  EXPECT_FALSE(goneText.contains("End of file")) << goneText.toStdString();
  serial.AddLogLines({LogLineOf(frame, 0), LogLineOf(wrong, 0), LogLineOf(incomplete, 0),
                      LogLineOf(unframed, 0), PortLogLine(TLogKind::PortFailed, goneText, 0)});
  serial.FlushLog();
  ASSERT_EQ(serial.Log->rowCount(), 5);
  EXPECT_EQ(serial.Log->Line(0).Verdict, "gültig");
  EXPECT_EQ(serial.Log->Line(1).Verdict, "ungültig");
  EXPECT_EQ(serial.Log->Line(2).Details, "7 von 13 Bytes");
  EXPECT_EQ(serial.Log->Line(3).What, "3 Bytes");
  const QRegularExpression english(
      QStringLiteral("\\b(received|sent|valid|channel|frame|unframed|checksum|"
                     "incomplete|end of file|of|no|but)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  for (int row = 0; row < serial.Log->rowCount(); ++row) {
    const QString text = serial.Log->LineText(row);
    EXPECT_FALSE(english.match(text).hasMatch()) << text.toStdString();
  }
}

// The language a test runs in, installed before the windows of its fixture are made; English
// again after them.
class TestLanguage {
 public:
  explicit TestLanguage(TLanguage language) { EXPECT_TRUE(InstallLanguage(language)); }
  ~TestLanguage() { InstallLanguage(TLanguage::English); }
  TestLanguage(const TestLanguage&) = delete;
  TestLanguage& operator=(const TestLanguage&) = delete;
};

// The serial port window in either language, opened from the main window.
class SerialWindowLanguageTest : public testing::WithParamInterface<TLanguage>,
                                 private TestLanguage,
                                 public TableWindowSteps {
 protected:
  SerialWindowLanguageTest() : TestLanguage(GetParam()) {}

  TfrmSerial* OpenSerial() {
    QTest::keyClick(form_.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->btnSerial->isDown(); }));
    TfrmSerial* serial = form_->SerialWindow();
    if (serial != nullptr) {
      EXPECT_TRUE(WaitUntilActive(serial));
    }
    return serial;
  }
};

// No two shown controls share an access key, and the help and the tooltips name the keys the
// buttons have.
TEST_P(SerialWindowLanguageTest, EveryAccessKeyIsOnesAndTheHelpNamesTheRealOnes) {
  TfrmSerial* serial = OpenSerial();
  ASSERT_NE(serial, nullptr);
  std::map<QString, QStringList> controls;
  const auto add = [&controls](const QString& text) {
    const QString key = AccessKeyName(text);
    if (!key.isEmpty()) controls[key].append(text);
  };
  for (const QAbstractButton* button : serial->findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(serial)) add(button->text());
  }
  for (const QLabel* label : serial->findChildren<QLabel*>()) {
    if (label->isVisibleTo(serial) && label->buddy() != nullptr) add(label->text());
  }
  EXPECT_GE(controls.size(), 15u);
  for (const auto& [key, texts] : controls)
    EXPECT_EQ(texts.size(), 1) << key.toStdString() << ": " << texts.join(", ").toStdString();
  // "Send" becomes "Stop" on the same button, with the same key.
  EXPECT_EQ(AccessKeyName(TfrmSerial::StopText()), AccessKeyName(TfrmSerial::SendText()));

  const QString quoted =
      GetParam() == TLanguage::German ? QStringLiteral("„%1“ (%2)") : QStringLiteral("\"%1\" (%2)");
  TfrmHelp help({});
  const QString helpText = help.memoHelp->toPlainText();
  serial->FollowMain({0x7F}, QStringLiteral("7F"), TNoFrame::None);
  for (const QAbstractButton* button : {static_cast<QAbstractButton*>(serial->btnSend),
                                        static_cast<QAbstractButton*>(serial->btnUseInCalculator),
                                        static_cast<QAbstractButton*>(serial->btnPause)}) {
    const QString named = quoted.arg(ControlName(button->text()), AccessKeyName(button->text()));
    EXPECT_TRUE(helpText.contains(named)) << named.toStdString();
  }
  for (const QAbstractButton* button : {static_cast<QAbstractButton*>(serial->btnUseInCalculator),
                                        static_cast<QAbstractButton*>(serial->btnPause)}) {
    EXPECT_TRUE(button->toolTip().contains(AccessKeyName(button->text())))
        << button->toolTip().toStdString();
  }
}

// What a person scans the log for, the time, the direction, the verdict and the command, stands
// within the log's width at the window's size as it opens beside the main window, at every scale
// (tests/CMakeLists.txt runs these again at other scales); the bytes come after them.
TEST_P(SerialWindowLanguageTest, TheLogShowsVerdictAndCommandWithinItsWidth) {
  // The command with the longest name, its frame not valid: a wrong checksum.
  Choose("SET_CHANNEL_MODE");
  const QByteArray hex = QByteArray::fromHex(form_->DataToSend.toLatin1());
  TStreamEvent event;
  event.Bytes.assign(hex.begin(), hex.end());
  event.Bytes.back() ^= 0x01;
  event.FrameSize = event.Bytes.size();
  event.Decoded = DecodeFrameBytes(BuiltIn(), event.Bytes);
  TfrmSerial* serial = OpenSerial();
  ASSERT_NE(serial, nullptr);
  serial->AddLogLines({LogLineOf(event, 0)});
  serial->FlushLog();
  ASSERT_EQ(serial->Log->rowCount(), 1);
  const TLogLine& line = serial->Log->Line(0);
  const QString text = serial->Log->LineText(0);
  const QString command = QStringLiteral("SET_CHANNEL_MODE");
  ASSERT_TRUE(line.What.startsWith(command));
  const qsizetype verdict = text.indexOf(line.Verdict);
  const qsizetype end = text.indexOf(command) + command.size();
  EXPECT_LT(end, text.indexOf(ToQString(ByteGroupText(event.Bytes))));
  ASSERT_GT(verdict, 0);
  ASSERT_GT(end, verdict);
  const int width = serial->lvLog->fontMetrics().horizontalAdvance(text.left(end));
  EXPECT_LE(width, serial->lvLog->viewport()->width())
      << text.left(end).toStdString() << " in a window " << serial->width() << " wide";
}

INSTANTIATE_TEST_SUITE_P(Languages, SerialWindowLanguageTest,
                         testing::Values(TLanguage::English, TLanguage::German),
                         [](const testing::TestParamInfo<TLanguage>& language) {
                           return language.param == TLanguage::German ? std::string("German")
                                                                      : std::string("English");
                         });

}  // namespace
