// send and listen on pairs of pseudo-terminals that socat makes: send in this process, as the
// other commands are tested, and listen as its own process, whose output arrives while it runs.

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"
#include "cli/PortSupport.h"
#include "port/MakePort.h"
#include "port/TSerialPort.h"
#include "tests/BuiltInCatalog.h"
#include "tests/BusLine.h"
#include "tests/CaseName.h"
#include "tests/CliRun.h"
#include "tests/FrameProcess.h"
#include "tests/PtyPair.h"
#include "tests/TestVectors.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// The data to send of command "name" with "values" as encode takes them.
Bytes Encoded(const std::string& name, const std::vector<TParamValue>& values = {}) {
  const TCommand& command = *BuiltIn().Find(name);
  std::vector<TParamValue> all = values;
  for (std::size_t i = all.size(); i < command.Properties.size(); ++i) {
    all.push_back(command.Properties[i]->Default);
  }
  return CalcFrame(&command, kDefaultHost, kDefaultSlave, all).Bytes;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes Part(const Bytes& bytes, std::size_t begin, std::size_t end) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
               bytes.begin() + static_cast<std::ptrdiff_t>(std::min(end, bytes.size())));
}

// A pair of pseudo-terminals, with the test's end B open as the bus.
class SerialCliTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair_.Ready()) << "socat did not make the pair of pseudo-terminals";
    ASSERT_TRUE(bus_.IsOpen());
  }

  TPtyPair pair_;
  TPtyEnd bus_{pair_.B()};
};

TEST_F(SerialCliTest, SendPrintsWhatItSent) {
  const RunResult send = RunCli({"send", "CTRL_POSITION", "0", "UP/ON", "--port", pair_.A()});
  EXPECT_EQ(send.ExitCode, 0);
  EXPECT_EQ(WithoutTimes(send.Out),
            std::string(kWorkedDataToSend) +
                "\n             sent: CTRL_POSITION channel 0 UP/ON, host FF FF 00, slave 05 00 "
                "02: valid\n");
  EXPECT_EQ(send.Err, "");
  EXPECT_EQ(bus_.Read(kWorkedBytes.size()), kWorkedBytes);
}

// --bytes sends any frame as given, in any form decode reads.
TEST_F(SerialCliTest, SendBytesSendsThemAsGiven) {
  for (const std::string& text : {std::string(kWorkedLoxone), std::string(kWorkedDataToSend),
                                  std::string("7F F2 FA FF 00 00 FD FF FA FF FE 08 5C 65")}) {
    const RunResult send = RunCli({"send", "--bytes", text, "--port", pair_.A()});
    EXPECT_EQ(send.ExitCode, 0) << send.Err;
    const Bytes expected = DecodeFrame(BuiltIn(), text).Bytes;
    EXPECT_EQ(bus_.Read(expected.size()), expected) << text;
  }
}

TEST_F(SerialCliTest, SendRepeatsWithTheGapBetween) {
  const auto start = Clock::now();
  const RunResult send =
      RunCli({"send", "CTRL_POSITION", "--port", pair_.A(), "--repeat", "3", "--gap", "100"});
  EXPECT_EQ(send.ExitCode, 0) << send.Err;
  EXPECT_GE(Clock::now() - start, 200ms);
  EXPECT_EQ(bus_.Read(3 * kWorkedBytes.size()), Joined({kWorkedBytes, kWorkedBytes, kWorkedBytes}));
  EXPECT_EQ(std::ranges::count(send.Out, '\n'), 6);
}

