/*
 * Turns the bridge's side of MQTT into plain values. ReadBrokerAddress checks the scheme and any
 * user info itself and hands HOST:PORT to the port-address reader, and DescribeBrokerError turns
 * its faults into messages. TBridgeTopics builds every topic and id from the prefix and the
 * slave's digits, which CoverDiscovery assembles into Home Assistant's JSON. Payloads go the other
 * way: ReadCoverCommand and CoverFrame turn OPEN, CLOSE or STOP into a CTRL_POSITION frame through
 * the encoder, and ReadSendPayload decodes a send payload within fixed bounds.
 */
#include "cli/BridgeTopics.h"

#include <utility>

#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "catalog/TextCompare.h"
#include "catalog/TextTrim.h"
#include "cli/CliSupport.h"
#include "cli/EncodeCommand.h"

namespace {

// The schemes of a broker's address: plain TCP and TLS.
constexpr std::string_view kMqttScheme = "mqtt://";
constexpr std::string_view kMqttsScheme = "mqtts://";
// The scheme under which ReadPortAddress reads HOST:PORT: raw TCP, a URL of the same form.
constexpr std::string_view kHostAndPortScheme = "socket://";

// The forms --mqtt takes, for a message.
constexpr std::string_view kBrokerForms = "give mqtt://HOST:PORT or mqtts://HOST:PORT for TLS";

// The command whose frames a cover sends, and its parameter of the action.
constexpr std::string_view kCoverMessageName = "CTRL_POSITION";

// The name of the transmitter as Home Assistant shows the device, as the template titles it.
constexpr std::string_view kDeviceName = "Brelvik transmitter ";
constexpr std::string_view kManufacturer = "Veltram";
constexpr std::string_view kModel = "Brelvik";

// The part of "text" before "://", or empty when it has none.
std::string_view SchemeOf(std::string_view text) {
  const std::size_t end = text.find("://");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end);
}

}  // namespace

std::variant<TBrokerAddress, TBrokerError> ReadBrokerAddress(std::string_view text) {
  // Trimmed before the empty check, so a text of blanks alone is Empty, and Text keeps the trimmed
  // form.
  text = TrimSpacesAndControls(text);
  if (text.empty()) return TBrokerError{TBrokerFault::Empty, {}, {}};
  TBrokerAddress broker;
  broker.Text = std::string(text);
  std::string_view rest;
  if (text.size() >= kMqttsScheme.size() &&
      EqualsIgnoringCase(text.substr(0, kMqttsScheme.size()), kMqttsScheme)) {
    broker.Tls = true;
    rest = text.substr(kMqttsScheme.size());
  } else if (text.size() >= kMqttScheme.size() &&
             EqualsIgnoringCase(text.substr(0, kMqttScheme.size()), kMqttScheme)) {
    rest = text.substr(kMqttScheme.size());
  } else {
    return TBrokerError{TBrokerFault::Scheme, std::string(SchemeOf(text)), {}};
  }
  // A user name and a password never go into the address, where a list of processes shows them.
  if (rest.find('@') != std::string_view::npos) {
    return TBrokerError{TBrokerFault::UserInfo, {}, {}};
  }
  const std::variant<TPortAddress, TAddressError> read =
      ReadPortAddress(std::string(kHostAndPortScheme) + std::string(rest));
  if (const TAddressError* fault = std::get_if<TAddressError>(&read)) {
    // The reader's own error is kept, so that DescribeBrokerError can word the fault with
    // DescribePortAddressFault.
    return TBrokerError{TBrokerFault::Address, {}, *fault};
  }
  const TPortAddress& address = std::get<TPortAddress>(read);
  broker.Host = address.Host;
  broker.Port = address.Port;
  return broker;
}

