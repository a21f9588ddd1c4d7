#pragma once

// Reading and writing the files that the windows open and save, with the system's reasons for
// what fails, worded for a message box.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QWidget;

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

// Saves "bytes" to "fileName" as SaveWhole does. When that fails, says why in a warning box over
// "window" titled "title", "failure" worded as SaveFailureMessage takes it, so that the user
// learns that the earlier file is kept; then returns the status line of a save that failed, "Not
// saved.". Returns an empty text once saved.
QString SaveOrWarn(QWidget* window, const QString& fileName, const std::string& bytes,
                   const QString& title, const QString& failure);

// Reads at most "most" bytes from the start of "fileName", a regular file, into "bytes". Returns
// why it could not be opened or read: that it is a folder, a FIFO, a device or another file that
// is not a regular one, which it never opens (so that a FIFO without a writer or a device holds
// nothing up), or the system's words; empty once read.
QString ReadHead(const QString& fileName, qint64 most, std::string& bytes);

// Reads as ReadHead does, in a thread of its own, so that a file that is slow to read never holds
// up the window; then "done" runs on the thread of "receiver" with the bytes and the reason,
// unless "receiver" is gone by then.
void ReadHeadInBackground(
    const QString& fileName, qint64 most, QObject* receiver,
    std::function<void(const std::string& bytes, const QString& reason)> done);

// The end of a read in the background, said from its thread to the thread that started it.
class TFileRead : public QObject {
  Q_OBJECT

 signals:
  void Done();
};
