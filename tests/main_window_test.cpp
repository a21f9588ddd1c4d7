#include <gtest/gtest.h>
#include <unistd.h>

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "calc/FrameCalc.h"
#include "tests/CaseName.h"
#include "tests/MainWindowFixture.h"
#include "tests/TestVectors.h"
#include "tests/UiTestSupport.h"
#include "ui/Palettes.h"
#include "ui/TSpinEdit.h"
#include "ui/TfrmHelp.h"
#include "ui/TfrmMain.h"
#include "version/Version.h"

namespace {

// Where the help sends the user for the command line's manual.
#ifdef Q_OS_WIN
constexpr char kCommandLineManual[] = "brelvik-frame COMMAND --help";
#else
constexpr char kCommandLineManual[] = "man brelvik-frame";
#endif

constexpr char kCopied[] = "Loxone encoded string copied to clipboard.";
constexpr char kKept[] = "what the clipboard held";

// Whether "field" is marked, its background tinted away from that of its palette.
bool IsMarked(const QWidget* field) {
  const QPalette own = QApplication::palette(field);
  return field->palette().color(QPalette::Base) != own.color(QPalette::Base);
}

// The value of the line labelled "label" among "lines", e.g. the Loxone string of the result area.
QString ValueOf(const QStringList& lines, const QString& label) {
  for (const QString& line : lines) {
    if (line.startsWith(label)) return line.mid(label.size()).trimmed();
  }
  return {};
}

QStringList ToLines(const TCalcResult& result) {
  QStringList lines;
  for (const std::string& line : result.Lines) lines.append(QString::fromStdString(line));
  return lines;
}

class MainWindowTest : public ShownMainWindowTest {
 protected:
  // The labels and editors of the parameter panel, in creation order.
  QList<QWidget*> PanelControls() const {
    QWidget* panel = form_->sbProperties->widget();
    if (panel == nullptr) return {};
    return panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  }

  QStringList LabelTextsAt(int top) const {
    QStringList texts;
    for (QWidget* control : PanelControls()) {
      if (auto* label = qobject_cast<QLabel*>(control); label && label->y() == top) {
        texts.append(label->text());
      }
    }
    return texts;
  }

  // Counts the calculations: each one writes a complete, non-empty result area once.
  int CountCalculations(const std::function<void()>& action) {
    int count = 0;
    QMetaObject::Connection connection =
        QObject::connect(form_->memoResult, &QPlainTextEdit::textChanged, form_.get(),
                         [&] { count += !form_->memoResult->toPlainText().isEmpty(); });
    action();
    QObject::disconnect(connection);
    return count;
  }

