#pragma once

// The frames that brelvik-frame bridge has to send, in the order they came, each sent only once
// the bus has been quiet for a frame gap: after the last byte the port heard and after the last
// frame it sent, so that a frame never runs into another, nor into an answer. A frame that found
// no such pause for long is dropped rather than sent late: a blind should not move minutes after
// it was asked to. Plain values on the bus clock, with no thread of its own: the bridge keeps it
// under its lock, and the one thread that owns the port takes from it.
//
//   queue.Push(frame, now);                  // a command came
//   queue.Heard(lastByte);                   // the port heard or sent bytes then
//   if (auto frame = queue.Take(now)) ...    // due: write it, then Heard(its end)
//   wait until queue.Due() at most

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "calc/BusTime.h"

class TSendQueue {
 public:
  // A queue that holds at most "capacity" frames, each sent a pause of "gap" after the bus was
  // last busy.
  TSendQueue(std::chrono::microseconds gap, std::size_t capacity);

  // Appends "frame", which came at "time"; false, and nothing kept, when the queue holds
  // "capacity" frames already.
  bool Push(std::vector<std::uint8_t> frame, TBusTime time);

  // Says that the bus carried a byte at "time", heard or sent: the next frame waits a gap after
  // it. An earlier time than one said before changes nothing.
  void Heard(TBusTime time);

  // When the first frame may be sent: a gap after the bus was last busy; none when the queue is
  // empty.
  std::optional<TBusTime> Due() const;

  // Takes the first frame when it is due at "now"; none when it is not, or the queue is empty.
  std::optional<std::vector<std::uint8_t>> Take(TBusTime now);

  // Drops the frames that came before "time"; returns how many.
  std::size_t DropOlderThan(TBusTime time);

  // Drops every frame; returns how many there were.
  std::size_t Clear();

  // Sets the pause to "gap", that of the port as it is open now.
  void SetGap(std::chrono::microseconds gap) { gap_ = gap; }

  std::size_t Size() const { return frames_.size(); }

 private:
  std::chrono::microseconds gap_;
  std::size_t capacity_;
  struct TWaiting {
    std::vector<std::uint8_t> Frame;
    TBusTime Came;
  };
  std::deque<TWaiting> frames_;
  std::optional<TBusTime> busy_;  // When the bus last carried a byte.
};
