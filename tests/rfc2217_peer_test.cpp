// TRfc2217Port against a gateway of the test's own (tests/TelnetPeer.h): the exact bytes of the
// negotiation and of every setting, a gateway that never answers, one that sets another baud
// rate or refuses COM port control, and one that puts Telnet's commands among the data.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "calc/PortAddress.h"
#include "port/TRfc2217Port.h"
#include "tests/CaseName.h"
#include "tests/TelnetPeer.h"
#include "tests/TestVectors.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kPatience = 10s;

TBusTime In(std::chrono::milliseconds time) { return TBusClock::now() + time; }

TPortAddress PeerAddress(const TTelnetPeer& peer) {
  return std::get<TPortAddress>(
      ReadPortAddress("rfc2217://127.0.0.1:" + std::to_string(peer.Port())));
}

struct TSettingsCase {
  const char* Name;
  TSerialSettings Settings;
  Bytes Sent;  // Everything the port says until the line is set.
};

// IAC WILL BINARY, IAC DO BINARY, IAC WILL COM-PORT-OPTION; then, once the gateway agrees, IAC SB
// COM-PORT-OPTION, the command and its value, IAC SE: SET-BAUDRATE (the rate in four bytes, most
// significant first), SET-DATASIZE 8, SET-PARITY (1 none, 2 odd, 3 even), SET-STOPSIZE (1, 2),
// SET-CONTROL 1 (no flow control). From RFC 856 and RFC 2217.
Bytes Negotiation(std::uint8_t b3, std::uint8_t b2, std::uint8_t b1, std::uint8_t b0,
                  std::uint8_t parity, std::uint8_t stopSize) {
  return {0xFF, 0xFB, 0x00, 0xFF, 0xFD,     0x00, 0xFF, 0xFB, 0x2C,        // options
          0xFF, 0xFA, 0x2C, 0x01, b3,       b2,   b1,   b0,   0xFF, 0xF0,  // baud rate
          0xFF, 0xFA, 0x2C, 0x02, 0x08,     0xFF, 0xF0,                    // data size
          0xFF, 0xFA, 0x2C, 0x03, parity,   0xFF, 0xF0,                    // parity
          0xFF, 0xFA, 0x2C, 0x04, stopSize, 0xFF, 0xF0,                    // stop size
          0xFF, 0xFA, 0x2C, 0x05, 0x01,     0xFF, 0xF0};                   // flow control
}

const TSettingsCase kSettingsCases[] = {
    // 9600 = 0x00002580.
    {"Rate9600None1", {9600, TParity::None, TStopBits::One}, Negotiation(0, 0, 0x25, 0x80, 1, 1)},
    // 19200 = 0x00004B00.
    {"Rate19200Even2", {19200, TParity::Even, TStopBits::Two}, Negotiation(0, 0, 0x4B, 0x00, 3, 2)},
    // 115200 = 0x0001C200.
    {"Rate115200Odd1",
     {115200, TParity::Odd, TStopBits::One},
     Negotiation(0, 0x01, 0xC2, 0x00, 2, 1)},
    // 1200 = 0x000004B0.
    {"Rate1200None2", {1200, TParity::None, TStopBits::Two}, Negotiation(0, 0, 0x04, 0xB0, 1, 2)},
};

class Rfc2217SettingsTest : public testing::TestWithParam<TSettingsCase> {};

TEST_P(Rfc2217SettingsTest, AsksForExactlyTheSettingsOfTheLine) {
  TTelnetPeer peer(TPeerScript{});
  ASSERT_NE(peer.Port(), 0);
  TRfc2217Port port(PeerAddress(peer));
  const std::optional<TPortError> error = port.Open(GetParam().Settings);
  ASSERT_EQ(error, std::nullopt) << error->Reason;
  EXPECT_EQ(peer.Received(GetParam().Sent.size() + 1, 100ms), GetParam().Sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, Rfc2217SettingsTest, testing::ValuesIn(kSettingsCases), kCaseName);

// A gateway that takes the connection and says nothing, as a raw TCP port does: the open ends
// within the time of the negotiation and says what went unanswered.
TEST(Rfc2217PeerTest, AGatewayThatNeverAnswersIsNoNegotiation) {
  TPeerScript silent;
  silent.Answers = false;
  TTelnetPeer peer(silent);
  TRfc2217Port port(PeerAddress(peer), TNetworkTimes{kPatience, 300ms});
  const TBusTime start = TBusClock::now();
  const std::optional<TPortError> error = port.Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::NoNegotiation);
  EXPECT_EQ(error->Action, TPortAction::Open);
  EXPECT_EQ(error->Reason, "no answer within 300 ms to binary transmission, COM port control");
  EXPECT_GE(TBusClock::now() - start, 300ms);
  EXPECT_LT(TBusClock::now() - start, kPatience);
  EXPECT_FALSE(port.IsOpen());
}

