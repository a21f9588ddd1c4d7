#pragma once

// Whether the main window's result area shows a frame, and why not: the one rule of the copy
// button, the copies of the main window and the "Send" of the serial port window, which each say
// it in their words.

#include "calc/FrameCalc.h"

enum class TNoFrame {
  None,          // A frame is shown.
  NoCommand,     // No command is chosen yet.
  CannotEncode,  // The inputs cannot be encoded; the marked field says why.
};

// Why a calculation with "outcome" shows no frame.
inline TNoFrame NoFrameOf(TCalcOutcome outcome) {
  switch (outcome) {
    case TCalcOutcome::Success:
      return TNoFrame::None;
    case TCalcOutcome::NoCommand:
      return TNoFrame::NoCommand;
    case TCalcOutcome::Failure:
      break;
  }
  return TNoFrame::CannotEncode;
}
