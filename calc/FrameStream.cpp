#include "calc/FrameStream.h"

#include <algorithm>
#include <iterator>
#include <numeric>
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
    const std::uint8_t first = InvertByte(code.Byte);
    // Of two commands with one code, the decoder takes the first.
    if (parameterFrameSize_[first] != 0) continue;
    parameterFrameSize_[first] = kFrameHeaderSize + command.Properties.size();
    const TCodeByte length = ReadCode(command.Len, TCalcInput::LengthCode);
    if (!length.Error) lengthCode_[first] = length.Byte;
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

// Reports what starts at begin_. A valid frame is taken before anything else. Else the first size
// the first bytes give whose checksum holds, or else a frame of a known command with its length
// code whose checksum is wrong and that no pause cuts; either only where no valid frame starts
// inside it, which it would swallow. Else an incomplete frame, if a pause or the end cut one short
// there, or an unframed byte. With "final" no more bytes come. False when it must wait for more.
bool TFrameStream::Step(bool final, std::vector<TStreamEvent>& events) {
  if (bytes_.size() - begin_ < 3) {
    if (!final) return false;
    Skip(1, events);
    return true;
  }
  if (!StartsFrame(begin_)) {
    Skip(1, events);
    return true;
  }
  const TKnownFrame known = KnownFrameAt(begin_);
  if (known.Size > 0 && known.ChecksumHolds) {
    Take(TStreamEventKind::Frame, {begin_, known.Size}, events);
    return true;
  }
  if (known.Pending && !final) return false;
  const TCandidate candidate = CandidateAt(known, final);
  if (candidate.Wait) return false;
  if (candidate.Size) {
    Take(TStreamEventKind::Frame, {begin_, *candidate.Size}, events);
    return true;
  }
  return NoFrameAt(candidate.LacksBytes, final, events);
}

// Of the frames that may start at begin_, where no valid frame does: the first size whose checksum
// holds, else the known frame "known" with a wrong checksum, when no pause falls inside it; each
// only where no valid frame starts inside it.
TFrameStream::TCandidate TFrameStream::CandidateAt(const TKnownFrame& known, bool final) {
  TCandidate candidate;
  const std::size_t available = bytes_.size() - begin_;
  const TSizes sizes = SizesAt(begin_);
  for (const std::size_t size : sizes.View()) {
    const bool complete = size <= available;
    if (complete && !ChecksumHolds(begin_, size)) continue;
    const TInside inside = ValidInside(begin_ + size, final);
    if (inside.Valid) continue;
    if (inside.Pending || (!complete && !final)) return {.Wait = true};
    if (complete) return {.Size = size};
    candidate.LacksBytes = true;
  }
  if (known.Size > 0 && !known.Pending && !PauseInside(begin_, known.Size)) {
    const TInside inside = ValidInside(begin_ + known.Size, final);
    if (inside.Pending) return {.Wait = true};
    if (!inside.Valid) return {.Size = known.Size};
  }
  return candidate;
}

// Reports begin_, where a frame may start but none is taken: an incomplete frame up to the pause
// that cut it short, or with "final" and "lacksBytes" up to the end, in either case up to the
// next frame before them; else an unframed byte. A frame before the pause cut it short rather
// than the pause: the bytes up to that frame are unframed. False when it must wait for more.
bool TFrameStream::NoFrameAt(bool lacksBytes, bool final, std::vector<TStreamEvent>& events) {
  const std::optional<std::size_t> cut = CutShort(SizesAt(begin_).View().back());
  if (!cut && !lacksBytes) {
    Skip(1, events);
    return true;
  }
  const std::size_t end = cut.value_or(bytes_.size());
  const TInside inside = ValidInside(end, final);
  if (inside.Pending) return false;
  const std::size_t next = NextFrame(begin_ + 1, inside.Valid.value_or(end));
  // A frame starts with three bytes, the third the constant.
  if ((cut && next < *cut) || next - begin_ < 3) {
    Skip(next - begin_, events);
  } else {
    Take(TStreamEventKind::Incomplete, {begin_, next - begin_}, events);
  }
  return true;
}

// Whether a frame may start at "at", whose third byte has come: its third byte is the constant
// and its length code counts at least the bytes of the smallest frame.
bool TFrameStream::StartsFrame(std::size_t at) const {
  return bytes_[at + 2] == kSentConstantByte && InvertByte(bytes_[at + 1]) >= kMinFrameSize;
}

