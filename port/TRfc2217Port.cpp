#include "port/TRfc2217Port.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <utility>

namespace {

// How many bytes one read takes while the negotiation lasts.
constexpr std::size_t kNegotiationReadSize = 4096;
// The most characters of what a gateway says before it closes the connection ("Port already in
// use") that a failure quotes.
constexpr std::size_t kMaxSaid = 120;

// Adds the text of "data" to "said": printable ASCII, every run of other bytes one blank.
void AddSaid(std::span<const std::uint8_t> data, std::string& said) {
  for (const std::uint8_t byte : data) {
    if (said.size() >= kMaxSaid) return;
    if (byte > 0x20 && byte < 0x7F) {
      said += static_cast<char>(byte);
    } else if (!said.empty() && said.back() != ' ') {
      said += ' ';
    }
  }
}

// "time" as a failure says it: "5 s", "300 ms".
std::string TimeText(std::chrono::milliseconds time) {
  if (time.count() % 1000 == 0) return std::to_string(time.count() / 1000) + " s";
  return std::to_string(time.count()) + " ms";
}

}  // namespace

TRfc2217Port::TRfc2217Port(TPortAddress address, TNetworkTimes times)
    : address_(std::move(address)), times_(times), connection_(address_) {}

TRfc2217Port::~TRfc2217Port() { Close(); }

std::optional<TPortError> TRfc2217Port::Open(const TSerialSettings& settings) {
  // An Interrupt that came before ends the open.
  connection_.Close();
  pending_.clear();
  settings_ = settings;
  if (auto error = connection_.Connect(TBusClock::now() + times_.Connect)) return error;
  if (auto error = Negotiate()) {
    connection_.Close();
    return error;
  }
  return std::nullopt;
}

// Agrees on binary transmission and COM port control and sets the line, within
// times_.Negotiation. The data received meanwhile is dropped: it came before the line was set.
// What came after the last answer, in the same piece, is kept for the first read. A gateway that
// closes the connection (one in use by another client) may have said why: a write that finds it
// closed reads on, to quote it.
std::optional<TPortError> TRfc2217Port::Negotiate() {
  const TBusTime deadline = TBusClock::now() + times_.Negotiation;
  protocol_ = TRfc2217Protocol(settings_);
  out_.clear();
  protocol_.Start(out_);
  std::optional<TPortError> closed = SendReplies(deadline, TPortAction::Open);
  if (closed && closed->Kind != TPortErrorKind::Vanished) return closed;
  received_.resize(std::max(received_.size(), kNegotiationReadSize));
  std::string said;
  while (protocol_.State() == TNegotiationState::Negotiating) {
    const TPortRead read = connection_.Read(received_, deadline);
    data_.clear();
    protocol_.Receive(std::span(received_).first(read.Count), data_, out_);
    AddSaid(data_, said);
    if (read.Interrupted) return connection_.Interrupted(TPortAction::Open);
    if (read.Error && read.Error->Kind != TPortErrorKind::Vanished) {
      TPortError error = *read.Error;
      error.Action = TPortAction::Open;
      return error;
    }
    if (read.Error || (closed && read.Count == 0))
      return Closed(closed ? *closed : *read.Error, said);
    if (!closed) {
      closed = SendReplies(deadline, TPortAction::Open);
      if (closed && closed->Kind != TPortErrorKind::Vanished) return closed;
    }
    if (read.Count == 0) return Unanswered();
  }
  if (protocol_.State() == TNegotiationState::Failed) {
    TPortError error = *protocol_.Failure();
    error.Port = address_.Text;
    return error;
  }
  pending_.assign(data_.begin() + static_cast<std::ptrdiff_t>(protocol_.ReadyAt()), data_.end());
  pendingTime_ = TBusClock::now();
  return std::nullopt;
}

// The gateway closed the connection ("failure") while negotiating, after it "said" what.
TPortError TRfc2217Port::Closed(const TPortError& failure, std::string said) const {
  TPortError error = failure;
  error.Kind = TPortErrorKind::NoNegotiation;
  error.Action = TPortAction::Open;
  error.Reason = "the gateway closed the connection";
  if (!said.empty() && said.back() == ' ') said.pop_back();
  if (!said.empty()) error.Reason += ": " + said;
  return error;
}

// The gateway left the negotiation unanswered for times_.Negotiation.
TPortError TRfc2217Port::Unanswered() const {
  TPortError error = connection_.Error(TPortErrorKind::NoNegotiation, TPortAction::Open,
                                       std::make_error_code(std::errc::timed_out));
  error.Reason = "no answer within " + TimeText(times_.Negotiation) + " to " + protocol_.Missing();
  return error;
}

// Writes what the protocol has to say, until "deadline"; a failure says "action".
std::optional<TPortError> TRfc2217Port::SendReplies(TBusTime deadline, TPortAction action) {
  if (out_.empty()) return std::nullopt;
  std::optional<TPortError> error = connection_.Write(out_, deadline, action);
  out_.clear();
  return error;
}

void TRfc2217Port::Close() {
  connection_.CloseAfterLine();
  pending_.clear();
}

bool TRfc2217Port::IsOpen() const { return connection_.IsOpen(); }

std::chrono::microseconds TRfc2217Port::FrameGap() const { return NetworkFrameGap(settings_); }

std::optional<TPortError> TRfc2217Port::Write(std::span<const std::uint8_t> bytes,
                                              TBusTime deadline) {
  connection_.CountForLine(settings_, bytes.size());
  out_.clear();
  protocol_.Send(bytes, out_);
  std::optional<TPortError> error = connection_.Write(out_, deadline);
  out_.clear();
  return error;
}

std::optional<TPortError> TRfc2217Port::Drain(TBusTime) { return connection_.Drain(); }

TPortRead TRfc2217Port::Read(std::span<std::uint8_t> buffer, TBusTime deadline) {
  if (!pending_.empty()) {
    TPortRead read;
    read.Count = std::min(buffer.size(), pending_.size());
    read.Time = pendingTime_;
    std::copy_n(pending_.begin(), read.Count, buffer.begin());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(read.Count));
    return read;
  }
  // No more bytes than "buffer" holds: their data, never more than they, fits.
  received_.resize(std::max(received_.size(), buffer.size()));
  const std::span<std::uint8_t> raw = std::span(received_).first(buffer.size());
  for (;;) {
    TPortRead read = connection_.Read(raw, deadline);
    data_.clear();
    protocol_.Receive(raw.first(read.Count), data_, out_);
    std::ranges::copy(data_, buffer.begin());
    read.Count = data_.size();
    if (!read.Error && !read.Interrupted) {
      // The gateway's commands answered at once; an Interrupt meanwhile ends the read.
      const std::optional<TPortError> error =
          SendReplies(TBusClock::now() + times_.Negotiation, TPortAction::Write);
      if (error && *error == connection_.Interrupted(TPortAction::Write)) {
        read.Interrupted = true;
      } else {
        read.Error = error;
      }
    }
    // Bytes that held commands alone: read on until data, the deadline or the end.
    if (read.Count > 0 || read.Error || read.Interrupted || read.Time >= deadline) return read;
  }
}

void TRfc2217Port::Interrupt() { connection_.Interrupt(); }
