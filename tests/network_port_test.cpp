// The gateways on the network as ports, against real parts: ser2net in front of a pair of
// pseudo-terminals (tests/Ser2net.h) for raw TCP and RFC 2217, a gateway of the test's own
// (tests/TelnetPeer.h) for what ser2net cannot show, and the system's own refusals.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/PortAddress.h"
#include "port/MakePort.h"
#include "port/TRfc2217Port.h"
#include "port/TTcpPort.h"
#include "tests/Blackhole.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/PtyPair.h"
#include "tests/Ser2net.h"
#include "tests/TelnetPeer.h"
#include "tests/TestVectors.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Long enough for a loaded machine; a passing test never waits for it.
constexpr auto kPatience = 10s;

TBusTime In(std::chrono::milliseconds time) { return TBusClock::now() + time; }

TPortAddress Address(const std::string& text) {
  const auto address = ReadPortAddress(text);
  EXPECT_TRUE(std::holds_alternative<TPortAddress>(address)) << text;
  return std::get<TPortAddress>(address);
}

// The port for "text": RFC 2217 or raw TCP, by its scheme.
std::unique_ptr<TPort> MakeNetworkPort(const std::string& text, TNetworkTimes times = {}) {
  TPortAddress address = Address(text);
  if (address.Kind == TAddressKind::Rfc2217) {
    return std::make_unique<TRfc2217Port>(std::move(address), times);
  }
  return std::make_unique<TTcpPort>(std::move(address), times);
}

// The data to send of every command of the catalogue, with the addresses and start values of the
// worked example.
std::vector<Bytes> EveryCommandsFrame() {
  std::vector<Bytes> frames;
  for (std::int32_t i = 0; i < BuiltIn().Count(); ++i) {
    const TCommand& command = BuiltIn().Items(i);
    std::vector<TParamValue> values;
    for (const auto& property : command.Properties) values.push_back(property->Default);
    frames.push_back(CalcFrame(&command, kDefaultHost, kDefaultSlave, values).Bytes);
  }
  return frames;
}

Bytes Joined(const std::vector<Bytes>& parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Reads from "port" until "count" bytes have come, the port fails or the patience runs out.
Bytes ReadFrom(TPort& port, std::size_t count) {
  Bytes bytes;
  const TBusTime until = TBusClock::now() + kPatience;
  std::uint8_t buffer[4096];
  while (bytes.size() < count && TBusClock::now() < until) {
    const TPortRead read = port.Read(buffer, until);
    bytes.insert(bytes.end(), buffer, buffer + read.Count);
    if (read.Error || read.Interrupted) break;
  }
  return bytes;
}

// How a test reaches ser2net: the scheme and form of the address.
struct TGatewayCase {
  const char* Name;
  const char* Form;  // printf form of the address, with the port.
  bool Rfc2217;
};

const TGatewayCase kGatewayCases[] = {
    {"Rfc2217", "rfc2217://127.0.0.1:%u", true},
    {"Socket", "socket://127.0.0.1:%u", false},
    {"LoxoneDevTcp", "/dev/tcp/127.0.0.1/%u", false},
    // A name: looked up, its addresses tried in turn (ser2net listens on IPv4 alone).
    {"Rfc2217ByName", "rfc2217://localhost:%u", true},
};

// ser2net running, the port that MakePort makes for the address open through it, and the bus's end
// of the line open.
class GatewayTest : public testing::TestWithParam<TGatewayCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gateway_.Ready()) << "ser2net did not start: " << gateway_.Log();
    ASSERT_TRUE(bus_.IsOpen());
    port_ = MakePort(Address(AddressText()));
    ASSERT_NE(port_, nullptr);
    const std::optional<TPortError> error = port_->Open(TSerialSettings{});
    ASSERT_EQ(error, std::nullopt) << error->Reason;
  }

  std::string AddressText() const {
    char text[64];
    std::snprintf(text, sizeof text, GetParam().Form,
                  GetParam().Rfc2217 ? gateway_.Rfc2217Port() : gateway_.RawPort());
    return text;
  }

  TSer2net gateway_;
  TPtyEnd bus_{gateway_.Bus()};
  std::unique_ptr<TPort> port_;
};

