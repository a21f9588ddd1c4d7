#pragma once

// Frames in the bytes that a port receives from the bus, found as the bytes arrive. A frame is
// found by its inverted length code, its second byte, which counts every byte of the frame with
// its checksum, and for a command of the catalogue also by the size its parameters give
// (ST_DCT_LOCK's length code is one less than its frame); it is taken when its checksum holds,
// and the decoder of calc/FrameDecode.h then says what it is, whatever its message code. Bytes that
// start no such frame are unframed bytes, reported in runs and never dropped. A pause ends a
// partial frame, which is reported as incomplete.
//
//   bytes with their time of arrival -> TFrameStream -> events: frame, unframed bytes, incomplete
//
// The stream holds at most one partial frame and one run of unframed bytes, however long it runs.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "calc/BusTime.h"
#include "calc/FrameDecode.h"
#include "calc/SerialSettings.h"
#include "catalog/TListCommands.h"

// The fewest bytes a frame takes: its codes and addresses and one byte of checksum.
inline constexpr std::size_t kMinFrameSize = kFrameHeaderSize + 1;

// A partial frame ends with a pause of the time of this many bits at the line's rate...
inline constexpr std::int64_t kFrameGapBits = 32;
// ... and of at least this long: a USB adapter hands its bytes over in packets, up to 16 ms apart
// (the latency timer of FTDI's chips), so that a shorter pause may fall inside a frame. A frame
// that arrives whole is reported at once, whatever the pause; only a partial one waits for it.
inline constexpr std::chrono::milliseconds kMinFrameGap{20};

// After a pause, a partial frame waits this long for the rest of its bytes: a port may hand
// bytes over late when the system is busy, and a frame whose checksum holds across the pause is
// still a frame. Bytes after the pause that do not complete it end it at once.
inline constexpr std::chrono::milliseconds kResumeWait{500};

// The most bytes one event of unframed bytes holds: a longer run is reported in parts, so that a
// stream of noise shows while it lasts. A shorter one is reported before the next frame, or once
// no byte has come for kResumeWait: its last byte might start a frame whose rest comes late.
inline constexpr std::size_t kMaxUnframedRun = 64;

// Returns the pause that ends a partial frame on a line with "settings": the time of
// kFrameGapBits bits at its rate, and at least kMinFrameGap.
std::chrono::microseconds FrameGap(const TSerialSettings& settings);

enum class TStreamEventKind {
  Frame,       // A frame whose checksum holds.
  Unframed,    // A run of bytes that start no frame whose checksum holds.
  Incomplete,  // The start of a frame (a size of at least kMinFrameSize and the constant third
               // byte) that a pause or the end of the stream cut short: its bytes up to the
               // pause.
};

// What the stream found.
struct TStreamEvent {
  TStreamEventKind Kind = TStreamEventKind::Frame;
  TBusTime Time;                    // When its last byte arrived.
  std::vector<std::uint8_t> Bytes;  // As received.
  // Frame: its size; Incomplete: the most bytes it might have had, by its length code or its
  // command's parameters.
  std::size_t FrameSize = 0;
  TDecodeResult Decoded;  // Frame, Incomplete: what DecodeFrameBytes makes of Bytes.
};

// Finds the frames in a stream of bytes, given in pieces with their time of arrival.
class TFrameStream {
 public:
  // Decodes the frames found against "commands", which must outlive the stream; a pause of "gap"
  // or longer between two bytes ends a partial frame.
  TFrameStream(const TListCommands& commands, std::chrono::microseconds gap);

  // Takes "bytes", which arrived at "time", no earlier than the bytes before them, and appends to
  // "events" what they complete, in the order of the stream, after what Idle appends at "time".
  // Of frames that overlap, the one that starts first is taken, or while it still lacks bytes,
  // one that ends before it.
  void Push(std::span<const std::uint8_t> bytes, TBusTime time, std::vector<TStreamEvent>& events);

  // Says that no byte arrived up to "now": once kResumeWait has passed since the last byte,
  // appends to "events" everything held back, as Finish does.
  void Idle(TBusTime now, std::vector<TStreamEvent>& events);

  // When Idle will append what is held back: the time of the last byte plus kResumeWait; none
  // when nothing is held back.
  std::optional<TBusTime> Deadline() const;

  // Ends the stream: appends to "events" every byte held back, as frames that complete, an
  // incomplete frame and unframed bytes.
  void Finish(std::vector<TStreamEvent>& events);

 private:
  struct TWindow {
    std::size_t Begin = 0;  // Index into bytes_.
    std::size_t Size = 0;
  };
  // The sizes a frame may have, in rising order: by its length code and by its command's
  // parameters with a checksum of one or of two bytes.
  struct TSizes {
    std::array<std::size_t, 3> Items{};
    std::size_t Count = 0;

    std::span<const std::size_t> View() const { return {Items.data(), Count}; }
    void Add(std::size_t size);
  };

  // What the sizes of a frame at begin_ give.
  struct TMatch {
    std::optional<std::size_t> FrameSize;  // A size whose checksum holds.
    bool LacksBytes = false;               // A size before it whose bytes have not all come.
  };

  void Process(bool final, std::vector<TStreamEvent>& events);
  bool Step(bool final, std::vector<TStreamEvent>& events);
  TMatch MatchAt(const TSizes& sizes, std::size_t available) const;
  TSizes SizesAt(std::size_t at) const;
  bool ChecksumHolds(std::size_t at, std::size_t size) const;
  std::optional<TWindow> FirstEndingFrame();
  std::optional<std::size_t> CutShort(std::size_t size) const;
  void Skip(std::size_t count, std::vector<TStreamEvent>& events);
  void EndRun(std::vector<TStreamEvent>& events);
  void Take(TStreamEventKind kind, TWindow window, std::vector<TStreamEvent>& events);
  void Compact();

  const TListCommands& commands_;
  // By the first byte of a frame as sent: the bytes before the checksum that the parameters of the
  // command of that message code give, or 0 for a code of no command.
  std::array<std::size_t, 256> parameterFrameSize_{};
  std::chrono::microseconds gap_;
  std::vector<std::uint8_t> bytes_;  // Received and not yet reported, from begin_ on.
  std::vector<TBusTime> times_;      // The time of arrival of each of bytes_.
  std::size_t begin_ = 0;
  std::uint64_t consumed_ = 0;  // How many bytes of the stream precede bytes_[0].
  // Every frame that starts after begin_ and ends at or before this place in the stream has been
  // checked, and its checksum does not hold.
  std::uint64_t checkedEnd_ = 0;
  std::vector<std::uint8_t> run_;  // Unframed bytes not yet reported.
  TBusTime runTime_;               // The time of arrival of the last of them.
  std::optional<TBusTime> last_;   // The time of arrival of the last byte, while any is held.
};
