// The names editor of the strings for all channels, and the names in the table and its CSV file.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"
#include "tests/CaseName.h"
#include "tests/TableWindowFixture.h"
#include "tests/UiTestSupport.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/TTableModel.h"
#include "ui/TfrmChannelNames.h"
#include "ui/TfrmTable.h"
#include "ui/TfrmTemplate.h"

namespace {

// Names in several scripts, with the characters that CSV quotes and XML writes as entities.
TChannelNames SomeNames() {
  TChannelNames names;
  names[0] = "Living room left";
  names[3] =
      "K\xC3\xBC"
      "che, window \"east\"";
  names[9] =
      "Sp\xC3\xA1l\xC5\x88"
      "a & <loft>";
  names[15] = "\xE5\xAE\xA2\xE5\x8E\x85";  // Chinese for living room.
  return names;
}

// Whether "field" is marked as at fault: its background is not the one of its palette.
bool Marked(const QLineEdit* field) {
  return field->palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Base);
}

// Opens "fileName" in "editor" and waits until it is read or refused; returns whether it was read,
// false also when the editor never says.
bool OpenAndWait(TfrmChannelNames& editor, const QString& fileName) {
  QSignalSpy opened(&editor, &TfrmChannelNames::Opened);
  editor.OpenFile(fileName);
  if (opened.isEmpty() && !opened.wait(10000)) return false;
  return opened.front().front().toBool();
}

// The editor on its own, shown.
class NamesEditorTest : public testing::Test {
 protected:
  NamesEditorTest()
      : folder_(
            QDir(QString::fromStdString(testing::TempDir()))
                .filePath(
                    QStringLiteral("names-editor-%1").arg(QCoreApplication::applicationPid()))) {
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    editor_.show();
  }
  ~NamesEditorTest() override { QDir(folder_).removeRecursively(); }

  QString Path(const QString& name) const { return QDir(folder_).filePath(name); }

  QStringList FieldTexts() const {
    QStringList texts;
    for (const QLineEdit* field : editor_.editNames) texts.append(field->text());
    return texts;
  }

  TfrmChannelNames editor_;
  QString folder_;
};

struct TTypedCase {
  const char* Name;
  std::size_t Channel;
  QString Text;
  bool Paste;         // Pasted from the clipboard rather than typed.
  QString Kept;       // The name kept, without blanks at either end.
  const char* Fault;  // Beside the field; empty for none.
};

class TypedNameTest : public NamesEditorTest, public testing::WithParamInterface<TTypedCase> {};

