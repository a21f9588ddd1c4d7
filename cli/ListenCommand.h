#pragma once

// brelvik-frame listen: every frame that passes on the bus, decoded as it arrives.

#include <cstddef>
#include <iosfwd>
#include <optional>

#include "cli/CliSupport.h"
#include "cli/PortSupport.h"

struct TListenRequest {
  TPortOptions Line;
  std::optional<std::size_t> Count;  // End after this many frames.
  std::optional<double> Timeout;     // End after this many seconds.
  bool Json = false;                 // JSON Lines instead of text.
};

// Adds the listen command to "app", to run with "context".
void SetupListen(CLI::App& app, TCliContext& context);

// Listens on the port of "request" and writes every frame, incomplete frame and run of unframed
// bytes to "out" as it arrives, flushed one by one, until Ctrl+C (or SIGTERM, SIGHUP), the count
// of frames or the timeout; says on "err" where it listens. Returns kExitSuccess, or
// kExitWriteError when "out" fails; throws the TCliError of a port that cannot be opened, or that
// vanishes, once every event before is written.
int RunListen(const TListCommands& commands, const TListenRequest& request, std::ostream& out,
              std::ostream& err);
