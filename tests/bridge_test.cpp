// What brelvik-frame bridge says and hears on MQTT, without a broker: the broker's address, the
// prefix and topics, Home Assistant's discovery, the frames of the payloads and the spacing of the
// queue; and, where the bridge is built, the usage errors it refuses before anything opens.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "cli/BridgeQueue.h"
#include "cli/BridgeTopics.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/CliRun.h"
#include "tests/TestVectors.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The data to send that encode gives for "args" after "encode --json".
Bytes Encoded(Args args) {
  // Prepends the subcommand and flag to this copy of "args", so the caller's list stays as it was.
  // A nonzero exit is recorded as a failure, but the output is still parsed, and its "bytes" array
  // becomes the result.
  args.insert(args.begin(), {"encode", "--json"});
  const RunResult run = RunCli(args);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  return nlohmann::json::parse(run.Out)["bytes"].get<Bytes>();
}

// Expected holds either the address the text reads as or the error it gives. EXPECT_EQ compares
// the variant, so both the alternative and every field must match.
struct BrokerCase {
  const char* Name;
  const char* Text;
  std::variant<TBrokerAddress, TBrokerError> Expected;
};

const BrokerCase kBrokerCases[] = {
    {"Plain", "mqtt://localhost:1883",
     TBrokerAddress{false, "localhost", 1883, "mqtt://localhost:1883"}},
    {"TlsInCapitalsWithASlash", " MQTTS://broker.lan:8883/ ",
     TBrokerAddress{true, "broker.lan", 8883, "MQTTS://broker.lan:8883/"}},
    {"IPv4", "mqtt://192.168.1.5:1883",
     TBrokerAddress{false, "192.168.1.5", 1883, "mqtt://192.168.1.5:1883"}},
    {"IPv6InBrackets", "mqtt://[fe80::1]:1883",
     TBrokerAddress{false, "fe80::1", 1883, "mqtt://[fe80::1]:1883"}},
    {"Empty", "  ", TBrokerError{TBrokerFault::Empty, {}, {}}},
    {"NoPort", "mqtt://localhost",
     TBrokerError{TBrokerFault::Address, {}, {TAddressFault::NoPort, {}}}},
    {"NoHost", "mqtt://:1883",
     TBrokerError{TBrokerFault::Address, {}, {TAddressFault::NoHost, {}}}},
    {"PortZero", "mqtt://pi:0",
     TBrokerError{TBrokerFault::Address, {}, {TAddressFault::PortOutOfRange, "0"}}},
    {"PortNotANumber", "mqtt://pi:mqtt",
     TBrokerError{TBrokerFault::Address, {}, {TAddressFault::BadPort, "mqtt"}}},
    {"BareIPv6", "mqtt://fe80::1:1883",
     TBrokerError{TBrokerFault::Address, {}, {TAddressFault::BadHost, "fe80::1"}}},
    {"OtherScheme", "ws://pi:9001", TBrokerError{TBrokerFault::Scheme, "ws", {}}},
    {"NoScheme", "localhost:1883", TBrokerError{TBrokerFault::Scheme, "", {}}},
    {"UserAndPassword", "mqtt://bridge:secret@pi:1883",
     TBrokerError{TBrokerFault::UserInfo, {}, {}}},
};

class BrokerAddressTest : public testing::TestWithParam<BrokerCase> {};

