#include "port/TTcpPort.h"

#include <system_error>
#include <utility>

TTcpPort::TTcpPort(TPortAddress address, TNetworkTimes times)
    : address_(std::move(address)), times_(times), connection_(address_) {}

TTcpPort::~TTcpPort() { Close(); }

std::optional<TPortError> TTcpPort::Open(const TSerialSettings& settings) {
  settings_ = settings;
  written_ = false;
  return connection_.Connect(TBusClock::now() + times_.Connect);
}

void TTcpPort::Close() {
  if (written_) connection_.Shut(LineDone(lineFree_), LineDone(lineFree_) + kNetworkCloseWait);
  connection_.Close();
  connection_.TakeInterrupt();
  written_ = false;
}

bool TTcpPort::IsOpen() const { return connection_.IsOpen(); }

std::chrono::microseconds TTcpPort::FrameGap() const { return NetworkFrameGap(settings_); }

std::optional<TPortError> TTcpPort::Write(std::span<const std::uint8_t> bytes, TBusTime deadline) {
  written_ = true;
  lineFree_ = LineFreeAfter(lineFree_, TBusClock::now(), settings_, bytes.size());
  return connection_.Write(bytes, deadline);
}

std::optional<TPortError> TTcpPort::Drain(TBusTime) {
  if (connection_.TakeInterrupt()) return connection_.Interrupted(TPortAction::Drain);
  if (!connection_.IsOpen()) {
    return connection_.Error(TPortErrorKind::Vanished, TPortAction::Drain,
                             std::make_error_code(std::errc::bad_file_descriptor));
  }
  return std::nullopt;
}

TPortRead TTcpPort::Read(std::span<std::uint8_t> buffer, TBusTime deadline) {
  return connection_.Read(buffer, deadline);
}

void TTcpPort::Interrupt() { connection_.Interrupt(); }
