// brelvik-frame bridge as its own process between a socat pair of pseudo-terminals, the bus, and
// Debian's mosquitto, started by the test on 127.0.0.1: the discovery of the covers, the bytes of
// every command on the bus, what is heard published, the broker and the port going away and
// coming back, the last will, the login and TLS. Every wait is for a state, with a bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/FrameStream.h"
#include "cli/JsonOutput.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/CliRun.h"
#include "tests/FrameProcess.h"
#include "tests/Mosquitto.h"
#include "tests/PtyPair.h"
#include "tests/TestVectors.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr char kState[] = "brelvik/bridge/state";
constexpr char kBus[] = "brelvik/bus";
// The names file of the tests: umlauts, and a name of the characters no topic may hold.
constexpr char kNames[] = "# Ground floor\n3,Wohnzimmer Süd\n4,Küche +#/ links\n12\tBad\n";
constexpr int kNamedChannels[] = {3, 4, 12};

// The data to send that encode gives for "args" after "encode --json".
Bytes Encoded(Args args) {
  args.insert(args.begin(), {"encode", "--json"});
  const RunResult run = RunCli(args);
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  return nlohmann::json::parse(run.Out)["bytes"].get<Bytes>();
}

// How many lines of "text" hold "needle".
std::size_t LinesWith(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

// The non-empty configurations of Home Assistant's covers heard, by topic, in order.
std::vector<std::pair<std::string, std::string>> Covers(const std::vector<TMqttMessage>& heard) {
  std::vector<std::pair<std::string, std::string>> covers;
  for (const TMqttMessage& message : heard) {
    if (message.Topic.starts_with("homeassistant/cover/") && !message.Payload.empty()) {
      covers.emplace_back(message.Topic, message.Payload);
    }
  }
  return covers;
}

// A broker, the bus as a socat pair with the test's end open, a names file and a client of the
// test subscribed to everything.
class BridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pair_.Ready()) << "socat did not make the pair of pseudo-terminals";
    ASSERT_TRUE(bus_.IsOpen());
    ASSERT_TRUE(broker_.Running()) << "mosquitto did not start (package mosquitto)";
    probe_ = std::make_unique<TMqttProbe>(broker_.Port());
    ASSERT_TRUE(probe_->Ready());
  }

  // The bridge's arguments: end A of the pair, the broker, the names file, then "more".
  Args BridgeArgs(const Args& more = {}) const {
    Args args = {"bridge", "--port", pair_.A(), "--mqtt", broker_.Url(), "--channel-names", names_};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // Starts the bridge with BridgeArgs("more") and waits until it says online on "state".
  std::unique_ptr<TFrameProcess> StartBridge(const Args& more = {},
                                             const std::string& state = kState) {
    auto bridge = std::make_unique<TFrameProcess>(BridgeArgs(more));
    EXPECT_TRUE(probe_->WaitForLast(state, "online")) << bridge->Err;
    bridge->ReadUntil([&] { return bridge->Err.find("Connected") != std::string::npos; });
    return bridge;
  }

  TTempFolder folder_;
  const std::string names_ = folder_.Write("names.txt", kNames);
  TPtyPair pair_;
  TPtyEnd bus_{pair_.B()};
  TMosquitto broker_;
  std::unique_ptr<TMqttProbe> probe_;
};

