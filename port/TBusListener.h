#pragma once

// Listening to the bus: reads an open port with a deadline and hands the bytes, with their time
// of arrival, to a TFrameStream, which finds the frames and decodes them. The one loop of both
// front ends: the command line's listen and send --listen, and the worker of a window.
//
//   TBusListener listener(port, commands);
//   while (...) {
//     TListenResult step = listener.Listen(TBusClock::now() + 100ms);
//     show step.Events; stop on step.Error or step.Interrupted
//   }
//   show listener.Finish();

#include <optional>
#include <vector>

#include "calc/FrameStream.h"
#include "catalog/TListCommands.h"
#include "port/TPort.h"

// What one call of Listen gives.
struct TListenResult {
  std::vector<TStreamEvent> Events;  // In the order of the stream.
  bool Interrupted = false;          // TPort::Interrupt ended it.
  // The port failed; Events then hold everything received before, held back bytes included.
  std::optional<TPortError> Error;
};

// Listens on "port", which is open and stays so while the listener lives.
class TBusListener {
 public:
  // Decodes against "commands", a partial frame ending at the port's FrameGap.
  TBusListener(TPort& port, const TListCommands& commands);

  // Reads until something is found, "deadline" passes, the port is interrupted or fails;
  // a partial frame ends at its pause while it waits.
  TListenResult Listen(TBusTime deadline);

  // Ends the listening: returns what is held back.
  std::vector<TStreamEvent> Finish();

  // When the last byte arrived, for a sender that waits until the bus is quiet; none before the
  // first.
  std::optional<TBusTime> LastByte() const { return lastByte_; }

 private:
  TPort& port_;
  TFrameStream stream_;
  std::optional<TBusTime> lastByte_;
};
