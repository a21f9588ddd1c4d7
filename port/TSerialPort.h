#pragma once

// A serial port of this machine (port/TPort.h): a device opened by its name, "/dev/ttyUSB0",
// "/dev/serial/by-id/..." or "COM3", with the settings of the line. Plain C++ over standalone
// Asio, without Qt. The calls that may wait for the system without bound, opening the device and
// waiting until its bytes have left, run in a thread of their own, so that Interrupt ends the wait
// for them at once.

#include <memory>

#include "port/TPort.h"

class TSerialPort final : public TPort {
 public:
  // A port for the device of "address", which is of kind Device; closed.
  explicit TSerialPort(TPortAddress address);
  ~TSerialPort() override;

  std::optional<TPortError> Open(const TSerialSettings& settings) override;
  void Close() override;
  bool IsOpen() const override;
  const TPortAddress& Address() const override;
  const TSerialSettings& Settings() const override;
  bool SetsLine() const override { return true; }
  // The pause of FrameGap (calc/FrameStream.h) for the settings: its least covers the packets of a
  // USB adapter.
  std::chrono::microseconds FrameGap() const override;
  std::optional<TPortError> Write(std::span<const std::uint8_t> bytes, TBusTime deadline) override;
  std::optional<TPortError> Drain(TBusTime deadline) override;
  // Linux's RS485 mode where the driver offers it; else request-to-send set by this port around
  // each frame, as on Windows.
  std::optional<TPortError> SetRtsWhileSending(bool on) override;
  TRtsControl RtsControl() const override;
  TPortRead Read(std::span<std::uint8_t> buffer, TBusTime deadline) override;
  void Interrupt() override;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
