// send and listen through a gateway on the network: ser2net in front of a pair of pseudo-terminals
// (tests/BusLine.h) by each form of address, gateways of the tests' own for what ser2net does not
// do (tests/TelnetPeer.h, tests/Blackhole.h), and addresses that cannot be read. listen's output
// through a gateway is tested beside a serial port's, in serial_cli_test.cpp.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/Blackhole.h"
#include "tests/BuiltInCatalog.h"
#include "tests/BusLine.h"
#include "tests/CaseName.h"
#include "tests/CliRun.h"
#include "tests/FrameProcess.h"
#include "tests/TelnetPeer.h"
#include "tests/TestVectors.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The end of every message: the hint to the help of "command".
std::string Hint(const std::string& command) {
  return "\nTry 'brelvik-frame " + command + " --help' for more information.\n";
}

struct TFormCase {
  const char* Name;
  TLineKind Kind;
};

const TFormCase kForms[] = {
    {"Rfc2217", TLineKind::Rfc2217},
    {"Socket", TLineKind::Socket},
    {"LoxoneDevTcp", TLineKind::DevTcp},
};

// A pair of pseudo-terminals, or ser2net in front of one reached by the case's form of address.
class GatewayCliTest : public testing::TestWithParam<TFormCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(line_.Ready()) << "the line did not start: " << line_.Log(); }

  TBusLine line_{GetParam().Kind};
};

// Every way to the bus, a pair of pseudo-terminals as an adapter's port among them.
class AnyLineCliTest : public GatewayCliTest {};

// send puts exactly encode's data to send on the line, nothing appended, for every command: through
// a gateway, the doubled 0xFF of Telnet undone, no byte of the negotiation among them.
TEST_P(AnyLineCliTest, SendPutsExactlyEncodesBytesOnTheLineForEveryCommand) {
  for (std::int32_t i = 0; i < BuiltIn().Count(); ++i) {
    const std::string name = BuiltIn().Items(i).MessageName;
    const RunResult encode = RunCli({"encode", "--json", "--slave", "05 00 03", name});
    const Bytes expected = nlohmann::json::parse(encode.Out)["bytes"].get<Bytes>();
    const RunResult send = RunCli({"send", name, "--slave", "05 00 03", "--port", line_.Port()});
    ASSERT_EQ(send.ExitCode, 0) << name << ": " << send.Err << line_.Log();
    EXPECT_EQ(send.Err, "") << name;
    EXPECT_EQ(line_.Bus().Read(expected.size()), expected) << name;
    EXPECT_EQ(line_.Bus().Read(1, 20ms), Bytes()) << name << ": bytes after the frame";
  }
}

// send --listen hears what the line answers through the gateway, decoded as listen decodes it.
TEST_P(GatewayCliTest, SendListenHearsTheAnswer) {
  Bytes answer = kWorkedBytes;
  answer.insert(answer.end(), {0x01, 0x02});
  std::thread bus([&] {
    if (line_.Bus().Read(kWorkedBytes.size()) == kWorkedBytes) line_.Bus().Write(answer);
  });
  const RunResult send =
      RunCli({"send", "CTRL_POSITION", "--port", line_.Port(), "--listen", "500"});
  bus.join();
  EXPECT_EQ(send.ExitCode, 0) << send.Err;
  EXPECT_EQ(WithoutTimes(send.Out),
            std::string(kWorkedDataToSend) +
                "\n             sent: CTRL_POSITION channel 0 UP/ON, host FF FF 00, slave 05 00 "
                "02: valid\n" +
                kWorkedDataToSend +
                "\n             CTRL_POSITION channel 0 UP/ON, host FF FF 00, slave 05 00 02: "
                "valid\n01 02\n             2 unframed bytes after the checksum of the frame "
                "before: the controller's own checksum option may be switched on\n");
}

// The gateway switches the direction of its line itself: --rts gets a warning, and the frame goes
// out without it.
TEST_P(GatewayCliTest, SendRtsIsAWarningThatTheGatewayHasNoSuchLine) {
  const RunResult send = RunCli({"send", "CTRL_POSITION", "--port", line_.Port(), "--rts"});
  EXPECT_EQ(send.ExitCode, 0) << send.Err;
  EXPECT_EQ(send.Err, "brelvik-frame: warning: gateway \"" + line_.Port() +
                          "\" has no request-to-send line: the gateway switches the direction of "
                          "its RS485 line itself; sending without it\n");
  EXPECT_EQ(line_.Bus().Read(kWorkedBytes.size()), kWorkedBytes);
}

