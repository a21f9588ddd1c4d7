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
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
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
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->btnSend->isEnabled(); }));
  ASSERT_TRUE(QTest::qWaitFor([this] { return serial_->Log->rowCount() == 3; }))
      << serial_->Log->rowCount() << " lines";
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(serial_->Log->Line(row).Kind, TLogKind::Sent);
    EXPECT_EQ(serial_->Log->Line(row).Bytes, frame);
  }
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
  const std::string summary = FrameSummary(DecodeFrameBytes(form_->Commands, frame));
  EXPECT_EQ(serial_->Log->Line(valid).Text, QString::fromStdString(summary));
  EXPECT_TRUE(serial_->Log->LineText(valid).contains(QString::fromStdString(summary)));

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
  EXPECT_EQ(serial_->Log->Line(problem).Text,
            QString::fromStdString(FrameSummary(DecodeFrameBytes(form_->Commands, wrong))));
  EXPECT_TRUE(serial_->Log->Line(problem).Text.contains(QStringLiteral("not valid: checksum")));

  // A frame that a pause cuts short is a problem, said as such.
  const std::vector<std::uint8_t> part(frame.begin(), frame.begin() + 7);
  ASSERT_TRUE(bus.Write(part));
  const int incomplete = WaitForLine(TLogKind::Problem, problem + 1);
  ASSERT_GE(incomplete, 0);
  EXPECT_EQ(serial_->Log->Line(incomplete).Bytes, part);
  EXPECT_TRUE(serial_->Log->Line(incomplete).Text.startsWith(QStringLiteral("incomplete frame")));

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
  serial_->lvLog->setCurrentIndex(serial_->Log->index(row));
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
  EXPECT_EQ(serial_->lblStatus->text(),
            QStringLiteral("Port %1 closed.").arg(QString::fromStdString(pair_->A())));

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
    line.Text = QString::number(i);
    lines.append(line);
  }
  serial_->Log->Append(lines.mid(0, 5000));
  serial_->Log->Append(lines.mid(5000));
  ASSERT_EQ(static_cast<std::size_t>(serial_->Log->rowCount()), kLogCapacity);
  EXPECT_EQ(serial_->Log->Dropped(), 100000 - kLogCapacity);
  EXPECT_EQ(serial_->Log->Line(serial_->Log->rowCount() - 1).Text, QStringLiteral("99999"));
  EXPECT_EQ(serial_->Log->Line(0).Text, QString::number(100000 - kLogCapacity));

  // Copy takes the selected lines, in their order.
  serial_->lvLog->selectionModel()->select(serial_->Log->index(5), QItemSelectionModel::Select);
  serial_->lvLog->selectionModel()->select(serial_->Log->index(2), QItemSelectionModel::Select);
  serial_->btnCopyClick();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            serial_->Log->LineText(2) + u'\n' + serial_->Log->LineText(5));

  const QString folder =
      QDir(QString::fromStdString(testing::TempDir())).filePath(QStringLiteral("serial-log-test"));
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString fileName = QDir(folder).filePath(QStringLiteral("log.txt"));
  ASSERT_TRUE(serial_->SaveLog(fileName));
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList saved = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(static_cast<std::size_t>(saved.size()), kLogCapacity);
  EXPECT_EQ(saved.back(), serial_->Log->LineText(serial_->Log->rowCount() - 1));
  QDir(folder).removeRecursively();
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return serial.Log->rowCount() == 1; }));
  EXPECT_EQ(serial.Log->Line(0).Bytes, kWorkedBytes);
  serial.SendFrames({kWorkedBytes});
  EXPECT_EQ(line.Bus().Read(kWorkedBytes.size()), kWorkedBytes);
}

// A gateway that never answers the connection: "Close port" stops the opening at once, long
// before the connect time of 5 s, and the port is closed as asked.
TEST(SerialRawGatewayWindowTest, ClosePortStopsASlowConnectAtOnce) {
  TBlackhole hole;
  ASSERT_NE(hole.Port(), 0);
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
