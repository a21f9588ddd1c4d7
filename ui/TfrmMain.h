#pragma once

// The main window. It gathers the inputs (the two address fields, the chosen command and the
// parameter editors), hands them to the frame calculation and places its results: the result
// area, the description, the status line, the reason beside a field at fault, and the Loxone
// string that the copy button puts on the clipboard. The parameter panel is rebuilt from the
// command's parameters whenever another command is chosen, from the drop-down list or through
// the command browser.
//
// The controls stand where the layout table at the top of TfrmMain.cpp puts them. A font larger
// than the layout's (a logical resolution above 96 dpi) enlarges every place in proportion; on a
// screen too small for the window, the part below the black header band scrolls.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "calc/FrameCalc.h"
#include "catalog/TListCommands.h"
#include "ui/Palettes.h"
#include "ui/TAddressEdit.h"
#include "ui/TColorButton.h"
#include "ui/TComboBox.h"
#include "ui/WindowPlacement.h"

class QAction;
class QIcon;
class QKeySequence;
class QPoint;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class TfrmCommandCatalog;
class TfrmHelp;
class TfrmTable;
class TfrmDecode;
class TfrmSerial;
struct TDecodeResult;

class TfrmMain : public QWidget, public TPlaceableMain {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The command browser that the "..." button opens, in place of the one it makes at its first
  // opening; not owned.
  void SetCommandCatalog(TfrmCommandCatalog* catalog) { frmCommandCatalog_ = catalog; }

  // Reads the inputs, runs the frame calculation and shows its results.
  void UpdateCalc();
  // Rebuilds the parameter panel for the chosen command and recalculates.
  void cbCommandPropertiesChange();
  // Chooses a command through the command browser.
  void cxButton1Click();
  // Fills the catalogue and the command chooser; runs once, at the first showing.
  void FormShow();
  // Puts the Loxone string that the result area shows on the clipboard; without one, does nothing.
  void cxButton2Click();
  // Puts the data to send that the result area shows on the clipboard; without it, does nothing.
  void CopyDataToSend();
  // Says in a message box that the calculator opens no files and did not open "files", which it
  // was started with (dropped on it, or opened with it), and where such files go.
  void ShowFilesNotOpened(const QStringList& files);
  // Opens the help (F1, the "?" of the header band).
  void btnHelpClick();
  // Opens the window that reads a Loxone string back (Ctrl+D).
  void btnDecodeClick();
  // Opens the window with the strings for all channels (Ctrl+T), which then follows this one.
  void btnTableClick();
  // Opens the serial port window (Ctrl+R), which sends this window's data to send.
  void btnSerialClick();
  // The least client size that shows the header band, the result area and the copy button, the
  // inputs above them scrolled away; for the windows opened beside this one.
  QSize LeastClientSize() const override;
  // Makes the client area as high as "client" is, the part below the header band scrolling to the
  // result area and the copy button.
  void ResizeForBeside(const QSize& client) override;
  // The serial port window and the table window, once opened; null before.
  TfrmSerial* SerialWindow() const { return frmSerial_; }
  TfrmTable* TableWindow() const { return frmTable_; }

  // The command of the chosen chooser item, or null when none is chosen.
  const TCommand* ChosenCommand() const;
  // The command of the chooser's item "index", or null when there is no such item.
  const TCommand* CommandOfItem(int index) const;
  // Appends an item for "command" to the chooser; "command" must outlive the window.
  void AddCommandItem(const TCommand& command);
  // Chooses the item of "command" in the chooser; none for null or a command it does not list.
  void ChooseCommand(const TCommand* command);

  TComboBox* cbCommand;
  QLabel* cxLabel1;
  QLabel* lblDescription;
  QScrollArea* sbProperties;
  QPushButton* cxButton1;
  QLabel* cxLabel2;
  QLabel* cxLabel3;
  QLabel* cxLabel4;
  QLabel* cxLabel5;
  TColorButton* cxButton2;
  QPlainTextEdit* memoResult;
  QLabel* lblStatus;
  QFrame* Panel1;
  QLabel* Image1;
  // What the program is, below the brand in Image1, in the window's language.
  QLabel* lblSubtitle;
  TAddressEdit* editHost;
  TAddressEdit* editSlave;
  QLabel* cxLabel6;
  // Beside the host and slave fields: why the field cannot be encoded, or a warning about it.
  QLabel* lblHostReason;
  QLabel* lblSlaveReason;
  // Right of the command row: why a parameter editor (or the command itself) cannot be encoded.
  QLabel* lblCommandReason;
  // The small buttons in the free right part of the header band, beside each other.
  QToolButton* btnDecode;
  QToolButton* btnTable;
  QToolButton* btnSerial;
  QToolButton* btnHelp;
  // The copies, with their shortcuts; also in the result area's context menu. Enabled while the
  // result area shows a frame.
  QAction* actCopyLoxone;
  QAction* actCopyDataToSend;

  TListCommands Commands;
  // The editors of the parameter panel in parameter order; owned by the panel.
  QList<QWidget*> ParamEditors;
  // Beside each editor of ParamEditors, the label of its range: "(1 to 127)", or in the warning
  // colour that its value lies outside it or which value is used; null beside a list.
  QList<QLabel*> ParamRanges;
  // The Loxone string and the data to send of the frame that the result area shows; empty while
  // it shows none.
  QString LoxoneString;
  QString DataToSend;

