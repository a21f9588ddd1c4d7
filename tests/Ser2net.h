#pragma once

// ser2net (Debian's package, 4.x) in front of a pair of pseudo-terminals, as an RS485-to-Ethernet
// gateway stands in front of its line: one connection with Telnet and COM port control (RFC 2217)
// and one of raw TCP, both on 127.0.0.1 at ports that were free, to end A of the pair; the test
// writes and reads end B as the bus would. Run in the foreground with a configuration of its own
// in a folder of its own, without UUCP locks (-u) and without a pid file, so that it runs as root
// and as any user; ended by its pid when it goes. Linux only.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/ChildProcess.h"
#include "tests/PtyPair.h"

// Returns a TCP port of 127.0.0.1 that nothing listens at now, or 0.
inline std::uint16_t FreeTcpPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  std::uint16_t port = 0;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  close(probe);
  return port;
}

// Whether something listens at TCP port "port" of 127.0.0.1, as /proc/net/tcp shows: found
// without connecting, which would start a session of the gateway.
inline bool Listening(std::uint16_t port) {
  std::ifstream table("/proc/net/tcp");
  char local[16];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot;
    std::string address;
    std::string remote;
    std::string state;
    fields >> slot >> address >> remote >> state;
    if (address == local && state == "0A") return true;  // 0A: TCP_LISTEN.
  }
  return false;
}

class TSer2net {
 public:
  // "chardelay" says whether ser2net waits a little after each character from the line before it
  // sends what it has (its default: two characters' time, at least 1 ms, at most 20 ms).
  explicit TSer2net(bool chardelay = true) {
    if (!pair_.Ready()) return;
    folder_ = pair_.A().substr(0, pair_.A().rfind('/'));
    rfc2217Port_ = FreeTcpPort();
    // The system may hand out the port that was free a moment ago again.
    for (int attempt = 0; attempt < 10 && (rawPort_ == 0 || rawPort_ == rfc2217Port_); ++attempt) {
      rawPort_ = FreeTcpPort();
    }
    if (rfc2217Port_ == 0 || rawPort_ == 0 || rfc2217Port_ == rawPort_) return;
    const std::string config = folder_ + "/ser2net.yaml";
    const std::string options = std::string("  options:\n    mdns: false\n    chardelay: ") +
                                (chardelay ? "true" : "false") + "\n";
    std::ofstream(config) << "%YAML 1.1\n---\n"
                          << "connection: &rfc2217\n"
                          << "  accepter: telnet(rfc2217),tcp,127.0.0.1," << rfc2217Port_ << "\n"
                          << "  connector: serialdev," << pair_.A() << ",9600n81,local\n"
                          << options << "connection: &raw\n"
                          << "  accepter: tcp,127.0.0.1," << rawPort_ << "\n"
                          << "  connector: serialdev," << pair_.A() << ",9600n81,local\n"
                          << options;
    log_ = folder_ + "/ser2net.log";
    char* argv[] = {const_cast<char*>("ser2net"),      const_cast<char*>("-n"),
                    const_cast<char*>("-u"),           const_cast<char*>("-c"),
                    const_cast<char*>(config.c_str()), nullptr};
    pid_ = StartChild(argv, log_);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && !Ready() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~TSer2net() { Stop(); }
  TSer2net(const TSer2net&) = delete;
  TSer2net& operator=(const TSer2net&) = delete;

  // Whether ser2net runs and listens at both ports.
  bool Ready() const { return pid_ > 0 && Listening(rfc2217Port_) && Listening(rawPort_); }

  // Whether ser2net holds its end of the line open, as /proc shows: it opens the line for each
  // connection some time after it took it, and what the line carries before is lost. A connection
  // of RFC 2217 finds it open once the line is set; one of raw TCP has nothing to wait for.
  bool HoldsLine() const {
    std::error_code error;
    const std::filesystem::path line = std::filesystem::canonical(pair_.A(), error);
    if (pid_ <= 0 || error) return false;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid_) + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
      if (std::filesystem::read_symlink(fd.path(), error) == line) return true;
    }
    return false;
  }

  // Waits until ser2net holds its line open (HoldsLine), at most 10 s; whether it does.
  bool WaitForLine() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!HoldsLine() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return HoldsLine();
  }

  std::uint16_t Rfc2217Port() const { return rfc2217Port_; }
  std::uint16_t RawPort() const { return rawPort_; }
  // The end of the pair that ser2net opens, and the end of the bus.
  const std::string& Device() const { return pair_.A(); }
  const std::string& Bus() const { return pair_.B(); }
  // What ser2net wrote, for a failure to show.
  std::string Log() const {
    std::ifstream file(log_);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // Ends ser2net, so that the connections to it close, as those of a gateway restarted do.
  void Stop() { EndChild(pid_, SIGTERM); }

 private:
  TPtyPair pair_;
  std::string folder_;
  std::string log_;
  std::uint16_t rfc2217Port_ = 0;
  std::uint16_t rawPort_ = 0;
  pid_t pid_ = -1;
};
