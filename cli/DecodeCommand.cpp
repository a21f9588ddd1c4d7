#include "cli/DecodeCommand.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <istream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

#include "calc/DecodeInput.h"
#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "catalog/HexDigits.h"
#include "cli/CliSupport.h"
#include "cli/JsonOutput.h"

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
    failure_ = errno != 0 ? std::generic_category().message(errno) : error.what();
    return false;
  }
  if (in_.bad() || !in_.eof())
    failure_ = errno != 0 ? std::generic_category().message(errno) : "read error";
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

// Writes the JSON object of "result", the decode of "input", with "writer" at the depth "depth",
// after the members of "head".
void WriteJson(const TDecodeResult& result, const TDecodeInput& input, const TJson& head,
               std::size_t depth, TJsonWriter& writer) {
  if (result.Readable()) {
    WriteDecodedJson(writer, result, head, depth);
  } else {
    writer.Value(UnreadableJson(*result.Error, ReadErrorText(input, *result.Error), head), depth);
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
  bool Writing = false;  // Whether a result is being written, and may be written in part.
  TDecodeTally Tally;
  TJsonWriter Writer{Out};  // For JSON.
  // For JSON: what every object starts with, the line of standard input it came from when it
  // came from there.
  TJson Head = TJson::object();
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
  output.Writing = true;
  if (!output.Json) {
    WriteLines(result, input, first, output.Several, output.Out);
  } else {
    if (output.Several) output.Writer.Element();
    if (output.FromStdin) output.Head["line"] = input.Line;
    WriteJson(result, input, output.Head, output.Several ? 1 : 0, output.Writer);
    output.Writer.Flush();
  }
  output.Writing = false;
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
  try {
    while (const std::optional<TDecodeInput> input = reader.Next()) {
      output.Several = output.Several || reader.HasMore();
      if (!DecodeOne(*input, output)) return false;
    }
  } catch (const TOutOfMemory&) {
    // What is written stays JSON, as when standard input cannot be read further: the array of
    // the strings decoded is closed, unless memory ran out in the middle of one of them. The
    // writer takes no memory for it.
    if (output.Json && output.Several && !output.Writing) {
      output.Writer.EndArray();
      output.Writer.Flush();
      output.Out << '\n';
    }
    throw;
  }
  if (output.Json && output.Several) {
    output.Writer.EndArray();
    output.Writer.Flush();
  }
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
  const bool windows = context.Platform == TPlatform::Windows;
  decode->add_option(
      "TEXT", request->Text,
      std::string(windows ? "The string to check, in double quotes where it holds blanks"
                          : "The string to check, in quotes") +
          ": a Loxone string (\\x7F\\xF2...), hexadecimal "
          "pairs with blanks, commas, colons or nothing between them (7F F2 FA ...), or lines "
          "of the result area, whose \"" +
          std::string(kDataToSendLabel) + "\" or \"" + std::string(kLoxoneLabel) +
          "\" line is read. Without it, or with -, one string per line of standard input");
  AddFormatFlags(*decode, request->Flags, false);
  decode->footer(
      "Prints the command, the addresses, every parameter, the length code, the\n"
      "checksum found and expected, the verdict, and each problem and warning. A\n"
      "value outside its parameter's range or options is a warning only. JSON gives\n"
      "one object per string, an array of them for several lines.\n\n" +
      std::string(
          windows ? "Typed in a console window, standard input ends with Ctrl+Z, then Enter.\n\n"
                  : "Typed at a terminal, standard input ends with Ctrl+D at the start of a\n"
                    "line.\n\n") +
      "Examples:\n"
      "  brelvik-frame decode " +
      HelpDecodeExample(context.Platform) +
      "\n"
      "  brelvik-frame decode --json \"7F F2 FA FF 00 00 FD FF FA FF FE 08 5D\"\n" +
      // PowerShell has no "<".
      (windows ? "  type strings.txt | brelvik-frame decode\n"
               : "  brelvik-frame decode < strings.txt\n") +
      "  brelvik-frame encode CTRL_TILT 2 1 40 | brelvik-frame decode\n\n"
      "Exit codes: 0 every string valid; 1 a string can be read but has a problem;\n"
      "2 a string cannot be read (the reason follows on stderr), or usage error;\n"
      "71 out of memory; 74 the output cannot be written or standard input cannot\n"
      "be read.");
  SetAction(
      *decode, context,
      [&context, request] {
        return RunDecode(context.Commands, *request, context.In, context.Out, context.Err);
      },
      "decoding");
}

int RunDecode(const TListCommands& commands, const TDecodeRequest& request, std::istream& in,
              std::ostream& out, std::ostream& err) {
  const bool json = request.Flags.Format() == TOutputFormat::Json;
  const bool fromStdin = !request.Text || *request.Text == "-";
  TDecodeOutput output{commands, out, err, json, fromStdin, false, false, TDecodeTally{}};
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