// Every name is checked as it is typed, as a names file checks it: what is wrong stands beside
// the field, which is marked, and the names cannot be used until it is mended.
TEST_P(TypedNameTest, IsCheckedAsItIsTyped) {
  const TTypedCase& c = GetParam();
  QLineEdit* field = editor_.editNames[c.Channel];
  field->setFocus();
  if (c.Paste) {
    QGuiApplication::clipboard()->setText(c.Text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  } else {
    QTest::keyClicks(field, c.Text);
  }
  ASSERT_EQ(field->text(), c.Text);
  const bool fault = *c.Fault != 0;
  EXPECT_EQ(editor_.lblFaults[c.Channel]->text(), c.Fault);
  EXPECT_EQ(Marked(field), fault);
  EXPECT_EQ(editor_.HasFault(), fault);
  EXPECT_EQ(editor_.btnOk->isEnabled(), !fault);
  EXPECT_EQ(editor_.btnApply->isEnabled(), !fault && !c.Kept.isEmpty());
  EXPECT_EQ(editor_.btnSave->isEnabled(), !fault);
  if (!fault) {
    EXPECT_EQ(QString::fromStdString(editor_.Names()[c.Channel]), c.Kept);
  }

  // Emptied, the channel has no name and nothing is wrong.
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_EQ(editor_.lblFaults[c.Channel]->text(), "");
  EXPECT_FALSE(Marked(field));
  EXPECT_TRUE(editor_.btnOk->isEnabled());
}

// Two channels of one name are allowed in the table and its CSV, but not in a Loxone template,
// whose commands they title: both fields say so at once, in the warning colour, and OK stays
// enabled. A name that another channel has without a name ("Channel 4") counts too.
TEST_F(NamesEditorTest, ANameGivenTwiceIsSaidBesideBothFields) {
  const QColor warning = StatusTextColor(TStatusKind::Warning, editor_.palette());
  editor_.editNames[2]->setText("Hall");
  editor_.editNames[5]->setText(" Hall");
  for (const auto& [channel, other] : {std::pair(2, 5), std::pair(5, 2)}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(editor_.lblFaults[channel]->text(),
              QString("channel %1 has this name too; a Loxone template needs names that differ")
                  .arg(other));
    EXPECT_EQ(editor_.lblFaults[channel]->palette().color(QPalette::WindowText), warning);
  }
  EXPECT_FALSE(editor_.HasFault());
  EXPECT_TRUE(editor_.btnOk->isEnabled());
  editor_.editNames[7]->setText("Channel 4");
  EXPECT_EQ(editor_.lblFaults[7]->text(),
            "channel 4 is called so without a name; a Loxone template needs names that differ");
  editor_.editNames[5]->setText("Kitchen");
  editor_.editNames[7]->clear();
  EXPECT_EQ(editor_.lblFaults[2]->text(), "");
  EXPECT_EQ(editor_.lblFaults[5]->text(), "");
  EXPECT_EQ(editor_.lblFaults[7]->text(), "");
}

// Names that differ only in letter case, a trailing no-break space or a zero-width space read the
// same in Loxone Config: said beside both fields at once, as the template refuses them.
TEST_F(NamesEditorTest, NamesThatReadTheSameAreSaidBesideBothFields) {
  editor_.editNames[2]->setText(QStringLiteral("K\u00FCche"));
  editor_.editNames[5]->setText(QStringLiteral("K\u00DCCHE\u00A0"));
  editor_.editNames[8]->setText(QStringLiteral("Ha\u200Bll"));
  editor_.editNames[9]->setText(QStringLiteral("hall"));
  for (const auto& [channel, other] :
       {std::pair(2, 5), std::pair(5, 2), std::pair(8, 9), std::pair(9, 8)}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(editor_.lblFaults[channel]->text(),
              QString("the name of channel %1 reads the same; a Loxone template needs names that "
                      "differ")
                  .arg(other));
  }
  EXPECT_FALSE(editor_.HasFault());
  editor_.editNames[9]->setText(QStringLiteral("Hallway"));
  EXPECT_EQ(editor_.lblFaults[8]->text(), "");
}

// A long name shows whole in its field.
TEST_F(NamesEditorTest, TheFieldsShowALongNameWhole) {
  const QString name = QStringLiteral("Living room window left, east facade, upper row 2");
  QLineEdit* field = editor_.editNames[0];
  field->setText(name);
  EXPECT_LE(field->fontMetrics().horizontalAdvance(name) + 8, field->contentsRect().width());
  EXPECT_GE(field->width() * 5, editor_.width() * 2) << "the fields take less than 40 %";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedNameTest,
    testing::ValuesIn(std::vector<TTypedCase>{
        {"Plain", 3, "Living room left", false, "Living room left", ""},
        {"BlanksAround", 4, "  Hall  ", false, "Hall", ""},
        {"BlanksOnly", 5, "   ", false, "", ""},
        {"SixtyFourCharacters", 0, QString(64, u'x'), true, QString(64, u'x'), ""},
        // Characters are counted, not bytes: 64 umlauts are 128 bytes of UTF-8.
        {"SixtyFourUmlauts", 1, QString(64, u'\u00E4'), true, QString(64, u'\u00E4'), ""},
        {"SixtyFiveCharacters", 15, QString(65, u'x'), true, "",
         "the name of channel 15 has 65 characters; at most 64 are allowed"},
        {"PastedTab", 7, "Hall\tEast", true, "",
         "the name of channel 7 holds control character U+0009 at position 5"},
        // Shows nothing, or shows "evil" as "live": refused with the position, as a names file is.
        {"OnlyAZeroWidthSpace", 9, QStringLiteral("\u200B"), true, "",
         "the name of channel 9 holds only invisible characters, the first U+200B at position 1"},
        {"ByteOrderMarkAndNoBreakSpace", 10, QStringLiteral("\uFEFF\u00A0"), true, "",
         "the name of channel 10 holds only invisible characters, the first U+FEFF at position 1"},
        {"RightToLeftOverride", 11, QStringLiteral("live\u202Eevil"), true, "",
         "the name of channel 11 holds bidirectional control U+202E at position 5, which "
         "reorders the text"},
    }),
    kCaseName);

struct TBadFileCase {
  const char* Name;
  std::string Text;     // The file's bytes.
  const char* Refusal;  // The first line of the message.
};

class BadNamesFileTest : public NamesEditorTest,
                         public testing::WithParamInterface<TBadFileCase> {};

// A file that a names file may not be is refused with its line and what is wrong, in the command
// line's words, and reads nothing: the names shown stay.
TEST_P(BadNamesFileTest, IsRefusedWithItsLineAndReadsNothing) {
  const TBadFileCase& c = GetParam();
  editor_.SetNames(SomeNames());
  const QStringList before = FieldTexts();
  const QString fileName = Path("names.txt");
  WriteBytes(fileName, c.Text);

  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  EXPECT_FALSE(OpenAndWait(editor_, fileName));
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Icon, QMessageBox::Warning);
  EXPECT_EQ(box->Text, QString::fromUtf8(c.Refusal) + "\nNothing was read from \"" +
                           QDir::toNativeSeparators(fileName) + "\"; the names shown are kept.");
  EXPECT_EQ(FieldTexts(), before);
  EXPECT_EQ(editor_.lblStatus->text(), "Nothing was read.");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadNamesFileTest,
    testing::ValuesIn(std::vector<TBadFileCase>{
        {"ChannelTwice", "3,Hall\n3,Attic\n",
         "Channel names \"names.txt\", line 2: channel 3 is named on line 1 already; give each "
         "channel one line."},
        {"NoChannel", "# The attic\n\n16,Attic\n",
         "Channel names \"names.txt\", line 3: channel 16 is no channel of the transmitter: give "
         "a channel from 0 to 15."},
        {"EmptyName", "1,Hall\r\n2,\r\n",
         "Channel names \"names.txt\", line 2: channel 2 has an empty name; leave the line out "
         "for a channel without a name."},
        {"NoSeparator", "Hall\n",
         "Channel names \"names.txt\", line 1: \"Hall\" has no comma or tab after the channel "
         "number, as in \"3,Living room left\"."},
        {"NotUtf8",
         "1,K\xFC"
         "che\n",
         "Channel names \"names.txt\", line 1: the name of channel 1 holds byte FC at position "
         "2, which is not UTF-8: save the file as UTF-8."},
        // As Notepad saves "Unicode": said so, rather than "not a number".
        {"Utf16",
         std::string("\xFF\xFE"
                     "3\0,\0K\0\r\0\n\0",
                     12),
         "Channel names \"names.txt\": the file is UTF-16 text: save it as UTF-8 (in Notepad, "
         "\"Save as\" with the encoding \"UTF-8\")."},
        // A comment is left out, but the file is refused as the README says.
        {"CommentNotUtf8", "# Erdgescho\xDF\n3,Hall\n",
         "Channel names \"names.txt\", line 1: the line holds byte DF at position 12, which is not "
         "UTF-8: save the file as UTF-8."},
        // One byte more than a names file may have: read no further than that.
        {"TooLarge", std::string(kMaxChannelNamesBytes, '#') + "\n",
         "Channel names \"names.txt\": the file has more than 1048576 bytes; a names file holds "
         "one short line per channel."},
    }),
    kCaseName);