  // The calculation of the same inputs, straight from the core.
  TCalcResult CoreResult(std::vector<TParamValue> values) const {
    return CalcFrame(form_->ChosenCommand(), form_->editHost->displayText().toStdString(),
                     form_->editSlave->displayText().toStdString(), values);
  }
};

TEST_F(MainWindowTest, StartsWithNoCommandChosen) {
  EXPECT_EQ(form_->cbCommand->currentIndex(), -1);
  EXPECT_EQ(form_->cbCommand->currentText(), "");
  EXPECT_EQ(form_->lblDescription->text(), "-");
  EXPECT_EQ(form_->memoResult->toPlainText(), "select command...");
  EXPECT_TRUE(PanelControls().isEmpty());
  EXPECT_TRUE(form_->ParamEditors.isEmpty());
  EXPECT_EQ(form_->lblStatus->text(), "");
  EXPECT_EQ(form_->editHost->displayText(), "FF FF 00");
  EXPECT_EQ(form_->editSlave->displayText(), "05 00 02");
  EXPECT_EQ(form_->LoxoneString, "");
  EXPECT_EQ(form_->windowTitle(), "Brelvik Command Calculator for Loxone");
  // The black band names the program as the caption does, below the brand of its picture.
  EXPECT_EQ(form_->lblSubtitle->text(), "Command Calculator for Loxone");
}

TEST_F(MainWindowTest, ListsTheCatalogueOnceWithoutScrolling) {
  ASSERT_EQ(form_->cbCommand->count(), 15);
  EXPECT_EQ(form_->cbCommand->itemText(0), "SET_CHANNEL_MODE");
  EXPECT_EQ(form_->cbCommand->itemText(14), "GET_DCT_LOCK");
  EXPECT_GE(form_->cbCommand->maxVisibleItems(), 15);
  for (int i = 0; i < form_->cbCommand->count(); ++i) {
    EXPECT_EQ(form_->CommandOfItem(i), &form_->Commands.Items(i));
  }
  // Showing again builds nothing twice.
  form_->hide();
  form_->show();
  EXPECT_EQ(form_->Commands.Count(), 15);
  EXPECT_EQ(form_->cbCommand->count(), 15);
}

TEST_F(MainWindowTest, WindowHasFixedSizeAndNoMaximizeButton) {
  EXPECT_EQ(form_->size(), QSize(915, 479));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  EXPECT_FALSE(form_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(form_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(MainWindowTest, ChannelModeBuildsFourRowsInParameterOrder) {
  Choose("SET_CHANNEL_MODE");

  EXPECT_EQ(LabelTextsAt(7), (QStringList{"RTS channel selection", "(0 to 15)"}));
  EXPECT_EQ(LabelTextsAt(35), QStringList{"Mode"});
  EXPECT_EQ(LabelTextsAt(63), QStringList{"Rolling/Tilting mode"});
  EXPECT_EQ(LabelTextsAt(91), QStringList{"MODULIS mode"});

  ASSERT_EQ(form_->ParamEditors.size(), 4);
  auto* channel = qobject_cast<TSpinEdit*>(form_->ParamEditors[0]);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->pos(), QPoint(140, 7));
  EXPECT_EQ(channel->text(), "0");
  const std::vector<std::pair<QString, QStringList>> lists = {
      {"1 = US Mode (Default)", {"0 = CE Mode", "1 = US Mode (Default)"}},
      {"0 = Rolling Mode (Default)", {"0 = Rolling Mode (Default)", "1 = Tilting Mode"}},
      {"1 = Modulis Mode (Default)", {"0 = Normal Mode", "1 = Modulis Mode (Default)"}},
  };
  for (int i = 0; i < 3; ++i) {
    auto* list = qobject_cast<QComboBox*>(form_->ParamEditors[i + 1]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->geometry().topLeft(), QPoint(140, 35 + 28 * i));
    EXPECT_EQ(list->width(), 250);
    EXPECT_EQ(list->currentText(), lists[i].first);
    QStringList items;
    for (int item = 0; item < list->count(); ++item) items.append(list->itemText(item));
    EXPECT_EQ(items, lists[i].second);
  }
  EXPECT_EQ(form_->lblDescription->text(),
            "Configure application modes:\n\n- CE/US ergonomics\n- Rolling/Tilting mode\n"
            "- MODULIS mode");
  EXPECT_EQ(ResultLines(), ToLines(CoreResult({0, 1, 0, 1})));
}

TEST_F(MainWindowTest, CommandWithoutParametersSaysSo) {
  Choose("GET_DCT_LOCK");
  ASSERT_EQ(PanelControls().size(), 1);
  auto* label = qobject_cast<QLabel*>(PanelControls().front());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "(no parameters needed)");
  EXPECT_EQ(label->pos(), QPoint(5, 7));
  EXPECT_TRUE(form_->ParamEditors.isEmpty());
  EXPECT_EQ(ResultLines()[1], "Raw Data:     A4 0B 05 00 FF FF 02 00 05");
}

TEST_F(MainWindowTest, DefaultsBelowTheMinimumAreShownAndSent) {
  Choose("SET_TILT_FRAMECOUNT");
  // Beside the editors, their ranges and that the values lie outside them.
  EXPECT_EQ(LabelTextsAt(35), (QStringList{"US mode", "0 lies outside 4 to 255"}));
  EXPECT_EQ(LabelTextsAt(63), (QStringList{"CE mode", "0 lies outside 2 to 13"}));
  ASSERT_EQ(form_->ParamEditors.size(), 3);
  for (QWidget* editor : form_->ParamEditors) {
    auto* spin = qobject_cast<TSpinEdit*>(editor);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->text(), "0");
    EXPECT_EQ(spin->Value(), 0);
  }
  EXPECT_EQ(ResultLines()[1], "Raw Data:     91 0E 05 00 FF FF 02 00 05 00 00 00");
}

// A start value outside its parameter's range is sent as it is, and the editor says so in the
// check window's words, in the warning colour, until another value is chosen.
TEST_F(MainWindowTest, AValueOutsideItsRangeIsMarkedUntilChanged) {
  Choose("SET_TILT_FRAMECOUNT");
  ASSERT_EQ(form_->ParamRanges.size(), 3);
  const QColor warning = StatusTextColor(TStatusKind::Warning, form_->palette());
  const std::vector<std::tuple<int, const char*, const char*>> rows = {
      {1, "0 lies outside 4 to 255", "value 0 of \"US mode\" lies outside 4 to 255"},
      {2, "0 lies outside 2 to 13", "value 0 of \"CE mode\" lies outside 2 to 13"}};
  for (const auto& [row, note, words] : rows) {
    SCOPED_TRACE(note);
    EXPECT_TRUE(IsMarked(form_->ParamEditors[row]));
    EXPECT_EQ(form_->ParamRanges[row]->text(), note);
    EXPECT_TRUE(form_->ParamRanges[row]->toolTip().contains(words))
        << form_->ParamRanges[row]->toolTip().toStdString();
    EXPECT_EQ(form_->ParamRanges[row]->palette().color(QPalette::WindowText), warning);
  }
  EXPECT_FALSE(IsMarked(form_->ParamEditors[0]));
  EXPECT_EQ(form_->ParamRanges[0]->text(), "(0 to 15)");
  EXPECT_EQ(ResultLines(), ToLines(CoreResult({0, 0, 0})));

  QTest::keyClick(form_->ParamEditors[1], Qt::Key_Up);
  EXPECT_FALSE(IsMarked(form_->ParamEditors[1]));
  EXPECT_EQ(form_->ParamRanges[1]->text(), "(4 to 255)");
  EXPECT_NE(form_->ParamRanges[1]->palette().color(QPalette::WindowText), warning);
  EXPECT_TRUE(IsMarked(form_->ParamEditors[2]));
}

// What is encoded is what the editor says while the user types: a number beyond the range is
// brought within it at once, and the editor says which value is used until the typing ends.
TEST_F(MainWindowTest, ATypedValueBeyondTheRangeSaysWhichValueIsUsed) {
  Choose("CTRL_DIM");
  auto* dimming = qobject_cast<TSpinEdit*>(form_->ParamEditors[2]);
  ASSERT_NE(dimming, nullptr);
  dimming->setFocus();
  dimming->selectAll();
  QTest::keyClicks(dimming, "200");
  EXPECT_EQ(dimming->text(), "200");
  EXPECT_EQ(ResultLines(), ToLines(CoreResult({0, 0, 127})));
  EXPECT_TRUE(IsMarked(dimming));
  EXPECT_EQ(form_->ParamRanges[2]->text(), "127 is used (1 to 127)");
  EXPECT_EQ(form_->ParamRanges[2]->palette().color(QPalette::WindowText),
            StatusTextColor(TStatusKind::Warning, form_->palette()));
  QTest::keyClick(dimming, Qt::Key_Tab);
  EXPECT_EQ(dimming->text(), "127");
  EXPECT_FALSE(IsMarked(dimming));
  EXPECT_EQ(form_->ParamRanges[2]->text(), "(1 to 127)");
  EXPECT_EQ(ResultLines(), ToLines(CoreResult({0, 0, 127})));
}

TEST_F(MainWindowTest, BuildingAPanelCalculatesOnceAndEveryChangeOnceMore) {
  EXPECT_EQ(CountCalculations([&] { Choose("CTRL_TILT"); }), 1);
  ASSERT_EQ(form_->ParamEditors.size(), 3);

  auto* channel = qobject_cast<TSpinEdit*>(form_->ParamEditors[0]);
  EXPECT_EQ(CountCalculations([&] { QTest::keyClick(channel, Qt::Key_Up); }), 1);
  auto* action = qobject_cast<QComboBox*>(form_->ParamEditors[1]);
  EXPECT_EQ(CountCalculations([&] { ClickComboItem(action, "1 = Tilt -"); }), 1);
  EXPECT_EQ(CountCalculations([&] {
              form_->editSlave->setFocus();
              form_->editSlave->setCursorPosition(0);
              QTest::keyClick(form_->editSlave, Qt::Key_1);
            }),
            1);
  EXPECT_EQ(form_->editSlave->displayText(), "15 00 02");
  EXPECT_EQ(ResultLines(), ToLines(CoreResult({1, 1, 0})));
  EXPECT_EQ(ResultLines()[1], "Raw Data:     81 0E 05 00 FF FF 02 00 15 01 01 00");
}

TEST_F(MainWindowTest, ChoosingAnotherCommandDiscardsTheValues) {
  Choose("CTRL_POSITION");
  QTest::keyClick(form_->ParamEditors[0], Qt::Key_Up);
  EXPECT_EQ(qobject_cast<TSpinEdit*>(form_->ParamEditors[0])->Value(), 1);
  Choose("CTRL_DIM");
  EXPECT_EQ(form_->ParamEditors.size(), 3);
  Choose("CTRL_POSITION");
  ASSERT_EQ(form_->ParamEditors.size(), 2);
  EXPECT_EQ(qobject_cast<TSpinEdit*>(form_->ParamEditors[0])->Value(), 0);
  EXPECT_EQ(ResultLines(), ToLines(CoreResult({0, 1})));
  // Only the new panel's controls are left: two labels, the range label and two editors.
  QTest::qWait(0);
  EXPECT_EQ(PanelControls().size(), 5);
}

TEST_F(MainWindowTest, AddressesAreUpperCasedAndRecalculatedAsTyped) {
  Choose("CTRL_POSITION");
  form_->editHost->setFocus();
  form_->editHost->setCursorPosition(0);
  QTest::keyClicks(form_->editHost, "ab");
  EXPECT_EQ(form_->editHost->displayText(), "AB FF 00");
  EXPECT_EQ(ResultLines()[1], "Raw Data:     80 0D 05 00 FF AB 02 00 05 00 01");
}

TEST_F(MainWindowTest, BadAddressFailsAndLeavesNothingToCopy) {
  Choose("CTRL_POSITION");
  const QString good = form_->LoxoneString;
  EXPECT_EQ(good, kWorkedLoxone);

  form_->editHost->setFocus();
  form_->editHost->setCursorPosition(1);
  QTest::keyClick(form_->editHost, Qt::Key_G);
  EXPECT_EQ(form_->editHost->displayText(), "FG FF 00");
  EXPECT_EQ(form_->memoResult->toPlainText(), "Invalid settings...");
  EXPECT_EQ(form_->lblStatus->text(), "Error while encoding command.");
  EXPECT_EQ(form_->lblDescription->text(),
            QString::fromStdString(form_->ChosenCommand()->Description));
  // The last good string is not shown, so there is nothing to copy.
  EXPECT_EQ(form_->LoxoneString, "");

  // An emptied position leaves half a byte: still a failure, never a shorter frame.
  form_->editHost->setCursorPosition(1);
  QTest::keyClick(form_->editHost, Qt::Key_Delete);
  EXPECT_EQ(form_->editHost->displayText(), "F  FF 00");
  EXPECT_EQ(form_->memoResult->toPlainText(), "Invalid settings...");
  EXPECT_EQ(form_->LoxoneString, "");

  QTest::keyClicks(form_->editHost, "E");
  EXPECT_EQ(form_->editHost->displayText(), "FE FF 00");
  EXPECT_EQ(form_->lblStatus->text(), "");
  EXPECT_EQ(ResultLines()[1], "Raw Data:     80 0D 05 00 FF FE 02 00 05 00 01");
  EXPECT_NE(form_->LoxoneString, good);
  EXPECT_FALSE(form_->LoxoneString.isEmpty());
}

TEST_F(MainWindowTest, HalfBytesOfTwoGroupsAreNeverJoinedIntoOne) {
  Choose("CTRL_POSITION");
  form_->editHost->setFocus();
  // Empties the second position of the first and of the second group: "F_ F_ 00".
  for (int position : {1, 4}) {
    form_->editHost->setCursorPosition(position);
    QTest::keyClick(form_->editHost, Qt::Key_Delete);
  }
  EXPECT_EQ(form_->editHost->displayText(), "F  F  00");
  EXPECT_EQ(form_->memoResult->toPlainText(), "Invalid settings...");
  EXPECT_EQ(form_->lblStatus->text(), "Error while encoding command.");
  EXPECT_EQ(form_->LoxoneString, "");

  // A whole group emptied still leaves whole bytes.
  form_->editHost->setText("FF FF 00");
  for (int position : {0, 1}) {
    form_->editHost->setCursorPosition(position);
    QTest::keyClick(form_->editHost, Qt::Key_Delete);
  }
  EXPECT_EQ(form_->editHost->displayText(), "   FF 00");
  EXPECT_EQ(ResultLines().value(1), "Raw Data:     80 0D 05 00 FF 02 00 05 00 01");
}

TEST_F(MainWindowTest, CopyPutsTheLoxoneStringOnTheClipboard) {
  // Before any frame there is nothing to copy: the clipboard keeps its text, the status says
  // nothing.
  QGuiApplication::clipboard()->setText("something else");
  QTest::mouseClick(form_->cxButton2, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "something else");
  EXPECT_EQ(form_->lblStatus->text(), "");

  Choose("CTRL_POSITION");
  QTest::mouseClick(form_->cxButton2, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), form_->LoxoneString);
  EXPECT_EQ(form_->lblStatus->text(), kCopied);
  // A calculation with no command chosen leaves the message in place.
  form_->ChooseCommand(nullptr);
  EXPECT_EQ(form_->lblStatus->text(), kCopied);
  // The next successful calculation empties the status line.
  Choose("CTRL_POSITION");
  QTest::keyClick(form_->ParamEditors[0], Qt::Key_Up);
  EXPECT_EQ(form_->lblStatus->text(), "");
}

