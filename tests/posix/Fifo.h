#pragma once

// A FIFO in a folder of its own, for tests of what opens a file: opening a FIFO for reading waits
// until a writer comes. While it lives, a writer comes to every reader within a moment and goes
// at once, so that a program that opens it all the same reads an empty file rather than hanging
// the test.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

class TFifo {
 public:
  TFifo() {
    std::filesystem::create_directories(folder_);
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    writer_ = std::thread([this] {
      while (!done_) {
        // Succeeds only while a reader has it open.
        const int descriptor = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (descriptor >= 0) {
          ++readers_;
          ::close(descriptor);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~TFifo() {
    done_ = true;
    writer_.join();
    std::filesystem::remove_all(folder_);
  }
  TFifo(const TFifo&) = delete;
  TFifo& operator=(const TFifo&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }
  // How many times a reader had it open.
  int Readers() const { return readers_; }

 private:
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("brelvik-fifo-test-" + std::to_string(::getpid()));
  const std::string path_ = (folder_ / "names.fifo").string();
  bool made_ = false;
  std::atomic<bool> done_{false};
  std::atomic<int> readers_{0};
  std::thread writer_;
};
