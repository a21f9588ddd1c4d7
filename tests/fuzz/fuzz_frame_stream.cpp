// Fuzzes TFrameStream, which finds the frames in the bytes received from the bus. The input is
// cut into pieces, each with a pause before it, and pushed as a port hands them over, with an
// idle tick now and then. Every byte lands in exactly one event, in the order received; a frame
// holds its own size of bytes and decodes to them; a run of unframed bytes is never longer than
// the most; times never go back; after the end nothing is held back.

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "calc/FrameStream.h"
#include "calc/SerialSettings.h"
#include "tests/BuiltInCatalog.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  TFrameStream stream(BuiltIn(), FrameGap(TSerialSettings{}));
  std::vector<TStreamEvent> events;
  std::vector<std::uint8_t> pushed;
  TBusTime time{};
  while (input.remaining_bytes() > 0) {
    // A pause of up to 1 s before the piece, in steps that cross the gap and the resume wait.
    time += std::chrono::milliseconds(input.ConsumeIntegralInRange<int>(0, 40) * 25);
    if (input.ConsumeBool()) stream.Idle(time, events);
    const std::vector<std::uint8_t> piece =
        input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(1, 32));
    if (piece.empty()) break;
    stream.Push(piece, time, events);
    pushed.insert(pushed.end(), piece.begin(), piece.end());
  }
  stream.Finish(events);
  FUZZ_CHECK(!stream.Deadline());

  std::vector<std::uint8_t> found;
  TBusTime previous{};
  for (const TStreamEvent& event : events) {
    FUZZ_CHECK(!event.Bytes.empty());
    FUZZ_CHECK(event.Time >= previous);
    previous = event.Time;
    switch (event.Kind) {
      case TStreamEventKind::Frame:
        FUZZ_CHECK(event.Bytes.size() == event.FrameSize);
        FUZZ_CHECK(event.Decoded.Bytes == event.Bytes);
        break;
      case TStreamEventKind::Incomplete:
        FUZZ_CHECK(event.Bytes.size() < event.FrameSize);
        break;
      case TStreamEventKind::Unframed:
        FUZZ_CHECK(event.Bytes.size() <= kMaxUnframedRun);
        break;
    }
    found.insert(found.end(), event.Bytes.begin(), event.Bytes.end());
  }
  FUZZ_CHECK(found == pushed);
  return 0;
}
