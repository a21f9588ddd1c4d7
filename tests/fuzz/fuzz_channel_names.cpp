// Fuzzes ReadChannelNames, the reading of a names file, and the UTF-8 checks beneath it
// (CheckCharacters, CheckUtf8, CharacterCount). An accepted file gives names that CheckChannelName
// accepts, each on a line of its own, and reads back the same from ChannelNamesText; a refused one
// names a line within the text. A text that CheckCharacters accepts is UTF-8 throughout, so
// CheckUtf8 accepts it too, and a fault's position lies within its characters.

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/ChannelNames.h"
#include "calc/Utf8Text.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

std::size_t LineCount(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return lines + 1;
    at = end + 1;
  }
  return lines;
}

void CheckUtf8Checks(std::string_view text) {
  const std::optional<TCharacterError> characters = CheckCharacters(text);
  const std::optional<TCharacterError> utf8 = CheckUtf8(text);
  if (utf8) {
    FUZZ_CHECK(utf8->Fault == TCharacterFault::NotUtf8);
    FUZZ_CHECK(utf8->Position >= 1 && utf8->Position <= text.size());
    // The first fault of any kind comes no later than the first bytes that are no UTF-8.
    FUZZ_CHECK(characters.has_value());
    FUZZ_CHECK(characters->Position <= utf8->Position);
    return;
  }
  const std::size_t count = CharacterCount(text);
  FUZZ_CHECK(count <= text.size());
  FUZZ_CHECK(count >= (text.size() + 3) / 4);
  if (!characters) return;
  FUZZ_CHECK(characters->Fault != TCharacterFault::NotUtf8);
  FUZZ_CHECK(characters->Position >= 1 && characters->Position <= count);
  if (characters->Fault == TCharacterFault::OnlyInvisible) {
    FUZZ_CHECK(IsInvisibleCharacter(characters->Code));
  }
  if (characters->Fault == TCharacterFault::BidiControl) {
    FUZZ_CHECK(IsBidiControl(characters->Code));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckUtf8Checks(text);

  const TChannelNamesReading reading = ReadChannelNames(text);
  if (reading.Error) {
    if (reading.Error->Fault != TNamesFault::TooLarge &&
        reading.Error->Fault != TNamesFault::Utf16) {
      FUZZ_CHECK(reading.Error->Line >= 1 && reading.Error->Line <= LineCount(text));
    }
    return 0;
  }
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    const std::string& name = reading.Names[channel];
    if (name.empty()) continue;
    FUZZ_CHECK(TrimChannelName(name) == name);
    FUZZ_CHECK(!CheckChannelName(static_cast<std::int32_t>(channel), name));
    FUZZ_CHECK(text.find(name) != std::string::npos);
  }
  // What is written of the names reads back as the same names.
  const TChannelNamesReading again = ReadChannelNames(ChannelNamesText(reading.Names));
  FUZZ_CHECK(!again.Error);
  FUZZ_CHECK(again.Names == reading.Names);
  return 0;
}
