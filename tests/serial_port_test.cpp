#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "port/ListSerialPorts.h"
#include "port/MakePort.h"
#include "port/PortAdvice.h"
#include "port/TSerialPort.h"
#include "tests/CaseName.h"
#include "tests/PtyPair.h"
#include "tests/TestVectors.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Long enough for a loaded machine; a passing test never waits for it.
constexpr auto kPatience = 10s;

TBusTime In(std::chrono::milliseconds time) { return TBusClock::now() + time; }

// A pair of pseudo-terminals with the port open on end A.
class SerialPortTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair_.Ready()) << "socat did not make the pair of pseudo-terminals";
    ASSERT_EQ(port_.Open(TSerialSettings{}), std::nullopt);
  }

  // Reads from the port until "count" bytes have come or the patience runs out.
  Bytes ReadFromPort(std::size_t count) {
    Bytes bytes;
    const TBusTime until = In(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience));
    std::uint8_t buffer[256];
    while (bytes.size() < count && TBusClock::now() < until) {
      const TPortRead read = port_.Read(buffer, until);
      if (read.Error) break;
      bytes.insert(bytes.end(), buffer, buffer + read.Count);
    }
    return bytes;
  }

  TPtyPair pair_;
  TSerialPort port_{DeviceAddress(pair_.A())};
};

TEST_F(SerialPortTest, WritesAndReadsThroughThePair) {
  TPtyEnd bus(pair_.B());
  ASSERT_TRUE(bus.IsOpen());
  ASSERT_EQ(port_.Write(kWorkedBytes, In(5s)), std::nullopt);
  EXPECT_EQ(port_.Drain(In(5s)), std::nullopt);
  EXPECT_EQ(bus.Read(kWorkedBytes.size()), kWorkedBytes);

  const Bytes answer = {0x01, 0x02, 0x03, 0x04};
  const TBusTime before = TBusClock::now();
  ASSERT_TRUE(bus.Write(answer));
  std::uint8_t buffer[16];
  const TPortRead read = port_.Read(buffer, In(10s));
  ASSERT_EQ(read.Error, std::nullopt);
  ASSERT_GT(read.Count, 0u);
  EXPECT_GE(read.Time, before);
  EXPECT_LE(read.Time, TBusClock::now());
  Bytes got(buffer, buffer + read.Count);
  const Bytes rest = ReadFromPort(answer.size() - got.size());
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, answer);
}

TEST_F(SerialPortTest, AReadEndsAtItsDeadlineWithoutBytes) {
  TPtyEnd bus(pair_.B());
  std::uint8_t buffer[16];
  const TBusTime deadline = In(50ms);
  const TPortRead read = port_.Read(buffer, deadline);
  EXPECT_EQ(read.Count, 0u);
  EXPECT_FALSE(read.Interrupted);
  EXPECT_EQ(read.Error, std::nullopt);
  EXPECT_GE(TBusClock::now(), deadline);
}

// A window's worker blocks in a read; the window's thread ends it at once.
TEST_F(SerialPortTest, InterruptEndsAReadFromAnotherThread) {
  TPtyEnd bus(pair_.B());
  std::uint8_t buffer[16];
  std::thread stopper([this] {
    std::this_thread::sleep_for(50ms);
    port_.Interrupt();
  });
  const TBusTime start = TBusClock::now();
  const TPortRead read = port_.Read(buffer, start + 60s);
  stopper.join();
  EXPECT_TRUE(read.Interrupted);
  EXPECT_EQ(read.Error, std::nullopt);
  EXPECT_LT(TBusClock::now() - start, kPatience);

  // The port reads on afterwards.
  ASSERT_TRUE(bus.Write(kWorkedBytes));
  EXPECT_EQ(ReadFromPort(kWorkedBytes.size()), kWorkedBytes);
}

TEST_F(SerialPortTest, AnInterruptBeforeAReadEndsTheNextRead) {
  std::uint8_t buffer[16];
  port_.Interrupt();
  EXPECT_TRUE(port_.Read(buffer, In(60s)).Interrupted);
  EXPECT_FALSE(port_.Read(buffer, In(10ms)).Interrupted);
}

// An interrupted read leaves nothing behind: the next read waits for its deadline, whether the
// interrupt came before the read or while it waited.
TEST_F(SerialPortTest, AReadAfterAnInterruptedOneWaitsForItsDeadline) {
  TPtyEnd bus(pair_.B());
  std::uint8_t buffer[16];
  const auto expectAFullWait = [&] {
    const TBusTime deadline = In(1s);
    const TPortRead read = port_.Read(buffer, deadline);
    EXPECT_FALSE(read.Interrupted);
    EXPECT_EQ(read.Count, 0u);
    EXPECT_EQ(read.Error, std::nullopt);
    EXPECT_GE(TBusClock::now(), deadline);
  };
  port_.Interrupt();
  EXPECT_TRUE(port_.Read(buffer, In(60s)).Interrupted);
  expectAFullWait();

  std::thread stopper([this] {
    std::this_thread::sleep_for(50ms);
    port_.Interrupt();
  });
  EXPECT_TRUE(port_.Read(buffer, In(60s)).Interrupted);
  stopper.join();
  expectAFullWait();
}