// send --listen shows what answers: here a frame and two bytes, as the bus gives them, which
// are likely the controller's own checksum.
TEST_F(SerialCliTest, SendListenShowsWhatComesBack) {
  const Bytes answer = Encoded("GET_DCT_LOCK");
  std::thread bus([&] {
    if (bus_.Read(kWorkedBytes.size()) == kWorkedBytes) bus_.Write(Joined({answer, {0x01, 0x02}}));
  });
  const RunResult send = RunCli({"send", "CTRL_POSITION", "--port", pair_.A(), "--listen", "500"});
  bus.join();
  EXPECT_EQ(send.ExitCode, 0) << send.Err;
  EXPECT_EQ(WithoutTimes(send.Out),
            std::string(kWorkedDataToSend) +
                "\n             sent: CTRL_POSITION channel 0 UP/ON, host FF FF 00, slave 05 00 "
                "02: valid\n" +
                ByteGroupText(answer) +
                "\n             GET_DCT_LOCK, host FF FF 00, slave 05 00 02: valid\n"
                "01 02\n             2 unframed bytes after the checksum of the frame before: "
                "the controller's own checksum option may be switched on\n");
}

// A pseudo-terminal has no request-to-send line: a warning, and the frame goes out anyway.
TEST_F(SerialCliTest, SendRtsThatFailsIsAWarningNotAFailure) {
  const RunResult send = RunCli({"send", "CTRL_POSITION", "--port", pair_.A(), "--rts"});
  EXPECT_EQ(send.ExitCode, 0);
  EXPECT_TRUE(send.Err.starts_with("brelvik-frame: warning: cannot set request-to-send on port \"" +
                                   pair_.A() + "\": "))
      << send.Err;
  EXPECT_TRUE(send.Err.ends_with("; sending without it\n")) << send.Err;
  EXPECT_EQ(std::ranges::count(send.Err, '\n'), 1);
  EXPECT_EQ(bus_.Read(kWorkedBytes.size()), kWorkedBytes);
}

struct TErrorCase {
  const char* Name;
  Args Arguments;  // "PORT" stands for the pair's end A.
  int ExitCode;
  std::string ErrStart;
};

const TErrorCase kErrorCases[] = {
    {"NoSuchPort",
     {"send", "CTRL_POSITION", "--port", "/dev/ttyUSB-none"},
     66,
     "brelvik-frame: no port \"/dev/ttyUSB-none\": No such file or directory; "},
    {"ListenNoSuchPort",
     {"listen", "--port", "/dev/ttyUSB-none"},
     66,
     "brelvik-frame: no port \"/dev/ttyUSB-none\": No such file or directory; "},
    {"NoSerialPort",
     {"listen", "--port", "/dev/null"},
     69,
     "brelvik-frame: port \"/dev/null\" refuses the settings 9600 8N1: Inappropriate ioctl for "
     "device; is it a serial port?\n"},
    {"Busy",
     {"send", "CTRL_POSITION", "--port", "PORT"},
     75,
     "brelvik-frame: port \"PORT\" is in use by another program: "},
    {"CannotBeEncoded",
     {"send", "CTRL_POSITION", "--host", "FG FF 00", "--port", "PORT"},
     1,
     "brelvik-frame: host \"FG FF 00\": \"G\" at position 2 is not a hexadecimal digit\n"},
    {"ValueNotAllowed",
     {"send", "CTRL_POSITION", "0", "9", "--port", "PORT"},
     2,
     "brelvik-frame: value 9 for \"Action\" of CTRL_POSITION is not one of its options"},
    {"NameAndBytes",
     {"send", "CTRL_POSITION", "--bytes", "7F F2", "--port", "PORT"},
     2,
     "brelvik-frame: give NAME or --bytes, not both\n"},
    {"NeitherNameNorBytes",
     {"send", "--port", "PORT"},
     2,
     "brelvik-frame: give the command's NAME, or the frame with --bytes\n"},
    {"UnreadableBytes",
     {"send", "--bytes", "7F G2", "--port", "PORT"},
     2,
     "brelvik-frame: --bytes \"7F G2\": \"G\" at position 4 is not a hexadecimal digit\n"},
    {"BaudTheExtensionLacks",
     {"listen", "--port", "PORT", "--baud", "14400"},
     2,
     "brelvik-frame: --baud: 14400 not in {1200,2400,4800,9600,19200,38400,57600,115200}\n"},
    {"NoPort", {"listen"}, 2, "brelvik-frame: --port is required\n"},
    // A folder is no serial port; a name longer than the system takes names none.
    {"Folder",
     {"listen", "--port", "/tmp"},
     69,
     "brelvik-frame: port \"/tmp\" refuses the settings 9600 8N1: Is a directory; is it a serial "
     "port?\n"},
    {"OverLongName",
     {"send", "CTRL_POSITION", "--port", "/dev/" + std::string(5000, 'x')},
     66,
     "brelvik-frame: no port \"/dev/xxxxxxxxxx"},
    // The counts and times that the options refuse, in a short line each.
    {"NoFrames",
     {"listen", "--port", "PORT", "--count", "0"},
     2,
     "brelvik-frame: --count: Value 0 not in range 1 to 1000000000\n"},
    {"TimeoutNotANumber",
     {"listen", "--port", "PORT", "--timeout", "nan"},
     2,
     "brelvik-frame: --timeout: nan is not a number of seconds above 0 and at most 1000000000\n"},
    {"TimeoutInfinite",
     {"listen", "--port", "PORT", "--timeout", "inf"},
     2,
     "brelvik-frame: --timeout: inf is not a number of seconds above 0 and at most 1000000000\n"},
    {"TimeoutNegative",
     {"listen", "--port", "PORT", "--timeout", "-0.5"},
     2,
     "brelvik-frame: --timeout: -0.5 is not a number of seconds above 0 and at most "
     "1000000000\n"},
    {"ListenNegative",
     {"send", "CTRL_POSITION", "--port", "PORT", "--listen", "-1"},
     2,
     "brelvik-frame: --listen: Value -1 not in range 0 to 86400000\n"},
};

