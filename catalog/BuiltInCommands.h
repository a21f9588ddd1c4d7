#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "catalog/TListCommands.h"
#include "catalog/TProperty.h"

// The categories of the built-in commands, as TCommand::Category holds them.
inline constexpr std::string_view kSettingCategory = "Setting";
inline constexpr std::string_view kControlCategory = "Control";
inline constexpr std::string_view kStatusCategory = "Status";

// The parameter that picks one of the transmitter's channels, which every built-in command but
// the two of the dry contacts starts with: its name and the channels it drives.
struct TChannelParameter {
  std::string_view Name;
  std::int32_t First = 0;
  std::int32_t Last = 0;
};
inline constexpr TChannelParameter kChannelParameter = {"RTS channel selection", 0, 15};

// The number of channels, numbered as the channel parameter counts them.
static_assert(kChannelParameter.First >= 0 && kChannelParameter.Last >= kChannelParameter.First);
inline constexpr std::size_t kChannelCount = static_cast<std::size_t>(kChannelParameter.Last) -
                                             static_cast<std::size_t>(kChannelParameter.First) + 1;

// Whether "property" is the channel parameter, known by its name.
inline bool IsChannelParameter(const TProperty& property) {
  return property.Name == kChannelParameter.Name;
}

// Returns where "channel" stands among the channels, counted from 0 for kChannelParameter.First;
// nothing for a number of no channel.
constexpr std::optional<std::size_t> ChannelIndex(std::int32_t channel) {
  if (channel < kChannelParameter.First || channel > kChannelParameter.Last) return std::nullopt;
  return static_cast<std::size_t>(channel - kChannelParameter.First);
}

// Returns the channel that stands at "index" (below kChannelCount) among the channels: the
// inverse of ChannelIndex.
constexpr std::int32_t ChannelNumber(std::size_t index) {
  return kChannelParameter.First + static_cast<std::int32_t>(index);
}

// Appends the fifteen commands of the transmitter to "commands", in catalogue order, after
// whatever the list already holds.
void AddBuiltInCommands(TListCommands& commands);
