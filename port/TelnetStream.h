#pragma once

// The Telnet stream a gateway with COM-port control speaks (RFC 854 and 855), as bytes and nothing
// else: no socket, no clock. The decoder takes what the gateway sends, in pieces of any size, and
// gives its data bytes apart from its commands; the encoder makes what goes the other way.
//
//   bytes received -> TTelnetDecoder -> data bytes, and each command as a TTelnetEvent
//   data to send   -> AppendTelnetData -> bytes for the socket
//
// In the stream 0xFF (IAC) starts a command, so a data byte 0xFF travels doubled. Unless the
// direction is binary (RFC 856), a CR travels as CR NUL or CR LF. A subnegotiation (IAC SB ...
// IAC SE) is held up to kMaxSubnegotiation bytes; the rest of a longer one is dropped, so that the
// decoder holds a bounded number of bytes whatever a server sends.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The bytes of Telnet's commands, from RFC 854.
inline constexpr std::uint8_t kTelnetIac = 0xFF;   // Interpret as command.
inline constexpr std::uint8_t kTelnetDont = 0xFE;  // Asks the other end not to use an option.
inline constexpr std::uint8_t kTelnetDo = 0xFD;    // Asks the other end to use an option.
inline constexpr std::uint8_t kTelnetWont = 0xFC;  // Says that this end does not use an option.
inline constexpr std::uint8_t kTelnetWill = 0xFB;  // Offers to use an option.
inline constexpr std::uint8_t kTelnetSb = 0xFA;    // Starts a subnegotiation.
inline constexpr std::uint8_t kTelnetNop = 0xF1;   // Does nothing.
inline constexpr std::uint8_t kTelnetSe = 0xF0;    // Ends a subnegotiation.

// The options this program knows: binary transmission (RFC 856), echo (RFC 857), suppress go
// ahead (RFC 858) and COM port control (RFC 2217).
inline constexpr std::uint8_t kTelnetBinary = 0;
inline constexpr std::uint8_t kTelnetEcho = 1;
inline constexpr std::uint8_t kTelnetSuppressGoAhead = 3;
inline constexpr std::uint8_t kTelnetComPort = 44;

// The most bytes of one subnegotiation after its option that the decoder keeps: far more than any
// answer of RFC 2217 takes (5), and room for a gateway's signature text.
inline constexpr std::size_t kMaxSubnegotiation = 256;

enum class TTelnetEventKind : std::uint8_t {
  Negotiation,     // IAC DO, DONT, WILL or WONT and an option.
  Command,         // IAC and any other command byte (NOP, BRK, AYT, ...), outside a
                   // subnegotiation.
  Subnegotiation,  // IAC SB, an option, its parameters, IAC SE.
};

// One command found in the stream.
struct TTelnetEvent {
  TTelnetEventKind Kind = TTelnetEventKind::Command;
  std::uint8_t Verb = 0;    // Negotiation: kTelnetDo, ...; Command: the command byte;
                            // Subnegotiation: kTelnetSb.
  std::uint8_t Option = 0;  // Negotiation, Subnegotiation.
  // Subnegotiation: the bytes after the option, a doubled 0xFF taken once; at most
  // kMaxSubnegotiation.
  std::vector<std::uint8_t> Parameters;
  // Subnegotiation: not whole, as it was longer than kMaxSubnegotiation or broken off by another
  // command; not to be acted on.
  bool Cut = false;

  friend bool operator==(const TTelnetEvent&, const TTelnetEvent&) = default;
};

// Reads the stream a Telnet server sends, piece by piece: a command may be split anywhere.
class TTelnetDecoder {
 public:
  using TEventHandler = std::function<void(const TTelnetEvent&)>;

  // Takes "bytes", the next piece of the stream: appends its data bytes to "data" and hands each
  // command to "onEvent" as it ends, in the order of the stream. "onEvent" may call SetBinary,
  // which then holds for the bytes after that command.
  void Feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
            const TEventHandler& onEvent);

  // Whether the server sends binary data (both ends agreed on "WILL BINARY"); until then a NUL
  // after a CR is dropped, as the network virtual terminal sends a lone CR as CR NUL.
  void SetBinary(bool binary);
  bool Binary() const { return binary_; }

  // How many bytes of a command the decoder holds: at most kMaxSubnegotiation.
  std::size_t Held() const { return parameters_.size(); }

 private:
  enum class TState : std::uint8_t {
    Data,           // Between commands.
    Command,        // After IAC.
    Option,         // After IAC and DO, DONT, WILL or WONT.
    SubOption,      // After IAC SB.
    SubParameters,  // In a subnegotiation, after its option.
    SubCommand,     // In a subnegotiation, after IAC.
  };

  void TakeData(std::uint8_t byte, std::vector<std::uint8_t>& data);
  void TakeCommand(std::uint8_t byte, const TEventHandler& onEvent);
  void TakeSubnegotiation(std::uint8_t byte, const TEventHandler& onEvent);
  void EndSubnegotiation(bool cut, const TEventHandler& onEvent);

  TState state_ = TState::Data;
  bool binary_ = false;
  bool afterCr_ = false;     // The last data byte was a CR, outside binary mode.
  std::uint8_t verb_ = 0;    // Option: the verb before it.
  std::uint8_t option_ = 0;  // SubParameters, SubCommand: the subnegotiation's option.
  bool cut_ = false;         // SubParameters, SubCommand: bytes were dropped.
  std::vector<std::uint8_t> parameters_;
};

// Appends "data" to "out" as the stream carries it: each 0xFF doubled and, unless "binary", each
// CR followed by a NUL.
void AppendTelnetData(std::span<const std::uint8_t> data, bool binary,
                      std::vector<std::uint8_t>& out);

// Appends the negotiation "verb" (kTelnetDo, ...) of "option" to "out".
void AppendTelnetNegotiation(std::uint8_t verb, std::uint8_t option,
                             std::vector<std::uint8_t>& out);

// Appends the command "command" (kTelnetNop, ...; not IAC, which would be a data byte) to "out".
void AppendTelnetCommand(std::uint8_t command, std::vector<std::uint8_t>& out);

// Appends the subnegotiation of "option" with "parameters" to "out", each 0xFF in them doubled.
void AppendTelnetSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> parameters,
                                std::vector<std::uint8_t>& out);
