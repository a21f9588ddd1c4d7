#include "ui/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QThread>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
  // A file that may not be changed, which Qt's own sentence names a second time, with forward
  // slashes; otherwise the temporary file beside it could not be made.
  if (target.exists() && !target.isWritable()) return Files::tr("the file is read-only");
  return Files::tr("the folder \"%1\" takes no new files (%2)")
      .arg(NativePath(folder.filePath()), systemReason);
}

// What a file is, as far as reading it goes.
enum class TFileKind { Regular, Missing, Folder, Fifo, Device, Socket, Other };

TFileKind KindOf(std::filesystem::file_type type) {
  using std::filesystem::file_type;
  switch (type) {
    case file_type::regular:
      return TFileKind::Regular;
    case file_type::not_found:
    case file_type::none:
      return TFileKind::Missing;
    case file_type::directory:
      return TFileKind::Folder;
    case file_type::fifo:
      return TFileKind::Fifo;
    case file_type::character:
    case file_type::block:
      return TFileKind::Device;
    case file_type::socket:
      return TFileKind::Socket;
    default:
      return TFileKind::Other;
  }
}

// Why "fileName", a file of "kind", is not read; empty for a regular file and for one that does
// not exist, which opening it says.
QString NotRegular(const QString& fileName, TFileKind kind) {
  const QString path = NativePath(fileName);
  switch (kind) {
    case TFileKind::Regular:
    case TFileKind::Missing:
      return {};
    case TFileKind::Folder:
      return Files::tr("\"%1\" is a folder").arg(path);
    case TFileKind::Fifo:
      return Files::tr("\"%1\" is a FIFO, not a regular file").arg(path);
    case TFileKind::Device:
      return Files::tr("\"%1\" is a device, not a regular file").arg(path);
    case TFileKind::Socket:
      return Files::tr("\"%1\" is a socket, not a regular file").arg(path);
    case TFileKind::Other:
      break;
  }
  return Files::tr("\"%1\" is not a regular file").arg(path);
}

#ifndef _WIN32
TFileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return TFileKind::Regular;
  if (S_ISDIR(mode)) return TFileKind::Folder;
  if (S_ISFIFO(mode)) return TFileKind::Fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return TFileKind::Device;
  if (S_ISSOCK(mode)) return TFileKind::Socket;
  return TFileKind::Other;
}
#endif

std::filesystem::path FileSystemPath(const QString& fileName) {
#ifdef _WIN32
  return std::filesystem::path(fileName.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}

// Opens "fileName", a regular file, into "file" for reading. Returns why it is not opened, as
// ReadHead says it.
QString OpenRegularFile(const QString& fileName, QFile& file) {
  std::error_code ignored;
  // Looked at before it is opened: opening a FIFO waits for a writer, opening a device may do
  // anything.
  QString refused = NotRegular(
      fileName, KindOf(std::filesystem::status(FileSystemPath(fileName), ignored).type()));
  if (!refused.isEmpty()) return refused;
#ifdef _WIN32
  file.setFileName(fileName);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
#else
  // Opened without waiting, and looked at again, in case another file took its place meanwhile.
  const int descriptor =
      ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return QString::fromLocal8Bit(std::generic_category().message(errno).c_str());
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    QString reason = QString::fromLocal8Bit(std::generic_category().message(errno).c_str());
    ::close(descriptor);
    return reason;
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return NotRegular(fileName, KindOfMode(status.st_mode));
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(descriptor);
    return file.errorString();
  }
#endif
  return {};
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
      QString reason = file.errorString();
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

QString SaveOrWarn(QWidget* window, const QString& fileName, const std::string& bytes,
                   const QString& title, const QString& failure) {
  const QString reason = SaveWhole(fileName, bytes);
  if (reason.isEmpty()) return {};
  QMessageBox box(QMessageBox::Warning, title, SaveFailureMessage(failure, fileName, reason),
                  QMessageBox::Ok, window);
  box.exec();
  return Files::tr("Not saved.");
}

QString ReadHead(const QString& fileName, qint64 most, std::string& bytes) {
  bytes.clear();
  QFile file;
  if (QString refused = OpenRegularFile(fileName, file); !refused.isEmpty()) return refused;
  // A file that grows while it is read is read in pieces up to "most".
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

void ReadHeadInBackground(
    const QString& fileName, qint64 most, QObject* receiver,
    std::function<void(const std::string& bytes, const QString& reason)> done) {
  // Written by the thread before it says it is done, and read on the receiver's thread after.
  auto read = std::make_shared<std::pair<std::string, QString>>();
  // Lives on this thread until the reading thread has ended; a receiver that goes away first is
  // disconnected, and never hears of the read.
  auto* said = new TFileRead;
  QObject::connect(
      said, &TFileRead::Done, receiver,
      [read, done = std::move(done)] { done(read->first, read->second); }, Qt::QueuedConnection);
  QThread* thread = QThread::create([read, said, fileName, most] {
    read->second = ReadHead(fileName, most, read->first);
    emit said->Done();
  });
  QObject::connect(thread, &QThread::finished, said, &QObject::deleteLater);
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}
