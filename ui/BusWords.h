#pragma once

// What passes on the bus, worded for the log of the "Serial port" window in the window's
// language: one line for each frame sent or received, each run of bytes that starts no frame and
// each thing the port did. The core hands over the values (calc/FrameDecode, calc/FrameStream);
// the command line words the same values in English in calc/BusText, and the English words here
// say what it says. The names of the catalogue's commands, parameters and options stay as they
// are in every language.

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <vector>

#include "calc/FrameDecode.h"
#include "calc/FrameStream.h"

// The context of these texts' translations.
class BusWords {
  Q_DECLARE_TR_FUNCTIONS(BusWords)
};

// What a line of the log stands for.
enum class TLogKind : std::uint8_t {
  Sent,        // A frame written to the port.
  Valid,       // A frame received that decodes as valid.
  Problem,     // A frame received that is not valid.
  Incomplete,  // The start of a frame that a pause cut short.
  Unframed,    // Received bytes that start no frame.
  Port,        // The port opened, or closed as asked.
  PortFailed,  // The port failed or went away, and is closed.
};

// One line of the log: when, the bytes, and what they are, in parts that the log lays out (time,
// direction, verdict and command first, the bytes after) and filters by.
struct TLogLine {
  TLogKind Kind = TLogKind::Sent;
  qint64 Time = 0;                  // Milliseconds since 1970 (UTC).
  std::vector<std::uint8_t> Bytes;  // As sent or received; none for the port's lines.
  QString Verdict;    // "valid", "not valid", "incomplete", "no frame"; empty for the port's lines.
  QString What;       // The command with its values, "3 bytes", or what the port did.
  QString Addresses;  // "host FF FF 00, slave 05 00 03", or empty.
  QString Details;    // The problems, the warnings, how much of a frame came; or empty.
  QString Slave;      // The slave address as a user types it, "05 00 03"; empty without one.
};

// The command and values of the readable decode "result": "CTRL_TILT channel 2 Tilt - 40", or
// "unknown command 7A ...".
QString BusValueText(const TDecodeResult& result);

// The addresses of "result" that its bytes hold: "host FF FF 00, slave 05 00 03".
QString BusAddressText(const TDecodeResult& result);

// The verdict on "result": "valid", "valid, with 1 warning" or "not valid".
QString BusVerdictText(const TDecodeResult& result);

// What "problem" of "result" found, from the values of "result": "checksum 5C, but the frame's
// bytes add up to 5D".
QString BusProblemText(const TDecodeResult& result, const TFrameProblem& problem);

// Every problem of "result", or every warning of a valid one, joined by "; "; empty when there is
// none.
QString BusDetailsText(const TDecodeResult& result);

// The verdicts a line can have that are one word or two, for the column they stand in.
QList<QString> BusVerdictWords();

// The line of the log for the frame "decoded" sent at "time" (milliseconds since 1970).
TLogLine SentLogLine(const TDecodeResult& decoded, qint64 time);

// The line of the log for "event", received at "time" (milliseconds since 1970).
TLogLine LogLineOf(const TStreamEvent& event, qint64 time);

// A line of the log of "kind" (Port or PortFailed) that says "text", at "time".
TLogLine PortLogLine(TLogKind kind, const QString& text, qint64 time);