TEST_F(MainWindowTest, TabOrderFollowsTheForm) {
  Choose("SET_SUN_AUTO");
  // The form, then the header band's buttons from the left, then round again.
  const std::vector<QWidget*> expected = {
      form_->ParamEditors[0], form_->ParamEditors[1], form_->cxButton1, form_->cxButton2,
      form_->memoResult,      form_->editHost,        form_->editSlave, form_->btnSerial,
      form_->btnHelp,         form_->btnTable,        form_->btnDecode, form_->cbCommand};
  form_->cbCommand->setFocus();
  for (QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
  }
}

// The header band's buttons: reached by Tab, pressed by Space, Enter or Return, and the focus
// shows on the black band as a light frame.
TEST_F(MainWindowTest, TheHeaderButtonsTakeTheFocusAndTheKeys) {
  Choose("CTRL_POSITION");
  form_->editSlave->setFocus();
  QTest::keyClick(form_->editSlave, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), form_->btnSerial);
  QTest::keyClick(form_->btnSerial, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), form_->btnHelp);

  const QImage focused = form_->btnHelp->grab().toImage();
  form_->editSlave->setFocus();
  const QImage plain = form_->btnHelp->grab().toImage();
  EXPECT_NE(focused, plain);
  // A light frame along the edge, on the black band.
  const QPoint edge(focused.width() / 2, 1);
  EXPECT_GT(focused.pixelColor(edge).lightness(), 180);
  EXPECT_LT(plain.pixelColor(edge).lightness(), 80);

  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    auto* help = form_->findChild<TfrmHelp*>();
    if (help != nullptr) help->close();
    ActivateWindow(form_.get());
    form_->btnHelp->setFocus();
    QTest::keyClick(form_->btnHelp, key);
    EXPECT_TRUE(QTest::qWaitFor([this] {
      auto* opened = form_->findChild<TfrmHelp*>();
      return opened != nullptr && opened->isVisible();
    }));
  }
  form_->findChild<TfrmHelp*>()->close();
}

TEST_F(MainWindowTest, StartsWithTheFocusOnTheCommandChooserForTypeAhead) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_EQ(QApplication::focusWidget(), form_->cbCommand);
  QTest::keyClicks(QApplication::focusWidget(), "CTRL_D");
  EXPECT_EQ(form_->cbCommand->currentText(), "CTRL_DIM");
  EXPECT_EQ(form_->ParamEditors.size(), 3);
  EXPECT_EQ(ResultLines(), ToLines(CoreResult({0, 0, 0})));
}

