#pragma once

// Runs brelvik-frame in the test's own process, as its main() does, and catches what it prints.

#include <filesystem>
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

#if defined(BRELVIK_FRAME_PATH) && !defined(_WIN32)
// The built brelvik-frame, for the tests that start it as a process: BRELVIK_FRAME_PATH, given
// relative to the folder of the test program (tests/CMakeLists.txt).
inline std::string BuiltFramePath() {
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe").parent_path();
  return (folder / BRELVIK_FRAME_PATH).lexically_normal().string();
}
#endif

// The one form of every error: the message, then the hint to the help of "command".
inline std::string UsageError(const std::string& message, const std::string& command = "encode") {
  return "brelvik-frame: " + message + "\nTry 'brelvik-frame" +
         (command.empty() ? "" : " " + command) + " --help' for more information.\n";
}