// One thing done with the open port; whether Interrupt ended it.
struct TInterruptCase {
  const char* Name;
  bool (*Interrupted)(TSerialPort& port);
};

bool EndedByInterrupt(const std::optional<TPortError>& error, TPortAction action) {
  return error && error->Kind == TPortErrorKind::Interrupted && error->Action == action;
}

const TInterruptCase kInterruptCases[] = {
    {"Open",
     [](TSerialPort& port) {
       return EndedByInterrupt(port.Open(TSerialSettings{}), TPortAction::Open);
     }},
    {"Write",
     [](TSerialPort& port) {
       return EndedByInterrupt(port.Write(kWorkedBytes, In(5s)), TPortAction::Write);
     }},
    {"Drain",
     [](TSerialPort& port) { return EndedByInterrupt(port.Drain(In(5s)), TPortAction::Drain); }},
    {"Read",
     [](TSerialPort& port) {
       std::uint8_t buffer[16];
       return port.Read(buffer, In(100ms)).Interrupted;
     }},
};

class InterruptTest : public SerialPortTest, public testing::WithParamInterface<TInterruptCase> {};

// Interrupt with nothing in progress ends the next open, write, drain or read at once, and no
// more; Close forgets it.
TEST_P(InterruptTest, EndsTheNextThingAndNoMore) {
  TPtyEnd bus(pair_.B());
  port_.Interrupt();
  EXPECT_TRUE(GetParam().Interrupted(port_));
  EXPECT_FALSE(GetParam().Interrupted(port_));
  port_.Interrupt();
  port_.Close();
  ASSERT_EQ(port_.Open(TSerialSettings{}), std::nullopt);
  EXPECT_FALSE(GetParam().Interrupted(port_));
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptTest, testing::ValuesIn(kInterruptCases), kCaseName);

// Nobody reads the other end: once the buffers of the pseudo-terminals and of socat are full, a
// write waits. It ends at its deadline, or at once when Interrupt comes from another thread, so
// that a window closes its port while it sends.
TEST_F(SerialPortTest, AWriteThatWaitsEndsAtItsDeadlineOrAtInterrupt) {
  const Bytes flood(std::size_t{4} << 20, 0x55);
  const TBusTime deadline = In(300ms);
  std::optional<TPortError> error = port_.Write(flood, deadline);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::TimedOut) << error->Reason;
  EXPECT_GE(TBusClock::now(), deadline);

  std::thread stopper([this] {
    std::this_thread::sleep_for(100ms);
    port_.Interrupt();
  });
  const TBusTime start = TBusClock::now();
  error = port_.Write(flood, start + 60s);
  stopper.join();
  EXPECT_TRUE(EndedByInterrupt(error, TPortAction::Write));
  EXPECT_LT(TBusClock::now() - start, kPatience);
  port_.Close();
  EXPECT_FALSE(port_.IsOpen());
}

TEST_F(SerialPortTest, TheOtherEndGoingAwayIsVanished) {
  std::uint8_t buffer[16];
  pair_.Stop();
  const TPortRead read = port_.Read(buffer, In(60s));
  ASSERT_TRUE(read.Error.has_value());
  EXPECT_EQ(read.Error->Kind, TPortErrorKind::Vanished) << read.Error->Reason;
  EXPECT_EQ(read.Error->Action, TPortAction::Read);
}

// A pseudo-terminal has no request-to-send line, neither the driver's RS485 mode nor one to set by
// hand: setting it fails, and the port works on without it.
TEST_F(SerialPortTest, RequestToSendFailsOnAPseudoTerminalAndThePortWorksOn) {
  TPtyEnd bus(pair_.B());
  const std::optional<TPortError> error = port_.SetRtsWhileSending(true);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Action, TPortAction::SetRts);
  EXPECT_FALSE(error->Reason.empty());
  EXPECT_EQ(port_.RtsControl(), TRtsControl::Off);
  ASSERT_EQ(port_.Write(kWorkedBytes, In(5s)), std::nullopt);
  EXPECT_EQ(port_.Drain(In(5s)), std::nullopt);
  EXPECT_EQ(bus.Read(kWorkedBytes.size()), kWorkedBytes);
}

