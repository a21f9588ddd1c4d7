#pragma once

// Writing one frame onto the bus, in one place for the command line and the windows: the write
// with its deadline, then the wait until the frame has left the port.
//
//   const TFrameWrite write = WriteFrame(port, frame);
//   if (write.Error) ... say why; else log the frame as sent at write.Sent

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "calc/BusTime.h"
#include "port/TPort.h"

// The time a write may take beyond that of its bytes on the line: the packets of an adapter or a
// network, a busy machine.
inline constexpr std::chrono::seconds kWriteSlack{2};

// What writing a frame gives.
struct TFrameWrite {
  TBusTime Start;                   // When the write began.
  TBusTime Sent;                    // When the frame had left the port, or writing failed.
  std::optional<TPortError> Error;  // Why the frame did not leave; kind Interrupted when asked.
};

// Writes "frame" to the open "port" and waits until it has left: both within the time of its bytes
// on the line with the port's settings and kWriteSlack (TimedOut), or until Interrupt.
TFrameWrite WriteFrame(TPort& port, std::span<const std::uint8_t> frame);