TEST_F(BridgeTest, PublishesACoverForEachNamedChannel) {
  const auto bridge = StartBridge();
  ASSERT_TRUE(probe_->WaitFor([](const auto& heard) { return Covers(heard).size() == 3; }));
  const auto covers = Covers(probe_->Messages());
  const std::string names[] = {"Wohnzimmer Süd", "Küche +#/ links", "Bad"};
  for (std::size_t i = 0; i < std::size(kNamedChannels); ++i) {
    const std::string channel = std::to_string(kNamedChannels[i]);
    EXPECT_EQ(covers[i].first, "homeassistant/cover/brelvik_050002_" + channel + "/config");
    const nlohmann::json cover = nlohmann::json::parse(covers[i].second);
    EXPECT_EQ(cover["name"], names[i]);
    EXPECT_EQ(cover["unique_id"], "brelvik_050002_" + channel);
    EXPECT_EQ(cover["command_topic"], "brelvik/050002/" + channel + "/set");
    EXPECT_EQ(cover["optimistic"], true);
    EXPECT_EQ(cover["availability_topic"], kState);
    EXPECT_EQ(cover["device"]["identifiers"], nlohmann::json::array({"brelvik_050002"}));
    EXPECT_EQ(cover["device"]["manufacturer"], "Veltram");
  }
  // Retained: a client that comes later is told as well.
  TMqttProbe later(broker_.Port());
  ASSERT_TRUE(later.WaitFor([](const auto& heard) { return Covers(heard).size() == 3; }));
  for (const TMqttMessage& message : later.Messages()) {
    if (message.Topic.starts_with("homeassistant/")) {
      EXPECT_TRUE(message.Retained) << message.Topic;
    }
  }
  // No topic is made of a name.
  for (const TMqttMessage& message : probe_->Messages()) {
    EXPECT_EQ(message.Topic.find("K\xc3\xbc"), std::string::npos) << message.Topic;
  }
}

struct CommandCase {
  const char* Name;
  std::string Payload;
  std::string Action;
};

const CommandCase kCommandCases[] = {
    {"Open", "OPEN", "1"}, {"OpenSmall", "open", "1"},          {"CloseMixed", "Close", "2"},
    {"Stop", "STOP", "3"}, {"StopWithALineEnd", "STOP\n", "3"},
};

class BridgeCommandTest : public BridgeTest, public testing::WithParamInterface<CommandCase> {};

// With a host and slave of its own: the topic has the slave's digits, the bytes both addresses.
TEST_P(BridgeCommandTest, PutsEncodesBytesOnTheBus) {
  const auto bridge = StartBridge({"--host", "FF FF 01", "--slave", "0a 0b 0c"});
  probe_->Publish("brelvik/0A0B0C/12/set", GetParam().Payload);
  const Bytes expected = Encoded(
      {"--host", "FF FF 01", "--slave", "0a 0b 0c", "CTRL_POSITION", "12", GetParam().Action});
  EXPECT_EQ(bus_.Read(expected.size()), expected);
  EXPECT_EQ(bus_.Read(1, 50ms), Bytes()) << "bytes after the frame";
  EXPECT_TRUE(bridge->ReadUntil([&] {
    return bridge->Err.find("Sent CTRL_POSITION channel 12") != std::string::npos;
  })) << bridge->Err;
}

INSTANTIATE_TEST_SUITE_P(Cases, BridgeCommandTest, testing::ValuesIn(kCommandCases), kCaseName);

// Anything but OPEN, CLOSE and STOP is said and sends nothing: the next command's frame is the
// first on the bus. A channel without a name has no command topic.
TEST_F(BridgeTest, AnythingElseSendsNothing) {
  const auto bridge = StartBridge();
  for (const std::string payload : {"PAUSE", "", "OPEN NOW",
                                    "\xc3\x96"
                                    "FFNEN",
                                    "50"}) {
    probe_->Publish("brelvik/050002/3/set", payload);
  }
  probe_->Publish("brelvik/050002/5/set", "OPEN");
  probe_->Publish("brelvik/050002/4/set", "STOP");
  const Bytes stop = Encoded({"CTRL_POSITION", "4", "STOP"});
  EXPECT_EQ(bus_.Read(stop.size()), stop);
  EXPECT_TRUE(bridge->ReadUntil([&] { return LinesWith(bridge->Err, "ignored") == 5; }))
      << bridge->Err;
  EXPECT_NE(bridge->Err.find("brelvik-frame: ignored \"PAUSE\" on \"brelvik/050002/3/set\": a "
                             "cover takes OPEN, CLOSE or STOP\n"),
            std::string::npos)
      << bridge->Err;
}

