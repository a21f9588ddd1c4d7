#pragma once

// Runs brelvik-frame in the test's own process, as its main() does, and catches what it prints.

#include <sstream>
#include <string>
#include <vector>

#include "cli/FrameCli.h"

using Args = std::vector<std::string>;

struct RunResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Runs the command line in this process, as the binary's main() does, with "input" as stdin, its
// help following the conventions of "platform".
inline RunResult RunCli(const Args& args, const std::string& input = "",
                        TPlatform platform = kThisPlatform) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  RunResult result;
  result.ExitCode = RunFrameCli(args, in, out, err, platform);
  result.Out = out.str();
  result.Err = err.str();
  return result;
}

// The one form of every error: the message, then the hint to the help of "command".
inline std::string UsageError(const std::string& message, const std::string& command = "encode") {
  return "brelvik-frame: " + message + "\nTry 'brelvik-frame" +
         (command.empty() ? "" : " " + command) + " --help' for more information.\n";
}
