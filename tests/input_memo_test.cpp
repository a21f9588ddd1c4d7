#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <functional>
#include <vector>

#include "tests/CaseName.h"
#include "ui/TInputMemo.h"

namespace {

constexpr int kPiece = TInputMemo::kPieceLength;

// A line of "length" characters, escapes of ever other bytes, so that every place is told apart.
QString LongLine(int length) {
  QString line;
  for (int i = 0; line.size() < length; ++i)
    line += QStringLiteral("\\x%1").arg(i % 256, 2, 16, QChar(u'0'));
  return line.left(length);
}

class InputMemoTest : public testing::Test {
 protected:
  void SetUp() override {
    memo_.resize(400, 120);
    memo_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo_));
  }

  void Paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&memo_, Qt::Key_V, Qt::ControlModifier);
  }

  QString Copy() {
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&memo_, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
  }

  // Puts the cursor at "position" of the document.
  void MoveTo(int position) {
    QTextCursor cursor = memo_.textCursor();
    cursor.setPosition(position);
    memo_.setTextCursor(cursor);
  }

  TInputMemo memo_;
};

// A long line is laid out in pieces, never longer than kPieceLength, and read, copied and undone
// whole.
TEST_F(InputMemoTest, HoldsALongLineInPiecesAndGivesItWhole) {
  const QString line = LongLine(3 * kPiece + 100);
  const QString text = "7F F2\n" + line + "\nlast";
  Paste(text);
  EXPECT_EQ(memo_.Text(), text);
  EXPECT_EQ(memo_.document()->blockCount(), 6);
  for (QTextBlock block = memo_.document()->firstBlock(); block.isValid(); block = block.next()) {
    EXPECT_LE(block.text().size(), kPiece);
  }
  EXPECT_EQ(memo_.CursorLine(), 3);

  memo_.selectAll();
  EXPECT_EQ(Copy(), text);
  // Across the end of a piece: no line break comes with it.
  QTextCursor part = memo_.textCursor();
  part.setPosition(6 + kPiece - 2);
  part.setPosition(6 + kPiece + 1 + 2, QTextCursor::KeepAnchor);
  memo_.setTextCursor(part);
  EXPECT_EQ(Copy(), line.mid(kPiece - 2, 4));

  QTest::keyClick(&memo_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo_.Text(), "");
}

struct TEditCase {
  const char* Name;
  // Where the cursor goes, in the document of "7F\n" and a line of 2 pieces and 10 characters.
  int Position;
  std::function<void(TInputMemo&)> Edit;
  // The text after the edit, from the line as it was.
  std::function<QString(const QString&)> Expected;
  int CursorLine;
};

// The first character of the second piece.
constexpr int kSecondPiece = 3 + kPiece + 1;

const std::vector<TEditCase> kEdits = {
    {"BackspaceAtTheStartOfAPiece", kSecondPiece,
     [](TInputMemo& memo) { QTest::keyClick(&memo, Qt::Key_Backspace); },
     [](const QString& line) { return "7F\n" + line.left(kPiece - 1) + line.mid(kPiece); }, 2},
    {"DeleteAtTheEndOfAPiece", kSecondPiece - 1,
     [](TInputMemo& memo) { QTest::keyClick(&memo, Qt::Key_Delete); },
     [](const QString& line) { return "7F\n" + line.left(kPiece) + line.mid(kPiece + 1); }, 2},
    {"EnterInAPiece", kSecondPiece + 4,
     [](TInputMemo& memo) { QTest::keyClick(&memo, Qt::Key_Return); },
     [](const QString& line) {
       return "7F\n" + line.left(kPiece + 4) + "\n" + line.mid(kPiece + 4);
     },
     3},
    {"TypingAtTheEnd", kSecondPiece + 10, [](TInputMemo& memo) { QTest::keyClicks(&memo, "AB"); },
     [](const QString& line) { return "7F\n" + line + "AB"; }, 2},
    {"PastingLinesInAPiece", kSecondPiece + 2,
     [](TInputMemo& memo) {
       QGuiApplication::clipboard()->setText("x\r\ny\rz");
       QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
     },
     [](const QString& line) {
       return "7F\n" + line.left(kPiece + 2) + "x\ny\nz" + line.mid(kPiece + 2);
     },
     4},
};

class InputMemoEditTest : public InputMemoTest, public testing::WithParamInterface<TEditCase> {};

// Within a long line, keys work as within any line: the end of a piece is never seen.
TEST_P(InputMemoEditTest, EditsAcrossPiecesAsWithinALine) {
  const TEditCase& c = GetParam();
  const QString line = LongLine(kPiece + 10);
  memo_.SetText("7F\n" + line);
  ASSERT_EQ(memo_.document()->blockCount(), 3);
  MoveTo(c.Position);
  c.Edit(memo_);
  EXPECT_EQ(memo_.Text(), c.Expected(line));
  EXPECT_EQ(memo_.CursorLine(), c.CursorLine);
}

INSTANTIATE_TEST_SUITE_P(Keys, InputMemoEditTest, testing::ValuesIn(kEdits), kCaseName);

}  // namespace