// listen names the settings of the line that RFC 2217 sets, and none for raw TCP, whose gateway
// keeps its own; settings given for raw TCP get a warning that they do not reach the line.
TEST_P(GatewayCliTest, ListenNamesTheSettingsOnlyWhereTheyReachTheLine) {
  TFrameProcess listen({"listen", "--port", line_.Port(), "--baud", "19200", "--parity", "even",
                        "--timeout", "0.2"});
  EXPECT_EQ(listen.Wait(), 0) << listen.Err;
  if (GetParam().Kind == TLineKind::Rfc2217) {
    EXPECT_EQ(listen.Err, "Listening on " + line_.Port() + " at 19200 8E1; Ctrl+C ends.\n");
  } else {
    EXPECT_EQ(listen.Err,
              "brelvik-frame: warning: --baud and --parity do not reach the line "
              "through raw TCP: gateway \"" +
                  line_.Port() +
                  "\" keeps the settings of its own configuration; "
                  "rfc2217://HOST:PORT sets them\nListening on " +
                  line_.Port() + "; Ctrl+C ends.\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GatewayCliTest, testing::ValuesIn(kForms), kCaseName);
INSTANTIATE_TEST_SUITE_P(Cases, AnyLineCliTest,
                         testing::Values(TFormCase{"Pty", TLineKind::Pty}, kForms[0], kForms[1],
                                         kForms[2]),
                         kCaseName);

// Each setting of the line given for raw TCP is named in the warning; the frame goes out as the
// gateway's line has it.
TEST(GatewaySocketTest, SendWarnsOfEverySettingGivenThatDoesNotReachTheLine) {
  TBusLine line(TLineKind::Socket);
  ASSERT_TRUE(line.Ready()) << line.Log();
  const std::string warning =
      "brelvik-frame: warning: %s not reach the line through raw TCP: "
      "gateway \"" +
      line.Port() +
      "\" keeps the settings of its own configuration; "
      "rfc2217://HOST:PORT sets them\n";
  const struct {
    Args Options;
    const char* Named;
  } cases[] = {
      {{"--baud", "19200"}, "--baud does"},
      {{"--stop-bits", "2"}, "--stop-bits does"},
      {{"--baud", "9600", "--parity", "odd", "--stop-bits", "1"},
       "--baud, --parity and --stop-bits do"},
  };
  for (const auto& row : cases) {
    Args args = {"send", "CTRL_POSITION", "--port", line.Port()};
    args.insert(args.end(), row.Options.begin(), row.Options.end());
    const RunResult send = RunCli(args);
    EXPECT_EQ(send.ExitCode, 0) << send.Err;
    std::string expected = warning;
    expected.replace(expected.find("%s"), 2, row.Named);
    EXPECT_EQ(send.Err, expected);
    EXPECT_EQ(line.Bus().Read(kWorkedBytes.size()), kWorkedBytes) << row.Named;
  }
}

// What stands at the address a failure is tried against, made before the run: "PORT" in the
// arguments and the message stands for its port.
struct TRefusalCase {
  const char* Name;
  Args Arguments;
  int ExitCode;
  std::string Message;  // The whole message, before the hint to the help.
  std::function<std::shared_ptr<void>(std::uint16_t&)> Gateway;
  // What the gateway says before it closes, in the message when it reaches the program: a gateway
  // that closes with the program's negotiation unread resets the connection, and its last words
  // may be lost on the way.
  std::string MayBeLost = {};
};

// Nothing listens at a port that was free.
std::shared_ptr<void> Nothing(std::uint16_t& port) {
  port = FreeTcpPort();
  return nullptr;
}

std::shared_ptr<void> Peer(std::uint16_t& port, TPeerScript script) {
  auto peer = std::make_shared<TTelnetPeer>(std::move(script));
  port = peer->Port();
  return peer;
}

std::shared_ptr<void> RefusingComPort(std::uint16_t& port) {
  TPeerScript script;
  script.RefusesComPort = true;
  return Peer(port, script);
}

std::shared_ptr<void> SettingAnotherRate(std::uint16_t& port) {
  TPeerScript script;
  script.BaudRate = 4800;
  return Peer(port, script);
}

// ser2net with one client connected already.
std::shared_ptr<void> InUse(std::uint16_t& port) {
  struct TInUse {
    TSer2net Gateway;
    TFrameProcess Client{
        {"listen", "--port", "rfc2217://127.0.0.1:" + std::to_string(Gateway.Rfc2217Port())}};
  };
  auto used = std::make_shared<TInUse>();
  port = used->Gateway.Rfc2217Port();
  EXPECT_TRUE(used->Client.Listening()) << used->Client.Err;
  return used;
}

std::shared_ptr<void> Unanswered(std::uint16_t& port) {
  auto hole = std::make_shared<TBlackhole>();
  port = hole->Port();
  return hole;
}

const char kPortForms[] =
    "give a serial port (/dev/ttyUSB0, COM3), rfc2217://HOST:PORT, "
    "socket://HOST:PORT or /dev/tcp/HOST/PORT";

const TRefusalCase kRefusalCases[] = {
    {"NothingListening",
     {"send", "CTRL_POSITION", "--port", "rfc2217://127.0.0.1:PORT"},
     79,
     "gateway \"rfc2217://127.0.0.1:PORT\" refused the connection: Connection refused; does it "
     "listen on that port, for one client at a time?",
     Nothing},
    {"NothingListeningRaw",
     {"listen", "--port", "socket://127.0.0.1:PORT"},
     79,
     "gateway \"socket://127.0.0.1:PORT\" refused the connection: Connection refused; does it "
     "listen on that port, for one client at a time?",
     Nothing},
    {"RefusesComPortControl",
     {"listen", "--port", "rfc2217://127.0.0.1:PORT"},
     76,
     "gateway \"rfc2217://127.0.0.1:PORT\" did not take up RFC 2217: the gateway refuses COM port "
     "control (RFC 2217); for a raw TCP port, give socket://HOST:PORT",
     RefusingComPort},
    {"InUse",
     {"send", "CTRL_POSITION", "--port", "rfc2217://127.0.0.1:PORT"},
     76,
     "gateway \"rfc2217://127.0.0.1:PORT\" did not take up RFC 2217: the gateway closed the "
     "connection: Port already in use; for a raw TCP port, give socket://HOST:PORT",
     InUse,
     ": Port already in use"},
    {"SetsAnotherRate",
     {"listen", "--port", "rfc2217://127.0.0.1:PORT", "--baud", "19200"},
     69,
     "gateway \"rfc2217://127.0.0.1:PORT\" refused the baud rate 19200 and answered 4800: the "
     "gateway set the baud rate to 4800",
     SettingAnotherRate},
    // After the connect time of 5 s.
    {"ConnectionUnanswered",
     {"listen", "--port", "/dev/tcp/127.0.0.1/PORT"},
     81,
     "gateway \"/dev/tcp/127.0.0.1/PORT\" did not answer the connection in time; is it on, and is "
     "the address right?",
     Unanswered},
};

class GatewayRefusalTest : public testing::TestWithParam<TRefusalCase> {};

// One line that says why, with the gateway's address, the hint to the help, the documented exit
// code, and nothing on stdout.
TEST_P(GatewayRefusalTest, SaysWhyInOneLine) {
  std::uint16_t port = 0;
  const std::shared_ptr<void> gateway = GetParam().Gateway(port);
  ASSERT_NE(port, 0);
  Args args = GetParam().Arguments;
  for (std::string& arg : args) {
    if (const std::size_t at = arg.find("PORT"); at != std::string::npos) {
      arg.replace(at, 4, std::to_string(port));
    }
  }
  std::string message = GetParam().Message;
  message.replace(message.find("PORT"), 4, std::to_string(port));
  const RunResult result = RunCli(args);
  EXPECT_EQ(result.ExitCode, GetParam().ExitCode) << result.Err;
  const std::string& lost = GetParam().MayBeLost;
  if (!lost.empty() && result.Err.find(lost) == std::string::npos) {
    message.erase(message.find(lost), lost.size());
  }
  EXPECT_EQ(result.Err, "brelvik-frame: " + message + Hint(args[0]));
  EXPECT_EQ(result.Out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GatewayRefusalTest, testing::ValuesIn(kRefusalCases), kCaseName);

// A name that no name server knows (".invalid" never is one, RFC 2606).
TEST(GatewayNameTest, AnUnknownHostSaysSo) {
  const RunResult result = RunCli({"listen", "--port", "rfc2217://nonexistent.invalid:2217"});
  EXPECT_EQ(result.ExitCode, 68) << result.Err;
  EXPECT_TRUE(result.Err.starts_with(
      "brelvik-frame: the host of \"rfc2217://nonexistent.invalid:2217\" is unknown: "))
      << result.Err;
  EXPECT_TRUE(result.Err.ends_with("; is the name right?" + Hint("listen"))) << result.Err;
}

// An address of the documentation's network (RFC 3849): no route leads there, unless this machine
// has a default route of IPv6, where the connection goes unanswered instead.
TEST(GatewayNameTest, AnUnreachableNetworkSaysSo) {
  const RunResult result =
      RunCli({"send", "GET_DCT_LOCK", "--port", "socket://[2001:db8::1]:4001"});
  if (result.ExitCode == 81) GTEST_SKIP() << "this machine has a route to 2001:db8::/32";
  EXPECT_EQ(result.ExitCode, 80) << result.Err;
  EXPECT_TRUE(
      result.Err.starts_with("brelvik-frame: gateway \"socket://[2001:db8::1]:4001\" cannot be "
                             "reached: "))
      << result.Err;
  EXPECT_TRUE(result.Err.ends_with("; is this machine on its network?" + Hint("send")))
      << result.Err;
}

struct TAddressCase {
  const char* Name;
  const char* Port;
  std::string Message;  // Before the forms that send and listen take.
};

const TAddressCase kAddressCases[] = {
    {"NoPort", "rfc2217://192.168.1.50", "--port \"rfc2217://192.168.1.50\" names no port: "},
    {"PortZero", "socket://192.168.1.50:0",
     "--port \"socket://192.168.1.50:0\" has \"0\" for its port, outside 1 to 65535: "},
    {"PortAboveRange", "/dev/tcp/192.168.1.50/65536",
     "--port \"/dev/tcp/192.168.1.50/65536\" has \"65536\" for its port, outside 1 to 65535: "},
    {"PortNoNumber", "rfc2217://gw:telnet",
     "--port \"rfc2217://gw:telnet\" has \"telnet\" for its port, which is not a number: "},
    {"UnknownScheme", "telnet://gw:23",
     "--port \"telnet://gw:23\" starts with \"telnet://\", which names no kind of port: "},
    {"BadHost", "socket://192.168.1.256:4001",
     "--port \"socket://192.168.1.256:4001\" has \"192.168.1.256\" for its host, which is "
     "neither a host name nor an IP address: "},
    {"NoHost", "rfc2217://:2217", "--port \"rfc2217://:2217\" names no host: "},
    {"Empty", "", "--port \"\" is empty: "},
    {"Udp", "/dev/udp/192.168.1.50/4001",
     "--port \"/dev/udp/192.168.1.50/4001\" is UDP, which only a Virtual Output of the "
     "Miniserver sends to, hearing nothing back: "},
};

class PortAddressCliTest : public testing::TestWithParam<TAddressCase> {};

// An address that cannot be read, or of UDP, is a usage error that names what is wrong, for send
// and listen alike, before anything is opened.
TEST_P(PortAddressCliTest, IsAUsageErrorThatSaysWhatIsWrong) {
  for (const Args& args : {Args{"send", "CTRL_POSITION", "--port", GetParam().Port},
                           Args{"listen", "--port", GetParam().Port}}) {
    const RunResult result = RunCli(args);
    EXPECT_EQ(result.ExitCode, 2) << result.Err;
    EXPECT_EQ(result.Err, "brelvik-frame: " + GetParam().Message + kPortForms + Hint(args[0]));
    EXPECT_EQ(result.Out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PortAddressCliTest, testing::ValuesIn(kAddressCases), kCaseName);

struct TStopCase {
  const char* Name;
  const char* Scheme;
  std::function<std::shared_ptr<void>(std::uint16_t&)> Gateway;
};

std::shared_ptr<void> Silent(std::uint16_t& port) {
  TPeerScript script;
  script.Answers = false;
  return Peer(port, script);
}

const TStopCase kStopCases[] = {
    {"WhileConnecting", "rfc2217", Unanswered},
    {"WhileConnectingRaw", "socket", Unanswered},
    {"WhileNegotiating", "rfc2217", Silent},
};

class GatewayStopTest : public testing::TestWithParam<TStopCase> {};

// Ctrl+C while the port opens ends listen at once, as its end: exit 0, nothing said, long before
// the connect and negotiation times of 5 s.
TEST_P(GatewayStopTest, CtrlCEndsListenAtOnce) {
  std::uint16_t port = 0;
  const std::shared_ptr<void> gateway = GetParam().Gateway(port);
  ASSERT_NE(port, 0);
  TFrameProcess listen({"listen", "--port",
                        std::string(GetParam().Scheme) + "://127.0.0.1:" + std::to_string(port)});
  std::this_thread::sleep_for(300ms);
  listen.Signal(SIGINT);
  EXPECT_EQ(listen.Wait(3s), 0) << listen.Err;
  EXPECT_EQ(listen.Err, "");
  EXPECT_EQ(listen.Out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GatewayStopTest, testing::ValuesIn(kStopCases), kCaseName);

}  // namespace
