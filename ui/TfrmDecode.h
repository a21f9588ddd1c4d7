#pragma once

#include <QDialog>
#include <cstddef>
#include <vector>

#include "calc/DecodeInput.h"
#include "calc/FrameDecode.h"
#include "catalog/TListCommands.h"
#include "ui/ModalResult.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TInputMemo;

// "Check a Loxone string": a text field to paste strings into, one per line, each checked as
// "brelvik-frame decode" checks it, and what the checks find: the verdict, the string as it should
// be, ready to copy, and the decoded lines. The field is read again at every change; a long text
// once typing pauses, so that typing in it stays quick. Opened modally by the main window, which
// reads Decoded() when the window closes with kModalOk ("Use in calculator") and sets its fields
// from it.
class TfrmDecode : public QDialog {
  Q_OBJECT

 public:
  // Decodes against "commands", which must outlive the window.
  explicit TfrmDecode(const TListCommands& commands, QWidget* parent = nullptr);

  // The decode of the string that "Use in calculator" and the string as it should be stand for:
  // the only one, or of several the one on the line of the cursor (or the last line before it
  // that starts a string).
  const TDecodeResult& Decoded() const { return decoded_; }
  // The strings of memoInput, as last read.
  const std::vector<TDecodeInput>& Inputs() const { return inputs_; }

  // Reads memoInput again after a change: at once while it is short, else once typing pauses.
  void memoInputChange();
  // Decodes every string of memoInput and shows the verdicts, the decoded lines and the string at
  // the cursor as it should be.
  void DecodeInput();
  // Puts the string as it should be on the clipboard.
  void btnCopyCorrectedClick();
  void btnUseInCalculatorClick();
  void btnCloseClick();
  // The captions of "Copy" and "Use in calculator", with their access keys, for the help too.
  static QString CopyCaption();
  static QString UseCaption();

  QLabel* lblInput;
  TInputMemo* memoInput;
  QLabel* lblVerdict;
  QLabel* lblCorrected;
  QLineEdit* editCorrected;
  QPushButton* btnCopyCorrected;
  QPlainTextEdit* memoDecoded;
  QPushButton* btnUseInCalculator;
  QPushButton* btnClose;

 public slots:
  // Closing by the close box or Escape counts as Close.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MakeFields();
  void MakeButtons();
  // Shows the verdict on the one string, or the count of each verdict on several.
  void ShowVerdict();
  // Chooses the string on the line of the cursor when the cursor has moved to another one.
  void memoInputCursorChange();
  // The index in inputs_ of the string on the line of the cursor.
  std::size_t StringAtCursor() const;
  // Shows the chosen string as it should be and what "Use in calculator" can do with it.
  void ShowCurrent();

  const TListCommands& commands_;
  std::vector<TDecodeInput> inputs_;
  std::size_t current_ = 0;
  TDecodeResult decoded_;
  // How many of inputs_ are valid, valid with warnings, not valid and unreadable.
  struct TTally {
    std::size_t Valid = 0;
    std::size_t WithWarnings = 0;
    std::size_t NotValid = 0;
    std::size_t Unreadable = 0;
  } tally_;
  // Reads a long text once typing pauses.
  QTimer* decodeTimer_;
};
