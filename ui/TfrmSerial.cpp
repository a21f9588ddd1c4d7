#include "ui/TfrmSerial.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "port/ListSerialPorts.h"
#include "port/MakePort.h"
#include "ui/Files.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/TSerialLog.h"
#include "ui/WindowPlacement.h"

namespace {

constexpr int kMargin = 8;
// The least client size the window opens with where the screen allows.
constexpr QSize kLeastSize(560, 360);
constexpr QSize kWantedSize(980, 480);
constexpr int kMaxRepeat = 1000;
constexpr int kMaxGapMs = 60000;
constexpr int kDefaultGapMs = 100;
// How long lines for the log wait for more, so that a burst updates the view once.
constexpr int kLogFlushMs = 50;

QPushButton* MakeButton(const QString& text, const QString& toolTip, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(toolTip);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TfrmSerial::TfrmSerial(const TListCommands& commands, QWidget* parent)
    : QDialog(parent),
      commands_(commands),
      thread_(new QThread(this)),
      worker_(new TSerialWorker(commands)),
      logTimer_(new QTimer(this)) {
  logTimer_->setSingleShot(true);
  logTimer_->setInterval(kLogFlushMs);
  connect(logTimer_, &QTimer::timeout, this, &TfrmSerial::FlushLog);
  setFont(FormFont());
  MakePortRow();
  MakeSendRow();
  MakeLog();
  MakeButtons();

  auto* portRow = new QHBoxLayout;
  portRow->addWidget(lblPort);
  portRow->addWidget(cbPort, 1);
  portRow->addWidget(btnRefresh);
  auto* settingsRow = new QHBoxLayout;
  const auto addLabelled = [this, settingsRow](const QString& text, QWidget* field) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    settingsRow->addWidget(label);
    settingsRow->addWidget(field);
  };
  addLabelled(tr("&Rate:"), cbBaud);
  addLabelled(tr("Parit&y:"), cbParity);
  addLabelled(tr("Stop &bits:"), cbStopBits);
  settingsRow->addStretch(1);
  settingsRow->addWidget(btnOpen);
  settingsRow->addWidget(btnClosePort);
  auto* sendRow = new QHBoxLayout;
  sendRow->addWidget(btnSend);
  auto* repeatLabel = new QLabel(tr("Repea&t:"), this);
  repeatLabel->setBuddy(spinRepeat);
  sendRow->addWidget(repeatLabel);
  sendRow->addWidget(spinRepeat);
  auto* gapLabel = new QLabel(tr("&Gap:"), this);
  gapLabel->setBuddy(spinGap);
  sendRow->addWidget(gapLabel);
  sendRow->addWidget(spinGap);
  sendRow->addSpacing(kMargin);
  sendRow->addWidget(chkListen);
  sendRow->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnUseInCalculator);
  buttons->addWidget(btnCopy);
  buttons->addWidget(btnSaveLog);
  buttons->addWidget(btnClear);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(portRow);
  layout->addLayout(settingsRow);
  layout->addWidget(lblPortState);
  layout->addLayout(sendRow);
  layout->addWidget(lblSendReason);
  layout->addWidget(lvLog, 1);
  layout->addWidget(lblLogCount);
  layout->addWidget(lblStatus);
  layout->addLayout(buttons);
  MakeShortcuts();

  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Serial port"));
  setMinimumSize(layout->minimumSize());
  resize(kWantedSize);

  ConnectWorker();
  btnRefreshClick();
  SetState(TPortState::Closed);
  UpdateLogCount();
}

TfrmSerial::~TfrmSerial() {
  // The worker stops what the port is doing at once (opening, reading, writing, waiting for bytes
  // to leave), closes it in its thread and ends the thread.
  worker_->Stop();
  QMetaObject::invokeMethod(worker_, [worker = worker_] {
    worker->Close();
    QThread::currentThread()->quit();
  });
  thread_->wait();
  delete worker_;
}

