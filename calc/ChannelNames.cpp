#include "calc/ChannelNames.h"

#include <algorithm>
#include <limits>

#include "calc/FrameTable.h"
#include "calc/Utf8Text.h"
#include "catalog/TextTrim.h"

namespace {

// Reads a channel number of decimal digits, held at the int32 limit; nothing for any other text.
std::optional<std::int32_t> ReadChannelNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value =
        std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(value);
}

// Reads one line of a names file, numbered "lineNumber", into "names"; "namedOn" holds the line
// that named each channel, 0 for none yet. Returns why the line is refused, if it is.
std::optional<TNamesError> ReadNameLine(std::string_view line, std::size_t lineNumber,
                                        TChannelNames& names,
                                        std::array<std::size_t, kChannelCount>& namedOn) {
  const std::string_view trimmed = TrimBlanksAndTabs(line);
  TNamesError error;
  error.Line = lineNumber;
  if (trimmed.empty() || trimmed.front() == '#') {
    // Left out, but still text: a file with bytes of another encoding is refused wherever they are.
    const std::optional<TCharacterError> notUtf8 = CheckUtf8(line);
    if (!notUtf8) return std::nullopt;
    error.Fault = TNamesFault::LineNotUtf8;
    error.Character = *notUtf8;
    return error;
  }
  // Looked for before trimming: a tab that ends the line may be the separator of an empty name.
  const std::string_view text = line.substr(line.find_first_not_of(" \t"));
  const std::size_t separator = text.find_first_of(",\t");
  if (separator == std::string_view::npos) {
    error.Text = trimmed;
    return error;
  }
  const std::string_view number = TrimBlanksAndTabs(text.substr(0, separator));
  const std::optional<std::int32_t> channel = ReadChannelNumber(number);
  const std::optional<std::size_t> at = channel ? ChannelIndex(*channel) : std::nullopt;
  if (!at) {
    error.Fault = channel ? TNamesFault::ChannelOutOfRange : TNamesFault::NotAChannelNumber;
    error.Text = number;
    return error;
  }
  error.Channel = *channel;
  const std::size_t index = *at;
  if (namedOn[index] != 0) {
    error.Fault = TNamesFault::ChannelTwice;
    error.EarlierLine = namedOn[index];
    return error;
  }
  const std::string_view name = TrimChannelName(text.substr(separator + 1));
  if (name.empty()) {
    error.Fault = TNamesFault::EmptyName;
    return error;
  }
  if (std::optional<TNamesError> refused = CheckChannelName(*channel, name)) {
    refused->Line = lineNumber;
    return refused;
  }
  names[index] = name;
  namedOn[index] = lineNumber;
  return std::nullopt;
}

// Whether "text" is UTF-16 rather than UTF-8: it starts with the byte-order mark of UTF-16, in
// either byte order, or one of its first two bytes is zero and the other not, as when a character
// of ASCII is written in two bytes.
bool IsUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  return text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
}

}  // namespace

std::string_view TrimChannelName(std::string_view name) { return TrimBlanksAndTabs(name); }

std::optional<TNamesError> CheckChannelName(std::int32_t channel, std::string_view name) {
  name = TrimChannelName(name);
  TNamesError error;
  error.Channel = channel;
  if (const std::optional<TCharacterError> character = CheckCharacters(name)) {
    error.Fault = TNamesFault::Characters;
    error.Character = *character;
    return error;
  }
  error.Characters = CharacterCount(name);
  if (error.Characters <= kMaxChannelNameCharacters) return std::nullopt;
  error.Fault = TNamesFault::NameTooLong;
  return error;
}

TChannelNamesReading ReadChannelNames(std::string_view text) {
  TChannelNamesReading reading;
  if (text.size() > kMaxChannelNamesBytes) {
    reading.Error = TNamesError{};
    reading.Error->Fault = TNamesFault::TooLarge;
    return reading;
  }
  if (IsUtf16(text)) {
    reading.Error = TNamesError{};
    reading.Error->Fault = TNamesFault::Utf16;
    return reading;
  }
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  std::array<std::size_t, kChannelCount> namedOn{};
  for (std::size_t lineNumber = 1; !text.empty(); ++lineNumber) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    reading.Error = ReadNameLine(line, lineNumber, reading.Names, namedOn);
    if (reading.Error) {
      reading.Names = {};
      return reading;
    }
  }
  return reading;
}

std::string ChannelNamesText(const TChannelNames& names) {
  std::string text = "# Channel names: the channel (" + std::to_string(kChannelParameter.First) +
                     " to " + std::to_string(kChannelParameter.Last) + "), a comma, its name\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = TrimChannelName(names[i]);
    if (name.empty()) continue;
    text += std::to_string(ChannelNumber(i));
    text += ',';
    text += name;
    text += '\n';
  }
  return text;
}

std::size_t NamedChannelCount(const TChannelNames& names) {
  return static_cast<std::size_t>(
      std::ranges::count_if(names, [](const std::string& name) { return !name.empty(); }));
}

std::string_view RowChannelName(const TChannelNames& names, const TTableRow& row) {
  const std::optional<std::int32_t> channel = RowChannel(row);
  const std::optional<std::size_t> index = channel ? ChannelIndex(*channel) : std::nullopt;
  return index ? TrimChannelName(names[*index]) : std::string_view();
}
