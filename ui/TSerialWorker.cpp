#include "ui/TSerialWorker.h"

#include <QDateTime>
#include <algorithm>
#include <system_error>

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
  const int count = static_cast<int>(frames.size()) * std::max(repeat, 0);
  if (!port_ || !port_->IsOpen()) {
    emit SendsDone(0, count);
    return;
  }
  // A list that comes while another is being sent waits for it, one gap after its last frame.
  if (pending_.empty()) nextDue_ = TBusClock::now();
  gap_ = std::chrono::milliseconds(std::max(gapMs, 0));
  for (int round = 0; round < repeat; ++round) {
    for (const std::vector<std::uint8_t>& frame : frames) pending_.push_back(frame);
  }
  total_ += count;
  ScheduleTurn();
}

void TSerialWorker::CancelSends() {
  if (pending_.empty() && sent_ == 0) return;
  const int notSent = static_cast<int>(pending_.size());
  pending_.clear();
  total_ = 0;
  emit SendsDone(std::exchange(sent_, 0), notSent);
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
  std::vector<std::uint8_t> frame = std::move(pending_.front());
  pending_.pop_front();
  const TFrameWrite write = WriteFrame(*port_, frame);
  if (write.Error) {
    // Not sent whole: counted with the frames not sent. Stopped: the Close that follows ends the
    // sending.
    pending_.push_front(std::move(frame));
    if (write.Error->Kind != TPortErrorKind::Interrupted) Fail(*write.Error);
    return;
  }
  ++sent_;
  emit Logged({SentLogLine(DecodeFrameBytes(commands_, frame), WallTime(write.Sent))});
  emit Progress(sent_, total_);
  nextDue_ = write.Sent + gap_;
  if (pending_.empty()) {
    total_ = 0;
    emit SendsDone(std::exchange(sent_, 0), 0);
  }
}

void TSerialWorker::Fail(const TPortError& error) {
  const int sent = std::exchange(sent_, 0);
  const int notSent = static_cast<int>(pending_.size());
  const bool sending = notSent > 0 || sent > 0;
  pending_.clear();
  total_ = 0;
  listener_.reset();
  port_->Close();
  if (sending) emit SendsDone(sent, notSent);
  emit Failed(error);
}

void TSerialWorker::LogEvents(const std::vector<TStreamEvent>& events) {
  if (!listening_ || events.empty()) return;
  QList<TLogLine> lines;
  lines.reserve(static_cast<qsizetype>(events.size()));
  for (const TStreamEvent& event : events) lines.append(LogLineOf(event, WallTime(event.Time)));
  emit Logged(lines);
}
