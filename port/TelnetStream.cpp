/*
 * Decodes a Telnet stream with a state machine and encodes data, negotiations, commands and
 * subnegotiations for sending. Feed copies each run of data up to the next IAC, then steps through
 * command bytes by state_, which persists between calls so that a command split across pieces
 * resumes where it stopped. Data bytes go through TakeData, which drops the NUL of a CR NUL
 * outside binary mode; subnegotiation bytes collect in parameters_ up to kMaxSubnegotiation.
 */
#include "port/TelnetStream.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kNul = 0x00;

bool IsNegotiationVerb(std::uint8_t byte) {
  return byte == kTelnetDo || byte == kTelnetDont || byte == kTelnetWill || byte == kTelnetWont;
}

}  // namespace

void TTelnetDecoder::Feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
                          const TEventHandler& onEvent) {
  auto at = bytes.begin();
  while (at != bytes.end()) {
    if (state_ == TState::Data) {
      // The data up to the next IAC in one go.
      const auto command = std::find(at, bytes.end(), kTelnetIac);
      // In binary mode no byte is dropped, so the run is copied whole; otherwise each byte must
      // pass the CR NUL check.
      if (binary_) {
        data.insert(data.end(), at, command);
      } else {
        for (auto byte = at; byte != command; ++byte) TakeData(*byte, data);
      }
      at = command;
      // A piece ending in data leaves state_ at Data for the next Feed.
      if (at == bytes.end()) break;
      state_ = TState::Command;
      ++at;
      continue;
    }
    const std::uint8_t byte = *at++;
    switch (state_) {
      case TState::Command:
        // IAC IAC is one data byte 0xFF; since it is not a CR, TakeData also clears afterCr_.
        if (byte == kTelnetIac) {
          TakeData(byte, data);
          state_ = TState::Data;
        } else {
          TakeCommand(byte, onEvent);
        }
        break;
      case TState::Option:
        state_ = TState::Data;
        onEvent(TTelnetEvent{TTelnetEventKind::Negotiation, verb_, byte, {}, false});
        break;
      case TState::SubOption:
        option_ = byte;
        state_ = TState::SubParameters;
        break;
      case TState::SubParameters:
      case TState::SubCommand:
        TakeSubnegotiation(byte, onEvent);
        break;
      // Data is handled before the switch and never reaches it.
      case TState::Data:
        break;
    }
  }
}

void TTelnetDecoder::SetBinary(bool binary) {
  binary_ = binary;
  // Cleared so that a CR seen before the switch does not swallow a NUL that comes after it.
  afterCr_ = false;
}

void TTelnetDecoder::TakeData(std::uint8_t byte, std::vector<std::uint8_t>& data) {
  // CR NUL yields CR alone; CR LF keeps both bytes, as only a NUL is dropped.
  if (afterCr_ && byte == kNul) {
    afterCr_ = false;
    return;
  }
  // Never set in binary mode, so there a NUL after a CR is kept.
  afterCr_ = !binary_ && byte == kCr;
  data.push_back(byte);
}

// The byte after an IAC outside a subnegotiation, other than a second IAC.
void TTelnetDecoder::TakeCommand(std::uint8_t byte, const TEventHandler& onEvent) {
  if (IsNegotiationVerb(byte)) {
    verb_ = byte;
    state_ = TState::Option;
  } else if (byte == kTelnetSb) {
    parameters_.clear();
    cut_ = false;
    state_ = TState::SubOption;
  } else {
    state_ = TState::Data;
    onEvent(TTelnetEvent{TTelnetEventKind::Command, byte, 0, {}, false});
  }
}

// A byte of a subnegotiation after its option. An IAC followed by anything but IAC or SE breaks
// the subnegotiation off, and is a command of its own.
void TTelnetDecoder::TakeSubnegotiation(std::uint8_t byte, const TEventHandler& onEvent) {
  if (state_ == TState::SubParameters && byte == kTelnetIac) {
    state_ = TState::SubCommand;
    return;
  }
  // IAC SE ends the subnegotiation whole; IAC and any other byte hands it on marked cut, then
  // takes that byte as a command, e.g. IAC DO starts a negotiation.
  if (state_ == TState::SubCommand && byte != kTelnetIac) {
    EndSubnegotiation(byte != kTelnetSe, onEvent);
    if (byte != kTelnetSe) TakeCommand(byte, onEvent);
    return;
  }
  // Reached for an ordinary byte or the second IAC of IAC IAC, which is stored as a single 0xFF.
  state_ = TState::SubParameters;
  if (parameters_.size() < kMaxSubnegotiation) {
    parameters_.push_back(byte);
  } else {
    // Bytes past the limit are counted only as a flag, keeping parameters_ bounded.
    cut_ = true;
  }
}

void TTelnetDecoder::EndSubnegotiation(bool cut, const TEventHandler& onEvent) {
  state_ = TState::Data;
  // The event is copied before parameters_ is cleared, so the handler sees the bytes, and state_
  // is Data already, so a SetBinary from the handler holds for what follows.
  TTelnetEvent event{TTelnetEventKind::Subnegotiation, kTelnetSb, option_, parameters_,
                     cut || cut_};
  parameters_.clear();
  onEvent(event);
}

void AppendTelnetData(std::span<const std::uint8_t> data, bool binary,
                      std::vector<std::uint8_t>& out) {
  for (const std::uint8_t byte : data) {
    out.push_back(byte);
    if (byte == kTelnetIac) out.push_back(kTelnetIac);
    // For example 0xFF 0x0D outside binary becomes FF FF 0D 00.
    if (byte == kCr && !binary) out.push_back(kNul);
  }
}

void AppendTelnetNegotiation(std::uint8_t verb, std::uint8_t option,
                             std::vector<std::uint8_t>& out) {
  out.insert(out.end(), {kTelnetIac, verb, option});
}

void AppendTelnetCommand(std::uint8_t command, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), {kTelnetIac, command});
}

void AppendTelnetSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> parameters,
                                std::vector<std::uint8_t>& out) {
  out.insert(out.end(), {kTelnetIac, kTelnetSb, option});
  // Encoded as binary, so a CR among the parameters gets no NUL, while each 0xFF is still doubled.
  AppendTelnetData(parameters, true, out);
  out.insert(out.end(), {kTelnetIac, kTelnetSe});
}