// The share of the button's pixels that have exactly "colour".
double ShareOf(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  }
  return static_cast<double>(count) / (image.width() * image.height());
}

TEST_F(MainWindowTest, CopyButtonHasALightGreenFaceAndStillLooksLikeAButton) {
  const QColor green(128, 255, 128);
  QPushButton* button = form_->cxButton2;
  // With a frame to copy, so that the button takes the focus.
  Choose("CTRL_POSITION");
  form_->memoResult->setFocus();
  const QImage plain = button->grab().toImage();
  // Most of the button is its face, in exactly that colour; the frame around it is not.
  EXPECT_GT(ShareOf(plain, green), 0.5);
  const int middle = plain.height() / 2;
  for (const QPoint edge :
       {QPoint(0, middle), QPoint(plain.width() - 1, middle), QPoint(plain.width() / 2, 0)}) {
    EXPECT_NE(plain.pixelColor(edge), green) << edge.x() << "," << edge.y();
  }

  button->setDown(true);
  const QImage pressed = button->grab().toImage();
  button->setDown(false);
  EXPECT_LT(ShareOf(pressed, green), 0.1);

  QTest::keyClick(form_->memoResult, Qt::Key_Tab, Qt::ShiftModifier);  // Back to the button.
  ASSERT_EQ(QApplication::focusWidget(), button);
  EXPECT_NE(button->grab().toImage(), plain);  // The focus shows.
  EXPECT_GT(ShareOf(button->grab().toImage(), green), 0.5);
}

// Counts the wheel events that reach a widget.
class WheelCounter : public QObject {
 public:
  int Count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    Count += event->type() == QEvent::Wheel;
    return false;
  }
};

struct TWindowPaletteCase {
  const char* Name;
  QPalette (*Make)();
};

const TWindowPaletteCase kWindowPalettes[] = {
    {"Light", [] { return QApplication::style()->standardPalette(); }},
    {"Dark", [] { return DarkPalette(); }},
};

// The main window made and shown on the light palette and on the dark one that
// BRELVIK_PALETTE=dark gives.
class PaletteWindowTest : public testing::TestWithParam<TWindowPaletteCase> {
 protected:
  void SetUp() override {
    QApplication::setPalette(GetParam().Make());
    form_ = std::make_unique<TfrmMain>();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  void TearDown() override {
    form_.reset();
    QApplication::setPalette(own_);
  }

  QPalette own_ = QApplication::palette();
  std::unique_ptr<TfrmMain> form_;
};

// A disabled copy button looks as disabled as the palette's other buttons, not bright green; an
// enabled one keeps its green face.
TEST_P(PaletteWindowTest, TheDisabledCopyButtonLooksDisabled) {
  const QColor green(128, 255, 128);
  QPushButton* button = form_->cxButton2;
  ASSERT_FALSE(button->isEnabled());
  const QImage disabled = button->grab().toImage();
  EXPECT_LT(ShareOf(disabled, green), 0.05);
  EXPECT_GT(ShareOf(disabled, button->palette().color(QPalette::Disabled, QPalette::Button)), 0.5);
  form_->cbCommand->setCurrentIndex(0);
  ASSERT_TRUE(button->isEnabled());
  EXPECT_GT(ShareOf(button->grab().toImage(), green), 0.5);
}

// The version line reads on the window's background and keeps a margin from the window's edges.
TEST_P(PaletteWindowTest, TheVersionLineIsReadableAndClearOfTheEdges) {
  const QLabel* version = form_->cxLabel6;
  EXPECT_GE(ContrastRatio(version->palette().color(QPalette::WindowText),
                          form_->palette().color(QPalette::Window)),
            4.5);
  const QRect at(version->mapTo(form_.get(), QPoint(0, 0)), version->size());
  const QFontMetrics metrics(version->font());
  const QRect text = at.adjusted(at.width() - metrics.horizontalAdvance(version->text()), 0, 0, 0);
  EXPECT_GE(form_->width() - 1 - text.right(), 8);
  EXPECT_GE(form_->height() - 1 - at.bottom(), 4);
  EXPECT_TRUE(version->text().contains(BRELVIK_VERSION));
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteWindowTest, testing::ValuesIn(kWindowPalettes),
                         kCaseName);

TEST_F(MainWindowTest, WheelChangesOnlyTheEditorWithTheFocus) {
  Choose("CTRL_POSITION");
  struct Case {
    const char* Name;
    std::function<QWidget*()> Editor;
    int Notches;  // A roll that changes the editor's value when it counts.
  };
  const std::vector<Case> cases = {
      {"channel spin editor", [&] { return form_->ParamEditors[0]; }, 1},
      {"action list box", [&] { return form_->ParamEditors[1]; }, -1},
      {"command chooser", [&] { return form_->cbCommand; }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QWidget* editor = c.Editor();
    form_->memoResult->setFocus();
    const QString result = form_->memoResult->toPlainText();
    WheelCounter counter;
    editor->parentWidget()->installEventFilter(&counter);
    WheelOver(editor, c.Notches);
    editor->parentWidget()->removeEventFilter(&counter);
    EXPECT_EQ(QApplication::focusWidget(), form_->memoResult);
    EXPECT_EQ(form_->memoResult->toPlainText(), result);
    EXPECT_EQ(counter.Count, 1);  // Passed on to the panel or the window.

    editor->setFocus();
    WheelOver(editor, c.Notches);
    EXPECT_NE(form_->memoResult->toPlainText(), result);
  }
  EXPECT_EQ(form_->cbCommand->currentText(), "CTRL_TILT");
}

TEST_F(MainWindowTest, KeysWithAltOrCtrlChooseNothing) {
  Choose("CTRL_POSITION");
  struct Case {
    const char* Name;
    Qt::Key Key;
    const char* Text;  // What the platform sends along.
    Qt::KeyboardModifiers Modifiers;
  };
  const std::vector<Case> cases = {
      {"Alt+C", Qt::Key_C, "c", Qt::AltModifier},
      {"Alt+Shift+S", Qt::Key_S, "S", Qt::AltModifier | Qt::ShiftModifier},
      {"Ctrl+G", Qt::Key_G, "\x07", Qt::ControlModifier},
      {"Ctrl+Alt+G", Qt::Key_G, "g", Qt::ControlModifier | Qt::AltModifier},
      {"Alt+Up", Qt::Key_Up, "", Qt::AltModifier},
      {"Ctrl+Down", Qt::Key_Down, "", Qt::ControlModifier},
      {"Ctrl+Home", Qt::Key_Home, "", Qt::ControlModifier},
      {"Alt+End", Qt::Key_End, "", Qt::AltModifier},
      {"Alt+PageDown", Qt::Key_PageDown, "", Qt::AltModifier},
  };
  const QList<QWidget*> editors = form_->ParamEditors;
  auto* action = qobject_cast<QComboBox*>(editors[1]);
  ASSERT_NE(action, nullptr);
  for (QComboBox* box : std::vector<QComboBox*>{action, form_->cbCommand}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      const int before = box->currentIndex();
      box->setFocus();
      QTest::sendKeyEvent(QTest::Click, box, c.Key, QString::fromLatin1(c.Text), c.Modifiers);
      EXPECT_EQ(box->currentIndex(), before) << box->currentText().toStdString();
      EXPECT_EQ(form_->ParamEditors, editors);
    }
  }
  // Plain keys still choose.
  QTest::keyClicks(action, "2");
  EXPECT_EQ(action->currentText(), "2 = DOWN/OFF");
  QTest::keyClicks(form_->cbCommand, "S");
  EXPECT_EQ(form_->cbCommand->currentText(), "SET_CHANNEL_MODE");
}

// Every way of copying, pressed or clicked as a user does.
void CopyLoxoneByButton(TfrmMain& form) { QTest::mouseClick(form.cxButton2, Qt::LeftButton); }
// The keys go to the widget with the focus, as the platform sends them.
void CopyLoxoneByKeys(TfrmMain& form) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr ? focus : &form, Qt::Key_C,
                  Qt::ControlModifier | Qt::ShiftModifier);
}
void CopyDataToSendByKeys(TfrmMain& form) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr ? focus : &form, Qt::Key_D,
                  Qt::ControlModifier | Qt::ShiftModifier);
}

