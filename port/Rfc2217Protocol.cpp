#include "port/Rfc2217Protocol.h"

#include <cstdio>
#include <utility>

namespace {

// One setting of the line that the protocol asks for.
struct TSettingRequest {
  TComPortCommand Command;
  TPortSetting Setting;
  std::size_t ValueSize;  // The bytes of its value: 4 for the baud rate, 1 for the others.
  const char* Words;      // For the list of what the gateway has not answered.
};

constexpr std::array<TSettingRequest, 5> kSettingRequests = {{
    {TComPortCommand::SetBaudRate, TPortSetting::BaudRate, 4, "the baud rate"},
    {TComPortCommand::SetDataSize, TPortSetting::DataBits, 1, "the data size"},
    {TComPortCommand::SetParity, TPortSetting::Parity, 1, "the parity"},
    {TComPortCommand::SetStopSize, TPortSetting::StopBits, 1, "the stop bits"},
    {TComPortCommand::SetControl, TPortSetting::FlowControl, 1, "flow control"},
}};

// The names of the values of SET-PARITY, SET-STOPSIZE and SET-CONTROL, by their value, from RFC
// 2217; empty for a value of no name.
constexpr std::array<const char*, 6> kParityValueNames = {"",     "none", "odd",
                                                          "even", "mark", "space"};
constexpr std::array<const char*, 4> kStopSizeValueNames = {"", "1", "2", "1.5"};
constexpr std::array<const char*, 4> kControlValueNames = {"", "none", "XON/XOFF", "RTS/CTS"};

// Whether this end uses "option" when the gateway asks it to.
bool UsesOption(std::uint8_t option) {
  return option == kTelnetBinary || option == kTelnetSuppressGoAhead || option == kTelnetComPort;
}

// Whether this end lets the gateway use "option" when it offers it.
bool LetsGatewayUse(std::uint8_t option) {
  return option == kTelnetBinary || option == kTelnetSuppressGoAhead;
}

std::uint8_t ParityValue(TParity parity) {
  switch (parity) {
    case TParity::Even:
      return kComPortParityEven;
    case TParity::Odd:
      return kComPortParityOdd;
    case TParity::None:
      break;
  }
  return kComPortParityNone;
}

// The value of "setting" (an index of kSettingRequests) that "settings" ask for.
std::vector<std::uint8_t> RequestValue(std::size_t setting, const TSerialSettings& settings) {
  switch (kSettingRequests[setting].Command) {
    case TComPortCommand::SetBaudRate: {
      const auto rate = static_cast<std::uint32_t>(settings.BaudRate);
      // Network byte order.
      return {static_cast<std::uint8_t>(rate >> 24), static_cast<std::uint8_t>(rate >> 16),
              static_cast<std::uint8_t>(rate >> 8), static_cast<std::uint8_t>(rate)};
    }
    case TComPortCommand::SetDataSize:
      return {static_cast<std::uint8_t>(kDataBits)};
    case TComPortCommand::SetParity:
      return {ParityValue(settings.Parity)};
    case TComPortCommand::SetStopSize:
      return {settings.StopBits == TStopBits::Two ? kComPortStopTwo : kComPortStopOne};
    default:
      return {kComPortNoFlowControl};
  }
}

template <std::size_t N>
std::string ValueName(const std::array<const char*, N>& names, std::uint8_t value) {
  if (value < N && *names[value] != '\0') return names[value];
  return std::to_string(value);
}

// "value", answered for "setting", in words: a number, or the name of a parity, stop size or flow
// control; bytes of another count than the setting takes in hexadecimal ("00 25").
std::string AnsweredText(std::size_t setting, std::span<const std::uint8_t> value) {
  if (value.size() != kSettingRequests[setting].ValueSize) {
    std::string text;
    for (const std::uint8_t byte : value) {
      char pair[4];
      std::snprintf(pair, sizeof pair, "%02X", byte);
      if (!text.empty()) text += ' ';
      text += pair;
    }
    return text.empty() ? "nothing" : text;
  }
  switch (kSettingRequests[setting].Command) {
    case TComPortCommand::SetBaudRate:
      return std::to_string(std::uint32_t{value[0]} << 24 | std::uint32_t{value[1]} << 16 |
                            std::uint32_t{value[2]} << 8 | std::uint32_t{value[3]});
    case TComPortCommand::SetParity:
      return ValueName(kParityValueNames, value[0]);
    case TComPortCommand::SetStopSize:
      return ValueName(kStopSizeValueNames, value[0]);
    case TComPortCommand::SetControl:
      return ValueName(kControlValueNames, value[0]);
    default:
      return std::to_string(value[0]);
  }
}

}  // namespace

