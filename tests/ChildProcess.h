#pragma once

// The programs the tests start beside them (socat, ser2net, mosquitto): started from PATH with
// their output into a log file, and ended by a signal once the test is done with them. Linux only.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

// Starts the program "argv[0]" from PATH with "argv", its standard output and error into the file
// "log" (emptied first, or appended to) where one is named; returns its process id, or -1.
inline pid_t StartChild(char* const argv[], const std::string& log = {}, bool append = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!log.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Ends the process "pid" with "signal" and waits for it to end; then "pid" is -1. Nothing when it
// is -1 already.
inline void EndChild(pid_t& pid, int signal) {
  if (pid <= 0) return;
  kill(pid, signal);
  waitpid(pid, nullptr, 0);
  pid = -1;
}