struct NoFrameCase {
  const char* Name;
  const char* Command;  // Empty: none chosen.
  const char* Host;
  const char* Slave;
  const char* Why;  // What the copy button's tooltip says.
};

class NothingToCopyTest : public MainWindowTest, public testing::WithParamInterface<NoFrameCase> {};

// While the result area shows no frame, nothing is copied: the button and the shortcuts are
// disabled, the tooltip says why, and the clipboard keeps what it held.
TEST_P(NothingToCopyTest, LeavesTheClipboardAlone) {
  const NoFrameCase& c = GetParam();
  if (*c.Command != '\0') Choose(c.Command);
  form_->editHost->setText(c.Host);
  form_->editSlave->setText(c.Slave);
  ASSERT_NE(ResultLines().size(), 6) << "a frame is shown";

  EXPECT_FALSE(form_->cxButton2->isEnabled());
  EXPECT_FALSE(form_->actCopyLoxone->isEnabled());
  EXPECT_FALSE(form_->actCopyDataToSend->isEnabled());
  EXPECT_TRUE(form_->cxButton2->toolTip().contains(c.Why))
      << form_->cxButton2->toolTip().toStdString();
  const QString status = form_->lblStatus->text();
  form_->cbCommand->setFocus();
  for (const auto copy : {CopyLoxoneByButton, CopyLoxoneByKeys, CopyDataToSendByKeys}) {
    QGuiApplication::clipboard()->setText(kKept);
    copy(*form_);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kKept);
    EXPECT_EQ(form_->lblStatus->text(), status);
  }
  EXPECT_EQ(form_->cxButton2->text(), "Copy Loxone string");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingToCopyTest,
    testing::ValuesIn(std::vector<NoFrameCase>{
        {"NoCommandChosen", "", "FF FF 00", "05 00 02", "choose a command"},
        {"HostNotHexadecimal", "CTRL_POSITION", "FG FF 00", "05 00 02", "cannot be encoded"},
        {"SlaveWithHalfAByte", "CTRL_DIM", "FF FF 00", "05 00 0", "cannot be encoded"},
    }),
    kCaseName);

// After "Invalid settings..." another command is chosen: its string was never shown, and the
// string of the command before must not be copied either. Once the host is mended, the copies
// take exactly the lines the result area shows.
TEST_F(MainWindowTest, CopiesExactlyWhatTheResultAreaShows) {
  Choose("CTRL_POSITION");
  form_->editHost->setText("FG FF 00");
  Choose("CTRL_DIM");
  QGuiApplication::clipboard()->setText(kKept);
  CopyLoxoneByButton(*form_);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kKept);
  EXPECT_EQ(form_->lblStatus->text(), "Error while encoding command.");

  form_->editHost->setText("FF FF 00");
  QTest::keyClick(form_->ParamEditors[0], Qt::Key_Up);
  const TCalcResult expected = CoreResult({1, 0, 0});
  ASSERT_EQ(ResultLines(), ToLines(expected));
  EXPECT_TRUE(form_->cxButton2->isEnabled());

  CopyLoxoneByKeys(*form_);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), ValueOf(ResultLines(), "Loxone:"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected.Frame.Loxone);
  EXPECT_EQ(form_->lblStatus->text(), kCopied);

  CopyDataToSendByKeys(*form_);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), ValueOf(ResultLines(), "Data to send:"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected.Frame.DataToSend);
  EXPECT_EQ(form_->lblStatus->text(), "Data to send copied to clipboard.");

  CopyLoxoneByButton(*form_);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected.Frame.Loxone);
}

TEST_F(MainWindowTest, TheResultAreasMenuOffersBothCopies) {
  Choose("CTRL_POSITION");
  PopupMenuCloser closer;
  const QPoint at(20, 20);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at,
                            form_->memoResult->viewport()->mapToGlobal(at));
  QApplication::sendEvent(form_->memoResult->viewport(), &request);
  ASSERT_TRUE(QTest::qWaitFor([&closer] { return !closer.Menus.isEmpty(); }));
  const QStringList entries = closer.Menus.front();
  EXPECT_TRUE(entries.contains("Copy Loxone string")) << entries.join(", ").toStdString();
  EXPECT_TRUE(entries.contains("Copy data to send")) << entries.join(", ").toStdString();
  // The menu's own entries stay: copying a selection, selecting all.
  EXPECT_GE(entries.size(), 4);
}

TEST_F(MainWindowTest, TooltipsExplainTheControlsAndNameTheShortcuts) {
  Choose("CTRL_POSITION");
  const QString copy = form_->cxButton2->toolTip();
  EXPECT_TRUE(copy.contains(form_->actCopyLoxone->shortcut().toString(QKeySequence::NativeText)))
      << copy.toStdString();
  EXPECT_TRUE(copy.contains("checksum option stays off")) << copy.toStdString();
  for (const QWidget* control : std::vector<const QWidget*>{
           form_->editHost, form_->editSlave, form_->cbCommand, form_->cxButton1, form_->memoResult,
           form_->btnHelp, form_->btnTable, form_->btnDecode}) {
    EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
  }
  EXPECT_TRUE(form_->btnHelp->toolTip().contains("F1"));
}

struct FieldFaultCase {
  const char* Name;
  const char* Host;
  const char* Slave;
  const char* HostReason;  // Beside the host field; empty: none.
  const char* SlaveReason;
};

class FieldFaultTest : public MainWindowTest, public testing::WithParamInterface<FieldFaultCase> {};

