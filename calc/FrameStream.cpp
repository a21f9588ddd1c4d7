#include "calc/FrameStream.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "calc/FrameCalc.h"

namespace {

// The third byte of every frame as it is sent.
constexpr std::uint8_t kSentConstantByte = InvertByte(kConstantByte);

// A length code counts at most 255 bytes, whose sum before the checksum needs at most two bytes.
constexpr std::size_t kMaxChecksumSize = 2;

}  // namespace

std::chrono::microseconds FrameGap(const TSerialSettings& settings) {
  return std::max<std::chrono::microseconds>(BitsTime(kFrameGapBits, settings.BaudRate),
                                             kMinFrameGap);
}

TFrameStream::TFrameStream(const TListCommands& commands, std::chrono::microseconds gap)
    : commands_(commands), gap_(gap) {
  for (std::int32_t i = 0; i < commands.Count(); ++i) {
    const TCommand& command = commands.Items(i);
    const TCodeByte code = ReadCode(command.Msg, TCalcInput::MessageCode);
    if (code.Error) continue;
    std::size_t& size = parameterFrameSize_[InvertByte(code.Byte)];
    // Of two commands with one code, the decoder takes the first.
    if (size == 0) size = kFrameHeaderSize + command.Properties.size();
  }
}

void TFrameStream::Push(std::span<const std::uint8_t> bytes, TBusTime time,
                        std::vector<TStreamEvent>& events) {
  if (bytes.empty()) return;
  Idle(time, events);
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  times_.insert(times_.end(), bytes.size(), time);
  Process(false, events);
  Compact();
  // The time of the last byte matters while bytes are held back, which are the last received.
  if (bytes_.empty() && run_.empty()) {
    last_.reset();
  } else {
    last_ = time;
  }
}

void TFrameStream::Idle(TBusTime now, std::vector<TStreamEvent>& events) {
  if (!last_) return;
  if (now - *last_ >= kResumeWait) Finish(events);
  if (bytes_.empty() && run_.empty()) last_.reset();
}

std::optional<TBusTime> TFrameStream::Deadline() const {
  if (!last_) return std::nullopt;
  return *last_ + kResumeWait;
}

void TFrameStream::Finish(std::vector<TStreamEvent>& events) {
  Process(true, events);
  EndRun(events);
  Compact();
  last_.reset();
}

// Finds frames from begin_ on, one step at a time, until the bytes run out or a step must wait
// for more.
void TFrameStream::Process(bool final, std::vector<TStreamEvent>& events) {
  while (begin_ < bytes_.size() && Step(final, events)) {
  }
}

// Reports what starts at begin_: a frame of a size its first bytes give whose checksum holds, or
// else an unframed byte; where a frame still lacks bytes, a frame after it that ends first. A
// frame that a pause cut short is incomplete once the bytes after the pause fail to complete it,
// or a frame after it ends first. With "final" no more bytes come: what lacks bytes is an
// incomplete frame up to the next pause, or unframed bytes. False when it must wait for more.
bool TFrameStream::Step(bool final, std::vector<TStreamEvent>& events) {
  const std::size_t available = bytes_.size() - begin_;
  if (available < 2 && !final) return false;
  const TSizes sizes = available >= 2 ? SizesAt(begin_) : TSizes{};
  const TMatch match = MatchAt(sizes, available);
  if (match.FrameSize) {
    Take(TStreamEventKind::Frame, {begin_, *match.FrameSize}, events);
    return true;
  }
  // Where the bytes after a pause start, if a pause cut short the frame that starts here.
  const std::optional<std::size_t> cut =
      sizes.Count > 0 ? CutShort(sizes.View().back()) : std::nullopt;
  std::optional<TWindow> after;
  if (match.LacksBytes) after = FirstEndingFrame();
  if (cut && (!match.LacksBytes || final || (after && *cut <= after->Begin))) {
    Take(TStreamEventKind::Incomplete, {begin_, *cut - begin_}, events);
  } else if (after) {
    Skip(after->Begin - begin_, events);
    Take(TStreamEventKind::Frame, *after, events);
  } else if (match.LacksBytes && !final) {
    return false;
  } else if (match.LacksBytes && available >= 3 && bytes_[begin_ + 2] == kSentConstantByte) {
    Take(TStreamEventKind::Incomplete, {begin_, available}, events);
  } else {
    Skip(1, events);
  }
  return true;
}

// Of "sizes" of a frame at begin_, with "available" bytes from there: the first whose bytes have
// all arrived and whose checksum holds, and whether a size before it still lacks bytes.
TFrameStream::TMatch TFrameStream::MatchAt(const TSizes& sizes, std::size_t available) const {
  TMatch match;
  for (const std::size_t size : sizes.View()) {
    if (size > available) {
      match.LacksBytes = true;
    } else if (ChecksumHolds(begin_, size)) {
      match.FrameSize = size;
      break;
    }
  }
  return match;
}

