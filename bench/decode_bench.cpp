#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "calc/FrameDecode.h"
#include "catalog/BuiltInCommands.h"
#include "cli/FrameCli.h"

// One decode of the Loxone string that the calculator gives for CTRL_POSITION with the default
// addresses and the values its editors start with: the string an installer pastes to check it.
static void BM_DecodeFrameLoxone(benchmark::State& state) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  constexpr std::string_view kLoxone = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)";
  for (auto _ : state) {
    TDecodeResult result = DecodeFrame(commands, kLoxone);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_DecodeFrameLoxone);

namespace {

// A stream buffer that takes every character and keeps none, as a fast reader would.
class TDiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// "lines" lines of standard input, each the Loxone string of the worked example.
std::string LoxoneLines(std::int64_t lines) {
  constexpr std::string_view kLine = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)";
  std::string input;
  input.reserve(static_cast<std::size_t>(lines) * (kLine.size() + 1));
  for (std::int64_t i = 0; i < lines; ++i) (input += kLine) += '\n';
  return input;
}

// brelvik-frame decode over many lines of standard input, with or without --json, as a script
// pipes a file of strings through it: read, decode and write line by line (goal: 10^6 lines in
// under 3 s, i.e. more than 333k lines a second).
void DecodeManyLines(benchmark::State& state, const std::vector<std::string>& args) {
  const std::string input = LoxoneLines(state.range(0));
  TDiscardingBuffer discarded;
  std::ostream out(&discarded);
  std::ostringstream err;
  for (auto _ : state) {
    std::istringstream in(input);
    const int code = RunFrameCli(args, in, out, err);
    if (code != 0) state.SkipWithError("decode failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

static void BM_DecodeManyLines(benchmark::State& state) { DecodeManyLines(state, {"decode"}); }
BENCHMARK(BM_DecodeManyLines)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_DecodeManyLinesJson(benchmark::State& state) {
  DecodeManyLines(state, {"decode", "--json"});
}
BENCHMARK(BM_DecodeManyLinesJson)->Arg(100000)->Unit(benchmark::kMillisecond);
