#include "ui/TfrmDecode.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "calc/CorrectedFrame.h"
#include "calc/ResultText.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/TInputMemo.h"
#include "ui/WindowPlacement.h"

namespace {

constexpr QSize kInitialClientSize(720, 440);
constexpr QSize kMinimumClientSize(460, 300);
// The decoded lines are as wide as a result block's; the window shows this many characters of
// them beside each other when the screen allows.
constexpr int kDecodedColumns = 80;
constexpr int kMargin = 10;
constexpr QSize kButtonSize(120, 27);
// The pasted text takes about four lines; the decoded result the rest of the window.
constexpr int kInputLines = 4;
// A text longer than this many characters is read again once typing pauses for
// kTypingPause milliseconds rather than at every key: reading a megabyte takes longer than a key
// may.
constexpr int kReadAtOnceCharacters = 20000;
constexpr int kTypingPause = 150;
// The decoded lines shown: those of the first kShownStrings strings, each line cut after
// kShownLineLength characters. The verdict counts every string.
constexpr std::size_t kShownStrings = 200;
constexpr qsizetype kShownLineLength = 1000;

// The height of a text field that shows "lines" lines of "edit"'s font.
int LinesHeight(const QPlainTextEdit* edit, int lines) {
  const QMargins margins = edit->contentsMargins();
  return edit->fontMetrics().lineSpacing() * lines +
         2 * static_cast<int>(edit->document()->documentMargin()) + margins.top() +
         margins.bottom() + 2 * edit->frameWidth();
}

// How a verdict on "result" is coloured.
TStatusKind KindOf(const TDecodeResult& result) {
  if (!result.Valid()) return TStatusKind::Error;
  return result.Warnings.empty() ? TStatusKind::Ok : TStatusKind::Warning;
}

// "line" as the decoded text shows it: a line of thousands of bytes is cut between two of them.
QString ShownLine(const std::string& text) {
  QString line = ToQString(text);
  if (line.size() <= kShownLineLength) return line;
  qsizetype cut = line.lastIndexOf(u' ', kShownLineLength);
  if (cut <= static_cast<qsizetype>(kLabelWidth)) cut = kShownLineLength;
  return line.left(cut) + TfrmDecode::tr(" ... (%n more character(s))", nullptr,
                                         static_cast<int>(line.size() - cut));
}

}  // namespace

TfrmDecode::TfrmDecode(const TListCommands& commands, QWidget* parent)
    : QDialog(parent), commands_(commands) {
  setFont(FormFont());
  decodeTimer_ = new QTimer(this);
  decodeTimer_->setSingleShot(true);
  decodeTimer_->setInterval(kTypingPause);
  MakeFields();
  MakeButtons();

  auto* corrected = new QHBoxLayout;
  corrected->addWidget(lblCorrected);
  corrected->addWidget(editCorrected, 1);
  corrected->addWidget(btnCopyCorrected);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnUseInCalculator);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(lblInput);
  layout->addWidget(memoInput);
  layout->addWidget(lblVerdict);
  layout->addLayout(corrected);
  layout->addWidget(memoDecoded, 1);
  layout->addLayout(buttons);

  setTabOrder(memoInput, editCorrected);
  setTabOrder(editCorrected, btnCopyCorrected);
  setTabOrder(btnCopyCorrected, memoDecoded);
  setTabOrder(memoDecoded, btnUseInCalculator);
  setTabOrder(btnUseInCalculator, btnClose);

  connect(memoInput, &QPlainTextEdit::textChanged, this, &TfrmDecode::memoInputChange);
  connect(memoInput, &QPlainTextEdit::cursorPositionChanged, this,
          &TfrmDecode::memoInputCursorChange);
  connect(decodeTimer_, &QTimer::timeout, this, &TfrmDecode::DecodeInput);
  connect(btnCopyCorrected, &QPushButton::clicked, this, &TfrmDecode::btnCopyCorrectedClick);
  connect(btnUseInCalculator, &QPushButton::clicked, this, &TfrmDecode::btnUseInCalculatorClick);
  connect(btnClose, &QPushButton::clicked, this, &TfrmDecode::btnCloseClick);

  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(kMinimumClientSize);
  // Wide enough for the decoded lines beside each other, where the screen allows.
  const QSize size = kInitialClientSize.expandedTo(
      QSize(memoDecoded->fontMetrics().horizontalAdvance(QString(kDecodedColumns, u'F')) +
                2 * kMargin + memoDecoded->verticalScrollBar()->sizeHint().width(),
            0));
  resize(FittedSize(this, size, kMinimumClientSize));
  setWindowTitle(tr("Check a Loxone string"));
  DecodeInput();
}