TEST_P(GatewayTest, PutsExactlyTheFrameOfEveryCommandOnTheLine) {
  EXPECT_EQ(port_->SetsLine(), GetParam().Rfc2217);
  std::size_t holdingFf = 0;
  for (const Bytes& frame : EveryCommandsFrame()) {
    holdingFf += std::find(frame.begin(), frame.end(), 0xFF) != frame.end();
    ASSERT_EQ(port_->Write(frame, In(5s)), std::nullopt);
    ASSERT_EQ(port_->Drain(In(5s)), std::nullopt);
    EXPECT_EQ(bus_.Read(frame.size()), frame);
  }
  EXPECT_GT(holdingFf, 0u) << "no frame tested the doubled 0xFF";
  EXPECT_EQ(bus_.Read(1, 50ms), Bytes()) << "bytes after the frames";
}

TEST_P(GatewayTest, ReadsExactlyWhatTheLineCarries) {
  // The worked frame, then every byte value, with Telnet's commands among them as data: IAC SB,
  // IAC SE, IAC DO, a CR before a NUL.
  Bytes line = kWorkedBytes;
  for (int value = 0; value < 256; ++value) line.push_back(static_cast<std::uint8_t>(value));
  line.insert(line.end(), {0xFF, 0xFA, 0x2C, 0x01, 0xFF, 0xF0, 0xFF, 0xFD, 0x00, 0x0D, 0x00});
  const TBusTime before = TBusClock::now();
  ASSERT_TRUE(bus_.Write(line));
  std::uint8_t buffer[16];
  const TPortRead first = port_->Read(buffer, In(kPatience));
  ASSERT_EQ(first.Error, std::nullopt);
  EXPECT_GE(first.Time, before);
  Bytes got(buffer, buffer + first.Count);
  const Bytes rest = ReadFrom(*port_, line.size() - got.size());
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, line);
}

// 1000 frames back to back, each way: none lost, none out of order.
TEST_P(GatewayTest, ABurstOf1000FramesArrivesWholeAndInOrder) {
  const std::vector<Bytes> frames = EveryCommandsFrame();
  std::vector<Bytes> burst;
  for (std::size_t i = 0; i < 1000; ++i) burst.push_back(frames[i % frames.size()]);
  const Bytes all = Joined(burst);

  std::thread writer([&] { bus_.Write(all); });
  EXPECT_EQ(ReadFrom(*port_, all.size()), all);
  writer.join();

  for (const Bytes& frame : burst) ASSERT_EQ(port_->Write(frame, In(5s)), std::nullopt);
  EXPECT_EQ(bus_.Read(all.size()), all);
}

TEST_P(GatewayTest, TheGatewayStoppedWhileReadingIsVanished) {
  std::thread stopper([this] {
    std::this_thread::sleep_for(50ms);
    gateway_.Stop();
  });
  std::uint8_t buffer[16];
  const TPortRead read = port_->Read(buffer, In(kPatience));
  stopper.join();
  ASSERT_TRUE(read.Error.has_value());
  EXPECT_EQ(read.Error->Kind, TPortErrorKind::Vanished) << read.Error->Reason;
  EXPECT_EQ(read.Error->Action, TPortAction::Read);
  EXPECT_EQ(read.Error->Port, AddressText());
  EXPECT_EQ(read.Error->Reason, "the gateway closed the connection");
}

// Written to a connection the gateway closed: Vanished, the program still running (no SIGPIPE).
TEST_P(GatewayTest, AWriteAfterTheGatewayStoppedIsVanished) {
  gateway_.Stop();
  std::optional<TPortError> error;
  for (int attempt = 0; attempt < 20 && !error; ++attempt) {
    error = port_->Write(kWorkedBytes, In(5s));
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::Vanished) << error->Reason;
  EXPECT_EQ(error->Action, TPortAction::Write);
}

// A window's worker blocks in a read; the window's thread ends it at once. The next read is a
// read like any other, which waits for its deadline: no cancel is left over for it.
TEST_P(GatewayTest, InterruptEndsAReadAndLeavesTheNextOneAlone) {
  std::uint8_t buffer[16];
  std::thread stopper([this] {
    std::this_thread::sleep_for(50ms);
    port_->Interrupt();
  });
  const TBusTime start = TBusClock::now();
  const TPortRead read = port_->Read(buffer, start + 60s);
  stopper.join();
  EXPECT_TRUE(read.Interrupted);
  EXPECT_EQ(read.Error, std::nullopt);
  EXPECT_LT(TBusClock::now() - start, kPatience);

  const TBusTime deadline = In(1s);
  const TPortRead next = port_->Read(buffer, deadline);
  EXPECT_FALSE(next.Interrupted);
  EXPECT_EQ(next.Count, 0u);
  EXPECT_GE(TBusClock::now(), deadline);

  ASSERT_TRUE(bus_.Write(kWorkedBytes));
  EXPECT_EQ(ReadFrom(*port_, kWorkedBytes.size()), kWorkedBytes);
}

