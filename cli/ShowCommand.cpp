/*
 * Describes one catalogue command for show. RunShow finds it by name, case ignored, and writes
 * either a JSON object or readable text. Both forms walk Properties in order. List-typed
 * properties expand their options through ReadOptionItems, while the others give Min and Max; the
 * default shown comes from StartValue, except in text for a non-list property.
 */
#include "cli/ShowCommand.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

#include "catalog/OptionList.h"
#include "catalog/ParamValues.h"
#include "cli/JsonOutput.h"

namespace {

// A list property gets "options" and "default_item", the raw Default; any other gets "min" and
// "max". Every property gets "default" from StartValue, or null when StartValue gives none.
TJson PropertyJson(const TProperty& property) {
  TJson json = {{"name", property.Name}, {"type", property.Type}};
  if (property.Type == kTypeList) {
    TJson options = TJson::array();
    for (const TOptionItem& item : ReadOptionItems(property.Options)) {
      options.push_back({{"value", item.Value}, {"label", item.Label}});
    }
    json["options"] = std::move(options);
    json["default_item"] = property.Default;
  } else {
    json["min"] = property.Min;
    json["max"] = property.Max;
  }
  const TParamValue start = StartValue(property);
  json["default"] = start ? TJson(*start) : TJson(nullptr);
  return json;
}

// Parameters keep the order of Properties, the order in which encode takes the values.
void WriteJson(const TCommand& command, std::ostream& out) {
  TJson parameters = TJson::array();
  for (const auto& property : command.Properties) parameters.push_back(PropertyJson(*property));
  const TJson json = {{"name", command.MessageName},
                      {"category", command.Category},
                      {"msg", command.Msg},
                      {"len", command.Len},
                      {"description", command.Description},
                      {"parameters", std::move(parameters)}};
  out << JsonText(json);
}

// Writes what "property" takes after its name: its range, or its options one per line.
void WriteAllowed(const TProperty& property, std::ostream& out) {
  // A non-list property prints its raw Default. A list prints StartValue, or "none" when there is
  // none, followed by one indented line per option.
  if (property.Type != kTypeList) {
    out << "integer from " << property.Min << " to " << property.Max << ", default "
        << property.Default << '\n';
    return;
  }
  const TParamValue start = StartValue(property);
  out << "one of the values below, or its label, default "
      << (start ? std::to_string(*start) : std::string("none")) << '\n';
  for (const TOptionItem& item : ReadOptionItems(property.Options)) {
    // The value is printed as ValueText, not as the number Value used in the JSON form.
    out << "       " << item.ValueText << " = " << item.Label << '\n';
  }
}

void WriteText(const TCommand& command, std::ostream& out) {
  out << command.MessageName << " (" << command.Category << ")\n"
      << "Message code: " << command.Msg << "\nLength code:  " << command.Len << "\n\n"
      << command.Description << "\n\n";
  if (command.Properties.empty()) {
    out << "No parameters.\n";
    return;
  }
  out << "Parameters, in the order of their values:\n";
  // Positions count from 1, matching the order of VALUE arguments in encode.
  int position = 1;
  for (const auto& property : command.Properties) {
    out << "  " << position++ << ". " << property->Name << ": ";
    WriteAllowed(*property, out);
  }
}

}  // namespace

void SetupShow(CLI::App& app, TCliContext& context) {
  CLI::App* show = app.add_subcommand("show", "Describe one command and its parameters");
  auto request = std::make_shared<TShowRequest>();
  AddNameOption(*show, request->Name);
  AddFormatFlags(*show, request->Flags, false);
  show->footer(
      "Prints the codes, the description and every parameter with its range or its\n"
      "options, in the order in which encode takes their values.\n\n"
      "Examples:\n"
      "  brelvik-frame show CTRL_POSITION\n"
      "  brelvik-frame show --json SET_TILT_FRAMECOUNT");
  SetAction(
      *show, context,
      [&context, request] { return RunShow(context.Commands, *request, context.Out); },
      "showing the command");
}

int RunShow(const TListCommands& commands, const TShowRequest& request, std::ostream& out) {
  const TCommand& command = FindCommand(commands, request.Name);
  // Only the JSON format is tested here; any other format gives text.
  if (request.Flags.Format() == TOutputFormat::Json) {
    WriteJson(command, out);
  } else {
    WriteText(command, out);
  }
  return kExitSuccess;
}
