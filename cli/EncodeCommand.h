#pragma once

// brelvik-frame encode: one command frame and its Loxone string.

#include <iosfwd>
#include <string>
#include <vector>

#include "calc/FrameCalc.h"
#include "cli/CliSupport.h"

struct TEncodeRequest {
  std::string Name;                                // Message name of the command.
  std::string Host = std::string(kDefaultHost);    // Host address text, passed on as given.
  std::string Slave = std::string(kDefaultSlave);  // Slave address text, passed on as given.
  std::vector<std::string> Values;  // Parameter values in parameter order; may be fewer.
  bool Unchecked = false;           // Pass values outside the bounds or options on unchanged.
  TFormatFlags Flags;               // --json, and for encode --loxone.
};

// Adds the encode command to "app", to run with "context".
void SetupEncode(CLI::App& app, TCliContext& context);

// Turns "request" into one value per parameter of "command": the given values, then the values
// the editors start with. Throws TUsageError for too many values, a value that is neither a
// number nor an option label and, unless unchecked, a value the parameter does not allow.
std::vector<TParamValue> ResolveValues(const TCommand& command, const TEncodeRequest& request);

// Encodes "request" and writes the result to "out" and any warning to "err". When the inputs
// cannot be encoded, writes the failure to both and throws a TCliError with the reason.
int RunEncode(const TListCommands& commands, const TEncodeRequest& request, std::ostream& out,
              std::ostream& err);
