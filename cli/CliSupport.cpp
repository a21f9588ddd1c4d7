#include "cli/CliSupport.h"

#include <vector>

#include "calc/ResultText.h"
#include "catalog/ParamValues.h"

using nlohmann::ordered_json;

namespace {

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

}  // namespace

std::string JsonText(const ordered_json& json) {
  return json.dump(2, ' ', false, ordered_json::error_handler_t::replace) + '\n';
}

std::int64_t ReadValueArgument(const TCommand& command, const TProperty& property,
                               std::string_view text, bool unchecked) {
  const std::string target = " for " + Echo(property.Name) + " of " + command.MessageName;
  const std::optional<std::int64_t> value = ReadParamValue(property, text);
  if (!value) {
    if (property.Type == kTypeList) {
      throw TUsageError(Echo(text) + target +
                        " is neither a number nor one of its labels: " + DescribeLabels(property));
    }
    throw TUsageError(Echo(text) + target +
                      " is not a number: give decimal digits or 0x and hexadecimal digits");
  }
  if (!unchecked && !IsAllowedValue(property, *value)) {
    // A number as typed, not as read: a huge one is shown whole, not held at a limit.
    throw TUsageError("value " + EchoUnquoted(text) + target +
                      (property.Type == kTypeList ? " is not " : " is out of range: ") +
                      DescribeAllowed(property) + " (--unchecked passes it on anyway)");
  }
  return *value;
}

ordered_json ParametersJson(const TCommand& command, std::span<const TParamValue> values) {
  ordered_json parameters = ordered_json::array();
  for (std::size_t i = 0; i < values.size() && i < command.Properties.size(); ++i) {
    const TProperty& property = *command.Properties[i];
    ordered_json parameter = {{"name", property.Name},
                              {"value", values[i] ? ordered_json(*values[i]) : ordered_json()}};
    if (property.Type == kTypeList) {
      const std::optional<std::string> label =
          values[i] ? OptionLabel(property, *values[i]) : std::nullopt;
      parameter["label"] = label ? ordered_json(*label) : ordered_json();
    }
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

ordered_json CalcErrorJson(const TCommand& command, std::string_view host, std::string_view slave,
                           const TCalcError& error, std::span<const std::string> valueTexts) {
  ordered_json json = {{"input", InputKey(error.Input)}};
  if (error.Input == TCalcInput::Parameter) json["parameter"] = error.Parameter + 1;
  json["problem"] = FaultKey(error.Fault);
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
  json["message"] = DescribeCalcError(command, host, slave, error, valueTexts);
  return json;
}
