/*
 * Writes the labelled lines of a result block and recognises them when read back: LabelLine pads a
 * label out to the value column, and ReadResultLine tests the column titles first and then each
 * label of kLabels, reporting where the value starts.
 */
#include "calc/ResultBlock.h"

#include <algorithm>
#include <array>
#include <utility>

#include "catalog/TextCompare.h"

namespace {

// The labelled lines of a result block, in their order.
constexpr std::array<std::pair<TResultLine, std::string_view>, 5> kLabels = {{
    {TResultLine::Raw, kRawLabel},
    {TResultLine::Actual, kActualLabel},
    {TResultLine::Checksum, kChecksumLabel},
    {TResultLine::DataToSend, kDataToSendLabel},
    {TResultLine::Loxone, kLoxoneLabel},
}};

}  // namespace

std::string LabelLine(std::string_view label, std::string_view value) {
  // "Data to send:" has 13 characters, so the width is max(14, 14) = 14; a label of 14 characters
  // would get width 15, keeping one blank.
  const std::size_t width = std::max(kLabelWidth, label.size() + 1);
  std::string line;
  line.reserve(width + value.size());
  line.append(label);
  line.resize(width, ' ');
  line.append(value);
  return line;
}

TResultLineMatch ReadResultLine(std::string_view line) {
  // An all-blank line makes find_first_not_of return npos; clamping to the size leaves "rest"
  // empty, so nothing matches.
  const std::size_t at = std::min(line.find_first_not_of(" \t"), line.size());
  const std::string_view rest = line.substr(at);
  const std::string_view titles = kHeaderLine.substr(kHeaderLine.find_first_not_of(' '));
  if (rest.starts_with(titles)) return {TResultLine::Header, at + titles.size()};
  for (const auto& [kind, label] : kLabels) {
    if (rest.size() >= label.size() && EqualsIgnoringCase(rest.substr(0, label.size()), label)) {
      return {kind, at + label.size()};
    }
  }
  return {};
}
