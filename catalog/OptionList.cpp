/*
 * Builds owned vectors from the header's visiting templates, copying each view so the result
 * outlives "text" or "options".
 */
#include "catalog/OptionList.h"

std::vector<std::string> Split(std::string_view text, std::string_view delimiter) {
  std::vector<std::string> pieces;
  ForEachPiece(text, delimiter, [&pieces](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  });
  return pieces;
}

std::vector<TOptionItem> ReadOptionItems(std::string_view options) {
  std::vector<TOptionItem> items;
  ForEachOptionItem(options, [&items](const TOptionItemView& item) {
    items.push_back({std::string(item.ValueText), item.Value, std::string(item.Label)});
    return true;
  });
  return items;
}
