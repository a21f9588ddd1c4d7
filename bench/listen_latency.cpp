// Times listen from the last byte of a frame written to the other end of a pair of
// pseudo-terminals to the line of that frame on listen's standard output (goal: a median under
// 20 ms). A program to run, not a test:
//
//   build/default/bench/listen_latency [FRAMES] [BRELVIK_FRAME]
//
// socat joins the pair (tests/PtyPair.h); brelvik-frame listen runs on one end with its output
// on a pipe, and each frame goes to the other end alone, after a pause of 50 ms.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "calc/FrameCalc.h"
#include "catalog/BuiltInCommands.h"
#include "tests/PtyPair.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Reads "pipe" until the text read holds "needle" after "from"; false after "timeout".
bool ReadUntil(int pipe, std::string& text, std::size_t from, const std::string& needle,
               std::chrono::milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (text.find(needle, from) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd ready{pipe, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(pipe, buffer, sizeof buffer);
    if (got <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  // BRELVIK_FRAME_PATH is relative to this program's folder.
  std::string program =
      argc > 2
          ? argv[2]
          : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / BRELVIK_FRAME_PATH)
                .lexically_normal()
                .string();
  TPtyPair pair;
  if (!pair.Ready()) {
    std::fprintf(stderr, "socat did not make the pair of pseudo-terminals\n");
    return 1;
  }
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::string port = pair.A();
  char* args[] = {program.data(), const_cast<char*>("listen"), const_cast<char*>("--port"),
                  port.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ) != 0) return 1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  // listen says where it listens once the port is open.
  std::string said;
  if (!ReadUntil(err[0], said, 0, "Listening on", 10s)) {
    std::fprintf(stderr, "listen did not start: %s\n", said.c_str());
    return 1;
  }

  TListCommands commands;
  AddBuiltInCommands(commands);
  TPtyEnd bus(pair.B());
  std::vector<double> latencies;
  std::string text;
  for (int i = 0; i < frames; ++i) {
    const TCommand& command = *commands.Find("CTRL_TILT");
    const std::vector<TParamValue> values = {i % 16, i % 2, 1 + i % 127};
    const TCalcResult frame = CalcFrame(&command, kDefaultHost, kDefaultSlave, values);
    std::this_thread::sleep_for(50ms);
    const std::size_t from = text.size();
    if (!bus.Write(frame.Bytes)) break;
    const auto written = Clock::now();
    if (!ReadUntil(out[0], text, from, frame.Frame.DataToSend + '\n', 5s)) {
      std::fprintf(stderr, "frame %d did not show\n", i);
      break;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
  }
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  if (latencies.empty()) return 1;
  std::ranges::sort(latencies);
  const auto at = [&](double share) {
    return latencies[std::min(
        latencies.size() - 1,
        static_cast<std::size_t>(share * static_cast<double>(latencies.size())))];
  };
  std::printf(
      "%zu frames: median %.2f ms, 90th percentile %.2f ms, max %.2f ms (goal: median "
      "under 20 ms)\n",
      latencies.size(), at(0.5), at(0.9), latencies.back());
  return at(0.5) < 20.0 ? 0 : 1;
}
