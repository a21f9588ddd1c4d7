// Fuzzes TFrameStream, which finds the frames in the bytes received from the bus. The input is
// cut into pieces, each with a pause before it, and pushed as a port hands them over, with an
// idle tick now and then. Every byte lands in exactly one event, in the order received; a frame
// holds its own size of bytes and decodes to them; a run of unframed bytes is never longer than
// the most; times never go back; after the end nothing is held back, and while it runs no more
// than one partial frame with the frames that may start inside it and one run of unframed bytes.
// Every valid frame is reported, unless a valid frame that starts before it overlaps it or the
// stream was ended inside it by a pause of kResumeWait; two unframed bytes are said to be the
// controller's own checksum only right after a valid frame. The same pieces without pauses give
// the same events as all the bytes in one piece.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "calc/FrameStream.h"
#include "calc/SerialSettings.h"
#include "tests/BuiltInCatalog.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// The most bytes a length code counts.
constexpr std::size_t kMaxLengthCodeSize = 255;

// The largest frame of the catalogue: codes, addresses, a byte per parameter and a checksum of
// two bytes.
std::size_t LargestFrame() {
  std::size_t largest = 0;
  for (std::int32_t i = 0; i < BuiltIn().Count(); ++i) {
    largest = std::max(largest, kFrameHeaderSize + BuiltIn().Items(i).Properties.size() + 2);
  }
  return largest;
}

// A frame found: where it starts in the stream and its size.
struct TFound {
  std::size_t Begin = 0;
  std::size_t Size = 0;
};

// Every valid frame in "bytes", as the decoder finds them: the bytes from each place with the
// constant third byte, in every size a frame of the catalogue may have, decoded.
std::vector<TFound> ValidFrames(std::span<const std::uint8_t> bytes) {
  static const std::size_t largest = LargestFrame();
  std::vector<TFound> frames;
  for (std::size_t at = 0; at + kMinFrameSize <= bytes.size(); ++at) {
    if (bytes[at + 2] != InvertByte(kConstantByte)) continue;
    for (std::size_t size = kMinFrameSize; size <= largest && at + size <= bytes.size(); ++size) {
      if (DecodeFrameBytes(BuiltIn(), bytes.subspan(at, size)).Valid())
        frames.push_back({at, size});
    }
  }
  return frames;
}

// What an event shows, without its time.
struct TShown {
  TStreamEventKind Kind;
  TBytes Bytes;
  std::size_t FrameSize;
  bool AfterValidFrame;

  friend bool operator==(const TShown&, const TShown&) = default;
};

std::vector<TShown> Shown(const std::vector<TStreamEvent>& events) {
  std::vector<TShown> shown;
  for (const TStreamEvent& event : events) {
    shown.push_back({event.Kind, event.Bytes, event.FrameSize, event.AfterValidFrame});
  }
  return shown;
}

// The events of "pieces" pushed one after the other at one time, without pauses.
std::vector<TShown> WithoutPauses(const std::vector<TBytes>& pieces) {
  TFrameStream stream(BuiltIn(), FrameGap(TSerialSettings{}));
  std::vector<TStreamEvent> events;
  for (const TBytes& piece : pieces) stream.Push(piece, TBusTime{}, events);
  stream.Finish(events);
  return Shown(events);
}

// Checks each event on its own and returns where each starts in the stream.
std::vector<std::size_t> CheckEvents(const std::vector<TStreamEvent>& events) {
  std::vector<std::size_t> begins;
  std::size_t at = 0;
  TBusTime previous{};
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TStreamEvent& event = events[i];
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
        if (event.AfterValidFrame) {
          FUZZ_CHECK(event.Bytes.size() == kOwnChecksumSize);
          FUZZ_CHECK(i > 0 && events[i - 1].Kind == TStreamEventKind::Frame &&
                     events[i - 1].Decoded.Valid());
        }
        break;
    }
    FUZZ_CHECK(event.Kind == TStreamEventKind::Unframed || !event.AfterValidFrame);
    begins.push_back(at);
    at += event.Bytes.size();
  }
  return begins;
}

// Checks that every valid frame of "pushed" is reported as a frame of its own, unless a valid
// frame that starts before it and is reported overlaps it, or it spans one of "flushes", the
// places where a pause of kResumeWait ended the stream.
void CheckValidFrames(const TBytes& pushed, const std::vector<TStreamEvent>& events,
                      const std::vector<std::size_t>& begins,
                      const std::vector<std::size_t>& flushes) {
  std::vector<TFound> reported;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].Kind == TStreamEventKind::Frame && events[i].Decoded.Valid()) {
      reported.push_back({begins[i], events[i].Bytes.size()});
    }
  }
  for (const TFound& frame : ValidFrames(pushed)) {
    const bool flushed = std::ranges::any_of(flushes, [&frame](std::size_t flush) {
      return flush > frame.Begin && flush < frame.Begin + frame.Size;
    });
    if (flushed) continue;
    const bool found = std::ranges::any_of(reported, [&frame](const TFound& other) {
      return (other.Begin == frame.Begin && other.Size == frame.Size) ||
             (other.Begin < frame.Begin && other.Begin + other.Size > frame.Begin);
    });
    FUZZ_CHECK(found);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::size_t mostHeld = kMaxLengthCodeSize + LargestFrame() + kMaxUnframedRun;
  FuzzedDataProvider input(data, size);
  TFrameStream stream(BuiltIn(), FrameGap(TSerialSettings{}));
  std::vector<TStreamEvent> events;
  TBytes pushed;
  std::vector<TBytes> pieces;
  std::vector<std::size_t> flushes;
  TBusTime time{};
  while (input.remaining_bytes() > 0) {
    // A pause of up to 1 s before the piece, in steps that cross the gap and the resume wait.
    const std::chrono::milliseconds pause(input.ConsumeIntegralInRange<int>(0, 40) * 25);
    time += pause;
    if (input.ConsumeBool()) stream.Idle(time, events);
    TBytes piece =
        input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(1, 32));
    if (piece.empty()) break;
    if (pause >= kResumeWait) flushes.push_back(pushed.size());
    stream.Push(piece, time, events);
    FUZZ_CHECK(stream.HeldBytes() < mostHeld);
    pushed.insert(pushed.end(), piece.begin(), piece.end());
    pieces.push_back(std::move(piece));
  }
  stream.Finish(events);
  FUZZ_CHECK(!stream.Deadline());
  FUZZ_CHECK(stream.HeldBytes() == 0);

  const std::vector<std::size_t> begins = CheckEvents(events);
  TBytes found;
  for (const TStreamEvent& event : events) {
    found.insert(found.end(), event.Bytes.begin(), event.Bytes.end());
  }
  FUZZ_CHECK(found == pushed);
  CheckValidFrames(pushed, events, begins, flushes);

  // Without pauses, how the bytes were split into pieces changes nothing.
  FUZZ_CHECK(WithoutPauses(pieces) == WithoutPauses({pushed}));
  return 0;
}