class SerialErrorTest : public testing::TestWithParam<TErrorCase> {};

// One line with the system's reason, the hint to the help, and the documented exit code.
TEST_P(SerialErrorTest, SaysWhyInOneLine) {
  TPtyPair pair;
  ASSERT_TRUE(pair.Ready());
  // The port held by another program, for "Busy".
  TSerialPort holder(DeviceAddress(pair.A()));
  if (std::string(GetParam().Name) == "Busy") {
    ASSERT_EQ(holder.Open(TSerialSettings{}), std::nullopt);
  }
  Args args = GetParam().Arguments;
  for (std::string& arg : args) {
    if (arg == "PORT") arg = pair.A();
  }
  const RunResult result = RunCli(args);
  std::string start = GetParam().ErrStart;
  if (const std::size_t at = start.find("PORT"); at != std::string::npos) {
    start.replace(at, 4, pair.A());
  }
  EXPECT_EQ(result.ExitCode, GetParam().ExitCode) << result.Err;
  EXPECT_TRUE(result.Err.starts_with(start)) << result.Err;
  EXPECT_TRUE(result.Err.ends_with(" --help' for more information.\n")) << result.Err;
  EXPECT_EQ(std::ranges::count(result.Err, '\n'), 2) << result.Err;
  EXPECT_EQ(result.Out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialErrorTest, testing::ValuesIn(kErrorCases), kCaseName);

// A port that only stands for its address and settings, for the words of its failures.
class TWordedPort : public TPort {
 public:
  explicit TWordedPort(TPortAddress address) : address_(std::move(address)) {}
  std::optional<TPortError> Open(const TSerialSettings&) override { return std::nullopt; }
  void Close() override {}
  bool IsOpen() const override { return false; }
  const TPortAddress& Address() const override { return address_; }
  const TSerialSettings& Settings() const override { return settings_; }
  bool SetsLine() const override { return true; }
  std::chrono::microseconds FrameGap() const override { return {}; }
  std::optional<TPortError> Write(std::span<const std::uint8_t>, TBusTime) override {
    return std::nullopt;
  }
  std::optional<TPortError> Drain(TBusTime) override { return std::nullopt; }
  TPortRead Read(std::span<std::uint8_t>, TBusTime) override { return {}; }
  void Interrupt() override {}

 private:
  TPortAddress address_;
  TSerialSettings settings_{19200, TParity::None, TStopBits::Two};
};

TPortAddress GatewayAddress(const char* text) {
  TPortAddress address;
  address.Kind = TAddressKind::Rfc2217;
  address.Text = text;
  return address;
}

struct TWordingCase {
  const char* Name;
  bool Gateway;
  TPortErrorKind Kind;
  TPortSetting Setting;
  const char* Answered;
  const char* Reason;
  std::string Message;
  int ExitCode;
};

const TWordingCase kWordingCases[] = {
    {"GatewayUnknownHost", true, TPortErrorKind::UnknownHost, TPortSetting::None, "",
     "Host not found",
     "the host of \"rfc2217://gw:2217\" is unknown: Host not found; is the name "
     "right?",
     68},
    {"GatewayRefusedRate", true, TPortErrorKind::SettingRefused, TPortSetting::BaudRate, "", "",
     "gateway \"rfc2217://gw:2217\" refused the baud rate 19200", 69},
    {"GatewayAnsweredAnotherRate", true, TPortErrorKind::SettingRefused, TPortSetting::BaudRate,
     "4800", "", "gateway \"rfc2217://gw:2217\" refused the baud rate 19200 and answered 4800", 69},
    {"GatewayConnectionReset", true, TPortErrorKind::Vanished, TPortSetting::None, "",
     "Connection reset by peer",
     "the connection to gateway \"rfc2217://gw:2217\" ended: Connection reset by peer; did it "
     "restart, or drop the connection?",
     74},
    {"GatewayNoNegotiation", true, TPortErrorKind::NoNegotiation, TPortSetting::None, "", "",
     "gateway \"rfc2217://gw:2217\" did not take up RFC 2217; for a raw TCP port, give "
     "socket://HOST:PORT",
     76},
    {"GatewayConnectionRefused", true, TPortErrorKind::ConnectionRefused, TPortSetting::None, "",
     "Connection refused",
     "gateway \"rfc2217://gw:2217\" refused the connection: Connection refused; does it listen on "
     "that port, for one client at a time?",
     79},
    {"GatewayUnreachable", true, TPortErrorKind::Unreachable, TPortSetting::None, "",
     "No route to host",
     "gateway \"rfc2217://gw:2217\" cannot be reached: No route to host; is this machine on its "
     "network?",
     80},
    {"GatewayConnectTimedOut", true, TPortErrorKind::ConnectTimedOut, TPortSetting::None, "",
     "Connection timed out",
     "gateway \"rfc2217://gw:2217\" did not answer the connection in time: Connection timed out; "
     "is it on, and is the address right?",
     81},
    {"DeviceRefusesStopBits", false, TPortErrorKind::SettingRefused, TPortSetting::StopBits, "",
     "Invalid argument", "port \"/dev/ttyUSB0\" refuses 2 stop bits: Invalid argument", 69},
    {"DeviceRefusesParity", false, TPortErrorKind::SettingRefused, TPortSetting::Parity, "",
     "Invalid argument", "port \"/dev/ttyUSB0\" refuses no parity: Invalid argument", 69},
    {"DeviceBusy", false, TPortErrorKind::Busy, TPortSetting::None, "", "Device or resource busy",
     "port \"/dev/ttyUSB0\" is in use by another program: Device or resource busy", 75},
    // The port's own deadline: no words of the system's.
    {"DeviceTimedOut", false, TPortErrorKind::TimedOut, TPortSetting::None, "", "",
     "port \"/dev/ttyUSB0\" did not send the bytes in time", 74},
    {"DeviceInterrupted", false, TPortErrorKind::Interrupted, TPortSetting::None, "",
     "Operation canceled", "cannot open port \"/dev/ttyUSB0\": Operation canceled", 74},
    {"DeviceOther", false, TPortErrorKind::Other, TPortSetting::None, "", "",
     "cannot open port \"/dev/ttyUSB0\"", 74},
};

class PortWordingTest : public testing::TestWithParam<TWordingCase> {};

// Every kind of failure has its words, in one line, and its exit code; a gateway's are worded as
// a gateway's.
TEST_P(PortWordingTest, WordsEveryKindWithItsExitCode) {
  const TWordingCase& param = GetParam();
  const TWordedPort port(param.Gateway ? GatewayAddress("rfc2217://gw:2217")
                                       : DeviceAddress("/dev/ttyUSB0"));
  TPortError error;
  error.Kind = param.Kind;
  error.Setting = param.Setting;
  error.Port = port.Address().Text;
  error.Reason = param.Reason;
  error.Answered = param.Answered;
  EXPECT_EQ(PortErrorText(error, port), param.Message);
  EXPECT_EQ(PortExitCode(error), param.ExitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, PortWordingTest, testing::ValuesIn(kWordingCases), kCaseName);

// Who may not open the port is told why: which group to join (never the terminals' group "tty"),
// or which folder on the way they may not enter. As root, the program runs as nobody.
struct TPermissionCase {
  const char* Name;
  const char* Group;  // The group of the terminal, or null to leave it.
  bool ClosedFolder;  // Whether the pair's folder stays closed to others.
  const char* Advice;
};

const TPermissionCase kPermissionCases[] = {
    {"GroupOfTheAdapter", "dialout", false,
     "; the user must be in the group \"dialout\" (sudo usermod -aG dialout $USER, then log in "
     "again)\n"},
    {"TerminalsGroupIsNoAdvice", "tty", false,
     "; the user must be in the group \"dialout\" (sudo usermod -aG dialout $USER, then log in "
     "again)\n"},
    {"FolderOnTheWay", nullptr, true,
     "; this user may not enter the folder \"FOLDER\" on its way\n"},
};

class PermissionTest : public SerialCliTest, public testing::WithParamInterface<TPermissionCase> {};

TEST_P(PermissionTest, SaysWhyTheUserMayNotOpenThePort) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run brelvik-frame as another user";
  const TPermissionCase& param = GetParam();
  const std::string folder = std::filesystem::path(pair_.A()).parent_path().string();
  const std::string target = std::filesystem::canonical(pair_.A()).string();
  ASSERT_EQ(chmod(folder.c_str(), param.ClosedFolder ? 0700 : 0755), 0);
  if (param.Group != nullptr) {
    const group* owner = getgrnam(param.Group);
    if (owner == nullptr) GTEST_SKIP() << "no group " << param.Group;
    ASSERT_EQ(chown(target.c_str(), 0, owner->gr_gid), 0);
  }
  ASSERT_EQ(chmod(target.c_str(), 0660), 0);
  // setpriv drops to nobody without the groups of root.
  const std::string program = BuiltFramePath();
  const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups " + program +
                              " listen --port " + pair_.A() + " 2>&1; echo \"exit $?\"";
  FILE* shell = popen(command.c_str(), "r");
  ASSERT_NE(shell, nullptr);
  std::string output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, shell) != nullptr) output += buffer;
  pclose(shell);
  std::string advice = param.Advice;
  if (const std::size_t at = advice.find("FOLDER"); at != std::string::npos) {
    advice.replace(at, 6, folder);
  }
  EXPECT_NE(
      output.find("brelvik-frame: cannot open \"" + pair_.A() + "\": Permission denied" + advice),
      std::string::npos)
      << output;
  EXPECT_TRUE(output.ends_with("exit 77\n")) << output;
}

