// The serial port window on a pair of pseudo-terminals that socat makes: the window opens one end
// as its port, the test writes and reads the other as the bus would. On Linux the test makes the
// pair; under Wine, scripts/test-windows.sh makes it and maps its ends to two COM ports, which
// BRELVIK_SERIAL_PAIR names ("COM5,COM6"), and the test works the other end as a serial port too.
// The same through a gateway on the network: ser2net in front of such a pair, which the test
// starts on Linux (tests/BusLine.h), and the script under Wine, where BRELVIK_SERIAL_GATEWAY names
// its address and the COM port of the other end ("rfc2217://127.0.0.1:PORT,COM7"). And the port
// field, which reads what is typed as a device's name or a gateway's address.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "calc/BusText.h"
#include "calc/FrameDecode.h"
#include "port/MakePort.h"
#include "port/TSerialPort.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/TableWindowFixture.h"
#include "tests/TestVectors.h"
#include "ui/BusWords.h"
#include "ui/TSerialLog.h"
#include "ui/TTableModel.h"
#include "ui/TfrmSerial.h"

#ifdef _WIN32
#include <algorithm>
#else
#include "tests/Blackhole.h"
#include "tests/BusLine.h"
#include "tests/PtyPair.h"
#endif

namespace {

#ifdef _WIN32
// The two ends that BRELVIK_SERIAL_PAIR names; not ready without it.
class TBusPair {
 public:
  TBusPair() {
    const QString pair = qEnvironmentVariable("BRELVIK_SERIAL_PAIR");
    const QStringList ends = pair.split(u',');
    if (ends.size() == 2) {
      a_ = ends[0].toStdString();
      b_ = ends[1].toStdString();
    }
  }
  bool Ready() const { return !a_.empty(); }
  const std::string& A() const { return a_; }
  const std::string& B() const { return b_; }
  // The pair is the script's: the test cannot end it.
  static constexpr bool kCanStop = false;
  void Stop() {}

 private:
  std::string a_;
  std::string b_;
};

// The other end, opened as a serial port.
class TBusEnd {
 public:
  explicit TBusEnd(const std::string& name) : port_(DeviceAddress(name)) {
    open_ = !port_.Open(TSerialSettings{});
  }
  bool IsOpen() const { return open_; }
  bool Write(std::span<const std::uint8_t> bytes) {
    return !port_.Write(bytes, TBusClock::now() + std::chrono::seconds(5));
  }
  std::vector<std::uint8_t> Read(std::size_t count,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::vector<std::uint8_t> bytes;
    const TBusTime until = TBusClock::now() + timeout;
    std::uint8_t buffer[4096];
    while (bytes.size() < count && TBusClock::now() < until) {
      const TPortRead read =
          port_.Read(std::span(buffer, std::min(sizeof buffer, count - bytes.size())), until);
      if (read.Error) break;
      bytes.insert(bytes.end(), buffer, buffer + read.Count);
    }
    return bytes;
  }

 private:
  TSerialPort port_;
  bool open_ = false;
};

// The gateway that BRELVIK_SERIAL_GATEWAY names, and the other end of its line, opened as a serial
// port; not ready without it.
class TGatewayLine {
 public:
  TGatewayLine() {
    const QStringList parts = qEnvironmentVariable("BRELVIK_SERIAL_GATEWAY").split(u',');
    if (parts.size() != 2) return;
    port_ = parts[0].toStdString();
    bus_ = std::make_unique<TBusEnd>(parts[1].toStdString());
  }
  bool Ready() const { return bus_ && bus_->IsOpen(); }
  std::string Port() const { return port_; }
  TBusEnd& Bus() { return *bus_; }
  // Once open through RFC 2217, the line is set and what it carries reaches the port.
  static bool Reaches() { return true; }
  // The gateway is the script's: the test cannot end it.
  static constexpr bool kCanStop = false;
  void Unplug() {}

