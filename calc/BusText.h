#pragma once

// What passes on the bus in words, one line for each frame or run of bytes, for the command line's
// send and listen and the serial port window's log.

#include <string>

#include "calc/FrameDecode.h"
#include "calc/FrameStream.h"

// Returns what the frame of "result", a readable decode, is in one line: its command, its channel
// and its other values in words, its host and slave, then the verdict with every problem, or
// every warning of a valid frame, e.g.
// "CTRL_POSITION channel 3 STOP, host FF FF 00, slave 05 00 03: valid" or
// "unknown command 7A, host FF FF 00, slave 05 00 02: not valid: unknown message code 7A: no
// command has it".
std::string FrameSummary(const TDecodeResult& result);

// Returns what "event", found in the bytes received from the bus, is in one line: of a frame
// what FrameSummary says, "incomplete frame of CTRL_POSITION: 7 of 13 bytes", "3 unframed
// bytes: no frame starts with them", or of two right after a valid frame "2 unframed bytes after
// the checksum of the frame before: " and the hint at the controller's own checksum
// (kOwnChecksumHint), which decode gives of such a string.
std::string StreamEventSummary(const TStreamEvent& event);
