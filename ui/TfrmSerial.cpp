/*
 * The serial port window. It lets the user choose a local port or a network gateway and its line
 * settings, opens it, sends the main window's frame a chosen number of times with a gap between,
 * and logs what the port does. Every request but Stop goes to a worker object as a call queued
 * onto the worker's own thread. The worker's signals come back to slots here, which change state_
 * through SetState; SetState then refreshes the port fields and the buttons. Each log line is
 * written to the optional file at once. It then waits in pausedLines_ while the log is paused, or
 * in pendingLines_ until a short single-shot timer flushes it into the log model that the view
 * shows through a filter. FollowMain supplies the bytes that Send sends, and a successful open
 * stores the port and line settings in an INI file that the constructor reads back.
 */
#include "ui/TfrmSerial.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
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
#include <QResizeEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "port/ListSerialPorts.h"
#include "ui/AppInfo.h"
#include "ui/Files.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/TButtonFlow.h"
#include "ui/TSerialLog.h"
#include "ui/WindowPlacement.h"

namespace {

// The margin on all four sides of the window's layout, in pixels.
constexpr int kMargin = 8;
// The least client size the window opens with where the screen allows.
constexpr QSize kLeastSize(560, 360);
// The rows the window's rows may take in all beyond one each where it is narrow, and the steps in
// which its least width is sought.
constexpr int kWrappedRows = 1;
// Steps of 8 pixels: the width found may be up to 7 pixels wider than the narrowest width that
// would fit.
constexpr int kWidthStep = 8;
// The characters of a port's name the port field shows at least: "/dev/ttyUSB0", "COM12".
constexpr int kPortNameCharacters = 12;
// The size the constructor asks for; resize never goes below the minimum size set just before it.
constexpr QSize kWantedSize(980, 520);
// The upper bounds of the repeat and gap spin boxes, and the gap they start with: repeated frames
// go 100 ms apart unless it is changed.
constexpr int kMaxRepeat = 1000;
constexpr int kMaxGapMs = 60000;
constexpr int kDefaultGapMs = 100;
// How long lines for the log wait for more, so that a burst updates the view once.
constexpr int kLogFlushMs = 50;

// Where the port and the line settings last opened are kept.
constexpr auto kSettingsOrganization = "brelvik-calc";
// Together with the organisation name, names the INI file that QSettings keeps in the user's
// settings folder.
constexpr auto kSettingsApplication = "serial-port";
// The keys in that file: the name of the port as it was opened, and the item data of the three
// line choosers, which LoadSettings finds again with findData.
constexpr auto kPortKey = "port";
constexpr auto kBaudRateKey = "baudRate";
constexpr auto kParityKey = "parity";
constexpr auto kStopBitsKey = "stopBits";
// The description of a port in the port chooser's items.
constexpr int kDescriptionRole = Qt::UserRole + 1;
// The slave address of the filter's items.
constexpr int kSlaveRole = Qt::UserRole + 1;

// The least size of a window laid out by "layout", whose rows wrap where it is narrow: as narrow
// as it can be with its rows wrapped onto rows "extraHeight" high in all, or as the screen's
// "room" is, and as high as its rows then are. A window that could be narrower yet would need
// more height at that width than its least, and its controls would lie on each other.
QSize WrappedLeastSize(const QLayout* layout, int extraHeight, const QSize& room) {
  // The layout's own minimum. Its width is where the search starts, and its height is what the
  // wrapped rows are measured against.
  const QSize single = layout->totalMinimumSize();
  // The search goes no wider than the larger of the minimum width and the preferred width.
  int widest = std::max(single.width(), layout->totalSizeHint().width());
  // Where the screen's room is known, the search ends at the room's width, kept between those two.
  // With a minimum of 300, a preferred width of 700 and room 400 wide, the search stops at 400.
  if (room.isValid()) widest = std::clamp(room.width(), single.width(), widest);
  int width = single.width();
  // Widens while the height needed at this width is more than the single height plus the allowed
  // extra rows. With a single height of 300 and extraHeight 30, a width that needs 340 is widened
  // and one that needs 330 is taken.
  while (width < widest &&
         layout->totalMinimumHeightForWidth(width) > single.height() + extraHeight) {
    width += kWidthStep;
  }
  // The height needed at the width found, never below the minimum height. If the search stopped at
  // its widest, this height may still exceed the allowance.
  return {width, std::max(single.height(), layout->totalMinimumHeightForWidth(width))};
}

QPushButton* MakeButton(const QString& text, const QString& toolTip, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(toolTip);
  // autoDefault off: a focused button does not become the dialog's default, so Enter is not taken
  // by it. Enter in the port field is connected to Open instead.
  button->setAutoDefault(false);
  return button;
}

// The file of the settings kept, an INI file in the user's folder of settings on every system.
QSettings SettingsFile() {
  // IniFormat in UserScope gives a text file on every system, never the registry. That is why
  // LoadSettings gets every value back as a string.
  return QSettings(QSettings::IniFormat, QSettings::UserScope,
                   QString::fromLatin1(kSettingsOrganization),
                   QString::fromLatin1(kSettingsApplication));
}

// The items of the port chooser's list: the port's name, which the field takes, and after it
// what the system says of the port.
class TPortItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Only the text painted in the list gets the description. The item's own text, which the
  // editable field takes when the item is chosen, stays the bare port name.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString description = index.data(kDescriptionRole).toString();
    // Three spaces set the description apart from the name; an item without a description shows
    // the name alone.
    if (!description.isEmpty()) option->text += QStringLiteral("   ") + description;
  }
};

}  // namespace

