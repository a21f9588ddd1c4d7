/*
 * Formats a log line as one text and keeps the lines in a deque that a list model shows, newest
 * last. Append trims from the front to kLogCapacity inside begin/endRemoveRows before inserting at
 * the end, so views and the filter proxy see the removals first, then the insertions. dropped_
 * counts every line lost, whether it was held or never kept. data gives the text for display and
 * tooltip, and a status colour by kind from palette_. TSerialLogFilter reads lines straight from
 * the log by source row.
 */
#include "ui/TSerialLog.h"

#include <QDateTime>
#include <algorithm>

#include "calc/FrameCalc.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"

namespace {

// "text" padded with blanks to the width of the widest of "words", so that what follows starts in
// one column.
QString Padded(const QString& text, const QList<QString>& words) {
  qsizetype width = 0;
  for (const QString& word : words) width = std::max(width, word.size());
  // leftJustified only pads: a longer text is not cut.
  return text.leftJustified(width);
}

}  // namespace

QString LogLineText(const TLogLine& line) {
  // Not translated: the format of the time.
  const QString format = QStringLiteral("HH:mm:ss.zzz");
  const QString time = QDateTime::fromMSecsSinceEpoch(line.Time).toString(format);
  const QString sent = TSerialLog::tr("sent");
  const QString received = TSerialLog::tr("received");
  const QString port = TSerialLog::tr("port");
  // Every kind but Sent, Port and PortFailed reads as received.
  QString direction = received;
  if (line.Kind == TLogKind::Sent) direction = sent;
  if (line.Kind == TLogKind::Port || line.Kind == TLogKind::PortFailed) direction = port;
  // Padding to the widest of the three translated words keeps the columns after it aligned in any
  // language.
  QStringList parts = {time, Padded(direction, {sent, received, port})};
  if (!line.Verdict.isEmpty()) parts.append(Padded(line.Verdict, BusVerdictWords()));
  parts.append(line.What);
  if (!line.Addresses.isEmpty()) parts.append(line.Addresses);
  if (!line.Bytes.empty()) parts.append(ToQString(ByteGroupText(line.Bytes)));
  if (!line.Details.isEmpty()) parts.append(line.Details);
  // Two blanks between parts; an empty verdict, address, byte or detail part leaves no gap.
  return parts.join(QStringLiteral("  "));
}

std::size_t TSerialLog::Append(const QList<TLogLine>& lines) {
  if (lines.isEmpty()) return 0;
  const std::size_t count = static_cast<std::size_t>(lines.size());
  // Of more new lines than the log holds, only the last kLogCapacity are kept.
  const std::size_t skipped = count > kLogCapacity ? count - kLogCapacity : 0;
  const std::size_t kept = count - skipped;
  const std::size_t over =
      lines_.size() + kept > kLogCapacity ? lines_.size() + kept - kLogCapacity : 0;
  if (over > 0) {
    // Old rows go first, so the inserted rows start at the new end.
    beginRemoveRows({}, 0, static_cast<int>(over) - 1);
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(over));
    endRemoveRows();
  }
  dropped_ += over + skipped;
  const int first = static_cast<int>(lines_.size());
  // kept is at least 1 here, since lines is not empty, so the row range is valid.
  beginInsertRows({}, first, first + static_cast<int>(kept) - 1);
  lines_.insert(lines_.end(), lines.begin() + static_cast<qsizetype>(skipped), lines.end());
  endInsertRows();
  // Only lines held before count in the result; skipped new ones go into dropped_ alone.
  return over;
}

void TSerialLog::Clear() {
  beginResetModel();
  lines_.clear();
  dropped_ = 0;
  endResetModel();
}

void TSerialLog::SetPalette(const QPalette& palette) {
  palette_ = palette;
  // Only the foreground depends on the palette; an empty log has no rows to signal.
  if (!lines_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {Qt::ForegroundRole});
}

int TSerialLog::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant TSerialLog::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // The tooltip shows the whole line, however narrow the window.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return LineText(index.row());
  if (role != Qt::ForegroundRole) return {};
  switch (Line(index.row()).Kind) {
    case TLogKind::Sent:
    case TLogKind::Port:
      // Sent and port lines keep the view's own text colour.
      return {};
    case TLogKind::Valid:
      return StatusTextColor(TStatusKind::Ok, palette_);
    case TLogKind::Problem:
    case TLogKind::Incomplete:
    case TLogKind::PortFailed:
      return StatusTextColor(TStatusKind::Error, palette_);
    case TLogKind::Unframed:
      return StatusTextColor(TStatusKind::Warning, palette_);
  }
  return {};
}

TSerialLogFilter::TSerialLogFilter(TSerialLog* log, QObject* parent)
    : QSortFilterProxyModel(parent), log_(log) {
  setSourceModel(log);
}

void TSerialLogFilter::SetFilter(TLogFilter filter, const QString& slave) {
  filter_ = filter;
  slave_ = slave;
  invalidateRowsFilter();
}

bool TSerialLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  // A flat list: no row has children.
  if (sourceParent.isValid()) return false;
  const TLogLine& line = log_->Line(sourceRow);
  // Port lines pass every filter, Slave included.
  if (line.Kind == TLogKind::Port) return true;
  switch (filter_) {
    case TLogFilter::All:
      return true;
    case TLogFilter::Sent:
      return line.Kind == TLogKind::Sent;
    case TLogFilter::Received:
      // Port lines already passed above; every other kind but Sent and PortFailed counts as
      // received.
      return line.Kind != TLogKind::Sent && line.Kind != TLogKind::PortFailed;
    case TLogFilter::Problems:
      return line.Kind == TLogKind::Problem || line.Kind == TLogKind::Incomplete ||
             line.Kind == TLogKind::Unframed || line.Kind == TLogKind::PortFailed;
    case TLogFilter::Slave:
      // A line without a slave address never matches, even when slave_ is empty too.
      return !line.Slave.isEmpty() && line.Slave == slave_;
  }
  return true;
}
