#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "calc/CorrectedFrame.h"
#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"
#include "catalog/BuiltInCommands.h"
#include "cli/FrameCli.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/MainWindowFixture.h"
#include "tests/TestVectors.h"
#include "tests/UiTestSupport.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/TInputMemo.h"
#include "ui/TSpinEdit.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmMain.h"

namespace {

constexpr char kWrongChecksum[] = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5E)";

// What the calculation gives for the command called "name" with these inputs.
TCalcResult Encoded(const std::string& name, const std::string& host, const std::string& slave,
                    const std::vector<TParamValue>& values) {
  return CalcFrame(BuiltIn().Find(name), host, slave, values);
}

QString Joined(const std::vector<std::string>& lines) {
  QStringList joined;
  for (const std::string& line : lines) joined.append(QString::fromStdString(line));
  return joined.join(u'\n');
}

class DecodeWindowTest : public testing::Test {
 protected:
  DecodeWindowTest() : window_(BuiltIn()) {}

  void SetUp() override {
    window_.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_)) << "the window did not appear";
  }

  // Replaces the text of the input field as a paste does.
  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    window_.memoInput->selectAll();
    QTest::keyClick(window_.memoInput, Qt::Key_V, Qt::ControlModifier);
  }

  TfrmDecode window_;
};

TEST_F(DecodeWindowTest, StartsEmptyWaitingForAPaste) {
  EXPECT_EQ(window_.windowTitle(), "Check a Loxone string");
  EXPECT_EQ(window_.lblVerdict->text(), "Paste a string to check it.");
  EXPECT_EQ(window_.memoDecoded->toPlainText(), "");
  EXPECT_FALSE(window_.btnUseInCalculator->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), window_.memoInput);
  EXPECT_TRUE(window_.memoDecoded->isReadOnly());
  // The decoded lines line up in the result area's font.
  EXPECT_EQ(window_.memoDecoded->font().family(), ResultFont().family());
  EXPECT_EQ(window_.memoDecoded->font().pixelSize(), ResultFont().pixelSize());
}

TEST_F(DecodeWindowTest, DecodesAgainAtEveryChange) {
  std::string typed;
  const std::string text = kWorkedDataToSend;
  for (char c : text) {
    QTest::keyClick(window_.memoInput, c);
    typed += c;
    ASSERT_EQ(window_.memoDecoded->toPlainText(),
              Joined(DecodeLines(DecodeFrame(BuiltIn(), typed))))
        << typed;
  }
  EXPECT_TRUE(window_.Decoded().Valid());
  EXPECT_EQ(window_.lblVerdict->text(), "Valid");
  EXPECT_TRUE(window_.btnUseInCalculator->isEnabled());

  QTest::keyClick(window_.memoInput, Qt::Key_Backspace);
  EXPECT_EQ(window_.lblVerdict->text(),
            "Unreadable: \"5\" at position 37 is half a byte: every byte takes two hexadecimal "
            "digits");
  EXPECT_FALSE(window_.btnUseInCalculator->isEnabled());
}

struct VerdictCase {
  const char* Name;
  std::string Text;
  QString Verdict;
  bool CanUse;                      // Whether "Use in calculator" is enabled.
  std::optional<TStatusKind> Kind;  // The verdict's colour; none for the window's own.

  // Names the case in a failure, rather than printing its bytes.
  friend void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.Name; }
};

class DecodeVerdictTest : public DecodeWindowTest,
                          public testing::WithParamInterface<VerdictCase> {};