std::string DescribeBrokerError(const TBrokerError& error, std::string_view text) {
  // Every message but that of Empty starts from the option as it was typed.
  const std::string option = "--mqtt " + Echo(text);
  switch (error.Fault) {
    case TBrokerFault::Empty:
      return "--mqtt is empty: " + std::string(kBrokerForms) + ", e.g. mqtt://localhost:1883";
    case TBrokerFault::Scheme:
      return option +
             (error.Part.empty()
                  ? " names no scheme"
                  : " starts with " + Echo(error.Part + "://") + ", which is no MQTT broker's") +
             ": " + std::string(kBrokerForms);
    case TBrokerFault::UserInfo:
      return option +
             " holds a user name or password: give the user with --mqtt-user and the password "
             "in BRELVIK_MQTT_PASSWORD or with --mqtt-password-file";
    case TBrokerFault::Address:
      // Address leaves the switch and is worded below, from the port reader's fault.
      break;
  }
  std::string message = option + ' ' + DescribePortAddressFault(error.Address) + ": ";
  message += std::string(kBrokerForms);
  // A missing port gets the customary ports of both schemes added, so the user learns which one to
  // give.
  if (error.Address.Fault == TAddressFault::NoPort) {
    message += " (brokers listen on 1883 for mqtt:// and on 8883 for mqtts:// by custom)";
  }
  return message;
}

std::optional<std::string> TopicPrefixFault(std::string_view prefix) {
  const std::string option = "--topic-prefix " + Echo(prefix);
  // Emptiness is checked first because the checks below read front() and back(), which need at
  // least one character.
  if (prefix.empty()) return "--topic-prefix is empty: give one such as brelvik";
  // The checks run in order and only the first that fails is reported, e.g. "/a+" is reported for
  // its wildcard, not for its leading "/".
  if (prefix.find_first_of("+#") != std::string_view::npos) {
    return option + " holds a wildcard of MQTT, \"+\" or \"#\", which no topic may hold";
  }
  if (prefix.front() == '/' || prefix.back() == '/') {
    return option + " starts or ends with \"/\": give the levels between, e.g. house/brelvik";
  }
  if (prefix.front() == '$') {
    return option + " starts with \"$\", which the broker keeps for its own topics";
  }
  if (const std::optional<TCharacterError> fault = CheckCharacters(prefix)) {
    return option + ' ' + DescribeCharacterError(*fault);
  }
  // The limit counts bytes, not characters, so a prefix of multi-byte UTF-8 letters reaches it
  // sooner.
  if (prefix.size() > kMaxTopicPrefixBytes) {
    return option + " has " + std::to_string(prefix.size()) + " bytes; at most " +
           std::to_string(kMaxTopicPrefixBytes) + " are allowed";
  }
  return std::nullopt;
}

std::string AddressDigits(std::span<const std::uint8_t> bytes) {
  // The spaces between byte groups are removed: "05 00 02" gives "050002", the form that topics
  // and ids use.
  std::string digits = ByteGroupText(bytes);
  std::erase(digits, ' ');
  return digits;
}

TBridgeTopics::TBridgeTopics(std::string prefix, std::string slaveDigits)
    : prefix_(std::move(prefix)), slave_(std::move(slaveDigits)) {}

std::string TBridgeTopics::Command(std::int32_t channel) const {
  // With prefix "brelvik", slave "050002" and channel 3 this gives "brelvik/050002/3/set".
  return prefix_ + '/' + slave_ + '/' + std::to_string(channel) + "/set";
}

std::string TBridgeTopics::Discovery(std::int32_t channel) const {
  // For channel 3 of slave "050002" this gives "homeassistant/cover/brelvik_050002_3/config".
  return std::string(kDiscoveryPrefix) + "/cover/" + UniqueId(channel) + "/config";
}

std::string TBridgeTopics::UniqueId(std::int32_t channel) const {
  return "brelvik_" + slave_ + '_' + std::to_string(channel);
}