// The result area and the status line keep their fixed texts; the field at fault is marked and
// says why beside it, in the command line's words.
TEST_P(FieldFaultTest, MarksTheFieldAndSaysWhyBesideIt) {
  const FieldFaultCase& c = GetParam();
  Choose("CTRL_POSITION");
  form_->editHost->setText(c.Host);
  form_->editSlave->setText(c.Slave);

  EXPECT_EQ(form_->memoResult->toPlainText(), "Invalid settings...");
  EXPECT_EQ(form_->lblStatus->text(), "Error while encoding command.");
  const std::vector<std::tuple<QWidget*, QLabel*, const char*>> fields = {
      {form_->editHost, form_->lblHostReason, c.HostReason},
      {form_->editSlave, form_->lblSlaveReason, c.SlaveReason}};
  for (const auto& [field, label, reason] : fields) {
    SCOPED_TRACE(field == form_->editHost ? "host" : "slave");
    EXPECT_EQ(IsMarked(field), *reason != '\0');
    EXPECT_EQ(label->isVisibleTo(form_.get()), *reason != '\0');
    EXPECT_EQ(label->text(), reason);
  }
  EXPECT_FALSE(form_->lblCommandReason->isVisibleTo(form_.get()));

  // Mended, the marks and the reasons go.
  form_->editHost->setText("FF FF 00");
  form_->editSlave->setText("05 00 02");
  EXPECT_EQ(ResultLines().size(), 6);
  for (const auto& [field, label, reason] : fields) {
    EXPECT_FALSE(IsMarked(field));
    EXPECT_FALSE(label->isVisibleTo(form_.get()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldFaultTest,
    testing::ValuesIn(std::vector<FieldFaultCase>{
        {"HostNotHexadecimal", "FG FF 00", "05 00 02",
         "\"G\" at position 2 is not a hexadecimal digit", ""},
        {"SlaveWithHalfAByte", "FF FF 00", "05 00 0", "",
         "\"0\" at position 7 is half a byte: every byte takes two hexadecimal digits"},
        // Both fields say what is wrong with them, though the calculation stops at the first.
        {"Both", "FF FF 0X", "0Z 00 02", "\"X\" at position 8 is not a hexadecimal digit",
         "\"Z\" at position 2 is not a hexadecimal digit"},
    }),
    kCaseName);

struct ShortAddressCase {
  const char* Name;
  std::function<void(QLineEdit*)> Edit;  // What the user does to the slave field.
  const char* Shown;
  const char* Warning;
};

class ShortAddressTest : public MainWindowTest,
                         public testing::WithParamInterface<ShortAddressCase> {};

// An address of other than three bytes gives the frame as typed, as the core computes it; the
// field is marked and a warning beside it, not in the status line, says so.
TEST_P(ShortAddressTest, GivesTheFrameAndAWarningBesideTheField) {
  const ShortAddressCase& c = GetParam();
  Choose("CTRL_POSITION");
  form_->editSlave->setFocus();
  c.Edit(form_->editSlave);
  ASSERT_EQ(form_->editSlave->displayText(), c.Shown);

  EXPECT_EQ(ResultLines(), ToLines(CoreResult({0, 1})));
  EXPECT_EQ(ResultLines().size(), 6);
  EXPECT_TRUE(form_->cxButton2->isEnabled());
  EXPECT_EQ(form_->lblStatus->text(), "");
  EXPECT_TRUE(IsMarked(form_->editSlave));
  EXPECT_FALSE(IsMarked(form_->editHost));
  EXPECT_TRUE(form_->lblSlaveReason->isVisibleTo(form_.get()));
  EXPECT_EQ(form_->lblSlaveReason->text(), c.Warning);
  EXPECT_FALSE(form_->lblHostReason->isVisibleTo(form_.get()));
}

// The string of such an address is copied as the result area shows it, but the transmitter will
// not read it: the status line says so in the warning colour, whole, the copy button where it was.
TEST_P(ShortAddressTest, CopySaysThatTheTransmitterWillNotReadIt) {
  const ShortAddressCase& c = GetParam();
  Choose("CTRL_POSITION");
  form_->editSlave->setFocus();
  c.Edit(form_->editSlave);
  const QRect button = form_->cxButton2->geometry();
  for (const bool loxone : {true, false}) {
    SCOPED_TRACE(loxone ? "Loxone string" : "data to send");
    QGuiApplication::clipboard()->clear();
    if (loxone) {
      QTest::mouseClick(form_->cxButton2, Qt::LeftButton);
    } else {
      form_->actCopyDataToSend->trigger();
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              loxone ? form_->LoxoneString : form_->DataToSend);
    EXPECT_EQ(form_->lblStatus->text(),
              QStringLiteral("Copied, but the transmitter will not read it: the slave address ") +
                  c.Warning + '.');
    EXPECT_EQ(form_->lblStatus->palette().color(QPalette::WindowText),
              StatusTextColor(TStatusKind::Warning, form_->palette()));
    const QWidget* client = form_->lblStatus->parentWidget();
    EXPECT_LE(form_->lblStatus->geometry().right(), client->rect().right());
    EXPECT_GE(form_->lblStatus->width(), form_->lblStatus->sizeHint().width());
    EXPECT_EQ(form_->cxButton2->geometry(), button);
  }

  // Three bytes again: a copy is what it always was.
  form_->editSlave->setText("05 00 02");
  QTest::mouseClick(form_->cxButton2, Qt::LeftButton);
  EXPECT_EQ(form_->lblStatus->text(), kCopied);
  EXPECT_NE(form_->lblStatus->palette().color(QPalette::WindowText),
            StatusTextColor(TStatusKind::Warning, form_->palette()));
}

// What a user does to the slave field, "05 00 02" before.
void EmptyTheField(QLineEdit* field) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
}

void DeleteTheLastPair(QLineEdit* field) {
  field->setSelection(6, 2);
  QTest::keyClick(field, Qt::Key_Delete);
}

void TypeThreePairsAndUndoTheLast(QLineEdit* field) {
  field->selectAll();
  QTest::keyClicks(field, "1122");
  field->setCursorPosition(6);
  QTest::keyClicks(field, "33");
  QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
}

// A paste with a blank in front reads as the whole address; then its first pair goes.
void PasteWithABlankInFrontThenDeleteAPair(QLineEdit* field) {
  QGuiApplication::clipboard()->setText(" 05 00 03 ");
  field->setCursorPosition(0);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  field->setSelection(0, 2);
  QTest::keyClick(field, Qt::Key_Delete);
}

constexpr char kTwoBytes[] = "gives 2 bytes; the frame layout expects 3";

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortAddressTest,
    testing::ValuesIn(std::vector<ShortAddressCase>{
        {"Emptied", EmptyTheField, "        ", "gives 0 bytes; the frame layout expects 3"},
        {"LastPairDeleted", DeleteTheLastPair, "05 00   ", kTwoBytes},
        {"UndoneToTwoPairs", TypeThreePairsAndUndoTheLast, "11 22   ", kTwoBytes},
        {"PastedThenAPairDeleted", PasteWithABlankInFrontThenDeleteAPair, "   00 03", kTwoBytes},
    }),
    kCaseName);

// A paste the address field does not take leaves the frame as it was and says why beside the
// field, until the field changes.
TEST_F(MainWindowTest, ARefusedPasteSaysWhyBesideTheField) {
  Choose("CTRL_POSITION");
  const QString result = form_->memoResult->toPlainText();
  QGuiApplication::clipboard()->setText("05-00-03-04");
  form_->editSlave->setFocus();
  QTest::keyClick(form_->editSlave, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(form_->editSlave->displayText(), "05 00 02");
  EXPECT_EQ(form_->memoResult->toPlainText(), result);
  EXPECT_TRUE(form_->lblSlaveReason->isVisibleTo(form_.get()));
  EXPECT_EQ(form_->lblSlaveReason->text(),
            "not pasted: \"05-00-03-04\" holds 4 bytes; the field takes 3");
  EXPECT_EQ(form_->lblSlaveReason->palette().color(QPalette::WindowText),
            StatusTextColor(TStatusKind::Warning, form_->palette()));
  form_->editSlave->setCursorPosition(0);
  QTest::keyClick(form_->editSlave, Qt::Key_1);
  EXPECT_FALSE(form_->lblSlaveReason->isVisibleTo(form_.get()));
}

TEST_F(MainWindowTest, F1AndTheQuestionMarkOpenTheHelp) {
  // The button's shortcut clicks it a moment later, as a mouse would.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  TfrmHelp* help = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    help = form_->findChild<TfrmHelp*>();
    return help != nullptr && help->isVisible();
  })) << "F1 did not open the help";
  EXPECT_EQ(help->windowTitle(), "Help");
  const QString text = help->memoHelp->toPlainText();
  // Every window, the shortcuts, and the installed manual rather than the source's README.
  for (const char* words : {"Host",
                            "Slave",
                            "Re",
                            "Raw Data",
                            "Actual Data",
                            "Checksum",
                            "Data to send",
                            "Loxone",
                            "checksum option stays off",
                            kCommandLineManual,
                            "F1",
                            "Ctrl+Shift+C",
                            "Ctrl+Shift+D",
                            "Ctrl+D",
                            "Ctrl+T",
                            "Commands",
                            "Check a Loxone string",
                            "As it should be",
                            "Use in calculator",
                            "Strings for all channels",
                            "Save as CSV",
                            "Save as Loxone template",
                            "Baud rate",
                            "Channel names",
                            "Manual"}) {
    EXPECT_TRUE(text.contains(words)) << words;
  }
  EXPECT_FALSE(text.contains("README"));
