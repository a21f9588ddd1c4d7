#pragma once

// The characters of a UTF-8 text: reading them, where one stands for messages that point at it,
// and the checks of a text that a name or a title must pass.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The UTF-8 byte-order mark that an editor may put at the start of a text file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether "c" continues a UTF-8 character rather than starting one.
inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where byte "at" of "text" stands, counted in characters from 1: UTF-8 continuation bytes
// belong to the character before them. "at" may be the end of the text.
inline std::size_t CharacterPosition(std::string_view text, std::size_t at) {
  std::size_t position = 1;
  for (std::size_t i = 0; i < at; ++i) position += !IsUtf8Continuation(text[i]);
  return position;
}

// The whole character that starts at byte "at" of "text", with its UTF-8 continuation bytes.
inline std::string CharacterAt(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && IsUtf8Continuation(text[end])) ++end;
  return std::string(text.substr(at, end - at));
}

// One character read from UTF-8 text: its code point and its bytes, or no bytes when the text
// holds no character there.
struct TUtf8Character {
  std::uint32_t Code = 0;
  std::size_t Size = 0;
};

// Reads the character at the start of "text", which is not empty, as RFC 3629 has UTF-8: no
// overlong forms, no surrogates, nothing above U+10FFFF.
TUtf8Character ReadUtf8Character(std::string_view text);

// Whether "code" is a control character: of ASCII (with DEL) or of Latin-1 (U+0080 to U+009F).
inline bool IsControlCharacter(std::uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// Whether "code" shows nothing by itself: Unicode's default-ignorable characters (zero-width
// characters such as U+200B and U+FEFF, the bidirectional controls, variation selectors, Hangul
// fillers), its white space (blanks of every width, U+00A0 among them) and every other format
// character (general category Cf) but the prepended concatenation marks, which show as signs.
bool IsInvisibleCharacter(std::uint32_t code);

// Whether "code" is white space as Unicode has it: a blank of any width, a line or paragraph break.
bool IsWhiteSpaceCharacter(std::uint32_t code);

// Whether "code" is a bidirectional control (Unicode's Bidi_Control: U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069), which changes the order in which the text around it shows:
// U+202E shows "evil" as "live".
bool IsBidiControl(std::uint32_t code);

// What is wrong with the characters of a text that a name or a title must not hold.
enum class TCharacterFault {
  NotUtf8,           // Bytes that are no UTF-8 character; Code is the first of them.
  ControlCharacter,  // A control character (U+0000 to U+001F, U+007F to U+009F): Code.
  NonCharacter,      // U+FFFE or U+FFFF, which no XML file may hold: Code.
  BidiControl,       // A bidirectional control (IsBidiControl): Code.
  OnlyInvisible,     // Characters that all show nothing (IsInvisibleCharacter); Code is the first.
};

struct TCharacterError {
  TCharacterFault Fault = TCharacterFault::NotUtf8;
  std::size_t Position = 0;  // The character at fault, counted from 1.
  std::uint32_t Code = 0;    // The code point, or for NotUtf8 the byte.

  friend bool operator==(const TCharacterError&, const TCharacterError&) = default;
};

// Returns what is wrong with the first character of "text" that is not a character of one line of
// UTF-8 text that shows as it reads, or nothing when every character is: bytes that are no UTF-8,
// a control character, a non-character or a bidirectional control, each at its position; or, of
// a text that is not empty, that it shows nothing, every character of it invisible.
std::optional<TCharacterError> CheckCharacters(std::string_view text);

// Returns where "text" first holds bytes that are no UTF-8 character (NotUtf8), or nothing when it
// is UTF-8 throughout, whatever characters it holds.
std::optional<TCharacterError> CheckUtf8(std::string_view text);

// Returns the number of characters of "text", which CheckCharacters accepts.
std::size_t CharacterCount(std::string_view text);