// The verdict in its colour (a valid string with warnings in the warning colour, not in the
// valid one's), the decoded lines, and the string as it should be, ready to copy.
TEST_P(DecodeVerdictTest, ShowsTheVerdictProblemsAndWarnings) {
  const VerdictCase& c = GetParam();
  Paste(QString::fromStdString(c.Text));
  EXPECT_EQ(window_.lblVerdict->text(), c.Verdict);
  EXPECT_EQ(window_.lblVerdict->palette().color(QPalette::WindowText),
            c.Kind ? StatusTextColor(*c.Kind, window_.palette())
                   : window_.palette().color(QPalette::WindowText));
  EXPECT_EQ(window_.btnUseInCalculator->isEnabled(), c.CanUse);
  const TDecodeResult expected = DecodeFrame(BuiltIn(), c.Text);
  EXPECT_EQ(window_.Decoded(), expected);
  EXPECT_EQ(window_.memoDecoded->toPlainText(), c.Text.find_first_not_of(" \n") == std::string::npos
                                                    ? QString()
                                                    : Joined(DecodeLines(expected)));

  // Only a valid string is as it should be; of another the window says no more than that it
  // encoded its command, addresses and values afresh, which a changed byte may have changed.
  const std::optional<TFrameTexts> corrected = CorrectedFrame(expected);
  EXPECT_EQ(window_.lblCorrected->text(), expected.Valid() || window_.Inputs().empty()
                                              ? "As it should be:"
                                              : "Re-encoded from its bytes:");
  EXPECT_EQ(window_.editCorrected->text().toStdString(), corrected ? corrected->Loxone : "");
  // Without one, the field says why, whole, and for an unreadable text that it cannot be read.
  const QString why = window_.editCorrected->placeholderText();
  if (!corrected && !window_.Inputs().empty()) {
    EXPECT_FALSE(why.isEmpty());
    EXPECT_LE(window_.editCorrected->fontMetrics().horizontalAdvance(why),
              window_.editCorrected->contentsRect().width() - 8)
        << why.toStdString();
    EXPECT_EQ(why.contains("cannot be read"), !expected.Readable()) << why.toStdString();
  }
  EXPECT_EQ(window_.btnCopyCorrected->isEnabled(), corrected.has_value());
  QGuiApplication::clipboard()->setText("something else");
  QTest::mouseClick(window_.btnCopyCorrected, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            corrected ? corrected->Loxone : "something else");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeVerdictTest,
    testing::ValuesIn(std::vector<VerdictCase>{
        {"Valid", kWorkedLoxone, "Valid", true, TStatusKind::Ok},
        {"ResultBlock",
         Joined(Encoded("CTRL_DIM", "01 02 03", "04 05 06", {1, 1, 9}).Lines).toStdString(),
         "Valid", true, TStatusKind::Ok},
        {"ValidWithWarnings",
         Encoded("SET_TILT_FRAMECOUNT", "FF FF 00", "05 00 02", {0, 0, 0}).Frame.Loxone,
         "Valid, with 2 warnings", true, TStatusKind::Warning},
        {"WrongChecksum", kWrongChecksum, "Not valid: 1 problem", true, TStatusKind::Error},
        {"ByteLost", "7F F2 FA FF 00 00 FD FF FA FF 08 5D", "Not valid: 2 problems", true,
         TStatusKind::Error},
        {"UnknownCommand", "84 F2 FA FF 00 00 FD FF FA FF FE 08 62", "Not valid: 1 problem", false,
         TStatusKind::Error},
        {"Unreadable", "7F G2", "Unreadable: \"G\" at position 4 is not a hexadecimal digit", false,
         TStatusKind::Error},
        {"BlanksOnly", "  \n ", "Paste a string to check it.", false, std::nullopt},
    }),
    kCaseName);

// The wrong checksum mended: the worked example's own string.
TEST_F(DecodeWindowTest, OffersTheStringAsItShouldBe) {
  Paste(kWrongChecksum);
  EXPECT_EQ(window_.editCorrected->text(), kWorkedLoxone);
  EXPECT_TRUE(window_.editCorrected->isReadOnly());
}

