#pragma once

// The way from a port to the bus in the tests of send, listen and the serial port window: a pair
// of pseudo-terminals whose end A is the port (tests/PtyPair.h), or ser2net in front of such a pair
// (tests/Ser2net.h), reached through RFC 2217, raw TCP or Loxone's /dev/tcp/. The test writes and
// reads the other end as the bus would. Linux only.

#include <cstdio>
#include <optional>
#include <string>

#include "tests/PtyPair.h"
#include "tests/Ser2net.h"

enum class TLineKind { Pty, Rfc2217, Socket, DevTcp };

class TBusLine {
 public:
  explicit TBusLine(TLineKind kind) : kind_(kind) {
    if (kind == TLineKind::Pty) {
      pair_.emplace();
      bus_.emplace(pair_->B());
    } else {
      gateway_.emplace();
      bus_.emplace(gateway_->Bus());
    }
  }

  // Whether the pair, or ser2net and its pair, stand, and the end of the bus is open.
  bool Ready() const { return (pair_ ? pair_->Ready() : gateway_->Ready()) && bus_->IsOpen(); }
  bool Network() const { return kind_ != TLineKind::Pty; }
  // Whether the port sets the line: all but raw TCP.
  bool SetsLine() const { return kind_ == TLineKind::Pty || kind_ == TLineKind::Rfc2217; }

  // The port as --port and the serial port window take it.
  std::string Port() const {
    char text[64];
    switch (kind_) {
      case TLineKind::Pty:
        return pair_->A();
      case TLineKind::Rfc2217:
        std::snprintf(text, sizeof text, "rfc2217://127.0.0.1:%u", gateway_->Rfc2217Port());
        break;
      case TLineKind::Socket:
        std::snprintf(text, sizeof text, "socket://127.0.0.1:%u", gateway_->RawPort());
        break;
      case TLineKind::DevTcp:
        std::snprintf(text, sizeof text, "/dev/tcp/127.0.0.1/%u", gateway_->RawPort());
        break;
    }
    return text;
  }

  TPtyEnd& Bus() { return *bus_; }

  // Waits until what the bus carries reaches the port that was opened: at once for a
  // pseudo-terminal, and through ser2net once it holds its line open; whether it does.
  bool Reaches() const { return pair_ || gateway_->WaitForLine(); }

  // Takes the port away: the pair ends, as an adapter unplugged does; ser2net ends, as a gateway
  // restarted does.
  void Unplug() {
    if (pair_) pair_->Stop();
    if (gateway_) gateway_->Stop();
  }

  // What ser2net wrote, for a failure to show.
  std::string Log() const { return gateway_ ? gateway_->Log() : std::string(); }

 private:
  TLineKind kind_;
  std::optional<TPtyPair> pair_;
  std::optional<TSer2net> gateway_;
  std::optional<TPtyEnd> bus_;
};