INSTANTIATE_TEST_SUITE_P(Cases, PermissionTest, testing::ValuesIn(kPermissionCases), kCaseName);

// A stream as the bus may carry it, written piece by piece to the other end of listen's port.
struct TBusPiece {
  Bytes Data;
  std::chrono::milliseconds PauseAfter{0};
};

const Bytes kStop = Encoded("CTRL_POSITION", {3, 3});
const Bytes kTilt = Encoded("CTRL_TILT", {2, 1, 40});
const Bytes kLock = Encoded("GET_DCT_LOCK");
Bytes WrongChecksum() {
  Bytes bytes = kWorkedBytes;
  bytes.back() = 0x5C;
  return bytes;
}

// Valid frames, a frame with a wrong checksum and noise in one write, a frame in three writes
// with short pauses, a partial frame, a pause, and a last frame. At 1200 baud a partial frame
// ends after a pause of 26.7 ms, which the short pauses stay well under.
const std::vector<TBusPiece> kMixedStream = {
    {Joined({kWorkedBytes, WrongChecksum(), {0x00, 0x13, 0x37}}), 0ms},
    {Part(kStop, 0, 4), 1ms},
    {Part(kStop, 4, 9), 1ms},
    {Part(kStop, 9, 13), 0ms},
    {Part(kTilt, 0, 7), 300ms},
    {kLock, 0ms},
};

