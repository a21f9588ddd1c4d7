#pragma once

#include <QPlainTextEdit>
#include <QString>

class QMimeData;

// A plain text field for pasted strings that answers at once however long a line is. The text
// layout wraps a line in time that grows with the square of its length, so a line longer than
// kPieceLength characters is held as several blocks of the document, each after the first marked
// as going on with the line before: only short blocks are ever laid out, and a keystroke lays out
// one of them. Text() and the clipboard give the lines whole. The wrapping width is a whole number
// of four-character groups, so that a Loxone string starting a line wraps between its escapes
// ("\xNN") and hexadecimal pairs between their bytes.
class TInputMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  // The length of the pieces of a long line: a whole number of escapes and of hexadecimal pairs.
  static constexpr int kPieceLength = 4096;

  explicit TInputMemo(QWidget* parent = nullptr);

  // The text as typed or pasted, its long lines whole.
  QString Text() const;
  // Replaces the whole text with "text", as one step that Undo takes back.
  void SetText(const QString& text);
  // The line of the text that holds the cursor, counted from 1.
  int CursorLine() const;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // Inserts "text" at the cursor in place of the selection, its long lines in pieces.
  void InsertText(const QString& text);
  // The text from the document position "from" to "to", the pieces of a line joined.
  QString TextBetween(int from, int to) const;
  // Deletes the character before or after the cursor across the end of a piece, as Backspace or
  // Delete does within a line; false when the cursor is not at the end of a piece.
  bool DeleteAcrossPiece(bool backward);
  // Keeps the wrapping width at a whole number of four-character groups.
  void FitWrapWidth();

  // The part of the viewport's width left out on the right by FitWrapWidth.
  int rightMargin_ = 0;
};
