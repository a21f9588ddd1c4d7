/*
 * Forwards every operation of the raw TCP port to its TTcpConnection; the port keeps only the
 * settings given to Open, which size the frame gap and each write's count for the line.
 */
#include "port/TTcpPort.h"

#include <system_error>
#include <utility>

TTcpPort::TTcpPort(TPortAddress address, TNetworkTimes times)
    : address_(std::move(address)), times_(times), connection_(address_) {}

TTcpPort::~TTcpPort() { Close(); }

std::optional<TPortError> TTcpPort::Open(const TSerialSettings& settings) {
  settings_ = settings;
  return connection_.Connect(TBusClock::now() + times_.Connect);
}

void TTcpPort::Close() { connection_.CloseAfterLine(); }

bool TTcpPort::IsOpen() const { return connection_.IsOpen(); }

std::chrono::microseconds TTcpPort::FrameGap() const { return NetworkFrameGap(settings_); }

std::optional<TPortError> TTcpPort::Write(std::span<const std::uint8_t> bytes, TBusTime deadline) {
  // Counted before writing, so a write that fails still leaves Close waiting for these bytes' time
  // on the line.
  connection_.CountForLine(settings_, bytes.size());
  return connection_.Write(bytes, deadline);
}

std::optional<TPortError> TTcpPort::Drain(TBusTime) { return connection_.Drain(); }

TPortRead TTcpPort::Read(std::span<std::uint8_t> buffer, TBusTime deadline) {
  return connection_.Read(buffer, deadline);
}

void TTcpPort::Interrupt() { connection_.Interrupt(); }
