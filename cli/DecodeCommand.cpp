#include "cli/DecodeCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "calc/DecodeInput.h"
#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "catalog/HexDigits.h"
#include "cli/CliSupport.h"

using nlohmann::ordered_json;

namespace {

// Reads standard input string by string, its lines grouped as TDecodeInputGrouper groups them:
// it holds the string being read and at most the line after it, however long the input.
class TInputReader {
 public:
  explicit TInputReader(std::istream& in) : in_(in) {}

  // The next string, or none at the end of the input or where it cannot be read further.
  std::optional<TDecodeInput> Next();
  // Whether another string follows the one returned last: reads on to the next line that is not
  // blank.
  bool HasMore();
  // Why standard input could not be read to its end, when it could not.
  const std::optional<std::string>& Failure() const { return failure_; }
  std::size_t LinesRead() const { return linesRead_; }

 private:
  bool ReadLine();
  std::optional<TDecodeInput> AddLine();

  std::istream& in_;
  std::string line_;  // The line read last.
  TDecodeInputGrouper grouper_;
  bool finished_ = false;  // Whether the grouper has had the last line.
  std::size_t linesRead_ = 0;
  std::optional<std::string> failure_;
};

std::optional<TDecodeInput> TInputReader::Next() {
  while (!finished_) {
    if (!ReadLine()) {
      finished_ = true;
      return grouper_.Finish();
    }
    if (std::optional<TDecodeInput> done = AddLine()) return done;
  }
  return std::nullopt;
}

bool TInputReader::HasMore() {
  while (!grouper_.Pending()) {
    if (finished_ || !ReadLine()) {
      finished_ = true;
      return false;
    }
    // Nothing is begun, so a line completes no string here.
    AddLine();
  }
  return true;
}

// Hands the line read last to the grouper: a short line as a copy, so that line_ keeps its room
// for the next, a long one moved.
std::optional<TDecodeInput> TInputReader::AddLine() {
  constexpr std::size_t kCopiedLength = 4096;
  return grouper_.Add(line_.size() < kCopiedLength ? std::string(line_) : std::move(line_),
                      linesRead_);
}

// Reads the next line into line_; false at the end of the input and when it cannot be read,
// which failure_ then says. A read error of the stream's own, or an exception of its buffer,
// reaches here as badbit, or as that exception with badbit among the stream's exceptions.
bool TInputReader::ReadLine() {
  if (failure_) return false;
  errno = 0;
  try {
    if (std::getline(in_, line_)) {
      ++linesRead_;
      return true;
    }
  } catch (const std::bad_alloc&) {
    throw TOutOfMemory("reading standard input", linesRead_ + 1);
  } catch (const std::exception& error) {
    failure_ = errno != 0 ? std::strerror(errno) : error.what();
    return false;
  }
  if (in_.bad() || !in_.eof()) failure_ = errno != 0 ? std::strerror(errno) : "read error";
  return false;
}

// Makes the exceptions of a stream's buffer, and its badbit, reach the reader as exceptions for
// as long as it lives, and leaves the stream as it was after.
class TRethrowReadErrors {
 public:
  explicit TRethrowReadErrors(std::istream& in) : in_(in), mask_(in.exceptions()) {
    if (!in_.bad()) in_.exceptions(mask_ | std::ios::badbit);
  }
  ~TRethrowReadErrors() { in_.exceptions(mask_); }
  TRethrowReadErrors(const TRethrowReadErrors&) = delete;
  TRethrowReadErrors& operator=(const TRethrowReadErrors&) = delete;

