/*
 * Lays its items out left to right in their order of addition, starting a new row where the next
 * one does not fit, and with lastAtEnd_ moves the final item to the right edge of its row.
 * DoLayout both places the items (setGeometry) and measures them (heightForWidth), so the height
 * Qt asks for is the height the items get. The layout owns its items: the destructor deletes
 * whatever takeAt hands back.
 */
#include "ui/TButtonFlow.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

TButtonFlow::TButtonFlow(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

// takeAt(0) gives null once items_ is empty, which ends the loop.
TButtonFlow::~TButtonFlow() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TButtonFlow::addLayout(QLayout* layout) {
  // The nested layout gets this one as its parent before it takes its place among the items.
  addChildLayout(layout);
  addItem(layout);
}

void TButtonFlow::SetLastAtEnd(bool atEnd) {
  lastAtEnd_ = atEnd;
  // The next setGeometry places the last item anew.
  invalidate();
}

void TButtonFlow::addItem(QLayoutItem* item) { items_.append(item); }

int TButtonFlow::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* TButtonFlow::itemAt(int index) const { return items_.value(index); }

QLayoutItem* TButtonFlow::takeAt(int index) {
  // Out of range gives null, as QLayout's callers expect past the last item.
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// No extra room in either direction; the height comes from heightForWidth.
Qt::Orientations TButtonFlow::expandingDirections() const { return {}; }

bool TButtonFlow::hasHeightForWidth() const { return true; }

// Measures only: the zero height does not matter, since DoLayout goes down as far as the rows
// need.
int TButtonFlow::heightForWidth(int width) const { return DoLayout(QRect(0, 0, width, 0), true); }

QSize TButtonFlow::minimumSize() const {
  // The widest button alone on its row, every row.
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize TButtonFlow::sizeHint() const {
  // All in one row.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (width > 0) width += Spacing(Qt::Horizontal);
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void TButtonFlow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  DoLayout(rect, false);
}

int TButtonFlow::Spacing(Qt::Orientation orientation) const {
  const QWidget* parent = parentWidget();
  // Without a parent widget there is no style to ask.
  if (parent == nullptr) return 0;
  const int spacing = parent->style()->layoutSpacing(
      QSizePolicy::PushButton, QSizePolicy::PushButton, orientation, nullptr, parent);
  if (spacing >= 0) return spacing;
  // A style without spacing of its own between two kinds of controls (Fusion, Windows) has the
  // one of its layouts.
  return std::max(0, parent->style()->pixelMetric(orientation == Qt::Horizontal
                                                      ? QStyle::PM_LayoutHorizontalSpacing
                                                      : QStyle::PM_LayoutVerticalSpacing,
                                                  nullptr, parent));
}

int TButtonFlow::DoLayout(const QRect& rect, bool testOnly) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int across = Spacing(Qt::Horizontal);
  const int down = Spacing(Qt::Vertical);
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  for (qsizetype i = 0; i < items_.size(); ++i) {
    QLayoutItem* item = items_[i];
    // An item wider than the area is narrowed to it, so it stands alone on a row instead of
    // running past the edge.
    const QSize size = item->sizeHint().boundedTo(QSize(area.width(), item->sizeHint().height()));
    // A new row where this one has no room left.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + down;
      rowHeight = 0;
    }
    // The last one at the right end of its row.
    const bool last = lastAtEnd_ && i == items_.size() - 1;
    // The last item moves right but never left of where it would stand anyway: right 199, width 80
    // gives 120; with x 150 it stays at 150.
    const int left = last ? std::max(x, area.right() + 1 - size.width()) : x;
    if (!testOnly) item->setGeometry(QRect(QPoint(left, y), size));
    x = left + size.width() + across;
    rowHeight = std::max(rowHeight, size.height());
  }
  const QMargins margins = contentsMargins();
  // The height is measured from rect's top: the last row's bottom plus the bottom margin, the top
  // margin already being in area.y().
  return y + rowHeight - rect.y() + margins.bottom();
}