 signals:
  // The addresses, the command or a parameter may have changed: sent after every calculation.
  void InputsChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The header band, the inputs, and the result area below them, in the places the layout table
  // of TfrmMain.cpp gives them.
  void MakeHeaderBand();
  void MakeBody();
  void MakeInputs();
  void MakeResultArea();
  void MakeCopyActions();
  QLabel* MakeLabel(QWidget* parent, const QString& text, const QPoint& at);
  // Widens the copy button where its caption is longer than the layout's place (in German), and
  // moves the status line beside it along.
  void FitCopyButton();
  // Makes the label of the reason beside "field", "lines" lines high, up to the right edge of the
  // result area; hidden until there is a reason.
  QLabel* MakeReasonLabel(const QWidget* field, int lines);
  // The places of the layout table for the window's font and screen: "value" in proportion to the
  // font, and a place below the header band moved into the scrolling body, its edges on whole
  // device pixels.
  int Scaled(int value) const;
  int HeaderHeight() const;
  QPoint BodyPoint(const QPoint& at) const;
  QRect BodyRect(const QRect& place) const;
  // Puts "control" at "place" of the layout table; a height of 0 keeps the control's own height.
  void Place(QWidget* control, const QRect& place) const;
  // Stacks the description, the parameters, the result area and the copy button below each other
  // in a client area "width" pixels wide, for a screen narrower than the layout, and makes the
  // result font no larger than its longest line fits.
  void StackForWidth(int width);
  // Makes the window as large as its layout when the screen has room for it, else as large as
  // the screen allows, with the body scrolling.
  void FitToScreen();
  // Fits a window too large for the screen again once the window manager has framed it, now that
  // the size of its frame is known, and keeps it within the screen.
  void FitToFrame();
  // The window's flags for its size: a maximise button only where the body scrolls.
  Qt::WindowFlags WindowFlagsForSize() const;
  // Stretches the header band over the window's width, its buttons at its right end, and the body
  // over the rest.
  void LayOutBands();
  // Makes a small button in the header band that does "name" (its tooltip and the name screen
  // readers say) when "shortcut" is pressed, "slot" places from the band's right end.
  QToolButton* MakeHeaderButton(const QIcon& icon, const QString& name,
                                const QKeySequence& shortcut, int slot);
  // Makes the row of "property" at "layoutTop" of the layout in "panel" and appends its editor
  // to ParamEditors; a type without an editor gets none.
  void MakeParamRow(QWidget* panel, const TProperty& property, int layoutTop);
  // Marks the number editor "index" of ParamEditors and says beside it, in the warning colour,
  // when its value lies outside its parameter's range or another value is used than it shows.
  void ShowValueNote(qsizetype index);
  // The value that the editor "editor" of MakeParamRow shows, as the calculation takes it.
  static TParamValue ReadEditorValue(const QWidget* editor);
  // Makes "editor" show "value"; a list that has no option with the value gets an item for it.
  static void WriteEditorValue(QWidget* editor, int value);
  void UpdateTabOrder();
  // Shows the copy button, its tooltip and the copy actions for a calculation with "outcome".
  void ShowCopyState(TCalcOutcome outcome);
  // Marks the fields whose input cannot be encoded or gives an address of other than three
  // bytes, and shows why beside them, for the calculation "result".
  void ShowFieldReasons(const TCalcResult& result);
  void ShowAddressReason(TAddressEdit* field, QLabel* label, TCalcInput input);
  // Shows "text" in "label", beside "field", which is marked as holding an input of "kind";
  // an empty "text" clears both.
  static void ShowReason(QWidget* field, QLabel* label, TStatusKind kind, const QString& text);
  // Shows "text" in the status line in the colour of "kind".
  void ShowStatus(const QString& text, TStatusKind kind);
  // Says "copied" in the status line, and in the warning colour that the transmitter will not read
  // what was copied when an address gives other than three bytes.
  void ShowCopied(const QString& copied);
  // The result area's context menu at "at": its own entries and the two copies.
  void ShowResultMenu(const QPoint& at);
  // Sets the addresses, the command and the editors to what "decoded" holds, and recalculates.
  void UseDecoded(const TDecodeResult& decoded);
  // Scrolls the body to the result area and the copy button.
  void ShowResultInSight();
  // Tells the table window whether rows can be sent through the serial port window's port.
  void ShowSerialPortToTable();

  // The command browser; made at its first opening, hidden afterwards and reused, owned by this
  // window.
  TfrmCommandCatalog* frmCommandCatalog_ = nullptr;
  // The parameter of each editor of ParamEditors.
  QList<const TProperty*> paramProperties_;
  // The window of the strings for all channels; owned by this window, made when first opened.
  TfrmTable* frmTable_ = nullptr;
  // The window that checks a string; made at its first opening, owned by this window.
  TfrmDecode* frmDecode_ = nullptr;
  // The serial port window; made at its first opening, owned by this window.
  TfrmSerial* frmSerial_ = nullptr;
  // What the last calculation gave: the result area shows a frame, or why not.
  TCalcOutcome outcome_ = TCalcOutcome::NoCommand;
  // The bytes of DataToSend, for the serial port window.
  std::vector<std::uint8_t> bytesToSend_;
  // The help; made at its first opening, owned by this window.
  TfrmHelp* frmHelp_ = nullptr;
  // Everything below the header band, scrolling when the screen is too small for it.
  QScrollArea* body_ = nullptr;
  // The window's client area below the header band, the parent of every control there.
  QWidget* client_ = nullptr;
  // The line at the bottom of the header band.
  QFrame* bevel_ = nullptr;
  // The buttons of the header band, from its right end.
  QList<QToolButton*> headerButtons_;
  // How much larger than the layout's the font is, 1 at 96 dpi; at least 1.
  double layoutScale_ = 1.0;
  // Whether the whole window fits the screen; else its body scrolls.
  bool fitsScreen_ = true;
  // Whether FitToFrame has fitted the window to its real frame.
  bool frameFitted_ = false;
  bool shown_ = false;
  // The height at which ResizeForBeside scrolls the body to the result area; -1 when done.
  int resultInSightHeight_ = -1;
};
