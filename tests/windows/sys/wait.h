#pragma once

// The waiting half of tests/windows/spawn.h: no process is ever started on Windows, so none is
// waited for.

#include <sys/types.h>

#include <cerrno>

inline pid_t waitpid(pid_t, int*, int) {
  errno = ECHILD;
  return -1;
}

#define WIFEXITED(status) (((status)&0x7f) == 0)
#define WEXITSTATUS(status) (((status) >> 8) & 0xff)
#define WTERMSIG(status) ((status)&0x7f)
