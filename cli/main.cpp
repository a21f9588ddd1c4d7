#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/FrameCli.h"
#ifdef _WIN32
#include "cli/WindowsConsole.h"
#endif

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A reader that went away is an output that cannot be written, reported as such, rather than
  // the silent end of the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // The standard streams on buffers of their own rather than on C's: reading and writing are much
  // faster, and a read error of standard input reaches decode as one instead of as its end.
  std::ios::sync_with_stdio(false);
  KeepMemoryForFailures();
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef _WIN32
  return RunOnWindows(std::move(args));
#else
  return RunFrameCli(std::move(args), std::cin, std::cout, std::cerr);
#endif
}
