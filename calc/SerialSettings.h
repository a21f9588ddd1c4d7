#pragma once

// The settings of the serial line to the transmitter, in one place for the device template, the
// command line and the windows: the baud rate, 8 data bits, the parity and the stop bits. The
// transmitter and whatever talks to it on the bus must use the same.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The baud rates that the RS485 Extension offers, in rising order: those a template, the command
// line and the windows take.
inline constexpr std::array<std::int32_t, 8> kLoxoneBaudRates = {1200,  2400,  4800,  9600,
                                                                 19200, 38400, 57600, 115200};
inline constexpr std::int32_t kDefaultBaudRate = 9600;

// Every character carries 8 data bits: the frames are bytes.
inline constexpr std::int32_t kDataBits = 8;

// The parity of the serial line, by the number a template writes for it.
enum class TParity : std::uint8_t { None = 0, Even = 1, Odd = 2 };

// The stop bits of the serial line, by the number a template writes for them.
enum class TStopBits : std::uint8_t { One = 0, Two = 1 };

// The names of the parities and of the stop bits as the command line takes them, in the order of
// TParity and TStopBits.
inline constexpr std::array<std::string_view, 3> kParityNames = {"none", "even", "odd"};
inline constexpr std::array<std::string_view, 2> kStopBitsNames = {"1", "2"};

// One serial line's settings; by default 9600 8N1.
struct TSerialSettings {
  std::int32_t BaudRate = kDefaultBaudRate;
  TParity Parity = TParity::None;
  TStopBits StopBits = TStopBits::One;

  friend bool operator==(const TSerialSettings&, const TSerialSettings&) = default;
};

// Whether "rate" is one of kLoxoneBaudRates.
bool IsLoxoneBaudRate(std::int32_t rate);

// Returns the name of "parity" or "stopBits" as kParityNames and kStopBitsNames have it.
std::string_view ParityName(TParity parity);
std::string_view StopBitsName(TStopBits stopBits);

// Returns the parity or the stop bits that "name" names, letter case ignored, or none.
std::optional<TParity> ParityOfName(std::string_view name);
std::optional<TStopBits> StopBitsOfName(std::string_view name);

// Returns "settings" as installers write them: "9600 8N1", "19200 8E2".
std::string SerialSettingsText(const TSerialSettings& settings);

// Returns how many bits one character takes on the line with "settings": the start bit, the data
// bits, a parity bit unless the parity is none, and the stop bits.
std::int32_t CharacterBits(const TSerialSettings& settings);

// Returns how long "bits" bits take on the line at "baudRate" (above 0), rounded up to whole
// microseconds.
std::chrono::microseconds BitsTime(std::int64_t bits, std::int32_t baudRate);

// Returns how long "count" bytes take on the line with "settings", character after character.
std::chrono::microseconds TransmitTime(const TSerialSettings& settings, std::size_t count);