// The worker gets no parent, since ConnectWorker moves it to thread_ and the destructor deletes
// it. The thread and the timer are children of this window.
TfrmSerial::TfrmSerial(const TListCommands& commands, QWidget* parent)
    : QDialog(parent),
      commands_(commands),
      thread_(new QThread(this)),
      worker_(new TSerialWorker(commands)),
      logTimer_(new QTimer(this)) {
  // Single-shot: AddLogLines starts it only when it is not running. The lines of a burst therefore
  // wait at most kLogFlushMs, 50 ms, and FlushLog appends them together.
  logTimer_->setSingleShot(true);
  logTimer_->setInterval(kLogFlushMs);
  connect(logTimer_, &QTimer::timeout, this, &TfrmSerial::FlushLog);
  setFont(FormFont());
  // The controls are made first, because the rows below put them into layouts.
  MakePortRow();
  MakeSendRow();
  MakeLog();
  MakeLogRow();
  MakeButtons();

  auto* portRow = new QGridLayout;
  portRow->addWidget(lblPort, 0, 0);
  portRow->addWidget(cbPort, 0, 1);
  portRow->addWidget(btnRefresh, 0, 2);
  // The port's fault spans the field and the refresh button, on the row below them.
  portRow->addWidget(lblPortFault, 1, 1, 1, 2);
  // Only column 1, the port field, takes the spare width of the row.
  portRow->setColumnStretch(1, 1);
  // The rows below wrap where the window is too narrow for them, a field with its label and the
  // buttons that belong together kept on one row.
  const auto labelled = [this](const QString& text, QWidget* field) {
    auto* label = new QLabel(text, this);
    // The buddy makes the label's & letter move the focus to its field.
    label->setBuddy(field);
    // The label and its field share one box, so the flow wraps them as a unit.
    auto* pair = new QHBoxLayout;
    pair->addWidget(label);
    pair->addWidget(field);
    return pair;
  };
  auto* settingsRow = new TButtonFlow;
  settingsRow->addLayout(labelled(tr("&Rate:"), cbBaud));
  settingsRow->addLayout(labelled(tr("Parit&y:"), cbParity));
  settingsRow->addLayout(labelled(tr("Stop &bits:"), cbStopBits));
  auto* portButtons = new QHBoxLayout;
  portButtons->addWidget(btnOpen);
  portButtons->addWidget(btnClosePort);
  settingsRow->addLayout(portButtons);
  auto* sendRow = new TButtonFlow;
  sendRow->SetLastAtEnd(false);
  sendRow->addWidget(btnSend);
  sendRow->addLayout(labelled(tr("Repea&t:"), spinRepeat));
  sendRow->addLayout(labelled(tr("&Gap:"), spinGap));
  sendRow->addWidget(chkListen);
  auto* logRow = new TButtonFlow;
  logRow->SetLastAtEnd(false);
  logRow->addLayout(labelled(tr("Sho&w:"), cbFilter));
  logRow->addWidget(btnPause);
  auto* logFile = new QHBoxLayout;
  logFile->addWidget(chkLogFile);
  logFile->addWidget(btnLogFile);
  logFile->addWidget(lblLogFile, 1);
  logRow->addLayout(logFile);
  auto* buttons = new TButtonFlow;
  // The bottom buttons, in this order.
  for (QPushButton* button : {btnUseInCalculator, btnCopy, btnSaveLog, btnClear, btnClose}) {
    buttons->addWidget(button);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(portRow);
  layout->addLayout(settingsRow);
  layout->addWidget(lblPortState);
  layout->addLayout(sendRow);
  layout->addWidget(lblSendReason);
  layout->addLayout(logRow);
  // Only the log takes the spare height of the window.
  layout->addWidget(lvLog, 1);
  layout->addWidget(lblLogCount);
  layout->addWidget(lblStatus);
  layout->addLayout(buttons);
  // MakeShortcuts also connects the controls' signals, so it comes after every control exists.
  MakeShortcuts();

  // A top-level window with minimise, maximise and close buttons, although it is a QDialog.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setWindowTitle(tr("Serial port"));
  // The least size allows one extra wrapped row in all, a button's height plus the layout spacing,
  // and stays within the screen's room.
  setMinimumSize(WrappedLeastSize(
      layout, kWrappedRows * (btnSend->sizeHint().height() + layout->spacing()), ScreenRoom(this)));
  resize(kWantedSize);

  // Order matters. The worker's signals are connected and its thread started before any request.
  // LoadSettings sets rememberedPort_ before FillPorts preselects it. SetState then sets the
  // fields and the buttons for a closed port.
  ConnectWorker();
  LoadSettings();
  FillPorts(true);
  SetState(TPortState::Closed);
  UpdateLogCount();
}

TfrmSerial::~TfrmSerial() {
  // The worker stops what the port is doing at once (opening, reading, writing, waiting for bytes
  // to leave), closes it in its thread and ends the thread.
  worker_->Stop();
  // Queued onto the worker's thread: Close runs there once the current call has returned, then
  // that thread's event loop quits.
  QMetaObject::invokeMethod(worker_, [worker = worker_] {
    worker->Close();
    QThread::currentThread()->quit();
  });
  // Waits for the thread to end, so the worker runs nothing while it is deleted.
  thread_->wait();
  // Without a parent, the worker is deleted here by hand.
  delete worker_;
}

void TfrmSerial::MakePortRow() {
  lblPort = new QLabel(tr("&Port:"), this);
  cbPort = new QComboBox(this);
  // Editable, so that names and network addresses can be typed. NoInsert keeps typed text out of
  // the list, so the items stay the ports the system listed.
  cbPort->setEditable(true);
  cbPort->setInsertPolicy(QComboBox::NoInsert);
  cbPort->setToolTip(
      tr("The port: the serial port of the USB-RS485 adapter, chosen from the ports the system "
         "lists or typed (/dev/ttyUSB0, /dev/serial/by-id/..., COM3), or a gateway from RS485 to "
         "the network: rfc2217://HOST:PORT (RFC 2217, as ser2net serves it), socket://HOST:PORT "
         "or /dev/tcp/HOST/PORT (raw TCP)"));
  lblPort->setBuddy(cbPort);
  // The delegate is a child of the chooser and is deleted with it.
  cbPort->view()->setItemDelegate(new TPortItemDelegate(cbPort));
  // As narrow as a port's name needs, however long the descriptions in its list are: the row
  // gives it the rest of its width.
  cbPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Twelve characters: enough for a name like "/dev/ttyUSB0" without widening the field.
  cbPort->setMinimumContentsLength(kPortNameCharacters);
  btnRefresh = MakeButton(tr("Refres&h"), tr("List the serial ports of the system again"), this);
  lblPortFault = new QLabel(this);
  lblPortFault->setTextFormat(Qt::PlainText);
  lblPortFault->setWordWrap(true);
  // Hidden and in the error colour until UpdatePortFields finds a fault in the typed name.
  lblPortFault->hide();
  SetStatusTextColor(lblPortFault, TStatusKind::Error);

  cbBaud = new QComboBox(this);
  // The rate itself is each item's data; ChosenSettings reads it and LoadSettings finds it again.
  for (const std::int32_t rate : kLoxoneBaudRates) cbBaud->addItem(QString::number(rate), rate);
  cbBaud->setCurrentIndex(cbBaud->findData(kDefaultBaudRate));
  cbBaud->setToolTip(tr("The baud rate, that of the transmitter"));
  cbParity = new QComboBox(this);
  // The data is the enum's integer value, cast back in ChosenSettings.
  cbParity->addItem(tr("None"), static_cast<int>(TParity::None));
  cbParity->addItem(tr("Even"), static_cast<int>(TParity::Even));
  cbParity->addItem(tr("Odd"), static_cast<int>(TParity::Odd));
  cbParity->setToolTip(tr("The parity, that of the transmitter"));
  cbStopBits = new QComboBox(this);
  cbStopBits->addItem(QStringLiteral("1"), static_cast<int>(TStopBits::One));
  cbStopBits->addItem(QStringLiteral("2"), static_cast<int>(TStopBits::Two));
  cbStopBits->setToolTip(tr("The stop bits, those of the transmitter"));
  // The choosers' own tooltips, in the order of the fields array in UpdatePortFields. They bring
  // the tooltips back after the raw TCP note has replaced them.
  lineToolTips_ = {cbBaud->toolTip(), cbParity->toolTip(), cbStopBits->toolTip()};
  btnOpen = MakeButton(tr("&Open"), tr("Open the port with these settings and listen to it"), this);
  btnClosePort = MakeButton(tr("Clos&e port"), tr("Close the port, or stop opening it"), this);
  lblPortState = new QLabel(this);
  lblPortState->setTextFormat(Qt::PlainText);
}

void TfrmSerial::MakeSendRow() {
  // UpdateButtons sets its tooltip, and swaps its caption for Stop while frames are being sent.
  btnSend = MakeButton(SendText(), QString(), this);
  spinRepeat = new QSpinBox(this);
  // From 1 to 1000 times. The gap below runs from 0 to 60000 ms and starts at 100.
  spinRepeat->setRange(1, kMaxRepeat);
  spinRepeat->setToolTip(tr("How many times \"Send\" sends the frame"));
  spinGap = new QSpinBox(this);
  spinGap->setRange(0, kMaxGapMs);
  spinGap->setValue(kDefaultGapMs);
  spinGap->setSuffix(tr(" ms"));
  spinGap->setToolTip(tr("The pause between two frames sent, in milliseconds"));
  chkListen = new QCheckBox(tr("Liste&n"), this);
  // Listening is on at the start. Each toggle is passed on to the worker (see MakeShortcuts).
  chkListen->setChecked(true);
  chkListen->setToolTip(
      tr("Log every frame and byte that the port receives from the bus, decoded"));
  // UpdateButtons fills this with why Send is disabled, or with the progress of a send.
  lblSendReason = new QLabel(this);
  lblSendReason->setTextFormat(Qt::PlainText);
  lblSendReason->setWordWrap(true);
}

void TfrmSerial::MakeLog() {
  Log = new TSerialLog(this);
  // The view shows the log through the filter proxy. Its rows must therefore be mapped with
  // mapToSource before they are used as the log's rows.
  LogFilter = new TSerialLogFilter(Log, this);
  lvLog = new QListView(this);
  lvLog->setAccessibleName(tr("Log"));
  lvLog->setModel(LogFilter);
  // Every line one line high: the view lays out only those it shows, however many there are.
  lvLog->setUniformItemSizes(true);
  lvLog->setWordWrap(false);
  lvLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvLog->setFont(ResultFont());
  lvLog->setToolTip(
      tr("The frames sent and received and what the port did, newest last; a received frame in "
         "the colour of its verdict, unframed bytes in the warning colour. Scrolled up, the log "
         "stays where it is while new lines come."));
  // The log colours its lines from the view's palette. changeEvent hands the palette over again
  // when it changes.
  Log->SetPalette(lvLog->palette());
  lblLogCount = new QLabel(this);
  lblLogCount->setTextFormat(Qt::PlainText);
  lblStatus = new QLabel(this);
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setWordWrap(true);
  // The status can be selected with the mouse, for example to copy an error message.
  lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TfrmSerial::MakeLogRow() {
  cbFilter = new QComboBox(this);
  // Each item's data is a TLogFilter value. AddSlaves appends items for single slaves, which also
  // carry the slave in kSlaveRole.
  cbFilter->addItem(tr("All lines"), static_cast<int>(TLogFilter::All));
  cbFilter->addItem(tr("Sent"), static_cast<int>(TLogFilter::Sent));
  cbFilter->addItem(tr("Received"), static_cast<int>(TLogFilter::Received));
  cbFilter->addItem(tr("Problems only"), static_cast<int>(TLogFilter::Problems));
  cbFilter->setToolTip(
      tr("Which lines the log shows: all, the frames sent, those received, the problems only, "
         "or the frames of one slave address; the port's own lines stand in each"));
  btnPause = MakeButton(PauseText(), QString(), this);
  // Checkable: its toggled signal drives btnPauseClick with the new state.
  btnPause->setCheckable(true);
  btnPause->setToolTip(
      tr("Stop showing new lines to read the log; they are kept and shown when pressed again "
         "(%1)")
          .arg(AccessKeyName(PauseText())));
  chkLogFile = new QCheckBox(tr("Write to &file"), this);
  chkLogFile->setToolTip(
      tr("Write every line to a file as it comes, beyond the lines the window keeps"));
  btnLogFile = MakeButton(tr("F&ile..."), tr("Choose the file every line is written to"), this);
  lblLogFile = new QLabel(this);
  lblLogFile->setTextFormat(Qt::PlainText);
  // A long path is cut rather than making the window wider; its tooltip shows it whole.
  lblLogFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TfrmSerial::MakeButtons() {
  btnUseInCalculator =
      MakeButton(UseInCalculatorText(),
                 tr("Set the main window's addresses, command and values to those of the "
                    "selected received frame (%1)")
                     .arg(AccessKeyName(UseInCalculatorText())),
                 this);
  // The platform's text for a standard shortcut, shown in the tooltips below.
  const auto keys = [](QKeySequence::StandardKey key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
  };
  btnCopy =
      MakeButton(tr("&Copy"),
                 tr("Copy the selected lines of the log (%1)").arg(keys(QKeySequence::Copy)), this);
  btnSaveLog =
      MakeButton(tr("Save log..."),
                 tr("Save the whole log as a text file (%1)").arg(keys(QKeySequence::Save)), this);
  // Save gets its shortcut on the button. Copy gets a window-wide action in MakeShortcuts, so that
  // it also works while the list has the focus.
  btnSaveLog->setShortcut(QKeySequence::Save);
  btnClear = MakeButton(tr("C&lear"), tr("Empty the log"), this);
  // Closing the window hides it, and hideEvent then closes the port.
  btnClose = MakeButton(tr("Close"), tr("Close the window and the port"), this);
}

void TfrmSerial::MakeShortcuts() {
  // Ctrl+C anywhere in the window copies the selected lines, the list's own copy included.
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  // WindowShortcut: Ctrl+C works whichever control of the window has the focus.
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
  // Closing hides the dialog, and hideEvent then closes the port or stops its opening.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(cbPort, &QComboBox::editTextChanged, this, &TfrmSerial::cbPortChange);
  // Enter in the port's field opens it.
  connect(cbPort->lineEdit(), &QLineEdit::returnPressed, this, &TfrmSerial::btnOpenClick);
  connect(cbFilter, &QComboBox::currentIndexChanged, this, &TfrmSerial::cbFilterChange);
  connect(btnPause, &QPushButton::toggled, this, &TfrmSerial::btnPauseClick);
  connect(chkLogFile, &QCheckBox::clicked, this, &TfrmSerial::chkLogFileClick);
  connect(btnLogFile, &QPushButton::clicked, this, &TfrmSerial::btnLogFileClick);
  // Both selection changes and current-index changes are watched, because CurrentLine needs the
  // current line to be selected.
  connect(lvLog->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TfrmSerial::UpdateButtons);
  connect(lvLog->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmSerial::UpdateButtons);
  connect(chkListen, &QCheckBox::toggled, this, [this](bool on) {
    // Like every worker call except Stop, this is queued onto the worker's thread.
    QMetaObject::invokeMethod(worker_, [worker = worker_, on] { worker->SetListening(on); });
  });
}

void TfrmSerial::ConnectWorker() {
  // Once the worker has moved, the signals it emits in its thread reach the slots below queued,
  // and the slots run in the window's thread.
  worker_->moveToThread(thread_);
  connect(worker_, &TSerialWorker::Opened, this, &TfrmSerial::PortOpened);
  connect(worker_, &TSerialWorker::Closed, this, &TfrmSerial::PortClosed);
  connect(worker_, &TSerialWorker::Failed, this, &TfrmSerial::PortFailed);
  connect(worker_, &TSerialWorker::Logged, this, &TfrmSerial::AddLogLines);
  connect(worker_, &TSerialWorker::Progress, this, &TfrmSerial::SendProgress);
  connect(worker_, &TSerialWorker::SendsDone, this, &TfrmSerial::SendsDone);
  thread_->start();
}

void TfrmSerial::OpenBesideMain() {
  // Placed beside the main window only when it is shown again; a visible window keeps its place
  // and is raised.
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
  // Only stored: an open port sends nothing until Send is pressed. noFrame_ chooses which reason
  // UpdateButtons shows.
  bytesToSend_ = bytes;
  dataToSend_ = dataToSend;
  noFrame_ = noFrame;
  UpdateButtons();
}

TSerialSettings TfrmSerial::ChosenSettings() const {
  TSerialSettings settings;
  // The choosers' item data, cast back to the settings' types.
  settings.BaudRate = cbBaud->currentData().toInt();
  settings.Parity = static_cast<TParity>(cbParity->currentData().toInt());
  settings.StopBits = static_cast<TStopBits>(cbStopBits->currentData().toInt());
  return settings;
}

// Send and Stop share the access letter S, because the same button shows one or the other.
QString TfrmSerial::SendText() { return tr("&Send"); }

QString TfrmSerial::StopText() { return tr("&Stop"); }

QString TfrmSerial::UseInCalculatorText() { return tr("&Use in calculator"); }

QString TfrmSerial::PauseText() { return tr("P&ause"); }

// Without preselection, the typed name stays even if it is empty.
void TfrmSerial::btnRefreshClick() { FillPorts(false); }

void TfrmSerial::FillPorts(bool preselect) {
  // The text is taken before clear() empties the field.
  QString typed = cbPort->currentText();
  // Blocked so that clear and each addItem send no editTextChanged; cbPortChange runs once at the
  // end instead.
  const QSignalBlocker blocker(cbPort);
  cbPort->clear();
  QString firstUsb;
  for (const TPortName& port : ListSerialPorts()) {
    const QString name = ToQString(port.Name);
    // The name is the item's data too, so findData matches a typed name only when it is exactly
    // the same.
    cbPort->addItem(name, name);
    const int item = cbPort->count() - 1;
    QString description = ToQString(port.Description);
    if (!port.StableName.empty()) {
      description +=
          (description.isEmpty() ? QString() : QStringLiteral("  ")) + ToQString(port.StableName);
    }
    cbPort->setItemData(item, description, kDescriptionRole);
    if (!description.isEmpty()) cbPort->setItemData(item, description, Qt::ToolTipRole);
    // Only the first USB port is kept.
    if (port.Usb && firstUsb.isEmpty()) firstUsb = name;
  }
  // The name typed stays; at the start, the port last opened (typed, should it be gone), else the
  // first USB adapter; else nothing, since a port built into the computer is seldom the bus.
  if (preselect && typed.isEmpty()) typed = rememberedPort_.isEmpty() ? firstUsb : rememberedPort_;
  const int found = typed.isEmpty() ? -1 : cbPort->findData(typed);
  // An index of -1 chooses no item. setEditText then puts the name back whether it is listed or
  // not.
  cbPort->setCurrentIndex(found);
  cbPort->setEditText(typed);
  cbPortChange();
}

std::variant<TPortAddress, QString> TfrmSerial::ChosenAddress() const {
  const std::string text = cbPort->currentText().trimmed().toStdString();
  // An empty string: no address, yet no fault to show. UpdatePortFields marks nothing, and Open
  // stays disabled.
  if (text.empty()) return QString();
  std::variant<TPortAddress, TAddressError> read = ReadPortAddress(text);
  if (const TAddressError* error = std::get_if<TAddressError>(&read)) {
    return PortAddressText(text, *error);
  }
  TPortAddress address = std::get<TPortAddress>(std::move(read));
  // A UDP address is read without an error, yet it is refused with its own text.
  if (address.Kind == TAddressKind::Udp) return UdpPortText(text);
  return address;
}

QString TfrmSerial::OpenLineText() const {
  // Raw TCP: the settings given only size the pause that ends a frame.
  if (openAddress_.Kind == TAddressKind::Socket) return tr("the line as the gateway sets it");
  return ToQString(SerialSettingsText(openSettings_));
}

void TfrmSerial::cbPortChange() {
  UpdatePortFields();
  UpdateButtons();
}

void TfrmSerial::UpdatePortFields() {
  // The port's fields can be edited only while the port is closed.
  const bool closed = state_ == TPortState::Closed;
  cbPort->setEnabled(closed);
  btnRefresh->setEnabled(closed);
  const std::variant<TPortAddress, QString> chosen = ChosenAddress();
  const QString* fault = std::get_if<QString>(&chosen);
  // An empty fault string means that the field is empty, not that it is wrong.
  const bool wrong = fault != nullptr && !fault->isEmpty();
  lblPortFault->setText(wrong ? *fault : QString());
  lblPortFault->setVisible(wrong);
  MarkField(cbPort, TStatusKind::Error, wrong);
  // Raw TCP carries bytes alone: the gateway's own configuration sets its line.
  const TPortAddress* address = std::get_if<TPortAddress>(&chosen);
  const bool raw = address != nullptr && address->Kind == TAddressKind::Socket;
  QComboBox* const fields[] = {cbBaud, cbParity, cbStopBits};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    QComboBox* field = fields[i];
    // The line choosers are also disabled for raw TCP, whose line the gateway sets.
    field->setEnabled(closed && !raw);
    field->setToolTip(raw ? tr("Raw TCP does not carry the settings of the line: the gateway keeps "
                               "those of its own configuration. rfc2217:// sets them.")
                          : lineToolTips_[static_cast<qsizetype>(i)]);
  }
}

void TfrmSerial::LoadSettings() {
  const QSettings settings = SettingsFile();
  // FillPorts chooses this port at the start when nothing is typed.
  rememberedPort_ = settings.value(QString::fromLatin1(kPortKey)).toString();
  const auto choose = [&settings](QComboBox* box, const char* key) {
    // An INI file gives back every value as text.
    bool number = false;
    const int value = settings.value(QString::fromLatin1(key)).toInt(&number);
    // A value that is not a number, or that no item has, leaves the chooser's default choice.
    const int item = number ? box->findData(value) : -1;
    if (item >= 0) box->setCurrentIndex(item);
  };
  choose(cbBaud, kBaudRateKey);
  choose(cbParity, kParityKey);
  choose(cbStopBits, kStopBitsKey);
}

void TfrmSerial::StoreSettings() const {
  QSettings settings = SettingsFile();
  // Called only from PortOpened, so only the settings of a port that opened are kept. The choosers
  // are disabled while the port is open, so they still hold the settings it was opened with.
  settings.setValue(QString::fromLatin1(kPortKey), openPort_);
  settings.setValue(QString::fromLatin1(kBaudRateKey), cbBaud->currentData());
  settings.setValue(QString::fromLatin1(kParityKey), cbParity->currentData());
  settings.setValue(QString::fromLatin1(kStopBitsKey), cbStopBits->currentData());
}

void TfrmSerial::btnOpenClick() {
  // Ignored unless the port is closed: Enter in the port field calls this without the button's
  // enabled check.
  if (state_ != TPortState::Closed) return;
  const std::variant<TPortAddress, QString> chosen = ChosenAddress();
  // Neither an empty field nor a faulty one opens anything.
  if (!std::holds_alternative<TPortAddress>(chosen)) return;
  const TPortAddress address = std::get<TPortAddress>(chosen);
  const QString port = ToQString(address.Text);
  const TSerialSettings settings = ChosenSettings();
  // Kept for the messages while opening and after a failure. PortOpened replaces the port and the
  // settings with what the worker reports.
  openPort_ = port;
  openAddress_ = address;
  openSettings_ = settings;
  SetState(TPortState::Opening);
  SetStatus(tr("Opening %1...").arg(port));
  QMetaObject::invokeMethod(
      worker_, [worker = worker_, address, settings] { worker->Open(address, settings); });
}

void TfrmSerial::btnClosePortClick() {
  // A port that is closed or closing is left alone.
  if (state_ != TPortState::Open && state_ != TPortState::Opening) return;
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
  // While sending, the same button is Stop.
  if (sending_) {
    // Stop: the frames not sent yet are dropped; SendsDone says how many went.
    if (stopping_) return;
    stopping_ = true;
    QMetaObject::invokeMethod(worker_, [worker = worker_] { worker->CancelSends(); });
    UpdateButtons();
    return;
  }
  // The main window's single frame, sent the repeat count times.
  StartSending({bytesToSend_}, spinRepeat->value());
}

QString TfrmSerial::SendFrames(const std::vector<std::vector<std::uint8_t>>& frames) {
  // Gives the reason that nothing was sent, an empty string when the frames were sent without
  // waiting, or the note that they were queued.
  if (state_ != TPortState::Open || frames.empty()) return ClosedReason();
  // The frames of the send in progress that are still to go: 4 of 10 sent leaves 6 ahead.
  const int ahead = sending_ ? sendTotal_ - sendSent_ : 0;
  StartSending(frames, 1);
  if (ahead == 0) return {};
  // Said here and to the table: the rows go only once the send in progress is done or stopped.
  QString text = tr("%n row(s) of the table queued behind the send in progress", nullptr,
                    static_cast<int>(frames.size())) +
                 tr(": %n frame(s) go first; \"%1\" drops them all.", nullptr, ahead)
                     .arg(ControlName(StopText()));
  SetStatus(text);
  return text;
}

void TfrmSerial::StartSending(const std::vector<std::vector<std::uint8_t>>& frames, int repeat) {
  // The frames this request adds: 3 frames repeated 5 times count 15.
  const int count = static_cast<int>(frames.size()) * repeat;
  // The counters start again only when no send is in progress, so a queued request adds to the
  // running total.
  if (!sending_) {
    sendSent_ = 0;
    sendTotal_ = 0;
  }
  sending_ = true;
  sendTotal_ += count;
  UpdateButtons();
  // The gap is read now; changing it later does not affect frames already asked for.
  const int gap = spinGap->value();
  QMetaObject::invokeMethod(
      worker_, [worker = worker_, frames, repeat, gap] { worker->Send(frames, repeat, gap); });
  // One frame has no gap to name.
  SetStatus(count == 1 ? tr("Sending 1 frame...")
                       : tr("Sending %n frame(s), %1 ms apart...", nullptr, count).arg(gap));
}

void TfrmSerial::SendProgress(int sent, int total) {
  // Frames queued after a send had ended, whose end was on its way.
  if (!sending_) stopping_ = false;
  sending_ = true;
  sendSent_ = sent;
  // The larger of the two is kept, so a progress report never lowers a total that StartSending has
  // just raised.
  sendTotal_ = std::max(total, sendTotal_);
  UpdateButtons();
}

void TfrmSerial::SendsDone(int sent, int notSent) {
  // Read before it is reset below.
  const bool stopped = stopping_;
  sending_ = false;
  stopping_ = false;
  sendSent_ = 0;
  sendTotal_ = 0;
  UpdateButtons();
  // While closing or after a failure, the frames not sent are saved up for the close or failure
  // message.
  if (state_ != TPortState::Open) {
    // The port closes or failed: PortClosed or PortFailed says what was not sent.
    notSent_ += notSent;
    return;
  }
  // Only a Stop that dropped frames says so; a Stop after the last frame had left reports a plain
  // count.
  if (stopped && notSent > 0) {
    SetStatus(
        tr("Stopped: %1 of %n frame(s) sent; the others were dropped.", nullptr, sent + notSent)
            .arg(sent));
    return;
  }
  SetStatus(tr("%n frame(s) sent.", nullptr, sent));
}

QString TfrmSerial::NotSentText() {
  // exchange resets the count, so frames not sent are reported only once.
  const int notSent = std::exchange(notSent_, 0);
  if (notSent == 0) return {};
  return tr("%n frame(s) were not sent.", nullptr, notSent);
}

void TfrmSerial::PortOpened(const QString& port, const TSerialSettings& settings) {
  // The window closed while the port was opening, and asked to close it: Closed follows.
  if (state_ == TPortState::Closing) return;
  openPort_ = port;
  openSettings_ = settings;
  // Frames lost before this open are not reported with a later close.
  notSent_ = 0;
  SetState(TPortState::Open);
  // Stored before rememberedPort_ changes, so the INI file and FillPorts agree on the port.
  StoreSettings();
  rememberedPort_ = port;
  // The fields of the port are disabled now; Send takes the focus where it can.
  if (btnSend->isEnabled()) btnSend->setFocus();
  const QString text = chkListen->isChecked() ? tr("Port %1 open; listening.").arg(port)
                                              : tr("Port %1 open.").arg(port);
  SetStatus(text);
  LogPortEvent(TLogKind::Port, tr("%1 opened, %2").arg(port, OpenLineText()));
}

void TfrmSerial::PortClosed() {
  // Only a close asked for here gets a log line; any other Closed changes the status alone.
  const bool wasClosing = state_ == TPortState::Closing;
  SetState(TPortState::Closed);
  const QString notSent = NotSentText();
  const QString text = tr("Port %1 closed.").arg(openPort_);
  // In the error colour only when frames were lost.
  SetStatus(notSent.isEmpty() ? text : text + u' ' + notSent, !notSent.isEmpty());
  if (wasClosing) {
    const QString line = tr("%1 closed").arg(openPort_);
    LogPortEvent(TLogKind::Port, notSent.isEmpty() ? line : line + QStringLiteral("; ") + notSent);
  }
}

void TfrmSerial::PortFailed(const TPortError& error) {
  const bool wasOpening = state_ == TPortState::Opening;
  SetState(TPortState::Closed);
  const QString notSent = NotSentText();
  // The message depends on the settings tried and on whether the address was a network one.
  QString text = PortErrorText(error, openSettings_, IsNetworkAddress(openAddress_));
  if (!notSent.isEmpty()) text += u' ' + notSent;
  SetStatus(text, true);
  LogPortEvent(TLogKind::PortFailed, text);
  // A failed Open: the name is to be mended, where the focus goes; a port gone away: Open again
  // once it is back.
  if (wasOpening) {
    cbPort->setFocus();
  } else if (QWidget* focus = focusWidget(); focus == nullptr || !focus->isEnabled()) {
    btnOpen->setFocus();
  }
}

void TfrmSerial::LogPortEvent(TLogKind kind, const QString& text) {
  // Stamped with the current time, in milliseconds since the epoch.
  AddLogLines({PortLogLine(kind, text, QDateTime::currentMSecsSinceEpoch())});
}

void TfrmSerial::AddLogLines(const QList<TLogLine>& lines) {
  // The file and the slave filter get every line at once, whether the log is paused or not.
  WriteLogFile(lines);
  AddSlaves(lines);
  if (btnPause->isChecked()) {
    pausedLines_.append(lines);
    // A pause of hours keeps the newest lines, as the log does.
    if (static_cast<std::size_t>(pausedLines_.size()) > kLogCapacity) {
      const qsizetype over = pausedLines_.size() - static_cast<qsizetype>(kLogCapacity);
      pausedLines_.remove(0, over);
      pausedDropped_ += static_cast<std::size_t>(over);
    }
    UpdateLogCount();
    return;
  }
  pendingLines_.append(lines);
  // More than the log holds would only be dropped by it.
  if (static_cast<std::size_t>(pendingLines_.size()) > 2 * kLogCapacity) FlushLog();
  if (!logTimer_->isActive()) logTimer_->start();
}

void TfrmSerial::FlushLog() {
  // Stopped here as well, because FlushLog is also called directly.
  logTimer_->stop();
  if (pendingLines_.isEmpty()) return;
  const QScrollBar* bar = lvLog->verticalScrollBar();
  // The log follows the newest line only while the view is at its end; scrolled up, the line at
  // the top of the view stays there, also when the oldest lines are dropped.
  const bool atEnd = bar->value() == bar->maximum();
  // The log's row of the line at the top of the view, mapped through the filter; -1 for an empty
  // view.
  const QModelIndex top = lvLog->indexAt(QPoint(0, 0));
  const int topRow = top.isValid() ? LogFilter->mapToSource(top).row() : -1;
  // Append gives back how many of the oldest lines it dropped to stay within its capacity.
  const std::size_t dropped = Log->Append(std::exchange(pendingLines_, {}));
  if (atEnd) {
    lvLog->scrollToBottom();
  } else if (topRow >= 0) {
    // The top line moves up by the number of lines dropped: row 120 with 30 dropped is now row 90.
    // A top line that was itself dropped clamps to row 0.
    const int row = topRow - static_cast<int>(dropped);
    const QModelIndex shown = LogFilter->mapFromSource(Log->index(std::max(row, 0)));
    if (shown.isValid()) lvLog->scrollTo(shown, QAbstractItemView::PositionAtTop);
  }
  UpdateLogCount();
}

void TfrmSerial::btnPauseClick(bool paused) {
  if (paused) {
    // What waits for the timer is shown before the pause.
    FlushLog();
    UpdateLogCount();
    return;
  }
  // Lines dropped during the pause are added to the log's own dropped count.
  Log->CountDropped(std::exchange(pausedDropped_, 0));
  pendingLines_.append(std::exchange(pausedLines_, {}));
  FlushLog();
  UpdateLogCount();
}

void TfrmSerial::cbFilterChange() {
  // The slave is empty for items that are not a single slave.
  LogFilter->SetFilter(static_cast<TLogFilter>(cbFilter->currentData().toInt()),
                       cbFilter->currentData(kSlaveRole).toString());
  // After the filter changes, the view jumps to the newest line it shows.
  lvLog->scrollToBottom();
  UpdateLogCount();
}

void TfrmSerial::AddSlaves(const QList<TLogLine>& lines) {
  for (const TLogLine& line : lines) {
    // One item per slave, in the order of first appearance. The list survives Clear.
    if (line.Slave.isEmpty() || slaves_.contains(line.Slave)) continue;
    slaves_.append(line.Slave);
    cbFilter->addItem(tr("Slave %1").arg(line.Slave), static_cast<int>(TLogFilter::Slave));
    cbFilter->setItemData(cbFilter->count() - 1, line.Slave, kSlaveRole);
  }
}

QString TfrmSerial::LogHeader() const {
  // Before any port has opened, the header gives the choosers' settings instead.
  const QString port = openPort_.isEmpty()
                           ? tr("Port: none opened yet; settings %1")
                                 .arg(ToQString(SerialSettingsText(ChosenSettings())))
                           : tr("Port: %1, %2").arg(openPort_, OpenLineText());
  // The header ends in a blank line; SaveLog puts its note about dropped lines before that blank
  // line.
  return tr("Serial port log of %1").arg(ApplicationTitle()) + u'\n' +
         tr("Date: %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate)) + u'\n' + port +
         QStringLiteral("\n\n");
}

QString TfrmSerial::LogFileName(const QDateTime& now) {
  // Not translated: a file name, with no character that a system refuses in one.
  return now.toString(QStringLiteral("'serial-log-'yyyy-MM-dd_HH-mm-ss'.txt'"));
}

void TfrmSerial::chkLogFileClick(bool on) {
  if (!on) {
    CloseLogFile();
    SetStatus(tr("Lines are no longer written to %1.").arg(NativePath(logFileName_)));
    return;
  }
  // Without a file chosen, the file dialog is opened. A cancelled dialog leaves no open file, and
  // the box is unticked.
  if (logFileName_.isEmpty()) {
    btnLogFileClick();
    if (logFile_ == nullptr) chkLogFile->setChecked(false);
    return;
  }
  // On again: the file chosen takes the new lines after those it has.
  auto file = std::make_unique<QFile>(logFileName_);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Append) ||
      file->write(('\n' + LogHeader()).toUtf8()) < 0 || !file->flush()) {
    chkLogFile->setChecked(false);
    SetStatus(tr("The log could not be written to \"%1\": %2.")
                  .arg(NativePath(logFileName_), file->errorString()),
              true);
    return;
  }
  logFile_ = std::move(file);
  SetStatus(tr("Every new line is written to %1.").arg(NativePath(logFileName_)));
}

void TfrmSerial::btnLogFileClick() {
  const QString start =
      QDir(StartFolder(lastFolder_)).filePath(LogFileName(QDateTime::currentDateTime()));
  const QString fileName =
      AskSaveFileName(this, tr("Write every line to a file"), start,
                      tr("Text files (*.txt);;All files (*)"), QStringLiteral("txt"));
  if (fileName.isEmpty()) return;
  lastFolder_ = QFileInfo(fileName).absolutePath();
  StartLogFile(fileName);
}

bool TfrmSerial::StartLogFile(const QString& fileName) {
  // Any file already open is closed first, even if the new one then fails to open.
  CloseLogFile();
  logFileName_ = fileName;
  lblLogFile->setText(NativePath(fileName));
  lblLogFile->setToolTip(NativePath(fileName));
  auto file = std::make_unique<QFile>(fileName);
  // Truncates: a file chosen again starts empty, with only the header.
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file->write(LogHeader().toUtf8()) < 0 || !file->flush()) {
    chkLogFile->setChecked(false);
    SetStatus(tr("The log could not be written to \"%1\": %2.")
                  .arg(NativePath(fileName), file->errorString()),
              true);
    return false;
  }
  logFile_ = std::move(file);
  // setChecked does not emit clicked, so chkLogFileClick does not run again.
  chkLogFile->setChecked(true);
  SetStatus(tr("Every new line is written to %1.").arg(NativePath(fileName)));
  return true;
}

