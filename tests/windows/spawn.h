#pragma once

// Windows has no posix_spawn. cli_test's process tests start brelvik-frame with it and are left
// out on Windows (tests/CMakeLists.txt); these declarations only let the file compile there:
// every start fails with ENOSYS.

#include <fcntl.h>
#include <io.h>
#include <sys/types.h>

#include <cerrno>

struct posix_spawn_file_actions_t {};
struct posix_spawnattr_t {};

inline int posix_spawn_file_actions_init(posix_spawn_file_actions_t*) { return 0; }
inline int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t*) { return 0; }
inline int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t*, int, const char*, int,
                                            int) {
  return 0;
}
inline int posix_spawn_file_actions_addclose(posix_spawn_file_actions_t*, int) { return 0; }
inline int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t*, int, int) { return 0; }

inline int posix_spawn(pid_t*, const char*, const posix_spawn_file_actions_t*,
                       const posix_spawnattr_t*, char* const[], char* const[]) {
  return ENOSYS;
}

// A pipe of the C runtime's, as unistd.h declares it elsewhere.
inline int pipe(int fds[2]) { return _pipe(fds, 4096, _O_BINARY); }
