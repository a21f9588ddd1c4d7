/*
 * Turns the encode command line into one command frame. SetupEncode registers the options into a
 * shared TEncodeRequest, and its action calls RunEncode once parsing has filled it. RunEncode
 * finds the command, turns the value arguments into one value per parameter with ResolveValues,
 * and calls CalcFrame. It then writes the result as plain lines, as the Loxone string alone, or as
 * one JSON object. A failed calculation goes to stderr and is thrown as a TCliError carrying
 * kExitEncodeFailure.
 */
#include "cli/EncodeCommand.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>

#include "calc/ResultText.h"
#include "catalog/NumberText.h"
#include "catalog/ParamValues.h"
#include "cli/JsonOutput.h"

namespace {

// Gives the snake_case key that names the failing input in the JSON reason; an enumerator that no
// case names falls through to the empty string.
const char* InputKey(TCalcInput input) {
  switch (input) {
    case TCalcInput::MessageCode:
      return "message_code";
    case TCalcInput::LengthCode:
      return "length_code";
    case TCalcInput::Host:
      return "host";
    case TCalcInput::Slave:
      return "slave";
    case TCalcInput::Parameter:
      return "parameter";
  }
  return "";
}

// Gives the snake_case key of the fault for the "problem" member; an enumerator that no case names
// gives the empty string.
const char* FaultKey(TCalcFault fault) {
  switch (fault) {
    case TCalcFault::NotHexDigit:
      return "not_hex_digit";
    case TCalcFault::HalfByte:
      return "half_byte";
    case TCalcFault::NotOneByte:
      return "not_one_byte";
    case TCalcFault::ValueOutOfRange:
      return "value_out_of_range";
    case TCalcFault::NoChosenItem:
      return "no_chosen_item";
  }
  return "";
}

// Names the input of the failure of "request" and says what is wrong with it, as
// DescribeCalcError does, as a JSON object: "input", "parameter" (from 1, for a parameter),
// "problem", and where they apply "position", "text" and "value", then the whole "message".
TJson CalcErrorJson(const TCommand& command, const TEncodeRequest& request,
                    const TCalcError& error) {
  TJson json = {{"input", InputKey(error.Input)}};
  // The parameter index is zero-based in the error but counted from 1 for the user, so an error on
  // index 0 reports "parameter": 1.
  if (error.Input == TCalcInput::Parameter) json["parameter"] = error.Parameter + 1;
  json["problem"] = FaultKey(error.Fault);
  // Adds only the members that the fault carries: a position for a bad digit or half byte, the
  // typed text for that and for a value wider than one byte, and the number for an out-of-range
  // value.
  switch (error.Fault) {
    case TCalcFault::NotHexDigit:
    case TCalcFault::HalfByte:
      json["position"] = error.Position;
      json["text"] = error.Text;
      break;
    case TCalcFault::NotOneByte:
      json["text"] = error.Text;
      break;
    case TCalcFault::ValueOutOfRange:
      json["value"] = error.Value;
      break;
    case TCalcFault::NoChosenItem:
      break;
  }
  json["message"] = DescribeCalcError(command, request.Host, request.Slave, error, request.Values);
  return json;
}

// Reads "text", typed for "property" of "command", as a number or an option label. Throws
// TUsageError, naming what was typed and what is allowed, when it is neither, and unless
// "unchecked", when the value is not allowed.
std::int64_t ReadValueArgument(const TCommand& command, const TProperty& property,
                               std::string_view text, bool unchecked) {
  // Empty when the text is neither a number nor, for a list parameter, one of its labels.
  const std::optional<std::int64_t> value = ReadParamValue(property, text);
  if (!value) {
    // Only a list parameter takes labels, so only its message names them as the alternative.
    if (property.Type == kTypeList) {
      throw TUsageError(Echo(text) + ValueTarget(command, property) +
                        " is neither a number nor one of its labels: " + DescribeLabels(property));
    }
    throw TUsageError(Echo(text) + ValueTarget(command, property) +
                      " is not a number: give decimal digits or 0x and hexadecimal digits");
  }
  // With --unchecked a readable value is returned even when the parameter does not allow it.
  if (!unchecked && !IsAllowedValue(property, *value)) {
    // A number as typed, not as read: a huge one is shown whole, not held at a limit.
    throw TUsageError(NotAllowedText("value " + EchoUnquoted(text), command, property) +
                      " (--unchecked passes it on anyway)");
  }
  return *value;
}

// Builds the JSON result: on success the frame's forms, on failure the headline and a reason
// object; the addresses, values, parameters and bytes are written either way.
TJson EncodeJson(const TCommand& command, const TEncodeRequest& request,
                 std::span<const TParamValue> values, const TCalcResult& result) {
  const bool success = result.Outcome == TCalcOutcome::Success;
  TJson json = {{"command", command.MessageName}, {"ok", success}};
  if (success) {
    json["raw"] = result.Frame.Raw;
    json["actual"] = result.Frame.Actual;
    json["checksum"] = result.Frame.Checksum;
    json["data_to_send"] = result.Frame.DataToSend;
    json["loxone"] = result.Frame.Loxone;
  } else {
    json["error"] = result.Lines.front();
    json["reason"] = CalcErrorJson(command, request, result.Error);
  }
  json["host"] = request.Host;
  json["slave"] = request.Slave;
  TJson numbers = TJson::array();
  for (const TParamValue& value : values) {
    // A parameter with no value becomes null, so the array keeps one entry per parameter in
    // parameter order.
    numbers.push_back(value ? TJson(*value) : TJson());
  }
  json["values"] = std::move(numbers);
  json["parameters"] = ParametersJson(command, values);
  json["bytes"] = result.Bytes;
  return json;
}

}  // namespace