// ReadBrokerAddress gets the raw text, blanks included, so trimming is its own work.
TEST_P(BrokerAddressTest, ReadsTheBrokerOrSaysWhatIsWrong) {
  EXPECT_EQ(ReadBrokerAddress(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokerAddressTest, testing::ValuesIn(kBrokerCases), kCaseName);

struct PrefixCase {
  const char* Name;
  std::string Prefix;
  bool Taken;
};

// TooLong and LongestTaken pin the bound exactly: kMaxTopicPrefixBytes bytes are taken and one
// more is refused. Slashes inside are levels, but a slash at either end, a wildcard, a leading
// "$", a tab or a byte that is not UTF-8 refuses the prefix.
const PrefixCase kPrefixCases[] = {
    {"Default", "brelvik", true},
    {"Levels", "house/ground floor/brelvik", true},
    {"Umlauts", "Gebäude/Süd", true},
    {"Empty", "", false},
    {"SingleLevelWildcard", "house/+/brelvik", false},
    {"MultiLevelWildcard", "house/#", false},
    {"LeadingSlash", "/brelvik", false},
    {"TrailingSlash", "brelvik/", false},
    {"BrokersOwn", "$SYS/brelvik", false},
    {"ControlCharacter", "brel\tvik", false},
    {"NotUtf8", "brelvik\xff", false},
    {"TooLong", std::string(kMaxTopicPrefixBytes + 1, 'b'), false},
    {"LongestTaken", std::string(kMaxTopicPrefixBytes, 'b'), true},
};

class TopicPrefixTest : public testing::TestWithParam<PrefixCase> {};

TEST_P(TopicPrefixTest, TakesOnlyAPrefixThatMakesTopics) {
  // TopicPrefixFault gives a message for a refused prefix and nothing for a taken one. On failure
  // the message is printed to show why a prefix was refused.
  const std::optional<std::string> fault = TopicPrefixFault(GetParam().Prefix);
  EXPECT_EQ(!fault.has_value(), GetParam().Taken) << fault.value_or("");
}

INSTANTIATE_TEST_SUITE_P(Cases, TopicPrefixTest, testing::ValuesIn(kPrefixCases), kCaseName);

TEST(BridgeTopicsTest, TopicsOfTheSlaveAndChannelAlone) {
  // Each byte becomes two upper-case hexadecimal digits with no separator: 0x0A, 0xB0, 0x02 gives
  // "0AB002".
  EXPECT_EQ(AddressDigits(Bytes{0x0A, 0xB0, 0x02}), "0AB002");
  const TBridgeTopics topics("house/brelvik", "0AB002");
  EXPECT_EQ(topics.Bus(), "house/brelvik/bus");
  EXPECT_EQ(topics.State(), "house/brelvik/bridge/state");
  EXPECT_EQ(topics.Send(), "house/brelvik/send");
  // Every topic but Discovery starts with the prefix. UniqueId starts with "brelvik_" even under
  // the prefix "house/brelvik", and Discovery sits under "homeassistant/".
  EXPECT_EQ(topics.Command(3), "house/brelvik/0AB002/3/set");
  EXPECT_EQ(topics.UniqueId(12), "brelvik_0AB002_12");
  EXPECT_EQ(topics.Discovery(12), "homeassistant/cover/brelvik_0AB002_12/config");
}

// A name with umlauts and the characters a topic must not hold stays in "name" alone, as UTF-8.
TEST(BridgeTopicsTest, CoverDiscoveryForHomeAssistant) {
  const TBridgeTopics topics("brelvik", "050002");
  // The spaced address "05 00 02" shows only in the device's name. The identifiers and topics use
  // the digits given to TBridgeTopics.
  const TJson discovery = CoverDiscovery(topics, 4, "Küche +#/ links", "05 00 02");
  const nlohmann::json expected = {
      {"name", "Küche +#/ links"},
      {"unique_id", "brelvik_050002_4"},
      {"command_topic", "brelvik/050002/4/set"},
      {"payload_open", "OPEN"},
      {"payload_close", "CLOSE"},
      {"payload_stop", "STOP"},
      {"optimistic", true},
      {"availability_topic", "brelvik/bridge/state"},
      {"availability_template", "{{ 'online' if value == 'online' else 'offline' }}"},
      {"payload_available", "online"},
      {"payload_not_available", "offline"},
      {"device",
       {{"identifiers", {"brelvik_050002"}},
        {"name", "Brelvik transmitter 05 00 02"},
        {"manufacturer", "Veltram"},
        {"model", "Brelvik"}}},
  };
  // Parsing the dump again compares the JSON as values, so the order of members does not matter.
  EXPECT_EQ(nlohmann::json::parse(discovery.dump()), expected);
  // Checks the raw dump for the UTF-8 bytes of "Kü", so the name is written as UTF-8 rather than
  // escaped. The literal is split so that the hex escape does not take in the "c" that follows it.
  EXPECT_NE(discovery.dump().find("K\xc3\xbc"
                                  "che"),
            std::string::npos)
      << discovery.dump();
}

struct PayloadCase {
  const char* Name;
  std::string Payload;
  std::optional<TCoverCommand> Command;
};

// Blanks and line ends around the word are dropped and case is ignored, but only the whole word
// counts. A zero byte after the word is dropped, while one inside it refuses the payload. The
// two-argument std::string keeps the zero byte, which a plain literal would end at.
const PayloadCase kPayloadCases[] = {
    {"Open", "OPEN", TCoverCommand::Open},
    {"OpenSmall", "open", TCoverCommand::Open},
    {"CloseMixed", "Close", TCoverCommand::Close},
    {"StopWithLineEnd", " STOP\r\n", TCoverCommand::Stop},
    {"Empty", "", std::nullopt},
    {"Pause", "PAUSE", std::nullopt},
    {"TwoWords", "OPEN NOW", std::nullopt},
    {"Longer", "OPENED", std::nullopt},
    {"Json", "{\"state\":\"OPEN\"}", std::nullopt},
    {"NotUtf8", "\xff", std::nullopt},
    {"ZeroByteAfter", std::string("OPEN\0", 5), TCoverCommand::Open},
    {"ZeroByteInside", std::string("OP\0EN", 5), std::nullopt},
};

class CoverPayloadTest : public testing::TestWithParam<PayloadCase> {};

TEST_P(CoverPayloadTest, ReadsOpenCloseAndStopOnly) {
  EXPECT_EQ(ReadCoverCommand(GetParam().Payload), GetParam().Command);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoverPayloadTest, testing::ValuesIn(kPayloadCases), kCaseName);

// Every channel and command, with addresses other than the defaults: exactly encode's bytes.
TEST(CoverFrameTest, IsEncodesFrameOfCtrlPosition) {
  // Covers channels 0 to 15 with each command in kCoverCommands. CoverAction gives the number of
  // the option that encode takes as the action. Host and slave are spelled differently on purpose,
  // spaced upper case and bare lower case, so both must be read as encode reads them.
  for (std::int32_t channel = 0; channel < 16; ++channel) {
    for (const TCoverCommand command : kCoverCommands) {
      const std::string action = std::to_string(CoverAction(command));
      EXPECT_EQ(CoverFrame(BuiltIn(), "FF FF 01", "0a0b0c", channel, command),
                Encoded({"--host", "FF FF 01", "--slave", "0a0b0c", "CTRL_POSITION",
                         std::to_string(channel), action}))
          << channel << " " << action;
    }
  }
  // The actions are the options' labels.
  EXPECT_EQ(CoverFrame(BuiltIn(), "FF FF 00", "05 00 02", 2, TCoverCommand::Stop),
            Encoded({"CTRL_POSITION", "2", "STOP"}));
  // With the default addresses, channel 0 and Open give the worked example's frame.
  EXPECT_EQ(CoverFrame(BuiltIn(), "FF FF 00", "05 00 02", 0, TCoverCommand::Open), kWorkedBytes);
}

// Fault is empty when the payload reads. A Loxone string and colon-separated pairs both give the
// same worked bytes.
TEST(SendPayloadTest, ReadsAsSendBytesDoes) {
  const TSendPayload loxone = ReadSendPayload(BuiltIn(), kWorkedLoxone);
  EXPECT_EQ(loxone.Fault, "");
  EXPECT_EQ(loxone.Bytes, kWorkedBytes);
  // This frame differs from the worked one in its last byte only, and it still goes out unchanged.
  EXPECT_EQ(ReadSendPayload(BuiltIn(), "7F:F2:FA:FF:00:00:FD:FF:FA:FF:FE:08:5D").Bytes,
            kWorkedBytes);
  // A frame that is not valid goes out as given, as send --bytes sends it.
  EXPECT_EQ(ReadSendPayload(BuiltIn(), "7F F2 FA FF 00 00 FD FF FA FF FE 08 5E").Bytes,
            (Bytes{0x7F, 0xF2, 0xFA, 0xFF, 0x00, 0x00, 0xFD, 0xFF, 0xFA, 0xFF, 0xFE, 0x08, 0x5E}));

  // Unreadable text gives no bytes at all, not the pair that came before the fault.
  const TSendPayload unreadable = ReadSendPayload(BuiltIn(), "7F G2");
  EXPECT_TRUE(unreadable.Bytes.empty());
  EXPECT_NE(unreadable.Fault, "");
  EXPECT_EQ(ReadSendPayload(BuiltIn(), "").Bytes, Bytes());

  // Builds kMaxSendFrameBytes + 1 pairs, one byte over the bound, and the fault counts the bytes
  // the text gives.
  std::string tooLarge;
  for (std::size_t i = 0; i <= kMaxSendFrameBytes; ++i) tooLarge += "7F ";
  EXPECT_EQ(ReadSendPayload(BuiltIn(), tooLarge).Fault,
            "gives " + std::to_string(kMaxSendFrameBytes + 1) + " bytes; a frame has at most " +
                std::to_string(kMaxSendFrameBytes));
  // Text longer than kMaxSendPayloadBytes is refused by its length alone and gives no bytes.
  const TSendPayload tooLong =
      ReadSendPayload(BuiltIn(), std::string(kMaxSendPayloadBytes + 1, '7'));
  EXPECT_TRUE(tooLong.Bytes.empty());
  EXPECT_EQ(tooLong.Fault, "holds " + std::to_string(kMaxSendPayloadBytes + 1) +
                               " bytes; at most " + std::to_string(kMaxSendPayloadBytes) +
                               " are read");
}

// The queue's times on a clock of the test's own.
class SendQueueTest : public testing::Test {
 protected:
  // Every time in these tests is an offset of t0_, so the queue's answers depend only on the times
  // passed to it. The queue has a gap of 20 ms and room for 3 frames.
  const TBusTime t0_ = TBusClock::now();
  TSendQueue queue_{20ms, 3};
  const Bytes a_{1};
  const Bytes b_{2};
};

TEST_F(SendQueueTest, AQuietBusTakesTheFirstFrameAtOnce) {
  // An empty queue has no due time, and Take gives nothing.
  EXPECT_EQ(queue_.Due(), std::nullopt);
  EXPECT_EQ(queue_.Take(t0_), std::nullopt);
  ASSERT_TRUE(queue_.Push(a_, t0_));
  // No Heard has come yet, so the first frame is due at once.
  EXPECT_EQ(queue_.Take(t0_), a_);
  EXPECT_EQ(queue_.Size(), 0U);
}

TEST_F(SendQueueTest, EachFrameWaitsAGapAfterTheBusWasLastBusy) {
  ASSERT_TRUE(queue_.Push(a_, t0_));
  ASSERT_TRUE(queue_.Push(b_, t0_));
  queue_.Heard(t0_);  // A frame heard ends now.
  // The due time is the last busy time plus the gap: 0 + 20 = 20 ms.
  EXPECT_EQ(queue_.Due(), t0_ + 20ms);
  EXPECT_EQ(queue_.Take(t0_ + 19ms), std::nullopt);
  EXPECT_EQ(queue_.Take(t0_ + 20ms), a_);
  queue_.Heard(t0_ + 34ms);  // a_ has left the port.
  // Heard keeps the latest time: 30 ms after 34 ms leaves the due time at 34 + 20 = 54 ms.
  queue_.Heard(t0_ + 30ms);  // An earlier time says nothing new.
  EXPECT_EQ(queue_.Due(), t0_ + 54ms);
  EXPECT_EQ(queue_.Take(t0_ + 53ms), std::nullopt);
  EXPECT_EQ(queue_.Take(t0_ + 54ms), b_);
  // Once the last frame is taken there is no due time.
  EXPECT_EQ(queue_.Due(), std::nullopt);
}

// A frame that found no quiet bus for long goes, rather than out late.
TEST_F(SendQueueTest, DropsWhatWaitedTooLong) {
  ASSERT_TRUE(queue_.Push(a_, t0_));
  ASSERT_TRUE(queue_.Push(b_, t0_ + 2s));
  // Only frames pushed before the given time are dropped, and the count is returned. a_, pushed at
  // t0_, is not older than t0_. At t0_ + 1s it goes, while b_, pushed at t0_ + 2s, stays.
  EXPECT_EQ(queue_.DropOlderThan(t0_), 0U);
  EXPECT_EQ(queue_.DropOlderThan(t0_ + 1s), 1U);
  queue_.Heard(t0_ + 3s);
  EXPECT_EQ(queue_.Take(t0_ + 4s), b_);
}

TEST_F(SendQueueTest, KeepsTheOrderAndRefusesBeyondItsCapacity) {
  EXPECT_TRUE(queue_.Push(a_, t0_));
  EXPECT_TRUE(queue_.Push(b_, t0_));
  EXPECT_TRUE(queue_.Push(a_, t0_));
  // A fourth frame is refused and the queue keeps its three. The same bytes may be queued twice.
  EXPECT_FALSE(queue_.Push(Bytes{3}, t0_));
  EXPECT_EQ(queue_.Size(), 3U);
  queue_.SetGap(1ms);
  queue_.Heard(t0_);
  // Both Takes at the same moment succeed, so taking a frame does not itself make the bus busy;
  // only Heard moves the due time.
  EXPECT_EQ(queue_.Take(t0_ + 1ms), a_);
  EXPECT_EQ(queue_.Take(t0_ + 1ms), b_);
  // Clear returns how many frames it removed: one is left here.
  EXPECT_EQ(queue_.Clear(), 1U);
  EXPECT_EQ(queue_.Take(t0_ + 1s), std::nullopt);
}

#ifdef BRELVIK_HAVE_BRIDGE

// Refused before anything opens: no port, no broker needed.
struct UsageCase {
  const char* Name;
  Args Arguments;
  // The text that UsageError frames for the bridge subcommand.
  std::string Message;
};

// Positions count characters from 1: in "FG FF 00" the "G" is the second character. The slave must
// give exactly 3 bytes, so "05 00" with 2 is refused.
const UsageCase kUsageCases[] = {
    {"NoPortOfTheBroker",
     {"--mqtt", "mqtt://localhost"},
     "--mqtt \"mqtt://localhost\" names no port: give mqtt://HOST:PORT or mqtts://HOST:PORT for "
     "TLS (brokers listen on 1883 for mqtt:// and on 8883 for mqtts:// by custom)"},
    {"NotMqtt",
     {"--mqtt", "http://pi:80"},
     "--mqtt \"http://pi:80\" starts with \"http://\", which is no MQTT broker's: give "
     "mqtt://HOST:PORT or mqtts://HOST:PORT for TLS"},
    {"PasswordInTheUrl",
     {"--mqtt", "mqtt://bridge:secret@pi:1883"},
     "--mqtt \"mqtt://bridge:secret@pi:1883\" holds a user name or password: give the user with "
     "--mqtt-user and the password in BRELVIK_MQTT_PASSWORD or with --mqtt-password-file"},
    {"Wildcard",
     {"--mqtt", "mqtt://pi:1883", "--topic-prefix", "house/#"},
     "--topic-prefix \"house/#\" holds a wildcard of MQTT, \"+\" or \"#\", which no topic may "
     "hold"},
    {"SlaveOfTwoBytes",
     {"--mqtt", "mqtt://pi:1883", "--slave", "05 00"},
     "slave \"05 00\" gives 2 bytes; the frame layout expects 3: the bridge sends no frame that "
     "the transmitter would not take"},
    {"HostNotHexadecimal",
     {"--mqtt", "mqtt://pi:1883", "--host", "FG FF 00"},
     "host \"FG FF 00\": \"G\" at position 2 is not a hexadecimal digit"},
    {"CaWithoutTls",
     {"--mqtt", "mqtt://pi:1883", "--mqtt-ca", "ca.crt"},
     "--mqtt-ca applies to mqtts:// only; --mqtt \"mqtt://pi:1883\" is without TLS"},
    {"NoNamesFile",
     {"--mqtt", "mqtt://pi:1883", "--channel-names", "/nonexistent/names.txt"},
     "cannot open the channel names \"/nonexistent/names.txt\": No such file or directory"},
    {"PortOfAVirtualOutput",
     {"--mqtt", "mqtt://pi:1883", "--port", "/dev/udp/192.168.1.50/4001"},
     "--port \"/dev/udp/192.168.1.50/4001\" is UDP, which only a Virtual Output of the Miniserver "
     "sends to, hearing nothing back: give a serial port (/dev/ttyUSB0, COM3), "
     "rfc2217://HOST:PORT, socket://HOST:PORT or /dev/tcp/HOST/PORT"},
    {"PortWithoutItsPort",
     {"--mqtt", "mqtt://pi:1883", "--port", "rfc2217://gateway"},
     "--port \"rfc2217://gateway\" names no port: give a serial port (/dev/ttyUSB0, COM3), "
     "rfc2217://HOST:PORT, socket://HOST:PORT or /dev/tcp/HOST/PORT"},
};

class BridgeUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(BridgeUsageTest, RefusedBeforeAnythingOpens) {
  Args args = {"bridge"};
  args.insert(args.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
  // Adds a port that does not exist when the case names none, so the case's fault is the only one
  // given.
  if (std::ranges::find(args, "--port") == args.end()) {
    args.insert(args.end(), {"--port", "/nonexistent/ttyUSB0"});
  }
  const RunResult run = RunCli(args);
  // Exit code 2 with nothing on standard output. The error text must be exactly the case's message
  // as UsageError frames it.
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, UsageError(GetParam().Message, "bridge"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BridgeUsageTest, testing::ValuesIn(kUsageCases), kCaseName);

// The password never comes from the command line: from the environment or a file, for a user.
TEST(BridgePasswordTest, OneSourceAndAUser) {
  ::setenv("BRELVIK_MQTT_PASSWORD", "secret", 1);
  // The password comes from the environment here, but no user is given, so the bridge is refused.
  const RunResult noUser =
      RunCli({"bridge", "--port", "/nonexistent/ttyUSB0", "--mqtt", "mqtt://pi:1883"});
  EXPECT_EQ(noUser.Err,
            UsageError("a password without --mqtt-user: give the user it belongs to", "bridge"));
  // A password both in the environment and in a file is refused, even though the file exists.
  const RunResult both =
      RunCli({"bridge", "--port", "/nonexistent/ttyUSB0", "--mqtt", "mqtt://pi:1883", "--mqtt-user",
              "bridge", "--mqtt-password-file", "/etc/hostname"});
  EXPECT_EQ(both.Err, UsageError("BRELVIK_MQTT_PASSWORD and --mqtt-password-file both give a "
                                 "password: give one of them",
                                 "bridge"));
  ::unsetenv("BRELVIK_MQTT_PASSWORD");
  // The variable is unset before this run, so the file is the only source, and a directory is
  // refused with the system's error text and exit code 2.
  const RunResult folder =
      RunCli({"bridge", "--port", "/nonexistent/ttyUSB0", "--mqtt", "mqtt://pi:1883", "--mqtt-user",
              "bridge", "--mqtt-password-file", "/tmp"});
  EXPECT_EQ(folder.ExitCode, 2);
  EXPECT_EQ(folder.Err,
            UsageError("cannot open the --mqtt-password-file \"/tmp\": Is a directory", "bridge"));
}

#endif

}  // namespace
