#pragma once

// The log of the "Serial port" window: the frames sent and the frames and bytes received, one line
// each with its time, newest last. It holds the last kLogCapacity lines and drops the oldest
// beyond them, counting how many, so that a bus that talks for hours keeps the window quick.

#include <QAbstractListModel>
#include <QPalette>
#include <QString>
#include <cstddef>
#include <deque>

#include "ui/TSerialWorker.h"

// The most lines the log holds.
inline constexpr std::size_t kLogCapacity = 20000;

class TSerialLog : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit TSerialLog(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Appends "lines", dropping the oldest lines beyond kLogCapacity.
  void Append(const QList<TLogLine>& lines);
  // Empties the log, and the count of lines dropped.
  void Clear();
  // The line at "row" and its text as the log shows it: "12:04:31.250  received  7F F2 ...  what".
  const TLogLine& Line(int row) const { return lines_[static_cast<std::size_t>(row)]; }
  QString LineText(int row) const;
  // How many lines were dropped since the log was last empty.
  std::size_t Dropped() const { return dropped_; }
  // The colours of the lines' kinds are those for the background of "palette".
  void SetPalette(const QPalette& palette);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::deque<TLogLine> lines_;
  std::size_t dropped_ = 0;
  QPalette palette_;
};
