#pragma once

// A gateway with COM port control of the test's own, for what ser2net cannot show: a thread that
// listens on 127.0.0.1 at a free port, takes one connection, records every byte the port sends it
// as sent, and answers as its script says: every option agreed to, each setting answered with the
// value asked for or another, or nothing at all. Once every setting is answered it sends the
// script's bytes, as a gateway sends what its line received. Linux only.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "port/Rfc2217Protocol.h"
#include "port/TelnetStream.h"

struct TPeerScript {
  bool Answers = true;                    // Answers options and settings; false: never says a word.
  bool RefusesComPort = false;            // Answers the offer of COM port control with DONT.
  std::optional<std::uint32_t> BaudRate;  // The baud rate it answers, whatever was asked.
  std::vector<std::uint8_t> Ready;        // Sent once every setting is answered, as it stands.
};

class TTelnetPeer {
 public:
  explicit TTelnetPeer(TPeerScript script) : script_(std::move(script)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~TTelnetPeer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_ >= 0) close(connection_);
    if (listener_ >= 0) close(listener_);
  }
  TTelnetPeer(const TTelnetPeer&) = delete;
  TTelnetPeer& operator=(const TTelnetPeer&) = delete;

  // The port it listens at; 0 when it could not.
  std::uint16_t Port() const { return port_; }

  // Every byte the port sent, as sent.
  std::vector<std::uint8_t> Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
  }

  // Waits until the port has sent "count" bytes or "timeout" has passed; returns them.
  std::vector<std::uint8_t> Received(std::size_t count, std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (Received().size() < count && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Received();
  }

 private:
  void Run() {
    while (!stop_ && connection_ < 0) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, 10) > 0) connection_ = accept(listener_, nullptr, nullptr);
    }
    std::uint8_t buffer[4096];
    while (!stop_) {
      pollfd ready{connection_, POLLIN, 0};
      if (poll(&ready, 1, 10) <= 0) continue;
      const ssize_t got = read(connection_, buffer, sizeof buffer);
      if (got <= 0) return;
      {
        const std::lock_guard lock(mutex_);
        received_.insert(received_.end(), buffer, buffer + got);
      }
      if (!script_.Answers) continue;
      std::vector<std::uint8_t> out;
      std::vector<std::uint8_t> data;
      decoder_.Feed(std::span(buffer, static_cast<std::size_t>(got)), data,
                    [&](const TTelnetEvent& event) { Answer(event, out); });
      if (!out.empty() && write(connection_, out.data(), out.size()) < 0) return;
    }
  }

  void Answer(const TTelnetEvent& event, std::vector<std::uint8_t>& out) {
    if (event.Kind == TTelnetEventKind::Negotiation && event.Verb == kTelnetWill) {
      const bool refuses = event.Option == kTelnetComPort && script_.RefusesComPort;
      AppendTelnetNegotiation(refuses ? kTelnetDont : kTelnetDo, event.Option, out);
    } else if (event.Kind == TTelnetEventKind::Negotiation && event.Verb == kTelnetDo) {
      AppendTelnetNegotiation(kTelnetWill, event.Option, out);
    } else if (event.Kind == TTelnetEventKind::Subnegotiation && event.Option == kTelnetComPort &&
               !event.Parameters.empty() && event.Parameters[0] >= 1 && event.Parameters[0] <= 5) {
      std::vector<std::uint8_t> answer = event.Parameters;
      answer[0] = static_cast<std::uint8_t>(answer[0] + kComPortAnswer);
      if (event.Parameters[0] == 1 && script_.BaudRate && answer.size() == 5) {
        for (int byte = 0; byte < 4; ++byte) {
          answer[static_cast<std::size_t>(4 - byte)] =
              static_cast<std::uint8_t>(*script_.BaudRate >> (8 * byte));
        }
      }
      AppendTelnetSubnegotiation(kTelnetComPort, answer, out);
      if (++answered_ == 5) out.insert(out.end(), script_.Ready.begin(), script_.Ready.end());
    }
  }

  TPeerScript script_;
  int listener_ = -1;
  int connection_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> received_;
  TTelnetDecoder decoder_;
  int answered_ = 0;
};