#ifdef Q_OS_WIN
  // Where the command line is, for a Command Prompt whose PATH lacks its folder.
  const QDir folder(QCoreApplication::applicationDirPath());
  EXPECT_TRUE(text.contains(
      '"' + QDir::toNativeSeparators(folder.filePath(QStringLiteral("brelvik-frame.exe"))) +
      "\" --help"))
      << text.toStdString();
#endif
  EXPECT_TRUE(help->btnManual->isVisible());
  QTest::keyClick(help->memoHelp, Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());

  QTest::mouseClick(form_->btnHelp, Qt::LeftButton);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(form_->findChildren<TfrmHelp*>().size(), 1);

  struct {
    QString Title;
    QString Text;
    QString Licence;
  } about;
  const std::shared_ptr<bool> shown = RunInModal<TfrmAbout>([&about](TfrmAbout* box) {
    about = {box->windowTitle(), box->lblTitle->text(), box->memoLicence->toPlainText()};
    QTest::keyClick(box, Qt::Key_Return);
  });
  QTest::mouseClick(help->btnAbout, Qt::LeftButton);
  EXPECT_TRUE(*shown);
  // The About box names the program as the window's caption and its black band do.
  EXPECT_EQ(about.Title, "About Brelvik Command Calculator for Loxone");
  EXPECT_TRUE(about.Text.contains("Brelvik Command Calculator for Loxone"));
  EXPECT_TRUE(form_->windowTitle().contains("Brelvik Command Calculator for Loxone"));
  EXPECT_TRUE(about.Text.contains(BRELVIK_VERSION)) << about.Text.toStdString();
  EXPECT_TRUE(about.Licence.contains("MIT License"));
  EXPECT_TRUE(about.Licence.contains("Permission is hereby granted"));
  // The Qt libraries, their licence and where its text is.
  EXPECT_TRUE(about.Licence.contains(QStringLiteral("Qt %1 libraries").arg(qVersion())))
      << about.Licence.toStdString();
  EXPECT_TRUE(about.Licence.contains("(LGPL-3.0)"));
#ifdef Q_OS_WIN
  EXPECT_TRUE(about.Licence.contains(
      QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/licenses")));
#else
  EXPECT_TRUE(about.Licence.contains("/usr/share/doc/libqt6core6/copyright"));
#endif
  help->close();
}

// A folder of the test's own, as the program's folder and around it, removed at the end.
class ManualTest : public testing::Test {
 protected:
  ManualTest()
      : root_(QDir(QString::fromStdString(testing::TempDir()))
                  .filePath(QStringLiteral("manual-%1").arg(getpid()))) {
    QDir(root_).removeRecursively();
    QDir().mkpath(Path("bin"));
  }
  ~ManualTest() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDir(root_).removeRecursively();
  }

  QString Path(const QString& name) const { return QDir(root_).filePath(name); }
  void Make(const QString& name) {
    QDir().mkpath(QFileInfo(Path(name)).absolutePath());
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body>Manual</body></html>");
  }

  QString root_;
};

// The manual is looked for beside the program ("doc", as on Windows and in a build tree) and in
// the installed share/doc folder beside its bin folder, in the language asked for, else in English.
TEST_F(ManualTest, IsFoundWhereItIsInstalledAndOpenedOffline) {
  const QString program = Path("bin");
  EXPECT_EQ(
      ManualPlaces(program, "en"),
      (QStringList{Path("bin/doc/manual.en.html"), Path("share/doc/brelvik-calc/manual.en.html")}));
  EXPECT_EQ(
      ManualPlaces(program, "de").mid(0, 2),
      (QStringList{Path("bin/doc/manual.de.html"), Path("share/doc/brelvik-calc/manual.de.html")}));

  // Opened through the system as a local file, here by a browser standing in for it.
  QTextBrowser viewer;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "setSource");
  Make("share/doc/brelvik-calc/manual.en.html");
  EXPECT_TRUE(OpenManual(nullptr, program, "en"));
  EXPECT_EQ(viewer.source(), QUrl::fromLocalFile(Path("share/doc/brelvik-calc/manual.en.html")));
  // No German one yet: the English one.
  EXPECT_TRUE(OpenManual(nullptr, program, "de"));
  EXPECT_EQ(viewer.source(), QUrl::fromLocalFile(Path("share/doc/brelvik-calc/manual.en.html")));
  Make("bin/doc/manual.de.html");
  EXPECT_TRUE(OpenManual(nullptr, program, "de"));
  EXPECT_EQ(viewer.source(), QUrl::fromLocalFile(Path("bin/doc/manual.de.html")));
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST_F(ManualTest, NotFoundItSaysWhereItWasLookedFor) {
  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  EXPECT_FALSE(OpenManual(nullptr, Path("bin"), "en"));
  EXPECT_TRUE(box->Shown);
  for (const QString& place : ManualPlaces(Path("bin"), "en")) {
    EXPECT_TRUE(box->Text.contains(QDir::toNativeSeparators(place))) << box->Text.toStdString();
  }
}

