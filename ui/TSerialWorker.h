#pragma once

// The serial port of the "Serial port" window, worked off the interface thread: a TSerialWorker
// lives in a QThread of its own and owns the TSerialPort, which it opens, writes the frames to
// send to, with their gaps, and listens to through a TBusListener between the writes. The window
// asks through queued calls (TfrmSerial) and hears back through signals that carry plain values:
// the lines for its log, and the port's state with a TPortError when it failed. Interrupt, the one
// call from the window's thread, ends a read at once, so that a request is taken within moments.

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "calc/FrameStream.h"
#include "calc/SerialSettings.h"
#include "catalog/TListCommands.h"
#include "port/TBusListener.h"
#include "port/TSerialPort.h"

// What a line of the log stands for.
enum class TLogKind : std::uint8_t {
  Sent,      // A frame written to the port.
  Valid,     // A frame received whose checksum holds and that decodes as valid.
  Problem,   // A frame received that is not valid, or a frame a pause cut short.
  Unframed,  // Received bytes that start no frame.
};

// One line of the log: when, the bytes, and what they are in one line.
struct TLogLine {
  TLogKind Kind = TLogKind::Sent;
  qint64 Time = 0;                  // Milliseconds since 1970 (UTC).
  std::vector<std::uint8_t> Bytes;  // As sent or received.
  QString Text;                     // What FrameSummary or StreamEventSummary says of them.
};

Q_DECLARE_METATYPE(TLogLine)
Q_DECLARE_METATYPE(TPortError)
Q_DECLARE_METATYPE(TSerialSettings)

// Returns the line of the log for "event", received at "time" (milliseconds since 1970).
TLogLine LogLineOf(const TStreamEvent& event, qint64 time);

class TSerialWorker : public QObject {
  Q_OBJECT

 public:
  // Decodes against "commands", which must outlive the worker.
  explicit TSerialWorker(const TListCommands& commands);
  ~TSerialWorker() override;

  // The rest runs in the worker's thread, called through QMetaObject::invokeMethod.

  // Opens "port" with "settings" and starts listening: Opened, or Failed with why.
  void Open(const QString& port, const TSerialSettings& settings);
  // Drops the frames still waiting, reports what the listener holds back and closes the port:
  // Closed.
  void Close();
  // Sends each of "frames" in order, the whole list "repeat" times, "gapMs" milliseconds between
  // two frames; each sent is logged. Ends with SendsDone.
  void Send(const QList<QByteArray>& frames, int repeat, int gapMs);
  // Drops the frames still waiting to be sent: SendsDone.
  void CancelSends();
  // Whether what arrives is logged; the port is read all the same, so that a vanished adapter is
  // seen.
  void SetListening(bool on) { listening_ = on; }

  // Ends a read in progress at once; the one call from another thread.
  void Interrupt() { port_.Interrupt(); }

 signals:
  void Opened(const QString& port, const TSerialSettings& settings);
  // The port closed as asked.
  void Closed();
  // Opening failed, or the open port failed and is closed.
  void Failed(const TPortError& error);
  void Logged(const QList<TLogLine>& lines);
  // The frames asked for have been sent, or dropped: "sent" of them were.
  void SendsDone(int sent);

 private:
  // One turn of the worker: sends the frames due, then listens until the next is due, something
  // arrives or a moment has passed, and comes back for the next turn through the event loop, so
  // that the window's requests are taken in between.
  void Turn();
  void ScheduleTurn();
  void SendDue();
  void Fail(const TPortError& error);
  void LogEvents(const std::vector<TStreamEvent>& events);

  const TListCommands& commands_;
  TSerialPort port_;
  std::unique_ptr<TBusListener> listener_;
  // The frames still to send, in order, the pause between two of them and when the next is due.
  std::deque<std::vector<std::uint8_t>> pending_;
  std::chrono::milliseconds gap_{0};
  TPortTime nextDue_;
  int sent_ = 0;
  bool listening_ = true;
  bool turnScheduled_ = false;
};
