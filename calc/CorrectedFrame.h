#pragma once

// The string that a decoded one should have been, for a window that offers it to copy.

#include <optional>

#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"

// Returns the frame of "decoded" as it should be: its command, host, slave and the values of the
// command's parameters encoded afresh, so that the codes, the constant byte and the checksum are
// right and bytes beyond the parameters are dropped. Equal to the string itself when it is valid.
// Nothing when the string cannot be read, names no known command, or is too short to hold both
// addresses and a byte for every parameter.
std::optional<TFrameTexts> CorrectedFrame(const TDecodeResult& decoded);