TEST_F(NamesEditorTest, AFileThatCannotBeReadSaysWhyAndReadsNothing) {
  editor_.SetNames(SomeNames());
  const QStringList before = FieldTexts();
  for (const QString& fileName : {Path("missing.txt"), folder_}) {
    SCOPED_TRACE(fileName.toStdString());
    const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
    EXPECT_FALSE(OpenAndWait(editor_, fileName));
    ASSERT_TRUE(box->Shown);
    EXPECT_TRUE(box->Text.startsWith("The channel names could not be read from \"" +
                                     QDir::toNativeSeparators(fileName) + "\": "))
        << box->Text.toStdString();
    EXPECT_EQ(FieldTexts(), before);
  }
}

// Saved and opened again, the names come back as typed; the file is the one brelvik-frame
// reads, and the largest file that may be read is read.
TEST_F(NamesEditorTest, SavedNamesOpenAgain) {
  const TChannelNames names = SomeNames();
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    editor_.editNames[channel]->setText(QString::fromStdString(names[channel]));
  }
  ASSERT_EQ(editor_.Names(), names);
  const QString fileName = Path("names.txt");
  ASSERT_TRUE(editor_.SaveFile(fileName));
  EXPECT_EQ(ReadBytes(fileName), ChannelNamesText(names));
  EXPECT_EQ(editor_.lblStatus->text(), "Saved to \"" + QDir::toNativeSeparators(fileName) + "\".");
  EXPECT_EQ(editor_.FileName(), fileName);

  TfrmChannelNames other;
  ASSERT_TRUE(OpenAndWait(other, fileName));
  EXPECT_EQ(other.Names(), names);
  EXPECT_EQ(other.lblStatus->text(),
            "4 channels named in \"" + QDir::toNativeSeparators(fileName) + "\".");

  // A file of exactly the largest size: the names and a comment that fills it.
  std::string largest = "7,Attic\n#";
  largest += std::string(kMaxChannelNamesBytes - largest.size() - 1, 'x') + "\n";
  ASSERT_EQ(largest.size(), kMaxChannelNamesBytes);
  WriteBytes(fileName, largest);
  ASSERT_TRUE(OpenAndWait(other, fileName));
  TChannelNames attic;
  attic[7] = "Attic";
  EXPECT_EQ(other.Names(), attic);
}