TRfc2217Protocol::TRfc2217Protocol(const TSerialSettings& settings) : settings_(settings) {}

void TRfc2217Protocol::Start(std::vector<std::uint8_t>& out) {
  us_[kTelnetBinary] = TOptionState::WantYes;
  AppendTelnetNegotiation(kTelnetWill, kTelnetBinary, out);
  him_[kTelnetBinary] = TOptionState::WantYes;
  AppendTelnetNegotiation(kTelnetDo, kTelnetBinary, out);
  us_[kTelnetComPort] = TOptionState::WantYes;
  AppendTelnetNegotiation(kTelnetWill, kTelnetComPort, out);
}

void TRfc2217Protocol::Receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
                               std::vector<std::uint8_t>& out) {
  const std::size_t before = data.size();
  decoder_.Feed(bytes, data, [&](const TTelnetEvent& event) {
    const TNegotiationState was = state_;
    if (event.Kind == TTelnetEventKind::Negotiation) {
      Negotiate(event.Verb, event.Option, out);
    } else if (event.Kind == TTelnetEventKind::Subnegotiation && event.Option == kTelnetComPort &&
               !event.Cut) {
      Subnegotiate(event);
    }
    if (was != state_) readyAt_ = data.size() - before;
  });
}

void TRfc2217Protocol::Send(std::span<const std::uint8_t> data,
                            std::vector<std::uint8_t>& out) const {
  AppendTelnetData(data, SendsBinary(), out);
}

bool TRfc2217Protocol::SendsBinary() const { return us_[kTelnetBinary] == TOptionState::Yes; }

bool TRfc2217Protocol::ReceivesBinary() const { return him_[kTelnetBinary] == TOptionState::Yes; }

std::string TRfc2217Protocol::Missing() const {
  std::string missing;
  const auto add = [&missing](const char* words) {
    if (!missing.empty()) missing += ", ";
    missing += words;
  };
  if (!SendsBinary() || !ReceivesBinary()) add("binary transmission");
  if (us_[kTelnetComPort] != TOptionState::Yes) {
    add("COM port control");
    return missing;
  }
  for (std::size_t setting = 0; setting < kSettingCount; ++setting) {
    if (!answered_[setting]) add(kSettingRequests[setting].Words);
  }
  return missing;
}