 private:
  std::string port_;
  std::unique_ptr<TBusEnd> bus_;
};
#else
class TBusPair : public TPtyPair {
 public:
  static constexpr bool kCanStop = true;
};
using TBusEnd = TPtyEnd;

// ser2net in front of a pair, reached through RFC 2217.
class TGatewayLine : public TBusLine {
 public:
  TGatewayLine() : TBusLine(TLineKind::Rfc2217) {}
  static constexpr bool kCanStop = true;
};
#endif

// Forgets the port and settings that the window keeps between runs, so that a window starts as
// at a first run, whatever a test before opened.
void ForgetSerialSettings() {
  QSettings(QSettings::IniFormat, QSettings::UserScope, "brelvik-calc", "serial-port").clear();
}

std::vector<std::uint8_t> BytesOf(const QString& hexPairs) {
  const QByteArray bytes = QByteArray::fromHex(hexPairs.toLatin1());
  return {bytes.begin(), bytes.end()};
}

// The main window with its serial port window open, a command chosen so that there is a frame to
// send.
class SerialWindowSteps : public TableWindowSteps {
 protected:
  void SetUp() override {
    TableWindowSteps::SetUp();
    if (HasFatalFailure()) return;
    Choose(QStringLiteral("CTRL_POSITION"));
    ASSERT_FALSE(form_->DataToSend.isEmpty());
    ForgetSerialSettings();
    QTest::keyClick(form_.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form_->btnSerial->isDown(); }));
    serial_ = form_->SerialWindow();
    ASSERT_NE(serial_, nullptr);
    ASSERT_TRUE(WaitUntilActive(serial_)) << "the serial port window did not become active";
  }

  // Opens the port "name" as a user does: types it and presses Open; true once it is open.
  bool OpenPort(const std::string& name) {
    serial_->cbPort->setEditText(QString::fromStdString(name));
    QTest::mouseClick(serial_->btnOpen, Qt::LeftButton);
    return QTest::qWaitFor([this] { return serial_->IsPortOpen(); });
  }

  // Waits until the log has a line of "kind" after its first "from" lines; returns its row or -1.
  int WaitForLine(TLogKind kind, int from = 0) {
    int found = -1;
    (void)QTest::qWaitFor([&] {
      for (int row = from; row < serial_->Log->rowCount(); ++row) {
        if (serial_->Log->Line(row).Kind == kind) {
          found = row;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // The rows of the log that hold a frame sent.
  std::vector<int> SentRows() const {
    std::vector<int> rows;
    for (int row = 0; row < serial_->Log->rowCount(); ++row) {
      if (serial_->Log->Line(row).Kind == TLogKind::Sent) rows.push_back(row);
    }
    return rows;
  }

  // Shows the lines that wait, and checks that the last is of "kind" and ends with "text".
  void FlushAndExpectLastLine(TLogKind kind, const QString& text) {
    ASSERT_TRUE(QTest::qWaitFor([&] {
      serial_->FlushLog();
      const int last = serial_->Log->rowCount() - 1;
      return last >= 0 && serial_->Log->Line(last).Kind == kind;
    }));
    const TLogLine& line = serial_->Log->Line(serial_->Log->rowCount() - 1);
    EXPECT_TRUE(line.What.endsWith(text)) << line.What.toStdString();
  }

  // Makes the line "row" of the log the current one, selected, as a click on it does.
  void SelectLine(int row) {
    const QModelIndex shown = serial_->LogFilter->mapFromSource(serial_->Log->index(row));
    serial_->lvLog->setCurrentIndex(shown);
  }

  TfrmSerial* serial_ = nullptr;
};

// The serial port window on one end of a socat pair, whose other end the test works as the bus.
class SerialWindowTest : public SerialWindowSteps {
 protected:
  void SetUp() override {
    if (!pair_->Ready()) {
#ifdef _WIN32
      GTEST_SKIP() << "BRELVIK_SERIAL_PAIR names no pair of COM ports";
#else
      FAIL() << "socat made no pseudo-terminal pair";
#endif
    }
    SerialWindowSteps::SetUp();
  }

  std::unique_ptr<TBusPair> pair_ = std::make_unique<TBusPair>();
};

TEST_F(SerialWindowTest, SendPutsExactlyTheMainWindowsBytesOnTheBus) {
  // Closed: Send waits for the port and says so.
  EXPECT_FALSE(serial_->btnSend->isEnabled());
  EXPECT_EQ(serial_->lblSendReason->text(), serial_->btnSend->toolTip());
  EXPECT_TRUE(serial_->lblSendReason->text().contains(QStringLiteral("closed")));
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  ASSERT_TRUE(bus.IsOpen());
  ASSERT_TRUE(serial_->btnSend->isEnabled());
  EXPECT_TRUE(serial_->lblSendReason->text().isEmpty());

  const std::vector<std::uint8_t> frame = BytesOf(form_->DataToSend);
  serial_->spinRepeat->setValue(3);
  serial_->spinGap->setValue(5);
  QTest::mouseClick(serial_->btnSend, Qt::LeftButton);
  std::vector<std::uint8_t> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(bus.Read(expected.size()), expected);
  // Nothing more than the three frames.
  EXPECT_TRUE(bus.Read(1, std::chrono::milliseconds(50)).empty());
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnSend->text() == "&Send"; }));
  ASSERT_TRUE(QTest::qWaitFor([this] { return SentRows().size() == 3; }))
      << SentRows().size() << " lines";
  for (const int row : SentRows()) EXPECT_EQ(serial_->Log->Line(row).Bytes, frame);
  EXPECT_EQ(serial_->lblStatus->text(), QStringLiteral("3 frames sent."));
}

TEST_F(SerialWindowTest, SendFollowsTheMainWindowsResultAsCopyDoes) {
  ASSERT_TRUE(OpenPort(pair_->A()));
  ASSERT_TRUE(serial_->btnSend->isEnabled());
  // An address that cannot be encoded: the main window's copy and Send are both disabled.
  form_->editHost->setText(QStringLiteral("GG"));
  EXPECT_FALSE(form_->cxButton2->isEnabled());
  EXPECT_FALSE(serial_->btnSend->isEnabled());
  EXPECT_TRUE(serial_->lblSendReason->text().contains(QStringLiteral("cannot be encoded")));
  form_->editHost->setText(QStringLiteral("FFFF00"));
  EXPECT_TRUE(form_->cxButton2->isEnabled());
  EXPECT_TRUE(serial_->btnSend->isEnabled());
  form_->ChooseCommand(nullptr);
  EXPECT_FALSE(serial_->btnSend->isEnabled());
  EXPECT_TRUE(serial_->lblSendReason->text().contains(QStringLiteral("choose a command")));
}

TEST_F(SerialWindowTest, ReceivedFramesAndBytesShowDecodedInTheLog) {
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  const std::vector<std::uint8_t> frame = BytesOf(form_->DataToSend);
  ASSERT_TRUE(bus.Write(frame));
  const int valid = WaitForLine(TLogKind::Valid);
  ASSERT_GE(valid, 0);
  EXPECT_EQ(serial_->Log->Line(valid).Bytes, frame);
  EXPECT_EQ(serial_->Log->Line(valid).Verdict, QStringLiteral("valid"));
  EXPECT_EQ(serial_->Log->Line(valid).Slave, QStringLiteral("05 00 02"));

  // Garbage between frames is reported as such, never dropped.
  const std::vector<std::uint8_t> garbage = {0x01, 0x02, 0x03};
  ASSERT_TRUE(bus.Write(garbage));
  const int unframed = WaitForLine(TLogKind::Unframed, valid + 1);
  ASSERT_GE(unframed, 0);
  EXPECT_EQ(serial_->Log->Line(unframed).Bytes, garbage);

  // A frame with a wrong checksum is that frame, a problem, with the checksum's reason.
  std::vector<std::uint8_t> wrong = frame;
  wrong.back() ^= 0x01;
  ASSERT_TRUE(bus.Write(wrong));
  const int problem = WaitForLine(TLogKind::Problem, unframed + 1);
  ASSERT_GE(problem, 0);
  EXPECT_EQ(serial_->Log->Line(problem).Bytes, wrong);
  EXPECT_EQ(serial_->Log->Line(problem).Verdict, QStringLiteral("not valid"));
  EXPECT_TRUE(serial_->Log->Line(problem).Details.startsWith(QStringLiteral("checksum ")));

  // A frame that a pause cuts short is a problem, said as such.
  const std::vector<std::uint8_t> part(frame.begin(), frame.begin() + 7);
  ASSERT_TRUE(bus.Write(part));
  const int incomplete = WaitForLine(TLogKind::Incomplete, problem + 1);
  ASSERT_GE(incomplete, 0);
  EXPECT_EQ(serial_->Log->Line(incomplete).Bytes, part);
  EXPECT_EQ(serial_->Log->Line(incomplete).Verdict, QStringLiteral("incomplete"));
  EXPECT_EQ(serial_->Log->Line(incomplete).Details, QStringLiteral("7 of 13 bytes"));

  // The colours of the kinds differ, and read on the log's background.
  const auto colour = [this](int row) {
    return serial_->Log->data(serial_->Log->index(row), Qt::ForegroundRole).value<QColor>();
  };
  EXPECT_NE(colour(valid), colour(unframed));
  EXPECT_NE(colour(incomplete), colour(unframed));
  EXPECT_GE(ContrastRatio(colour(valid), serial_->lvLog->palette().color(QPalette::Base)), 4.5);
}

TEST_F(SerialWindowTest, UseInCalculatorTakesAReceivedFrame) {
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  // A frame of another command and slave than the main window shows.
  form_->editSlave->setText(QStringLiteral("050003"));
  Choose(QStringLiteral("SET_CHANNEL_MODE"));
  const QString wanted = form_->DataToSend;
  Choose(QStringLiteral("CTRL_POSITION"));
  form_->editSlave->setText(QStringLiteral("010203"));
  ASSERT_TRUE(bus.Write(BytesOf(wanted)));
  const int row = WaitForLine(TLogKind::Valid);
  ASSERT_GE(row, 0);
  EXPECT_FALSE(serial_->btnUseInCalculator->isEnabled());
  SelectLine(row);
  ASSERT_TRUE(serial_->btnUseInCalculator->isEnabled());
  QTest::mouseClick(serial_->btnUseInCalculator, Qt::LeftButton);
  EXPECT_EQ(form_->DataToSend, wanted);
  EXPECT_EQ(form_->cbCommand->currentText(), QStringLiteral("SET_CHANNEL_MODE"));
}

TEST_F(SerialWindowTest, TheOtherEndGoingAwayClosesThePortAndReopeningWorks) {
  if (!TBusPair::kCanStop) GTEST_SKIP() << "the pair is the script's";
  ASSERT_TRUE(OpenPort(pair_->A()));
  pair_->Stop();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !serial_->IsPortOpen(); }));
  EXPECT_TRUE(serial_->lblStatus->text().contains(QStringLiteral("went away")))
      << serial_->lblStatus->text().toStdString();
  EXPECT_FALSE(serial_->btnSend->isEnabled());
  EXPECT_TRUE(serial_->cbPort->isEnabled());

  // A new pair: the window opens it and sends as before.
  pair_ = std::make_unique<TBusPair>();
  ASSERT_TRUE(pair_->Ready());
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  QTest::mouseClick(serial_->btnSend, Qt::LeftButton);
  EXPECT_EQ(bus.Read(BytesOf(form_->DataToSend).size()), BytesOf(form_->DataToSend));
}

