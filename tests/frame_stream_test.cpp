#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/BusText.h"
#include "calc/FrameCalc.h"
#include "calc/FrameStream.h"
#include "calc/ResultText.h"
#include "calc/SerialSettings.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/TestVectors.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Kind = TStreamEventKind;

// The time the tests start from; only differences matter.
const TBusTime kStart{};
// The gap of the default line, 9600 baud: 32 bits take 3.3 ms, held at the 20 ms at least.
constexpr std::chrono::microseconds kGap = 20ms;

// The data to send of command "name" with "values" and the default addresses.
Bytes Encoded(const std::string& name, const std::vector<TParamValue>& values = {},
              std::string_view slave = kDefaultSlave) {
  const TCommand& command = *BuiltIn().Find(name);
  std::vector<TParamValue> all = values;
  for (std::size_t i = all.size(); i < command.Properties.size(); ++i) all.push_back(0);
  TCalcResult result = CalcFrame(&command, kDefaultHost, slave, all);
  EXPECT_EQ(result.Outcome, TCalcOutcome::Success) << name;
  return result.Bytes;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// "bytes" with the checksum of them appended, as a transmitter would send a frame of a command
// that the catalogue lacks.
Bytes WithChecksum(Bytes bytes) {
  std::uint64_t sum = 0;
  for (const std::uint8_t byte : bytes) sum += byte;
  const TChecksum checksum = ChecksumBytes(sum);
  bytes.insert(bytes.end(), checksum.View().begin(), checksum.View().end());
  return bytes;
}

// The worked frame with a wrong last checksum byte.
Bytes WrongChecksum() {
  Bytes bytes = kWorkedBytes;
  bytes.back() = 0x5C;
  return bytes;
}

// The worked frame with the message code 7A, of no command, and its own checksum.
Bytes UnknownCommand() {
  Bytes bytes(kWorkedBytes.begin(), kWorkedBytes.end() - 2);
  bytes[0] = InvertByte(0x7A);
  return WithChecksum(bytes);
}

// What an event shows, for comparing.
struct TSeen {
  Kind EventKind = Kind::Frame;
  Bytes EventBytes;

  friend bool operator==(const TSeen&, const TSeen&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TSeen& seen) {
    const char* kinds[] = {"Frame", "Unframed", "Incomplete"};
    return out << kinds[static_cast<int>(seen.EventKind)] << ' ' << ByteGroupText(seen.EventBytes);
  }
};

std::vector<TSeen> Seen(const std::vector<TStreamEvent>& events) {
  std::vector<TSeen> seen;
  for (const TStreamEvent& event : events) seen.push_back({event.Kind, event.Bytes});
  return seen;
}

// Pushes "bytes" in pieces of "piece" bytes, all at one time, then ends the stream.
std::vector<TStreamEvent> InPieces(const Bytes& bytes, std::size_t piece) {
  TFrameStream stream(BuiltIn(), kGap);
  std::vector<TStreamEvent> events;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    const std::size_t count = std::min(piece, bytes.size() - at);
    stream.Push(std::span(bytes).subspan(at, count), kStart, events);
  }
  stream.Finish(events);
  return events;
}

TEST(FrameStreamTest, TheWorkedFrameIsOneValidFrameAtTheTimeOfItsLastByte) {
  TFrameStream stream(BuiltIn(), kGap);
  std::vector<TStreamEvent> events;
  stream.Push(std::span(kWorkedBytes).first(5), kStart, events);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(stream.Deadline(), kStart + kResumeWait);
  stream.Push(std::span(kWorkedBytes).subspan(5), kStart + 2ms, events);

  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Kind, Kind::Frame);
  EXPECT_EQ(events[0].Bytes, kWorkedBytes);
  EXPECT_EQ(events[0].Time, kStart + 2ms);
  EXPECT_EQ(events[0].FrameSize, 13u);
  EXPECT_TRUE(events[0].Decoded.Valid());
  EXPECT_EQ(events[0].Decoded.Command, BuiltIn().Find(kWorkedCommand));
  // Nothing is held back, so no pause is waited for.
  EXPECT_EQ(stream.Deadline(), std::nullopt);
}

