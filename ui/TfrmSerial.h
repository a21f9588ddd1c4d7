#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

#include "calc/FrameDecode.h"
#include "calc/PortAddress.h"
#include "calc/SerialSettings.h"
#include "catalog/TListCommands.h"
#include "port/TPort.h"
#include "ui/NoFrame.h"
#include "ui/TSerialWorker.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QSpinBox;
class QThread;
class QTimer;
class TSerialLog;

// "Serial port": sends the main window's data to send to the transmitter through a USB-RS485
// adapter and listens to the bus, with a log of every frame sent and received, each received one
// decoded on its line. The port is worked by a TSerialWorker in a thread of its own, so that the
// window never waits for it; a port that fails says why, in the command line's manner, and a port
// that goes away (an adapter unplugged) is closed and can be opened again. Not modal; the main
// window opens it (Ctrl+R), gives it its data to send, and takes a received frame back with "Use
// in calculator". The table window sends its selected rows through the port opened here.
class TfrmSerial : public QDialog {
  Q_OBJECT

 public:
  // Decodes against "commands", which must outlive the window.
  explicit TfrmSerial(const TListCommands& commands, QWidget* parent = nullptr);
  ~TfrmSerial() override;

  // Shows the window beside the main window (the parent) when it opens, and brings it to the
  // front.
  void OpenBesideMain();
  // Takes what the main window's result area shows: its data to send, "bytes" as "dataToSend"
  // writes them, or why it has none.
  void FollowMain(const std::vector<std::uint8_t>& bytes, const QString& dataToSend,
                  TNoFrame noFrame);
  // Sends "frames" in order through the open port, the gap of the window between them.
  void SendFrames(const std::vector<std::vector<std::uint8_t>>& frames);

  // Whether the port is open, and why nothing can be sent through it while it is not.
  bool IsPortOpen() const { return state_ == TPortState::Open; }
  QString ClosedReason() const;
  // Why nothing can be sent while no port is open.
  static QString NoPortReason();

  // Fills the port chooser with the ports of the system, keeping the name typed.
  void btnRefreshClick();
  // Opens the port chosen with the settings chosen.
  void btnOpenClick();
  // Closes the port.
  void btnClosePortClick();
  // Sends the main window's data to send, the repeat count times with the gap between.
  void btnSendClick();
  // Hands the selected received frame to the main window.
  void btnUseInCalculatorClick();
  // Puts the selected lines of the log on the clipboard, in their order.
  void btnCopyClick();
  // Asks for a file and saves the whole log to it.
  void btnSaveLogClick();
  // Saves the whole log to "fileName", one line each, as the log shows them; says why it failed.
  bool SaveLog(const QString& fileName);
  // Empties the log.
  void btnClearClick();
  // The settings chosen.
  TSerialSettings ChosenSettings() const;
  // Takes "lines" for the log, which shows them with the others that come within kLogFlush: one
  // update of the view for a burst of lines, however fast they come.
  void AddLogLines(const QList<TLogLine>& lines);
  // Shows the lines taken and not yet shown at once.
  void FlushLog();

  QLabel* lblPort;
  QComboBox* cbPort;
  QPushButton* btnRefresh;
  QComboBox* cbBaud;
  QComboBox* cbParity;
  QComboBox* cbStopBits;
  QPushButton* btnOpen;
  QPushButton* btnClosePort;
  QLabel* lblPortState;
  QPushButton* btnSend;
  QSpinBox* spinRepeat;
  QSpinBox* spinGap;
  QCheckBox* chkListen;
  // Why "Send" is disabled; empty while it is enabled.
  QLabel* lblSendReason;
  QListView* lvLog;
  QLabel* lblLogCount;
  QPushButton* btnUseInCalculator;
  QPushButton* btnCopy;
  QPushButton* btnSaveLog;
  QPushButton* btnClear;
  QPushButton* btnClose;
  // What the last action did, or why the port failed.
  QLabel* lblStatus;
  TSerialLog* Log;

 signals:
  // "Use in calculator": the main window takes "decoded".
  void UseInCalculator(const TDecodeResult& decoded);
  // The port opened or closed.
  void PortStateChanged(bool open);

 protected:
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  enum class TPortState { Closed, Opening, Open, Closing };

  void MakePortRow();
  void MakeSendRow();
  void MakeLog();
  void MakeButtons();
  void MakeShortcuts();
  void ConnectWorker();
  // Sends "frames", "repeat" times, through the worker.
  void StartSending(const std::vector<std::vector<std::uint8_t>>& frames, int repeat);
  // Has the worker stop what it does and close the port.
  void ClosePort();

  void PortOpened(const QString& port, const TSerialSettings& settings);
  void PortClosed();
  void PortFailed(const TPortError& error);
  void SendsDone(int sent);

  // Shows the state of the port and what can be done.
  void SetState(TPortState state);
  void UpdateButtons();
  void UpdateLogCount();
  void SetStatus(const QString& text, bool error = false);
  // The received frame of the current line of the log, decoded; null when there is none.
  bool CurrentFrame(TDecodeResult& decoded) const;

  const TListCommands& commands_;
  QThread* thread_;
  TSerialWorker* worker_;
  TPortState state_ = TPortState::Closed;
  QString openPort_;
  TPortAddress openAddress_;
  TSerialSettings openSettings_;
  std::vector<std::uint8_t> bytesToSend_;
  QString dataToSend_;
  TNoFrame noFrame_ = TNoFrame::NoCommand;
  bool sending_ = false;
  QString lastFolder_;
  // The lines for the log that wait for logTimer_.
  QList<TLogLine> pendingLines_;
  QTimer* logTimer_;
};