void TfrmDecode::MakeFields() {
  lblInput = new QLabel(
      tr("&Paste a Loxone string, hexadecimal pairs or lines of the result area; several "
         "strings one per line:"),
      this);
  lblInput->setWordWrap(true);
  memoInput = new TInputMemo(this);
  memoInput->setFont(ResultFont());
  memoInput->setTabChangesFocus(true);
  memoInput->setFixedHeight(LinesHeight(memoInput, kInputLines));
  lblInput->setBuddy(memoInput);

  lblVerdict = new QLabel(this);
  lblVerdict->setTextFormat(Qt::PlainText);
  lblVerdict->setWordWrap(true);
  QFont verdictFont = lblVerdict->font();
  verdictFont.setBold(true);
  lblVerdict->setFont(verdictFont);

  lblCorrected = new QLabel(this);
  lblCorrected->setTextFormat(Qt::PlainText);
  editCorrected = new QLineEdit(this);
  editCorrected->setReadOnly(true);
  editCorrected->setFont(ResultFont());
  lblCorrected->setBuddy(editCorrected);

  memoDecoded = new QPlainTextEdit(this);
  memoDecoded->setAccessibleName(tr("Decoded lines"));
  memoDecoded->setReadOnly(true);
  memoDecoded->setFont(ResultFont());
  // Lined up as the result area is: never wrapped, least of all inside an escape.
  memoDecoded->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoDecoded->setTabChangesFocus(true);
  // A cursor shows where the focus is, and the keyboard selects text to copy.
  memoDecoded->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QString TfrmDecode::CopyCaption() { return tr("Cop&y"); }
QString TfrmDecode::UseCaption() { return tr("&Use in calculator"); }

void TfrmDecode::MakeButtons() {
  btnCopyCorrected = new QPushButton(CopyCaption(), this);
  btnCopyCorrected->setToolTip(tr("Put the string as it should be on the clipboard"));
  btnUseInCalculator = new QPushButton(UseCaption(), this);
  btnUseInCalculator->setToolTip(
      tr("Close this window and set the calculator's addresses, command and values to the "
         "string's; of several strings, to the one at the cursor"));
  btnClose = new QPushButton(tr("Close"), this);
  for (QPushButton* button : {btnCopyCorrected, btnUseInCalculator, btnClose}) {
    button->setMinimumSize(kButtonSize);
    button->setAutoDefault(false);  // Enter in the text field starts a new line, nothing else.
  }
  btnCopyCorrected->setMinimumWidth(0);
}

void TfrmDecode::memoInputChange() {
  if (memoInput->document()->characterCount() > kReadAtOnceCharacters) {
    decodeTimer_->start();
    return;
  }
  DecodeInput();
}

void TfrmDecode::DecodeInput() {
  decodeTimer_->stop();
  inputs_ = SplitDecodeInputs(memoInput->Text().toStdString());
  current_ = StringAtCursor();
  tally_ = {};
  decoded_ = inputs_.empty() ? DecodeFrame(commands_, {}) : TDecodeResult{};
  const bool several = inputs_.size() > 1;
  QStringList report;
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    TDecodeResult result = DecodeString(commands_, inputs_[i]);
    if (!result.Readable()) {
      ++tally_.Unreadable;
    } else if (!result.Valid()) {
      ++tally_.NotValid;
    } else {
      ++(result.Warnings.empty() ? tally_.Valid : tally_.WithWarnings);
    }
    if (i < kShownStrings) {
      // Laid out as brelvik-frame decode prints several strings.
      if (i > 0) report.append(QString());
      if (several) {
        report.append(ShownLine(InputHeading(inputs_[i])));
      }
      for (const std::string& line : DecodeLines(result)) report.append(ShownLine(line));
    }
    if (i == current_) decoded_ = std::move(result);
  }
  if (inputs_.size() > kShownStrings) {
    report.append(QString());
    report.append(tr("... and %n more string(s), counted in the verdict above.", nullptr,
                     static_cast<int>(inputs_.size() - kShownStrings)));
  }
  memoDecoded->setPlainText(report.join(u'\n'));
  ShowVerdict();
  ShowCurrent();
}