// Every command of the catalogue back to back finds every frame in order, valid: also
// ST_DCT_LOCK, whose length code counts one byte less than its frame has.
TEST(FrameStreamTest, EveryCommandBackToBackIsFoundInOrder) {
  Bytes stream;
  std::vector<const TCommand*> sent;
  for (std::int32_t i = 0; i < BuiltIn().Count(); ++i) {
    const TCommand& command = BuiltIn().Items(i);
    const Bytes frame = Encoded(command.MessageName);
    stream.insert(stream.end(), frame.begin(), frame.end());
    sent.push_back(&command);
  }
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, stream.size()}) {
    const std::vector<TStreamEvent> events = InPieces(stream, piece);
    ASSERT_EQ(events.size(), sent.size()) << "pieces of " << piece;
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].Kind, Kind::Frame) << sent[i]->MessageName;
      EXPECT_EQ(events[i].Decoded.Command, sent[i]) << sent[i]->MessageName;
      EXPECT_TRUE(events[i].Decoded.Valid()) << sent[i]->MessageName;
    }
  }
}

struct TStreamCase {
  const char* Name;
  Bytes Stream;
  std::vector<TSeen> Expected;
};

const Bytes kCtrlStop = Encoded("CTRL_POSITION", {3, 3}, "05 00 03");
const Bytes kLock = Encoded("GET_DCT_LOCK");

// The first "count" bytes of "bytes".
Bytes Head(const Bytes& bytes, std::size_t count) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

// The bytes of "bytes" from "at" on.
Bytes From(const Bytes& bytes, std::size_t at) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
}

// An unknown command's frame whose checksum holds over "inside": the message code 7A, a length
// code that counts every byte, the constant, then "inside" in place of addresses and parameters.
Bytes UnknownAround(const Bytes& inside) {
  const std::size_t size = 3 + inside.size() + 2;
  Bytes bytes =
      Joined({{InvertByte(0x7A), InvertByte(static_cast<std::uint8_t>(size)), 0xFA}, inside});
  return WithChecksum(bytes);
}

