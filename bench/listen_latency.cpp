// Times listen from the last byte of a frame written to the bus's end of a pair of
// pseudo-terminals to the line of that frame on listen's standard output, with listen's port at
// the pair's other end and through ser2net in front of it, by RFC 2217 and by raw TCP (goal: a
// median under 20 ms each); then a burst of frames back to back through RFC 2217, every one of
// which listen must decode, in order. A program to run, not a test (needs socat and ser2net):
//
//   build/default/bench/listen_latency [FRAMES] [BURST]
//
// socat joins the pair and ser2net serves it (tests/BusLine.h); brelvik-frame listen runs with its
// output on a pipe (tests/FrameProcess.h), and each frame goes to the bus alone, after a pause of
// 50 ms.

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calc/FrameCalc.h"
#include "catalog/BuiltInCommands.h"
#include "tests/BusLine.h"
#include "tests/FrameProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The values of CTRL_TILT for frame "i": channel, direction and steps, none the same as the next.
std::vector<TParamValue> TiltValues(int i) { return {i % 16, i % 2, 1 + i % 127}; }

// The frame of CTRL_TILT with TiltValues(i).
TCalcResult TiltFrame(const TListCommands& commands, int i) {
  return CalcFrame(commands.Find("CTRL_TILT"), kDefaultHost, kDefaultSlave, TiltValues(i));
}

// Starts listen with "options" on "line"; none when it did not start.
std::unique_ptr<TFrameProcess> StartListen(const TBusLine& line, const Args& options) {
  Args args = {"listen", "--port", line.Port()};
  args.insert(args.end(), options.begin(), options.end());
  auto listen = std::make_unique<TFrameProcess>(args);
  if (!listen->Listening() || !line.Reaches()) {
    std::fprintf(stderr, "listen on %s did not start: %s%s\n", line.Port().c_str(),
                 listen->Err.c_str(), line.Log().c_str());
    return nullptr;
  }
  return listen;
}

// Prints the median latency of "frames" frames through a line of "kind"; whether it met the goal.
bool TimeLatency(const TListCommands& commands, TLineKind kind, const char* way, int frames) {
  TBusLine line(kind);
  if (!line.Ready()) {
    std::fprintf(stderr, "%s: the pair or ser2net did not start: %s\n", way, line.Log().c_str());
    return false;
  }
  const auto listen = StartListen(line, {});
  if (!listen) return false;
  std::vector<double> latencies;
  for (int i = 0; i < frames; ++i) {
    const TCalcResult frame = TiltFrame(commands, i);
    std::this_thread::sleep_for(50ms);
    const std::size_t from = listen->Out.size();
    if (!line.Bus().Write(frame.Bytes)) break;
    const auto written = Clock::now();
    const std::string needle = frame.Frame.DataToSend + '\n';
    if (!listen->ReadUntil([&] { return listen->Out.find(needle, from) != std::string::npos; },
                           5s)) {
      std::fprintf(stderr, "%s: frame %d did not show\n", way, i);
      break;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
  }
  listen->Signal(SIGINT);
  listen->Wait();
  if (latencies.size() != static_cast<std::size_t>(frames)) return false;
  std::ranges::sort(latencies);
  const auto at = [&](double share) {
    return latencies[std::min(
        latencies.size() - 1,
        static_cast<std::size_t>(share * static_cast<double>(latencies.size())))];
  };
  std::printf(
      "%-22s %zu frames: median %.2f ms, 90th percentile %.2f ms, max %.2f ms (goal: median "
      "under 20 ms)\n",
      way, latencies.size(), at(0.5), at(0.9), latencies.back());
  return at(0.5) < 20.0;
}

// Writes "count" frames back to back through RFC 2217 and prints how long listen took for them;
// whether it decoded every one, valid and in order.
bool TimeBurst(const TListCommands& commands, int count) {
  TBusLine line(TLineKind::Rfc2217);
  if (!line.Ready()) return false;
  const auto listen = StartListen(line, {"--json", "--count", std::to_string(count)});
  if (!listen) return false;
  std::vector<std::uint8_t> burst;
  for (int i = 0; i < count; ++i) {
    const std::vector<std::uint8_t> frame = TiltFrame(commands, i).Bytes;
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  const auto start = Clock::now();
  if (!line.Bus().Write(burst)) return false;
  const int exitCode = listen->Wait(60s);
  const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::istringstream lines(listen->Out);
  int index = 0;
  bool inOrder = exitCode == 0;
  for (std::string text; inOrder && std::getline(lines, text); ++index) {
    const nlohmann::json frame = nlohmann::json::parse(text, nullptr, false);
    inOrder = !frame.is_discarded() && frame.value("event", "") == "frame" &&
              frame.value("valid", false) &&
              frame["values"] == nlohmann::json({index % 16, index % 2, 1 + index % 127});
  }
  inOrder = inOrder && index == count;
  std::printf("%-22s %d frames (%zu bytes) back to back: %d decoded in %.0f ms, %s\n",
              "listen, RFC 2217", count, burst.size(), index, took,
              inOrder ? "every one valid and in order" : "LOST OR OUT OF ORDER");
  return inOrder;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  const int burst = argc > 2 ? std::atoi(argv[2]) : 10000;
  TListCommands commands;
  AddBuiltInCommands(commands);
  bool good = TimeLatency(commands, TLineKind::Pty, "listen, pseudo-terminal", frames);
  good = TimeLatency(commands, TLineKind::Rfc2217, "listen, RFC 2217", frames) && good;
  good = TimeLatency(commands, TLineKind::Socket, "listen, raw TCP", frames) && good;
  good = TimeBurst(commands, burst) && good;
  return good ? 0 : 1;
}
