#pragma once

// A gateway on the network that passes bytes between a TCP connection and its serial line as
// they are (raw TCP): "socket://HOST:PORT", or Loxone's "/dev/tcp/HOST/PORT". The gateway keeps
// the settings of its line, set in its own configuration; the settings given to Open only size the
// pause that ends a partial frame. It has no request-to-send line of its own (SetRtsWhileSending
// refuses): a gateway switches the direction of its RS485 line itself.
//
//   TTcpPort port(address);                 // an address of kind Socket (calc/PortAddress.h)
//   if (const auto error = port.Open(settings)) ... error->Kind: UnknownHost, ConnectionRefused,
//                                                   Unreachable, ConnectTimedOut
//   port.Write(bytes, deadline); port.Read(buffer, deadline);   // a closed connection: Vanished

#include "port/TPort.h"
#include "port/TTcpConnection.h"

class TTcpPort : public TPort {
 public:
  // A port for "address"; Open connects within "times.Connect".
  explicit TTcpPort(TPortAddress address, TNetworkTimes times = {});
  ~TTcpPort() override;

  std::optional<TPortError> Open(const TSerialSettings& settings) override;
  // After a write, waits until the bytes have had their time on the line and the gateway has
  // closed its side (TTcpConnection::CloseAfterLine), unless an Interrupt waits or comes.
  void Close() override;
  bool IsOpen() const override;
  const TPortAddress& Address() const override { return address_; }
  const TSerialSettings& Settings() const override { return settings_; }
  // The gateway keeps its own settings of the line.
  bool SetsLine() const override { return false; }
  // That of the line, and at least kNetworkFrameGap.
  std::chrono::microseconds FrameGap() const override;
  std::optional<TPortError> Write(std::span<const std::uint8_t> bytes, TBusTime deadline) override;
  // Nothing to wait for: Write returns once the system has taken every byte, and what the
  // gateway and its line do with them no end of a TCP connection sees.
  std::optional<TPortError> Drain(TBusTime deadline) override;
  TPortRead Read(std::span<std::uint8_t> buffer, TBusTime deadline) override;
  void Interrupt() override;

 private:
  TPortAddress address_;
  TNetworkTimes times_;
  TSerialSettings settings_;
  TTcpConnection connection_;
};
