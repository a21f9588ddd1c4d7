#pragma once

// What brelvik-frame bridge says and hears on MQTT, as plain values and functions without a
// connection: the broker's address as typed, the topics under the prefix, Home Assistant's
// discovery of a cover for each named channel, and the frame that a payload of a command topic
// stands for. The client that carries them is cli/MqttClient, the command that joins it to a port
// cli/BridgeCommand.
//
//   <prefix>/bus                     every frame, incomplete frame and run of unframed bytes heard,
//                                    one object of listen --json each
//   <prefix>/bridge/state            online; no-port while the port is not open; offline (retained)
//   <prefix>/send                    a frame to send, as send --bytes takes it
//   <prefix>/<SLAVE>/<CHANNEL>/set   OPEN, CLOSE or STOP for a named channel (SLAVE as "050002")
//   homeassistant/cover/<ID>/config  the cover of a named channel (retained)
//   homeassistant/status             Home Assistant's own: "online" asks for the discovery again
//
// No topic is ever made of a channel's name: a name may hold "+", "#" or "/".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/PortAddress.h"
#include "catalog/TListCommands.h"
#include "cli/JsonOutput.h"

// The prefix of the bridge's own topics when none is given.
inline constexpr std::string_view kDefaultTopicPrefix = "brelvik";
// Home Assistant's prefix of discovery, and the topic where it says that it is online.
inline constexpr std::string_view kDiscoveryPrefix = "homeassistant";
inline constexpr std::string_view kHomeAssistantStatus = "homeassistant/status";
// The longest prefix taken, in bytes: far below the 65535 of an MQTT topic, with the rest added.
inline constexpr std::size_t kMaxTopicPrefixBytes = 200;

// The payloads of <prefix>/bridge/state: the bridge is connected and its port open; the port is
// not open (missing, unplugged, being opened again); the bridge is gone (its last will, or
// stopped).
inline constexpr std::string_view kStateOnline = "online";
inline constexpr std::string_view kStateNoPort = "no-port";
inline constexpr std::string_view kStateOffline = "offline";

// What Home Assistant's availability makes of the state: "online" alone is available, every other
// payload (no-port, offline) is not.
inline constexpr std::string_view kAvailabilityTemplate =
    "{{ 'online' if value == 'online' else 'offline' }}";

// The longest payload of <prefix>/send that is read: a Loxone string of the longest frame takes
// about 1 100 characters.
inline constexpr std::size_t kMaxSendPayloadBytes = 4096;
// The most bytes a frame sent from <prefix>/send may have: more than the longest frame, whose
// length code counts at most 255 bytes, and its checksum.
inline constexpr std::size_t kMaxSendFrameBytes = 272;

// The broker, as --mqtt gives it: mqtt://HOST:PORT, or mqtts://HOST:PORT for TLS.
struct TBrokerAddress {
  bool Tls = false;
  std::string Host;  // A name, an IPv4 address or an IPv6 address without its brackets.
  std::uint16_t Port = 0;
  std::string Text;  // As given, without blanks at either end.

  friend bool operator==(const TBrokerAddress&, const TBrokerAddress&) = default;
};

enum class TBrokerFault : std::uint8_t {
  Empty,     // Nothing but blanks.
  Scheme,    // No "mqtt://" or "mqtts://" before the host; Part holds the scheme, if any.
  UserInfo,  // A user name or password before "@": they are given otherwise.
  Address,   // The host or port is wrong: Address says how.
};

// Why a broker's address cannot be read.
struct TBrokerError {
  TBrokerFault Fault = TBrokerFault::Empty;
  std::string Part;
  TAddressError Address;

  friend bool operator==(const TBrokerError&, const TBrokerError&) = default;
};

// Reads "text" as the address of a broker: mqtt:// or mqtts:// (in either letter case), then
// HOST:PORT as a port's URL has them (calc/PortAddress.h), the port required.
std::variant<TBrokerAddress, TBrokerError> ReadBrokerAddress(std::string_view text);