// A name that starts with U+FEFF, after the file's own byte-order mark, keeps it: the window
// shows and hands back the name that brelvik-frame reads.
TEST_F(NamesEditorTest, ANameKeepsAZeroWidthNoBreakSpaceAtItsStart) {
  const QString fileName = Path("names.txt");
  WriteBytes(fileName,
             "\xEF\xBB\xBF"
             "3,\xEF\xBB\xBF"
             "Kitchen\n");
  ASSERT_TRUE(OpenAndWait(editor_, fileName));
  EXPECT_EQ(editor_.editNames[3]->text(), QStringLiteral("\uFEFFKitchen"));
  EXPECT_EQ(editor_.Names()[3],
            "\xEF\xBB\xBF"
            "Kitchen");
  EXPECT_EQ(editor_.lblFaults[3]->text(), "");
  // Set from the core's text, as the table window hands names over.
  TChannelNames names;
  names[4] =
      "\xEF\xBB\xBF"
      "Hall";
  editor_.SetNames(names);
  EXPECT_EQ(editor_.Names(), names);
}

// A place that takes no file: what it is, and the start of the reason the message gives.
struct TFailedSaveCase {
  const char* Name;
  // Makes the place in the folder "folder", with an earlier file where it has one, and returns
  // the file to save to.
  QString (*Prepare)(const QString& folder);
  const char* Reason;  // "%1" stands for the folder.
};

constexpr char kEarlierNames[] = "3,The earlier name of channel 3\n";

class FailedNamesSaveTest : public NamesEditorTest,
                            public testing::WithParamInterface<TFailedSaveCase> {};

// A failed save says why and leaves an earlier file as it was.
TEST_P(FailedNamesSaveTest, SaysWhyAndKeepsTheEarlierFile) {
  const TFailedSaveCase& c = GetParam();
  const QString fileName = c.Prepare(folder_);
  if (fileName.isEmpty()) GTEST_SKIP() << "no such place on this system";
  const std::string earlier = ReadBytes(fileName);
  editor_.SetNames(SomeNames());

  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  const bool saved = editor_.SaveFile(fileName);
  EXPECT_FALSE(saved);
  ASSERT_TRUE(box->Shown);
  QString reason = QString::fromUtf8(c.Reason);
  if (reason.contains("%1")) reason = QDir::toNativeSeparators(reason.arg(folder_));
  EXPECT_EQ(box->Text, "The channel names could not be saved to \"" +
                           QDir::toNativeSeparators(fileName) + "\": " + reason + "." +
                           (earlier.empty() ? "" : "\nThe earlier file is left as it was."));
  EXPECT_EQ(ReadBytes(fileName), earlier);
  EXPECT_EQ(editor_.lblStatus->text(), "Not saved.");
}