// A command the broker kept would go out at every connection of the bridge: it is said and left.
TEST_F(BridgeTest, ARetainedCommandIsNotSent) {
  probe_->Publish("brelvik/050002/3/set", "OPEN", true);
  ASSERT_TRUE(probe_->WaitForLast("brelvik/050002/3/set", "OPEN"));
  const auto bridge = StartBridge();
  ASSERT_TRUE(bridge->ReadUntil([&] {
    return bridge->Err.find("ignored the retained \"OPEN\"") != std::string::npos;
  })) << bridge->Err;
  probe_->Publish("brelvik/050002/3/set", "CLOSE");
  const Bytes close = Encoded({"CTRL_POSITION", "3", "DOWN/OFF"});
  EXPECT_EQ(bus_.Read(close.size()), close);
  probe_->Publish("brelvik/050002/3/set", "", true);
}

// <prefix>/send takes what send --bytes takes, in order; what it cannot read is said.
TEST_F(BridgeTest, SendTopicTakesLoxoneStringsAndHexadecimalPairs) {
  const auto bridge =
      StartBridge({"--topic-prefix", "house/brelvik"}, "house/brelvik/bridge/state");
  const Bytes lock = Encoded({"GET_DCT_LOCK"});
  probe_->Publish("house/brelvik/send", kWorkedLoxone);
  probe_->Publish("house/brelvik/send", "7F G2");
  probe_->Publish("house/brelvik/send", "5B:F4:FA:FF:00:00:FD:FF:FA:06:3E");
  Bytes expected = kWorkedBytes;
  expected.insert(expected.end(), lock.begin(), lock.end());
  EXPECT_EQ(lock, (Bytes{0x5B, 0xF4, 0xFA, 0xFF, 0x00, 0x00, 0xFD, 0xFF, 0xFA, 0x06, 0x3E}));
  EXPECT_EQ(bus_.Read(expected.size()), expected);
  EXPECT_TRUE(bridge->ReadUntil([&] { return LinesWith(bridge->Err, "ignored \"7F G2\"") == 1; }))
      << bridge->Err;
}

// A frame, unframed bytes and a frame written on the bus: the objects of listen --json, in order.
TEST_F(BridgeTest, WhatTheBusCarriesIsPublished) {
  const auto bridge = StartBridge();
  Bytes stream = kWorkedBytes;
  for (const std::uint8_t byte : Bytes{0x00, 0x13, 0x37}) stream.push_back(byte);
  const Bytes lock = Encoded({"GET_DCT_LOCK"});
  stream.insert(stream.end(), lock.begin(), lock.end());
  ASSERT_TRUE(bus_.Write(stream));

  TFrameStream expected(BuiltIn(), 20ms);
  std::vector<TStreamEvent> events;
  expected.Push(stream, TBusClock::now(), events);
  expected.Finish(events);
  ASSERT_EQ(events.size(), 3U);
  ASSERT_TRUE(probe_->WaitFor(
      [](const auto& heard) { return TMqttProbe::PayloadsOf(heard, kBus).size() >= 3; }));
  const std::vector<std::string> published = probe_->Payloads(kBus);
  ASSERT_EQ(published.size(), 3U);
  for (std::size_t i = 0; i < events.size(); ++i) {
    nlohmann::json heard = nlohmann::json::parse(published[i]);
    EXPECT_TRUE(heard["time"].is_number_integer());
    heard.erase("time");
    nlohmann::json shown = nlohmann::json::parse(StreamEventJson(events[i], 0).dump());
    shown.erase("time");
    EXPECT_EQ(heard, shown) << i;
  }
  for (const TMqttMessage& message : probe_->Messages()) {
    if (message.Topic == kBus) {
      EXPECT_FALSE(message.Retained);
    }
  }
}