// Where the first pause after begin_ ends, within "size" bytes from begin_, when the frame that
// begins there has its first three bytes before the pause, the third the constant: the start of
// a frame that the pause cut short. None when there is no such pause.
std::optional<std::size_t> TFrameStream::CutShort(std::size_t size) const {
  const std::size_t end = std::min(bytes_.size(), begin_ + size);
  for (std::size_t at = begin_ + 1; at < end; ++at) {
    if (times_[at] - times_[at - 1] < gap_) continue;
    if (at - begin_ < 3 || bytes_[begin_ + 2] != kSentConstantByte) return std::nullopt;
    return at;
  }
  return std::nullopt;
}

void TFrameStream::TSizes::Add(std::size_t size) {
  if (size < kMinFrameSize || std::ranges::find(View(), size) != View().end()) return;
  std::size_t at = Count++;
  for (; at > 0 && Items[at - 1] > size; --at) Items[at] = Items[at - 1];
  Items[at] = size;
}

// The sizes of a frame that starts at "at": by its length code, the byte after it inverted, and
// by the parameters of the command of its message code.
TFrameStream::TSizes TFrameStream::SizesAt(std::size_t at) const {
  TSizes sizes;
  sizes.Add(InvertByte(bytes_[at + 1]));
  if (const std::size_t frameSize = parameterFrameSize_[bytes_[at]]; frameSize > 0) {
    for (std::size_t checksumSize = 1; checksumSize <= kMaxChecksumSize; ++checksumSize) {
      sizes.Add(frameSize + checksumSize);
    }
  }
  return sizes;
}

// Whether the "size" bytes from "at" end with the checksum of the bytes before it.
bool TFrameStream::ChecksumHolds(std::size_t at, std::size_t size) const {
  const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(at);
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i + 1 < size; ++i) sum += first[static_cast<std::ptrdiff_t>(i)];
  // "sum" is that of every byte before the last; each turn moves one more byte to the checksum.
  for (std::size_t checksumSize = 1;
       checksumSize <= kMaxChecksumSize && size - checksumSize >= kFrameHeaderSize;
       ++checksumSize) {
    const TChecksum expected = ChecksumBytes(sum);
    if (expected.Size == checksumSize &&
        std::equal(expected.Bytes.begin(), expected.Bytes.begin() + checksumSize,
                   first + static_cast<std::ptrdiff_t>(size - checksumSize))) {
      return true;
    }
    sum -= first[static_cast<std::ptrdiff_t>(size - checksumSize - 1)];
  }
  return false;
}

// The frame after begin_ whose bytes have all arrived and whose checksum holds that ends first,
// the longer of two that end together; none when there is none. Each frame is checked once.
std::optional<TFrameStream::TWindow> TFrameStream::FirstEndingFrame() {
  std::optional<TWindow> found;
  for (std::size_t at = begin_ + 1; at + 1 < bytes_.size(); ++at) {
    // Held here: a view of a temporary in the loop's head would outlive it.
    const TSizes sizes = SizesAt(at);
    for (const std::size_t size : sizes.View()) {
      const std::size_t end = at + size;
      if (end > bytes_.size() || consumed_ + end <= checkedEnd_) continue;
      if (found && end >= found->Begin + found->Size) continue;
      if (ChecksumHolds(at, size)) found = TWindow{at, size};
    }
  }
  // Where one is found, the frames that end after it are checked again once it is taken.
  if (!found) checkedEnd_ = consumed_ + bytes_.size();
  return found;
}

// Moves "count" bytes from begin_ on to the run of unframed bytes.
void TFrameStream::Skip(std::size_t count, std::vector<TStreamEvent>& events) {
  for (std::size_t i = 0; i < count; ++i, ++begin_) {
    run_.push_back(bytes_[begin_]);
    runTime_ = times_[begin_];
    if (run_.size() == kMaxUnframedRun) EndRun(events);
  }
}

// Reports the run of unframed bytes, if there is one.
void TFrameStream::EndRun(std::vector<TStreamEvent>& events) {
  if (run_.empty()) return;
  TStreamEvent event;
  event.Kind = TStreamEventKind::Unframed;
  event.Time = runTime_;
  event.Bytes = std::exchange(run_, {});
  events.push_back(std::move(event));
}

// Reports the bytes of "window", which starts at begin_, as a frame of "kind", decoded.
void TFrameStream::Take(TStreamEventKind kind, TWindow window, std::vector<TStreamEvent>& events) {
  EndRun(events);
  TStreamEvent event;
  event.Kind = kind;
  event.Time = times_[window.Begin + window.Size - 1];
  event.Bytes.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(window.Begin),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(window.Begin + window.Size));
  const TSizes sizes = window.Size >= 2 ? SizesAt(window.Begin) : TSizes{};
  event.FrameSize =
      kind == TStreamEventKind::Frame || sizes.Count == 0 ? window.Size : sizes.View().back();
  event.Decoded = DecodeFrameBytes(commands_, event.Bytes);
  events.push_back(std::move(event));
  begin_ = window.Begin + window.Size;
}

// Drops the bytes reported from the buffers.
void TFrameStream::Compact() {
  if (begin_ == 0) return;
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(begin_));
  times_.erase(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(begin_));
  consumed_ += begin_;
  begin_ = 0;
}