void TfrmSerial::WriteLogFile(const QList<TLogLine>& lines) {
  if (logFile_ == nullptr) return;
  for (const TLogLine& line : lines) {
    // Flushed line by line, so that the file holds every line should the program end.
    if (logFile_->write((LogLineText(line) + u'\n').toUtf8()) < 0 || !logFile_->flush()) {
      // Read before CloseLogFile, which drops the file and its error message.
      const QString reason = logFile_->errorString();
      CloseLogFile();
      chkLogFile->setChecked(false);
      SetStatus(tr("Writing the log to %1 failed: %2. The lines since are not in the file.")
                    .arg(NativePath(logFileName_), reason),
                true);
      return;
    }
  }
}

void TfrmSerial::CloseLogFile() {
  if (logFile_ == nullptr) return;
  logFile_->close();
  logFile_.reset();
}

void TfrmSerial::SetState(TPortState state) {
  // Read before the change, so that PortStateChanged is sent only when Open is entered or left.
  const bool wasOpen = state_ == TPortState::Open;
  state_ = state;
  // The fields first, so that UpdateButtons below sees them in the new state.
  UpdatePortFields();
  switch (state) {
    case TPortState::Closed:
      lblPortState->setText(tr("Closed"));
      break;
    case TPortState::Opening:
      lblPortState->setText(tr("Opening..."));
      break;
    case TPortState::Open:
      lblPortState->setText(tr("Open: %1, %2").arg(openPort_, OpenLineText()));
      break;
    case TPortState::Closing:
      lblPortState->setText(tr("Closing..."));
      break;
  }
  // Leaving Open ends the send tracking here. A SendsDone that is still on its way then finds the
  // port not open and saves up what was not sent.
  if (state != TPortState::Open) {
    sending_ = false;
    stopping_ = false;
  }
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
  // Also reached for Closed, after the switch.
  return NoPortReason();
}

