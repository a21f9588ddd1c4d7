#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "calc/FrameCalc.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "calc/TableSet.h"
#include "calc/TableText.h"
#include "catalog/BuiltInCommands.h"

// One calculation as the window runs it after every keystroke: CTRL_POSITION with the default
// addresses and the values its editors start with (channel 0, action UP/ON).
static void BM_CalcFrameCtrlPosition(benchmark::State& state) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  const TCommand* command = commands.Find("CTRL_POSITION");
  const std::array<TParamValue, 2> values = {0, 1};
  for (auto _ : state) {
    TCalcResult result = CalcFrame(command, kDefaultHost, kDefaultSlave, values);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_CalcFrameCtrlPosition);

// The table of a whole installation as the window and "brelvik-frame table" make it: all fifteen
// commands with their default sets, 429 rows (goal: under 2 ms).
static void BM_TableAllCommands(benchmark::State& state) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  for (auto _ : state) {
    TTable table = CalcTable(DefaultTableCommands(commands, nullptr), kDefaultHost, kDefaultSlave);
    benchmark::DoNotOptimize(table);
  }
  state.SetItemsProcessed(state.iterations() * 429);
}
BENCHMARK(BM_TableAllCommands)->Unit(benchmark::kMicrosecond);

// The same table written as CSV, as "Save as CSV..." and the command line write it.
static void BM_TableAllCommandsAsCsv(benchmark::State& state) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  for (auto _ : state) {
    const TTable table =
        CalcTable(DefaultTableCommands(commands, nullptr), kDefaultHost, kDefaultSlave);
    std::string csv = TableText(table.Rows, TTableFormat::Csv);
    benchmark::DoNotOptimize(csv);
  }
}
BENCHMARK(BM_TableAllCommandsAsCsv)->Unit(benchmark::kMicrosecond);

// A --set of sixty thousand zeros and sixty thousand dashes, which is no value: read in one pass
// (it took 6.7 s when every dash was tried as the one of a range; goal: well under 10 ms).
static void BM_ReadTableSetManyDashes(benchmark::State& state) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  const TCommand& command = *commands.Find("CTRL_POSITION");
  const std::string text = "Action=" + std::string(60000, '0') + std::string(60000, '-');
  for (auto _ : state) {
    TSetReading reading = ReadTableSet(command, text);
    benchmark::DoNotOptimize(reading);
  }
}
BENCHMARK(BM_ReadTableSetManyDashes)->Unit(benchmark::kMicrosecond);

// The same table written as a Loxone Config template with every channel named, as "table --format
// loxone --channel-names" and "Save as Loxone template..." write it (goal: under 5 ms).
static void BM_LoxoneTemplateAllCommands(benchmark::State& state) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  const TTable table =
      CalcTable(DefaultTableCommands(commands, nullptr), kDefaultHost, kDefaultSlave);
  TChannelNames names;
  for (std::size_t i = 0; i < names.size(); ++i)
    names[i] = "Living room blind " + std::to_string(i);
  for (auto _ : state) {
    TLoxoneTemplate result = MakeLoxoneTemplate(table.Rows, names, kDefaultHost, kDefaultSlave, {});
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(table.Rows.size()));
}
BENCHMARK(BM_LoxoneTemplateAllCommands)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
