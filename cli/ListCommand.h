#pragma once

// brelvik-frame list: the built-in commands in catalogue order.

#include <iosfwd>

#include "cli/CliSupport.h"

struct TListRequest {
  TFormatFlags Flags;  // --json, and for encode --loxone.
};

// Adds the list command to "app", to run with "context".
void SetupList(CLI::App& app, TCliContext& context);

// Writes every command of "commands" with its category, codes and parameter count to "out".
int RunList(const TListCommands& commands, const TListRequest& request, std::ostream& out);
