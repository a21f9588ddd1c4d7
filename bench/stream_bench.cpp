#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/FrameStream.h"
#include "catalog/BuiltInCommands.h"

namespace {

// The bytes a line of 115200 baud carries in a second with 8N1: ten bits a character.
constexpr std::int64_t kBytesPerSecondAt115200 = 115200 / 10;

// A captured stream of "frames" frames of every command of the catalogue in turn, every channel,
// with a noise byte after every 50th, as a bus of several talkers might carry.
std::vector<std::uint8_t> CapturedStream(const TListCommands& commands, std::int64_t frames) {
  std::vector<std::uint8_t> stream;
  std::mt19937 random(7);
  for (std::int64_t i = 0; i < frames; ++i) {
    const TCommand& command = commands.Items(static_cast<std::int32_t>(i % commands.Count()));
    std::vector<TParamValue> values(command.Properties.size(), 0);
    if (!values.empty()) values[0] = static_cast<std::int32_t>(i % 16);
    const TCalcResult result = CalcFrame(&command, kDefaultHost, kDefaultSlave, values);
    stream.insert(stream.end(), result.Bytes.begin(), result.Bytes.end());
    if (i % 50 == 49) stream.push_back(static_cast<std::uint8_t>(random()));
  }
  return stream;
}

// A stream of a bad line: "frames" frames of every command of the catalogue in turn, each after
// up to eight noise bytes, which now and then look like the start of a frame (the constant third
// byte and a length code that reaches over the frames after it).
std::vector<std::uint8_t> NoisyStream(const TListCommands& commands, std::int64_t frames) {
  std::vector<std::uint8_t> stream;
  std::mt19937 random(11);
  const auto byte = [&random] { return static_cast<std::uint8_t>(random()); };
  for (std::int64_t i = 0; i < frames; ++i) {
    for (auto noise = random() % 9; noise > 0; --noise) stream.push_back(byte());
    if (i % 8 == 7) stream.insert(stream.end(), {byte(), byte(), InvertByte(kConstantByte)});
    const TCommand& command = commands.Items(static_cast<std::int32_t>(i % commands.Count()));
    std::vector<TParamValue> values(command.Properties.size(), 0);
    if (!values.empty()) values[0] = static_cast<std::int32_t>(i % 16);
    const TCalcResult result = CalcFrame(&command, kDefaultHost, kDefaultSlave, values);
    stream.insert(stream.end(), result.Bytes.begin(), result.Bytes.end());
  }
  return stream;
}

// Frames the bytes of "stream" in pieces of "piece" bytes, once per iteration of "state", and
// counts the frames and the bytes.
void FrameInPieces(benchmark::State& state, const TListCommands& commands,
                   const std::vector<std::uint8_t>& stream, std::size_t piece) {
  std::vector<TStreamEvent> events;
  std::int64_t frames = 0;
  for (auto _ : state) {
    TFrameStream frameStream(commands, std::chrono::milliseconds(20));
    const TBusTime time{};
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      events.clear();
      frameStream.Push(std::span(stream).subspan(at, std::min(piece, stream.size() - at)), time,
                       events);
      for (const TStreamEvent& event : events) frames += event.Kind == TStreamEventKind::Frame;
      benchmark::DoNotOptimize(events);
    }
    events.clear();
    frameStream.Finish(events);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
  state.SetItemsProcessed(frames);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["x115200"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                     static_cast<double>(stream.size()) /
                                                     static_cast<double>(kBytesPerSecondAt115200),
                                                 benchmark::Counter::kIsRate);
}

}  // namespace

// Framing and decoding a captured stream, in pieces of state.range(1) bytes as a port hands them
// over (goal: at least 100 times the byte rate of 115200 baud, 1.152 MB/s; the counter
// "x115200" says how many times).
static void BM_FrameStream(benchmark::State& state) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  FrameInPieces(state, commands, CapturedStream(commands, state.range(0)),
                static_cast<std::size_t>(state.range(1)));
}
BENCHMARK(BM_FrameStream)->Args({10000, 1})->Args({10000, 64})->Args({10000, 4096});

// The same on a bad line, whose noise holds frames back while it might start one (same goal).
static void BM_FrameNoisyStream(benchmark::State& state) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  FrameInPieces(state, commands, NoisyStream(commands, state.range(0)),
                static_cast<std::size_t>(state.range(1)));
}
BENCHMARK(BM_FrameNoisyStream)->Args({10000, 1})->Args({10000, 64})->Args({10000, 4096});