const TStreamCase kStreamCases[] = {
    {"GarbageBeforeAFrame",
     Joined({{0x00, 0x13, 0x37}, kWorkedBytes}),
     {{Kind::Unframed, {0x00, 0x13, 0x37}}, {Kind::Frame, kWorkedBytes}}},
    // A frame of a known command with its length code and the constant is a frame, not
    // valid, where no frame whose checksum holds starts inside it.
    {"WrongChecksumIsAFrameAndTheNextFrameFound",
     Joined({WrongChecksum(), kCtrlStop}),
     {{Kind::Frame, WrongChecksum()}, {Kind::Frame, kCtrlStop}}},
    {"WrongChecksumOfAnUnknownCommandIsUnframed",
     Joined({Head(UnknownCommand(), 12), {0x00}, kCtrlStop}),
     {{Kind::Unframed, Joined({Head(UnknownCommand(), 12), {0x00}})}, {Kind::Frame, kCtrlStop}}},
    {"WrongChecksumAndLengthCodeIsUnframed",
     Joined({{0x7F, 0xF3}, From(WrongChecksum(), 2)}),
     {{Kind::Unframed, Joined({{0x7F, 0xF3}, From(WrongChecksum(), 2)})}}},
    {"FrameCutShortByAFrameIsUnframed",
     Joined({Head(kCtrlStop, 11), kWorkedBytes}),
     {{Kind::Unframed, Head(kCtrlStop, 11)}, {Kind::Frame, kWorkedBytes}}},
    // Noise never swallows a valid frame: two bytes whose length code and checksum span three
    // frames, a line held low, a frame of no command around a valid one.
    {"NoiseBeforeFramesSwallowsNone",
     Joined({{0x1D, 0xD7}, kLock, kLock, kLock, {0x00, 0x00, 0x00, 0x14, 0x7A}}),
     {{Kind::Unframed, {0x1D, 0xD7}},
      {Kind::Frame, kLock},
      {Kind::Frame, kLock},
      {Kind::Frame, kLock},
      {Kind::Unframed, {0x00, 0x00, 0x00, 0x14, 0x7A}}}},
    {"LineHeldLowIsUnframed",
     Bytes(255, 0x00),
     {{Kind::Unframed, Bytes(kMaxUnframedRun, 0x00)},
      {Kind::Unframed, Bytes(kMaxUnframedRun, 0x00)},
      {Kind::Unframed, Bytes(kMaxUnframedRun, 0x00)},
      {Kind::Unframed, Bytes(255 - 3 * kMaxUnframedRun, 0x00)}}},
    {"ValidFrameInsideAnUnknownOneIsTaken",
     UnknownAround(kWorkedBytes),
     {{Kind::Unframed, Head(UnknownAround(kWorkedBytes), 3)},
      {Kind::Frame, kWorkedBytes},
      {Kind::Unframed, From(UnknownAround(kWorkedBytes), 16)}}},
    {"UnknownFrameAroundNoFrameIsAFrame",
     UnknownAround(Head(kWorkedBytes, 12)),
     {{Kind::Frame, UnknownAround(Head(kWorkedBytes, 12))}}},
    {"InsaneLengthCodeStartsNoFrame",
     WithChecksum({0x7F, 0xFF, 0xFA, 0xFF, 0x00, 0x00, 0xFD, 0xFF, 0xFA, 0xFF, 0xFE}),
     {{Kind::Unframed,
       WithChecksum({0x7F, 0xFF, 0xFA, 0xFF, 0x00, 0x00, 0xFD, 0xFF, 0xFA, 0xFF, 0xFE})}}},
    {"UnknownMessageCodeIsAFrame",
     Joined({UnknownCommand(), kWorkedBytes}),
     {{Kind::Frame, UnknownCommand()}, {Kind::Frame, kWorkedBytes}}},
    {"BytesAfterTheChecksumAreUnframed",
     Joined({kWorkedBytes, {0x65}, kCtrlStop, {0x01, 0x02}}),
     {{Kind::Frame, kWorkedBytes},
      {Kind::Unframed, {0x65}},
      {Kind::Frame, kCtrlStop},
      {Kind::Unframed, {0x01, 0x02}}}},
    {"PartialFrameAtTheEndIsIncomplete",
     Joined({kWorkedBytes, Bytes(kCtrlStop.begin(), kCtrlStop.begin() + 7)}),
     {{Kind::Frame, kWorkedBytes},
      {Kind::Incomplete, Bytes(kCtrlStop.begin(), kCtrlStop.begin() + 7)}}},
    {"PartialFrameAfterGarbageIsIncomplete",
     Joined({{0xFF, 0xFF}, Bytes(kCtrlStop.begin(), kCtrlStop.begin() + 3)}),
     {{Kind::Unframed, {0xFF, 0xFF}},
      {Kind::Incomplete, Bytes(kCtrlStop.begin(), kCtrlStop.begin() + 3)}}},
    // Two bytes, or a third byte other than the constant, start no frame.
    {"TwoBytesAtTheEndAreUnframed",
     Joined({kWorkedBytes, {0x7F, 0xF2}}),
     {{Kind::Frame, kWorkedBytes}, {Kind::Unframed, {0x7F, 0xF2}}}},
    {"NoConstantThirdByteIsUnframed",
     {0x7F, 0xF2, 0x00, 0x01},
     {{Kind::Unframed, {0x7F, 0xF2, 0x00, 0x01}}}},
    // A frame that starts inside a partial one and ends before it would is taken.
    {"FrameInsideAPartialOne",
     Joined({Bytes(kCtrlStop.begin(), kCtrlStop.begin() + 4), kWorkedBytes}),
     {{Kind::Unframed, Bytes(kCtrlStop.begin(), kCtrlStop.begin() + 4)},
      {Kind::Frame, kWorkedBytes}}},
};

