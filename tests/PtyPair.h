#pragma once

// Two pseudo-terminals joined by socat, as a cable joins two serial ports: what is written to one
// end is read at the other. The tests of the port and of send and listen open one end as the port
// and write and read the other as the bus would. Linux only.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tests/ChildProcess.h"

// socat with "pty,raw,echo=0,link=A pty,raw,echo=0,link=B" in a folder of its own, or in
// "folder", which stays when the pair goes, so that a new pair stands where an unplugged one
// stood; ended by its pid when the pair goes.
class TPtyPair {
 public:
  explicit TPtyPair(const std::string& folder = {}) {
    if (folder.empty()) {
      char made[] = "/tmp/brelvik-pty.XXXXXX";
      if (mkdtemp(made) == nullptr) return;
      folder_ = made;
      owned_ = true;
    } else {
      folder_ = folder;
    }
    a_ = folder_ + "/a";
    b_ = folder_ + "/b";
    const std::string first = "pty,raw,echo=0,link=" + a_;
    const std::string second = "pty,raw,echo=0,link=" + b_;
    char* argv[] = {const_cast<char*>("socat"), const_cast<char*>(first.c_str()),
                    const_cast<char*>(second.c_str()), nullptr};
    pid_ = StartChild(argv);
    if (pid_ < 0) return;
    // socat makes the links once both terminals are open.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Ready() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~TPtyPair() {
    Stop();
    if (owned_) {
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
  }
  TPtyPair(const TPtyPair&) = delete;
  TPtyPair& operator=(const TPtyPair&) = delete;

  // Whether socat runs and both links stand.
  bool Ready() const {
    return pid_ > 0 && access(a_.c_str(), F_OK) == 0 && access(b_.c_str(), F_OK) == 0;
  }
  const std::string& A() const { return a_; }
  const std::string& B() const { return b_; }

  // Ends socat, so that both ends go away as an unplugged adapter does.
  void Stop() { EndChild(pid_, SIGTERM); }

 private:
  std::string folder_;
  bool owned_ = false;
  std::string a_;
  std::string b_;
  pid_t pid_ = -1;
};

// One end of a pair opened raw, for the test to write and read as the bus would.
class TPtyEnd {
 public:
  explicit TPtyEnd(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    termios settings{};
    if (fd_ >= 0 && tcgetattr(fd_, &settings) == 0) {
      cfmakeraw(&settings);
      tcsetattr(fd_, TCSANOW, &settings);
    }
  }
  ~TPtyEnd() { Close(); }
  TPtyEnd(const TPtyEnd&) = delete;
  TPtyEnd& operator=(const TPtyEnd&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  // Writes every byte of "bytes"; false when it cannot.
  bool Write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t count = write(fd_, bytes.data() + done, bytes.size() - done);
      if (count <= 0) return false;
      done += static_cast<std::size_t>(count);
    }
    return true;
  }

  // How many bytes have come and wait to be read.
  std::size_t Waiting() const {
    int count = 0;
    return ioctl(fd_, FIONREAD, &count) == 0 ? static_cast<std::size_t>(count) : 0;
  }

  // Reads until "count" bytes have come or "timeout" has passed; returns what came.
  std::vector<std::uint8_t> Read(std::size_t count,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::vector<std::uint8_t> bytes;
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (bytes.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      pollfd ready{fd_, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
      std::uint8_t buffer[4096];
      const ssize_t got = read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
      if (got <= 0) break;
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
  }

 private:
  int fd_ = -1;
};