#ifdef BRELVIK_CALC_DIR
// The manual that the build copies beside the program, in each language, is what "Manual"
// hands to the system's viewer for that program.
TEST(BuiltManualTest, TheProgramOpensItsManualInEachLanguage) {
  const QString program = QDir::cleanPath(
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(BRELVIK_CALC_DIR)));
  QTextBrowser viewer;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "setSource");
  for (const QString& language : {QStringLiteral("en"), QStringLiteral("de")}) {
    EXPECT_TRUE(OpenManual(nullptr, program, language)) << language.toStdString();
    EXPECT_EQ(viewer.source(),
              QUrl::fromLocalFile(QDir(program).filePath("doc/manual." + language + ".html")));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("brelvik-frame")));
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}
#endif

TEST(LicenseTextTest, IsTheLicenceOfTheSourceTree) {
  const QString licence = LicenseText();
  EXPECT_TRUE(licence.startsWith("MIT License\n")) << licence.left(40).toStdString();
  EXPECT_TRUE(licence.contains("THE SOFTWARE IS PROVIDED \"AS IS\""));
}

TEST_F(MainWindowTest, TheResultAreaShowsWhereTheFocusIsAndSelectsByKeyboard) {
  Choose("CTRL_POSITION");
  form_->memoResult->setFocus();
  QTest::keyClick(form_->memoResult, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(form_->memoResult, Qt::Key_Down);
  QTest::keyClick(form_->memoResult, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(form_->memoResult->textCursor().selectedText(), ResultLines()[1]);
  // The text cursor shows where the focus is.
  EXPECT_TRUE(form_->memoResult->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  EXPECT_TRUE(form_->memoResult->isReadOnly());
  // Reached with Tab, the whole result is selected, as in a text field, and the selection shows.
  QTextCursor cursor = form_->memoResult->textCursor();
  cursor.clearSelection();
  form_->memoResult->setTextCursor(cursor);
  form_->cxButton2->setFocus();
  const QImage before = form_->memoResult->viewport()->grab().toImage();
  QTest::keyClick(form_->cxButton2, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), form_->memoResult);
  EXPECT_EQ(form_->memoResult->textCursor().selectedText().size(),
            form_->memoResult->toPlainText().size());
  EXPECT_NE(form_->memoResult->viewport()->grab().toImage(), before);
}

// A small catalogue of faulty parameters, appended after the built-in commands.
class FaultyCommandTest : public MainWindowTest {
 protected:
  void AddCommand(TCommand& command) {
    command.MessageName = "TEST_" + std::to_string(form_->Commands.Count());
    command.Msg = "80";
    command.Len = "0D";
    command.Description = "test";
    form_->AddCommandItem(command);
    ASSERT_NO_FATAL_FAILURE(Choose(QString::fromStdString(command.MessageName)));
  }
};

TEST_F(FaultyCommandTest, ListDefaultOutsideItsItemsChoosesNothingAndFails) {
  TCommand& command = form_->Commands.Add("Test");
  command.AddList("Action", "1=a;broken;3=c", 1);  // Item 1 is "3=c": the broken piece has none.
  command.AddList("Never", "0=x", 5);
  AddCommand(command);

  ASSERT_EQ(form_->ParamEditors.size(), 2);
  auto* action = qobject_cast<QComboBox*>(form_->ParamEditors[0]);
  auto* never = qobject_cast<QComboBox*>(form_->ParamEditors[1]);
  EXPECT_EQ(action->currentText(), "3 = c");
  EXPECT_EQ(never->currentIndex(), -1);
  EXPECT_EQ(form_->memoResult->toPlainText(), "Invalid settings...");
  EXPECT_EQ(form_->lblStatus->text(), "Error while encoding command.");
  // The list at fault is marked, and the reason beside the command row names it.
  EXPECT_TRUE(form_->lblCommandReason->isVisibleTo(form_.get()));
  EXPECT_EQ(form_->lblCommandReason->text(),
            QString("parameter 2 \"Never\" of %1: no option is chosen")
                .arg(form_->cbCommand->currentText()));
  EXPECT_NE(never->palette().color(QPalette::Button),
            QApplication::palette(never).color(QPalette::Button));
  EXPECT_FALSE(IsMarked(action));

  ClickComboItem(never, "0 = x");
  EXPECT_EQ(ResultLines()[1], "Raw Data:     80 0D 05 00 FF FF 02 00 05 03 00");
  EXPECT_FALSE(form_->lblCommandReason->isVisibleTo(form_.get()));
  EXPECT_EQ(never->palette().color(QPalette::Button),
            QApplication::palette(never).color(QPalette::Button));
}

TEST_F(FaultyCommandTest, UnknownTypeIsReportedAndTheRowKeepsItsPlace) {
  TCommand& command = form_->Commands.Add("Test");
  command.AddInteger("First", 0, 15, 2);
  command.Properties.push_back(std::make_unique<TProperty>(TProperty{"BOOL", "Flag", "", 0, 0, 0}));
  command.AddInteger("Third", 0, 15, 3);

  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  AddCommand(command);

  EXPECT_TRUE(box->Shown);
  EXPECT_EQ(box->Text, "Unknown type: BOOL");
  EXPECT_EQ(LabelTextsAt(35), QStringList{"Flag"});
  EXPECT_EQ(LabelTextsAt(63), (QStringList{"Third", "(0 to 15)"}));
  ASSERT_EQ(form_->ParamEditors.size(), 2);
  EXPECT_EQ(form_->ParamEditors[1]->pos(), QPoint(140, 63));
  // One parameter byte fewer: the frame carries the two editors' values.
  EXPECT_EQ(ResultLines()[1], "Raw Data:     80 0D 05 00 FF FF 02 00 05 02 03");
}

// Throws from its handler of the events it is sent.
class ThrowingObject : public QObject {
 public:
  int Handled = 0;

  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++Handled;
    throw std::runtime_error("Something broke.");
  }
};

TEST(ApplicationTest, ExceptionFromAHandlerIsShownAndTheRunGoesOn) {
  ThrowingObject object;
  for (int round = 1; round <= 2; ++round) {
    const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(object.Handled, round);
    EXPECT_TRUE(box->Shown);
    EXPECT_EQ(box->Text, "Something broke.");
    EXPECT_EQ(box->Title, "Brelvik Command Calculator for Loxone");
    EXPECT_EQ(box->Icon, QMessageBox::Critical);
  }
}

}  // namespace