class FrameStreamCaseTest : public testing::TestWithParam<TStreamCase> {};

// Whatever the pieces the bytes arrive in, the same events come, and no byte is lost.
TEST_P(FrameStreamCaseTest, GivesTheSameEventsInAnyPieces) {
  const TStreamCase& c = GetParam();
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{5}, c.Stream.size()}) {
    EXPECT_EQ(Seen(InPieces(c.Stream, piece)), c.Expected) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameStreamCaseTest, testing::ValuesIn(kStreamCases), kCaseName);

// A partial frame that nothing follows is incomplete once kResumeWait has passed.
TEST(FrameStreamTest, APartialFrameThatNothingFollowsIsIncomplete) {
  TFrameStream stream(BuiltIn(), kGap);
  std::vector<TStreamEvent> events;
  const std::span<const std::uint8_t> bytes(kWorkedBytes);
  stream.Push(bytes.first(6), kStart, events);
  stream.Idle(kStart + kResumeWait - 1us, events);
  EXPECT_TRUE(events.empty());
  stream.Idle(kStart + kResumeWait, events);

  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Kind, Kind::Incomplete);
  EXPECT_EQ(events[0].Bytes, Bytes(kWorkedBytes.begin(), kWorkedBytes.begin() + 6));
  EXPECT_EQ(events[0].Time, kStart);
  EXPECT_EQ(events[0].FrameSize, 13u);
  EXPECT_EQ(events[0].Decoded.Command, BuiltIn().Find(kWorkedCommand));
  EXPECT_EQ(StreamEventSummary(events[0]), "incomplete frame of CTRL_POSITION: 6 of 13 bytes");
  EXPECT_EQ(stream.Deadline(), std::nullopt);
}

// After a pause, bytes that do not complete the partial frame end it at once: it is incomplete
// up to the pause, and they start afresh.
TEST(FrameStreamTest, APauseEndsAPartialFrameThatTheNextBytesDoNotComplete) {
  for (const Bytes& next : {kCtrlStop, Bytes(kCtrlStop.begin(), kCtrlStop.begin() + 9)}) {
    TFrameStream stream(BuiltIn(), kGap);
    std::vector<TStreamEvent> events;
    const std::span<const std::uint8_t> bytes(kWorkedBytes);
    stream.Push(bytes.first(6), kStart, events);
    stream.Push(next, kStart + kGap, events);
    stream.Finish(events);

    const std::vector<TSeen> seen = Seen(events);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], (TSeen{Kind::Incomplete, Bytes(bytes.begin(), bytes.begin() + 6)}));
    EXPECT_EQ(events[0].Time, kStart);
    EXPECT_EQ(seen[1].EventKind, next == kCtrlStop ? Kind::Frame : Kind::Incomplete);
    EXPECT_EQ(seen[1].EventBytes, next);
  }
}

// A port that hands the rest of a frame over late, after a pause, as a busy system or a USB
// adapter may: the frame whose checksum holds across the pause is one frame.
TEST(FrameStreamTest, AFrameWhoseRestComesLateIsStillAFrame) {
  TFrameStream stream(BuiltIn(), kGap);
  std::vector<TStreamEvent> events;
  const std::span<const std::uint8_t> bytes(kWorkedBytes);
  stream.Push(bytes.first(6), kStart, events);
  stream.Idle(kStart + 3 * kGap, events);
  stream.Push(bytes.subspan(6), kStart + 3 * kGap, events);

  EXPECT_EQ(Seen(events), (std::vector<TSeen>{{Kind::Frame, kWorkedBytes}}));
}