 private:
  std::istream& in_;
  std::ios::iostate mask_;
};

// Whether "text" looks like a Loxone string that lost its backslashes to the shell, as an
// unquoted argument does: "x7FxF2...".
bool LostItsBackslashes(std::string_view text) {
  return text.size() >= 3 && (text[0] == 'x' || text[0] == 'X') && HexDigitValue(text[1]) >= 0 &&
         HexDigitValue(text[2]) >= 0;
}

// What the user gave, for a message: the line of standard input, or the text as typed.
std::string Subject(const TDecodeInput& input) {
  return (input.Line > 0 ? "line " + std::to_string(input.Line) + ' ' : std::string()) +
         Echo(input.Text);
}

// What is wrong with the text of "input", with a hint when the shell has changed it.
std::string ReadErrorText(const TDecodeInput& input, const TReadError& error) {
  std::string text = DescribeReadError(error);
  if (input.Line == 0 && LostItsBackslashes(input.Text)) {
    text +=
        "; the shell drops the backslashes of an unquoted Loxone string: put it in single "
        "quotes";
  }
  return text;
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

// Writes JSON to a stream exactly as nlohmann's dump with an indent of two writes it, piece by
// piece and in chunks, so that a huge array is written as it is made rather than built first.
// Once the stream fails, the rest is dropped.
class TJsonWriter {
 public:
  explicit TJsonWriter(std::ostream& out) : out_(out) {}
  ~TJsonWriter() { Flush(); }
  TJsonWriter(const TJsonWriter&) = delete;
  TJsonWriter& operator=(const TJsonWriter&) = delete;

  bool Failed() const { return !out_; }

  // Writes what is collected to the stream.
  void Flush() {
    if (out_) out_.write(chunk_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

  void Raw(std::string_view text) {
    if (text.size() > chunk_.size() - used_) {
      Flush();
      if (text.size() > chunk_.size()) {
        if (out_) out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
      }
    }
    std::memcpy(chunk_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }

  void Indent(std::size_t depth) {
    static constexpr std::string_view kBlanks = "                ";
    for (std::size_t left = 2 * depth; left > 0;) {
      const std::size_t count = std::min(left, kBlanks.size());
      Raw(kBlanks.substr(0, count));
      left -= count;
    }
  }

  void Number(std::integral auto value) {
    std::array<char, 24> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    Raw(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
  }

  // A string: as it is when it holds only printable ASCII characters other than a double quote
  // and a backslash; else as nlohmann escapes it, a byte that is not UTF-8 replaced.
  void String(std::string_view text) {
    bool plain = true;
    for (const char c : text) plain = plain && c >= ' ' && c <= '~' && c != '"' && c != '\\';
    if (!plain) {
      Raw(ordered_json(text).dump(-1, ' ', false, ordered_json::error_handler_t::replace));
      return;
    }
    Raw("\"");
    Raw(text);
    Raw("\"");
  }

 private:
  static constexpr std::size_t kChunkSize = 1 << 16;

  std::ostream& out_;
  std::array<char, kChunkSize> chunk_;
  std::size_t used_ = 0;
};

// A view of "text", or none.
std::optional<std::string_view> View(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// Writes one JSON object through a TJsonWriter, member by member, "depth" levels deep.
class TJsonObject {
 public:
  TJsonObject(TJsonWriter& json, std::size_t depth) : json_(json), depth_(depth) { json_.Raw("{"); }
  ~TJsonObject() {
    json_.Raw("\n");
    json_.Indent(depth_);
    json_.Raw("}");
  }
  TJsonObject(const TJsonObject&) = delete;
  TJsonObject& operator=(const TJsonObject&) = delete;

  // Starts the member "key", a plain name; its value follows through the writer returned.
  TJsonWriter& Key(std::string_view key) {
    json_.Raw(first_ ? "\n" : ",\n");
    first_ = false;
    json_.Indent(depth_ + 1);
    json_.Raw("\"");
    json_.Raw(key);
    json_.Raw("\": ");
    return json_;
  }

  // A member whose value is "text", or null when there is none.
  void Text(std::string_view key, std::optional<std::string_view> text) {
    if (text) {
      Key(key).String(*text);
    } else {
      Key(key).Raw("null");
    }
  }

  // A member whose value is "bytes" as numbers, each inverted back with "inverted".
  void Numbers(std::string_view key, std::span<const std::uint8_t> bytes, bool inverted) {
    Key(key);
    if (bytes.empty()) {
      json_.Raw("[]");
      return;
    }
    json_.Raw("[");
    for (std::size_t i = 0; i < bytes.size() && !json_.Failed(); ++i) {
      json_.Raw(i > 0 ? ",\n" : "\n");
      json_.Indent(depth_ + 2);
      json_.Number(inverted ? InvertByte(bytes[i]) : bytes[i]);
    }
    json_.Raw("\n");
    json_.Indent(depth_ + 1);
    json_.Raw("]");
  }

  // A member whose value is "bytes" as a text of byte groups, or null when there are none.
  void ByteText(std::string_view key, std::span<const std::uint8_t> bytes) {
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

  // A member whose value is "values" as ParametersJson gives them, an object each.
  void Parameters(std::string_view key, const std::vector<TNamedValue>& values) {
    Key(key);
    if (values.empty()) {
      json_.Raw("[]");
      return;
    }
    json_.Raw("[");
    for (std::size_t i = 0; i < values.size(); ++i) {
      json_.Raw(i > 0 ? ",\n" : "\n");
      json_.Indent(depth_ + 2);
      TJsonObject parameter(json_, depth_ + 2);
      parameter.Key("name").String(values[i].Property->Name);
      if (values[i].Value) {
        parameter.Key("value").Number(*values[i].Value);
      } else {
        parameter.Key("value").Raw("null");
      }
      if (values[i].Property->Type == kTypeList) parameter.Text("label", View(values[i].Label));
    }
    json_.Raw("\n");
    json_.Indent(depth_ + 1);
    json_.Raw("]");
  }

  // A member whose value is the texts of "items", as an array.
  void Texts(std::string_view key, const auto& items) {
    Key(key);
    if (items.empty()) {
      json_.Raw("[]");
      return;
    }
    json_.Raw("[");
    for (std::size_t i = 0; i < items.size(); ++i) {
      json_.Raw(i > 0 ? ",\n" : "\n");
      json_.Indent(depth_ + 2);
      json_.String(items[i].Text);
    }
    json_.Raw("\n");
    json_.Indent(depth_ + 1);
    json_.Raw("]");
  }

 private:
  TJsonWriter& json_;
  std::size_t depth_;
  bool first_ = true;
};

// The byte "byte" as its two hexadecimal digits, or none.
std::optional<std::string> ByteText(std::optional<std::uint8_t> byte) {
  if (!byte) return std::nullopt;
  return ByteGroupText(std::span(&*byte, 1));
}

// Writes what a readable "result" holds to "json", in the order of the frame.
void WriteReadableJson(const TDecodeResult& result, TJsonObject& json) {
  const TCommand* command = result.Command;
  const std::span<const std::uint8_t> bytes(result.Bytes);
  json.Text("form", FormKey(result.Form));
  json.Text("command",
            command ? std::optional<std::string_view>(command->MessageName) : std::nullopt);
  json.Text("category",
            command ? std::optional<std::string_view>(command->Category) : std::nullopt);
  json.Text("message_code", View(ByteText(result.MessageCode)));
  json.Text("length_code", View(ByteText(result.LengthCode)));
  json.Text("length_code_expected", View(ByteText(result.ExpectedLengthCode)));
  json.Text("host", View(result.Host));
  json.Text("slave", View(result.Slave));
  const std::size_t parameterBytes = result.ParameterByteCount();
  json.Numbers("values",
               parameterBytes > 0 ? bytes.subspan(kFrameHeaderSize, parameterBytes)
                                  : std::span<const std::uint8_t>(),
               true);
  json.Parameters("parameters",
                  command ? NamedValues(*command, result.Values) : std::vector<TNamedValue>());
  json.ByteText("checksum_found", result.FoundChecksum());
  json.Text("checksum_expected", ByteGroupText(result.ExpectedChecksum.View()));
  json.ByteText("extra_bytes", result.ExtraBytes());
  json.Texts("problems", result.Problems);
  json.Texts("warnings", result.Warnings);
  json.Numbers("bytes", bytes, false);
}

// Writes the JSON object of "result", the decode of "input", to "out" at the depth "depth".
void WriteJson(const TDecodeResult& result, const TDecodeInput& input, bool fromStdin,
               std::size_t depth, TJsonWriter& writer) {
  TJsonObject json(writer, depth);
  if (fromStdin) json.Key("line").Number(input.Line);
  json.Key("valid").Raw(result.Valid() ? "true" : "false");
  if (result.Readable()) {
    WriteReadableJson(result, json);
    return;
  }
  const TReadError& error = *result.Error;
  json.Key("error").String(ReadErrorText(input, error));
  if (error.Position > 0) {
    json.Key("position").Number(error.Position);
    json.Key("text").String(error.Text);
  }
  if (error.Line > 0) {
    json.Key("error_line").Number(error.Line);
    json.Key("error_column").Number(error.Column);
  }
}

// What the strings decoded so far come to.
struct TDecodeTally {
  std::size_t Strings = 0;
  std::size_t Unreadable = 0;
  std::string LastError;  // The message of the last string that cannot be read.
  int Code = kExitSuccess;
};

// Where and how the results go: text or JSON, one result or several, and what they came to.
struct TDecodeOutput {
  const TListCommands& Commands;
  std::ostream& Out;
  std::ostream& Err;
  bool Json = false;
  bool FromStdin = false;
  bool Several = false;  // Whether the results are those of several strings.
  TDecodeTally Tally;
  TJsonWriter Writer{Out};  // For JSON.
};

// Counts "result", the decode of "input", into the tally of "output"; of several strings, one that
// cannot be read gets its message on stderr at once.
void Tally(const TDecodeResult& result, const TDecodeInput& input, TDecodeOutput& output) {
  TDecodeTally& tally = output.Tally;
  ++tally.Strings;
  if (result.Readable()) {
    if (!result.Valid()) tally.Code = kExitStringProblem;
    return;
  }
  ++tally.Unreadable;
  tally.LastError = Subject(input) + ": " + ReadErrorText(input, *result.Error);
  if (output.Several) output.Err << kProgramName << ": " << tally.LastError << '\n';
}

// Writes the decoded lines of "result", the decode of "input", to "out": after a blank line unless
// it is the first, and of several strings after the line it came from.
void WriteLines(const TDecodeResult& result, const TDecodeInput& input, bool first, bool several,
                std::ostream& out) {
  if (!first) out << '\n';
  if (several) {
    out << InputHeading(input) << '\n';
  }
  for (const std::string& line : DecodeLines(result)) out << line << '\n';
}

// Decodes "input" and writes its result to "output"; false when the output cannot be written.
bool DecodeAndWrite(const TDecodeInput& input, TDecodeOutput& output) {
  const TDecodeResult result = DecodeString(output.Commands, input);
  const bool first = output.Tally.Strings == 0;
  Tally(result, input, output);
  if (!output.Json) {
    WriteLines(result, input, first, output.Several, output.Out);
  } else {
    if (output.Several) output.Writer.Raw(first ? "[\n  " : ",\n  ");
    WriteJson(result, input, output.FromStdin, output.Several ? 1 : 0, output.Writer);
    output.Writer.Flush();
  }
  return static_cast<bool>(output.Out);
}

// Decodes "input" as DecodeAndWrite does, and says what it was doing when memory runs out.
bool DecodeOne(const TDecodeInput& input, TDecodeOutput& output) {
  try {
    return DecodeAndWrite(input, output);
  } catch (const std::bad_alloc&) {
    throw TOutOfMemory(input.Line > 0 ? "decoding standard input" : "decoding the string",
                       input.Line);
  }
}

// Decodes every string of standard input as it is read, and writes each result before reading
// on: the first once the next line that is not blank has been read or the input has ended, when
// it is known whether there are several. False when the output cannot be written.
bool DecodeStandardInput(TInputReader& reader, TDecodeOutput& output) {
  while (const std::optional<TDecodeInput> input = reader.Next()) {
    output.Several = output.Several || reader.HasMore();
    if (!DecodeOne(*input, output)) return false;
  }
  if (output.Json && output.Several) output.Out << "\n]";
  return true;
}

// The exit code of the decode, or the error that ends it, once every string is written.
int Conclude(const TDecodeOutput& output, const TInputReader* reader) {
  const TDecodeTally& tally = output.Tally;
  if (reader != nullptr && reader->Failure()) {
    const std::size_t lines = reader->LinesRead();
    throw TCliError(kExitReadError,
                    "cannot read standard input" +
                        (lines > 0 ? " after line " + std::to_string(lines) : std::string()) +
                        ": " + *reader->Failure());
  }
  if (tally.Strings == 0) {
    throw TUsageError("standard input holds no string to decode: give one per line, or TEXT");
  }
  if (tally.Unreadable == 0) return tally.Code;
  if (!output.Several) throw TCliError(kExitUsage, tally.LastError);
  throw TCliError(kExitUsage, std::to_string(tally.Unreadable) + " of " +
                                  std::to_string(tally.Strings) + " strings cannot be read");
}

}  // namespace

void SetupDecode(CLI::App& app, TCliContext& context) {
  CLI::App* decode =
      app.add_subcommand("decode", "Check a Loxone string or a frame and say what it stands for");
  auto request = std::make_shared<TDecodeRequest>();
  auto text = std::make_shared<std::string>();
  CLI::Option* textOption = decode->add_option(
      "TEXT", *text,
      "The string to check, in quotes: a Loxone string (\\x7F\\xF2...), hexadecimal "
      "pairs with blanks, commas, colons or nothing between them (7F F2 FA ...), or lines "
      "of the result area, whose \"Data to send:\" or \"Loxone:\" line is read. Without "
      "it, or with -, one string per line of standard input");
  AddFormatFlags(*decode, request->Flags, false);
  decode->footer(
      "Prints the command, the addresses, every parameter, the length code, the\n"
      "checksum found and expected, the verdict, and each problem and warning. A\n"
      "value outside its parameter's range or options is a warning only. JSON gives\n"
      "one object per string, an array of them for several lines.\n\n"
      "Examples:\n"
      "  brelvik-frame decode '\\x7F\\xF2\\xFA\\xFF\\x00\\x00\\xFD\\xFF\\xFA\\xFF\\xFE\\x08\\x5D'\n"
      "  brelvik-frame decode --json \"7F F2 FA FF 00 00 FD FF FA FF FE 08 5D\"\n"
      "  brelvik-frame decode < strings.txt\n"
      "  brelvik-frame encode CTRL_TILT 2 1 40 | brelvik-frame decode\n\n"
      "Exit codes: 0 every string valid; 1 a string can be read but has a problem;\n"
      "2 a string cannot be read (the reason follows on stderr), or usage error;\n"
      "71 out of memory; 74 the output cannot be written or standard input cannot\n"
      "be read.");
  SetAction(
      *decode, context,
      [&context, request, text, textOption] {
        if (textOption->count() > 0) request->Text = *text;
        return RunDecode(context.Commands, *request, context.In, context.Out, context.Err);
      },
      "decoding");
}

int RunDecode(const TListCommands& commands, const TDecodeRequest& request, std::istream& in,
              std::ostream& out, std::ostream& err) {
  const bool json = request.Flags.Format() == TOutputFormat::Json;
  const bool fromStdin = !request.Text || *request.Text == "-";
  TDecodeOutput output{commands, out, err, json, fromStdin, false, {}};
  if (!output.FromStdin) {
    if (!DecodeOne({*request.Text, 0}, output)) return kExitWriteError;
    if (output.Json) out << '\n';
    return Conclude(output, nullptr);
  }
  const TRethrowReadErrors rethrow(in);
  TInputReader reader(in);
  if (!DecodeStandardInput(reader, output)) return kExitWriteError;
  if (output.Json && output.Tally.Strings > 0) out << '\n';
  return Conclude(output, &reader);
}
