#pragma once

// brelvik-frame as a process of its own, whose output arrives while it runs: listen, bridge.
// POSIX only; BRELVIK_FRAME_PATH names the program, relative to the folder of the program that
// starts it (BuiltFramePath, tests/CliRun.h). And the lines of listen and send without their
// times, which vary.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/CliRun.h"

extern char** environ;

// The lines of listen's or send's text without the time before the bytes, which varies.
inline std::string WithoutTimes(const std::string& text) {
  static const std::regex kTime("(^|\n) *[0-9]+ ms  ");
  return std::regex_replace(text, kTime, "$1");
}

// brelvik-frame as its own process, its stdout and stderr on pipes read while it runs.
class TFrameProcess {
 public:
  // Starts brelvik-frame with "args", its environment this process's with "environment"
  // ("NAME=value" each) added.
  explicit TFrameProcess(Args args, const std::vector<std::string>& environment = {}) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    args.insert(args.begin(), BuiltFramePath());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~TFrameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }
  TFrameProcess(const TFrameProcess&) = delete;
  TFrameProcess& operator=(const TFrameProcess&) = delete;

  // Reads both pipes until "done" holds or "timeout" passes; whether it held.
  template <typename TDone>
  bool ReadUntil(TDone done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(left)) return done();
    }
    return true;
  }
  // Waits until listen says that it listens: the port is open, and what arrives now is read.
  bool Listening() {
    return ReadUntil([this] { return Err.find("Listening on") != std::string::npos; });
  }
  // Waits until stdout holds "count" lines.
  bool OutLines(std::size_t count) {
    return ReadUntil([&] { return std::ranges::count(Out, '\n') >= static_cast<long>(count); });
  }
  // Reads both pipes to their end and returns the exit code; -1 after "timeout".
  int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    ReadUntil([] { return false; }, timeout);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() >= until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void Signal(int signal) { kill(pid_, signal); }
  pid_t Pid() const { return pid_; }
  void CloseOut() {
    close(out_);
    out_ = -1;
  }

  std::string Out;
  std::string Err;

 private:
  // Reads what either pipe has within "timeout"; false once both have ended.
  bool ReadSome(std::chrono::milliseconds timeout) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) return false;
    if (poll(fds, 2, static_cast<int>(timeout.count())) <= 0) return false;
    bool open = false;
    for (auto [fd, text] : {std::pair{&out_, &Out}, std::pair{&err_, &Err}}) {
      const pollfd& ready = fds[fd == &out_ ? 0 : 1];
      if (*fd >= 0 && (ready.revents & (POLLIN | POLLHUP)) != 0) {
        char buffer[65536];
        const ssize_t got = read(*fd, buffer, sizeof buffer);
        if (got > 0) {
          text->append(buffer, static_cast<std::size_t>(got));
        } else {
          close(*fd);
          *fd = -1;
        }
      }
      open = open || *fd >= 0;
    }
    return open;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};