void TfrmDecode::ShowVerdict() {
  if (inputs_.empty()) {
    lblVerdict->setText(tr("Paste a string to check it."));
    lblVerdict->setPalette(QPalette());
    return;
  }
  if (inputs_.size() == 1) {
    lblVerdict->setText(VerdictHeading(decoded_));
    SetStatusTextColor(lblVerdict, KindOf(decoded_));
    return;
  }
  QStringList parts;
  const auto add = [&parts](std::size_t count, const QString& text) {
    if (count > 0) parts.append(text.arg(static_cast<qulonglong>(count)));
  };
  add(tally_.Valid, tr("%1 valid"));
  add(tally_.WithWarnings, tr("%1 valid with warnings"));
  add(tally_.NotValid, tr("%1 not valid"));
  add(tally_.Unreadable, tr("%1 unreadable"));
  lblVerdict->setText(tr("%n string(s): %1", nullptr, static_cast<int>(inputs_.size()))
                          .arg(parts.join(tr(", ", "between the counts of a verdict"))));
  TStatusKind kind = TStatusKind::Ok;
  if (tally_.WithWarnings > 0) kind = TStatusKind::Warning;
  if (tally_.NotValid + tally_.Unreadable > 0) kind = TStatusKind::Error;
  SetStatusTextColor(lblVerdict, kind);
}

std::size_t TfrmDecode::StringAtCursor() const {
  if (inputs_.size() <= 1) return 0;
  const auto line = static_cast<std::size_t>(memoInput->CursorLine());
  const auto after =
      std::upper_bound(inputs_.begin(), inputs_.end(), line,
                       [](std::size_t at, const TDecodeInput& input) { return at < input.Line; });
  return after == inputs_.begin() ? 0 : static_cast<std::size_t>(after - inputs_.begin() - 1);
}

void TfrmDecode::memoInputCursorChange() {
  // A text waiting to be read again has strings that may no longer be on the lines read.
  if (inputs_.size() <= 1 || decodeTimer_->isActive()) return;
  const std::size_t at = StringAtCursor();
  if (at == current_) return;
  current_ = at;
  decoded_ = DecodeString(commands_, inputs_[at]);
  ShowCurrent();
}

void TfrmDecode::ShowCurrent() {
  const std::optional<TFrameTexts> corrected =
      inputs_.empty() ? std::nullopt : CorrectedFrame(decoded_);
  // A valid string is as it should be; another is encoded afresh from what its bytes say, which
  // need not be what was meant where a byte was changed.
  const bool valid = !inputs_.empty() && decoded_.Valid();
  if (inputs_.size() > 1) {
    const auto line = static_cast<qulonglong>(inputs_[current_].Line);
    lblCorrected->setText(valid ? tr("As it should be (line %1):").arg(line)
                                : tr("Re-encoded from its bytes (line %1):").arg(line));
  } else {
    lblCorrected->setText(valid || inputs_.empty() ? tr("As it should be:")
                                                   : tr("Re-encoded from its bytes:"));
  }
  editCorrected->setText(corrected ? ToQString(corrected->Loxone) : QString());
  editCorrected->setCursorPosition(0);
  QString none;
  if (inputs_.empty()) {
    // Nothing to say until a string is pasted.
  } else if (!decoded_.Readable()) {
    none = tr("none: the text cannot be read");
  } else if (decoded_.Command == nullptr) {
    none = tr("none: no known command has its code");
  } else {
    none = tr("none: too short for its addresses and values");
  }
  editCorrected->setPlaceholderText(none);
  editCorrected->setToolTip(
      valid ? tr("The string with its command, addresses and values encoded afresh: the same "
                 "string, as it is valid")
            : tr("The string's command, addresses and values as its bytes give them, encoded "
                 "afresh with the right codes and checksum and without bytes beyond its "
                 "parameters. Where a byte was changed, it stands for what the changed byte "
                 "says, which need not be what was meant."));
  btnCopyCorrected->setEnabled(corrected.has_value());
  btnUseInCalculator->setEnabled(decoded_.Readable() && decoded_.Command != nullptr);
}

void TfrmDecode::btnCopyCorrectedClick() {
  if (decodeTimer_->isActive()) DecodeInput();
  if (!editCorrected->text().isEmpty()) {
    QGuiApplication::clipboard()->setText(editCorrected->text());
  }
}

void TfrmDecode::btnUseInCalculatorClick() {
  if (decodeTimer_->isActive()) DecodeInput();
  if (btnUseInCalculator->isEnabled()) done(kModalOk);
}

void TfrmDecode::btnCloseClick() { done(kModalCancel); }

void TfrmDecode::reject() { done(kModalCancel); }

void TfrmDecode::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A new paste replaces the string checked last time.
  memoInput->setFocus();
  memoInput->selectAll();
}
