#pragma once

// The small files that the command line reads: a channel-names file, a password file. Only a
// regular file is read, so that a FIFO without a writer or a device never holds a command up, and
// only as much as the largest such file can hold.

#include <cstddef>
#include <string>

#include "calc/ChannelNames.h"

// Returns the text of the file "path", a regular file, with at most one byte more than "limit",
// so that the reader of the text can refuse one that is too large. "subject" names the file in a
// message ("channel names \"names.txt\""). Throws TUsageError when it cannot be opened or is no
// regular file (a FIFO, a device or a folder, said without opening it), and TCliError with
// kExitReadError when it cannot be read.
std::string ReadSmallFile(const std::string& path, const std::string& subject, std::size_t limit);

// Returns the names of the channel-names file "path" as ReadChannelNames reads them. Throws as
// ReadSmallFile does, and TUsageError with the line and what is wrong when the file is refused.
TChannelNames ReadChannelNamesFile(const std::string& path);