// An interrupt while nothing is read ends the next read, and only that one.
TEST_P(GatewayTest, AnInterruptBeforeAReadEndsThatReadAlone) {
  std::uint8_t buffer[16];
  port_->Interrupt();
  EXPECT_TRUE(port_->Read(buffer, In(60s)).Interrupted);
  const TBusTime deadline = In(1s);
  const TPortRead next = port_->Read(buffer, deadline);
  EXPECT_FALSE(next.Interrupted);
  EXPECT_GE(TBusClock::now(), deadline);
}

// A frame written right before Close reaches the line, however soon the next connection follows:
// ser2net drops what comes with the end of the stream, before it has passed it on.
TEST_P(GatewayTest, AFrameWrittenRightBeforeCloseReachesTheLine) {
  for (int round = 0; round < 10; ++round) {
    if (round > 0) {
      ASSERT_EQ(port_->Open(TSerialSettings{}), std::nullopt) << round;
    }
    Bytes frame = kWorkedBytes;
    frame[5] = static_cast<std::uint8_t>(round);
    ASSERT_EQ(port_->Write(frame, In(5s)), std::nullopt);
    ASSERT_EQ(port_->Drain(In(5s)), std::nullopt);
    port_->Close();
    EXPECT_EQ(bus_.Read(frame.size()), frame) << round;
  }
}

// An Interrupt that came before Open ends it; one that Close came after is forgotten, and the port
// opens again as it did.
TEST_P(GatewayTest, AnInterruptEndsTheNextOpenUnlessCloseComesFirst) {
  port_->Close();
  port_->Interrupt();
  const std::optional<TPortError> interrupted = port_->Open(TSerialSettings{});
  ASSERT_TRUE(interrupted.has_value());
  EXPECT_EQ(interrupted->Kind, TPortErrorKind::Interrupted) << interrupted->Reason;
  EXPECT_EQ(interrupted->Port, AddressText());
  EXPECT_FALSE(port_->IsOpen());

  port_->Interrupt();
  port_->Close();
  const std::optional<TPortError> error = port_->Open(TSerialSettings{});
  ASSERT_EQ(error, std::nullopt) << error->Reason;
  // Written this way: ser2net opens its line anew for a connection of raw TCP some time after it
  // took it, and what the line carried before is lost.
  ASSERT_EQ(port_->Write(kWorkedBytes, In(5s)), std::nullopt);
  EXPECT_EQ(bus_.Read(kWorkedBytes.size()), kWorkedBytes);
}

// The gateway switches the direction of its line itself: request-to-send is refused, and the
// frame goes out without it.
TEST_P(GatewayTest, HasNoRequestToSendLine) {
  const std::optional<TPortError> error = port_->SetRtsWhileSending(true);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Action, TPortAction::SetRts);
  EXPECT_EQ(error->Port, AddressText());
  EXPECT_EQ(port_->RtsControl(), TRtsControl::Off);
  EXPECT_EQ(port_->SetRtsWhileSending(false), std::nullopt);
  ASSERT_EQ(port_->Write(kWorkedBytes, In(5s)), std::nullopt);
  EXPECT_EQ(bus_.Read(kWorkedBytes.size()), kWorkedBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, GatewayTest, testing::ValuesIn(kGatewayCases), kCaseName);

// /dev/udp/ is a Virtual Output's alone: no class opens it.
TEST(MakePortTest, MakesNoPortForUdp) {
  EXPECT_EQ(MakePort(Address("/dev/udp/127.0.0.1/4001")), nullptr);
  EXPECT_NE(MakePort(Address("/dev/tcp/127.0.0.1/4001")), nullptr);
}