QString TfrmSerial::NoPortReason() {
  return tr("No port is open: open one in the Serial port window (Ctrl+R).");
}

void TfrmSerial::UpdateButtons() {
  const bool open = state_ == TPortState::Open;
  // Open needs a closed port and an address that can be read.
  btnOpen->setEnabled(state_ == TPortState::Closed &&
                      std::holds_alternative<TPortAddress>(ChosenAddress()));
  // While the port opens, "Close port" stops it: a gateway may take seconds to answer.
  btnClosePort->setEnabled(open || state_ == TPortState::Opening);
  QString reason;
  if (sending_ && open) {
    // Send is Stop meanwhile, and keeps the focus.
    btnSend->setText(StopText());
    btnSend->setEnabled(true);
    // e.g. "Sending: 3 of 10 frames sent".
    const QString progress =
        stopping_ ? tr("Stopping...")
                  : tr("Sending: %1 of %n frame(s) sent", nullptr, sendTotal_).arg(sendSent_);
    btnSend->setToolTip(tr("%1. Stop sending and drop the frames not sent yet (%2)")
                            .arg(progress, AccessKeyName(StopText())));
    lblSendReason->setText(progress);
  } else {
    btnSend->setText(SendText());
    // The reasons in order: no command, an input that cannot be encoded, then a port that is not
    // open. Send is enabled only when there is no reason.
    if (noFrame_ == TNoFrame::NoCommand) {
      reason = tr("Nothing to send yet: choose a command in the main window first.");
    } else if (noFrame_ == TNoFrame::CannotEncode) {
      reason =
          tr("Nothing to send: the settings cannot be encoded. The marked field of the main "
             "window says why.");
    } else if (!open) {
      reason =
          state_ == TPortState::Closed ? tr("The port is closed: open it first.") : ClosedReason();
    }
    btnSend->setEnabled(reason.isEmpty());
    btnSend->setToolTip(reason.isEmpty()
                            ? tr("Send the main window's data to send, %1\nthe repeat count "
                                 "times with the gap between (%2)")
                                  .arg(dataToSend_, AccessKeyName(SendText()))
                            : reason);
    lblSendReason->setText(reason);
  }
  TDecodeResult decoded;
  // Enabled for an incomplete frame too, so that the click can explain why it is refused.
  btnUseInCalculator->setEnabled(CurrentFrame(decoded) || CurrentIncomplete());
  btnCopy->setEnabled(lvLog->selectionModel()->hasSelection());
  // UpdateLogCount sets these two as well.
  btnSaveLog->setEnabled(Log->rowCount() > 0);
  btnClear->setEnabled(Log->rowCount() > 0);
}

