#pragma once

// brelvik-frame send: one frame onto the bus through a port, as encode composes it or as given,
// and what comes back.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/CliSupport.h"
#include "cli/EncodeCommand.h"
#include "cli/PortSupport.h"

// The pause between repeated frames when none is given.
inline constexpr std::int32_t kDefaultGapMilliseconds = 100;

struct TSendRequest {
  TEncodeRequest Encode;             // NAME, VALUE..., --host, --slave, --unchecked.
  std::optional<std::string> Bytes;  // --bytes: the frame as a Loxone string or hexadecimal pairs.
  TPortOptions Line;
  std::int32_t Repeat = 1;
  std::int32_t Gap = kDefaultGapMilliseconds;  // Between the frames, in milliseconds.
  std::optional<std::int32_t> Listen;          // How long to listen after the last, in ms.
  bool Rts = false;  // Request-to-send on while sending, for adapters without automatic direction.
};

// Adds the send command to "app", to run with "context".
void SetupSend(CLI::App& app, TCliContext& context);

// Sends the frame of "request": encoded as RunEncode encodes it, with the same checks, or the
// bytes of --bytes; "Repeat" times with "Gap" between, each written to "out" once sent; with
// "Listen" writes what arrives meanwhile and for that long after the last frame. Throws
// TUsageError as RunEncode does and for --bytes that cannot be read, TCliError with
// kExitEncodeFailure when the inputs cannot be encoded, and the TCliError of a port that fails.
// A request-to-send line that cannot be set, or that only this program times, is a warning on
// "err". Ctrl+C ends the run as its end does; a frame whose writing it cuts short is not printed.
int RunSend(const TListCommands& commands, const TSendRequest& request, std::ostream& out,
            std::ostream& err);
