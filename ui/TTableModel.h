#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <cstddef>
#include <optional>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"

// The rows of a calculated table for a view: its number in the table, the command, the name of
// its channel, the parameters in words and the Loxone string, in the fixed-pitch font of the
// result area. Sorting reorders the rows shown, never the table itself; a new table is shown in
// the order last chosen.
class TTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The channel's name follows the command, as the column channel_name follows category in the
  // text forms of a table; a view hides it while no names are given.
  enum Column {
    kNumberColumn,
    kCommandColumn,
    kNameColumn,
    kParametersColumn,
    kLoxoneColumn,
    kColumnCount
  };

  explicit TTableModel(QObject* parent = nullptr);

  // Shows "table", sorted as the last call of sort() asked, else in table order.
  void SetTable(TTable table);
  const TTable& Table() const { return table_; }
  // Gives the channels "names", or none; the names of the rows' channels change at once.
  void SetChannelNames(std::optional<TChannelNames> names);
  // The names of the channels, or null when none are given.
  const TChannelNames* ChannelNames() const { return names_ ? &*names_ : nullptr; }
  // The row of the table shown at "row".
  const TTableRow& RowAt(int row) const;
  // The index in the table of the row shown at "row", and the row that shows the table's row
  // "index".
  std::size_t TableIndex(int row) const { return order_[static_cast<std::size_t>(row)]; }
  int RowOfTableIndex(std::size_t index) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Sorts by "column": the number and the parameters by their values as numbers, the command by
  // its name, the channel's name and the Loxone string by their texts; rows that compare equal
  // keep their table order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  // Puts order_ in the order of "column" and "order".
  void Order(int column, Qt::SortOrder order);

  TTable table_;
  std::optional<TChannelNames> names_;
  // The table row shown at each row of the model.
  std::vector<std::size_t> order_;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  QFont loxoneFont_;
};
