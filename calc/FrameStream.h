#pragma once

// Frames in the bytes that a port receives from the bus, found as the bytes arrive. A frame can
// start only where its third byte is the constant (FA as sent) and its inverted length code, its
// second byte, counts at least the bytes of the smallest frame. Its size is the one that length
// code gives (every byte of the frame with its checksum) or, for a command of the catalogue, the
// one its parameters give (ST_DCT_LOCK's length code is one less than its frame). A frame is taken
// when its checksum holds, or when it is of a known command, with that command's length code and
// the bytes its parameters give, even with a wrong checksum; the decoder of calc/FrameDecode.h then
// says what it is and what is wrong with it, whatever its message code.
//
// A valid frame is never lost to noise: a frame that is not valid is never taken over a valid one
// that starts inside it, and of two valid frames that overlap the first is taken. What is found
// depends on the bytes alone, never on how the port split them into reads, as long as no pause
// falls between them: where more bytes could change it, the stream waits for them. Bytes that
// start no frame are unframed bytes, reported in runs and never dropped; two right after a valid
// frame are said to be likely the controller's own checksum. A pause ends a partial frame, which
// is reported as incomplete.
//
//   bytes with their time of arrival -> TFrameStream -> events: frame, unframed bytes, incomplete
//
// The stream holds at most one partial frame, with the frames that may start inside it, and one
// run of unframed bytes, however long it runs.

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

// How many bytes the RS485 Extension appends to every string with its own checksum option on;
// as many unframed bytes right after a valid frame are said to be likely those.
inline constexpr std::size_t kOwnChecksumSize = 2;

// Returns the pause that ends a partial frame on a line with "settings": the time of
// kFrameGapBits bits at its rate, and at least kMinFrameGap.
std::chrono::microseconds FrameGap(const TSerialSettings& settings);

enum class TStreamEventKind {
  Frame,       // A frame whose checksum holds, or a frame of a known command whose checksum is
               // wrong: Decoded says whether it is valid and what is wrong with it.
  Unframed,    // A run of bytes that start no frame.
  Incomplete,  // The start of a frame (the constant third byte and a length code of at least
               // kMinFrameSize) that a pause or the end of the stream cut short: its bytes up to
               // the pause, or to the next frame.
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
  // Unframed: the run follows a valid frame directly and holds kOwnChecksumSize bytes, as the
  // RS485 Extension appends them with its own checksum option on.
  bool AfterValidFrame = false;
};

// Finds the frames in a stream of bytes, given in pieces with their time of arrival.
class TFrameStream {
 public:
  // Decodes the frames found against "commands", which must outlive the stream; a pause of "gap"
  // or longer between two bytes ends a partial frame.
  TFrameStream(const TListCommands& commands, std::chrono::microseconds gap);

  // Takes "bytes", which arrived at "time", no earlier than the bytes before them, and appends to
  // "events" what they complete, in the order of the stream, after what Idle appends at "time".
  // Of frames that overlap, a valid one is taken before one that is not, else the one that starts
  // first; a valid frame is reported as soon as its last byte has come and nothing before it
  // waits for more.
  void Push(std::span<const std::uint8_t> bytes, TBusTime time,
            std::vector<TStreamEvent>& events);

  // Says that no byte arrived up to "now": once kResumeWait has passed since the last byte,
  // appends to "events" everything held back, as Finish does.
  void Idle(TBusTime now, std::vector<TStreamEvent>& events);

  // When Idle will append what is held back: the time of the last byte plus kResumeWait; none
  // when nothing is held back.
  std::optional<TBusTime> Deadline() const;

  // Ends the stream: appends to "events" every byte held back, as frames that complete, an
  // incomplete frame and unframed bytes.
  void Finish(std::vector<TStreamEvent>& events);

  // How many bytes received are held back, not yet in an event: at most those of one partial
  // frame (255 by its length code) with the valid frames that may start inside it, and a run of
  // unframed bytes shorter than kMaxUnframedRun.
  std::size_t HeldBytes() const { return bytes_.size() - begin_ + run_.size(); }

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
  // What the bytes from an index say of a frame there of a known command, with its length code
  // and the constant third byte.
  struct TKnownFrame {
    bool Pending = false;        // It may be one, but its bytes have not all come.
    std::size_t Size = 0;        // Its size with the checksum its bytes need; 0 for none.
    bool ChecksumHolds = false;  // Whether they end with it: then the frame is valid.
  };
  // Whether a valid frame starts inside a window.
  struct TInside {
    std::optional<std::size_t> Valid{};  // Where the first starts, an index into bytes_.
    bool Pending = false;  // None so far, but a frame that may be valid still lacks bytes.
  };
  // What starts at begin_ where no valid frame does.
  struct TCandidate {
    bool Wait = false;                  // Whether more bytes must come to say.
    std::optional<std::size_t> Size{};  // A frame to take, of this size.
    bool LacksBytes = false;            // A frame that no valid one overlaps lacks bytes.
  };

  void Process(bool final, std::vector<TStreamEvent>& events);
  bool Step(bool final, std::vector<TStreamEvent>& events);
  TCandidate CandidateAt(const TKnownFrame& known, bool final);
  bool NoFrameAt(bool lacksBytes, bool final, std::vector<TStreamEvent>& events);
  bool StartsFrame(std::size_t at) const;
  TKnownFrame KnownFrameAt(std::size_t at) const;
  TInside ValidInside(std::size_t end, bool final);
  std::size_t NextFrame(std::size_t from, std::size_t end) const;
  TSizes SizesAt(std::size_t at) const;
  bool ChecksumHolds(std::size_t at, std::size_t size) const;
  bool PauseInside(std::size_t at, std::size_t size) const;
  std::optional<std::size_t> CutShort(std::size_t size) const;
  void Skip(std::size_t count, std::vector<TStreamEvent>& events);
  void EndRun(std::vector<TStreamEvent>& events);
  void Take(TStreamEventKind kind, TWindow window, std::vector<TStreamEvent>& events);
  void Compact();

  const TListCommands& commands_;
  // By the first byte of a frame as sent: the bytes before the checksum that the parameters of the
  // command of that message code give, or 0 for a code of no command; and its length code.
  std::array<std::size_t, 256> parameterFrameSize_{};
  std::array<std::optional<std::uint8_t>, 256> lengthCode_{};
  std::chrono::microseconds gap_;
  std::vector<std::uint8_t> bytes_;  // Received and not yet reported, from begin_ on.
  std::vector<TBusTime> times_;      // The time of arrival of each of bytes_.
  std::size_t begin_ = 0;
  std::uint64_t consumed_ = 0;  // How many bytes of the stream precede bytes_[0].
  // Places in the stream, counted from its first byte: whether a valid frame starts there is
  // known for every place after begin_ and before validScanned_; the first of them where one
  // does is nextValid_.
  std::uint64_t validScanned_ = 0;
  std::optional<std::uint64_t> nextValid_;
  // Where the last valid frame taken ends, as a place in the stream.
  std::optional<std::uint64_t> validEnd_;
  std::vector<std::uint8_t> run_;    // Unframed bytes not yet reported.
  TBusTime runTime_;              // The time of arrival of the last of them.
  bool runAfterValidFrame_ = false;  // Whether they follow a valid frame directly.
  std::optional<TBusTime> last_;  // The time of arrival of the last byte, while any is held.
};
