#include "ui/TInputMemo.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {

// The block format property that marks a block as going on with the line of the block before.
constexpr int kContinuesLine = QTextFormat::UserProperty + 1;
// The characters that the wrapping width holds a whole number of: one escape, two pairs.
constexpr char kWrapGroup[] = "\\x7F";

bool ContinuesLine(const QTextBlock& block) {
  return block.blockFormat().boolProperty(kContinuesLine);
}

}  // namespace

TInputMemo::TInputMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // The strip that FitWrapWidth leaves beside the viewport looks like the rest of the field.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

QString TInputMemo::Text() const { return TextBetween(0, document()->characterCount() - 1); }

void TInputMemo::SetText(const QString& text) {
  selectAll();
  InsertText(text);
}

int TInputMemo::CursorLine() const {
  int line = 1;
  const QTextBlock current = textCursor().block();
  for (QTextBlock block = document()->firstBlock().next();
       block.isValid() && block.blockNumber() <= current.blockNumber(); block = block.next()) {
    if (!ContinuesLine(block)) ++line;
  }
  return line;
}

void TInputMemo::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  InsertText(source->text());
  ensureCursorVisible();
}

QMimeData* TInputMemo::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* mime = new QMimeData;
  mime->setText(TextBetween(cursor.selectionStart(), cursor.selectionEnd()));
  return mime;
}

void TInputMemo::keyPressEvent(QKeyEvent* event) {
  const bool plain =
      !textCursor().hasSelection() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && event->key() == Qt::Key_Backspace && DeleteAcrossPiece(true)) return;
  if (plain && event->key() == Qt::Key_Delete && DeleteAcrossPiece(false)) return;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      ContinuesLine(textCursor().block())) {
    // A new line of its own: the new block must not take the mark of the piece it splits.
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.clearProperty(kContinuesLine);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertBlock(format);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool TInputMemo::DeleteAcrossPiece(bool backward) {
  QTextCursor cursor = textCursor();
  const QTextBlock block = cursor.block();
  const bool atPieceStart =
      backward && cursor.atBlockStart() && ContinuesLine(block) && block.previous().length() > 1;
  const bool atPieceEnd = !backward && cursor.atBlockEnd() && block.next().isValid() &&
                          ContinuesLine(block.next()) && block.next().length() > 1;
  if (!atPieceStart && !atPieceEnd) return false;
  // The character on the other side of the invisible end of the piece.
  if (atPieceStart) {
    cursor.setPosition(block.position() - 1);
    cursor.deletePreviousChar();
  } else {
    cursor.setPosition(block.next().position());
    cursor.deleteChar();
  }
  return true;
}

bool TInputMemo::viewportEvent(QEvent* event) {
  const bool handled = QPlainTextEdit::viewportEvent(event);
  // Also when a scroll bar comes or goes, which resizes the viewport alone.
  if (event->type() == QEvent::Resize) FitWrapWidth();
  return handled;
}

void TInputMemo::InsertText(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(u'\r', u'\n');
  lines.replace(QChar::ParagraphSeparator, u'\n');

  QTextCursor cursor = textCursor();
  QTextBlockFormat newLine = cursor.blockFormat();
  newLine.clearProperty(kContinuesLine);
  QTextBlockFormat piece = newLine;
  piece.setProperty(kContinuesLine, true);
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  qsizetype start = 0;
  while (true) {
    const qsizetype end = lines.indexOf(u'\n', start);
    const qsizetype lineEnd = end < 0 ? lines.size() : end;
    for (qsizetype at = start; at < lineEnd || at == start; at += kPieceLength) {
      if (at > start) cursor.insertBlock(piece);
      cursor.insertText(lines.mid(at, std::min<qsizetype>(kPieceLength, lineEnd - at)));
    }
    if (end < 0) break;
    cursor.insertBlock(newLine);
    start = end + 1;
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
}

QString TInputMemo::TextBetween(int from, int to) const {
  QString text;
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    if (block.position() > from && !ContinuesLine(block)) text += u'\n';
    const int begin = std::max(from - block.position(), 0);
    const int end = std::min(to - block.position(), block.length() - 1);
    if (end > begin) text += block.text().mid(begin, end - begin);
  }
  return text;
}

void TInputMemo::FitWrapWidth() {
  if (lineWrapMode() != QPlainTextEdit::WidgetWidth) return;
  const double group = QFontMetricsF(font()).horizontalAdvance(QString::fromLatin1(kWrapGroup));
  const int margin = static_cast<int>(std::ceil(document()->documentMargin()));
  const int whole = viewport()->width() + rightMargin_;
  const int groups = std::max(1, static_cast<int>((whole - 2 * margin - 1) / group));
  // One pixel more than the groups take: the next character no longer fits.
  const int wanted = static_cast<int>(std::ceil(groups * group)) + 2 * margin + 1;
  const int right = std::max(0, whole - wanted);
  if (right == rightMargin_) return;
  rightMargin_ = right;
  setViewportMargins(0, 0, right, 0);
}
