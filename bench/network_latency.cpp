// Times the ports on the network through ser2net (tests/Ser2net.h) in front of a pair of
// pseudo-terminals: from the last byte of a frame written to the bus's end to the last of its
// bytes read from the port, through RFC 2217 and through raw TCP, with ser2net's own wait after
// each character from the line (chardelay, its default) and without it (goal: a median under
// 20 ms); then a burst of frames back to back through RFC 2217 each way, none lost, in order. A
// program to run, not a test (needs socat and ser2net):
//
//   build/default/bench/network_latency [FRAMES] [BURST]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/PortAddress.h"
#include "catalog/BuiltInCommands.h"
#include "port/TRfc2217Port.h"
#include "port/TTcpPort.h"
#include "tests/PtyPair.h"
#include "tests/Ser2net.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<TPort> OpenPort(const std::string& text) {
  TPortAddress address = std::get<TPortAddress>(ReadPortAddress(text));
  std::unique_ptr<TPort> port;
  if (address.Kind == TAddressKind::Rfc2217) {
    port = std::make_unique<TRfc2217Port>(std::move(address));
  } else {
    port = std::make_unique<TTcpPort>(std::move(address));
  }
  if (const auto error = port->Open(TSerialSettings{})) {
    std::fprintf(stderr, "%s: %s\n", text.c_str(), error->Reason.c_str());
    return nullptr;
  }
  return port;
}

// Reads "count" bytes from "port"; their bytes and when the last came, or none.
bool ReadAll(TPort& port, std::size_t count, Bytes& bytes, TBusTime& last) {
  const TBusTime until = TBusClock::now() + 30s;
  std::vector<std::uint8_t> buffer(16384);
  while (bytes.size() < count) {
    const TPortRead read = port.Read(buffer, until);
    if (read.Error || read.Count == 0) return false;
    bytes.insert(bytes.end(), buffer.begin(),
                 buffer.begin() + static_cast<std::ptrdiff_t>(read.Count));
    last = read.Time;
  }
  return true;
}

// The frames of CTRL_TILT on every channel, as listen_latency sends them.
std::vector<Bytes> Frames(std::size_t count) {
  TListCommands commands;
  AddBuiltInCommands(commands);
  const TCommand& command = *commands.Find("CTRL_TILT");
  std::vector<Bytes> frames;
  for (std::size_t i = 0; i < count; ++i) {
    const int n = static_cast<int>(i);
    const std::vector<TParamValue> values = {n % 16, n % 2, 1 + n % 127};
    frames.push_back(CalcFrame(&command, kDefaultHost, kDefaultSlave, values).Bytes);
  }
  return frames;
}

// The median latency of "frames" from the bus to "port", in ms; negative when one was lost.
double Latency(TPort& port, TPtyEnd& bus, const std::vector<Bytes>& frames, double& p90,
               double& most) {
  std::vector<double> latencies;
  for (const Bytes& frame : frames) {
    std::this_thread::sleep_for(20ms);
    if (!bus.Write(frame)) return -1;
    const auto written = TBusClock::now();
    Bytes got;
    TBusTime last;
    if (!ReadAll(port, frame.size(), got, last) || got != frame) return -1;
    latencies.push_back(std::chrono::duration<double, std::milli>(last - written).count());
  }
  std::ranges::sort(latencies);
  p90 = latencies[latencies.size() * 9 / 10];
  most = latencies.back();
  return latencies[latencies.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const std::size_t burstCount = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10000;
  const std::vector<Bytes> frames = Frames(count);
  bool good = true;
  for (const bool chardelay : {true, false}) {
    for (const bool rfc2217 : {true, false}) {
      // A gateway for each: ser2net lets the line go some time after a connection closes.
      TSer2net gateway(chardelay);
      if (!gateway.Ready()) {
        std::fprintf(stderr, "ser2net did not start: %s\n", gateway.Log().c_str());
        return 1;
      }
      TPtyEnd bus(gateway.Bus());
      const std::string text = rfc2217
                                   ? "rfc2217://127.0.0.1:" + std::to_string(gateway.Rfc2217Port())
                                   : "socket://127.0.0.1:" + std::to_string(gateway.RawPort());
      const auto port = OpenPort(text);
      if (!port) return 1;
      double p90 = 0;
      double most = 0;
      const double median = Latency(*port, bus, frames, p90, most);
      if (median < 0) {
        std::fprintf(stderr, "%s: a frame was lost\n", text.c_str());
        return 1;
      }
      std::printf(
          "%-8s chardelay %-3s %zu frames: median %.2f ms, 90th percentile %.2f ms, max %.2f ms "
          "(goal: median under 20 ms)\n",
          rfc2217 ? "RFC 2217" : "raw TCP", chardelay ? "on" : "off", frames.size(), median, p90,
          most);
      good = good && median < 20.0;
    }
  }

  // A burst through RFC 2217, each way.
  TSer2net gateway;
  TPtyEnd bus(gateway.Bus());
  const auto port = OpenPort("rfc2217://127.0.0.1:" + std::to_string(gateway.Rfc2217Port()));
  if (!port) return 1;
  const std::vector<Bytes> burst = Frames(burstCount);
  Bytes all;
  for (const Bytes& frame : burst) all.insert(all.end(), frame.begin(), frame.end());

  auto start = TBusClock::now();
  std::thread writer([&] { bus.Write(all); });
  Bytes got;
  TBusTime last;
  const bool read = ReadAll(*port, all.size(), got, last);
  writer.join();
  const double in = std::chrono::duration<double, std::milli>(TBusClock::now() - start).count();
  const bool inWhole = read && got == all;

  start = TBusClock::now();
  bool written = true;
  for (const Bytes& frame : burst) written = written && !port->Write(frame, TBusClock::now() + 5s);
  const Bytes out = bus.Read(all.size(), 30s);
  const double outTime =
      std::chrono::duration<double, std::milli>(TBusClock::now() - start).count();
  const bool outWhole = written && out == all;
  std::printf(
      "RFC 2217 burst of %zu frames (%zu bytes): line to port %.0f ms, %s; port to line %.0f ms, "
      "%s\n",
      burst.size(), all.size(), in, inWhole ? "all in order" : "LOST OR OUT OF ORDER", outTime,
      outWhole ? "all in order" : "LOST OR OUT OF ORDER");
  return good && inWhole && outWhole ? 0 : 1;
}