// An option that the gateway offers or asks for, refuses or gives up (RFC 1143): the state
// changes, and this end answers only what is new to it.
void TRfc2217Protocol::Negotiate(std::uint8_t verb, std::uint8_t option,
                                 std::vector<std::uint8_t>& out) {
  const bool gateways = verb == kTelnetWill || verb == kTelnetWont;
  const bool enable = verb == kTelnetWill || verb == kTelnetDo;
  TOptionState& side = gateways ? him_[option] : us_[option];
  const bool wanted = gateways ? LetsGatewayUse(option) : UsesOption(option);
  const std::uint8_t yes = gateways ? kTelnetDo : kTelnetWill;
  const std::uint8_t no = gateways ? kTelnetDont : kTelnetWont;
  switch (side) {
    case TOptionState::No:
      if (enable) {
        if (wanted) side = TOptionState::Yes;
        AppendTelnetNegotiation(wanted ? yes : no, option, out);
      }
      break;
    case TOptionState::Yes:
      if (!enable) {
        side = TOptionState::No;
        AppendTelnetNegotiation(no, option, out);
      }
      break;
    case TOptionState::WantYes:
      side = enable ? TOptionState::Yes : TOptionState::No;
      break;
  }
  decoder_.SetBinary(ReceivesBinary());
  if (state_ != TNegotiationState::Negotiating) return;
  if (us_[kTelnetBinary] == TOptionState::No || him_[kTelnetBinary] == TOptionState::No) {
    Fail(TPortErrorKind::NoNegotiation, TPortSetting::None,
         "the gateway refuses binary transmission");
  } else if (us_[kTelnetComPort] == TOptionState::No) {
    Fail(TPortErrorKind::NoNegotiation, TPortSetting::None,
         "the gateway refuses COM port control (RFC 2217)");
  } else if (us_[kTelnetComPort] == TOptionState::Yes && !settingsSent_) {
    SendSettings(out);
  }
  UpdateState();
}

// A subnegotiation of COM port control: the answers to the settings count, while the
// negotiation lasts; notifications of the line and the modem, signatures and the rest do not.
void TRfc2217Protocol::Subnegotiate(const TTelnetEvent& event) {
  if (state_ != TNegotiationState::Negotiating || !settingsSent_ || event.Parameters.empty()) {
    return;
  }
  const std::uint8_t code = event.Parameters[0];
  for (std::size_t setting = 0; setting < kSettingCount; ++setting) {
    if (code == static_cast<std::uint8_t>(kSettingRequests[setting].Command) + kComPortAnswer &&
        !answered_[setting]) {
      CheckAnswer(setting, std::span(event.Parameters).subspan(1));
      UpdateState();
      return;
    }
  }
}

void TRfc2217Protocol::SendSettings(std::vector<std::uint8_t>& out) {
  settingsSent_ = true;
  for (std::size_t setting = 0; setting < kSettingCount; ++setting) {
    std::vector<std::uint8_t> parameters = {
        static_cast<std::uint8_t>(kSettingRequests[setting].Command)};
    const std::vector<std::uint8_t> value = RequestValue(setting, settings_);
    parameters.insert(parameters.end(), value.begin(), value.end());
    AppendTelnetSubnegotiation(kTelnetComPort, parameters, out);
  }
}

// The gateway answers with the value it set: another than the one asked for is a refusal.
void TRfc2217Protocol::CheckAnswer(std::size_t setting, std::span<const std::uint8_t> value) {
  answered_[setting] = true;
  const std::vector<std::uint8_t> wanted = RequestValue(setting, settings_);
  if (std::equal(value.begin(), value.end(), wanted.begin(), wanted.end())) return;
  Fail(TPortErrorKind::SettingRefused, kSettingRequests[setting].Setting,
       std::string("the gateway set ") + kSettingRequests[setting].Words + " to " +
           AnsweredText(setting, value),
       AnsweredText(setting, value));
}

void TRfc2217Protocol::Fail(TPortErrorKind kind, TPortSetting setting, std::string reason,
                            std::string answered) {
  TPortError error;
  error.Kind = kind;
  error.Action =
      kind == TPortErrorKind::SettingRefused ? TPortAction::Configure : TPortAction::Open;
  error.Setting = setting;
  error.Reason = std::move(reason);
  error.Answered = std::move(answered);
  failure_ = std::move(error);
  state_ = TNegotiationState::Failed;
}

void TRfc2217Protocol::UpdateState() {
  if (state_ != TNegotiationState::Negotiating) return;
  if (!SendsBinary() || !ReceivesBinary() || us_[kTelnetComPort] != TOptionState::Yes) return;
  for (const bool answered : answered_) {
    if (!answered) return;
  }
  state_ = TNegotiationState::Ready;
}