// Several strings, one per line as the table's Copy gives them, are checked one by one with a
// verdict each, laid out as brelvik-frame decode prints them; the verdict counts them.
TEST_F(DecodeWindowTest, ChecksEveryLineAsTheCommandLineDoes) {
  const std::string text =
      std::string(kWorkedLoxone) + "\n" + kWrongChecksum + "\n\n" +
      Encoded("SET_TILT_FRAMECOUNT", "FF FF 00", "05 00 02", {0, 0, 0}).Frame.Loxone + "\n" +
      Joined(Encoded("CTRL_DIM", "01 02 03", "04 05 06", {1, 1, 9}).Lines).toStdString() +
      "\n7F G2\n";
  // A result block that cannot be read, far from the first line: its fault's line counts in the
  // whole text.
  std::string block = Joined(Encoded("CTRL_DIM", "01 02 03", "04 05 06", {1, 1, 9}).Lines)
                          .replace("Data to send: 7D F1", "Data to send: 7D G1")
                          .toStdString();
  Paste(QString::fromStdString(text + block));
  EXPECT_EQ(window_.lblVerdict->text(),
            "6 strings: 2 valid, 1 valid with warnings, 1 not valid, 2 unreadable");
  EXPECT_EQ(window_.lblVerdict->palette().color(QPalette::WindowText),
            StatusTextColor(TStatusKind::Error, window_.palette()));
  EXPECT_EQ(window_.Inputs().size(), 6U);
  EXPECT_TRUE(window_.memoDecoded->toPlainText().contains("\"G\" at line 16, column 18"))
      << window_.memoDecoded->toPlainText().toStdString();

  std::istringstream in(text + block);
  std::ostringstream out;
  std::ostringstream err;
  RunFrameCli({"decode"}, in, out, err);
  EXPECT_EQ(window_.memoDecoded->toPlainText() + u'\n', QString::fromStdString(out.str()));
}

// Of several strings, the one on the line of the cursor is the one "Use in calculator" and the
// string as it should be stand for.
TEST_F(DecodeWindowTest, TheStringAtTheCursorIsTheOneToUse) {
  const std::string tilt = Encoded("CTRL_TILT", "01 02 03", "0A 0B 0C", {3, 1, 40}).Frame.Loxone;
  Paste(QString::fromStdString(std::string(kWorkedLoxone) + "\n\n" + tilt + "\n84 F2 FA FF"));
  ASSERT_EQ(window_.Inputs().size(), 3U);
  // The paste leaves the cursor at its end: the unknown command, with nothing to use.
  EXPECT_EQ(window_.lblCorrected->text(), "Re-encoded from its bytes (line 4):");
  EXPECT_FALSE(window_.btnUseInCalculator->isEnabled());
  EXPECT_TRUE(window_.editCorrected->text().isEmpty());

  for (const auto& [line, expected] : std::vector<std::pair<int, std::string>>{
           {1, kWorkedLoxone}, {2, kWorkedLoxone}, {3, tilt}}) {
    SCOPED_TRACE(line);
    QTextCursor cursor(window_.memoInput->document()->findBlockByNumber(line - 1));
    window_.memoInput->setTextCursor(cursor);
    EXPECT_EQ(window_.editCorrected->text().toStdString(), expected);
    EXPECT_TRUE(window_.btnUseInCalculator->isEnabled());
    EXPECT_EQ(window_.Decoded(), DecodeFrame(BuiltIn(), expected));
  }
  EXPECT_EQ(window_.lblCorrected->text(), "As it should be (line 3):");
}

