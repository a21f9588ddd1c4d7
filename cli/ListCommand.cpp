/*
 * Adds the list subcommand and prints the command catalogue. SetupList registers it with its
 * format flags and help footer, then binds RunList to the context's commands and output stream.
 * RunList writes one JSON array of an object per command, or a fixed-width text table.
 */
#include "cli/ListCommand.h"

#include <CLI/CLI.hpp>
#include <iomanip>
#include <memory>
#include <ostream>

#include "cli/JsonOutput.h"

void SetupList(CLI::App& app, TCliContext& context) {
  CLI::App* list = app.add_subcommand("list", "List the built-in commands in catalogue order");
  // Held in a shared pointer so that the action, which runs after parsing has filled the flags,
  // still owns it once SetupList returns.
  auto request = std::make_shared<TListRequest>();
  AddFormatFlags(*list, request->Flags, false);
  list->footer(
      "Prints each command's message name, category, message code, length code and\n"
      "number of parameters.\n\n"
      "Examples:\n"
      "  brelvik-frame list\n"
      "  brelvik-frame list --json");
  SetAction(
      *list, context,
      [&context, request] { return RunList(context.Commands, *request, context.Out); },
      "listing the commands");
}

int RunList(const TListCommands& commands, const TListRequest& request, std::ostream& out) {
  if (request.Flags.Format() == TOutputFormat::Json) {
    TJson list = TJson::array();
    for (std::int32_t i = 0; i < commands.Count(); ++i) {
      const TCommand& command = commands.Items(i);
      list.push_back({{"name", command.MessageName},
                      {"category", command.Category},
                      {"msg", command.Msg},
                      {"len", command.Len},
                      {"parameters", command.PropertyCount()}});
    }
    out << JsonText(list);
    return kExitSuccess;
  }
  // std::left stays set on the stream, so the rows below are left-aligned too: name in 21 columns,
  // category in 9, each code in 4.
  out << std::left << std::setw(21) << "NAME" << std::setw(9) << "CATEGORY"
      << "MSG LEN PARAMETERS\n";
  for (std::int32_t i = 0; i < commands.Count(); ++i) {
    const TCommand& command = commands.Items(i);
    out << std::setw(21) << command.MessageName << std::setw(9) << command.Category << std::setw(4)
        << command.Msg << std::setw(4) << command.Len << command.PropertyCount() << '\n';
  }
  return kExitSuccess;
}
