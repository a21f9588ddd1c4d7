#pragma once

// The client's side of COM port control (RFC 2217) over the Telnet stream of port/TelnetStream.h,
// as bytes and nothing else: what TRfc2217Port says to a gateway and how it reads the answers,
// testable and fuzzable without a socket.
//
//   TRfc2217Protocol protocol(settings);
//   protocol.Start(out);                      // send "out": binary both ways, COM port control
//   protocol.Receive(bytes, data, out);       // for every piece received; send "out" if any
//   protocol.State()                          // Negotiating, then Ready or Failed (Failure())
//   protocol.Send(frame, out);                // the data to send, as the stream carries it
//
// Once the gateway agrees to COM port control the protocol asks for the settings of the line: the
// baud rate, 8 data bits, the parity, the stop bits and no flow control. The gateway answers each
// with the value it set; another value than the one asked for fails the negotiation with
// SettingRefused, and a refusal of binary transmission or of COM port control with NoNegotiation.
// Every other option the gateway offers or asks for is refused; only a change of an option's state
// is answered (RFC 1143), so that two ends never answer each other without end.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/SerialSettings.h"
#include "port/TPort.h"
#include "port/TelnetStream.h"

// The commands of COM port control that a client sends, from RFC 2217; a server answers each with
// its code plus kComPortAnswer.
enum class TComPortCommand : std::uint8_t {
  Signature = 0,
  SetBaudRate = 1,
  SetDataSize = 2,
  SetParity = 3,
  SetStopSize = 4,
  SetControl = 5,
  NotifyLineState = 6,
  NotifyModemState = 7,
  FlowControlSuspend = 8,
  FlowControlResume = 9,
  SetLineStateMask = 10,
  SetModemStateMask = 11,
  PurgeData = 12,
};
inline constexpr std::uint8_t kComPortAnswer = 100;

// The values of SET-PARITY, SET-STOPSIZE and SET-CONTROL that this program asks for, from RFC 2217.
inline constexpr std::uint8_t kComPortParityNone = 1;
inline constexpr std::uint8_t kComPortParityOdd = 2;
inline constexpr std::uint8_t kComPortParityEven = 3;
inline constexpr std::uint8_t kComPortStopOne = 1;
inline constexpr std::uint8_t kComPortStopTwo = 2;
inline constexpr std::uint8_t kComPortNoFlowControl = 1;

// Where the negotiation stands.
enum class TNegotiationState : std::uint8_t { Negotiating, Ready, Failed };

// A session with a gateway, from the first bytes sent on.
class TRfc2217Protocol {
 public:
  // Asks for "settings" once the gateway agrees to COM port control.
  explicit TRfc2217Protocol(const TSerialSettings& settings = {});

  // Appends to "out" what opens the session: binary transmission asked for both ways, COM port
  // control offered.
  void Start(std::vector<std::uint8_t>& out);

  // Takes "bytes", the next piece received from the gateway: appends its data bytes to "data" and
  // what this end answers to "out".
  void Receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
               std::vector<std::uint8_t>& out);

  // Appends "data" to "out" as the stream carries it to the gateway.
  void Send(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) const;

  TNegotiationState State() const { return state_; }

  // Once Ready: how many of the data bytes that the Receive which ended the negotiation appended
  // came before its end; those after it came with the line set.
  std::size_t ReadyAt() const { return readyAt_; }

  // Failed: why, of kind NoNegotiation (Reason says what the gateway refused) or SettingRefused
  // (Setting, and Answered with the value the gateway set); Port is left empty.
  const std::optional<TPortError>& Failure() const { return failure_; }

  // Negotiating: what the gateway has not answered yet, in words ("binary transmission, the baud
  // rate").
  std::string Missing() const;

  // Whether the data of each direction is binary: sent by this end, and received.
  bool SendsBinary() const;
  bool ReceivesBinary() const;

 private:
  // The state of one option on one side (RFC 1143, without its queue: this end never changes its
  // mind).
  enum class TOptionState : std::uint8_t { No, Yes, WantYes };

  // The settings asked for, in the order they are sent.
  static constexpr std::size_t kSettingCount = 5;

  void Negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& out);
  void Subnegotiate(const TTelnetEvent& event);
  void SendSettings(std::vector<std::uint8_t>& out);
  void CheckAnswer(std::size_t setting, std::span<const std::uint8_t> value);
  void Fail(TPortErrorKind kind, TPortSetting setting, std::string reason,
            std::string answered = {});
  void UpdateState();

  TSerialSettings settings_;
  TTelnetDecoder decoder_;
  TNegotiationState state_ = TNegotiationState::Negotiating;
  std::optional<TPortError> failure_;
  std::array<TOptionState, 256> us_{};   // The options of this end: WILL and WONT.
  std::array<TOptionState, 256> him_{};  // The options of the gateway: DO and DONT.
  bool settingsSent_ = false;
  std::size_t readyAt_ = 0;
  std::array<bool, kSettingCount> answered_{};
};
