#pragma once

// Reading and writing the files that the windows open and save, with the system's reasons for
// what fails, worded for a message box.

#include <QString>
#include <string>

// Returns "path" with the separators of the system, as a message shows it.
QString NativePath(const QString& path);

// Writes "bytes" to "fileName" through a temporary file that replaces it only once complete, so
// that a failed write leaves an earlier file intact. Returns why it failed, naming the folder that
// does not exist, is none or takes no new files, saying that the file is read-only, or in the
// system's words; empty once saved.
QString SaveWhole(const QString& fileName, const std::string& bytes);

// The message of a save to "fileName" that failed for "reason": "failure" with the path and the
// reason put in for %1 and %2, and a line saying that the earlier file is kept where there is one.
QString SaveFailureMessage(const QString& failure, const QString& fileName, const QString& reason);

// Reads at most "most" bytes from the start of "fileName" into "bytes". Returns why it could not
// be opened or read, in the system's words; empty once read.
QString ReadHead(const QString& fileName, qint64 most, std::string& bytes);