void TfrmSerial::MakePortRow() {
  lblPort = new QLabel(tr("&Port:"), this);
  cbPort = new QComboBox(this);
  cbPort->setEditable(true);
  cbPort->setInsertPolicy(QComboBox::NoInsert);
  cbPort->setToolTip(
      tr("The serial port of the USB-RS485 adapter: chosen from the ports the system lists, or "
         "typed (/dev/ttyUSB0, /dev/serial/by-id/..., COM3)"));
  lblPort->setBuddy(cbPort);
  btnRefresh = MakeButton(tr("Re&fresh"), tr("List the serial ports of the system again"), this);

  cbBaud = new QComboBox(this);
  for (const std::int32_t rate : kLoxoneBaudRates) cbBaud->addItem(QString::number(rate), rate);
  cbBaud->setCurrentIndex(cbBaud->findData(kDefaultBaudRate));
  cbBaud->setToolTip(tr("The baud rate, that of the transmitter"));
  cbParity = new QComboBox(this);
  cbParity->addItem(tr("None"), static_cast<int>(TParity::None));
  cbParity->addItem(tr("Even"), static_cast<int>(TParity::Even));
  cbParity->addItem(tr("Odd"), static_cast<int>(TParity::Odd));
  cbParity->setToolTip(tr("The parity, that of the transmitter"));
  cbStopBits = new QComboBox(this);
  cbStopBits->addItem(QStringLiteral("1"), static_cast<int>(TStopBits::One));
  cbStopBits->addItem(QStringLiteral("2"), static_cast<int>(TStopBits::Two));
  cbStopBits->setToolTip(tr("The stop bits, those of the transmitter"));
  btnOpen = MakeButton(tr("&Open"), tr("Open the port with these settings and listen to it"), this);
  btnClosePort = MakeButton(tr("Clos&e port"), tr("Close the port"), this);
  lblPortState = new QLabel(this);
  lblPortState->setTextFormat(Qt::PlainText);
}

void TfrmSerial::MakeSendRow() {
  btnSend = MakeButton(tr("&Send"), QString(), this);
  spinRepeat = new QSpinBox(this);
  spinRepeat->setRange(1, kMaxRepeat);
  spinRepeat->setToolTip(tr("How many times \"Send\" sends the frame"));
  spinGap = new QSpinBox(this);
  spinGap->setRange(0, kMaxGapMs);
  spinGap->setValue(kDefaultGapMs);
  spinGap->setSuffix(tr(" ms"));
  spinGap->setToolTip(tr("The pause between two frames sent, in milliseconds"));
  chkListen = new QCheckBox(tr("&Listen"), this);
  chkListen->setChecked(true);
  chkListen->setToolTip(
      tr("Log every frame and byte that the port receives from the bus, decoded"));
  lblSendReason = new QLabel(this);
  lblSendReason->setTextFormat(Qt::PlainText);
  lblSendReason->setWordWrap(true);
}

