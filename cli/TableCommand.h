#pragma once

// brelvik-frame table: the strings of every channel and choice of one command or of several, for a
// whole installation, as CSV, TSV, JSON, a Markdown table or a template of Loxone Config (a device
// of the RS485 Extension, or a Virtual Output for a gateway on the network), with the installer's
// names of the channels. The formats are cli/TableFormats.h's.

#include <iosfwd>
#include <vector>

#include "calc/FrameTable.h"
#include "cli/CliSupport.h"
#include "cli/TableRequest.h"

// Adds the table command to "app", to run with "context".
void SetupTable(CLI::App& app, TCliContext& context);

// Turns "request" into the commands of its table, each with its value sets: the given ones, and
// the default sets for the rest. Throws TUsageError for an unknown or repeated command and for a
// --set that names no parameter of the table, holds a value that is not allowed or none at all.
std::vector<TTableCommand> ResolveTable(const TListCommands& commands,
                                        const TTableRequest& request);

// Calculates the table of "request" and writes it to "out" in the chosen format, and any warning
// to "err". Throws TUsageError, before writing anything, when the request cannot be tabulated:
// besides what ResolveTable refuses, an address that cannot be encoded, more than kMaxTableRows
// rows, an option that the format does not take, a delimiter that is not allowed, a Virtual Output
// without the gateway's address or with one it does not take, a channel-names file that cannot be
// opened or is refused, and a template that is refused. Throws TCliError with kExitReadError when
// the names file cannot be read.
int RunTable(const TListCommands& commands, const TTableRequest& request, std::ostream& out,
             std::ostream& err);