TEST_F(SerialWindowTest, APortThatDoesNotExistSaysSoAndStaysClosed) {
#ifdef _WIN32
  const QString missing = QStringLiteral("COM99");
#else
  const QString missing = QDir::temp().filePath(QStringLiteral("brelvik-no-such-port"));
#endif
  serial_->cbPort->setEditText(missing);
  QTest::mouseClick(serial_->btnOpen, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnOpen->isEnabled(); }));
  EXPECT_FALSE(serial_->IsPortOpen());
  EXPECT_TRUE(serial_->lblStatus->text().startsWith(QStringLiteral("There is no port ") + missing))
      << serial_->lblStatus->text().toStdString();
}

TEST_F(SerialWindowTest, TheTableSendsItsSelectedRowsInOrder) {
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  table->grdStrings->selectRow(2);
  EXPECT_FALSE(table->btnSendRows->isEnabled());
  EXPECT_TRUE(table->btnSendRows->toolTip().contains(QStringLiteral("No port is open")));

  ASSERT_TRUE(ActivateWindow(serial_));
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  EXPECT_TRUE(table->btnSendRows->isEnabled());
  table->grdStrings->clearSelection();
  EXPECT_FALSE(table->btnSendRows->isEnabled());
  // Rows 3 and 1, selected in that order, go out in the order shown.
  auto* selection = table->grdStrings->selectionModel();
  selection->select(table->Model->index(3, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  selection->select(table->Model->index(1, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_TRUE(table->btnSendRows->isEnabled());
  std::vector<std::uint8_t> expected;
  for (const int row : {1, 3}) {
    const std::vector<std::uint8_t> frame =
        BytesOf(QString::fromStdString(table->Model->RowAt(row).Frame.DataToSend));
    expected.insert(expected.end(), frame.begin(), frame.end());
  }
  QTest::mouseClick(table->btnSendRows, Qt::LeftButton);
  EXPECT_EQ(bus.Read(expected.size()), expected);
}

// Nobody reads the other end: a frame too long for the buffers of the pseudo-terminals and of
// socat waits to be written once its first bytes have come through. Closing the port stops the
// write at once, without an error, and so does closing the main window with it.
TEST_F(SerialWindowTest, ClosingWhileAWriteWaitsEndsItAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "the pair of COM ports is the script's, its other end read by Wine";
#else
  const std::vector<std::uint8_t> flood(std::size_t{1} << 20, 0x55);
  TBusEnd bus(pair_->B());
  const auto writing = [&] {
    serial_->SendFrames({flood});
    return QTest::qWaitFor([&] { return bus.Waiting() > 0; });
  };
  ASSERT_TRUE(OpenPort(pair_->A()));
  ASSERT_TRUE(writing());
  QTest::mouseClick(serial_->btnClosePort, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnOpen->isEnabled(); }))
      << serial_->lblStatus->text().toStdString();
  EXPECT_FALSE(serial_->IsPortOpen());
  // The frame whose write was stopped was not sent.
  EXPECT_EQ(serial_->lblStatus->text(), QStringLiteral("Port %1 closed. 1 frame was not sent.")
                                            .arg(QString::fromStdString(pair_->A())));

  ASSERT_TRUE(OpenPort(pair_->A()));
  ASSERT_TRUE(writing());
  const auto start = std::chrono::steady_clock::now();
  form_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
#endif
}

// The window closed right after "Open", while the port may still be opening: no port stays open
// behind it, whichever came first.
TEST_F(SerialWindowTest, ClosingTheWindowWhileThePortOpensLeavesItClosed) {
  serial_->cbPort->setEditText(QString::fromStdString(pair_->A()));
  QTest::mouseClick(serial_->btnOpen, Qt::LeftButton);
  serial_->close();
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->lblPortState->text() == "Closed"; }));
  EXPECT_FALSE(serial_->IsPortOpen());
  TSerialPort other(DeviceAddress(pair_->A()));
  EXPECT_EQ(other.Open(TSerialSettings{}), std::nullopt);
}

