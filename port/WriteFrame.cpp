/*
 * Writes one frame and drains it under a single deadline, timing both ends.
 */
#include "port/WriteFrame.h"

TFrameWrite WriteFrame(TPort& port, std::span<const std::uint8_t> frame) {
  TFrameWrite write;
  write.Start = TBusClock::now();
  const TBusTime deadline = write.Start + TransmitTime(port.Settings(), frame.size()) + kWriteSlack;
  write.Error = port.Write(frame, deadline);
  // Drain runs only after a write without error, under the same deadline.
  if (!write.Error) write.Error = port.Drain(deadline);
  write.Sent = TBusClock::now();
  return write;
}