TEST_F(BridgeTest, ABrokerThatRestartsIsConnectedAgain) {
  const auto bridge = StartBridge();
  probe_.reset();
  broker_.Stop();
  ASSERT_TRUE(bridge->ReadUntil([&] {
    return bridge->Err.find("trying again in") != std::string::npos;
  })) << bridge->Err;
  ASSERT_TRUE(broker_.Start());
  probe_ = std::make_unique<TMqttProbe>(broker_.Port());
  ASSERT_TRUE(probe_->Ready());
  // The broker kept nothing: online comes from the bridge, connected again.
  ASSERT_TRUE(probe_->WaitForLast(kState, "online")) << bridge->Err;
  ASSERT_TRUE(bridge->ReadUntil([&] { return LinesWith(bridge->Err, "Connected") == 2; }));
  probe_->Publish("brelvik/050002/3/set", "STOP");
  const Bytes stop = Encoded({"CTRL_POSITION", "3", "STOP"});
  EXPECT_EQ(bus_.Read(stop.size()), stop);
}

TEST_F(BridgeTest, AKilledBridgeLeavesOfflineThroughItsLastWill) {
  const auto bridge = StartBridge();
  bridge->Signal(SIGKILL);
  EXPECT_TRUE(probe_->WaitForLast(kState, "offline"));
  EXPECT_EQ(bridge->Wait(), 128 + SIGKILL);
}

TEST_F(BridgeTest, SigtermEndsCleanlyWithOffline) {
  const auto bridge = StartBridge();
  bridge->Signal(SIGTERM);
  EXPECT_EQ(bridge->Wait(10s), 0) << bridge->Err;
  EXPECT_TRUE(probe_->WaitForLast(kState, "offline"));
  EXPECT_NE(bridge->Err.find("Stopped."), std::string::npos) << bridge->Err;
}

TEST_F(BridgeTest, HomeAssistantOnlineAsksForTheCoversAgain) {
  const auto bridge = StartBridge();
  ASSERT_TRUE(probe_->WaitFor([](const auto& heard) { return Covers(heard).size() == 3; }));
  probe_->Publish("homeassistant/status", "online");
  ASSERT_TRUE(probe_->WaitFor([](const auto& heard) { return Covers(heard).size() == 6; }));
  // Home Assistant going offline asks for nothing.
  probe_->Publish("homeassistant/status", "offline");
  probe_->Publish("homeassistant/status", "online");
  ASSERT_TRUE(probe_->WaitFor([](const auto& heard) { return Covers(heard).size() == 9; }));
}

// RS485 has one master: listening only, the bridge subscribes to no command and removes the
// covers of an earlier run, and still publishes what it hears.
TEST_F(BridgeTest, ListenOnlyTakesNoCommandAndOffersNoCover) {
  {
    const auto earlier = StartBridge();
    ASSERT_TRUE(probe_->WaitFor([](const auto& heard) { return Covers(heard).size() == 3; }));
    earlier->Signal(SIGTERM);
    ASSERT_EQ(earlier->Wait(10s), 0);
  }
  const auto bridge = StartBridge({"--listen-only"});
  ASSERT_TRUE(
      bridge->ReadUntil([&] { return bridge->Err.find("listening only") != std::string::npos; }));
  probe_->Publish("brelvik/050002/3/set", "OPEN");
  probe_->Publish("brelvik/send", kWorkedLoxone);
  ASSERT_TRUE(bus_.Write(kWorkedBytes));
  ASSERT_TRUE(probe_->WaitFor(
      [](const auto& heard) { return !TMqttProbe::PayloadsOf(heard, kBus).empty(); }));
  EXPECT_EQ(bus_.Read(1, 300ms), Bytes());
  // A client that comes now finds no cover kept.
  TMqttProbe later(broker_.Port());
  ASSERT_TRUE(later.WaitForLast(kState, "online"));
  EXPECT_TRUE(Covers(later.Messages()).empty());
  EXPECT_EQ(bridge->Err.find("Sent"), std::string::npos);
}

