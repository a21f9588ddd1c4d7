#pragma once

// Internal helpers of the calculation, the decoder and the readers of names: the characters of a
// UTF-8 text, and where one stands, for messages that point at it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