TEST_F(SerialPortTest, ASecondOpenFindsThePortBusy) {
  TSerialPort second(DeviceAddress(pair_.A()));
  const std::optional<TPortError> error = second.Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::Busy) << error->Reason;
  EXPECT_FALSE(second.IsOpen());
  // Once the first lets go, the port is free.
  port_.Close();
  EXPECT_EQ(second.Open(TSerialSettings{}), std::nullopt);
}

// Every setting of the line, on both ends of a pair.
TEST_F(SerialPortTest, TakesEveryRateParityAndStopBits) {
  for (const std::int32_t rate : kLoxoneBaudRates) {
    for (const TParity parity : {TParity::None, TParity::Even, TParity::Odd}) {
      for (const TStopBits stopBits : {TStopBits::One, TStopBits::Two}) {
        const TSerialSettings settings{rate, parity, stopBits};
        EXPECT_EQ(port_.Open(settings), std::nullopt) << SerialSettingsText(settings);
        EXPECT_EQ(port_.Settings(), settings);
      }
    }
  }
}

struct TOpenErrorCase {
  const char* Name;
  std::string Port;
  TPortErrorKind Kind;
};

const TOpenErrorCase kOpenErrorCases[] = {
    {"NoSuchPort", "/dev/ttyUSB-none", TPortErrorKind::NoSuchPort},
    {"NoSuchFolder", "/nonexistent/ttyUSB0", TPortErrorKind::NoSuchPort},
    {"NoSerialPort", "/dev/null", TPortErrorKind::SettingRefused},
    // A folder is no serial port either, and a name longer than the system takes names none.
    {"Folder", "/tmp", TPortErrorKind::SettingRefused},
    {"OverLongName", "/dev/" + std::string(5000, 'x'), TPortErrorKind::NoSuchPort},
};

class OpenErrorTest : public testing::TestWithParam<TOpenErrorCase> {};

TEST_P(OpenErrorTest, SaysWhyWithTheSystemsReason) {
  TSerialPort port(DeviceAddress(GetParam().Port));
  const std::optional<TPortError> error = port.Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, GetParam().Kind) << error->Reason;
  EXPECT_EQ(error->Port, GetParam().Port);
  EXPECT_FALSE(error->Reason.empty());
  EXPECT_NE(error->Code, 0);
  EXPECT_FALSE(port.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenErrorTest, testing::ValuesIn(kOpenErrorCases), kCaseName);

// A user outside the group that owns the terminal: as root, a child process drops to nobody.
TEST(SerialPortPermissionTest, AUserWhoMayNotOpenItIsDenied) {
  TPtyPair pair;
  ASSERT_TRUE(pair.Ready());
  const std::string target = std::filesystem::canonical(pair.A()).string();
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(target.c_str(), 0), 0);
    TSerialPort port(DeviceAddress(pair.A()));
    const std::optional<TPortError> error = port.Open(TSerialSettings{});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Kind, TPortErrorKind::PermissionDenied) << error->Reason;
    return;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
    TSerialPort port(DeviceAddress(pair.A()));
    const std::optional<TPortError> error = port.Open(TSerialSettings{});
    _exit(error ? static_cast<int>(error->Kind) : 101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(TPortErrorKind::PermissionDenied));
}

// Runs "check" as the user nobody, in a child process when this one runs as root; its result, or
// false when the child cannot become nobody.
template <typename TCheck>
bool AsNobody(TCheck check) {
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A port behind a folder that the user may not enter: the folder is named, no group would help.
TEST(PortAdviceTest, NamesAFolderThatMayNotBeEntered) {
  char folder[] = "/tmp/brelvik-advice.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string closed = std::string(folder) + "/closed";
  ASSERT_EQ(mkdir(closed.c_str(), 0700), 0);
  ASSERT_EQ(chmod(folder, 0755), 0);
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(closed.c_str(), 0), 0);
  }
  const std::string port = closed + "/ttyUSB0";
  EXPECT_TRUE(AsNobody([&] {
    return PermissionAdvice(port) == TPermissionAdvice{closed, ""} &&
           PermissionAdvice(std::string(folder) + "/ttyUSB0").Folder.empty();
  }));
  chmod(closed.c_str(), 0700);
  std::filesystem::remove_all(folder);
}