void TfrmSerial::UpdateLogCount() {
  const int lines = Log->rowCount();
  QString text = tr("%n line(s)", nullptr, lines);
  if (LogFilter->Filter() != TLogFilter::All) {
    // With a filter, e.g. "12 of 40 lines shown": the filtered count against the whole log.
    text = tr("%1 of %n line(s) shown", nullptr, lines).arg(LogFilter->rowCount());
  }
  if (Log->Dropped() > 0) {
    text += tr("; the log keeps the last %1 lines: %2 older ones were dropped")
                .arg(static_cast<qulonglong>(kLogCapacity))
                .arg(static_cast<qulonglong>(Log->Dropped()));
  }
  if (btnPause->isChecked()) {
    text += tr("; paused: %n new line(s) wait", nullptr, static_cast<int>(pausedLines_.size()));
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
    // The default palette undoes the error colour of an earlier status.
    lblStatus->setPalette(QPalette());
    lblStatus->setForegroundRole(QPalette::WindowText);
  }
}

const TLogLine* TfrmSerial::CurrentLine() const {
  const QModelIndex current = lvLog->currentIndex();
  // Only a current line that is also selected counts, so a cleared selection counts as no line.
  if (!current.isValid() || !lvLog->selectionModel()->isSelected(current)) return nullptr;
  // The view's row is mapped through the filter to the log's row.
  return &Log->Line(LogFilter->mapToSource(current).row());
}

