#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <variant>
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
class QFile;
class QLabel;
class QListView;
class QPushButton;
class QSpinBox;
class QThread;
class QTimer;
class TSerialLog;
class TSerialLogFilter;

// "Serial port": sends the main window's data to send to the transmitter through a USB-RS485
// adapter or a gateway on the network and listens to the bus, with a log of every frame sent and
// received, each received one decoded on its line. The port field takes a device's name or a
// gateway's address (rfc2217://HOST:PORT, socket://HOST:PORT, /dev/tcp/HOST/PORT), read as it is
// typed: what is wrong with one stands below it until it is mended. The port is worked by a
// TSerialWorker in a thread of its own, so that the window never waits for it; a port that fails
// says why, in the command line's manner, and a port that goes away (an adapter unplugged, a
// connection closed) is closed and can be opened again. "Send" becomes "Stop" while frames are
// being sent and says how many have gone. The log says what the port did too; it follows the
// newest line while it is scrolled to the end, shows one kind of line or one slave, pauses, and
// writes every line to a file as it comes where asked. Not modal; the main window opens it
// (Ctrl+R), gives it its data to send, and takes a received frame back with "Use in calculator".
// The table window sends its selected rows through the port opened here. The port and the line
// settings last opened are kept between runs (QSettings), the only thing the calculator keeps.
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
  // Sends "frames" in order through the open port, the gap of the window between them; returns
  // what became of them for the sender's status: queued behind a send in progress, or handed on.
  QString SendFrames(const std::vector<std::vector<std::uint8_t>>& frames);
  // Whether frames are being sent.
  bool IsSending() const { return sending_; }

  // Whether the port is open, and why nothing can be sent through it while it is not.
  bool IsPortOpen() const { return state_ == TPortState::Open; }
  QString ClosedReason() const;
  // Why nothing can be sent while no port is open.
  static QString NoPortReason();

  // Fills the port chooser with the ports of the system, keeping the name typed.
  void btnRefreshClick();
  // Reads the port field: says what is wrong with an address below it, and enables the settings of
  // the line where they reach it (not for raw TCP, whose gateway keeps its own).
  void cbPortChange();
  // Opens the port chosen with the settings chosen.
  void btnOpenClick();
  // Closes the port, or stops it opening.
  void btnClosePortClick();
  // Sends the main window's data to send, the repeat count times with the gap between; while
  // frames are being sent, stops them.
  void btnSendClick();
  // Hands the selected received frame to the main window.
  void btnUseInCalculatorClick();
  // Puts the selected lines of the log on the clipboard, in their order.
  void btnCopyClick();
  // Asks for a file and saves the whole log to it.
  void btnSaveLogClick();
  // Saves the whole log to "fileName" after a header (date, port, settings), one line each, as
  // the log shows them; says why it failed.
  bool SaveLog(const QString& fileName);
  // The name "Save log..." suggests, with the date and time "now":
  // "serial-log-2026-12-13_14-05-09.txt".
  static QString LogFileName(const QDateTime& now);
  // Stops showing new lines, which wait, or shows those that waited.
  void btnPauseClick(bool paused);
  // Shows the lines that the filter chosen lets through.
  void cbFilterChange();
  // Starts or stops writing every new line to the log file; asks for one when none is chosen.
  void chkLogFileClick(bool on);
  // Asks for the file to write every line to, and starts writing to it.
  void btnLogFileClick();
  // Writes every new line to "fileName", emptied first, after a header; says why it failed.
  bool StartLogFile(const QString& fileName);
  // Empties the log.
  void btnClearClick();
  // The settings chosen.
  TSerialSettings ChosenSettings() const;
  // Takes "lines" for the log, which shows them with the others that come within kLogFlush: one
  // update of the view for a burst of lines, however fast they come.
  void AddLogLines(const QList<TLogLine>& lines);
  // Shows the lines taken and not yet shown at once.
  void FlushLog();

  // The texts of the buttons that the help names, with their access keys.
  static QString SendText();
  static QString StopText();
  static QString UseInCalculatorText();
  static QString PauseText();

  QLabel* lblPort;
  QComboBox* cbPort;
  QPushButton* btnRefresh;
  // What is wrong with the address in the port field; hidden while there is nothing.
  QLabel* lblPortFault;
  QComboBox* cbBaud;
  QComboBox* cbParity;
  QComboBox* cbStopBits;
  QPushButton* btnOpen;
  QPushButton* btnClosePort;
  QLabel* lblPortState;
  // "Send", or "Stop" while frames are being sent.
  QPushButton* btnSend;
  QSpinBox* spinRepeat;
  QSpinBox* spinGap;
  QCheckBox* chkListen;
  // Why "Send" is disabled; empty while it is enabled.
  QLabel* lblSendReason;
  QComboBox* cbFilter;
  QPushButton* btnPause;
  QCheckBox* chkLogFile;
  QPushButton* btnLogFile;
  QLabel* lblLogFile;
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
  // The lines of Log that lvLog shows.
  TSerialLogFilter* LogFilter;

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
  void MakeLogRow();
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
  void SendProgress(int sent, int total);
  void SendsDone(int sent, int notSent);
  // Puts a line of the port's "kind" that says "text" in the log.
  void LogPortEvent(TLogKind kind, const QString& text);
  // What the port did with the frames not sent when it closed: empty when none were dropped.
  QString NotSentText();
  // The lines that head a saved log and the log file: what, when, the port and its settings.
  QString LogHeader() const;
  // Writes "lines" to the log file; a failure stops the writing and says why.
  void WriteLogFile(const QList<TLogLine>& lines);
  void CloseLogFile();
  // The items of the filter: one for each slave address in "lines" not listed yet.
  void AddSlaves(const QList<TLogLine>& lines);
  // Fills the port chooser; "preselect": offer the port remembered, or a USB adapter.
  void FillPorts(bool preselect);
  void LoadSettings();
  void StoreSettings() const;

  // The address in the port field, or why it names no port the window opens (empty when the field
  // is).
  std::variant<TPortAddress, QString> ChosenAddress() const;
  // Enables the fields of the port and of the line as the state and the port field allow.
  void UpdatePortFields();
  // The settings of the line of the port opened last ("9600 8N1"), or for raw TCP that the gateway
  // sets them.
  QString OpenLineText() const;
  // Shows the state of the port and what can be done.
  void SetState(TPortState state);
  void UpdateButtons();
  void UpdateLogCount();
  void SetStatus(const QString& text, bool error = false);
  // The current line of the log while it is selected, or null.
  const TLogLine* CurrentLine() const;
  // The received frame of the current line of the log, decoded; false when there is none.
  bool CurrentFrame(TDecodeResult& decoded) const;
  // Whether the current line is a frame that a pause cut short.
  bool CurrentIncomplete() const;

  const TListCommands& commands_;
  // The tooltips of the fields of the line (rate, parity, stop bits), while they reach it.
  QStringList lineToolTips_;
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
  // Stop was pressed: the frames not sent yet are being dropped.
  bool stopping_ = false;
  // How far the send in progress has come.
  int sendSent_ = 0;
  int sendTotal_ = 0;
  // The frames that the last close or failure of the port dropped.
  int notSent_ = 0;
  QString lastFolder_;
  QString rememberedPort_;
  // The lines for the log that wait for logTimer_.
  QList<TLogLine> pendingLines_;
  QTimer* logTimer_;
  // The lines that came while the log is paused, the newest kLogCapacity, and how many older ones
  // were dropped.
  QList<TLogLine> pausedLines_;
  std::size_t pausedDropped_ = 0;
  QStringList slaves_;
  std::unique_ptr<QFile> logFile_;
  QString logFileName_;
};
