/*
 * Keeps the waiting frames in a deque in the order they came, and in busy_ the latest time the bus
 * carried a byte. Due adds the gap to that time, Take pops the front frame once "now" reaches it,
 * and DropOlderThan and Clear discard waiting frames.
 */
#include "cli/BridgeQueue.h"

#include <utility>

TSendQueue::TSendQueue(std::chrono::microseconds gap, std::size_t capacity)
    : gap_(gap), capacity_(capacity) {}

bool TSendQueue::Push(std::vector<std::uint8_t> frame, TBusTime time) {
  if (frames_.size() >= capacity_) return false;
  frames_.push_back({std::move(frame), time});
  return true;
}

void TSendQueue::Heard(TBusTime time) {
  // Only a later time moves busy_, so a late report of an earlier byte cannot make a frame due
  // sooner.
  if (!busy_ || time > *busy_) busy_ = time;
}

std::optional<TBusTime> TSendQueue::Due() const {
  if (frames_.empty()) return std::nullopt;
  // A bus that carried nothing yet is free at once.
  if (!busy_) return TBusTime::min();
  return *busy_ + gap_;
}

std::optional<std::vector<std::uint8_t>> TSendQueue::Take(TBusTime now) {
  const std::optional<TBusTime> due = Due();
  if (!due || now < *due) return std::nullopt;
  std::vector<std::uint8_t> frame = std::move(frames_.front().Frame);
  frames_.pop_front();
  return frame;
}

std::size_t TSendQueue::DropOlderThan(TBusTime time) {
  std::size_t count = 0;
  // The frames are in the order they came.
  while (!frames_.empty() && frames_.front().Came < time) {
    frames_.pop_front();
    ++count;
  }
  return count;
}

std::size_t TSendQueue::Clear() {
  const std::size_t count = frames_.size();
  frames_.clear();
  return count;
}
