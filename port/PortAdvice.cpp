#include "port/PortAdvice.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#endif

std::string PortGroupName([[maybe_unused]] const std::string& port) {
#ifdef _WIN32
  return {};
#else
  // A group that only the system's own users are in (root, group 0) is no advice.
  std::string name = "dialout";
  struct stat status {};
  if (::stat(port.c_str(), &status) == 0 && status.st_gid != 0) {
    if (const struct group* owner = ::getgrgid(status.st_gid)) name = owner->gr_name;
  }
  return name;
#endif
}