bool TfrmSerial::CurrentIncomplete() const {
  const TLogLine* line = CurrentLine();
  return line != nullptr && line->Kind == TLogKind::Incomplete;
}

bool TfrmSerial::CurrentFrame(TDecodeResult& decoded) const {
  const TLogLine* line = CurrentLine();
  // Only valid frames and frames with problems are decoded; port lines and unframed bytes are not.
  if (line == nullptr || (line->Kind != TLogKind::Valid && line->Kind != TLogKind::Problem)) {
    return false;
  }
  decoded = DecodeFrameBytes(commands_, line->Bytes);
  // As the check window: a readable frame of a known command.
  return decoded.Readable() && decoded.Command != nullptr;
}

void TfrmSerial::btnUseInCalculatorClick() {
  if (CurrentIncomplete()) {
    // Its missing bytes would be made up: the calculator would show a frame never on the bus.
    SetStatus(tr("An incomplete frame is not taken into the calculator: %1 came, and the "
                 "calculator would fill in the others, giving a frame that never was on the bus. "
                 "Take a whole frame, or type the values in the main window.")
                  .arg(CurrentLine()->Details),
              true);
    return;
  }
  TDecodeResult decoded;
  // The button may stay enabled while the line no longer decodes; then nothing happens.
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
  // Sorted by row, so that the lines are copied in the order the view shows them, not the order
  // they were selected in.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList lines;
  lines.reserve(rows.size());
  // The text as the filter model gives it, which is the text the view shows.
  for (const QModelIndex& row : rows) lines.append(row.data().toString());
  QGuiApplication::clipboard()->setText(lines.join(u'\n'));
  SetStatus(tr("%n line(s) copied to the clipboard.", nullptr, static_cast<int>(rows.size())));
}

