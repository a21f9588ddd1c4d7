#include "ui/THeaderButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/QtText.h"

namespace {

// The focus frame: light grey on the black band and the dark grey of a button under the mouse
// (contrast above 7:1 with either), two pixels wide, inside the button's edge.
constexpr QColor kFocusFrame(224, 224, 224);
constexpr int kFocusFrameWidth = 2;

}  // namespace

THeaderButton::THeaderButton(const QIcon& icon, const QString& name, const QKeySequence& shortcut,
                             QWidget* parent)
    : QToolButton(parent) {
  setIcon(icon);
  setShortcut(shortcut);
  setAccessibleName(name);
  setToolTip(tr("%1 (%2)", "a button of the header band: what it does, its key")
                 .arg(name, ShortcutName(shortcut)));
  setAutoRaise(true);
  // Reached by Tab as every other control, not by a click, which leaves the focus where it was.
  setFocusPolicy(Qt::TabFocus);
}

void THeaderButton::keyPressEvent(QKeyEvent* event) {
  // Space presses a tool button already; Enter and Return do as they do on a push button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    animateClick();
    event->accept();
    return;
  }
  QToolButton::keyPressEvent(event);
}

void THeaderButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  QPen pen(kFocusFrame);
  pen.setWidth(kFocusFrameWidth);
  painter.setPen(pen);
  painter.drawRect(QRectF(rect()).adjusted(kFocusFrameWidth / 2.0, kFocusFrameWidth / 2.0,
                                           -kFocusFrameWidth / 2.0, -kFocusFrameWidth / 2.0));
}