TEST_F(SerialWindowTest, TheLogKeepsItsNewestLinesAndSaysHowManyWentAndSavesThem) {
  QList<TLogLine> lines;
  for (int i = 0; i < 100000; ++i) {
    TLogLine line;
    line.Kind = TLogKind::Unframed;
    line.Bytes = {static_cast<std::uint8_t>(i & 0xFF)};
    line.What = QString::number(i);
    lines.append(line);
  }
  serial_->Log->Append(lines.mid(0, 5000));
  serial_->Log->Append(lines.mid(5000));
  ASSERT_EQ(static_cast<std::size_t>(serial_->Log->rowCount()), kLogCapacity);
  EXPECT_EQ(serial_->Log->Dropped(), 100000 - kLogCapacity);
  EXPECT_EQ(serial_->Log->Line(serial_->Log->rowCount() - 1).What, QStringLiteral("99999"));
  EXPECT_EQ(serial_->Log->Line(0).What, QString::number(100000 - kLogCapacity));

  // Copy takes the selected lines, in their order.
  serial_->lvLog->selectionModel()->select(serial_->LogFilter->index(5, 0),
                                           QItemSelectionModel::Select);
  serial_->lvLog->selectionModel()->select(serial_->LogFilter->index(2, 0),
                                           QItemSelectionModel::Select);
  serial_->btnCopyClick();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            serial_->Log->LineText(2) + u'\n' + serial_->Log->LineText(5));

  const QString folder =
      QDir(QString::fromStdString(testing::TempDir()))
          .filePath(QStringLiteral("serial-log-test-%1").arg(QCoreApplication::applicationPid()));
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString fileName = QDir(folder).filePath(QStringLiteral("log.txt"));
  ASSERT_TRUE(serial_->SaveLog(fileName));
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A header (what, when, the port), how many lines went before, a blank line, the lines.
  const QStringList saved = QString::fromUtf8(file.readAll()).split(u'\n');
  const qsizetype blank = saved.indexOf(QString());
  ASSERT_GT(blank, 0);
  EXPECT_TRUE(saved[0].startsWith(QStringLiteral("Serial port log of "))) << saved[0].toStdString();
  EXPECT_TRUE(saved[1].startsWith(QStringLiteral("Date: 20"))) << saved[1].toStdString();
  EXPECT_TRUE(saved[2].startsWith(QStringLiteral("Port: "))) << saved[2].toStdString();
  EXPECT_EQ(saved[blank - 1], QStringLiteral("The 80000 lines before these were dropped: the log "
                                             "keeps the last 20000."));
  ASSERT_EQ(saved.size() - blank - 2, static_cast<qsizetype>(kLogCapacity));
  EXPECT_EQ(saved[saved.size() - 2], serial_->Log->LineText(serial_->Log->rowCount() - 1));
  QDir(folder).removeRecursively();
}

// A long send: "Send" becomes "Stop" and keeps the focus, says how far it has come; rows of the
// table wait behind it, which both windows say; Stop drops the rest and says how many went; a
// close while sending says how many were not sent.
TEST_F(SerialWindowTest, ALongSendCanBeStoppedAndSaysHowFarItCame) {
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(ActivateWindow(serial_));
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  const std::vector<std::uint8_t> frame = BytesOf(form_->DataToSend);
  serial_->spinRepeat->setValue(1000);
  serial_->spinGap->setValue(60000);
  serial_->btnSend->setFocus();
  QTest::keyClick(serial_->btnSend, Qt::Key_Space);
  EXPECT_EQ(bus.Read(frame.size()), frame);
  ASSERT_TRUE(QTest::qWaitFor([this] {
    return serial_->lblSendReason->text() == "Sending: 1 of 1000 frames sent";
  })) << serial_->lblSendReason->text().toStdString();
  EXPECT_EQ(serial_->btnSend->text(), QStringLiteral("&Stop"));
  EXPECT_TRUE(serial_->btnSend->isEnabled());
  EXPECT_TRUE(serial_->btnSend->hasFocus());

  table->grdStrings->selectRow(1);
  table->grdStrings->selectionModel()->select(
      table->Model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::mouseClick(table->btnSendRows, Qt::LeftButton);
  const QString queued = QStringLiteral(
      "2 rows of the table queued behind the send in progress: 999 frames go first; \"Stop\" "
      "drops them all.");
  EXPECT_EQ(serial_->lblStatus->text(), queued);
  EXPECT_EQ(table->lblStatus->text(), queued);

  QTest::keyClick(serial_->btnSend, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnSend->text() == "&Send"; }));
  EXPECT_EQ(serial_->lblStatus->text(),
            QStringLiteral("Stopped: 1 of 1002 frames sent; the others were dropped."));
  EXPECT_TRUE(serial_->btnSend->hasFocus());
  EXPECT_TRUE(bus.Read(1, std::chrono::milliseconds(200)).empty());

  // Closed while sending: the frames not sent are said, in the window and its log. The first
  // frame counts as sent once the port saw it leave, which may come after its bytes arrive.
  QTest::keyClick(serial_->btnSend, Qt::Key_Space);
  EXPECT_EQ(bus.Read(frame.size()), frame);
  ASSERT_TRUE(QTest::qWaitFor([this] {
    return serial_->lblSendReason->text() == "Sending: 1 of 1000 frames sent";
  })) << serial_->lblSendReason->text().toStdString();
  QTest::mouseClick(serial_->btnClosePort, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnOpen->isEnabled(); }));
  EXPECT_TRUE(
      serial_->lblStatus->text().endsWith(QStringLiteral("closed. 999 frames were not sent.")))
      << serial_->lblStatus->text().toStdString();
  FlushAndExpectLastLine(TLogKind::Port, QStringLiteral("closed; 999 frames were not sent."));
}

