#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

#include "cli/CliSupport.h"
#include "cli/FrameCli.h"

int main(int argc, char** argv) {
#ifdef SIGPIPE
  // A reader that went away is an output that cannot be written, reported as such, rather than
  // the silent end of the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
  // Files and pipes get the same bytes as on Linux: no CR added before each LF of what is
  // written, so tables and templates saved from the output are identical on both; and input is
  // read to its real end, whatever Ctrl+Z bytes it holds (decode takes CR LF line ends as well as
  // LF). A console keeps the platform's text mode: lines end with CR LF there, and Ctrl+Z ends
  // what is typed.
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    if (_isatty(_fileno(stream)) == 0) _setmode(_fileno(stream), _O_BINARY);
  }
#endif
  // The standard streams on buffers of their own rather than on C's: reading and writing are much
  // faster, and a read error of standard input reaches decode as one instead of as its end.
  std::ios::sync_with_stdio(false);
  KeepMemoryForFailures();
  return RunFrameCli(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout,
                     std::cerr);
}