// Pieces of one frame with pauses shorter than the gap between them are one frame.
TEST(FrameStreamTest, ShortPausesInsideAFrameKeepItWhole) {
  TFrameStream stream(BuiltIn(), kGap);
  std::vector<TStreamEvent> events;
  const std::span<const std::uint8_t> bytes(kWorkedBytes);
  stream.Push(bytes.first(4), kStart, events);
  stream.Push(bytes.subspan(4, 4), kStart + kGap - 1ms, events);
  stream.Push(bytes.subspan(8), kStart + 2 * kGap - 2ms, events);

  EXPECT_EQ(Seen(events), (std::vector<TSeen>{{Kind::Frame, kWorkedBytes}}));
}

// Noise is reported in runs of at most kMaxUnframedRun bytes; the rest with its last byte, which
// might start a frame whose rest comes late, once kResumeWait has passed.
TEST(FrameStreamTest, LongNoiseComesInRuns) {
  TFrameStream stream(BuiltIn(), kGap);
  std::vector<TStreamEvent> events;
  const Bytes noise(150, 0xFF);
  stream.Push(noise, kStart, events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Bytes.size(), kMaxUnframedRun);
  EXPECT_EQ(events[1].Bytes.size(), kMaxUnframedRun);
  EXPECT_EQ(stream.Deadline(), kStart + kResumeWait);
  stream.Idle(kStart + kResumeWait - 1us, events);
  EXPECT_EQ(events.size(), 2u);
  stream.Idle(kStart + kResumeWait, events);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].Kind, Kind::Unframed);
  EXPECT_EQ(StreamEventSummary(events[2]), "22 unframed bytes: no frame starts with them");
}

// Frames amid random noise, in random pieces: every byte comes out once, in order.
TEST(FrameStreamTest, NoByteIsLostOrReordered) {
  std::mt19937 random(20240611);
  Bytes stream;
  for (int i = 0; i < 300; ++i) {
    const Bytes frame = Encoded("CTRL_TILT", {i % 16, i % 2, 1 + i % 127});
    stream.insert(stream.end(), frame.begin(), frame.end());
    for (std::uint32_t noise = random() % 4; noise > 0; --noise) {
      stream.push_back(static_cast<std::uint8_t>(random()));
    }
  }
  TFrameStream frames(BuiltIn(), kGap);
  std::vector<TStreamEvent> events;
  for (std::size_t at = 0; at < stream.size();) {
    const std::size_t count = std::min<std::size_t>(1 + random() % 20, stream.size() - at);
    frames.Push(std::span(stream).subspan(at, count), kStart, events);
    at += count;
  }
  frames.Finish(events);

  Bytes out;
  std::size_t found = 0;
  for (const TStreamEvent& event : events) {
    out.insert(out.end(), event.Bytes.begin(), event.Bytes.end());
    if (event.Kind == Kind::Frame && event.Decoded.Valid()) ++found;
  }
  EXPECT_EQ(out, stream);
  // A noise byte never passes for the start of a frame that hides the frame after it.
  EXPECT_EQ(found, 300u);
}

// Every event as a person reads it: its kind, its bytes and what it is in words.
std::vector<std::string> Described(const std::vector<TStreamEvent>& events) {
  std::vector<std::string> lines;
  for (const TStreamEvent& event : events) {
    std::ostringstream line;
    line << TSeen{event.Kind, event.Bytes} << ": " << StreamEventSummary(event);
    lines.push_back(line.str());
  }
  return lines;
}

// A valid frame of a command of the catalogue chosen by "random", with values it chooses.
Bytes RandomFrame(std::mt19937& random) {
  const TCommand& command =
      BuiltIn().Items(static_cast<std::int32_t>(random() % BuiltIn().Count()));
  std::vector<TParamValue> values;
  for (std::size_t i = 0; i < command.Properties.size(); ++i) values.push_back(random() % 256);
  return CalcFrame(&command, kDefaultHost, kDefaultSlave, values).Bytes;
}