// The group of an adapter is the one to join; the terminals' group "tty" of a pseudo-terminal, the
// system's own group, or a device that cannot be read gives "dialout".
TEST(PortAdviceTest, NamesTheGroupOfTheDeviceButNeverTty) {
  TPtyPair pair;
  ASSERT_TRUE(pair.Ready());
  EXPECT_EQ(PermissionAdvice(pair.A()), (TPermissionAdvice{"", "dialout"}));
  EXPECT_EQ(PermissionAdvice("/dev/ttyUSB-none"), (TPermissionAdvice{"", "dialout"}));

  // getgrnam's answer lasts until its next call.
  const group* tty = getgrnam("tty");
  const gid_t ttyGroup = tty != nullptr ? tty->gr_gid : 0;
  const group* audio = getgrnam("audio");
  const gid_t audioGroup = audio != nullptr ? audio->gr_gid : 0;
  if (geteuid() != 0 || ttyGroup == 0 || audioGroup == 0) {
    GTEST_SKIP() << "needs root and the groups tty and audio";
  }
  const std::string device = std::filesystem::canonical(pair.A()).string();
  ASSERT_EQ(chown(device.c_str(), 0, ttyGroup), 0);
  EXPECT_EQ(PermissionAdvice(pair.A()), (TPermissionAdvice{"", "dialout"}));
  ASSERT_EQ(chown(device.c_str(), 0, audioGroup), 0);
  EXPECT_EQ(PermissionAdvice(pair.A()), (TPermissionAdvice{"", "audio"}));
}

// A folder laid out as /dev and /sys/class/tty are.
class ListSerialPortsTest : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/brelvik-dev.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = std::filesystem::canonical(folder);
    std::filesystem::create_directories(root_ / "dev/serial/by-id");
    std::filesystem::create_directories(root_ / "sys");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void Device(const std::string& name) { std::ofstream(root_ / "dev" / name); }
  void Uart(const std::string& name, int type) {
    Device(name);
    std::filesystem::create_directories(root_ / "sys" / name);
    std::ofstream(root_ / "sys" / name / "type") << type << '\n';
  }
  std::string Dev(const std::string& name) { return (root_ / "dev" / name).string(); }
  std::vector<TPortName> List() {
    return ListSerialPortsIn((root_ / "dev").string(), (root_ / "sys").string());
  }

  std::filesystem::path root_;
};

TEST_F(ListSerialPortsTest, ListsAdaptersFirstThenUartsInNaturalOrderWithTheirStableNames) {
  for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "tty0", "ttyUSB", "console"}) {
    Device(name);
  }
  Uart("ttyS0", 4);  // A 16550A.
  Uart("ttyS1", 0);  // No UART behind it.
  Device("ttyCH341USB0");
  std::filesystem::create_symlink("../../ttyUSB2", root_ / "dev/serial/by-id/usb-FTDI_A5-port0");
  std::filesystem::create_symlink("../../ttyCH341USB0",
                                  root_ / "dev/serial/by-id/usb-1a86_USB_Serial-port0");

  EXPECT_EQ(List(), (std::vector<TPortName>{
                        {Dev("ttyACM0"), "", "", true},
                        {Dev("ttyCH341USB0"), "", "usb-1a86_USB_Serial-port0", true},
                        {Dev("ttyUSB2"), "", "usb-FTDI_A5-port0", true},
                        {Dev("ttyUSB10"), "", "", true},
                        {Dev("ttyS0"), "", "", false},
                    }));
}

// The maker and product of a USB adapter, as /sys has them: the terminal's device is the
// interface of an ACM modem, or a port one below the interface of a serial converter.
TEST_F(ListSerialPortsTest, DescribesAUsbAdapterByItsMakerAndProduct) {
  const auto usbDevice = [this](const std::string& tty, const std::string& below,
                                const std::string& maker, const std::string& product) {
    Device(tty);
    const std::filesystem::path device = root_ / "devices/usb1" / tty;
    std::filesystem::create_directories(device / below);
    std::ofstream(device / "idVendor") << "0403\n";
    if (!maker.empty()) std::ofstream(device / "manufacturer") << maker << '\n';
    std::ofstream(device / "product") << product << '\n';
    std::filesystem::create_directories(root_ / "sys" / tty);
    std::filesystem::create_directory_symlink(device / below, root_ / "sys" / tty / "device");
  };
  usbDevice("ttyUSB0", "1-1:1.0/ttyUSB0", "FTDI", "FT232R USB UART");
  usbDevice("ttyACM0", "1-2:1.0", "", "USB-RS485 Converter");
  usbDevice("ttyUSB1", "1-3:1.0/ttyUSB1", "Prolific", "Prolific USB-Serial Controller");
  Uart("ttyS0", 4);

  EXPECT_EQ(List(), (std::vector<TPortName>{
                        {Dev("ttyACM0"), "USB-RS485 Converter", "", true},
                        {Dev("ttyUSB0"), "FTDI FT232R USB UART", "", true},
                        {Dev("ttyUSB1"), "Prolific USB-Serial Controller", "", true},
                        {Dev("ttyS0"), "", "", false},
                    }));
}

TEST_F(ListSerialPortsTest, NoPortsIsAnEmptyList) {
  Device("tty0");
  EXPECT_TRUE(List().empty());
  EXPECT_TRUE(ListSerialPortsIn("/nonexistent", "/nonexistent").empty());
}

}  // namespace