// Says what is wrong with the --mqtt "text", as "error" finds, e.g. "--mqtt \"mqtt://pi\" names no
// port: give mqtt://HOST:PORT, e.g. mqtt://localhost:1883".
std::string DescribeBrokerError(const TBrokerError& error, std::string_view text);

// Says what is wrong with "prefix" as the prefix of topics: empty, a wildcard "+" or "#", a "/" at
// either end, a "$" first (the broker's own topics), not UTF-8 or with a control character, longer
// than kMaxTopicPrefixBytes; nothing when it may be used.
std::optional<std::string> TopicPrefixFault(std::string_view prefix);

// Returns the address "bytes" as its six hexadecimal digits in a topic and an id: "050002".
std::string AddressDigits(std::span<const std::uint8_t> bytes);

// The topics of one bridge: its prefix and the slave it commands.
class TBridgeTopics {
 public:
  // For the topics under "prefix" (checked by TopicPrefixFault) of the slave "slaveDigits"
  // (AddressDigits).
  TBridgeTopics(std::string prefix, std::string slaveDigits);

  const std::string& SlaveDigits() const { return slave_; }
  std::string Bus() const { return prefix_ + "/bus"; }
  std::string State() const { return prefix_ + "/bridge/state"; }
  std::string Send() const { return prefix_ + "/send"; }
  // <prefix>/<slave>/<channel>/set, the channel as its decimal number.
  std::string Command(std::int32_t channel) const;
  // homeassistant/cover/<UniqueId>/config.
  std::string Discovery(std::int32_t channel) const;
  // The unique id of the cover of "channel": "brelvik_050002_3"; the slave's and the channel's
  // alone, so that a name may change.
  std::string UniqueId(std::int32_t channel) const;

 private:
  std::string prefix_;
  std::string slave_;
};

// Returns the discovery of the cover of "channel", named "name", for Home Assistant: the
// channel's name, its unique id, the command topic with the payloads OPEN, CLOSE and STOP,
// optimistic (the radio answers nothing), the availability from the state topic (online only),
// and the device, the transmitter of the slave "slaveText" ("05 00 02").
TJson CoverDiscovery(const TBridgeTopics& topics, std::int32_t channel, std::string_view name,
                     std::string_view slaveText);

// The commands of a cover, in the order of their action in CTRL_POSITION (1, 2, 3).
enum class TCoverCommand : std::uint8_t { Open, Close, Stop };
inline constexpr std::array<TCoverCommand, 3> kCoverCommands = {
    TCoverCommand::Open, TCoverCommand::Close, TCoverCommand::Stop};

// The payload of "command": "OPEN", "CLOSE" or "STOP".
std::string_view CoverPayload(TCoverCommand command);

// The value of CTRL_POSITION's Action for "command": 1 (UP/ON), 2 (DOWN/OFF) or 3 (STOP).
std::int32_t CoverAction(TCoverCommand command);

// Reads "payload" of a command topic: OPEN, CLOSE or STOP in any letter case, blanks and line
// ends at either end left out; none for any other.
std::optional<TCoverCommand> ReadCoverCommand(std::string_view payload);

// Returns the data to send of CTRL_POSITION for "channel" and "command" with the address texts
// "host" and "slave", which can be encoded: exactly what encode gives for the same values.
std::vector<std::uint8_t> CoverFrame(const TListCommands& commands, std::string_view host,
                                     std::string_view slave, std::int32_t channel,
                                     TCoverCommand command);

// The frame of a payload of <prefix>/send, read as send --bytes reads it, or why it is refused.
struct TSendPayload {
  std::vector<std::uint8_t> Bytes;
  std::string Fault;  // Empty when Bytes is the frame.
};

// Reads "payload" of <prefix>/send against "commands": a Loxone string or hexadecimal pairs, as
// send --bytes takes them, of at most kMaxSendPayloadBytes characters and kMaxSendFrameBytes bytes.
TSendPayload ReadSendPayload(const TListCommands& commands, std::string_view payload);