// A write that the system stops halfway: in posix/refused_save_window_test.cpp.
INSTANTIATE_TEST_SUITE_P(Places, FailedNamesSaveTest,
                         testing::ValuesIn(std::vector<TFailedSaveCase>{
                             {"FolderIsAFile",
                              [](const QString& folder) {
                                WriteBytes(folder + "/a-file", kEarlierNames);
                                return folder + "/a-file/names.txt";
                              },
                              "\"%1/a-file\" is not a folder"},
                         }),
                         kCaseName);

// Tab goes down the names and on to the buttons; Alt and a channel's last digit go to its field,
// pressed again to the field of channel 10 to 15 with that last digit.
TEST_F(NamesEditorTest, TabAndAltReachEveryField) {
  QApplication::setActiveWindow(&editor_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor_));
  editor_.editNames[0]->setFocus();
  for (std::size_t channel = 1; channel < kChannelCount; ++channel) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), editor_.editNames[channel]) << channel;
  }
  for (QPushButton* button : {editor_.btnOpen, editor_.btnSave, editor_.btnOk}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button) << button->text().toStdString();
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), editor_.editNames[5]);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), editor_.editNames[15]);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_9, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), editor_.editNames[9]);
  for (QPushButton* button :
       {editor_.btnOpen, editor_.btnSave, editor_.btnOk, editor_.btnApply, editor_.btnCancel}) {
    EXPECT_TRUE(button->text().contains(u'&')) << button->text().toStdString();
    EXPECT_FALSE(button->toolTip().isEmpty()) << button->text().toStdString();
  }
}

// At any scale the editor fits the screen; where the screen is too low for sixteen fields they
// scroll, and a field reached by its Alt key comes into sight. Run at several scales by CTest.
TEST(NamesEditorScaleTest, FitsTheScreenAndShowsTheFieldInFocus) {
  TfrmChannelNames editor;
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  QApplication::setActiveWindow(&editor);
  const QRect screen = editor.screen()->availableGeometry();
  EXPECT_LE(editor.width(), screen.width());
  EXPECT_LE(editor.height(), screen.height());
  // All sixteen at once, unless the window takes about the screen's height.
  bool allShown = true;
  for (const QLineEdit* field : editor.editNames) {
    allShown = allShown && field->visibleRegion().boundingRect() == field->rect();
  }
  EXPECT_TRUE(allShown || editor.height() > screen.height() * 3 / 4) << editor.height();
  for (const std::size_t channel : {std::size_t{15}, std::size_t{0}, std::size_t{9}}) {
    SCOPED_TRACE(channel);
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + channel % 10);
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    if (channel >= 10) QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QLineEdit* field = editor.editNames[channel];
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->visibleRegion().boundingRect(), field->rect());
  }
}

class TableNamesTest : public TableWindowFixture {
 protected:
  static QString Cell(const TfrmTable* table, int row, int column) {
    return table->Model->index(row, column).data().toString();
  }

  // Names "names" in the editor that "Channel names..." opens, and closes it with "closeKey".
  static void NameInEditor(TfrmTable* table, const TChannelNames& names, Qt::Key closeKey) {
    const std::shared_ptr<bool> ran = RunInModal<TfrmChannelNames>([&](TfrmChannelNames* editor) {
      for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        editor->editNames[channel]->setFocus();
        editor->editNames[channel]->selectAll();
        QTest::keyClick(editor->editNames[channel], Qt::Key_Delete);
        QTest::keyClicks(editor->editNames[channel], QString::fromStdString(names[channel]));
      }
      QTest::keyClick(QApplication::focusWidget(), closeKey);
    });
    QTest::mouseClick(table->btnNames, Qt::LeftButton);
    EXPECT_TRUE(*ran) << "the names editor did not open";
  }

  bool NameColumnShown(const TfrmTable* table) const {
    return !table->grdStrings->isColumnHidden(TTableModel::kNameColumn);
  }
};