void TfrmSerial::MakeLog() {
  Log = new TSerialLog(this);
  lvLog = new QListView(this);
  lvLog->setModel(Log);
  // Every line one line high: the view lays out only those it shows, however many there are.
  lvLog->setUniformItemSizes(true);
  lvLog->setWordWrap(false);
  lvLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvLog->setFont(ResultFont());
  lvLog->setToolTip(
      tr("The frames sent and received, newest last; a received frame in the colour "
         "of its verdict, unframed bytes in the warning colour"));
  Log->SetPalette(lvLog->palette());
  lblLogCount = new QLabel(this);
  lblLogCount->setTextFormat(Qt::PlainText);
  lblStatus = new QLabel(this);
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setWordWrap(true);
  lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TfrmSerial::MakeButtons() {
  btnUseInCalculator =
      MakeButton(tr("&Use in calculator"),
                 tr("Set the main window's addresses, command and values to those of the "
                    "selected received frame (Alt+U)"),
                 this);
  btnCopy = MakeButton(tr("&Copy"), tr("Copy the selected lines of the log (Ctrl+C)"), this);
  btnSaveLog =
      MakeButton(tr("Save log..."), tr("Save the whole log as a text file (Ctrl+S)"), this);
  btnSaveLog->setShortcut(QKeySequence::Save);
  btnClear = MakeButton(tr("Cle&ar"), tr("Empty the log"), this);
  btnClose = MakeButton(tr("Close"), tr("Close the window and the port"), this);
}

void TfrmSerial::MakeShortcuts() {
  // Ctrl+C anywhere in the window copies the selected lines, the list's own copy included.
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WindowShortcut);
  addAction(copy);
  connect(copy, &QAction::triggered, this, &TfrmSerial::btnCopyClick);

  connect(btnRefresh, &QPushButton::clicked, this, &TfrmSerial::btnRefreshClick);
  connect(btnOpen, &QPushButton::clicked, this, &TfrmSerial::btnOpenClick);
  connect(btnClosePort, &QPushButton::clicked, this, &TfrmSerial::btnClosePortClick);
  connect(btnSend, &QPushButton::clicked, this, &TfrmSerial::btnSendClick);
  connect(btnUseInCalculator, &QPushButton::clicked, this, &TfrmSerial::btnUseInCalculatorClick);
  connect(btnCopy, &QPushButton::clicked, this, &TfrmSerial::btnCopyClick);
  connect(btnSaveLog, &QPushButton::clicked, this, &TfrmSerial::btnSaveLogClick);
  connect(btnClear, &QPushButton::clicked, this, &TfrmSerial::btnClearClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(cbPort, &QComboBox::editTextChanged, this, &TfrmSerial::UpdateButtons);
  connect(lvLog->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TfrmSerial::UpdateButtons);
  connect(lvLog->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmSerial::UpdateButtons);
  connect(chkListen, &QCheckBox::toggled, this, [this](bool on) {
    QMetaObject::invokeMethod(worker_, [worker = worker_, on] { worker->SetListening(on); });
  });
}

void TfrmSerial::ConnectWorker() {
  worker_->moveToThread(thread_);
  connect(worker_, &TSerialWorker::Opened, this, &TfrmSerial::PortOpened);
  connect(worker_, &TSerialWorker::Closed, this, &TfrmSerial::PortClosed);
  connect(worker_, &TSerialWorker::Failed, this, &TfrmSerial::PortFailed);
  connect(worker_, &TSerialWorker::Logged, this, &TfrmSerial::AddLogLines);
  connect(worker_, &TSerialWorker::SendsDone, this, &TfrmSerial::SendsDone);
  thread_->start();
}

void TfrmSerial::OpenBesideMain() {
  if (!isVisible()) {
    PlaceBeside(this, parentWidget(), kLeastSize);
    show();
  } else {
    raise();
  }
  activateWindow();
}

void TfrmSerial::FollowMain(const std::vector<std::uint8_t>& bytes, const QString& dataToSend,
                            TNoFrame noFrame) {
  bytesToSend_ = bytes;
  dataToSend_ = dataToSend;
  noFrame_ = noFrame;
  UpdateButtons();
}

TSerialSettings TfrmSerial::ChosenSettings() const {
  TSerialSettings settings;
  settings.BaudRate = cbBaud->currentData().toInt();
  settings.Parity = static_cast<TParity>(cbParity->currentData().toInt());
  settings.StopBits = static_cast<TStopBits>(cbStopBits->currentData().toInt());
  return settings;
}

void TfrmSerial::btnRefreshClick() {
  const QString typed = cbPort->currentText();
  const QSignalBlocker blocker(cbPort);
  cbPort->clear();
  for (const TPortName& port : ListSerialPorts()) {
    const QString name = ToQString(port.Name);
    cbPort->addItem(name, name);
    if (!port.Description.empty()) {
      cbPort->setItemData(cbPort->count() - 1, ToQString(port.Description), Qt::ToolTipRole);
    }
  }
  // The name typed stays; without one, the first port found is offered.
  if (!typed.isEmpty()) cbPort->setEditText(typed);
  UpdateButtons();
}

void TfrmSerial::btnOpenClick() {
  const QString port = cbPort->currentText().trimmed();
  if (port.isEmpty() || state_ != TPortState::Closed) return;
  const TSerialSettings settings = ChosenSettings();
  const TPortAddress address = DeviceAddress(port.toStdString());
  openPort_ = port;
  openAddress_ = address;
  openSettings_ = settings;
  SetState(TPortState::Opening);
  SetStatus(tr("Opening %1...").arg(port));
  QMetaObject::invokeMethod(
      worker_, [worker = worker_, address, settings] { worker->Open(address, settings); });
}

void TfrmSerial::btnClosePortClick() {
  if (state_ != TPortState::Open) return;
  SetState(TPortState::Closing);
  ClosePort();
}

void TfrmSerial::ClosePort() {
  // Stopped first: the worker leaves what it does and takes the Close at once.
  worker_->Stop();
  QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->Close(); });
}

void TfrmSerial::btnSendClick() {
  if (!btnSend->isEnabled()) return;
  StartSending({bytesToSend_}, spinRepeat->value());
}

void TfrmSerial::SendFrames(const std::vector<std::vector<std::uint8_t>>& frames) {
  if (state_ != TPortState::Open || frames.empty()) return;
  StartSending(frames, 1);
}

void TfrmSerial::StartSending(const std::vector<std::vector<std::uint8_t>>& frames, int repeat) {
  sending_ = true;
  UpdateButtons();
  const int gap = spinGap->value();
  QMetaObject::invokeMethod(
      worker_, [worker = worker_, frames, repeat, gap] { worker->Send(frames, repeat, gap); });
  const auto count = static_cast<qsizetype>(frames.size()) * repeat;
  // One frame has no gap to name.
  SetStatus(
      count == 1
          ? tr("Sending 1 frame...")
          : tr("Sending %n frame(s), %1 ms apart...", nullptr, static_cast<int>(count)).arg(gap));
}

