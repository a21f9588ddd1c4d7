#pragma once

#include <cstdint>
#include <string_view>

#include "catalog/TListCommands.h"

// The parameter that picks one of the transmitter's channels, which every built-in command but
// the two of the dry contacts starts with: its name and the channels it drives.
struct TChannelParameter {
  std::string_view Name;
  std::int32_t First = 0;
  std::int32_t Last = 0;
};
inline constexpr TChannelParameter kChannelParameter = {"RTS channel selection", 0, 15};

// Appends the fifteen commands of the transmitter to "commands", in catalogue order, after
// whatever the list already holds.
void AddBuiltInCommands(TListCommands& commands);