// OK and Enter show the names typed at once, Apply while the editor stays open; Cancel and
// Escape drop what was not applied. The names stay for the next opening of the editor.
TEST_F(TableNamesTest, OkAndApplyShowTheNamesAndCancelChangesNothing) {
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  TChannelNames hall;
  hall[0] = "Hall";

  NameInEditor(table, hall, Qt::Key_Escape);
  EXPECT_FALSE(NameColumnShown(table));
  EXPECT_EQ(table->Model->ChannelNames(), nullptr);

  NameInEditor(table, hall, Qt::Key_Return);
  EXPECT_TRUE(NameColumnShown(table));
  ASSERT_NE(table->Model->ChannelNames(), nullptr);
  EXPECT_EQ(*table->Model->ChannelNames(), hall);
  EXPECT_EQ(Cell(table, 0, TTableModel::kNameColumn), "Hall");
  EXPECT_EQ(Cell(table, 4, TTableModel::kNameColumn), "");
  EXPECT_EQ(table->lblStatus->text(), "1 channel named.");

  // Apply, then more typed and cancelled: what was applied stays.
  TChannelNames both = hall;
  both[1] = "Attic";
  const std::shared_ptr<bool> ran = RunInModal<TfrmChannelNames>([&](TfrmChannelNames* editor) {
    EXPECT_EQ(editor->editNames[0]->text(), "Hall");
    EXPECT_FALSE(editor->btnApply->isEnabled());
    editor->editNames[1]->setFocus();
    QTest::keyClicks(editor->editNames[1], "Attic");
    QTest::mouseClick(editor->btnApply, Qt::LeftButton);
    EXPECT_EQ(Cell(table, 4, TTableModel::kNameColumn), "Attic");
    editor->editNames[2]->setFocus();
    QTest::keyClicks(editor->editNames[2], "Cellar");
    QTest::mouseClick(editor->btnCancel, Qt::LeftButton);
  });
  QTest::mouseClick(table->btnNames, Qt::LeftButton);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(*table->Model->ChannelNames(), both);

  // All names emptied: the table is as without names.
  NameInEditor(table, TChannelNames{}, Qt::Key_Return);
  EXPECT_FALSE(NameColumnShown(table));
  EXPECT_EQ(table->Model->ChannelNames(), nullptr);
}

// Alt+N opens the editor and Escape closes it; Enter in a field is OK.
TEST_F(TableNamesTest, AltNOpensTheEditor) {
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(ActivateWindow(table));
  const std::shared_ptr<bool> ran = RunInModal<TfrmChannelNames>([](TfrmChannelNames* editor) {
    EXPECT_EQ(editor->windowTitle(), "Channel names");
    // The first name has the focus whenever the editor is the active window.
    EXPECT_EQ(editor->focusWidget(), editor->editNames[0]);
    QTest::keyClick(editor, Qt::Key_Escape);
  });
  // The button clicks once it has shown itself pressed for a moment.
  QTest::keyClick(table->grdStrings, Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&ran] { return *ran; }));
  EXPECT_TRUE(table->btnNames->text().contains(u'&'));
}

// With names the table gains their column after the command, each row the name of its channel;
// rows without a channel leave it empty.
TEST_F(TableNamesTest, TheNamesColumnFollowsTheCommand) {
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Model->rowCount(), 429);
  EXPECT_FALSE(NameColumnShown(table));
  const TChannelNames names = SomeNames();
  table->SetChannelNames(names);
  EXPECT_TRUE(NameColumnShown(table));
  const QHeaderView* columns = table->grdStrings->horizontalHeader();
  EXPECT_EQ(columns->visualIndex(TTableModel::kNameColumn),
            columns->visualIndex(TTableModel::kCommandColumn) + 1);
  EXPECT_EQ(table->Model->headerData(TTableModel::kNameColumn, Qt::Horizontal), "Channel name");
  int named = 0;
  int withoutChannel = 0;
  for (int row = 0; row < table->Model->rowCount(); ++row) {
    const TTableRow& tableRow = table->Model->RowAt(row);
    const QString expected = QString::fromStdString(std::string(RowChannelName(names, tableRow)));
    ASSERT_EQ(Cell(table, row, TTableModel::kNameColumn), expected) << row;
    named += expected.isEmpty() ? 0 : 1;
    withoutChannel += RowChannel(tableRow) ? 0 : 1;
  }
  EXPECT_GT(named, 0);
  EXPECT_GT(withoutChannel, 0);
  EXPECT_EQ(table->lblStatus->text(), "4 channels named.");
}