// A stream as a bus with several talkers and a bad line may carry it, and where each valid frame
// starts in it.
struct TBusStream {
  Bytes Stream;
  std::vector<std::size_t> Valid;
};

// Makes a TBusStream of "parts" parts from "seed": valid frames of every command, frames with a
// wrong checksum, frames cut short, frames followed by two bytes, runs of noise (random, held low
// or high, bytes that look like a frame's start), and noise whose length code and checksum span
// the valid frames after it, with or without the constant third byte.
TBusStream BusStream(std::uint32_t seed, std::size_t parts) {
  std::mt19937 random(seed);
  const auto byte = [&random] { return static_cast<std::uint8_t>(random()); };
  TBusStream bus;
  Bytes& stream = bus.Stream;
  for (std::size_t part = 0; part < parts; ++part) {
    Bytes frame = RandomFrame(random);
    switch (random() % 10) {
      case 0:
        frame.back() = static_cast<std::uint8_t>(frame.back() + 1 + random() % 255);
        break;
      case 1:
        frame.resize(1 + random() % (frame.size() - 1));
        break;
      case 2:
        frame.push_back(byte());
        frame.push_back(byte());
        break;
      case 3:
        frame = Bytes(random() % 80, random() % 2 == 0 ? 0x00 : 0xFF);
        break;
      case 4:
        frame = {byte(), static_cast<std::uint8_t>(random() % 0xF6), 0xFA};
        break;
      case 5:
        frame.clear();
        for (auto noise = random() % 6; noise > 0; --noise) frame.push_back(byte());
        break;
      case 6: {
        // Two or three bytes, then valid frames and bytes whose sum the last two bytes are, as
        // many as the length code of the second byte counts.
        const std::size_t begin = stream.size();
        stream.push_back(byte());
        stream.push_back(0);
        if (random() % 2 == 0) stream.push_back(0xFA);
        for (auto frames = 1 + random() % 3; frames > 0; --frames) {
          bus.Valid.push_back(stream.size());
          const Bytes inside = RandomFrame(random);
          stream.insert(stream.end(), inside.begin(), inside.end());
        }
        for (auto pad = random() % 8; pad > 0; --pad) stream.push_back(byte());
        stream[begin + 1] = InvertByte(static_cast<std::uint8_t>(stream.size() - begin + 2));
        const Bytes spanning = WithChecksum(From(stream, begin));
        stream.insert(stream.end(), spanning.end() - 2, spanning.end());
        frame.clear();
        break;
      }
      default:
        bus.Valid.push_back(stream.size());
        break;
    }
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  return bus;
}

// The same bytes give the same events however the port hands them over, as long as no pause
// falls between them: a frame, a run of unframed bytes or an incomplete frame is found by what
// the bytes are, never by where a read ended.
TEST(FrameStreamTest, AnySplitOfTheSameBytesGivesTheSameEvents) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    const Bytes stream = BusStream(seed, 60).Stream;
    const std::vector<std::string> whole = Described(InPieces(stream, stream.size()));
    EXPECT_EQ(Described(InPieces(stream, 1)), whole) << "seed " << seed;

    std::mt19937 random(seed);
    TFrameStream frames(BuiltIn(), kGap);
    std::vector<TStreamEvent> events;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t count = std::min<std::size_t>(1 + random() % 40, stream.size() - at);
      frames.Push(std::span(stream).subspan(at, count), kStart, events);
      at += count;
    }
    frames.Finish(events);
    EXPECT_EQ(Described(events), whole) << "seed " << seed;
  }
}