void TfrmSerial::btnSaveLogClick() {
  const QString start =
      QDir(StartFolder(lastFolder_)).filePath(LogFileName(QDateTime::currentDateTime()));
  const QString fileName =
      AskSaveFileName(this, tr("Save the log"), start, tr("Text files (*.txt);;All files (*)"),
                      QStringLiteral("txt"));
  if (!fileName.isEmpty()) SaveLog(fileName);
}

bool TfrmSerial::SaveLog(const QString& fileName) {
  QString text = LogHeader();
  if (Log->Dropped() > 0) {
    // Inserted before the header's last newline: the note goes between the port line and the blank
    // line.
    text.insert(text.size() - 1, tr("The %1 lines before these were dropped: the log keeps the "
                                    "last %2.\n")
                                     .arg(static_cast<qulonglong>(Log->Dropped()))
                                     .arg(static_cast<qulonglong>(kLogCapacity)));
  }
  // The whole log, whatever the filter shows.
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
  // The slave items of the filter stay after the log is emptied.
  Log->Clear();
  UpdateLogCount();
  UpdateButtons();
}

void TfrmSerial::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The log's line colours follow a change of the view's palette.
  if (event->type() == QEvent::PaletteChange) Log->SetPalette(lvLog->palette());
}

void TfrmSerial::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // A closed window leaves no port open behind it, nor one that opens; a minimised one (a hide by
  // the system) keeps it.
  if (event->spontaneous()) return;
  // A port that is opening is closed the same way a port that is open is. A closed or closing port
  // makes btnClosePortClick return without doing anything.
  if (state_ == TPortState::Opening) {
    SetState(TPortState::Closing);
    ClosePort();
  } else {
    btnClosePortClick();
  }
}