// What listen prints for kMixedStream, times aside.
const std::string kMixedText =
    std::string(kWorkedDataToSend) +
    "\n             CTRL_POSITION channel 0 UP/ON, host FF FF 00, slave 05 00 02: valid\n" +
    "7F F2 FA FF 00 00 FD FF FA FF FE 08 5C\n"
    "             CTRL_POSITION channel 0 UP/ON, host FF FF 00, slave 05 00 02: not valid: "
    "checksum 08 5C, but the frame's bytes add up to 08 5D\n"
    "00 13 37\n"
    "             3 unframed bytes: no frame starts with them\n" +
    ByteGroupText(kStop) +
    "\n             CTRL_POSITION channel 3 STOP, host FF FF 00, slave 05 00 02: valid\n" +
    ByteGroupText(Part(kTilt, 0, 7)) +
    "\n             incomplete frame of CTRL_TILT: 7 of 14 bytes\n" + ByteGroupText(kLock) +
    "\n             GET_DCT_LOCK, host FF FF 00, slave 05 00 02: valid\n";

// Writes "pieces" to "bus"; false when a pause between them ran over "most", as a busy machine
// may make it, and the stream did not arrive as meant.
bool WritePieces(TPtyEnd& bus, const std::vector<TBusPiece>& pieces,
                 std::chrono::milliseconds most) {
  bool asMeant = true;
  for (const TBusPiece& piece : pieces) {
    const auto written = Clock::now();
    bus.Write(piece.Data);
    std::this_thread::sleep_for(piece.PauseAfter);
    if (piece.PauseAfter < most && Clock::now() - written > most) asMeant = false;
  }
  return asMeant;
}

