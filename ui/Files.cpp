#include "ui/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The texts of this file, translated in the context "Files".
class Files {
  Q_DECLARE_TR_FUNCTIONS(Files)
};

// Why "fileName" cannot be opened for writing, "systemReason" being what the system said: the
// folder named where it is missing or is none, since the system's own words for a folder that
// takes no files ("No such file or directory" for some) name neither.
QString OpenFailureReason(const QString& fileName, const QString& systemReason) {
  const QFileInfo target(fileName);
  if (target.isDir()) return Files::tr("\"%1\" is a folder").arg(NativePath(fileName));
  const QFileInfo folder(target.absolutePath());
  if (!folder.exists()) {
    return Files::tr("the folder \"%1\" does not exist").arg(NativePath(folder.filePath()));
  }
  if (!folder.isDir())
    return Files::tr("\"%1\" is not a folder").arg(NativePath(folder.filePath()));
  // A file that may not be changed; otherwise the temporary file beside it could not be made.
  if (target.exists() && !target.isWritable()) return systemReason;
  return Files::tr("the folder \"%1\" takes no new files (%2)")
      .arg(NativePath(folder.filePath()), systemReason);
}

}  // namespace

QString NativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString SaveWhole(const QString& fileName, const std::string& bytes) {
  QSaveFile file(fileName);
  // Unbuffered, every write goes to the system at once and reports its error: a full disk first
  // takes a short write without an error, and gives its reason at the write after it.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return OpenFailureReason(fileName, file.errorString());
  }
  const char* data = bytes.data();
  auto left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    const qint64 written = file.write(data, left);
    if (written <= 0) {
      const QString reason = file.errorString();
      file.cancelWriting();
      return reason;
    }
    data += written;
    left -= written;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

QString SaveFailureMessage(const QString& failure, const QString& fileName, const QString& reason) {
  QString message = failure.arg(NativePath(fileName), reason);
  if (QFileInfo(fileName).isFile())
    message += u'\n' + Files::tr("The earlier file is left as it was.");
  return message;
}

QString ReadHead(const QString& fileName, qint64 most, std::string& bytes) {
  bytes.clear();
  if (QFileInfo(fileName).isDir()) return Files::tr("\"%1\" is a folder").arg(NativePath(fileName));
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  // A file that is longer than it says (a device, a pipe) is read in pieces up to "most".
  std::string piece;
  while (static_cast<qint64>(bytes.size()) < most) {
    piece.resize(static_cast<std::size_t>(most) - bytes.size());
    const qint64 count = file.read(piece.data(), static_cast<qint64>(piece.size()));
    if (count < 0) return file.errorString();
    if (count == 0) break;
    bytes.append(piece, 0, static_cast<std::size_t>(count));
  }
  return {};
}
