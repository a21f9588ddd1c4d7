#pragma once

// The log of the "Serial port" window: the frames sent and the frames and bytes received, and what
// the port did, one line each with its time, newest last. It holds the last kLogCapacity lines and
// drops the oldest beyond them, counting how many, so that a bus that talks for hours keeps the
// window quick. TSerialLogFilter shows the lines of one kind or one slave address of it.

#include <QAbstractListModel>
#include <QPalette>
#include <QSortFilterProxyModel>
#include <QString>
#include <cstddef>
#include <deque>

#include "ui/TSerialWorker.h"

// The most lines the log holds.
inline constexpr std::size_t kLogCapacity = 20000;

// The line "line" as the log shows, copies and saves it: time, direction and verdict, the command
// with its values and the addresses, then the bytes and what else there is to say:
// "12:04:31.250  received  valid      CTRL_TILT channel 2 ...  host FF FF 00, slave 05 00 03  7F
// F2 ...".
QString LogLineText(const TLogLine& line);

class TSerialLog : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit TSerialLog(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Appends "lines", dropping the oldest lines beyond kLogCapacity; returns how many of the lines
  // held before were dropped.
  std::size_t Append(const QList<TLogLine>& lines);
  // Empties the log, and the count of lines dropped.
  void Clear();
  // Counts "count" lines as dropped that never reached the log.
  void CountDropped(std::size_t count) { dropped_ += count; }
  // The line at "row" and its text as the log shows it.
  const TLogLine& Line(int row) const { return lines_[static_cast<std::size_t>(row)]; }
  QString LineText(int row) const { return LogLineText(Line(row)); }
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

// Which lines of the log are shown.
enum class TLogFilter : std::uint8_t {
  All,
  Sent,      // The frames sent.
  Received,  // The frames and bytes received.
  Problems,  // Received frames that are not valid or incomplete, unframed bytes, port failures.
  Slave,     // The frames sent to and received from one slave address.
};

// The lines of a TSerialLog that a TLogFilter shows; the port's lines, which say what the lines
// around them belong to, in every filter.
class TSerialLogFilter : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TSerialLogFilter(TSerialLog* log, QObject* parent = nullptr);

  // Shows the lines of "filter"; of Slave, those of the slave address "slave" ("05 00 03").
  void SetFilter(TLogFilter filter, const QString& slave = {});
  TLogFilter Filter() const { return filter_; }
  // The row of the log that the shown row "row" stands for.
  int LogRow(int row) const { return mapToSource(index(row, 0)).row(); }

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  TSerialLog* log_;
  TLogFilter filter_ = TLogFilter::All;
  QString slave_;
};