// The ways to the bus that listen is tested through: the same output through each.
struct TLineCase {
  const char* Name;
  TLineKind Kind;
  // The start of the message when the port goes away; PORT stands for the port.
  const char* GoneAway;
};

const TLineCase kLineCases[] = {
    {"Pty", TLineKind::Pty, "brelvik-frame: port \"PORT\" went away: "},
    {"Rfc2217", TLineKind::Rfc2217,
     "brelvik-frame: the connection to gateway \"PORT\" ended: the gateway closed the connection; "
     "did it restart, or drop the connection?\n"},
    {"Socket", TLineKind::Socket,
     "brelvik-frame: the connection to gateway \"PORT\" ended: the gateway closed the "
     "connection; "},
    {"LoxoneDevTcp", TLineKind::DevTcp,
     "brelvik-frame: the connection to gateway \"PORT\" ended: the gateway closed the "
     "connection; "},
};

// listen as its own process, on lines of each kind.
class ListenLineTest : public testing::TestWithParam<TLineCase> {};

// Starts listen with "options" on "line", and waits until it listens and the bus reaches it.
std::unique_ptr<TFrameProcess> StartListen(const TBusLine& line, const Args& options) {
  EXPECT_TRUE(line.Ready()) << line.Log();
  Args args = {"listen", "--port", line.Port()};
  args.insert(args.end(), options.begin(), options.end());
  auto listen = std::make_unique<TFrameProcess>(args);
  EXPECT_TRUE(listen->Listening()) << listen->Err;
  EXPECT_TRUE(line.Reaches()) << line.Log();
  return listen;
}

// Runs listen with "options" on a line of "kind", at 1200 baud where the port sets the line,
// writes kMixedStream and returns its output once it ends after the four frames; tried again when
// the machine was too busy to keep the short pauses short.
std::string ListenToTheMixedStream(TLineKind kind, const Args& options) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    TBusLine line(kind);
    Args args = {"--count", "4"};
    if (line.SetsLine()) args.insert(args.end(), {"--baud", "1200"});
    args.insert(args.end(), options.begin(), options.end());
    const auto listen = StartListen(line, args);
    const bool asMeant = WritePieces(line.Bus(), kMixedStream, 10ms);
    EXPECT_EQ(listen->Wait(), 0) << listen->Err;
    if (asMeant) return listen->Out;
  }
  ADD_FAILURE() << "the machine was too busy for pauses of 1 ms three times over";
  return {};
}

