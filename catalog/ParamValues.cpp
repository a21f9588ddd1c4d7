/*
 * Answers which values a parameter takes from its TProperty alone, reading a LIST parameter's
 * option list afresh on each call.
 */
#include "catalog/ParamValues.h"

#include <algorithm>
#include <vector>

#include "catalog/NumberText.h"
#include "catalog/OptionList.h"
#include "catalog/TextCompare.h"

std::int32_t BringWithinBounds(std::int64_t value, std::int32_t min, std::int32_t max) {
  // When the bounds do not count, as with Min = Max = 0, only the 32-bit clamp applies. When they
  // count, max > min meets std::clamp's precondition.
  if (BoundsCount(min, max))
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, min, max));
  return ClampToInt32(value);
}

std::optional<std::int32_t> StartValue(const TProperty& property) {
  if (property.Type == kTypeInteger) return property.Default;
  if (property.Type != kTypeList) return std::nullopt;
  const std::vector<TOptionItem> items = ReadOptionItems(property.Options);
  // For a LIST parameter, Default numbers an item: CTRL_POSITION's Action, with Default 0, starts
  // on value 1.
  if (property.Default < 0 || static_cast<std::size_t>(property.Default) >= items.size()) {
    return std::nullopt;
  }
  return items[static_cast<std::size_t>(property.Default)].Value;
}

bool IsAllowedValue(const TProperty& property, std::int64_t value) {
  if (property.Type == kTypeInteger) {
    return !BoundsCount(property.Min, property.Max) ||
           (value >= property.Min && value <= property.Max);
  }
  return OptionLabel(property, value).has_value();
}

std::optional<std::string> OptionLabel(const TProperty& property, std::int64_t value) {
  if (property.Type != kTypeList) return std::nullopt;
  std::optional<std::string> label;
  ForEachOptionItem(property.Options, [&](const TOptionItemView& item) {
    if (item.Value == value) label = std::string(item.Label);
    // Returning false once a label is found stops the walk at the first matching option.
    return !label;
  });
  return label;
}

std::optional<std::int64_t> ReadParamValue(const TProperty& property, std::string_view text) {
  // A number is tried first, so an option label that itself reads as a number is taken as that
  // number.
  if (const std::optional<std::int64_t> number = ReadCommandLineValue(text)) return number;
  if (property.Type != kTypeList) return std::nullopt;
  std::optional<std::int64_t> value;
  ForEachOptionItem(property.Options, [&](const TOptionItemView& item) {
    if (EqualsIgnoringCase(item.Label, text)) value = item.Value;
    return !value;
  });
  return value;
}