// A port that is missing at the start, or unplugged later, is opened again once it is back;
// meanwhile the state says no-port, which Home Assistant takes for unavailable.
TEST(BridgePortTest, AMissingOrUnpluggedPortIsOpenedAgain) {
  TTempFolder folder;
  const std::string names = folder.Write("names.txt", kNames);
  TMosquitto broker;
  ASSERT_TRUE(broker.Running());
  TMqttProbe probe(broker.Port());
  ASSERT_TRUE(probe.Ready());
  TFrameProcess bridge(
      {"bridge", "--port", folder.Path() + "/a", "--mqtt", broker.Url(), "--channel-names", names});
  ASSERT_TRUE(probe.WaitForLast(kState, "no-port")) << bridge.Err;
  ASSERT_TRUE(bridge.ReadUntil([&] {
    return bridge.Err.find("; trying again in 1 s") != std::string::npos;
  })) << bridge.Err;
  const Bytes open = Encoded({"CTRL_POSITION", "3", "UP/ON"});
  for (int plugged = 0; plugged < 2; ++plugged) {
    TPtyPair pair(folder.Path());
    ASSERT_TRUE(pair.Ready());
    TPtyEnd bus(pair.B());
    ASSERT_TRUE(probe.WaitForLast(kState, "online")) << bridge.Err;
    probe.Publish("brelvik/050002/3/set", "OPEN");
    EXPECT_EQ(bus.Read(open.size()), open) << plugged;
    pair.Stop();
    ASSERT_TRUE(probe.WaitForLast(kState, "no-port")) << bridge.Err;
  }
  EXPECT_TRUE(bridge.ReadUntil([&] { return bridge.Err.find("went away") != std::string::npos; }))
      << bridge.Err;
}

// What waiting would not mend ends the bridge at the first try, with the exit code of send and
// listen: here a device that is no serial port.
TEST(BridgePortTest, APortThatIsNoSerialPortEndsTheBridge) {
  TFrameProcess bridge({"bridge", "--port", "/dev/null", "--mqtt",
                        "mqtt://127.0.0.1:" + std::to_string(FreePort())});
  EXPECT_EQ(bridge.Wait(20s), 69) << bridge.Err;
  EXPECT_NE(bridge.Err.find("brelvik-frame: port \"/dev/null\" refuses"), std::string::npos)
      << bridge.Err;
}

// The login: a password from the environment or a file; a refused one ends the bridge with 82.
struct LoginCase {
  const char* Name;
  Args Arguments;
  std::vector<std::string> Environment;
  int ExitCode;  // 0 for a bridge that comes online.
};

const LoginCase kLoginCases[] = {
    {"PasswordFromTheEnvironment",
     {"--mqtt-user", "bridge"},
     {"BRELVIK_MQTT_PASSWORD=s\xc3\xa9"
      "cret word"},
     0},
    {"PasswordFromAFile", {"--mqtt-user", "bridge", "--mqtt-password-file", "password"}, {}, 0},
    {"WrongPassword", {"--mqtt-user", "bridge"}, {"BRELVIK_MQTT_PASSWORD=guessed"}, 82},
    {"UnknownUser", {"--mqtt-user", "intruder"}, {"BRELVIK_MQTT_PASSWORD=secret"}, 82},
    {"NoLogin", {}, {}, 82},
};

class BridgeLoginTest : public testing::TestWithParam<LoginCase> {};

