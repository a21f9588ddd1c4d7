// brelvik-frame as a process: its exit codes and streams, standard input and output that fail,
// memory that runs out for real. Started with posix_spawn, with pipes, /dev/full and ulimit: built
// where POSIX is (tests/CMakeLists.txt). On Windows, scripts/test-windows.sh compares the real
// brelvik-frame.exe with the Linux build instead.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/CliRun.h"
#include "tests/TestVectors.h"
#include "tests/posix/Fifo.h"

extern char** environ;

namespace {

constexpr char kInvalid[] = "Invalid settings...\n";
constexpr char kEncodeError[] = "Error while encoding command.\n";
constexpr char kWrongChecksum[] = "7F F2 FA FF 00 00 FD FF FA FF FE 08 5E";
constexpr char kDecodeHint[] = "Try 'brelvik-frame decode --help' for more information.\n";

// The real binary, for what only a process shows: its exit code, its streams, its arguments.
struct ProcessResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// How the binary's stdout is set up.
enum class StdoutKind { File, Closed, DevFull, BrokenPipe };

// The folder of this run's files, its own so that runs at the same time do not share them;
// removed at the end.
struct TRunFolder {
  TRunFolder()
      : Path(std::filesystem::path(testing::TempDir()) /
             ("brelvik-cli-process-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(Path);
  }
  ~TRunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  std::filesystem::path Path;
};
const std::filesystem::path& RunFolder() {
  static const TRunFolder folder;
  return folder.Path;
}

ProcessResult RunProcess(const Args& args, StdoutKind kind = StdoutKind::File,
                         const std::string& input = "") {
  const std::filesystem::path& dir = RunFolder();
  const std::string in = (dir / "frame.in").string();
  const std::string out = (dir / "frame.out").string();
  const std::string err = (dir / "frame.err").string();
  std::ofstream(in, std::ios::binary) << input;
  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  switch (kind) {
    case StdoutKind::File:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
      break;
    case StdoutKind::Closed:
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
      break;
    case StdoutKind::DevFull:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
      break;
    case StdoutKind::BrokenPipe:
      if (pipe(pipeFds) != 0) return {};
      close(pipeFds[0]);  // Nobody reads: the first write finds the pipe broken.
      posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
      break;
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = BuiltFramePath();
  std::vector<char*> argv = {program.data()};
  Args copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  ProcessResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeFds[1] >= 0) close(pipeFds[1]);
  if (spawned != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (kind == StdoutKind::File) result.Out = ReadFile(out);
  result.Err = ReadFile(err);
  return result;
}

// Runs the binary with "args", standard input read from the file descriptor "in" and standard
// output written to "out", both this process's, shared with it; stderr as RunProcess takes it.
// With "addressSpaceKiB", the shell starts it with that much address space at most (ulimit -v).
ProcessResult RunWithDescriptors(const Args& args, int in, int out,
                                 std::size_t addressSpaceKiB = 0) {
  const std::string err = (RunFolder() / "frame.err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Args command = {BuiltFramePath()};
  if (addressSpaceKiB > 0) {
    command = {"/bin/sh", "-c",
               "ulimit -v " + std::to_string(addressSpaceKiB) + " && exec \"$0\" \"$@\"",
               BuiltFramePath()};
  }
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ProcessResult result;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.Err = ReadFile(err);
  return result;
}

// A read error of standard input, here a folder that cannot be read as a file, is reported as
// such, not taken for an input without strings.
TEST(ProcessTest, StandardInputThatCannotBeReadExitsWith74) {
  const int folder = open(RunFolder().c_str(), O_RDONLY);
  const int out =
      open((RunFolder() / "frame.out").string().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(folder, 0);
  ASSERT_GE(out, 0);
  const ProcessResult run = RunWithDescriptors({"decode"}, folder, out);
  close(folder);
  close(out);
  EXPECT_EQ(run.ExitCode, 74);
  EXPECT_EQ(run.Err, "brelvik-frame: cannot read standard input: " +
                         std::string(std::strerror(EISDIR)) + "\n" + kDecodeHint);
}

// AddressSanitizer reserves terabytes of address space: no limit on it can hold there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Memory that runs out for real, here a table in JSON with 40 MB of address space: one line and
// exit code 71, never an abort. The JSON of a table is no longer one document of every row, whose
// freeing allocated while memory was gone, and the memory set aside at start is given back.
TEST(ProcessTest, MemoryThatRunsOutExitsWith71) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than 40 MB";
  const std::filesystem::path& dir = RunFolder();
  const int in = open("/dev/null", O_RDONLY);
  const int out = open((dir / "frame.out").string().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(in, 0);
  ASSERT_GE(out, 0);
  constexpr std::size_t kAddressSpaceKiB = 40000;
  for (const char* format : {"json", "csv"}) {
    SCOPED_TRACE(format);
    // 16 channels, 252 US modes and 12 CE modes: 48 384 rows, well beyond 40 MB as JSON.
    const ProcessResult run =
        RunWithDescriptors({"table", "SET_TILT_FRAMECOUNT", "--set", "US mode=4-255", "--set",
                            "CE mode=2-13", "--format", format},
                           in, out, kAddressSpaceKiB);
    EXPECT_EQ(run.ExitCode, 71);
    EXPECT_EQ(run.Err, "brelvik-frame: out of memory while making the table\n");
  }
  close(in);
  close(out);
}

// A reader that leaves, as "| head" does, ends decode at once: it reads no further than the
// first few lines of a long input.
TEST(ProcessTest, DecodeStopsOnceItsReaderLeaves) {
  const std::string path = (RunFolder() / "frame-lines.in").string();
  std::string input;
  for (int i = 0; i < 200000; ++i) (input += kWorkedLoxone) += '\n';
  std::ofstream(path, std::ios::binary) << input;
  for (const Args& args : {Args{"decode"}, Args{"decode", "--json"}}) {
    SCOPED_TRACE(args.back());
    const int in = open(path.c_str(), O_RDONLY);
    int pipeFds[2] = {-1, -1};
    ASSERT_GE(in, 0);
    ASSERT_EQ(pipe(pipeFds), 0);
    close(pipeFds[0]);  // The reader is gone before the first write.
    const ProcessResult run = RunWithDescriptors(args, in, pipeFds[1]);
    close(pipeFds[1]);
    // The child read through the same open file: its offset is how far it read.
    const off_t read = lseek(in, 0, SEEK_CUR);
    close(in);
    EXPECT_EQ(run.ExitCode, 74);
    EXPECT_EQ(run.Err.find("brelvik-frame: cannot write the output: "), 0u) << run.Err;
    EXPECT_LT(read, static_cast<off_t>(input.size() / 20));
  }
}

TEST(ProcessTest, ExitCodesAndStreams) {
  const ProcessResult encoded = RunProcess({"encode", "CTRL_POSITION", "-1", "--unchecked"});
  EXPECT_EQ(encoded.ExitCode, 1);
  EXPECT_EQ(encoded.Out, kInvalid);
  EXPECT_EQ(encoded.Err.find(kEncodeError), 0u) << encoded.Err;

  const ProcessResult usage = RunProcess({"encode", "--host"});
  EXPECT_EQ(usage.ExitCode, 2);
  EXPECT_EQ(usage.Out, "");
  EXPECT_EQ(usage.Err.find("brelvik-frame: "), 0u) << usage.Err;

  // An empty "--host=" stays an empty text rather than taking the next argument.
  const ProcessResult empty = RunProcess({"encode", "--host=", "--loxone", "CTRL_POSITION"});
  EXPECT_EQ(empty.ExitCode, 0) << empty.Err;
  EXPECT_EQ(empty.Out, "\\x7F\\xF2\\xFA\\xFD\\xFF\\xFA\\xFF\\xFE\\x07\\x5E\n");

  const ProcessResult help = RunProcess({"help", "encode"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out, RunCli({"encode", "--help"}).Out);
}

TEST(ProcessTest, DecodeReadsStandardInputAndExitsWithTheWorstVerdict) {
  const std::string input = std::string(kWorkedLoxone) + "\n" + kWrongChecksum + "\n";
  const ProcessResult problem = RunProcess({"decode"}, StdoutKind::File, input);
  EXPECT_EQ(problem.ExitCode, 1);
  EXPECT_EQ(problem.Out, RunCli({"decode"}, input).Out);
  EXPECT_EQ(problem.Err, "");

  const ProcessResult unreadable = RunProcess({"decode", "--json", "-"}, StdoutKind::File, "G\n");
  EXPECT_EQ(unreadable.ExitCode, 2);
  EXPECT_EQ(unreadable.Out.find("{\n  \"line\": 1,\n  \"valid\": false,\n  \"error\": "), 0u)
      << unreadable.Out;
  EXPECT_EQ(unreadable.Err.find("brelvik-frame: line 1 \"G\": "), 0u) << unreadable.Err;
}

TEST(ProcessTest, OutputThatCannotBeWrittenExitsWith74) {
  for (const Args& args : {Args{"encode", "CTRL_POSITION"}, Args{"table"}}) {
    for (const StdoutKind kind :
         {StdoutKind::Closed, StdoutKind::DevFull, StdoutKind::BrokenPipe}) {
      SCOPED_TRACE(args.front() + " " + std::to_string(static_cast<int>(kind)));
      const ProcessResult run = RunProcess(args, kind);
      EXPECT_EQ(run.ExitCode, 74) << run.Err;
      EXPECT_EQ(run.Err.find("brelvik-frame: cannot write the output: "), 0u) << run.Err;
    }
  }
}

// A names file that is no regular file is never opened: a FIFO without a writer would hold the
// command up, a device give anything. Each says what it is.
TEST(ProcessTest, OnlyARegularFileIsReadForNames) {
  const TFifo fifo;
  ASSERT_TRUE(fifo.Made());
  const RunResult run = RunCli({"table", "--channel-names", fifo.Path()});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, UsageError("cannot open the channel names \"" + fifo.Path() +
                                    "\": it is a FIFO, not a regular file",
                                "table"));
  // The command is checked before the names file.
  const RunResult unknown = RunCli({"table", "BOGUS", "--channel-names", fifo.Path()});
  EXPECT_EQ(unknown.ExitCode, 2);
  EXPECT_EQ(unknown.Err,
            UsageError("unknown command \"BOGUS\"; 'brelvik-frame list' shows the known commands",
                       "table"));
  EXPECT_EQ(fifo.Readers(), 0);

  const RunResult device = RunCli({"table", "--channel-names", "/dev/null"});
  EXPECT_EQ(device.ExitCode, 2);
  EXPECT_EQ(device.Err,
            UsageError("cannot open the channel names \"/dev/null\": it is a device, not a regular "
                       "file",
                       "table"));
}

}  // namespace
