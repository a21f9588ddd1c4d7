#pragma once

// A gateway that never answers a connection, for what waits on one: a connect that ends at its
// time or by Interrupt, Ctrl+C while a port opens. Linux only.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

// A listening socket whose queue of connections is full and never taken: the system drops every
// further connection's first packet, as a host that is switched off lets it go unanswered.
class TBlackhole {
 public:
  TBlackhole() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      return;
    }
    // Connections until one is left waiting: the queue is full.
    for (int i = 0; i < 16 && port_ == 0; ++i) {
      const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      fillers_.push_back(filler);
      connect(filler, reinterpret_cast<sockaddr*>(&address), size);
      pollfd done{filler, POLLOUT, 0};
      if (poll(&done, 1, 200) == 0) port_ = ntohs(address.sin_port);
    }
  }
  ~TBlackhole() {
    for (const int filler : fillers_) close(filler);
    close(listener_);
  }
  TBlackhole(const TBlackhole&) = delete;
  TBlackhole& operator=(const TBlackhole&) = delete;

  // The port to connect to; 0 when the queue could not be filled.
  std::uint16_t Port() const { return port_; }

 private:
  int listener_ = -1;
  std::vector<int> fillers_;
  std::uint16_t port_ = 0;
};
