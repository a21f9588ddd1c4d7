#pragma once

// A gateway on the network with COM port control: Telnet with RFC 2217, "rfc2217://HOST:PORT", as
// ser2net and most RS485-to-Ethernet gateways serve it. Open connects, agrees on binary
// transmission both ways and on COM port control, and sets the line: the baud rate, 8 data bits,
// the parity and the stop bits of the settings, and no flow control, each answer checked. The
// data then travels through the Telnet stream (port/Rfc2217Protocol.h) both ways. Request-to-send
// is left to the gateway, which switches the direction of its RS485 line itself: over the network
// no end could time it to the bytes on the line (SetRtsWhileSending refuses).
//
//   TRfc2217Port port(address);             // an address of kind Rfc2217 (calc/PortAddress.h)
//   if (const auto error = port.Open(settings)) ... besides the kinds of TTcpPort:
//       NoNegotiation   the gateway did not answer within times.Negotiation, refused, or closed
//                       the connection (Reason says which, and what it sent)
//       SettingRefused  the gateway set another value: Setting, and Answered ("4800")

#include <string>
#include <vector>

#include "port/Rfc2217Protocol.h"
#include "port/TPort.h"
#include "port/TTcpConnection.h"

class TRfc2217Port : public TPort {
 public:
  // A port for "address"; Open connects within "times.Connect" and waits for the answers of the
  // negotiation for "times.Negotiation".
  explicit TRfc2217Port(TPortAddress address, TNetworkTimes times = {});
  ~TRfc2217Port() override;

  std::optional<TPortError> Open(const TSerialSettings& settings) override;
  // As TTcpPort's: after a write, waits until the bytes have reached the line.
  void Close() override;
  bool IsOpen() const override;
  const TPortAddress& Address() const override { return address_; }
  const TSerialSettings& Settings() const override { return settings_; }
  bool SetsLine() const override { return true; }
  // That of the line, and at least kNetworkFrameGap.
  std::chrono::microseconds FrameGap() const override;
  std::optional<TPortError> Write(std::span<const std::uint8_t> bytes, TBusTime deadline) override;
  // Nothing to wait for, as with TTcpPort.
  std::optional<TPortError> Drain(TBusTime deadline) override;
  // The data the gateway sends; its commands and answers are taken on the way, and never
  // returned.
  TPortRead Read(std::span<std::uint8_t> buffer, TBusTime deadline) override;
  void Interrupt() override;

 private:
  std::optional<TPortError> Negotiate();
  std::optional<TPortError> SendReplies(TBusTime deadline, TPortAction action);
  TPortError Closed(const TPortError& failure, std::string said) const;
  TPortError Unanswered() const;

  TPortAddress address_;
  TNetworkTimes times_;
  TSerialSettings settings_;
  TTcpConnection connection_;
  TRfc2217Protocol protocol_;
  std::vector<std::uint8_t> received_;  // The bytes of one read, as the gateway sent them.
  std::vector<std::uint8_t> data_;      // Their data.
  std::vector<std::uint8_t> out_;       // What goes to the gateway.
  // Data that came after the negotiation in its last piece, for the first reads, and its time.
  std::vector<std::uint8_t> pending_;
  TBusTime pendingTime_;
};
