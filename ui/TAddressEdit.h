#pragma once

#include <QLineEdit>
#include <QString>
#include <optional>

class QContextMenuEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;

// An address field: three pairs of hexadecimal digits with fixed blanks between them, upper-cased
// as typed (the input mask ">NN NN NN"). Typing keeps the mask's behaviour, with one addition: a
// character typed after the last position, while a position is emptied, fills the first emptied
// position instead of being dropped. A text pasted (Ctrl+V, Shift+Insert, the context menu, the
// middle button) or dropped reads as the bytes it holds, see ReadPastedAddress.
class TAddressEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TAddressEdit(QWidget* parent = nullptr);

  // Returns the hexadecimal digits of the bytes that the pasted "text" holds, without blanks and
  // upper-cased, or nothing when it holds no bytes. Blanks, tabs, line breaks and the separators
  // - : , . ; at either end are dropped and between the bytes stand for a blank, so " 05 00 03 ",
  // "05-00-03", "05:00:03" and "050003" all give "050003". The digits are read as the frame
  // calculation reads an address: a run of digits must hold whole bytes.
  static std::optional<QString> ReadPastedAddress(const QString& text);
  // Returns the text "shown" in an address field as the user typed it, for a message to quote:
  // without the blanks of the emptied positions at its end.
  static QString TypedText(const QString& shown);
  // The sentence that tells the user what a pasted address may hold between its pairs.
  static QString PasteRule();

  // Puts "text" into the field as a paste does: three bytes replace the whole address, fewer
  // go in from the cursor as if typed. A text that is no address or holds more bytes than fit
  // leaves the field as it is, and PasteRefused says why; blanks alone change nothing.
  void PasteText(const QString& text);
  // Why the last paste was not taken, e.g. "not pasted: \"05-00-03-04\" holds 4 bytes; the field
  // takes 3"; empty once the field changes, and when the last paste was taken.
  QString PasteRefusal() const { return refusal_; }

 signals:
  // A paste was not taken, for "reason" (PasteRefusal).
  void PasteRefused(const QString& reason);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The first emptied digit position, or -1 when every position holds a character.
  int FirstEmptiedPosition() const;
  void RefusePaste(const QString& reason);

  QString refusal_;
};
