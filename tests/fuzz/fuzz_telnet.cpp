// Fuzzes the Telnet stream and COM port control (RFC 2217) that a gateway on the network speaks.
// The first byte picks one of two runs:
//
// - What a gateway may send, any bytes at all, fed in pieces of fuzzed sizes to a decoder and to a
//   session of TRfc2217Protocol: the decoder never holds more than kMaxSubnegotiation bytes, no
//   subnegotiation is longer, the pieces read as the whole does, the data is never more than the
//   bytes, and the session answers no more than it was told, whatever it is told.
// - A stream made of fuzzed data and commands by the encoder, binary or not, fed in pieces: every
//   data byte comes out exactly once and in order, and every command as it went in.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "port/Rfc2217Protocol.h"
#include "port/TelnetStream.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct TDecoded {
  Bytes Data;
  std::vector<TTelnetEvent> Events;
};

// The sizes of the pieces to feed a stream in, from "input": up to 64 of 1 to 64 bytes each; the
// rest of a stream goes whole after the last.
std::vector<std::size_t> PieceSizes(FuzzedDataProvider& input) {
  std::vector<std::size_t> sizes;
  const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 64);
  for (std::size_t i = 0; i < count && input.remaining_bytes() > 0; ++i) {
    sizes.push_back(input.ConsumeIntegralInRange<std::size_t>(1, 64));
  }
  return sizes;
}

// Hands "stream" to "feed" in pieces of "sizes".
template <typename Feed>
void InPieces(const Bytes& stream, const std::vector<std::size_t>& sizes, Feed feed) {
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size(); ++i) {
    const std::size_t piece =
        i < sizes.size() ? std::min(sizes[i], stream.size() - at) : stream.size() - at;
    feed(std::span(stream).subspan(at, piece));
    at += piece;
  }
}

// Feeds "stream" to a decoder in pieces of "sizes", checking after each that the decoder holds no
// more than it may.
TDecoded DecodeInPieces(const Bytes& stream, bool binary, const std::vector<std::size_t>& sizes) {
  TTelnetDecoder decoder;
  decoder.SetBinary(binary);
  TDecoded decoded;
  const auto take = [&decoded](const TTelnetEvent& event) {
    FUZZ_CHECK(event.Parameters.size() <= kMaxSubnegotiation);
    decoded.Events.push_back(event);
  };
  InPieces(stream, sizes, [&](std::span<const std::uint8_t> piece) {
    decoder.Feed(piece, decoded.Data, take);
    FUZZ_CHECK(decoder.Held() <= kMaxSubnegotiation);
  });
  return decoded;
}

void FuzzGatewayBytes(FuzzedDataProvider& input) {
  const bool binary = input.ConsumeBool();
  const std::vector<std::size_t> sizes = PieceSizes(input);
  const Bytes stream = input.ConsumeRemainingBytes<std::uint8_t>();
  TTelnetDecoder whole;
  whole.SetBinary(binary);
  TDecoded once;
  whole.Feed(stream, once.Data,
             [&once](const TTelnetEvent& event) { once.Events.push_back(event); });
  FUZZ_CHECK(whole.Held() <= kMaxSubnegotiation);
  FUZZ_CHECK(once.Data.size() <= stream.size());

  const TDecoded inPieces = DecodeInPieces(stream, binary, sizes);
  FUZZ_CHECK(inPieces.Data == once.Data);
  FUZZ_CHECK(inPieces.Events == once.Events);

  // A session told all of it answers each negotiation at most once, with three bytes, besides
  // what opens it and the settings, asked for once.
  TRfc2217Protocol protocol;
  Bytes out;
  protocol.Start(out);
  Bytes data;
  InPieces(stream, sizes,
           [&](std::span<const std::uint8_t> piece) { protocol.Receive(piece, data, out); });
  std::size_t negotiations = 0;
  for (const TTelnetEvent& event : once.Events) {
    negotiations += event.Kind == TTelnetEventKind::Negotiation;
  }
  constexpr std::size_t kStartAndSettings = 9 + 10 + 4 * 7;
  FUZZ_CHECK(out.size() <= kStartAndSettings + 3 * negotiations);
  FUZZ_CHECK(data.size() <= stream.size());
  FUZZ_CHECK((protocol.State() == TNegotiationState::Failed) == protocol.Failure().has_value());
}

// The byte of a command that is neither data (IAC), a negotiation nor a subnegotiation.
std::uint8_t OtherCommand(std::uint8_t byte) {
  if (byte == kTelnetIac || byte == kTelnetSb || byte == kTelnetDo || byte == kTelnetDont ||
      byte == kTelnetWill || byte == kTelnetWont) {
    return kTelnetNop;
  }
  return byte;
}

void FuzzRoundTrip(FuzzedDataProvider& input) {
  const bool binary = input.ConsumeBool();
  Bytes stream;
  TDecoded expected;
  const std::size_t items = input.ConsumeIntegralInRange<std::size_t>(0, 32);
  for (std::size_t i = 0; i < items && input.remaining_bytes() > 0; ++i) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: {
        const Bytes data =
            input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 64));
        AppendTelnetData(data, binary, stream);
        expected.Data.insert(expected.Data.end(), data.begin(), data.end());
        break;
      }
      case 1: {
        const std::uint8_t verbs[] = {kTelnetDo, kTelnetDont, kTelnetWill, kTelnetWont};
        const std::uint8_t verb = verbs[input.ConsumeIntegralInRange<std::size_t>(0, 3)];
        const auto option = input.ConsumeIntegral<std::uint8_t>();
        AppendTelnetNegotiation(verb, option, stream);
        expected.Events.push_back({TTelnetEventKind::Negotiation, verb, option, {}, false});
        break;
      }
      case 2: {
        const std::uint8_t command = OtherCommand(input.ConsumeIntegral<std::uint8_t>());
        AppendTelnetCommand(command, stream);
        expected.Events.push_back({TTelnetEventKind::Command, command, 0, {}, false});
        break;
      }
      default: {
        const auto option = input.ConsumeIntegral<std::uint8_t>();
        const Bytes parameters = input.ConsumeBytes<std::uint8_t>(
            input.ConsumeIntegralInRange<std::size_t>(0, kMaxSubnegotiation));
        AppendTelnetSubnegotiation(option, parameters, stream);
        expected.Events.push_back(
            {TTelnetEventKind::Subnegotiation, kTelnetSb, option, parameters, false});
        break;
      }
    }
  }
  const TDecoded decoded = DecodeInPieces(stream, binary, PieceSizes(input));
  FUZZ_CHECK(decoded.Data == expected.Data);
  FUZZ_CHECK(decoded.Events == expected.Events);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    FuzzGatewayBytes(input);
  } else {
    FuzzRoundTrip(input);
  }
  return 0;
}
