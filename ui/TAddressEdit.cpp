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

namespace {

// Six letter-or-digit positions in three pairs with fixed blanks, upper-cased as typed.
constexpr char kAddressMask[] = ">NN NN NN";
// The digits of a whole address: two per byte.
constexpr qsizetype kAddressDigits = 2 * static_cast<qsizetype>(kAddressByteCount);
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

}  // namespace

TAddressEdit::TAddressEdit(QWidget* parent) : QLineEdit(parent) { setInputMask(kAddressMask); }

std::optional<QString> TAddressEdit::ReadPastedAddress(const QString& text) {
  QString spaced = text;
  for (QChar& c : spaced) {
    if (IsPastedSeparator(c)) c = u' ';
  }
  const std::string address = spaced.trimmed().toStdString();
  if (address.empty()) return std::nullopt;
  const TAddressBytes read = ReadAddress(address, TCalcInput::Host);
  if (read.Error || read.Bytes.empty()) return std::nullopt;
  return QString::fromStdString(ByteGroupText(read.Bytes)).remove(u' ');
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
  const std::optional<QString> digits = ReadPastedAddress(text);
  if (!digits) {
    // Not an address: the mask takes what it can, and the window says what is wrong with it.
    insert(text.trimmed());
    return;
  }
  if (digits->size() > kAddressDigits) {
    // More bytes than the field holds: cutting some off would change the address unseen.
    QApplication::beep();
    return;
  }
  // A whole address replaces the field; a part goes in from the cursor, as typing it would.
  if (digits->size() == kAddressDigits) selectAll();
  insert(*digits);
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
