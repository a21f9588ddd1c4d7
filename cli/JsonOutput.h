#pragma once

// The JSON that brelvik-frame writes, in one place: the objects of a command's parameters, of a
// row of a table and of a decoded string, built with nlohmann-json, and the one writer of every
// JSON text, which lays a value out as nlohmann's dump with an indent of two does, texts escaped by
// nlohmann: whole, or piece by piece as it is made, so that a long output is streamed rather than
// built first. JsonLine gives a value on one line instead, for JSON Lines.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "calc/ChannelNames.h"
#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"
#include "calc/FrameStream.h"
#include "calc/FrameTable.h"
#include "catalog/TCommand.h"

// A JSON value whose members keep the order in which they were added.
using TJson = nlohmann::ordered_json;

// Returns "json" as the command line prints a document: laid out as nlohmann's dump with an
// indent of two lays it out, with any byte that is not UTF-8 replaced, and a line feed at the end.
std::string JsonText(const TJson& json);

// Returns "json" on one line, as JSON Lines holds one value per line: without blanks between its
// parts, with any byte that is not UTF-8 replaced, and a line feed at the end.
std::string JsonLine(const TJson& json);

// The parameters of "command" with "values", in order, as far as both go, one object each:
// "name", "value" (null for none) and, for a list parameter, "label" (null when the value is
// none of its options).
TJson ParametersJson(const TCommand& command, std::span<const TParamValue> values);

// The object of "row" in the JSON of a table: "command", "category", with "names" the name of the
// row's channel as "channel_name" (RowChannelName), "values", "parameters", "data_to_send" and
// "loxone".
TJson TableRowJson(const TTableRow& row, const TChannelNames* names);

// Returns "rows" as JsonText writes the array of their TableRowJson objects, but made row by row:
// no document of every row is built, whose freeing takes memory of its own (nlohmann's
// destructors allocate), so that memory running out on a huge table is reported, not an abort.
std::string TableJsonText(std::span<const TTableRow> rows, const TChannelNames* names);

// The object of one decoded string, an element of decode --json: the members of "head" first,
// then "valid"; of a readable string "form", "command", "category", "message_code",
// "length_code", "length_code_expected", "host", "slave", "values" (the parameter bytes),
// "parameters", "checksum_found", "checksum_expected", "extra_bytes", "problems", "warnings" and
// "bytes" (the data to send, as numbers); of an unreadable one what UnreadableJson gives, with
// DescribeReadError's words. Built whole, for a string of the length of a frame; WriteDecodedJson
// writes a string of any length.
TJson DecodedJson(const TDecodeResult& result, TJson head = TJson::object());

// The object of "event", found in the bytes received from the bus, at "milliseconds", for one line
// of listen --json: "time", "event" (frame, incomplete or unframed), then of a frame the members
// of decode --json but "form", which says how a text was written; of an incomplete frame
// "frame_size" before them; of unframed bytes "bytes" and "hint", the hint at the controller's own
// checksum for two bytes right after a valid frame (kOwnChecksumHint), else null.
TJson StreamEventJson(const TStreamEvent& event, std::int64_t milliseconds);

// The object of a string that cannot be read because of "error", said in "message": the members
// of "head" first, then "valid" (false), "error" (the message) and, where they apply, "position"
// and "text" (the character at fault), "error_line" and "error_column".
TJson UnreadableJson(const TReadError& error, std::string_view message,
                     TJson head = TJson::object());

// Writes JSON text as JsonText does, piece by piece: appended to a string, or to a stream in
// chunks of 64 KiB, so that an array goes out element by element and nothing huge is built first.
// Once the stream fails, the rest is dropped.
class TJsonWriter {
 public:
  explicit TJsonWriter(std::string& text) : text_(&text) {}
  explicit TJsonWriter(std::ostream& out) : out_(&out) {}
  ~TJsonWriter() { Flush(); }
  TJsonWriter(const TJsonWriter&) = delete;
  TJsonWriter& operator=(const TJsonWriter&) = delete;

  // Writes "value" as JsonText writes it "depth" levels deep, as a member or an element there:
  // its lines after the first indented by two blanks more for every level, no line feed after it.
  void Value(const TJson& value, std::size_t depth);

  // Writes "text" as JsonText writes a text: in double quotes, escaped where it must be.
  void Text(std::string_view text);

  // Starts the next element of the array that the writer writes, at the top: "[" before the first,
  // "," after the others, then a line feed and the indent of an element.
  void Element();
  // Ends that array: "]" on a line of its own after its elements, or "[]" when it has none.
  void EndArray();

  // Writes "text" as it is.
  void Raw(std::string_view text) {
    if (text_ == nullptr && text.size() <= kChunkSize - used_) {
      std::memcpy(chunk_.data() + used_, text.data(), text.size());
      used_ += text.size();
      return;
    }
    WriteThrough(text);
  }
  // Writes two blanks for every level of "depth".
  void Indent(std::size_t depth);
  // Writes what is collected for the stream to it.
  void Flush();
  // Whether the stream has failed.
  bool Failed() const;

 private:
  static constexpr std::size_t kChunkSize = std::size_t{1} << 16;

  // Writes an array or an object, as Value does.
  void Structure(const TJson& value, std::size_t depth);
  // Writes "text", which the chunk has no room for, to the string, or to the stream after the
  // chunk, or into the emptied chunk.
  void WriteThrough(std::string_view text);

  std::string* text_ = nullptr;
  std::ostream* out_ = nullptr;
  std::array<char, kChunkSize> chunk_;  // For the stream: its first used_ characters.
  std::size_t used_ = 0;
  std::size_t elements_ = 0;
};

// Writes the object of DecodedJson(result, head) with "writer", "depth" levels deep, member by
// member: of a string of any length, whose runs of bytes go out number by number and in pieces
// rather than as one document.
void WriteDecodedJson(TJsonWriter& writer, const TDecodeResult& result, const TJson& head,
                      std::size_t depth);
