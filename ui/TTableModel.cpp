/*
 * Shows a TTable without reordering it: order_ maps each shown row to its index in table_.Rows,
 * and RowAt reads through that map. SetTable resets the map to table order and sorts it again by
 * the last column and order chosen; sort reorders order_ through Order and moves the persistent
 * indexes so that selection follows its rows. Channel names are optional and feed only the name
 * column and its sort.
 */
#include "ui/TTableModel.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "calc/TableText.h"
#include "ui/Fonts.h"
#include "ui/QtText.h"

TTableModel::TTableModel(QObject* parent)
    : QAbstractTableModel(parent), loxoneFont_(ResultFont()) {}

void TTableModel::SetTable(TTable table) {
  beginResetModel();
  table_ = std::move(table);
  order_.resize(table_.Rows.size());
  // Table order first, so that the stable sort keeps it among rows with equal keys.
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  // Order rather than sort: inside a reset there are no persistent indexes to move, and sort would
  // send layout signals in the middle of it.
  Order(sortColumn_, sortOrder_);
  endResetModel();
}

void TTableModel::SetChannelNames(std::optional<TChannelNames> names) {
  names_ = std::move(names);
  // New names change the order only when the name column is the sort key; otherwise only that
  // column's text is repainted.
  if (sortColumn_ == kNameColumn) {
    sort(sortColumn_, sortOrder_);
  } else if (!order_.empty()) {
    emit dataChanged(index(0, kNameColumn), index(rowCount() - 1, kNameColumn), {Qt::DisplayRole});
  }
}

int TTableModel::RowOfTableIndex(std::size_t index) const {
  const auto at = std::find(order_.begin(), order_.end(), index);
  // A linear search; -1 when no shown row holds that table index.
  return at == order_.end() ? -1 : static_cast<int>(at - order_.begin());
}

const TTableRow& TTableModel::RowAt(int row) const {
  return table_.Rows[order_[static_cast<std::size_t>(row)]];
}

int TTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int TTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
  // Rows beyond order_ yield an empty value.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TTableRow& row = RowAt(index.row());
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case kNumberColumn:
          // The row's place in the table counted from 1, not its shown position, so the number
          // stays with its row through every sort.
          return static_cast<qulonglong>(order_[static_cast<std::size_t>(index.row())] + 1);
        case kCommandColumn:
          return ToQString(row.Command->MessageName);
        case kNameColumn:
          return names_ ? ToQString(RowChannelName(*names_, row)) : QString();
        case kParametersColumn:
          return ToQString(ReadableParameters(*row.Command, row.Values));
        case kLoxoneColumn:
          return ToQString(row.Frame.Loxone);
      }
      return {};
    case Qt::FontRole:
      // Only the Loxone column gets the result font; the others keep the view's default.
      return index.column() == kLoxoneColumn ? QVariant(loxoneFont_) : QVariant();
    case Qt::TextAlignmentRole:
      return index.column() == kNumberColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  }
  return {};
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
    case kNumberColumn:
      return tr("No.");
    case kCommandColumn:
      return tr("Command");
    case kNameColumn:
      return tr("Channel name");
    case kParametersColumn:
      return tr("Parameters");
    case kLoxoneColumn:
      return tr("Loxone string");
  }
  return {};
}

void TTableModel::Order(int column, Qt::SortOrder order) {
  const std::vector<TTableRow>& rows = table_.Rows;
  const TChannelNames noNames;
  const TChannelNames& names = names_ ? *names_ : noNames;
  // Whether table row "a" comes before "b" by "column" alone, ascending.
  const auto before = [&rows, &names, column](std::size_t a, std::size_t b) {
    switch (column) {
      case kCommandColumn:
        return rows[a].Command->MessageName < rows[b].Command->MessageName;
      case kNameColumn:
        return RowChannelName(names, rows[a]) < RowChannelName(names, rows[b]);
      case kParametersColumn:
        return rows[a].Values < rows[b].Values;
      case kLoxoneColumn:
        return rows[a].Frame.Loxone < rows[b].Frame.Loxone;
    }
    return a < b;
  };
  // For descending order the swap reverses the key comparison, and the tie-break swaps back, so
  // rows with equal keys keep table order either way: table rows 3 and 7 with the same command
  // stay 3 before 7.
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    if (order == Qt::DescendingOrder) std::swap(a, b);
    if (before(a, b)) return true;
    if (before(b, a)) return false;
    return order == Qt::DescendingOrder ? b < a : a < b;
  });
}

void TTableModel::sort(int column, Qt::SortOrder order) {
  sortColumn_ = column;
  sortOrder_ = order;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The table indexes of the persistent rows are read before Order changes order_.
  const QModelIndexList persistent = persistentIndexList();
  std::vector<std::size_t> shownAt;
  shownAt.reserve(static_cast<std::size_t>(persistent.size()));
  for (const QModelIndex& index : persistent) {
    shownAt.push_back(order_[static_cast<std::size_t>(index.row())]);
  }

  Order(column, order);

  // Where every table row is shown now, so that selection and current row follow their rows.
  std::vector<int> rowOf(order_.size());
  // rowOf inverts order_: rowOf[t] is the shown row of table row t, so order_ {2, 0, 1} gives
  // rowOf {1, 2, 0}.
  for (std::size_t row = 0; row < order_.size(); ++row) rowOf[order_[row]] = static_cast<int>(row);
  QModelIndexList moved;
  moved.reserve(persistent.size());
  for (qsizetype i = 0; i < persistent.size(); ++i) {
    // Each persistent index keeps its column and takes its table row's new place.
    moved.append(index(rowOf[shownAt[static_cast<std::size_t>(i)]], persistent[i].column()));
  }
  changePersistentIndexList(persistent, moved);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
