#include "cli/DecodeCommand.h"

#include <CLI/CLI.hpp>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <vector>

#include "calc/DecodeInput.h"
#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "catalog/HexDigits.h"
#include "cli/CliSupport.h"

using nlohmann::ordered_json;

namespace {

// Reads one string per non-empty line of "in". The lines of a block of the result area, as
// encode prints it, stay together as one string: consecutive lines of the block in their order.
std::vector<TDecodeInput> ReadInputs(std::istream& in) {
  std::vector<TDecodeInput> inputs;
  TDecodeInputGrouper grouper;
  std::string line;
  for (std::size_t number = 1; std::getline(in, line); ++number) {
    if (auto done = grouper.Add(std::move(line), number)) inputs.push_back(std::move(*done));
  }
  if (auto done = grouper.Finish()) inputs.push_back(std::move(*done));
  return inputs;
}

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

// A text of byte groups, or null when there are no bytes.
ordered_json BytesJson(std::span<const std::uint8_t> bytes) {
  return bytes.empty() ? ordered_json() : ordered_json(ByteGroupText(bytes));
}

ordered_json ByteJson(std::optional<std::uint8_t> byte) {
  return byte ? BytesJson(std::span(&*byte, 1)) : ordered_json();
}

ordered_json TextJson(const std::optional<std::string>& text) {
  return text ? ordered_json(*text) : ordered_json();
}

// Adds what a readable "result" holds to "json", in the order of the frame.
void AddReadableJson(const TDecodeResult& result, ordered_json& json) {
  const TCommand* command = result.Command;
  json["form"] = FormKey(result.Form);
  json["command"] = command ? ordered_json(command->MessageName) : ordered_json();
  json["category"] = command ? ordered_json(command->Category) : ordered_json();
  json["message_code"] = ByteJson(result.MessageCode);
  json["length_code"] = ByteJson(result.LengthCode);
  json["length_code_expected"] = ByteJson(result.ExpectedLengthCode);
  json["host"] = TextJson(result.Host);
  json["slave"] = TextJson(result.Slave);
  ordered_json values = ordered_json::array();
  for (const TDecodedParameter& parameter : result.Parameters) values.push_back(parameter.Value);
  json["values"] = std::move(values);
  json["parameters"] =
      command ? ParametersJson(*command, result.Values) : ordered_json(ordered_json::array());
  json["checksum_found"] = BytesJson(result.FoundChecksum());
  json["checksum_expected"] = BytesJson(result.ExpectedChecksum.View());
  json["extra_bytes"] = BytesJson(result.ExtraBytes());
  ordered_json problems = ordered_json::array();
  for (const TFrameProblem& problem : result.Problems) problems.push_back(problem.Text);
  json["problems"] = std::move(problems);
  ordered_json warnings = ordered_json::array();
  for (const TDecodeWarning& warning : result.Warnings) warnings.push_back(warning.Text);
  json["warnings"] = std::move(warnings);
  json["bytes"] = result.Bytes;
}

ordered_json ResultJson(const TDecodeResult& result, const TDecodeInput& input, bool fromStdin) {
  ordered_json json;
  if (fromStdin) json["line"] = input.Line;
  json["valid"] = result.Valid();
  if (result.Readable()) {
    AddReadableJson(result, json);
    return json;
  }
  json["error"] = ReadErrorText(input, *result.Error);
  if (result.Error->Position > 0) {
    json["position"] = result.Error->Position;
    json["text"] = result.Error->Text;
  }
  return json;
}

// What the strings decoded so far come to.
struct TDecodeTally {
  std::size_t Unreadable = 0;
  std::string LastError;  // The message of the last string that cannot be read.
  int Code = kExitSuccess;
};

// Counts "result", the decode of "input", into "tally"; of several strings, one that cannot be read
// gets its message on "err" at once.
void Tally(const TDecodeResult& result, const TDecodeInput& input, bool several,
           TDecodeTally& tally, std::ostream& err) {
  if (result.Readable()) {
    if (!result.Valid()) tally.Code = kExitStringProblem;
    return;
  }
  ++tally.Unreadable;
  tally.LastError = Subject(input) + ": " + ReadErrorText(input, *result.Error);
  if (several) err << kProgramName << ": " << tally.LastError << '\n';
}

// Writes the decoded lines of "result", the decode of "input", to "out": after a blank line unless
// it is the first, and of several strings after the line it came from.
void WriteLines(const TDecodeResult& result, const TDecodeInput& input, bool first, bool several,
                std::ostream& out) {
  if (!first) out << '\n';
  if (several) {
    out << LabelLine("Line " + std::to_string(input.Line) + ':', Echo(input.Text)) << '\n';
  }
  for (const std::string& line : DecodeLines(result)) out << line << '\n';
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
      "74 the output cannot be written.");
  SetAction(*decode, context, [&context, request, text, textOption] {
    if (textOption->count() > 0) request->Text = *text;
    return RunDecode(context.Commands, *request, context.In, context.Out, context.Err);
  });
}

int RunDecode(const TListCommands& commands, const TDecodeRequest& request, std::istream& in,
              std::ostream& out, std::ostream& err) {
  const bool fromStdin = !request.Text || *request.Text == "-";
  const std::vector<TDecodeInput> inputs =
      fromStdin ? ReadInputs(in) : std::vector<TDecodeInput>{{*request.Text, 0}};
  if (inputs.empty()) {
    throw TUsageError("standard input holds no string to decode: give one per line, or TEXT");
  }
  const bool several = inputs.size() > 1;

  const bool json = request.Flags.Format() == TOutputFormat::Json;
  ordered_json array = ordered_json::array();
  TDecodeTally tally;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const TDecodeResult result = DecodeFrame(commands, inputs[i].Text);
    Tally(result, inputs[i], several, tally, err);
    if (json) {
      array.push_back(ResultJson(result, inputs[i], fromStdin));
    } else {
      WriteLines(result, inputs[i], i == 0, several, out);
    }
  }
  if (json) out << JsonText(several ? array : array.front());

  if (tally.Unreadable == 0) return tally.Code;
  if (!several) throw TCliError(kExitUsage, tally.LastError);
  throw TCliError(kExitUsage, std::to_string(tally.Unreadable) + " of " +
                                  std::to_string(inputs.size()) + " strings cannot be read");
}
