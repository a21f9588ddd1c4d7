// The serial port window on a pair of pseudo-terminals that socat makes: the window opens one end
// as its port, the test writes and reads the other as the bus would. On Linux the test makes the
// pair; under Wine, scripts/test-windows.sh makes it and maps its ends to two COM ports, which
// BRELVIK_SERIAL_PAIR names ("COM5,COM6"), and the test works the other end as a serial port too.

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
#include <chrono>
#include <memory>
#include <vector>

#include "calc/BusText.h"
#include "calc/FrameDecode.h"
#include "port/MakePort.h"
#include "port/TSerialPort.h"
#include "tests/TableWindowFixture.h"
#include "ui/TSerialLog.h"
#include "ui/TTableModel.h"
#include "ui/TfrmSerial.h"

#ifdef _WIN32
#include <algorithm>
#else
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
#else
class TBusPair : public TPtyPair {
 public:
  static constexpr bool kCanStop = true;
};
using TBusEnd = TPtyEnd;
#endif

std::vector<std::uint8_t> BytesOf(const QString& hexPairs) {
  const QByteArray bytes = QByteArray::fromHex(hexPairs.toLatin1());
  return {bytes.begin(), bytes.end()};
}

// The main window with its serial port window open on one end of a socat pair ("bus_" is the
// other end), a command chosen so that there is a frame to send.
class SerialWindowTest : public TableWindowSteps {
 protected:
  void SetUp() override {
    TableWindowSteps::SetUp();
    if (!pair_->Ready()) {
#ifdef _WIN32
      GTEST_SKIP() << "BRELVIK_SERIAL_PAIR names no pair of COM ports";
#else
      FAIL() << "socat made no pseudo-terminal pair";
#endif
    }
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

  std::unique_ptr<TBusPair> pair_ = std::make_unique<TBusPair>();
  TfrmSerial* serial_ = nullptr;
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
      QDir(QString::fromStdString(testing::TempDir()))
          .filePath(QStringLiteral("serial-log-test-%1").arg(QCoreApplication::applicationPid()));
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

}  // namespace
