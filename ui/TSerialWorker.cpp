#include "ui/TSerialWorker.h"

#include <QDateTime>
#include <algorithm>
#include <system_error>

#include "calc/BusText.h"
#include "calc/FrameDecode.h"
#include "port/MakePort.h"
#include "port/WriteFrame.h"
#include "ui/QtText.h"

namespace {

using namespace std::chrono_literals;

// How long one turn listens at most while nothing arrives and nothing is due: the longest a
// request of the window waits.
constexpr std::chrono::milliseconds kTurn = 100ms;

// "time" of the port's steady clock as milliseconds since 1970.
qint64 WallTime(TBusTime time) {
  const auto ago = std::chrono::duration_cast<std::chrono::milliseconds>(TBusClock::now() - time);
  return QDateTime::currentMSecsSinceEpoch() - static_cast<qint64>(ago.count());
}

}  // namespace

TLogLine LogLineOf(const TStreamEvent& event, qint64 time) {
  TLogLine line;
  switch (event.Kind) {
    case TStreamEventKind::Frame:
      line.Kind = event.Decoded.Valid() ? TLogKind::Valid : TLogKind::Problem;
      break;
    case TStreamEventKind::Incomplete:
      line.Kind = TLogKind::Problem;
      break;
    case TStreamEventKind::Unframed:
      line.Kind = TLogKind::Unframed;
      break;
  }
  line.Time = time;
  line.Bytes = event.Bytes;
  line.Text = ToQString(StreamEventSummary(event));
  return line;
}

TSerialWorker::TSerialWorker(const TListCommands& commands) : commands_(commands) {
  qRegisterMetaType<TLogLine>();
  qRegisterMetaType<TPortError>();
  qRegisterMetaType<TSerialSettings>();
}

TSerialWorker::~TSerialWorker() = default;

void TSerialWorker::Open(const TPortAddress& address, const TSerialSettings& settings) {
  listener_.reset();
  {
    const std::lock_guard lock(portMutex_);
    port_ = MakePort(address);
    // Stop before the port was made; one after interrupts it.
    if (stopping_) return;
  }
  if (!port_) {
    // A kind of address that no class serves.
    const std::error_code code = std::make_error_code(std::errc::operation_not_supported);
    TPortError error;
    error.Port = address.Text;
    error.Reason = code.message();
    error.Code = code.value();
    emit Failed(error);
    return;
  }
  if (const std::optional<TPortError> error = port_->Open(settings)) {
    if (error->Kind != TPortErrorKind::Interrupted) emit Failed(*error);
    return;
  }
  listener_ = std::make_unique<TBusListener>(*port_, commands_);
  emit Opened(ToQString(address.Text), settings);
  ScheduleTurn();
}

void TSerialWorker::Close() {
  CancelSends();
  if (listener_) LogEvents(listener_->Finish());
  listener_.reset();
  if (port_) port_->Close();
  stopping_ = false;
  emit Closed();
}

void TSerialWorker::Stop() {
  stopping_ = true;
  const std::lock_guard lock(portMutex_);
  if (port_) port_->Interrupt();
}

void TSerialWorker::Send(const std::vector<std::vector<std::uint8_t>>& frames, int repeat,
                         int gapMs) {
  if (!port_ || !port_->IsOpen()) {
    emit SendsDone(0);
    return;
  }
  // A list that comes while another is being sent waits for it, one gap after its last frame.
  if (pending_.empty()) nextDue_ = TBusClock::now();
  gap_ = std::chrono::milliseconds(std::max(gapMs, 0));
  for (int round = 0; round < repeat; ++round) {
    for (const std::vector<std::uint8_t>& frame : frames) pending_.push_back(frame);
  }
  ScheduleTurn();
}

void TSerialWorker::CancelSends() {
  if (pending_.empty() && sent_ == 0) return;
  pending_.clear();
  emit SendsDone(std::exchange(sent_, 0));
}

void TSerialWorker::ScheduleTurn() {
  if (turnScheduled_) return;
  turnScheduled_ = true;
  QMetaObject::invokeMethod(this, &TSerialWorker::Turn, Qt::QueuedConnection);
}

void TSerialWorker::Turn() {
  turnScheduled_ = false;
  if (stopping_ || !port_ || !port_->IsOpen() || !listener_) return;
  SendDue();
  if (stopping_ || !port_->IsOpen()) return;
  TBusTime deadline = TBusClock::now() + kTurn;
  if (!pending_.empty()) deadline = std::min(deadline, nextDue_);
  TListenResult step = listener_->Listen(deadline);
  LogEvents(step.Events);
  if (step.Error) {
    Fail(*step.Error);
    return;
  }
  ScheduleTurn();
}

void TSerialWorker::SendDue() {
  // One frame a turn, so that a request in between is taken even without a gap.
  if (pending_.empty() || TBusClock::now() < nextDue_) return;
  const std::vector<std::uint8_t> frame = std::move(pending_.front());
  pending_.pop_front();
  const TFrameWrite write = WriteFrame(*port_, frame);
  if (write.Error) {
    // Stopped: the Close that follows ends the sending.
    if (write.Error->Kind != TPortErrorKind::Interrupted) Fail(*write.Error);
    return;
  }
  ++sent_;
  TLogLine line;
  line.Kind = TLogKind::Sent;
  line.Time = WallTime(write.Sent);
  line.Bytes = frame;
  line.Text = ToQString(FrameSummary(DecodeFrameBytes(commands_, frame)));
  emit Logged({line});
  nextDue_ = write.Sent + gap_;
  if (pending_.empty()) emit SendsDone(std::exchange(sent_, 0));
}

void TSerialWorker::Fail(const TPortError& error) {
  const int sent = std::exchange(sent_, 0);
  const bool sending = !pending_.empty() || sent > 0;
  pending_.clear();
  listener_.reset();
  port_->Close();
  if (sending) emit SendsDone(sent);
  emit Failed(error);
}

void TSerialWorker::LogEvents(const std::vector<TStreamEvent>& events) {
  if (!listening_ || events.empty()) return;
  QList<TLogLine> lines;
  lines.reserve(static_cast<qsizetype>(events.size()));
  for (const TStreamEvent& event : events) lines.append(LogLineOf(event, WallTime(event.Time)));
  emit Logged(lines);
}
