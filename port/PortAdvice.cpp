#include "port/PortAdvice.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>
#endif

#ifndef _WIN32
namespace {

// The group that may open adapters on Debian and Ubuntu.
constexpr char kSerialGroup[] = "dialout";
// The most room for a group's entry: a group of thousands of members needs more than the first
// kilobyte, and nothing should need more than this.
constexpr std::size_t kGroupBufferLimit = std::size_t{1} << 20;

// Returns the first folder on the way to "port" that the user may not enter, or empty.
std::string ClosedFolder(const std::string& port) {
  const std::filesystem::path path(port);
  std::filesystem::path folder;
  for (auto part = path.begin(); part != path.end(); ++part) {
    if (std::next(part) == path.end()) break;
    folder /= *part;
    if (::access(folder.c_str(), X_OK) != 0) {
      return errno == EACCES ? folder.string() : std::string();
    }
  }
  return {};
}

// Returns the group of the device "port" if it is one that may be joined, else kSerialGroup.
std::string DeviceGroup(const std::string& port) {
  struct stat status {};
  if (::stat(port.c_str(), &status) != 0 || status.st_gid == 0) return kSerialGroup;
  // getgrgid_r, unlike getgrgid, leaves the entries that another thread reads as they are.
  struct group entry {};
  struct group* owner = nullptr;
  std::vector<char> buffer(1024);
  while (::getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &owner) == ERANGE &&
         buffer.size() < kGroupBufferLimit) {
    buffer.resize(buffer.size() * 2);
  }
  if (owner == nullptr || std::string_view(owner->gr_name) == "tty") return kSerialGroup;
  return owner->gr_name;
}

}  // namespace
#endif

TPermissionAdvice PermissionAdvice([[maybe_unused]] const std::string& port) {
  TPermissionAdvice advice;
#ifndef _WIN32
  advice.Folder = ClosedFolder(port);
  if (advice.Folder.empty()) advice.Group = DeviceGroup(port);
#endif
  return advice;
}
