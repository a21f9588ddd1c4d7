/*
 * Maps serial settings to and from their names and their installer text, and works out how long
 * bits take on the line. Names are found by index in kParityNames and kStopBitsNames, whose order
 * matches the numbers of TParity and TStopBits; TransmitTime multiplies the bits of one character
 * by the byte count and hands the total to BitsTime.
 */
#include "calc/SerialSettings.h"

#include <algorithm>

#include "catalog/TextCompare.h"

namespace {

// A start bit opens every character.
constexpr std::int32_t kStartBits = 1;

// Returns the index of the name in "names" that "name" equals, letter case ignored, or none.
template <std::size_t N>
std::optional<std::size_t> IndexOfName(const std::array<std::string_view, N>& names,
                                       std::string_view name) {
  // A linear search with letter case ignored; the first matching name wins.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (EqualsIgnoringCase(names[i], name)) return i;
  }
  return std::nullopt;
}

}  // namespace

bool IsLoxoneBaudRate(std::int32_t rate) {
  return std::ranges::find(kLoxoneBaudRates, rate) != kLoxoneBaudRates.end();
}

std::string_view ParityName(TParity parity) {
  // The enumerator's number is the index: Even, 1, gives "even".
  return kParityNames[static_cast<std::size_t>(parity)];
}

std::string_view StopBitsName(TStopBits stopBits) {
  return kStopBitsNames[static_cast<std::size_t>(stopBits)];
}

std::optional<TParity> ParityOfName(std::string_view name) {
  const std::optional<std::size_t> index = IndexOfName(kParityNames, name);
  if (!index) return std::nullopt;
  return static_cast<TParity>(*index);
}

std::optional<TStopBits> StopBitsOfName(std::string_view name) {
  const std::optional<std::size_t> index = IndexOfName(kStopBitsNames, name);
  if (!index) return std::nullopt;
  return static_cast<TStopBits>(*index);
}

std::string SerialSettingsText(const TSerialSettings& settings) {
  // The letters are in the order of TParity: 19200, Even, Two gives "19200 8E2".
  constexpr char kParityLetters[] = {'N', 'E', 'O'};
  std::string text = std::to_string(settings.BaudRate) + ' ' + std::to_string(kDataBits);
  text += kParityLetters[static_cast<std::size_t>(settings.Parity)];
  text += StopBitsName(settings.StopBits);
  return text;
}

std::int32_t CharacterBits(const TSerialSettings& settings) {
  // For 9600 8N1: 1 start + 8 data + 0 parity + 1 stop = 10 bits.
  const std::int32_t parityBits = settings.Parity == TParity::None ? 0 : 1;
  const std::int32_t stopBits = settings.StopBits == TStopBits::One ? 1 : 2;
  return kStartBits + kDataBits + parityBits + stopBits;
}

std::chrono::microseconds BitsTime(std::int64_t bits, std::int32_t baudRate) {
  constexpr std::int64_t kMicrosecondsPerSecond = 1000000;
  // Holding the rate at 1 or more keeps a zero or negative rate from dividing by zero; adding rate
  // - 1 rounds up: 10 bits at 9600 gives 10,009,599 / 9600 = 1042 µs.
  const std::int64_t rate = std::max<std::int64_t>(baudRate, 1);
  return std::chrono::microseconds((bits * kMicrosecondsPerSecond + rate - 1) / rate);
}

std::chrono::microseconds TransmitTime(const TSerialSettings& settings, std::size_t count) {
  // Five bytes at 9600 8N1 take 50 bits, (50,000,000 + 9599) / 9600 = 5209 µs.
  return BitsTime(static_cast<std::int64_t>(count) * CharacterBits(settings), settings.BaudRate);
}
