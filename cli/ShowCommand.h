#pragma once

// brelvik-frame show: one command, its codes, its description and its parameters.

#include <iosfwd>
#include <string>

#include "cli/CliSupport.h"

struct TShowRequest {
  std::string Name;    // Message name of the command.
  TFormatFlags Flags;  // --json, and for encode --loxone.
};

// Adds the show command to "app", to run with "context".
void SetupShow(CLI::App& app, TCliContext& context);

// Writes the description and parameters of the command of "request" to "out".
int RunShow(const TListCommands& commands, const TShowRequest& request, std::ostream& out);
