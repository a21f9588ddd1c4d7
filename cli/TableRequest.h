#pragma once

// What "brelvik-frame table" is asked for, as its options give it: the request that the command
// (cli/TableCommand.h) makes a table of and the formats (cli/TableFormats.h) write.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/FrameCalc.h"

// The format of a table without --format, one of TableFormats().
inline constexpr char kDefaultTableFormat[] = "csv";

// What "table" was asked for; an option of one format or some is none when it was not given.
struct TTableRequest {
  std::vector<std::string> Names;                  // Message names; none for every command.
  std::string Host = std::string(kDefaultHost);    // Host address text, passed on as given.
  std::string Slave = std::string(kDefaultSlave);  // Slave address text, passed on as given.
  std::vector<std::string> Sets;                   // "PARAM=VALUES" texts, in the order given.
  std::string Format = kDefaultTableFormat;        // The name of one of TableFormats().
  std::optional<std::string> Delimiter;            // csv: the field separator; a comma without.
  std::optional<std::string> ChannelNames;         // The path of the channel-names file, if any.
  // The settings of the templates, as typed: the title (the default one without) of either, the
  // gateway's address of a Virtual Output, the serial line of the RS485 Extension (9600 8N1
  // without).
  std::optional<std::string> Title;
  std::optional<std::string> Address;
  std::optional<std::int32_t> Baud;
  std::optional<std::string> Parity;    // One of kParityNames.
  std::optional<std::string> StopBits;  // One of kStopBitsNames.
};
