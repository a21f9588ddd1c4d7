/*
 * Feeds one TFrameStream from the port: each Listen reads with a deadline shortened to the
 * stream's pending pause, pushes the bytes with their arrival time, and lets Idle end a partial
 * frame whose pause has passed.
 */
#include "port/TBusListener.h"

#include <algorithm>
#include <array>

namespace {

// How many bytes one read takes at most: more than a second of 115200 baud holds.
constexpr std::size_t kReadSize = 16384;

}  // namespace

TBusListener::TBusListener(TPort& port, const TListCommands& commands)
    : port_(port), stream_(commands, port.FrameGap()) {}

TListenResult TBusListener::Listen(TBusTime deadline) {
  TListenResult result;
  std::array<std::uint8_t, kReadSize> buffer;
  while (result.Events.empty()) {
    const std::optional<TBusTime> pause = stream_.Deadline();
    // Waiting only until the stream's pause lets Idle close a partial frame on time, even when the
    // caller's deadline is later.
    const TPortRead read = port_.Read(buffer, pause ? std::min(*pause, deadline) : deadline);
    if (read.Count > 0) lastByte_ = read.Time;
    stream_.Push(std::span(buffer).first(read.Count), read.Time, result.Events);
    stream_.Idle(read.Time, result.Events);
    if (read.Error) {
      // Flushed before the error returns, so held-back bytes reach Events.
      stream_.Finish(result.Events);
      result.Error = read.Error;
      return result;
    }
    if (read.Interrupted) {
      result.Interrupted = true;
      return result;
    }
    // Reaching the deadline without an event returns empty Events.
    if (read.Time >= deadline) break;
  }
  return result;
}

std::vector<TStreamEvent> TBusListener::Finish() {
  std::vector<TStreamEvent> events;
  stream_.Finish(events);
  return events;
}