// The decoded lines show where the focus is with a cursor, which the keyboard moves to select;
// Tab goes through the window top to bottom.
TEST_F(DecodeWindowTest, TheFocusShowsAndTabGoesTopToBottom) {
  Paste(kWrongChecksum);
  EXPECT_TRUE(window_.memoDecoded->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  std::vector<QWidget*> order;
  QWidget* at = window_.memoInput;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(at, Qt::Key_Tab);
    at = QApplication::focusWidget();
    order.push_back(at);
  }
  EXPECT_EQ(order, (std::vector<QWidget*>{window_.editCorrected, window_.btnCopyCorrected,
                                          window_.memoDecoded, window_.btnUseInCalculator,
                                          window_.btnClose}));
  // The cursor in the decoded lines selects with the keyboard.
  window_.memoDecoded->moveCursor(QTextCursor::Start);
  QTest::keyClick(window_.memoDecoded, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(window_.memoDecoded->textCursor().selectedText(),
            window_.memoDecoded->document()->firstBlock().text());
}

// A Loxone string wraps only between its escapes, at every width of the window; the decoded lines
// never wrap.
TEST_F(DecodeWindowTest, WrapsOnlyBetweenEscapes) {
  const std::string string =
      Encoded("SET_CHANNEL_MODE", "FF FF 00", "05 00 02", {1, 0, 0, 0}).Frame.Loxone;
  Paste(QString::fromStdString(string + string + string + "\n" + kWorkedDataToSend));
  EXPECT_EQ(window_.memoDecoded->lineWrapMode(), QPlainTextEdit::NoWrap);
  for (int width = window_.minimumWidth(); width <= 900; width += 37) {
    SCOPED_TRACE(width);
    window_.resize(width, window_.height());
    QTest::qWait(0);
    const QTextBlock block = window_.memoInput->document()->firstBlock();
    const QTextLayout* layout = block.layout();
    ASSERT_GT(layout->lineCount(), 1);
    for (int line = 0; line < layout->lineCount(); ++line) {
      EXPECT_EQ(layout->lineAt(line).textStart() % 4, 0) << "line " << line;
    }
  }
}

// A long text is read again once typing pauses, not at every key: typing in it stays quick.
TEST_F(DecodeWindowTest, ALongTextIsReadOnceTypingPauses) {
  const QString lines = (QString(kWorkedLoxone) + u'\n').repeated(2000);
  Paste(lines);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_.Inputs().size() == 2000; }));
  EXPECT_EQ(window_.lblVerdict->text(), "2000 strings: 2000 valid");
  QTest::keyClicks(window_.memoInput, "7F");
  EXPECT_EQ(window_.Inputs().size(), 2000U);
  ASSERT_TRUE(QTest::qWaitFor([this] { return window_.Inputs().size() == 2001; }));
  EXPECT_EQ(window_.lblVerdict->text(), "2001 strings: 2000 valid, 1 not valid");
  // Only the first strings are laid out in the decoded lines; the verdict counts all.
  EXPECT_TRUE(window_.memoDecoded->toPlainText().endsWith(
      "... and 1801 more strings, counted in the verdict above."));
}

// A paste of 10 MB on one line is read and shown, and the window answers the next key. The time it
// takes is printed, not held to a limit: bench/ui_bench measures it.
TEST_F(DecodeWindowTest, ATenMegabytePasteDoesNotFreezeTheWindow) {
  constexpr qsizetype kSize = 10 * 1024 * 1024;
  const QString huge = QString(kWorkedLoxone).repeated(kSize / 52);
  QElapsedTimer clock;
  clock.start();
  Paste(huge);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !window_.Inputs().empty(); }, 60000));
  const qint64 pasted = clock.elapsed();
  EXPECT_EQ(window_.Inputs().front().Text.size(), static_cast<std::size_t>(huge.size()));
  EXPECT_EQ(window_.lblVerdict->text(), "Not valid: 1 problem");
  // Every shown line is short enough to lay out at once.
  for (const QString& line : window_.memoDecoded->toPlainText().split(u'\n')) {
    EXPECT_LE(line.size(), 1100);
  }

  clock.restart();
  QTest::keyClick(window_.memoInput, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(window_.memoInput, Qt::Key_G);
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return window_.lblVerdict->text().startsWith("Unreadable"); }, 60000));
  const qint64 typed = clock.elapsed();
  std::cout << "10 MB pasted on one line: read and shown in " << pasted
            << " ms; a key at its end read again in " << typed << " ms\n";
  RecordProperty("paste_ms", static_cast<int>(pasted));
  RecordProperty("key_ms", static_cast<int>(typed));
}

// The main window with the decode window that Ctrl+D opens.
class DecodeFromMainWindowTest : public ShownMainWindowTest {
 protected:
  // Opens the decode window with Ctrl+D and, once it shows, runs "steps" in it; returns when the
  // window has closed and the main window has handled its result.
  void CheckString(const std::function<void(TfrmDecode&)>& steps) {
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, steps, ran] {
      auto* window = qobject_cast<TfrmDecode*>(QApplication::activeModalWidget());
      if (window == nullptr || !window->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      *ran = true;
      steps(*window);
    });
    QTimer::singleShot(5000, timer, [timer] { timer->deleteLater(); });
    timer->start();
    // The platform gives the main window back its activation when a dialog closes; offscreen,
    // the test does. The button's shortcut then clicks it a moment later, as a mouse would.
    QApplication::setActiveWindow(form_.get());
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : form_.get(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([ran] {
      return *ran && QApplication::activeModalWidget() == nullptr;
    })) << "Ctrl+D did not open the window, or it did not close";
  }

  // Pastes "text" into the decode window and clicks "Use in calculator".
  void UseInCalculator(const QString& text) {
    CheckString([text](TfrmDecode& window) {
      window.memoInput->SetText(text);
      QTest::mouseClick(window.btnUseInCalculator, Qt::LeftButton);
    });
  }
};

