#include "ui/ButtonRows.h"

#include <QGridLayout>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

// The cell of button "index" of "count" in rows of "columns": row by row, the last one in the
// last column of the last row.
QPoint Cell(qsizetype index, qsizetype count, qsizetype columns) {
  const auto rows = static_cast<int>((count + columns - 1) / columns);
  if (index == count - 1) return {static_cast<int>(columns - 1), rows - 1};
  return {static_cast<int>(index % columns), static_cast<int>(index / columns)};
}

// The least width of "widths" in rows of "columns", each column as wide as its widest button,
// "spacing" between two columns.
int GridWidth(const QList<int>& widths, qsizetype columns, int spacing) {
  std::vector<int> widest(static_cast<std::size_t>(columns), 0);
  for (qsizetype i = 0; i < widths.size(); ++i) {
    auto& column = widest[static_cast<std::size_t>(Cell(i, widths.size(), columns).x())];
    column = std::max(column, widths[i]);
  }
  int width = static_cast<int>(columns - 1) * spacing;
  for (const int column : widest) width += column;
  return width;
}

}  // namespace

QGridLayout* ButtonRows(const QList<QWidget*>& buttons, QWidget* last, int width) {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  QList<QWidget*> all = buttons;
  all.append(last);
  const int spacing = last->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                   Qt::Horizontal);
  QList<int> widths;
  for (const QWidget* button : all) widths.append(button->sizeHint().width());
  // One row while it fits; else the fewest rows, each of as many buttons as the others.
  qsizetype columns = all.size();
  while (width > 0 && columns > 1 && GridWidth(widths, columns, spacing) > width) {
    const qsizetype rows = (all.size() + columns - 1) / columns + 1;
    columns = (all.size() + rows - 1) / rows;
  }
  if (columns == all.size()) {
    for (qsizetype i = 0; i < buttons.size(); ++i) {
      grid->addWidget(buttons[i], 0, static_cast<int>(i));
    }
    grid->setColumnStretch(static_cast<int>(buttons.size()), 1);
    grid->addWidget(last, 0, static_cast<int>(buttons.size()) + 1);
    return grid;
  }
  for (qsizetype i = 0; i < all.size(); ++i) {
    const QPoint cell = Cell(i, all.size(), columns);
    grid->addWidget(all[i], cell.y(), cell.x());
  }
  for (int column = 0; column < columns; ++column) grid->setColumnStretch(column, 1);
  return grid;
}
