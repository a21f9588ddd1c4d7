#pragma once

// The port of the "Serial port" window, worked off the interface thread: a TSerialWorker lives in
// a QThread of its own and owns the port (a TPort that MakePort makes for the address), which it
// opens, writes the frames to send to, with their gaps, and listens to through a TBusListener
// between the writes. The window asks through queued calls (TfrmSerial) and hears back through
// signals that carry plain values: the lines for its log, worded in the window's language
// (ui/BusWords), how far a send has come, and the port's state with a TPortError when it failed. A
// turn listens a moment at most, so that a request is taken within it. Stop, the one call from the
// window's thread, ends what the port is doing at once (opening, reading, writing, waiting for
// bytes to leave), so that the Close asked for next is taken at once.

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "calc/BusTime.h"
#include "calc/FrameStream.h"
#include "calc/PortAddress.h"
#include "calc/SerialSettings.h"
#include "catalog/TListCommands.h"
#include "port/TBusListener.h"
#include "port/TPort.h"
#include "ui/BusWords.h"

Q_DECLARE_METATYPE(TLogLine)
Q_DECLARE_METATYPE(TPortError)
Q_DECLARE_METATYPE(TSerialSettings)

class TSerialWorker : public QObject {
  Q_OBJECT

 public:
  // Decodes against "commands", which must outlive the worker.
  explicit TSerialWorker(const TListCommands& commands);
  ~TSerialWorker() override;

  // The rest runs in the worker's thread, called through QMetaObject::invokeMethod.

  // Opens the port at "address" with "settings" and starts listening: Opened, or Failed with why.
  void Open(const TPortAddress& address, const TSerialSettings& settings);
  // Drops the frames still waiting, reports what the listener holds back and closes the port:
  // Closed. Takes requests again after a Stop.
  void Close();
  // Sends each of "frames" in order, the whole list "repeat" times, "gapMs" milliseconds between
  // two frames; each sent is logged. Ends with SendsDone.
  void Send(const std::vector<std::vector<std::uint8_t>>& frames, int repeat, int gapMs);
  // Drops the frames still waiting to be sent: SendsDone with how many were not sent.
  void CancelSends();
  // Whether what arrives is logged; the port is read all the same, so that a vanished adapter is
  // seen.
  void SetListening(bool on) { listening_ = on; }

  // Ends what the port is doing at once, and what the worker would do next, until the Close that
  // the window asks for after it; the one call from another thread.
  void Stop();

 signals:
  void Opened(const QString& port, const TSerialSettings& settings);
  // The port closed as asked.
  void Closed();
  // Opening failed, or the open port failed and is closed.
  void Failed(const TPortError& error);
  void Logged(const QList<TLogLine>& lines);
  // One more frame has been sent: "sent" of the "total" asked for since the last SendsDone.
  void Progress(int sent, int total);
  // The frames asked for have been sent, or the rest dropped: "sent" of them were, "notSent" were
  // not (a stop, a close, a failure).
  void SendsDone(int sent, int notSent);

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
  // The port, made anew for every Open; the mutex keeps Stop off it while it is replaced.
  std::mutex portMutex_;
  std::unique_ptr<TPort> port_;
  std::atomic<bool> stopping_{false};
  std::unique_ptr<TBusListener> listener_;
  // The frames still to send, in order, the pause between two of them and when the next is due.
  std::deque<std::vector<std::uint8_t>> pending_;
  std::chrono::milliseconds gap_{0};
  TBusTime nextDue_;
  int sent_ = 0;
  int total_ = 0;
  bool listening_ = true;
  bool turnScheduled_ = false;
};