// Every valid frame on the bus is reported, whatever noise, wrong frames or frames cut short
// stand around it, and whatever pieces it arrives in.
TEST(FrameStreamTest, EveryValidFrameInNoiseIsReported) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    const TBusStream bus = BusStream(seed, 60);
    const Bytes& stream = bus.Stream;
    for (const std::size_t piece : {std::size_t{1}, std::size_t{13}, stream.size()}) {
      std::vector<std::size_t> found;
      std::size_t at = 0;
      for (const TStreamEvent& event : InPieces(stream, piece)) {
        if (event.Kind == Kind::Frame && event.Decoded.Valid()) found.push_back(at);
        at += event.Bytes.size();
      }
      for (const std::size_t start : bus.Valid) {
        EXPECT_NE(std::ranges::find(found, start), found.end())
            << "seed " << seed << ", pieces of " << piece << ": the frame at " << start;
      }
    }
  }
}

// A frame of a known command with its length code and the constant third byte whose checksum
// is wrong is shown as that frame, as the check window decodes it: not valid, and why.
TEST(FrameStreamTest, AWrongChecksumIsShownAsItsFrame) {
  Bytes bytes = Encoded("CTRL_POSITION", {7, 3});
  bytes.back() = static_cast<std::uint8_t>(bytes.back() + 1);
  const std::vector<TStreamEvent> events = InPieces(bytes, bytes.size());

  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Kind, Kind::Frame);
  EXPECT_EQ(events[0].FrameSize, bytes.size());
  EXPECT_FALSE(events[0].Decoded.Valid());
  EXPECT_EQ(events[0].Decoded, DecodeFrame(BuiltIn(), ByteGroupText(bytes)));
  EXPECT_TRUE(StreamEventSummary(events[0]).starts_with(
      "CTRL_POSITION channel 7 STOP, host FF FF 00, slave 05 00 02: not "
      "valid: checksum "))
      << StreamEventSummary(events[0]);
}

struct TTrailCase {
  const char* Name;
  Bytes Stream;
  Bytes Trail;       // The run of unframed bytes looked at.
  bool OwnChecksum;  // Whether it is said to be the controller's own checksum.
};

const TTrailCase kTrailCases[] = {
    {"TwoBytesAtTheEnd", Joined({kWorkedBytes, {0xA1, 0xB2}}), {0xA1, 0xB2}, true},
    {"TwoBytesBeforeTheNextFrame",
     Joined({kWorkedBytes, {0xA1, 0xB2}, kCtrlStop}),
     {0xA1, 0xB2},
     true},
    {"OneByte", Joined({kWorkedBytes, {0xA1}, kCtrlStop}), {0xA1}, false},
    {"ThreeBytes", Joined({kWorkedBytes, {0xA1, 0xB2, 0xC3}}), {0xA1, 0xB2, 0xC3}, false},
    {"TwoBytesAfterAFrameNotValid", Joined({WrongChecksum(), {0xA1, 0xB2}}), {0xA1, 0xB2}, false},
    {"TwoBytesAfterAnUnknownCommand",
     Joined({UnknownCommand(), {0xA1, 0xB2}}),
     {0xA1, 0xB2},
     false},
};

class FrameStreamTrailTest : public testing::TestWithParam<TTrailCase> {};