// A window closed while the gateway keeps the negotiation waiting: the open ends at once.
TEST(Rfc2217PeerTest, InterruptEndsANegotiationAtOnce) {
  TPeerScript silent;
  silent.Answers = false;
  TTelnetPeer peer(silent);
  TRfc2217Port port(PeerAddress(peer), TNetworkTimes{kPatience, 60s});
  std::thread stopper([&port] {
    std::this_thread::sleep_for(100ms);
    port.Interrupt();
  });
  const TBusTime start = TBusClock::now();
  const std::optional<TPortError> error = port.Open(TSerialSettings{});
  stopper.join();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::Interrupted) << error->Reason;
  EXPECT_EQ(error->Action, TPortAction::Open);
  EXPECT_LT(TBusClock::now() - start, kPatience);
  EXPECT_FALSE(port.IsOpen());
}

TEST(Rfc2217PeerTest, AGatewayThatSetsAnotherBaudRateRefusesIt) {
  TPeerScript at4800;
  at4800.BaudRate = 4800;
  TTelnetPeer peer(at4800);
  TRfc2217Port port(PeerAddress(peer));
  const std::optional<TPortError> error = port.Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::SettingRefused);
  EXPECT_EQ(error->Action, TPortAction::Configure);
  EXPECT_EQ(error->Setting, TPortSetting::BaudRate);
  EXPECT_EQ(error->Answered, "4800");
  EXPECT_EQ(error->Reason, "the gateway set the baud rate to 4800");
  EXPECT_EQ(error->Port, PeerAddress(peer).Text);
  EXPECT_FALSE(port.IsOpen());
}

TEST(Rfc2217PeerTest, AGatewayThatRefusesComPortControlIsNoNegotiation) {
  TPeerScript refusing;
  refusing.RefusesComPort = true;
  TTelnetPeer peer(refusing);
  TRfc2217Port port(PeerAddress(peer));
  const std::optional<TPortError> error = port.Open(TSerialSettings{});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind, TPortErrorKind::NoNegotiation);
  EXPECT_EQ(error->Reason, "the gateway refuses COM port control (RFC 2217)");
  EXPECT_FALSE(port.IsOpen());
}

// What the gateway sends once the line is set: data with doubled 0xFF, a NOP, a question the port
// refuses (DO TIMING-MARK), a notification of the modem's state, a CR before a NUL (binary: both
// stay), and a subnegotiation split by nothing but its own doubled 0xFF.
TEST(Rfc2217PeerTest, TheGatewaysCommandsNeverReachTheData) {
  const Bytes sent = {0x7F, 0xF2, 0xFA, 0xFF, 0xFF, 0x00,              // 7F F2 FA FF 00
                      0xFF, 0xF1,                                      // NOP
                      0x00, 0xFD, 0xFF, 0xFF,                          // 00 FD FF
                      0xFF, 0xFD, 0x06,                                // DO TIMING-MARK
                      0xFA, 0xFF, 0xFF,                                // FA FF
                      0xFF, 0xFA, 0x2C, 0x6B, 0xFF, 0xFF, 0xFF, 0xF0,  // modem state FF
                      0xFE, 0x08, 0x5D, 0x0D, 0x00};                   // FE 08 5D CR NUL
  TPeerScript talking;
  talking.Ready = sent;
  TTelnetPeer peer(talking);
  TRfc2217Port port(PeerAddress(peer));
  ASSERT_EQ(port.Open(TSerialSettings{}), std::nullopt);
  Bytes expected = kWorkedBytes;
  expected.insert(expected.end(), {0x0D, 0x00});
  Bytes got;
  std::uint8_t buffer[64];
  while (got.size() < expected.size()) {
    const TPortRead read = port.Read(buffer, In(kPatience));
    ASSERT_EQ(read.Error, std::nullopt);
    ASSERT_GT(read.Count, 0u);
    got.insert(got.end(), buffer, buffer + read.Count);
  }
  EXPECT_EQ(got, expected);
  // The port refused the timing mark: IAC WONT TIMING-MARK after the negotiation.
  const Bytes said = peer.Received(kSettingsCases[0].Sent.size() + 3, kPatience);
  EXPECT_EQ(
      Bytes(said.begin() + static_cast<std::ptrdiff_t>(kSettingsCases[0].Sent.size()), said.end()),
      (Bytes{0xFF, 0xFC, 0x06}));
}

}  // namespace
