#pragma once

// What a message about a port that may not be opened can advise, in one place for the command
// line and the windows, which word it each in their own language.

#include <string>

// What keeps the user from opening a port, as far as the system shows it.
struct TPermissionAdvice {
  // A folder on the way to the port that the user may not enter ("/root"): no group helps then.
  std::string Folder;
  // The group whose members may open the port: the group that owns the device, or "dialout", as
  // for the adapters of Debian and Ubuntu, when the device cannot be read or its group is the
  // system's own (root) or "tty" (the terminals of those logged in, never an adapter's).
  std::string Group;

  friend bool operator==(const TPermissionAdvice&, const TPermissionAdvice&) = default;
};

// Returns what keeps the user from opening "port" on Linux; empty on Windows, where neither folder
// nor group keeps a program from a port.
TPermissionAdvice PermissionAdvice(const std::string& port);
