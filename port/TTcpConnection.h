#pragma once

// The TCP connection to a gateway on the network, which TTcpPort and TRfc2217Port share: the name
// found, the connection made within a time, bytes written and read with deadlines, each failure
// as a TPortError of its kind with the system's reason. Plain C++ over standalone Asio; internal
// to port/.
//
// A name is looked up in a thread of its own, so that neither a slow name server nor Interrupt
// waits for the system's lookup, which cannot be cancelled; an address (IPv4, IPv6) is taken as it
// is. Written bytes go out at once (TCP_NODELAY), and keepalive finds a gateway gone without a
// word (switched off, its cable pulled) within about half a minute (a minute on Windows), as
// Vanished; on Linux so does a write it leaves unacknowledged for 30 s.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "calc/BusTime.h"
#include "calc/PortAddress.h"
#include "calc/SerialSettings.h"
#include "port/TPort.h"

// How long a port on the network waits for its gateway while it opens.
struct TNetworkTimes {
  std::chrono::milliseconds Connect{5000};      // To find the name and connect.
  std::chrono::milliseconds Negotiation{5000};  // For the answers of RFC 2217.
};

// The least pause that ends a partial frame read from a gateway on the network: a gateway sends
// what it received from the line after a pause of its own (ser2net: two characters, at most
// 20 ms; others "pack" for up to tens of milliseconds), and one that sends with Nagle's algorithm
// holds the rest of a frame back until this end acknowledges the first part, which it may delay
// by 40 ms (Linux) or more. Bytes that complete a frame after a longer pause still complete it.
inline constexpr std::chrono::milliseconds kNetworkFrameGap{100};

// How long a port that has written waits at most on close for the gateway to close its side, once
// the bytes have had their time on the line (TTcpConnection::CloseAfterLine); a gateway closes at
// once when it sees the end of the stream.
inline constexpr std::chrono::seconds kNetworkCloseWait{1};

// Returns the pause that ends a partial frame read through a gateway whose line has "settings":
// that of the line, and at least kNetworkFrameGap.
std::chrono::microseconds NetworkFrameGap(const TSerialSettings& settings);

// A connection to the gateway at an address on the network; closed until Connect succeeds.
class TTcpConnection {
 public:
  explicit TTcpConnection(const TPortAddress& address);
  ~TTcpConnection();
  TTcpConnection(const TTcpConnection&) = delete;
  TTcpConnection& operator=(const TTcpConnection&) = delete;

  // Finds the address's host and connects to the first of its addresses that takes the
  // connection, until "deadline" (ConnectTimedOut). Returns why it cannot: UnknownHost,
  // ConnectionRefused, Unreachable, ConnectTimedOut, or Interrupted.
  std::optional<TPortError> Connect(TBusTime deadline);

  // Closes the connection at once; a request of Interrupt stays for what comes next.
  void Close();

  // Counts "count" bytes of data that the port writes for the gateway's line of "settings", whose
  // time on the line CloseAfterLine waits for.
  void CountForLine(const TSerialSettings& settings, std::size_t count);

  // Closes the connection; when bytes were counted for the line since it connected, so that they
  // reach the line: reads away what arrives until the gateway has had the time to pass them on
  // (their time on the line and kNetworkFrameGap, as long as a network may hold them back), then
  // sends the end of the stream and reads away until the gateway closes its side, for
  // kNetworkCloseWait at most. A gateway may drop what it has not passed on when the stream ends
  // (ser2net 4 drops bytes that come with the end), and a socket closed with bytes unread resets
  // the connection, which drops what is still on its way. Interrupt ends the waits at once; a
  // request of it is forgotten.
  void CloseAfterLine();
  bool IsOpen() const;

  // Writes all of "bytes", until "deadline" (TimedOut); a failure says "action".
  std::optional<TPortError> Write(std::span<const std::uint8_t> bytes, TBusTime deadline,
                                  TPortAction action = TPortAction::Write);

  // Reads what arrives into "buffer" (not empty) until "deadline", as TPort::Read does; a
  // connection closed or reset by the gateway is Vanished.
  TPortRead Read(std::span<std::uint8_t> buffer, TBusTime deadline);

  // TPort::Drain of a port on the network: nothing to wait for, as Write returns once the system
  // has taken every byte, and what the gateway and its line do with them no end of a TCP
  // connection sees. Interrupted by a request of Interrupt, Vanished when closed.
  std::optional<TPortError> Drain();

  // Ends the connect, write or read in progress at once, or the next one when none is. Any thread
  // may call it.
  void Interrupt();

  // Whether Interrupt was called and no operation has ended by it since; an operation of the
  // port's own that calls this is ended by it.
  bool TakeInterrupt();

  // An error of "kind" of this connection doing "action", with the system's "code"; the end of
  // the stream says that the gateway closed the connection, with the code 0.
  TPortError Error(TPortErrorKind kind, TPortAction action, const std::error_code& code) const;

  // The error of an operation that Interrupt ended: of kind Interrupted.
  TPortError Interrupted(TPortAction action) const;

  // The error of an operation that outlasted its deadline, of "kind": the connection's own
  // deadline, so without the system's words.
  TPortError DeadlinePassed(TPortErrorKind kind, TPortAction action) const;

 private:
  // CloseAfterLine's reading away until "lineDone", the end of the stream and reading away until
  // "deadline".
  void Shut(TBusTime lineDone, TBusTime deadline);

  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};
