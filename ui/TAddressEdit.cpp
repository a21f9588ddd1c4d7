#include "ui/TAddressEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <string>
#include <string_view>

#include "calc/FrameCalc.h"
#include "calc/ResultText.h"
#include "ui/ReasonText.h"

namespace {

// Six letter-or-digit positions in three pairs with fixed blanks, upper-cased as typed.
constexpr char kAddressMask[] = ">NN NN NN";
// Characters that a copied address may have between its pairs, besides blanks.
constexpr char16_t kPastedSeparators[] = u"-:,.;";

bool IsPastedSeparator(QChar c) {
  return c.isSpace() || QStringView(kPastedSeparators).contains(c);
}

// The Paste entry of QLineEdit's own context menu "menu", found by its text as QLineEdit words
// it, in any language, before the shortcut that may follow a tab; null when there is none.
QAction* PasteAction(const QMenu* menu) {
  const QString paste = QLineEdit::tr("&Paste");
  for (QAction* action : menu->actions()) {
    if (action->text().section(u'\t', 0, 0) == paste) return action;
  }
  return nullptr;
}

// Whether "position" of the mask's text holds a digit rather than a fixed blank: the pairs stand
// at positions 0, 1, 3, 4, 6 and 7.
bool IsDigitPosition(qsizetype position) { return position % 3 != 2; }

// Reads the pasted "text" as an address, every separator standing for a blank, so that a fault's
// position is the one in "text".
TAddressBytes ReadPasted(const QString& text) {
  QString spaced = text;
  for (QChar& c : spaced) {
    if (IsPastedSeparator(c)) c = u' ';
  }
  return ReadAddress(spaced.toStdString(), TCalcInput::Host);
}

}  // namespace

TAddressEdit::TAddressEdit(QWidget* parent) : QLineEdit(parent) {
  setInputMask(kAddressMask);
  // A refused paste is said until the field changes.
  connect(this, &QLineEdit::textChanged, this, [this] { refusal_.clear(); });
}

std::optional<QString> TAddressEdit::ReadPastedAddress(const QString& text) {
  const TAddressBytes read = ReadPasted(text);
  if (read.Error || read.Bytes.empty()) return std::nullopt;
  return QString::fromStdString(ByteGroupText(read.Bytes)).remove(u' ');
}

QString TAddressEdit::TypedText(const QString& shown) {
  qsizetype end = shown.size();
  while (end > 0 && shown[end - 1] == u' ') --end;
  return shown.left(end);
}

QString TAddressEdit::PasteRule() {
  QStringList quoted;
  for (const char16_t c : std::u16string_view(kPastedSeparators)) {
    quoted.append(u'"' + QString(QChar(c)) + u'"');
  }
  const QString last = quoted.takeLast();
  return tr("A pasted address may have blanks, %1 or %2 between its pairs.")
      .arg(quoted.join(QStringLiteral(", ")), last);
}

void TAddressEdit::PasteText(const QString& text) {
  if (isReadOnly()) return;
  const TAddressBytes read = ReadPasted(text);
  const QString quoted = QuotedText(text.toStdString());
  if (read.Error) {
    // Not an address: the mask would take some of its letters and give another address.
    RefusePaste(tr("not pasted: %1 is no address: %2").arg(quoted, CalcFaultText(*read.Error)));
    return;
  }
  if (read.Bytes.empty()) return;
  if (read.Bytes.size() > kAddressByteCount) {
    // More bytes than the field holds: cutting some off would change the address unseen.
    RefusePaste(tr("not pasted: %1 holds %n bytes; the field takes %2", nullptr,
                   static_cast<int>(read.Bytes.size()))
                    .arg(quoted)
                    .arg(kAddressByteCount));
    return;
  }
  // A whole address replaces the field; a part goes in from the cursor, as typing it would.
  if (read.Bytes.size() == kAddressByteCount) selectAll();
  insert(QString::fromStdString(ByteGroupText(read.Bytes)).remove(u' '));
}

void TAddressEdit::RefusePaste(const QString& reason) {
  QApplication::beep();
  refusal_ = reason;
  emit PasteRefused(reason);
}

int TAddressEdit::FirstEmptiedPosition() const {
  const QString shown = displayText();
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (IsDigitPosition(i) && shown[i] == u' ') return static_cast<int>(i);
  }
  return -1;
}

void TAddressEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    PasteText(QGuiApplication::clipboard()->text());
    event->accept();
    return;
  }
  // A character typed with the cursor after the last position would be dropped by the mask;
  // while a position is emptied, it fills the first such position, and the cursor stays at the
  // end so that the next one fills the next.
  const QString typed = event->text();
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  const bool character = typed.size() == 1 && typed[0].isPrint() && typed[0] != u' ';
  if (plain && character && !hasSelectedText() && cursorPosition() >= displayText().size()) {
    const int emptied = FirstEmptiedPosition();
    if (emptied >= 0) {
      setCursorPosition(emptied);
      QLineEdit::keyPressEvent(event);
      end(false);
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TAddressEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* paste = PasteAction(menu)) {
    disconnect(paste, &QAction::triggered, nullptr, nullptr);
    connect(paste, &QAction::triggered, this,
            [this] { PasteText(QGuiApplication::clipboard()->text()); });
  }
  menu->popup(event->globalPos());
}

void TAddressEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection where the system has one (X11).
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
    deselect();
    PasteText(clipboard->text(QClipboard::Selection));
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TAddressEdit::dropEvent(QDropEvent* event) {
  // Text dragged within the field moves as QLineEdit moves it; text from elsewhere is pasted.
  if (event->source() == this || !event->mimeData()->hasText() || isReadOnly()) {
    QLineEdit::dropEvent(event);
    return;
  }
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  PasteText(event->mimeData()->text());
  event->acceptProposedAction();
  setFocus(Qt::MouseFocusReason);
}