// The settings asked for over RFC 2217 reach the line: ser2net sets its terminal to them. A
// pseudo-terminal keeps no parity (Linux clears PARENB and sets CS8 on it); the parity asked for is
// checked as bytes against a gateway of the test's own (rfc2217_peer_test.cpp).
TEST(Rfc2217Ser2netTest, TheSettingsReachTheLine) {
  TSer2net gateway;
  ASSERT_TRUE(gateway.Ready()) << gateway.Log();
  TRfc2217Port port(Address("rfc2217://127.0.0.1:" + std::to_string(gateway.Rfc2217Port())));
  const TSerialSettings settings{19200, TParity::Even, TStopBits::Two};
  const std::optional<TPortError> error = port.Open(settings);
  ASSERT_EQ(error, std::nullopt) << error->Reason;
  EXPECT_EQ(port.Settings(), settings);

  const int device = open(gateway.Device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(device, 0);
  termios line{};
  ASSERT_EQ(tcgetattr(device, &line), 0);
  close(device);
  EXPECT_EQ(cfgetospeed(&line), B19200);
  EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(line.c_cflag & CSTOPB);
  EXPECT_FALSE(line.c_cflag & CRTSCTS);
}

// ser2net takes one connection to a line at a time: the second is told so and closed.
TEST(Rfc2217Ser2netTest, AGatewayInUseSaysSo) {
  TSer2net gateway;
  ASSERT_TRUE(gateway.Ready()) << gateway.Log();
  const std::string text = "rfc2217://127.0.0.1:" + std::to_string(gateway.Rfc2217Port());
  TRfc2217Port first(Address(text));
  ASSERT_EQ(first.Open(TSerialSettings{}), std::nullopt);
  TRfc2217Port second(Address(text));
  const std::optional<TPortError> error = second.Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::NoNegotiation);
  // Its words, when they reach the port: closed with the negotiation unread, the connection is
  // reset, and what it said may be lost on the way.
  const std::string closed = "the gateway closed the connection";
  EXPECT_TRUE(error->Reason == closed + ": Port already in use" || error->Reason == closed)
      << error->Reason;
  EXPECT_FALSE(second.IsOpen());
}

struct TRefusalCase {
  const char* Name;
  const char* Scheme;
};

const TRefusalCase kRefusalCases[] = {{"Rfc2217", "rfc2217"}, {"Socket", "socket"}};

class ConnectRefusalTest : public testing::TestWithParam<TRefusalCase> {};

// Nothing listens at the port: refused at once, not after the connect time.
TEST_P(ConnectRefusalTest, NothingListeningIsConnectionRefused) {
  const std::string text =
      std::string(GetParam().Scheme) + "://127.0.0.1:" + std::to_string(FreeTcpPort());
  const auto port = MakeNetworkPort(text, TNetworkTimes{60s, 60s});
  const std::optional<TPortError> error = port->Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::ConnectionRefused) << error->Reason;
  EXPECT_EQ(error->Action, TPortAction::Open);
  EXPECT_EQ(error->Port, text);
  EXPECT_EQ(error->Reason, "Connection refused");
  EXPECT_FALSE(port->IsOpen());
}

// ".invalid" is never a name (RFC 2606).
TEST_P(ConnectRefusalTest, AnUnknownNameIsUnknownHost) {
  const std::string text = std::string(GetParam().Scheme) + "://nonexistent.invalid:4001";
  const auto port = MakeNetworkPort(text);
  const std::optional<TPortError> error = port->Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::UnknownHost) << error->Reason;
  EXPECT_FALSE(error->Reason.empty());
  EXPECT_FALSE(port->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectRefusalTest, testing::ValuesIn(kRefusalCases), kCaseName);

class BlackholeTest : public testing::TestWithParam<TRefusalCase> {
 protected:
  void SetUp() override { ASSERT_NE(hole_.Port(), 0) << "the queue of connections never filled"; }

  std::string Text() const {
    return std::string(GetParam().Scheme) + "://127.0.0.1:" + std::to_string(hole_.Port());
  }

  TBlackhole hole_;
};

TEST_P(BlackholeTest, AConnectionUnansweredEndsAtTheConnectTime) {
  const auto port = MakeNetworkPort(Text(), TNetworkTimes{300ms, 60s});
  const TBusTime start = TBusClock::now();
  const std::optional<TPortError> error = port->Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::ConnectTimedOut) << error->Reason;
  EXPECT_GE(TBusClock::now() - start, 300ms);
  EXPECT_LT(TBusClock::now() - start, kPatience);
  EXPECT_FALSE(port->IsOpen());
}

TEST_P(BlackholeTest, InterruptEndsAConnectAtOnce) {
  const auto port = MakeNetworkPort(Text(), TNetworkTimes{60s, 60s});
  std::thread stopper([&port] {
    std::this_thread::sleep_for(50ms);
    port->Interrupt();
  });
  const TBusTime start = TBusClock::now();
  const std::optional<TPortError> error = port->Open(TSerialSettings{});
  stopper.join();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::Interrupted) << error->Reason;
  EXPECT_LT(TBusClock::now() - start, kPatience);
  EXPECT_FALSE(port->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, BlackholeTest, testing::ValuesIn(kRefusalCases), kCaseName);

}  // namespace