// Two bytes right after a valid frame are what the RS485 Extension appends with its own checksum
// option on: their line says so, as decode says it of such a string.
TEST_P(FrameStreamTrailTest, TwoBytesAfterAValidFrameHintAtTheControllersChecksum) {
  const TTrailCase& c = GetParam();
  for (const std::size_t piece : {std::size_t{1}, c.Stream.size()}) {
    const std::vector<TStreamEvent> events = InPieces(c.Stream, piece);
    const auto trail = std::ranges::find_if(
        events, [](const TStreamEvent& event) { return event.Kind == Kind::Unframed; });
    ASSERT_NE(trail, events.end());
    EXPECT_EQ(trail->Bytes, c.Trail);
    EXPECT_EQ(trail->AfterValidFrame, c.OwnChecksum) << "pieces of " << piece;
    EXPECT_EQ(StreamEventSummary(*trail).find(kOwnChecksumHint) != std::string::npos, c.OwnChecksum)
        << StreamEventSummary(*trail);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameStreamTrailTest, testing::ValuesIn(kTrailCases), kCaseName);

TEST(FrameStreamTest, TwoBytesAfterAValidFrameAreWordedAsDecodeWordsThem) {
  const std::vector<TStreamEvent> events = InPieces(Joined({kWorkedBytes, {0xA1, 0xB2}}), 1);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(StreamEventSummary(events[1]),
            "2 unframed bytes after the checksum of the frame before: the controller's own "
            "checksum option may be switched on");
  const TDecodeResult decoded = DecodeFrameBytes(BuiltIn(), Joined({kWorkedBytes, {0xA1, 0xB2}}));
  ASSERT_EQ(decoded.Problems.size(), 1u);
  EXPECT_TRUE(decoded.Problems[0].Text.ends_with(kOwnChecksumHint)) << decoded.Problems[0].Text;
}

struct TGapCase {
  const char* Name;
  std::int32_t BaudRate;
  std::chrono::microseconds Gap;
};

const TGapCase kGapCases[] = {
    {"Baud1200Is32Bits", 1200, 26667us},
    {"Baud2400IsHeldAt20ms", 2400, 20ms},
    {"Baud115200IsHeldAt20ms", 115200, 20ms},
};

class FrameGapTest : public testing::TestWithParam<TGapCase> {};

TEST_P(FrameGapTest, Is32BitsAndAtLeast20ms) {
  TSerialSettings settings;
  settings.BaudRate = GetParam().BaudRate;
  EXPECT_EQ(FrameGap(settings), GetParam().Gap);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameGapTest, testing::ValuesIn(kGapCases), kCaseName);

struct TSummaryCase {
  const char* Name;
  Bytes Frame;
  const char* Summary;
};

const TSummaryCase kSummaryCases[] = {
    {"Valid", kCtrlStop, "CTRL_POSITION channel 3 STOP, host FF FF 00, slave 05 00 03: valid"},
    {"ValuesInWords", Encoded("CTRL_TILT", {2, 1, 40}),
     "CTRL_TILT channel 2 Tilt - 40, host FF FF 00, slave 05 00 02: valid"},
    {"NoParameters", Encoded("GET_DCT_LOCK"), "GET_DCT_LOCK, host FF FF 00, slave 05 00 02: valid"},
    {"UnknownCommand", UnknownCommand(),
     "unknown command 7A 0 1, host FF FF 00, slave 05 00 02: not valid: unknown message code 7A: "
     "no command has it"},
    {"WrongChecksum", WrongChecksum(),
     "CTRL_POSITION channel 0 UP/ON, host FF FF 00, slave 05 00 02: not valid: checksum 08 5C, "
     "but the frame's bytes add up to 08 5D"},
    {"Warning", Encoded("CTRL_POSITION", {1, 9}),
     "CTRL_POSITION channel 1 9, host FF FF 00, slave 05 00 02: valid, with 1 warning: value 9 of "
     "\"Action\" is none of its options"},
};

class FrameSummaryTest : public testing::TestWithParam<TSummaryCase> {};

TEST_P(FrameSummaryTest, SaysWhatTheFrameIsInOneLine) {
  EXPECT_EQ(FrameSummary(DecodeFrameBytes(BuiltIn(), GetParam().Frame)), GetParam().Summary);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameSummaryTest, testing::ValuesIn(kSummaryCases), kCaseName);

TEST(DecodeFrameBytesTest, DecodesAsTheHexadecimalPairsOfTheSameBytes) {
  const TDecodeResult fromBytes = DecodeFrameBytes(BuiltIn(), WrongChecksum());
  EXPECT_EQ(fromBytes, DecodeFrame(BuiltIn(), ByteGroupText(WrongChecksum())));
  EXPECT_EQ(DecodeFrameBytes(BuiltIn(), {}).Error, TReadError{});
}

}  // namespace
