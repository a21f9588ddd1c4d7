#include "cli/InputFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "calc/ResultText.h"
#include "cli/CliSupport.h"

namespace {

// What the file "path" is when it is no regular file, for a message: "a FIFO"; empty for a regular
// file, and for one that does not exist, which opening it says.
std::string NotARegularFile(const std::filesystem::file_status& status) {
  using std::filesystem::file_type;
  switch (status.type()) {
    case file_type::regular:
    case file_type::not_found:
    case file_type::none:
      return {};
    case file_type::directory:
      return std::generic_category().message(EISDIR);
    case file_type::fifo:
      return "it is a FIFO, not a regular file";
    case file_type::character:
    case file_type::block:
      return "it is a device, not a regular file";
    case file_type::socket:
      return "it is a socket, not a regular file";
    default:
      return "it is not a regular file";
  }
}

// Opens the file "path" for reading, a regular file only, so that a FIFO without a writer or a
// device never holds the command up. Throws TUsageError, naming it as "subject", when it cannot be
// opened or is no regular file.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> OpenRegularFile(const std::string& path,
                                                                const std::string& subject) {
  const auto refuse = [&subject](const std::string& reason) {
    return TUsageError("cannot open the " + subject + ": " + reason);
  };
  std::error_code ignored;
  // Looked at before it is opened: opening a FIFO or a device may wait, or do something.
  if (std::string reason = NotARegularFile(std::filesystem::status(path, ignored));
      !reason.empty()) {
    throw refuse(reason);
  }
  errno = 0;
#ifdef _WIN32
  std::FILE* file = std::fopen(path.c_str(), "rb");
#else
  // Opened without waiting, and looked at again, in case another file took its place meanwhile.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) throw refuse(std::generic_category().message(errno));
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    const std::string reason = std::generic_category().message(errno);
    ::close(descriptor);
    throw refuse(reason);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    throw refuse("it is not a regular file");
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(descriptor, "rb");
  if (file == nullptr) ::close(descriptor);
#endif
  if (file == nullptr) throw refuse(std::generic_category().message(errno));
  return {file, &std::fclose};
}

}  // namespace

std::string ReadSmallFile(const std::string& path, const std::string& subject, std::size_t limit) {
  const auto file = OpenRegularFile(path, subject);
  std::string text;
  char buffer[16384];
  while (text.size() <= limit) {
    const std::size_t wanted = std::min(sizeof buffer, limit + 1 - text.size());
    const std::size_t count = std::fread(buffer, 1, wanted, file.get());
    text.append(buffer, count);
    if (count < wanted) break;
  }
  if (std::ferror(file.get())) {
    throw TCliError(kExitReadError,
                    "cannot read the " + subject + ": " + std::generic_category().message(errno));
  }
  return text;
}

TChannelNames ReadChannelNamesFile(const std::string& path) {
  TChannelNamesReading reading =
      ReadChannelNames(ReadSmallFile(path, "channel names " + Echo(path), kMaxChannelNamesBytes));
  if (reading.Error) throw TUsageError(DescribeNamesError(*reading.Error, path));
  return std::move(reading.Names);
}
