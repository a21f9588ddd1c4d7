// Times brelvik-frame bridge between Debian's mosquitto and a socat pair of pseudo-terminals, the
// bus. A program to run, not a test:
//
//   build/default/bench/bridge_latency [COMMANDS] [FRAMES]
//
// 1. A command published on a channel's topic to the last byte of its frame on the bus, one
//    command at a time (goal: a median under 20 ms).
// 2. FRAMES frames written onto the bus back to back to the last of their messages on
//    brelvik/bus, each frame once and in order.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/FrameCalc.h"
#include "catalog/BuiltInCommands.h"
#include "tests/FrameProcess.h"
#include "tests/Mosquitto.h"
#include "tests/PtyPair.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The frame of "name" with "values", as encode gives it with the default addresses.
Bytes Frame(const TListCommands& commands, const char* name, std::vector<TParamValue> values) {
  return CalcFrame(commands.Find(name), kDefaultHost, kDefaultSlave, values).Bytes;
}

// Publishes "count" commands one at a time and prints the times to the last byte on the bus.
bool TimeCommands(const TListCommands& commands, TMqttProbe& probe, TPtyEnd& bus,
                  TFrameProcess& bridge, int count) {
  std::vector<double> times;
  const char* payloads[] = {"OPEN", "CLOSE", "STOP"};
  for (int i = 0; i < count; ++i) {
    const int action = i % 3;
    const Bytes expected = Frame(commands, "CTRL_POSITION", {3, action + 1});
    const auto start = Clock::now();
    probe.Publish("brelvik/050002/3/set", payloads[action]);
    if (bus.Read(expected.size(), 5s) != expected) {
      std::fprintf(stderr, "command %d: not the frame of %s on the bus\n", i, payloads[action]);
      return false;
    }
    times.push_back(Milliseconds(Clock::now() - start));
    // Past the bridge's frame gap, so that each command is timed alone; what the bridge logs is
    // read meanwhile, so that its pipe never fills.
    bridge.ReadUntil([] { return false; }, 30ms);
  }
  std::ranges::sort(times);
  std::printf("command published -> last byte on the bus, %d commands:\n", count);
  std::printf("  median %.2f ms, 90th percentile %.2f ms, min %.2f ms, max %.2f ms\n",
              times[times.size() / 2], times[times.size() * 9 / 10], times.front(), times.back());
  return true;
}

// Writes "count" different frames onto the bus at once and waits until each is on brelvik/bus.
bool TimeBurst(const TListCommands& commands, TMqttProbe& probe, TPtyEnd& bus, int count) {
  Bytes stream;
  std::vector<Bytes> frames;
  for (int i = 0; i < count; ++i) {
    // CTRL_TILT of every channel, direction and tilting value: no two alike.
    frames.push_back(Frame(commands, "CTRL_TILT", {i % 16, (i / 16) % 2, 1 + (i / 32) % 127}));
    stream.insert(stream.end(), frames.back().begin(), frames.back().end());
  }
  const std::size_t before = probe.Payloads("brelvik/bus").size();
  const auto start = Clock::now();
  if (!bus.Write(stream)) return false;
  const bool all = probe.WaitFor(
      [&](const auto& heard) {
        return TMqttProbe::PayloadsOf(heard, "brelvik/bus").size() >= before + frames.size();
      },
      60s);
  const double took = Milliseconds(Clock::now() - start);
  const std::vector<std::string> published = probe.Payloads("brelvik/bus");
  std::size_t inOrder = 0;
  for (std::size_t i = 0; i < frames.size() && before + i < published.size(); ++i) {
    const nlohmann::json event = nlohmann::json::parse(published[before + i]);
    if (event["event"] == "frame" && event["valid"] == true &&
        event["bytes"].get<Bytes>() == frames[i]) {
      ++inOrder;
    }
  }
  std::printf(
      "%d frames back to back (%zu bytes) -> brelvik/bus: %zu messages in %.1f ms, "
      "%zu of them the frames in order%s\n",
      count, stream.size(), published.size() - before, took, inOrder,
      all && inOrder == frames.size() ? "" : " (MISSING)");
  return all && inOrder == frames.size();
}

}  // namespace

int main(int argc, char** argv) {
  const int commandCount = argc > 1 ? std::atoi(argv[1]) : 200;
  const int frameCount = argc > 2 ? std::atoi(argv[2]) : 1000;
  TListCommands commands;
  AddBuiltInCommands(commands);
  TTempFolder folder;
  const std::string names = folder.Write("names.txt", "3,Living room\n");
  TMosquitto broker;
  TPtyPair pair;
  if (!broker.Running() || !pair.Ready()) {
    std::fprintf(stderr, "mosquitto or socat did not start\n");
    return 1;
  }
  TPtyEnd bus(pair.B());
  TMqttProbe probe(broker.Port());
  TFrameProcess bridge(
      {"bridge", "--port", pair.A(), "--mqtt", broker.Url(), "--channel-names", names});
  if (!probe.Ready() || !probe.WaitForLast("brelvik/bridge/state", "online")) {
    bridge.ReadUntil([] { return false; }, 1s);
    std::fprintf(stderr, "the bridge did not come online: %s\n", bridge.Err.c_str());
    return 1;
  }
  bool ok = TimeCommands(commands, probe, bus, bridge, commandCount);
  ok = TimeBurst(commands, probe, bus, frameCount) && ok;
  return ok ? 0 : 1;
}
