#include "cli/JsonOutput.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "calc/ResultText.h"
#include "calc/TableText.h"
#include "catalog/ParamValues.h"

namespace {

// How the command line dumps a value: any byte that is not UTF-8 replaced, never refused.
std::string Dump(const TJson& json, int indent) {
  return json.dump(indent, ' ', false, TJson::error_handler_t::replace);
}

// Room for the digits of any 64-bit integer and its sign.
using TDigits = std::array<char, 24>;

// Returns the decimal digits of "value", as dump writes a number, in "digits".
template <std::integral TValue>
std::string_view NumberText(TValue value, TDigits& digits) {
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

// Whether dump writes "text" between its quotes as it is: printable ASCII without the double
// quote and the backslash, which it escapes.
bool IsPlain(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~' || c == '"' || c == '\\') return false;
  }
  return true;
}

// A view of "text", or none.
std::optional<std::string_view> View(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// The byte "byte" as its two hexadecimal digits, or none.
std::optional<std::string> ByteText(std::optional<std::uint8_t> byte) {
  if (!byte) return std::nullopt;
  return ByteGroupText(std::span(&*byte, 1));
}

const char* FormKey(TDecodeForm form) {
  switch (form) {
    case TDecodeForm::Loxone:
      return "loxone";
    case TDecodeForm::HexPairs:
      return "hex_pairs";
    case TDecodeForm::DataToSendLine:
      return "data_to_send_line";
    case TDecodeForm::LoxoneLine:
      return "loxone_line";
  }
  return "";
}

// A run of the bytes of a decoded string, which may be millions long: the array of its numbers,
// each inverted back first for InvertedNumbers, or the text of its byte groups, null for none.
struct TByteRun {
  enum class TForm { Numbers, InvertedNumbers, GroupText };
  std::span<const std::uint8_t> Bytes;
  TForm Form = TForm::Numbers;
};

// Hands the members of the object of "property" with "value" to "members" in their order: "name",
// "value" (null for none) and, for a list parameter, "label" (null when the value is none of its
// options). The one list of them, for ParametersJson and for PutReadableMembers.
template <typename TMembers>
void PutParameterMembers(const TProperty& property, TParamValue value, TMembers& members) {
  members.Text("name", property.Name);
  members.Number("value", value);
  if (property.Type == kTypeList) {
    const std::optional<std::string> label = value ? OptionLabel(property, *value) : std::nullopt;
    members.Text("label", View(label));
  }
}

// Hands the members of the object of the readable "result" to "members" in their order, "form"
// unless "form" is false: Flag for
// true or false, Number and Text for a number or a text or null, Texts for the array of the texts
// of problems or warnings, Parameters for the parameters of a command (PutParameterMembers) and
// Bytes for a run of bytes. The one list of them, which DecodedJson builds and WriteDecodedJson
// writes.
template <typename TMembers>
void PutReadableMembers(const TDecodeResult& result, TMembers& members, bool form = true) {
  using TForm = TByteRun::TForm;
  const TCommand* command = result.Command;
  const std::span<const std::uint8_t> bytes(result.Bytes);
  const auto name = [command](const std::string TCommand::*text) {
    return command ? std::optional<std::string_view>(command->*text) : std::nullopt;
  };
  members.Flag("valid", result.Valid());
  if (form) members.Text("form", FormKey(result.Form));
  members.Text("command", name(&TCommand::MessageName));
  members.Text("category", name(&TCommand::Category));
  members.Text("message_code", View(ByteText(result.MessageCode)));
  members.Text("length_code", View(ByteText(result.LengthCode)));
  members.Text("length_code_expected", View(ByteText(result.ExpectedLengthCode)));
  members.Text("host", View(result.Host));
  members.Text("slave", View(result.Slave));
  const std::size_t parameterBytes = result.ParameterByteCount();
  members.Bytes("values", {parameterBytes > 0 ? bytes.subspan(kFrameHeaderSize, parameterBytes)
                                              : std::span<const std::uint8_t>(),
                           TForm::InvertedNumbers});
  members.Parameters("parameters", command, result.Values);
  members.Bytes("checksum_found", {result.FoundChecksum(), TForm::GroupText});
  members.Text("checksum_expected", ByteGroupText(result.ExpectedChecksum.View()));
  members.Bytes("extra_bytes", {result.ExtraBytes(), TForm::GroupText});
  members.Texts("problems", result.Problems);
  members.Texts("warnings", result.Warnings);
  members.Bytes("bytes", {bytes, TForm::Numbers});
}

// Builds an object from the members handed to it.
class TObjectBuilder {
 public:
  explicit TObjectBuilder(TJson head) : object_(std::move(head)) {}

  void Add(std::string_view key, TJson value) { object_[std::string(key)] = std::move(value); }
  void Flag(std::string_view key, bool value) { Add(key, value); }
  void Text(std::string_view key, std::optional<std::string_view> text) {
    Add(key, text ? TJson(*text) : TJson());
  }
  void Number(std::string_view key, std::optional<std::int64_t> number) {
    Add(key, number ? TJson(*number) : TJson());
  }
  void Parameters(std::string_view key, const TCommand* command,
                  std::span<const TParamValue> values) {
    Add(key, command ? ParametersJson(*command, values) : TJson::array());
  }
  template <typename TItems>
  void Texts(std::string_view key, const TItems& items) {
    TJson texts = TJson::array();
    for (const auto& item : items) texts.push_back(item.Text);
    Add(key, std::move(texts));
  }

  void Bytes(std::string_view key, const TByteRun& run) {
    if (run.Form == TByteRun::TForm::GroupText) {
      Add(key, run.Bytes.empty() ? TJson() : TJson(ByteGroupText(run.Bytes)));
      return;
    }
    TJson numbers = TJson::array();
    for (const std::uint8_t byte : run.Bytes) {
      numbers.push_back(run.Form == TByteRun::TForm::InvertedNumbers ? InvertByte(byte) : byte);
    }
    Add(key, std::move(numbers));
  }

  TJson Take() { return std::move(object_); }

 private:
  TJson object_;
};

// Writes an object member by member through a TJsonWriter, "depth" levels deep, as its dump
// would write it whole; a run of bytes goes out number by number and in pieces, so that the
// members of a string of a hundred megabytes take no more room than its bytes.
class TObjectWriter {
 public:
  TObjectWriter(TJsonWriter& json, std::size_t depth) : json_(json), depth_(depth) {}
  ~TObjectWriter() {
    if (first_) {
      json_.Raw("{}");
      return;
    }
    json_.Raw("\n");
    json_.Indent(depth_);
    json_.Raw("}");
  }
  TObjectWriter(const TObjectWriter&) = delete;
  TObjectWriter& operator=(const TObjectWriter&) = delete;

  void Add(std::string_view key, const TJson& value) {
    Key(key);
    json_.Value(value, depth_ + 1);
  }
  void Flag(std::string_view key, bool value) {
    Key(key);
    json_.Raw(value ? "true" : "false");
  }
  void Text(std::string_view key, std::optional<std::string_view> text) {
    Key(key);
    if (text) {
      json_.Text(*text);
    } else {
      json_.Raw("null");
    }
  }
  void Number(std::string_view key, std::optional<std::int64_t> number) {
    Key(key);
    if (number) {
      TDigits digits;
      json_.Raw(NumberText(*number, digits));
    } else {
      json_.Raw("null");
    }
  }
  void Parameters(std::string_view key, const TCommand* command,
                  std::span<const TParamValue> values) {
    Key(key);
    const std::size_t count = command ? std::min(values.size(), command->Properties.size()) : 0;
    Elements(count, [&](std::size_t i) {
      TObjectWriter parameter(json_, depth_ + 2);
      PutParameterMembers(*command->Properties[i], values[i], parameter);
    });
  }
  template <typename TItems>
  void Texts(std::string_view key, const TItems& items) {
    Key(key);
    Elements(items.size(), [&](std::size_t i) { json_.Text(items[i].Text); });
  }

  void Bytes(std::string_view key, const TByteRun& run) {
    if (run.Form == TByteRun::TForm::GroupText) {
      GroupText(key, run.Bytes);
      return;
    }
    Key(key);
    const bool inverted = run.Form == TByteRun::TForm::InvertedNumbers;
    Elements(run.Bytes.size(), [&](std::size_t i) {
      TDigits digits;
      json_.Raw(NumberText(inverted ? InvertByte(run.Bytes[i]) : run.Bytes[i], digits));
    });
  }

 private:
  // Starts the member "key": after a comma unless it is the first, on a line of its own.
  void Key(std::string_view key) {
    json_.Raw(first_ ? "{\n" : ",\n");
    first_ = false;
    json_.Indent(depth_ + 1);
    json_.Text(key);
    json_.Raw(": ");
  }

  // The value of a member: an array of "count" elements, one a line, each written by "element"
  // with its index; until the stream fails.
  template <typename TElement>
  void Elements(std::size_t count, TElement&& element) {
    if (count == 0) {
      json_.Raw("[]");
      return;
    }
    json_.Raw("[");
    for (std::size_t i = 0; i < count && !json_.Failed(); ++i) {
      json_.Raw(i > 0 ? ",\n" : "\n");
      json_.Indent(depth_ + 2);
      element(i);
    }
    json_.Raw("\n");
    json_.Indent(depth_ + 1);
    json_.Raw("]");
  }

  // The member "key" whose value is the text of the byte groups of "bytes", or null for none:
  // the text of a few thousand bytes at a time.
  void GroupText(std::string_view key, std::span<const std::uint8_t> bytes) {
    Key(key);
    if (bytes.empty()) {
      json_.Raw("null");
      return;
    }
    constexpr std::size_t kGroups = 4096;
    json_.Raw("\"");
    for (std::size_t at = 0; at < bytes.size() && !json_.Failed(); at += kGroups) {
      if (at > 0) json_.Raw(" ");
      json_.Raw(ByteGroupText(bytes.subspan(at, std::min(kGroups, bytes.size() - at))));
    }
    json_.Raw("\"");
  }

  TJsonWriter& json_;
  std::size_t depth_;
  bool first_ = true;
};

}  // namespace

std::string JsonText(const TJson& json) {
  std::string text;
  {
    TJsonWriter writer(text);
    writer.Value(json, 0);
  }
  text += '\n';
  return text;
}

std::string JsonLine(const TJson& json) { return Dump(json, -1) + '\n'; }

TJson ParametersJson(const TCommand& command, std::span<const TParamValue> values) {
  TJson parameters = TJson::array();
  for (std::size_t i = 0; i < values.size() && i < command.Properties.size(); ++i) {
    TObjectBuilder parameter(TJson::object());
    PutParameterMembers(*command.Properties[i], values[i], parameter);
    parameters.push_back(parameter.Take());
  }
  return parameters;
}

TJson TableRowJson(const TTableRow& row, const TChannelNames* names) {
  const std::vector<TParamValue> values(row.Values.begin(), row.Values.end());
  TJson object = {{"command", row.Command->MessageName}, {"category", row.Command->Category}};
  if (names != nullptr) object[std::string(kChannelNameColumn)] = RowChannelName(*names, row);
  object["values"] = row.Values;
  object["parameters"] = ParametersJson(*row.Command, values);
  object["data_to_send"] = row.Frame.DataToSend;
  object["loxone"] = row.Frame.Loxone;
  return object;
}

std::string TableJsonText(std::span<const TTableRow> rows, const TChannelNames* names) {
  std::string text;
  {
    TJsonWriter json(text);
    for (const TTableRow& row : rows) {
      json.Element();
      json.Value(TableRowJson(row, names), 1);
    }
    json.EndArray();
  }
  text += '\n';
  return text;
}

TJson DecodedJson(const TDecodeResult& result, TJson head) {
  if (!result.Readable()) {
    return UnreadableJson(*result.Error, DescribeReadError(*result.Error), std::move(head));
  }
  TObjectBuilder object(std::move(head));
  PutReadableMembers(result, object);
  return object.Take();
}

TJson StreamEventJson(const TStreamEvent& event, std::int64_t milliseconds) {
  TJson json = {{"time", milliseconds}};
  if (event.Kind == TStreamEventKind::Unframed) {
    json["event"] = "unframed";
    json["bytes"] = event.Bytes;
    json["hint"] = event.AfterValidFrame ? TJson(kOwnChecksumHint) : TJson();
    return json;
  }
  if (event.Kind == TStreamEventKind::Incomplete) {
    json["event"] = "incomplete";
    json["frame_size"] = event.FrameSize;
  } else {
    json["event"] = "frame";
  }
  // Bytes heard on the bus were written in no form; a frame's bytes are never none.
  if (!event.Decoded.Readable()) return DecodedJson(event.Decoded, std::move(json));
  TObjectBuilder object(std::move(json));
  PutReadableMembers(event.Decoded, object, false);
  return object.Take();
}

TJson UnreadableJson(const TReadError& error, std::string_view message, TJson head) {
  TJson object = std::move(head);
  object["valid"] = false;
  object["error"] = message;
  if (error.Position > 0) {
    object["position"] = error.Position;
    object["text"] = error.Text;
  }
  if (error.Line > 0) {
    object["error_line"] = error.Line;
    object["error_column"] = error.Column;
  }
  return object;
}

void TJsonWriter::Value(const TJson& value, std::size_t depth) {
  // As dump writes it, with nlohmann's escapes of a text, without a document made for it first.
  switch (value.type()) {
    case TJson::value_t::null:
      Raw("null");
      return;
    case TJson::value_t::boolean:
      Raw(value.get<bool>() ? "true" : "false");
      return;
    case TJson::value_t::number_integer: {
      TDigits digits;
      Raw(NumberText(value.get<std::int64_t>(), digits));
      return;
    }
    case TJson::value_t::number_unsigned: {
      TDigits digits;
      Raw(NumberText(value.get<std::uint64_t>(), digits));
      return;
    }
    case TJson::value_t::string:
      Text(value.get_ref<const std::string&>());
      return;
    case TJson::value_t::array:
    case TJson::value_t::object:
      Structure(value, depth);
      return;
    default:
      // A floating-point number, which none of ours is.
      Raw(Dump(value, -1));
      return;
  }
}

void TJsonWriter::Structure(const TJson& value, std::size_t depth) {
  if (value.empty()) {
    Raw(value.is_object() ? "{}" : "[]");
    return;
  }
  // As dump lays it out: every member or element on a line of its own, two blanks further in
  // than the brackets, which stand at the depth of the value.
  Raw(value.is_object() ? "{" : "[");
  std::string_view separator = "\n";
  for (auto it = value.begin(); it != value.end(); ++it) {
    Raw(separator);
    separator = ",\n";
    Indent(depth + 1);
    if (value.is_object()) {
      Text(it.key());
      Raw(": ");
    }
    Value(*it, depth + 1);
  }
  Raw("\n");
  Indent(depth);
  Raw(value.is_object() ? "}" : "]");
}

void TJsonWriter::Text(std::string_view text) {
  if (!IsPlain(text)) {
    Raw(Dump(TJson(text), -1));
    return;
  }
  if (text_ == nullptr && text.size() + 2 <= kChunkSize - used_) {
    chunk_[used_] = '"';
    std::memcpy(chunk_.data() + used_ + 1, text.data(), text.size());
    used_ += text.size() + 2;
    chunk_[used_ - 1] = '"';
    return;
  }
  Raw("\"");
  Raw(text);
  Raw("\"");
}

void TJsonWriter::Element() {
  Raw(elements_++ == 0 ? "[\n" : ",\n");
  Indent(1);
}

void TJsonWriter::EndArray() {
  Raw(elements_ == 0 ? "[]" : "\n]");
  elements_ = 0;
}

void TJsonWriter::WriteThrough(std::string_view text) {
  if (text_ != nullptr) {
    text_->append(text);
    return;
  }
  Flush();
  if (text.size() <= chunk_.size()) {
    std::memcpy(chunk_.data(), text.data(), text.size());
    used_ = text.size();
  } else if (*out_) {
    out_->write(text.data(), static_cast<std::streamsize>(text.size()));
  }
}

void TJsonWriter::Indent(std::size_t depth) {
  static constexpr std::string_view kBlanks = "                                ";
  for (std::size_t left = 2 * depth; left > 0;) {
    const std::size_t count = std::min(left, kBlanks.size());
    Raw(kBlanks.substr(0, count));
    left -= count;
  }
}

void TJsonWriter::Flush() {
  if (out_ != nullptr && *out_) out_->write(chunk_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

bool TJsonWriter::Failed() const { return out_ != nullptr && !*out_; }

void WriteDecodedJson(TJsonWriter& writer, const TDecodeResult& result, const TJson& head,
                      std::size_t depth) {
  if (!result.Readable()) {
    writer.Value(DecodedJson(result, head), depth);
    return;
  }
  TObjectWriter object(writer, depth);
  for (const auto& [key, value] : head.items()) object.Add(key, value);
  PutReadableMembers(result, object);
}
