#include "ui/TSerialLog.h"

#include <QDateTime>
#include <algorithm>

#include "calc/ResultText.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"

void TSerialLog::Append(const QList<TLogLine>& lines) {
  if (lines.isEmpty()) return;
  const std::size_t count = static_cast<std::size_t>(lines.size());
  // Of more new lines than the log holds, only the last kLogCapacity are kept.
  const std::size_t skipped = count > kLogCapacity ? count - kLogCapacity : 0;
  const std::size_t kept = count - skipped;
  const std::size_t over =
      lines_.size() + kept > kLogCapacity ? lines_.size() + kept - kLogCapacity : 0;
  if (over > 0) {
    beginRemoveRows({}, 0, static_cast<int>(over) - 1);
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(over));
    endRemoveRows();
  }
  dropped_ += over + skipped;
  const int first = static_cast<int>(lines_.size());
  beginInsertRows({}, first, first + static_cast<int>(kept) - 1);
  lines_.insert(lines_.end(), lines.begin() + static_cast<qsizetype>(skipped), lines.end());
  endInsertRows();
}

void TSerialLog::Clear() {
  beginResetModel();
  lines_.clear();
  dropped_ = 0;
  endResetModel();
}

QString TSerialLog::LineText(int row) const {
  const TLogLine& line = Line(row);
  // Not translated: the format of the time.
  const QString format = QStringLiteral("HH:mm:ss.zzz");
  const QString time = QDateTime::fromMSecsSinceEpoch(line.Time).toString(format);
  // Both directions as wide as the wider, so that the bytes of every line start in one column.
  const QString sent = tr("sent");
  const QString received = tr("received");
  const QString direction = (line.Kind == TLogKind::Sent ? sent : received)
                                .leftJustified(std::max(sent.size(), received.size()));
  return QStringLiteral("%1  %2  %3  %4")
      .arg(time, direction, ToQString(ByteGroupText(line.Bytes)), line.Text);
}

void TSerialLog::SetPalette(const QPalette& palette) {
  palette_ = palette;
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
      return {};
    case TLogKind::Valid:
      return StatusTextColor(TStatusKind::Ok, palette_);
    case TLogKind::Problem:
      return StatusTextColor(TStatusKind::Error, palette_);
    case TLogKind::Unframed:
      return StatusTextColor(TStatusKind::Warning, palette_);
  }
  return {};
}