// The focus stays where the keyboard user works: Space on Send sends again; a failed Open hands
// the port's field the focus, and Enter there opens the port.
TEST_F(SerialWindowTest, TheFocusStaysOnSendAndAFailedOpenGoesBackToThePortField) {
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  const std::vector<std::uint8_t> frame = BytesOf(form_->DataToSend);
  serial_->spinGap->setValue(0);
  serial_->btnSend->setFocus();
  for (int time = 0; time < 2; ++time) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(bus.Read(frame.size()), frame) << "send " << time;
    ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnSend->text() == "&Send"; }));
    EXPECT_EQ(QApplication::focusWidget(), serial_->btnSend) << "send " << time;
  }
  QTest::mouseClick(serial_->btnClosePort, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnOpen->isEnabled(); }));

  serial_->cbPort->setEditText(QString::fromStdString(pair_->A()) + QStringLiteral("x"));
  serial_->btnOpen->setFocus();
  QTest::keyClick(serial_->btnOpen, Qt::Key_Space);
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->lblPortState->text() == "Closed"; }));
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->cbPort->hasFocus(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->IsPortOpen(); }))
      << serial_->lblStatus->text().toStdString();
  EXPECT_EQ(serial_->cbPort->currentText(), QString::fromStdString(pair_->A()));
}

// A frame that a pause cut short is not taken: the calculator would fill in bytes that never were
// on the bus.
TEST_F(SerialWindowTest, UseInCalculatorRefusesAnIncompleteFrameAndSaysWhy) {
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  const QString before = form_->DataToSend;
  form_->editSlave->setText(QStringLiteral("050003"));
  const QString shown = form_->DataToSend;
  const std::vector<std::uint8_t> frame = BytesOf(before);
  ASSERT_TRUE(bus.Write(std::span(frame).first(7)));
  const int row = WaitForLine(TLogKind::Incomplete);
  ASSERT_GE(row, 0);
  SelectLine(row);
  QTest::mouseClick(serial_->btnUseInCalculator, Qt::LeftButton);
  EXPECT_EQ(form_->DataToSend, shown);
  EXPECT_TRUE(serial_->lblStatus->text().startsWith(
      QStringLiteral("An incomplete frame is not taken into the calculator: 7 of 13 bytes came")))
      << serial_->lblStatus->text().toStdString();
}

// The log file takes every line as it comes, flushed at once, after a header; a file that cannot
// be written says so and stops.
TEST_F(SerialWindowTest, TheLogFileTakesEveryLineAsItComesAndSaysWhenItFails) {
  const QString folder =
      QDir(QString::fromStdString(testing::TempDir())).filePath(QStringLiteral("serial-log-file"));
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString fileName = QDir(folder).filePath(QStringLiteral("every-line.txt"));
  ASSERT_TRUE(serial_->StartLogFile(fileName));
  EXPECT_TRUE(serial_->chkLogFile->isChecked());
  ASSERT_TRUE(OpenPort(pair_->A()));
  TBusEnd bus(pair_->B());
  ASSERT_TRUE(bus.Write(BytesOf(form_->DataToSend)));
  const int valid = WaitForLine(TLogKind::Valid);
  ASSERT_GE(valid, 0);
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Serial port log of "))) << lines[0].toStdString();
  EXPECT_TRUE(lines.contains(serial_->Log->LineText(valid)));
  QDir(folder).removeRecursively();

#ifndef _WIN32
  // A full disk.
  serial_->StartLogFile(QStringLiteral("/dev/full"));
  EXPECT_FALSE(serial_->chkLogFile->isChecked());
  EXPECT_TRUE(serial_->lblStatus->text().contains(QStringLiteral("No space left on device")))
      << serial_->lblStatus->text().toStdString();
#endif
}

TEST(SerialLogNameTest, CarriesTheDateAndTime) {
  EXPECT_EQ(TfrmSerial::LogFileName(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9))),
            QStringLiteral("serial-log-2026-12-13_14-05-09.txt"));
}

// A line of the log of "kind" saying "what", for the slave "slave".
TLogLine Line(TLogKind kind, const QString& what, const QString& slave = {}) {
  TLogLine line;
  line.Kind = kind;
  line.What = what;
  line.Slave = slave;
  return line;
}

// The log without a port: its lines as they come, scrolled, paused and filtered.
class SerialLogViewTest : public testing::Test {
 protected:
  void SetUp() override {
    serial_ = std::make_unique<TfrmSerial>(BuiltIn());
    serial_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(serial_.get()));
  }
  void Add(int from, int count) {
    QList<TLogLine> lines;
    for (int i = from; i < from + count; ++i)
      lines.append(Line(TLogKind::Valid, QString::number(i)));
    serial_->AddLogLines(lines);
    serial_->FlushLog();
  }
  // The line at the top of the view.
  QString TopLine() const {
    return serial_->lvLog->indexAt(QPoint(0, 0)).data().toString().section(u' ', -1);
  }
  QString LastShownLine() const {
    const QModelIndex last = serial_->LogFilter->index(serial_->LogFilter->rowCount() - 1, 0);
    return serial_->lvLog->visualRect(last).intersects(serial_->lvLog->viewport()->rect())
               ? last.data().toString().section(u' ', -1)
               : QString();
  }

  std::unique_ptr<TfrmSerial> serial_;
};

