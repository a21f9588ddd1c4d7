#pragma once

// The worked example that the tests share, written out once: CTRL_POSITION with the values its
// editors start with (channel 0, action 1 = UP/ON), the default host "FF FF 00" and slave
// "05 00 02". Worked out by hand from the frame layout: the message code 80, the length code 0D,
// the constant 05, the host and the slave last byte first, then one byte per parameter; every
// byte inverted (0xFF minus the byte); the inverted bytes add up to 0x085D.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kWorkedCommand[] = "CTRL_POSITION";
// Codes, the constant, host FF FF 00 as 00 FF FF, slave 05 00 02 as 02 00 05, parameters 00 01.
inline constexpr char kWorkedRaw[] = "80 0D 05 00 FF FF 02 00 05 00 01";
inline constexpr char kWorkedActual[] = "7F F2 FA FF 00 00 FD FF FA FF FE";
inline constexpr char kWorkedChecksum[] = "08 5D";
inline constexpr char kWorkedDataToSend[] = "7F F2 FA FF 00 00 FD FF FA FF FE 08 5D";
inline constexpr char kWorkedLoxone[] = R"(\x7F\xF2\xFA\xFF\x00\x00\xFD\xFF\xFA\xFF\xFE\x08\x5D)";

// The data to send byte by byte.
inline const std::vector<std::uint8_t> kWorkedBytes = {0x7F, 0xF2, 0xFA, 0xFF, 0x00, 0x00, 0xFD,
                                                       0xFF, 0xFA, 0xFF, 0xFE, 0x08, 0x5D};

// The result area's six lines, as the window shows them.
inline const std::vector<std::string> kWorkedLines = {
    "              Cmd  |Re|Host    |Slave   |Param",
    std::string("Raw Data:     ") + kWorkedRaw,
    std::string("Actual Data:  ") + kWorkedActual,
    std::string("Checksum:     ") + kWorkedChecksum,
    std::string("Data to send: ") + kWorkedDataToSend,
    std::string("Loxone:       ") + kWorkedLoxone,
};

// The same lines as "brelvik-frame encode" prints them, each ended by a line feed.
inline const std::string kWorkedBlock = [] {
  std::string block;
  for (const std::string& line : kWorkedLines) block += line + '\n';
  return block;
}();
