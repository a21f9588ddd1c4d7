#pragma once

// Trimming of texts, each helper named after what it takes off both ends.

#include <string_view>

// Returns "text" without the blanks and tabs at either end.
constexpr std::string_view TrimBlanksAndTabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Returns "text" without the blanks and control characters (every byte up to 0x20) at either
// end.
constexpr std::string_view TrimSpacesAndControls(std::string_view text) {
  const auto isSpaceOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isSpaceOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpaceOrControl(text.back())) text.remove_suffix(1);
  return text;
}