TEST_P(ListenLineTest, DecodesAMixedStreamAsItArrives) {
  EXPECT_EQ(WithoutTimes(ListenToTheMixedStream(GetParam().Kind, {})), kMixedText);
}

TEST_P(ListenLineTest, JsonGivesOneObjectPerLine) {
  std::istringstream lines(ListenToTheMixedStream(GetParam().Kind, {"--json"}));
  std::vector<nlohmann::json> objects;
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 6u);
  const char* events[] = {"frame", "frame", "unframed", "frame", "incomplete", "frame"};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i]["event"], events[i]) << i;
    EXPECT_TRUE(objects[i]["time"].is_number_integer()) << i;
  }
  EXPECT_EQ(objects[0]["valid"], true);
  EXPECT_EQ(objects[0]["command"], "CTRL_POSITION");
  EXPECT_EQ(objects[0]["bytes"].get<Bytes>(), kWorkedBytes);
  EXPECT_FALSE(objects[0].contains("form"));
  EXPECT_EQ(objects[1]["valid"], false);
  EXPECT_EQ(objects[1]["bytes"].get<Bytes>(), WrongChecksum());
  EXPECT_EQ(objects[1]["problems"].size(), 1u);
  EXPECT_EQ(objects[2]["bytes"].get<Bytes>(), Bytes({0x00, 0x13, 0x37}));
  EXPECT_EQ(objects[2]["hint"], nullptr);
  EXPECT_EQ(objects[3]["parameters"][1]["label"], "STOP");
  EXPECT_EQ(objects[4]["frame_size"], 14);
  EXPECT_EQ(objects[4]["command"], "CTRL_TILT");
  EXPECT_EQ(objects[4]["valid"], false);
  EXPECT_EQ(objects[5]["command"], "GET_DCT_LOCK");
  EXPECT_LE(objects[0]["time"], objects[5]["time"]);
}

// An adapter unplugged, a gateway restarted mid-run: every frame read before is printed, then the
// error, exit 74.
TEST_P(ListenLineTest, ThePortGoingAwayExitsWith74AfterEveryFrame) {
  TBusLine line(GetParam().Kind);
  const auto listen = StartListen(line, {});
  line.Bus().Write(Joined({kWorkedBytes, kStop}));
  ASSERT_TRUE(listen->OutLines(4)) << listen->Out;
  line.Bus().Write(Part(kTilt, 0, 5));
  std::this_thread::sleep_for(line.Network() ? 300ms : 100ms);
  line.Unplug();
  EXPECT_EQ(listen->Wait(), 74);
  EXPECT_EQ(std::ranges::count(listen->Out, '\n'), 6) << listen->Out;
  EXPECT_NE(WithoutTimes(listen->Out).find(ByteGroupText(kStop) + "\n"), std::string::npos);
  std::string gone = GetParam().GoneAway;
  gone.replace(gone.find("PORT"), 4, line.Port());
  EXPECT_NE(listen->Err.find(gone), std::string::npos) << listen->Err;
  // "Listening on ...", the message and the hint to the help.
  EXPECT_EQ(std::ranges::count(listen->Err, '\n'), 3) << listen->Err;
}