struct UseCase {
  const char* Name;
  std::string Command;
  std::string Host;
  std::string Slave;
  std::vector<TParamValue> Values;
};

class UseInCalculatorTest : public DecodeFromMainWindowTest,
                            public testing::WithParamInterface<UseCase> {};

// The main window then shows the string's frame, and the copy button copies the same string.
TEST_P(UseInCalculatorTest, GivesTheSameStringBack) {
  const UseCase& c = GetParam();
  const TCalcResult encoded = Encoded(c.Command, c.Host, c.Slave, c.Values);
  ASSERT_EQ(encoded.Outcome, TCalcOutcome::Success);

  UseInCalculator(QString::fromStdString(encoded.Frame.Loxone));

  EXPECT_EQ(form_->editHost->displayText().toStdString(), c.Host);
  EXPECT_EQ(form_->editSlave->displayText().toStdString(), c.Slave);
  EXPECT_EQ(form_->cbCommand->currentText().toStdString(), c.Command);
  EXPECT_EQ(form_->memoResult->toPlainText(), Joined(encoded.Lines));
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(form_->cxButton2, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), encoded.Frame.Loxone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UseInCalculatorTest,
    testing::ValuesIn(std::vector<UseCase>{
        {"Tilt", "CTRL_TILT", "01 02 03", "0A 0B 0C", {3, 1, 40}},
        {"ListsOfChannelMode", "SET_CHANNEL_MODE", "FF FF 00", "05 00 02", {15, 0, 1, 0}},
        {"DryContacts", "ST_DCT_LOCK", "00 00 01", "AB CD EF", {5, 1}},
        {"NoParameters", "GET_DCT_LOCK", "12 34 56", "65 43 21", {}},
        {"ValuesBelowTheMinimum", "SET_TILT_FRAMECOUNT", "FF FF 00", "05 00 02", {0, 0, 0}},
        // A list value of none of the options still gives its byte.
        {"ValuesOutsideBoundsAndOptions", "CTRL_POSITION", "FF FF 00", "05 00 02", {200, 9}},
    }),
    kCaseName);

TEST_F(DecodeFromMainWindowTest, TheChosenCommandKeepsItsPanel) {
  ASSERT_TRUE(ClickComboItem(form_->cbCommand, "CTRL_POSITION"));
  const QList<QWidget*> editors = form_->ParamEditors;
  QTest::keyClick(editors[0], Qt::Key_Up);

  UseInCalculator(QString::fromStdString(
      Encoded("CTRL_POSITION", "FF FF 00", "05 00 02", {7, 3}).Frame.Loxone));

  EXPECT_EQ(form_->ParamEditors, editors);
  EXPECT_EQ(qobject_cast<TSpinEdit*>(editors[0])->Value(), 7);
  EXPECT_EQ(qobject_cast<QComboBox*>(editors[1])->currentText(), "3 = STOP");
  EXPECT_EQ(ResultLines().value(1), "Raw Data:     80 0D 05 00 FF FF 02 00 05 07 03");
}

TEST_F(DecodeFromMainWindowTest, AStringWithAProblemGivesTheCorrectFrame) {
  UseInCalculator(kWrongChecksum);
  EXPECT_EQ(form_->cbCommand->currentText(), "CTRL_POSITION");
  EXPECT_EQ(form_->LoxoneString, kWorkedLoxone);

  // A string too short to hold the addresses leaves the address fields as they are, and an
  // editor without a byte keeps its value.
  form_->editHost->setText("01 02 03");
  ASSERT_TRUE(ClickComboItem(form_->cbCommand, "CTRL_TILT"));
  UseInCalculator("7E F1 FA FF");
  EXPECT_EQ(form_->editHost->displayText(), "01 02 03");
  EXPECT_EQ(form_->editSlave->displayText(), "05 00 02");
  EXPECT_EQ(ResultLines().value(1), "Raw Data:     81 0E 05 03 02 01 02 00 05 00 00 00");
}

