#pragma once

// Windows has no limits of a process's resources. The window test's file size limit test sets
// one and is left out on Windows (tests/CMakeLists.txt); these declarations only let the file
// compile there: every call fails with ENOSYS. Windows has no user ids either: the process is
// never the superuser, and never becomes another user.

#include <cerrno>
#include <csignal>

using rlim_t = unsigned long long;

struct rlimit {
  rlim_t rlim_cur;
  rlim_t rlim_max;
};

constexpr int RLIMIT_FSIZE = 1;

inline int getrlimit(int, rlimit*) {
  errno = ENOSYS;
  return -1;
}

inline int setrlimit(int, const rlimit*) {
  errno = ENOSYS;
  return -1;
}

#ifndef SIGXFSZ
#define SIGXFSZ SIGTERM
#endif

using uid_t = unsigned;

inline uid_t geteuid() { return 1000; }

inline int seteuid(uid_t) {
  errno = ENOSYS;
  return -1;
}