void SetupEncode(CLI::App& app, TCliContext& context) {
  CLI::App* encode = app.add_subcommand("encode", "Encode one command frame and its Loxone string");
  auto request = std::make_shared<TEncodeRequest>();
  AddNameOption(*encode, request->Name);
  // CLI11 takes any number of values here; the count is checked against the command's parameters
  // in ResolveValues.
  encode->add_option("VALUE", request->Values,
                     "Parameter values in parameter order: decimal, or 0x and hexadecimal digits; "
                     "a list parameter also takes the label of its option, e.g. STOP, letter case "
                     "ignored. Missing values take their defaults. Negative numbers need no --");
  // capture_default_str lets the help show the preset address.
  encode
      ->add_option("--host", request->Host,
                   "Host address: three pairs of hexadecimal digits, most significant byte "
                   "first, a blank between pairs or none, e.g. \"FF FF 00\" or FFFF00")
      ->capture_default_str();
  encode
      ->add_option("--slave", request->Slave,
                   "Slave address, in the same form as the host address, e.g. \"05 00 02\"")
      ->capture_default_str();
  encode->add_flag("--unchecked", request->Unchecked,
                   "Pass values outside their bounds or options on unchanged");
  AddFormatFlags(*encode, request->Flags, true);
  encode->footer(
      "Prints the raw frame, the inverted bytes, the checksum, the data to send and\n"
      "the Loxone string. JSON adds the addresses, the values used and the bytes.\n\n"
      "Examples:\n"
      "  brelvik-frame encode CTRL_POSITION\n"
      "  brelvik-frame encode --loxone --slave \"05 00 03\" CTRL_POSITION 2 STOP\n"
      "  brelvik-frame encode --json SET_TILT_FRAMECOUNT 1 10 5\n\n"
      "Exit codes: 0 encoded; 1 the inputs cannot be encoded (the reason follows on\n"
      "stderr); 2 usage error; 71 out of memory; 74 the output cannot be written.");
  // The lambda holds the shared request, so it outlives SetupEncode and has been filled by parsing
  // by the time the action runs.
  SetAction(
      *encode, context,
      [&context, request] {
        return RunEncode(context.Commands, *request, context.Out, context.Err);
      },
      "encoding the frame");
}

std::vector<TParamValue> ResolveValues(const TCommand& command, const TEncodeRequest& request) {
  // Fewer values than parameters are allowed, but more are rejected before any of them is read.
  if (request.Values.size() > command.Properties.size()) {
    throw TUsageError(command.MessageName + " takes " + std::to_string(command.PropertyCount()) +
                      " value(s), " + std::to_string(request.Values.size()) + " given");
  }
  std::vector<TParamValue> values;
  values.reserve(command.Properties.size());
  // Each parameter takes the argument at its own index, or its start value once the arguments run
  // out. For example, with three parameters and one argument, index 0 is read from the argument
  // and indexes 1 and 2 take StartValue.
  for (const auto& property : command.Properties) {
    const std::size_t index = values.size();
    if (index >= request.Values.size()) {
      values.push_back(StartValue(*property));
      continue;
    }
    // Anything beyond 32 bits is held at the 32-bit limits: still outside the byte range.
    values.push_back(ClampToInt32(
        ReadValueArgument(command, *property, request.Values[index], request.Unchecked)));
  }
  return values;
}

int RunEncode(const TListCommands& commands, const TEncodeRequest& request, std::ostream& out,
              std::ostream& err) {
  const TCommand& command = FindCommand(commands, request.Name);
  // The values are resolved before encoding, so a usage error is thrown before anything is
  // written.
  const std::vector<TParamValue> values = ResolveValues(command, request);
  const TCalcResult result = CalcFrame(&command, request.Host, request.Slave, values);
  const bool success = result.Outcome == TCalcOutcome::Success;

  // With --loxone a failure prints nothing to stdout; the failure still reaches stderr below.
  switch (request.Flags.Format()) {
    case TOutputFormat::Plain:
      for (const std::string& line : result.Lines) out << line << '\n';
      break;
    case TOutputFormat::Loxone:
      if (success) out << result.Frame.Loxone << '\n';
      break;
    case TOutputFormat::Json:
      out << JsonText(EncodeJson(command, request, values, result));
      break;
  }
  // The address-size warnings are written only after a successful encode, after the output.
  if (success) {
    WarnAboutAddressSize("host", request.Host, TCalcInput::Host, err);
    WarnAboutAddressSize("slave", request.Slave, TCalcInput::Slave, err);
    return kExitSuccess;
  }
  // The status line, or kEncodeError when there is none, goes to stderr before the TCliError is
  // thrown with the described reason.
  err << result.Status.value_or(std::string(kEncodeError)) << '\n';
  throw TCliError(kExitEncodeFailure, DescribeCalcError(command, request.Host, request.Slave,
                                                        result.Error, request.Values));
}