TEST_F(SerialLogViewTest, FollowsTheNewestLineOnlyAtTheEndAndKeepsTheLinesReadInView) {
  Add(0, static_cast<int>(kLogCapacity));
  EXPECT_EQ(LastShownLine(), QString::number(kLogCapacity - 1));
  // Scrolled up to read: new lines, which drop as many old ones, leave the same lines in view.
  serial_->lvLog->scrollTo(serial_->LogFilter->index(10000, 0), QAbstractItemView::PositionAtTop);
  ASSERT_EQ(TopLine(), QStringLiteral("10000"));
  Add(static_cast<int>(kLogCapacity), 500);
  EXPECT_EQ(TopLine(), QStringLiteral("10000"));
  EXPECT_EQ(serial_->Log->Dropped(), 500u);
  // Back at the end, the view follows again.
  serial_->lvLog->scrollToBottom();
  Add(static_cast<int>(kLogCapacity) + 500, 3);
  EXPECT_EQ(LastShownLine(), QString::number(kLogCapacity + 502));
}

TEST_F(SerialLogViewTest, APauseKeepsNewLinesBackAndSaysHowManyWait) {
  Add(0, 3);
  QTest::mouseClick(serial_->btnPause, Qt::LeftButton);
  ASSERT_TRUE(serial_->btnPause->isChecked());
  Add(3, 5);
  EXPECT_EQ(serial_->Log->rowCount(), 3);
  EXPECT_TRUE(serial_->lblLogCount->text().endsWith(QStringLiteral("; paused: 5 new lines wait")))
      << serial_->lblLogCount->text().toStdString();
  QTest::mouseClick(serial_->btnPause, Qt::LeftButton);
  EXPECT_EQ(serial_->Log->rowCount(), 8);
  EXPECT_EQ(LastShownLine(), QStringLiteral("7"));
  EXPECT_EQ(serial_->lblLogCount->text(), QStringLiteral("8 lines"));
}

TEST_F(SerialLogViewTest, TheFilterShowsOneKindOrOneSlaveWithThePortsLines) {
  serial_->AddLogLines({Line(TLogKind::Port, "opened"), Line(TLogKind::Sent, "a", "05 00 02"),
                        Line(TLogKind::Valid, "b", "05 00 02"),
                        Line(TLogKind::Problem, "c", "05 00 03"), Line(TLogKind::Unframed, "d"),
                        Line(TLogKind::Incomplete, "e", "05 00 03"),
                        Line(TLogKind::PortFailed, "gone")});
  serial_->FlushLog();
  const auto shown = [this](const QString& item) {
    const int index = serial_->cbFilter->findText(item);
    EXPECT_GE(index, 0) << item.toStdString();
    serial_->cbFilter->setCurrentIndex(index);
    QStringList whats;
    for (int row = 0; row < serial_->LogFilter->rowCount(); ++row)
      whats.append(serial_->Log->Line(serial_->LogFilter->LogRow(row)).What);
    return whats.join(u' ');
  };
  EXPECT_EQ(shown("Sent"), "opened a");
  EXPECT_EQ(shown("Received"), "opened b c d e");
  EXPECT_EQ(shown("Problems only"), "opened c d e gone");
  EXPECT_EQ(shown("Slave 05 00 03"), "opened c e");
  EXPECT_EQ(serial_->lblLogCount->text(), QStringLiteral("3 of 7 lines shown"));
  EXPECT_EQ(shown("All lines"), "opened a b c d e gone");
}

// The port last opened and its settings come back in the next window, typed should it be gone.
TEST_F(SerialWindowTest, ThePortAndSettingsLastOpenedComeBack) {
  serial_->cbBaud->setCurrentIndex(serial_->cbBaud->findData(9600));
  serial_->cbParity->setCurrentIndex(serial_->cbParity->findData(static_cast<int>(TParity::Even)));
  ASSERT_TRUE(OpenPort(pair_->A()));
  TfrmSerial next(BuiltIn());
  EXPECT_EQ(next.cbPort->currentText(), QString::fromStdString(pair_->A()));
  EXPECT_EQ(next.ChosenSettings().BaudRate, 9600);
  EXPECT_EQ(next.ChosenSettings().Parity, TParity::Even);
  QTest::mouseClick(serial_->btnClosePort, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnOpen->isEnabled(); }));
  pair_->Stop();
  TfrmSerial gone(BuiltIn());
  EXPECT_EQ(gone.cbPort->currentText(), QString::fromStdString(pair_->A()));

  // As another run finds them: the file holds every value as text.
  const QString fileName =
      QSettings(QSettings::IniFormat, QSettings::UserScope, "brelvik-calc", "serial-port")
          .fileName();
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(
      QStringLiteral("[General]\nport=/dev/ttyUSB7\nbaudRate=19200\nparity=%1\nstopBits=%2\n")
          .arg(static_cast<int>(TParity::Odd))
          .arg(static_cast<int>(TStopBits::Two))
          .toUtf8());
  file.close();
  TfrmSerial later(BuiltIn());
  EXPECT_EQ(later.cbPort->currentText(), QStringLiteral("/dev/ttyUSB7"));
  EXPECT_EQ(later.ChosenSettings().BaudRate, 19200);
  EXPECT_EQ(later.ChosenSettings().Parity, TParity::Odd);
  EXPECT_EQ(later.ChosenSettings().StopBits, TStopBits::Two);
}