// 1000 frames back to back: every one decoded, in order, none lost.
TEST_P(ListenLineTest, ABurstOf1000FramesLosesNone) {
  constexpr int kFrames = 1000;
  TBusLine line(GetParam().Kind);
  const auto listen = StartListen(line, {"--json", "--count", std::to_string(kFrames)});
  Bytes burst;
  for (int i = 0; i < kFrames; ++i) {
    const Bytes frame = Encoded("CTRL_TILT", {i % 16, i % 2, 1 + i % 127});
    burst.insert(burst.end(), frame.begin(), frame.end());
  }
  ASSERT_TRUE(line.Bus().Write(burst));
  ASSERT_EQ(listen->Wait(), 0) << listen->Err;
  std::istringstream lines(listen->Out);
  int index = 0;
  for (std::string text; std::getline(lines, text); ++index) {
    const nlohmann::json frame = nlohmann::json::parse(text);
    ASSERT_LT(index, kFrames);
    ASSERT_EQ(frame["event"], "frame") << index;
    ASSERT_EQ(frame["valid"], true) << index;
    ASSERT_EQ(frame["values"], nlohmann::json({index % 16, index % 2, 1 + index % 127})) << index;
  }
  EXPECT_EQ(index, kFrames);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenLineTest, testing::ValuesIn(kLineCases), kCaseName);

// Each frame is flushed as it comes: a reader sees it at once, and one that goes away ends the
// run.
TEST(ListenProcessTest, EachFrameIsFlushedAndAReaderThatLeavesEndsIt) {
  TPtyPair pair;
  TPtyEnd bus(pair.B());
  TFrameProcess listen({"listen", "--port", pair.A()});
  ASSERT_TRUE(listen.Listening()) << listen.Err;
  bus.Write(kWorkedBytes);
  ASSERT_TRUE(listen.OutLines(2)) << listen.Out;
  listen.CloseOut();
  bus.Write(kStop);
  EXPECT_EQ(listen.Wait(), 74);
  EXPECT_NE(listen.Err.find("brelvik-frame: cannot write the output"), std::string::npos)
      << listen.Err;
}

// The signals that end a run as its end does: Ctrl+C, the request to end and a terminal closed.
struct TStopSignalCase {
  const char* Name;
  int Signal;
};

const TStopSignalCase kStopSignalCases[] = {
    {"CtrlC", SIGINT},
    {"Terminate", SIGTERM},
    {"TerminalClosed", SIGHUP},
};

class StopSignalTest : public testing::TestWithParam<TStopSignalCase> {};

// The signal ends a run with what it holds back written.
TEST_P(StopSignalTest, EndsItWithEverythingWritten) {
  TPtyPair pair;
  TPtyEnd bus(pair.B());
  TFrameProcess listen({"listen", "--port", pair.A(), "--timeout", "60"});
  ASSERT_TRUE(listen.Listening()) << listen.Err;
  bus.Write(Joined({kWorkedBytes, {0x42}}));
  ASSERT_TRUE(listen.OutLines(2)) << listen.Out;
  listen.Signal(GetParam().Signal);
  EXPECT_EQ(listen.Wait(), 0) << listen.Err;
  EXPECT_EQ(WithoutTimes(listen.Out),
            std::string(kWorkedDataToSend) +
                "\n             CTRL_POSITION channel 0 UP/ON, host FF FF 00, slave 05 00 02: "
                "valid\n42\n             1 unframed byte: no frame starts with it\n");
}

// The signal at the moment listen says that it listens ends it as well, never kills it: the
// handler stands before anything is said or opened. Tried a few times, since a handler installed
// too late loses only some of the races.
TEST_P(StopSignalTest, RightAtTheStartEndsItAsItsEnd) {
  TPtyPair pair;
  for (int attempt = 0; attempt < 10; ++attempt) {
    TFrameProcess listen({"listen", "--port", pair.A()});
    ASSERT_TRUE(listen.Listening()) << listen.Err;
    listen.Signal(GetParam().Signal);
    ASSERT_EQ(listen.Wait(), 0) << "attempt " << attempt << ": " << listen.Err;
    EXPECT_EQ(listen.Out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StopSignalTest, testing::ValuesIn(kStopSignalCases), kCaseName);

TEST(ListenProcessTest, TimeoutEndsIt) {
  TPtyPair pair;
  const auto start = Clock::now();
  TFrameProcess listen({"listen", "--port", pair.A(), "--timeout", "0.3"});
  EXPECT_EQ(listen.Wait(), 0) << listen.Err;
  EXPECT_GE(Clock::now() - start, 300ms);
  EXPECT_EQ(listen.Out, "");
}

}  // namespace
