#include "cli/CliSupport.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <utility>

#include "calc/ResultText.h"
#include "catalog/ParamValues.h"

using nlohmann::ordered_json;

void SetAction(CLI::App& subcommand, TCliContext& context, std::function<int()> action) {
  subcommand.callback([&context, action = std::move(action)] { context.Action = action; });
}

void AddNameOption(CLI::App& subcommand, std::string& name) {
  subcommand.add_option("NAME", name, "Message name, e.g. CTRL_POSITION; letter case ignored")
      ->required();
}

void AddFormatFlags(CLI::App& subcommand, TFormatFlags& flags, bool withLoxone) {
  CLI::Option* json = subcommand.add_flag("--json", flags.Json, "Print JSON instead of text");
  if (withLoxone) {
    subcommand.add_flag("--loxone", flags.Loxone, "Print only the Loxone string")->excludes(json);
  }
}

const TCommand& FindCommand(const TListCommands& commands, const std::string& name) {
  if (const TCommand* command = commands.Find(name)) return *command;
  throw TUsageError("unknown command " + Echo(name) +
                    "; 'brelvik-frame list' shows the known commands");
}

std::string ValueTarget(const TCommand& command, const TProperty& property) {
  return " for " + Echo(property.Name) + " of " + command.MessageName;
}

std::string NotAllowedText(std::string_view value, const TCommand& command,
                           const TProperty& property) {
  return std::string(value) + ValueTarget(command, property) +
         (property.Type == kTypeList ? " is not " : " is out of range: ") +
         DescribeAllowed(property);
}

void WarnAboutAddressSize(std::string_view role, std::string_view text, TCalcInput input,
                          std::ostream& err) {
  const std::string problem = DescribeAddressSize(ReadAddress(text, input).Bytes.size());
  if (problem.empty()) return;
  err << kProgramName << ": warning: " << role << ' ' << Echo(text) << ' ' << problem << '\n';
}

std::string JsonText(const ordered_json& json) {
  return json.dump(2, ' ', false, ordered_json::error_handler_t::replace) + '\n';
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