// In English the window's words for a frame say what the command line's say, part for part.
TEST(BusWordsTest, SayInEnglishWhatTheCommandLineSays) {
  struct TCase {
    const char* Name;
    const char* Hex;
  };
  const TCase cases[] = {
      {"valid", "7FF2FAFF0000FDFFFAFFFE085D"},
      {"wrong_checksum", "7FF2FAFF0000FDFFFAFFFE085C"},
      {"bytes_after_checksum", "7FF2FAFF0000FDFFFAFFFE085D0102"},
      {"unknown_command", "85F2FAFF0000FDFFFAFFFE"},
      {"too_short", "7FF2FA"},
      {"value_outside_its_range", "8AF4FAFF0000FDFFFAFFFFFF0966"},
  };
  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.Name);
    const QByteArray hex = QByteArray::fromHex(entry.Hex);
    const TDecodeResult decoded =
        DecodeFrameBytes(BuiltIn(), std::vector<std::uint8_t>(hex.begin(), hex.end()));
    const TLogLine line = SentLogLine(decoded, 0);
    QString words = line.What;
    if (!line.Addresses.isEmpty()) words += QStringLiteral(", ") + line.Addresses;
    words += QStringLiteral(": ") + line.Verdict;
    if (!line.Details.isEmpty()) words += QStringLiteral(": ") + line.Details;
    EXPECT_EQ(words.toStdString(), FrameSummary(decoded));
  }
}

// The serial port window on a gateway on the network, its other end the bus.
class SerialGatewayWindowTest : public SerialWindowSteps {
 protected:
  void SetUp() override {
    if (!gateway_.Ready()) {
#ifdef _WIN32
      GTEST_SKIP() << "BRELVIK_SERIAL_GATEWAY names no gateway";
#else
      FAIL() << "ser2net did not start: " << gateway_.Log();
#endif
    }
    SerialWindowSteps::SetUp();
  }

  TGatewayLine gateway_;
};

// Opened through RFC 2217 as a serial port is: the same log of what the line carries, "Send" and
// the table's "Send selected rows" put exactly their frames on the line.
TEST_F(SerialGatewayWindowTest, OpensAGatewayLogsWhatItHearsAndSends) {
  ASSERT_TRUE(OpenPort(gateway_.Port())) << serial_->lblStatus->text().toStdString();
  EXPECT_EQ(serial_->lblPortState->text(),
            QStringLiteral("Open: %1, 9600 8N1").arg(QString::fromStdString(gateway_.Port())));
  serial_->FlushLog();
  ASSERT_GT(serial_->Log->rowCount(), 0);
  EXPECT_TRUE(serial_->Log->LineText(0).contains(QStringLiteral("opened, 9600 8N1")))
      << serial_->Log->LineText(0).toStdString();
  EXPECT_FALSE(serial_->lblPortFault->isVisible());
  ASSERT_TRUE(gateway_.Reaches());

  // A frame holding 0xFF, which Telnet doubles on the way, and bytes that start no frame.
  const std::vector<std::uint8_t> frame = BytesOf(form_->DataToSend);
  ASSERT_NE(std::find(frame.begin(), frame.end(), 0xFF), frame.end());
  ASSERT_TRUE(gateway_.Bus().Write(frame));
  const int valid = WaitForLine(TLogKind::Valid);
  ASSERT_GE(valid, 0);
  EXPECT_EQ(serial_->Log->Line(valid).Bytes, frame);
  const std::vector<std::uint8_t> garbage = {0xFF, 0x01};
  ASSERT_TRUE(gateway_.Bus().Write(garbage));
  const int unframed = WaitForLine(TLogKind::Unframed, valid + 1);
  ASSERT_GE(unframed, 0);
  EXPECT_EQ(serial_->Log->Line(unframed).Bytes, garbage);

  ASSERT_TRUE(serial_->btnSend->isEnabled());
  QTest::mouseClick(serial_->btnSend, Qt::LeftButton);
  EXPECT_EQ(gateway_.Bus().Read(frame.size()), frame);
  ASSERT_GE(WaitForLine(TLogKind::Sent), 0);

  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  table->grdStrings->selectRow(2);
  ASSERT_TRUE(table->btnSendRows->isEnabled());
  const std::vector<std::uint8_t> row =
      BytesOf(QString::fromStdString(table->Model->RowAt(2).Frame.DataToSend));
  QTest::mouseClick(table->btnSendRows, Qt::LeftButton);
  EXPECT_EQ(gateway_.Bus().Read(row.size()), row);
}

// A gateway that restarts closes the connection: the port is closed, as an adapter unplugged is,
// and the window says so.
TEST_F(SerialGatewayWindowTest, TheGatewayGoingAwayClosesThePortAndSaysSo) {
  if (!TGatewayLine::kCanStop) GTEST_SKIP() << "the gateway is the script's";
  ASSERT_TRUE(OpenPort(gateway_.Port())) << serial_->lblStatus->text().toStdString();
  gateway_.Unplug();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !serial_->IsPortOpen(); }));
  EXPECT_EQ(
      serial_->lblStatus->text(),
      QStringLiteral("The connection to gateway %1 ended (the gateway closed the connection): "
                     "did it restart, or drop the connection? The port is closed; open it "
                     "again once the gateway is back.")
          .arg(QString::fromStdString(gateway_.Port())));
  EXPECT_FALSE(serial_->btnSend->isEnabled());
  EXPECT_TRUE(serial_->cbPort->isEnabled());
  EXPECT_TRUE(serial_->btnOpen->isEnabled());
}

#ifndef _WIN32
// Raw TCP: the line as the gateway sets it, the fields of the line disabled; frames both ways.
TEST(SerialRawGatewayWindowTest, OpensRawTcpWithTheGatewaysSettings) {
  TBusLine line(TLineKind::Socket);
  ASSERT_TRUE(line.Ready()) << line.Log();
  ForgetSerialSettings();
  TfrmSerial serial(BuiltIn());
  serial.show();
  serial.cbPort->setEditText(QString::fromStdString(line.Port()));
  EXPECT_FALSE(serial.cbBaud->isEnabled());
  QTest::mouseClick(serial.btnOpen, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return serial.IsPortOpen(); }))
      << serial.lblStatus->text().toStdString();
  EXPECT_EQ(serial.lblPortState->text(), QStringLiteral("Open: %1, the line as the gateway sets it")
                                             .arg(QString::fromStdString(line.Port())));
  ASSERT_TRUE(line.Reaches());
  ASSERT_TRUE(line.Bus().Write(kWorkedBytes));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    serial.FlushLog();
    const int last = serial.Log->rowCount() - 1;
    return last >= 0 && serial.Log->Line(last).Kind == TLogKind::Valid;
  }));
  EXPECT_EQ(serial.Log->Line(serial.Log->rowCount() - 1).Bytes, kWorkedBytes);
  // The port's own line says what the gateway keeps.
  EXPECT_TRUE(serial.Log->LineText(0).contains(QStringLiteral("the line as the gateway sets it")))
      << serial.Log->LineText(0).toStdString();
  serial.SendFrames({kWorkedBytes});
  EXPECT_EQ(line.Bus().Read(kWorkedBytes.size()), kWorkedBytes);
}