TEST_F(DecodeFromMainWindowTest, CloseAndEscapeChangeNothing) {
  ASSERT_TRUE(ClickComboItem(form_->cbCommand, "SET_SUN_AUTO"));
  const QString result = form_->memoResult->toPlainText();
  for (const auto& close : std::vector<std::function<void(TfrmDecode&)>>{
           [](TfrmDecode& window) { QTest::mouseClick(window.btnClose, Qt::LeftButton); },
           [](TfrmDecode& window) { QTest::keyClick(window.memoInput, Qt::Key_Escape); },
           [](TfrmDecode& window) { window.close(); }}) {
    CheckString([close](TfrmDecode& window) {
      window.memoInput->SetText(kWorkedLoxone);
      close(window);
    });
    EXPECT_EQ(form_->cbCommand->currentText(), "SET_SUN_AUTO");
    EXPECT_EQ(form_->memoResult->toPlainText(), result);
    EXPECT_EQ(form_->editHost->displayText(), "FF FF 00");
  }
}

// The texts of the items of "list", in order.
QStringList ItemTexts(const QComboBox* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts.append(list->itemText(i));
  return texts;
}

// An item made for a list value of none of the options lasts only while the list shows it: it
// goes once another item is chosen, or another string is used.
TEST_F(DecodeFromMainWindowTest, AnItemForNoneOfTheOptionsGoesOnceNotShown) {
  ASSERT_TRUE(ClickComboItem(form_->cbCommand, "CTRL_POSITION"));
  auto* action = qobject_cast<QComboBox*>(form_->ParamEditors[1]);
  ASSERT_NE(action, nullptr);
  const QStringList options = ItemTexts(action);
  const auto use = [this](int actionValue) {
    UseInCalculator(QString::fromStdString(
        Encoded("CTRL_POSITION", "FF FF 00", "05 00 02", {0, actionValue}).Frame.Loxone));
  };

  use(9);
  EXPECT_EQ(ItemTexts(action), options + QStringList{"9 = (none of its options)"});
  EXPECT_EQ(action->currentText(), "9 = (none of its options)");
  ASSERT_TRUE(ClickComboItem(action, "2 = DOWN/OFF"));
  EXPECT_EQ(ItemTexts(action), options);
  EXPECT_EQ(ResultLines().value(1), "Raw Data:     80 0D 05 00 FF FF 02 00 05 00 02");

  // Another string with another such value, then one with an option.
  use(9);
  use(7);
  EXPECT_EQ(ItemTexts(action), options + QStringList{"7 = (none of its options)"});
  EXPECT_EQ(ResultLines().value(1), "Raw Data:     80 0D 05 00 FF FF 02 00 05 00 07");
  use(3);
  EXPECT_EQ(ItemTexts(action), options);
  EXPECT_EQ(action->currentText(), "3 = STOP");
}

// The window is made once: the next opening shows the last string, selected, so that a new paste
// replaces it.
TEST_F(DecodeFromMainWindowTest, ReopeningSelectsTheLastString) {
  CheckString([](TfrmDecode& window) {
    QTest::keyClicks(window.memoInput, "7F F2");
    window.close();
  });
  TfrmDecode* first = nullptr;
  CheckString([&first](TfrmDecode& window) {
    first = &window;
    EXPECT_EQ(window.memoInput->textCursor().selectedText(), "7F F2");
    EXPECT_EQ(window.focusWidget(), window.memoInput);
    QTest::keyClicks(window.memoInput, "A4");
    EXPECT_EQ(window.memoInput->Text(), "A4");
    window.close();
  });
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(form_->findChildren<TfrmDecode*>().size(), 1);
}

}  // namespace
