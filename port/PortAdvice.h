#pragma once

// What a message about a port that failed can advise, in one place for the command line and the
// windows, which word it each in their own language.

#include <string>

// Returns the group whose members may open "port" on Linux: the group that owns the device,
// "dialout" for the adapters of Debian and Ubuntu, or "dialout" when the device cannot be read or
// only the system's own users may open it. Empty on Windows, where no group grants a port.
std::string PortGroupName(const std::string& port);