// A gateway that never answers the connection: "Close port" stops the opening at once, long
// before the connect time of 5 s, and the port is closed as asked.
TEST(SerialRawGatewayWindowTest, ClosePortStopsASlowConnectAtOnce) {
  TBlackhole hole;
  ASSERT_NE(hole.Port(), 0);
  ForgetSerialSettings();
  TfrmSerial serial(BuiltIn());
  serial.show();
  const QString address = QStringLiteral("rfc2217://127.0.0.1:%1").arg(hole.Port());
  serial.cbPort->setEditText(address);
  QTest::mouseClick(serial.btnOpen, Qt::LeftButton);
  EXPECT_EQ(serial.lblPortState->text(), QStringLiteral("Opening..."));
  ASSERT_TRUE(serial.btnClosePort->isEnabled());
  QTest::qWait(200);
  QTest::mouseClick(serial.btnClosePort, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return serial.btnOpen->isEnabled(); }, 2000))
      << serial.lblStatus->text().toStdString();
  EXPECT_FALSE(serial.IsPortOpen());
  EXPECT_EQ(serial.lblStatus->text(), QStringLiteral("Port %1 closed.").arg(address));
}
#endif

// What the port field holds, as typed: a device, a gateway's address, or what is wrong with it.
struct TPortFieldCase {
  const char* Name;
  const char* Text;
  const char* Fault;  // What stands below the field; empty for none.
  bool Opens;         // Whether "Open" is enabled.
  bool SetsLine;      // Whether the fields of the line are enabled.
};

const TPortFieldCase kPortFieldCases[] = {
    {"Device", "/dev/ttyUSB0", "", true, true},
    {"Rfc2217", "rfc2217://192.168.1.50:2217", "", true, true},
    {"Socket", " socket://gw.local:4001 ", "", true, false},
    {"LoxoneDevTcp", "/dev/tcp/192.168.1.50/4001", "", true, false},
    {"Empty", "", "", false, true},
    {"NoPort", "rfc2217://192.168.1.50",
     "The address \"rfc2217://192.168.1.50\" names no port: give a serial port (/dev/ttyUSB0, "
     "COM3), rfc2217://HOST:PORT, socket://HOST:PORT or /dev/tcp/HOST/PORT.",
     false, true},
    {"PortOutOfRange", "socket://192.168.1.50:65536",
     "The address \"socket://192.168.1.50:65536\" has \"65536\" for its port, outside 1 to "
     "65535: give a serial port (/dev/ttyUSB0, COM3), rfc2217://HOST:PORT, socket://HOST:PORT or "
     "/dev/tcp/HOST/PORT.",
     false, true},
    {"UnknownScheme", "tcp://192.168.1.50:4001",
     "The address \"tcp://192.168.1.50:4001\" starts with \"tcp://\", which names no kind of "
     "port: give a serial port (/dev/ttyUSB0, COM3), rfc2217://HOST:PORT, socket://HOST:PORT or "
     "/dev/tcp/HOST/PORT.",
     false, true},
    {"Udp", "/dev/udp/192.168.1.50/4001",
     "\"/dev/udp/192.168.1.50/4001\" is UDP, which only a Virtual Output of the Miniserver sends "
     "to, hearing nothing back: give rfc2217://HOST:PORT, socket://HOST:PORT or "
     "/dev/tcp/HOST/PORT.",
     false, true},
};

class SerialPortFieldTest : public SerialWindowSteps,
                            public testing::WithParamInterface<TPortFieldCase> {};

// Read as it is typed: what is wrong stands below the field, which is marked, and "Open" waits
// until it is mended; raw TCP disables the fields of the line and says why in their tooltips.
TEST_P(SerialPortFieldTest, ReadsWhatIsTyped) {
  const TPortFieldCase& param = GetParam();
  const QString lineTip = serial_->cbBaud->toolTip();
  serial_->cbPort->setEditText(QString::fromUtf8(param.Text));
  EXPECT_EQ(serial_->lblPortFault->text(), QString::fromUtf8(param.Fault));
  EXPECT_EQ(serial_->lblPortFault->isVisible(), param.Fault[0] != '\0');
  EXPECT_EQ(serial_->btnOpen->isEnabled(), param.Opens);
  for (const QComboBox* field : {serial_->cbBaud, serial_->cbParity, serial_->cbStopBits}) {
    EXPECT_EQ(field->isEnabled(), param.SetsLine);
    EXPECT_EQ(field->toolTip().startsWith(QStringLiteral("Raw TCP does not carry")),
              !param.SetsLine);
  }
  // Clicked all the same, a wrong address opens nothing.
  if (!param.Opens) {
    serial_->btnOpenClick();
    EXPECT_EQ(serial_->lblPortState->text(), QStringLiteral("Closed"));
  }

  // Mended: nothing stands below the field, and the fields of the line are back.
  serial_->cbPort->setEditText(QStringLiteral("COM3"));
  EXPECT_FALSE(serial_->lblPortFault->isVisible());
  EXPECT_TRUE(serial_->btnOpen->isEnabled());
  EXPECT_TRUE(serial_->cbBaud->isEnabled());
  EXPECT_EQ(serial_->cbBaud->toolTip(), lineTip);
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialPortFieldTest, testing::ValuesIn(kPortFieldCases), kCaseName);

}  // namespace