void TfrmSerial::SendsDone(int sent) {
  sending_ = false;
  UpdateButtons();
  if (state_ != TPortState::Open) return;
  SetStatus(tr("%n frame(s) sent.", nullptr, static_cast<int>(sent)));
}

void TfrmSerial::PortOpened(const QString& port, const TSerialSettings& settings) {
  // The window closed while the port was opening, and asked to close it: Closed follows.
  if (state_ == TPortState::Closing) return;
  openPort_ = port;
  openSettings_ = settings;
  SetState(TPortState::Open);
  // The fields of the port are disabled now; Send takes the focus where it can.
  if (btnSend->isEnabled()) btnSend->setFocus();
  SetStatus(chkListen->isChecked() ? tr("Port %1 open; listening.").arg(port)
                                   : tr("Port %1 open.").arg(port));
}

void TfrmSerial::PortClosed() {
  SetState(TPortState::Closed);
  SetStatus(tr("Port %1 closed.").arg(openPort_));
}

void TfrmSerial::PortFailed(const TPortError& error) {
  SetState(TPortState::Closed);
  SetStatus(PortErrorText(error, openSettings_, IsNetworkAddress(openAddress_)), true);
}

void TfrmSerial::AddLogLines(const QList<TLogLine>& lines) {
  pendingLines_.append(lines);
  // More than the log holds would only be dropped by it.
  if (static_cast<std::size_t>(pendingLines_.size()) > 2 * kLogCapacity) FlushLog();
  if (!logTimer_->isActive()) logTimer_->start();
}

void TfrmSerial::FlushLog() {
  logTimer_->stop();
  if (pendingLines_.isEmpty()) return;
  const QScrollBar* bar = lvLog->verticalScrollBar();
  // The log follows the newest line unless the user has scrolled up to read.
  const bool atEnd = bar->value() == bar->maximum();
  Log->Append(std::exchange(pendingLines_, {}));
  if (atEnd) lvLog->scrollToBottom();
  UpdateLogCount();
}

void TfrmSerial::SetState(TPortState state) {
  const bool wasOpen = state_ == TPortState::Open;
  state_ = state;
  const bool closed = state == TPortState::Closed;
  for (QWidget* field : {static_cast<QWidget*>(cbPort), static_cast<QWidget*>(btnRefresh),
                         static_cast<QWidget*>(cbBaud), static_cast<QWidget*>(cbParity),
                         static_cast<QWidget*>(cbStopBits)}) {
    field->setEnabled(closed);
  }
  switch (state) {
    case TPortState::Closed:
      lblPortState->setText(tr("Closed"));
      break;
    case TPortState::Opening:
      lblPortState->setText(tr("Opening..."));
      break;
    case TPortState::Open:
      lblPortState->setText(
          tr("Open: %1, %2").arg(openPort_, ToQString(SerialSettingsText(openSettings_))));
      break;
    case TPortState::Closing:
      lblPortState->setText(tr("Closing..."));
      break;
  }
  if (state != TPortState::Open) sending_ = false;
  UpdateButtons();
  if (wasOpen != (state == TPortState::Open)) emit PortStateChanged(state == TPortState::Open);
}

QString TfrmSerial::ClosedReason() const {
  switch (state_) {
    case TPortState::Open:
      return {};
    case TPortState::Opening:
      return tr("The port is opening.");
    case TPortState::Closing:
      return tr("The port is closing.");
    case TPortState::Closed:
      break;
  }
  return NoPortReason();
}

QString TfrmSerial::NoPortReason() {
  return tr("No port is open: open one in the Serial port window (Ctrl+R).");
}