// At the window's smallest size, with a long name, every column still stands whole beside the
// others and the name wraps within its row.
TEST_F(TableNamesTest, ALongNameWrapsAtTheSmallestSize) {
  Choose("SET_CHANNEL_MODE");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  TChannelNames names;
  names[0] = "Living room, the left blind of the window that faces the garden";
  ASSERT_LE(names[0].size(), kMaxChannelNameCharacters);
  table->SetChannelNames(names);
  for (const QSize& size : {table->minimumSize(), QSize(1100, 600)}) {
    SCOPED_TRACE(size.width());
    table->resize(size);
    QTest::qWait(0);
    QTableView* view = table->grdStrings;
    const QHeaderView* columns = view->horizontalHeader();
    EXPECT_LE(columns->sectionViewportPosition(TTableModel::kLoxoneColumn) +
                  columns->sectionSize(TTableModel::kLoxoneColumn),
              view->viewport()->width());
    EXPECT_GE(columns->sectionSize(TTableModel::kParametersColumn),
              view->fontMetrics().averageCharWidth() * 8);
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const QFontMetrics text(view->font());
    for (int row = 0; row < table->Model->rowCount(); ++row) {
      const QRect wrapped = text.boundingRect(
          QRect(0, 0, columns->sectionSize(TTableModel::kNameColumn) - margins, 100000),
          Qt::TextWordWrap, Cell(table, row, TTableModel::kNameColumn));
      ASSERT_LE(wrapped.height(), view->rowHeight(row)) << row;
    }
  }
}

struct TCsvCase {
  const char* Name;
  const char* Command;  // Empty for all commands.
  const char* Slave;    // As typed.
  const char* SlaveArgument;
  const char* Status;  // "%1" stands for the file.
};

class NamedCsvTest : public TableNamesTest, public testing::WithParamInterface<TCsvCase> {};

// With names, "Save as CSV..." writes the channel_name column exactly as brelvik-frame table
// does with the names file that the editor saved; sorted or not.
TEST_P(NamedCsvTest, WritesWhatTheCommandLineWritesWithTheNamesFile) {
  const TCsvCase& c = GetParam();
  TypeAddress(form_->editSlave, c.Slave);
  if (*c.Command != 0) Choose(c.Command);
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);

  const QString namesFile = Path("names.txt");
  const std::shared_ptr<bool> ran = RunInModal<TfrmChannelNames>([&](TfrmChannelNames* editor) {
    const TChannelNames names = SomeNames();
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
      editor->editNames[channel]->setText(QString::fromStdString(names[channel]));
    }
    EXPECT_TRUE(editor->SaveFile(namesFile));
    QTest::mouseClick(editor->btnOk, Qt::LeftButton);
  });
  QTest::mouseClick(table->btnNames, Qt::LeftButton);
  ASSERT_TRUE(*ran);
  table->Model->sort(TTableModel::kNameColumn, Qt::DescendingOrder);

  ASSERT_TRUE(table->SaveCsv(Path("table.csv")));
  std::vector<std::string> args = {"table", "--slave", c.SlaveArgument, "--channel-names",
                                   namesFile.toStdString()};
  if (*c.Command != 0) args.insert(args.begin() + 1, c.Command);
  const std::string expected = CommandLineOutput(args);
  EXPECT_EQ(ReadBytes(Path("table.csv")), expected);
  EXPECT_NE(expected.find("channel_name"), std::string::npos);
  EXPECT_EQ(table->lblStatus->text(),
            QString::fromLatin1(c.Status).arg(QDir::toNativeSeparators(Path("table.csv"))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedCsvTest,
    testing::ValuesIn(std::vector<TCsvCase>{
        {"OneCommand", "CTRL_TILT", "050003", "05 00 03", "32 rows saved to %1."},
        {"AllCommands", "", "0a0b0c", "0A 0B 0C", "429 rows saved to %1."},
        // No channel: the names' column stays empty.
        {"OneRowWithoutChannel", "GET_DCT_LOCK", "050002", "05 00 02", "1 row saved to %1."},
    }),
    kCaseName);

}  // namespace