TJson CoverDiscovery(const TBridgeTopics& topics, std::int32_t channel, std::string_view name,
                     std::string_view slaveText) {
  TJson json;
  json["name"] = name;
  // The id and the command topic come from the slave and the channel alone; the name is only
  // shown.
  json["unique_id"] = topics.UniqueId(channel);
  json["command_topic"] = topics.Command(channel);
  json["payload_open"] = CoverPayload(TCoverCommand::Open);
  json["payload_close"] = CoverPayload(TCoverCommand::Close);
  json["payload_stop"] = CoverPayload(TCoverCommand::Stop);
  // The radio sends and hears nothing back: Home Assistant shows what it asked for.
  json["optimistic"] = true;
  // Home Assistant reads the state topic through the template, so "no-port" and "offline" both
  // count as not available.
  json["availability_topic"] = topics.State();
  json["availability_template"] = kAvailabilityTemplate;
  json["payload_available"] = kStateOnline;
  json["payload_not_available"] = kStateOffline;
  // The identifier holds the slave's digits alone, shared by every channel of that slave, so all
  // of its covers appear under one device.
  json["device"] = {
      {"identifiers", TJson::array({"brelvik_" + topics.SlaveDigits()})},
      {"name", std::string(kDeviceName) + std::string(slaveText)},
      {"manufacturer", kManufacturer},
      {"model", kModel},
  };
  return json;
}

std::string_view CoverPayload(TCoverCommand command) {
  switch (command) {
    case TCoverCommand::Open:
      return "OPEN";
    case TCoverCommand::Close:
      return "CLOSE";
    case TCoverCommand::Stop:
      return "STOP";
  }
  return {};
}

std::int32_t CoverAction(TCoverCommand command) {
  // CTRL_POSITION's Action: 1=UP/ON;2=DOWN/OFF;3=STOP (catalog/BuiltInCommands.cpp).
  switch (command) {
    case TCoverCommand::Open:
      return 1;
    case TCoverCommand::Close:
      return 2;
    case TCoverCommand::Stop:
      return 3;
  }
  return 0;
}

std::optional<TCoverCommand> ReadCoverCommand(std::string_view payload) {
  payload = TrimSpacesAndControls(payload);
  // Each command is matched against CoverPayload, so the spellings live in one place; " stop\n"
  // reads as Stop after trimming.
  for (const TCoverCommand command : kCoverCommands) {
    if (EqualsIgnoringCase(payload, CoverPayload(command))) return command;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> CoverFrame(const TListCommands& commands, std::string_view host,
                                     std::string_view slave, std::int32_t channel,
                                     TCoverCommand command) {
  // The request is built as encode would get it, channel and action as decimal text: channel 3
  // with Close gives the values "3" and "2".
  TEncodeRequest request;
  request.Name = std::string(kCoverMessageName);
  request.Host = std::string(host);
  request.Slave = std::string(slave);
  request.Values = {std::to_string(channel), std::to_string(CoverAction(command))};
  // FindCommand throws TUsageError when the catalogue has no CTRL_POSITION.
  const TCommand& position = FindCommand(commands, request.Name);
  const std::vector<TParamValue> values = ResolveValues(position, request);
  // Only the bytes of the calculated frame are kept.
  return CalcFrame(&position, request.Host, request.Slave, values).Bytes;
}

TSendPayload ReadSendPayload(const TListCommands& commands, std::string_view payload) {
  TSendPayload read;
  // The text is bounded before it is decoded, so an overlong payload is never decoded at all.
  if (payload.size() > kMaxSendPayloadBytes) {
    read.Fault = "holds " + std::to_string(payload.size()) + " bytes; at most " +
                 std::to_string(kMaxSendPayloadBytes) + " are read";
    return read;
  }
  const TDecodeResult decoded = DecodeFrame(commands, payload);
  if (!decoded.Readable()) {
    read.Fault = DescribeReadError(*decoded.Error);
    return read;
  }
  // A second bound, on the decoded bytes, because the first bounds characters of text and a short
  // text may still decode to too many bytes.
  if (decoded.Bytes.size() > kMaxSendFrameBytes) {
    read.Fault = "gives " + CountText(decoded.Bytes.size(), "byte") + "; a frame has at most " +
                 std::to_string(kMaxSendFrameBytes);
    return read;
  }
  // Fault stays empty, which is how the caller knows that Bytes is the frame.
  read.Bytes = decoded.Bytes;
  return read;
}