void TfrmSerial::UpdateButtons() {
  const bool open = state_ == TPortState::Open;
  btnOpen->setEnabled(state_ == TPortState::Closed && !cbPort->currentText().trimmed().isEmpty());
  btnClosePort->setEnabled(open);
  QString reason;
  if (noFrame_ == TNoFrame::NoCommand) {
    reason = tr("Nothing to send yet: choose a command in the main window first.");
  } else if (noFrame_ == TNoFrame::CannotEncode) {
    reason =
        tr("Nothing to send: the settings cannot be encoded. The marked field of the main "
           "window says why.");
  } else if (!open) {
    reason =
        state_ == TPortState::Closed ? tr("The port is closed: open it first.") : ClosedReason();
  } else if (sending_) {
    reason = tr("Sending...");
  }
  btnSend->setEnabled(reason.isEmpty());
  btnSend->setToolTip(reason.isEmpty()
                          ? tr("Send the main window's data to send, %1\nthe repeat count times "
                               "with the gap between (Alt+S)")
                                .arg(dataToSend_)
                          : reason);
  lblSendReason->setText(reason);
  TDecodeResult decoded;
  btnUseInCalculator->setEnabled(CurrentFrame(decoded));
  btnCopy->setEnabled(lvLog->selectionModel()->hasSelection());
  btnSaveLog->setEnabled(Log->rowCount() > 0);
  btnClear->setEnabled(Log->rowCount() > 0);
}

void TfrmSerial::UpdateLogCount() {
  const int lines = Log->rowCount();
  QString text = tr("%n line(s)", nullptr, static_cast<int>(lines));
  if (Log->Dropped() > 0) {
    text += tr("; the log keeps the last %1 lines: %2 older ones were dropped")
                .arg(static_cast<qulonglong>(kLogCapacity))
                .arg(static_cast<qulonglong>(Log->Dropped()));
  }
  lblLogCount->setText(text);
  btnSaveLog->setEnabled(lines > 0);
  btnClear->setEnabled(lines > 0);
}

void TfrmSerial::SetStatus(const QString& text, bool error) {
  lblStatus->setText(text);
  if (error) {
    SetStatusTextColor(lblStatus, TStatusKind::Error);
  } else {
    lblStatus->setPalette(QPalette());
    lblStatus->setForegroundRole(QPalette::WindowText);
  }
}

bool TfrmSerial::CurrentFrame(TDecodeResult& decoded) const {
  const QModelIndex current = lvLog->currentIndex();
  if (!current.isValid() || !lvLog->selectionModel()->isSelected(current)) return false;
  const TLogLine& line = Log->Line(current.row());
  if (line.Kind == TLogKind::Sent || line.Kind == TLogKind::Unframed) return false;
  decoded = DecodeFrameBytes(commands_, line.Bytes);
  // As the check window: a readable frame of a known command.
  return decoded.Readable() && decoded.Command != nullptr;
}

void TfrmSerial::btnUseInCalculatorClick() {
  TDecodeResult decoded;
  if (!CurrentFrame(decoded)) return;
  emit UseInCalculator(decoded);
  SetStatus(tr("The frame is in the calculator."));
}

void TfrmSerial::btnCopyClick() {
  QModelIndexList rows = lvLog->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    SetStatus(tr("Select the lines to copy first."));
    return;
  }
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList lines;
  lines.reserve(rows.size());
  for (const QModelIndex& row : rows) lines.append(Log->LineText(row.row()));
  QGuiApplication::clipboard()->setText(lines.join(u'\n'));
  SetStatus(tr("%n line(s) copied to the clipboard.", nullptr, static_cast<int>(rows.size())));
}

void TfrmSerial::btnSaveLogClick() {
  const QString start = QDir(StartFolder(lastFolder_)).filePath(QStringLiteral("serial-log.txt"));
  const QString fileName =
      AskSaveFileName(this, tr("Save the log"), start, tr("Text files (*.txt);;All files (*)"),
                      QStringLiteral("txt"));
  if (!fileName.isEmpty()) SaveLog(fileName);
}

bool TfrmSerial::SaveLog(const QString& fileName) {
  QString text;
  for (int row = 0; row < Log->rowCount(); ++row) {
    text += Log->LineText(row);
    text += u'\n';
  }
  if (const QString failed = SaveOrWarn(this, fileName, text.toStdString(), tr("Save the log"),
                                        tr("The log could not be saved to \"%1\": %2."));
      !failed.isEmpty()) {
    SetStatus(failed, true);
    return false;
  }
  lastFolder_ = QFileInfo(fileName).absolutePath();
  SetStatus(tr("%n line(s) saved to %1.", nullptr, Log->rowCount()).arg(NativePath(fileName)));
  return true;
}

void TfrmSerial::btnClearClick() {
  Log->Clear();
  UpdateLogCount();
  UpdateButtons();
}

void TfrmSerial::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) Log->SetPalette(lvLog->palette());
}

void TfrmSerial::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // A closed window leaves no port open behind it, nor one that opens; a minimised one (a hide by
  // the system) keeps it.
  if (event->spontaneous()) return;
  if (state_ == TPortState::Opening) {
    SetState(TPortState::Closing);
    ClosePort();
  } else {
    btnClosePortClick();
  }
}