// What the bytes from "at" say of a frame there of a known command with its length code and the
// constant third byte: its size, by the command's parameters and the checksum their bytes need,
// and whether it ends with that checksum.
TFrameStream::TKnownFrame TFrameStream::KnownFrameAt(std::size_t at) const {
  const std::size_t available = bytes_.size() - at;
  const std::uint8_t first = bytes_[at];
  const std::size_t frameSize = parameterFrameSize_[first];
  if (frameSize == 0) return {};
  if (available < 3) return {.Pending = true};
  if (lengthCode_[first] != InvertByte(bytes_[at + 1]) || bytes_[at + 2] != kSentConstantByte) {
    return {};
  }
  if (available < frameSize) return {.Pending = true};
  const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(at);
  const auto end = begin + static_cast<std::ptrdiff_t>(frameSize);
  const TChecksum checksum = ChecksumBytes(std::accumulate(begin, end, std::uint64_t{0}));
  if (available < frameSize + checksum.Size) return {.Pending = true};
  return {.Size = frameSize + checksum.Size,
          .ChecksumHolds = std::ranges::equal(
              checksum.View(), std::span(bytes_).subspan(at + frameSize, checksum.Size))};
}

// Whether a valid frame starts after begin_ and before "end", an index into bytes_ that may lie
// beyond them: the first that does, or that one may, whose bytes have not all come. With "final"
// none comes, and a frame that lacks bytes is none. Each place is looked at once.
TFrameStream::TInside TFrameStream::ValidInside(std::size_t end, bool final) {
  const std::uint64_t first = consumed_ + begin_ + 1;
  if (nextValid_ && *nextValid_ < first) nextValid_.reset();
  validScanned_ = std::max(validScanned_, first);
  const std::uint64_t stop = consumed_ + std::min(end, bytes_.size());
  for (; !nextValid_ && validScanned_ < stop; ++validScanned_) {
    const TKnownFrame known = KnownFrameAt(validScanned_ - consumed_);
    if (known.Pending && !final) return {.Pending = true};
    if (known.ChecksumHolds) nextValid_ = validScanned_;
  }
  if (nextValid_) {
    if (*nextValid_ >= consumed_ + end) return {};
    return {.Valid = *nextValid_ - consumed_};
  }
  // The places beyond the bytes received are still to come.
  return {.Pending = !final && end > bytes_.size()};
}

// The first index from "from" on and before "end" where a frame starts whose bytes have all come:
// one whose checksum holds, or a known frame that no pause cuts; "end" when there is none.
std::size_t TFrameStream::NextFrame(std::size_t from, std::size_t end) const {
  for (std::size_t at = from; at < end && at + 3 <= bytes_.size(); ++at) {
    if (!StartsFrame(at)) continue;
    const TKnownFrame known = KnownFrameAt(at);
    if (known.Size > 0 && (known.ChecksumHolds || !PauseInside(at, known.Size))) return at;
    // Held here: a view of a temporary in the loop's head would outlive it.
    const TSizes sizes = SizesAt(at);
    for (const std::size_t size : sizes.View()) {
      if (at + size <= bytes_.size() && ChecksumHolds(at, size)) return at;
    }
  }
  return end;
}

// Whether a pause ends a partial frame between two of the "size" bytes from "at".
bool TFrameStream::PauseInside(std::size_t at, std::size_t size) const {
  for (std::size_t i = at + 1; i < at + size; ++i) {
    if (times_[i] - times_[i - 1] >= gap_) return true;
  }
  return false;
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

// Moves "count" bytes from begin_ on to the run of unframed bytes.
void TFrameStream::Skip(std::size_t count, std::vector<TStreamEvent>& events) {
  for (std::size_t i = 0; i < count; ++i, ++begin_) {
    if (run_.empty()) runAfterValidFrame_ = validEnd_ == consumed_ + begin_;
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
  event.AfterValidFrame = runAfterValidFrame_ && run_.size() == kOwnChecksumSize;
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
  begin_ = window.Begin + window.Size;
  if (kind == TStreamEventKind::Frame && event.Decoded.Valid()) validEnd_ = consumed_ + begin_;
  events.push_back(std::move(event));
}

// Drops the bytes reported from the buffers.
void TFrameStream::Compact() {
  if (begin_ == 0) return;
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(begin_));
  times_.erase(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(begin_));
  consumed_ += begin_;
  begin_ = 0;
}