TEST_P(BridgeLoginTest, LogsInOrEndsWith82) {
  TTempFolder folder;
  const std::string passwords = folder.Path() + "/passwords";
  ASSERT_EQ(std::system(("mosquitto_passwd -b -c '" + passwords +
                         "' bridge 's\xc3\xa9"
                         "cret word' && mosquitto_passwd -b '" +
                         passwords + "' probe probe")
                            .c_str()),
            0);
  ::chmod(passwords.c_str(), 0644);
  const std::string passwordFile = folder.Write("password",
                                                "s\xc3\xa9"
                                                "cret word\r\n");
  TMosquitto broker("allow_anonymous false\npassword_file " + passwords + "\n");
  ASSERT_TRUE(broker.Running());
  TMqttProbe probe(broker.Port(), "probe", "probe");
  ASSERT_TRUE(probe.Ready());
  TPtyPair pair;
  ASSERT_TRUE(pair.Ready());
  Args args = {"bridge", "--port", pair.A(), "--mqtt", broker.Url()};
  for (const std::string& argument : GetParam().Arguments) {
    args.push_back(argument == "password" ? passwordFile : argument);
  }
  TFrameProcess bridge(args, GetParam().Environment);
  if (GetParam().ExitCode == 0) {
    EXPECT_TRUE(probe.WaitForLast(kState, "online")) << bridge.Err;
    return;
  }
  EXPECT_EQ(bridge.Wait(20s), GetParam().ExitCode) << bridge.Err;
  const std::string user = GetParam().Arguments.empty()
                               ? "a client without a login"
                               : "the login of user \"" + GetParam().Arguments[1] + "\"";
  EXPECT_NE(bridge.Err.find("\nbrelvik-frame: broker \"" + broker.Url() + "\" refused " + user),
            std::string::npos)
      << bridge.Err;
  EXPECT_TRUE(bridge.Err.ends_with("Try 'brelvik-frame bridge --help' for more information.\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BridgeLoginTest, testing::ValuesIn(kLoginCases), kCaseName);

// TLS: the test's authority given, the bridge comes online; without it, the system's store does
// not know the authority and the bridge ends with 83.
class BridgeTlsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeCertificates(certificates_.Path())) << "openssl did not make certificates";
    broker_ = std::make_unique<TMosquitto>("allow_anonymous true\n", certificates_.Path());
    ASSERT_TRUE(broker_->Running());
    ASSERT_TRUE(pair_.Ready());
  }
  Args TlsArgs() const {
    return {"bridge", "--port", pair_.A(), "--mqtt",
            "mqtts://127.0.0.1:" + std::to_string(broker_->TlsPort())};
  }

  TTempFolder certificates_;
  std::unique_ptr<TMosquitto> broker_;
  TPtyPair pair_;
};

TEST_F(BridgeTlsTest, WithTheAuthorityGiven) {
  TMqttProbe probe(broker_->Port());
  ASSERT_TRUE(probe.Ready());
  Args args = TlsArgs();
  args.insert(args.end(), {"--mqtt-ca", certificates_.Path() + "/ca.crt"});
  TFrameProcess bridge(args);
  EXPECT_TRUE(probe.WaitForLast(kState, "online")) << bridge.Err;
}

TEST_F(BridgeTlsTest, AnAuthorityNobodyTrustsEndsWith83) {
  TFrameProcess bridge(TlsArgs());
  EXPECT_EQ(bridge.Wait(20s), 83) << bridge.Err;
  EXPECT_NE(bridge.Err.find("brelvik-frame: TLS with broker \"mqtts://127.0.0.1:"),
            std::string::npos)
      << bridge.Err;
  EXPECT_NE(bridge.Err.find("certificate verify failed"), std::string::npos) << bridge.Err;
}

// A plain broker at an mqtts:// address: no TLS there, 83 as well.
TEST_F(BridgeTlsTest, NoTlsAtThatPortEndsWith83) {
  Args args = {"bridge",
               "--port",
               pair_.A(),
               "--mqtt",
               "mqtts://127.0.0.1:" + std::to_string(broker_->Port()),
               "--mqtt-ca",
               certificates_.Path() + "/ca.crt"};
  TFrameProcess bridge(args);
  EXPECT_EQ(bridge.Wait(20s), 83) << bridge.Err;
}

}  // namespace
