// Saves that the system refuses in ways that only POSIX has: a folder that its permission bits make
// read-only, a limit of the size of a file (setrlimit) and a full disk (tests/full_disk_test.sh).
// Built where POSIX is (tests/CMakeLists.txt): Windows refuses new files by access lists and
// ignores a folder's read-only attribute, and a process there sets no limits of its resources.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include "calc/ChannelNames.h"
#include "tests/TableWindowFixture.h"
#include "tests/UiTestSupport.h"
#include "ui/TfrmChannelNames.h"
#include "ui/TfrmTable.h"

namespace {

constexpr char kEarlierTable[] = "the earlier table\n";
constexpr char kEarlierNames[] = "3,The earlier name of channel 3\n";

// Runs "write" while no file of the process may grow beyond "bytes", and returns what it returned:
// the system stops a write beyond the limit with "File too large" (EFBIG). SIGXFSZ, which would end
// the process then, is ignored meanwhile.
template <class Write>
bool UnderFileSizeLimit(rlim_t bytes, Write write) {
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  const rlimit limit{bytes, previous.rlim_max};
  void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  const bool result = write();
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  return result;
}

// A folder that chmod made read-only takes no new file, such as the one a save writes first.
class ReadOnlyFolderTest : public TableWindowFixture {
 protected:
  ~ReadOnlyFolderTest() override { chmod(Path("read-only").toLocal8Bit().constData(), 0755); }
};

// The message names the folder with the system's reason, and the earlier file stays as it was.
// Saved as an ordinary user: the superuser writes into any folder.
TEST_F(ReadOnlyFolderTest, SaysWhyAndKeepsTheEarlierFile) {
  const QString place = Path("read-only");
  const QString fileName = place + "/table.csv";
  QDir().mkpath(place);
  WriteBytes(fileName, kEarlierTable);
  chmod(place.toLocal8Bit().constData(), 0555);
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);

  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(seteuid(65534), 0);
  }
  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  const bool saved = table->SaveCsv(fileName);
  if (root) {
    ASSERT_EQ(seteuid(0), 0);
  }

  EXPECT_FALSE(saved);
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Icon, QMessageBox::Warning);
  EXPECT_TRUE(box->Text.startsWith("The table could not be saved to \"" + fileName +
                                   "\": the folder \"" + place +
                                   "\" takes no new files (Permission denied)"))
      << box->Text.toStdString();
  EXPECT_TRUE(box->Text.contains("The earlier file is left as it was.")) << box->Text.toStdString();
  EXPECT_EQ(ReadBytes(fileName), kEarlierTable);
  EXPECT_EQ(table->lblStatus->text(), "Not saved.");
}

// A file without write permission, as an ordinary user finds it (the superuser writes any file):
// the message names it once, with the path as the other messages show it.
class ReadOnlyFileTest : public TableWindowFixture {};

TEST_F(ReadOnlyFileTest, SaysSoWithThePathOnce) {
  // In a folder that takes new files from anyone.
  const QString place = Path("everyone's");
  const QString fileName = place + "/read-only.csv";
  QDir().mkpath(place);
  chmod(place.toLocal8Bit().constData(), 0777);
  WriteBytes(fileName, kEarlierTable);
  chmod(fileName.toLocal8Bit().constData(), 0444);
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);

  // Whether a file may be written is asked as the real user: both become "nobody", the superuser
  // kept as the saved one to come back to.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(setresuid(65534, 65534, 0), 0);
  }
  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  const bool saved = table->SaveCsv(fileName);
  if (root) {
    ASSERT_EQ(setresuid(0, 0, 0), 0);
  }

  EXPECT_FALSE(saved);
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Text, "The table could not be saved to \"" + fileName +
                           "\": the file is read-only.\nThe earlier file is left as it was.");
  EXPECT_EQ(ReadBytes(fileName), kEarlierTable);
}

// A write that the system stops halfway: the message gives the system's reason, the earlier file
// stays as it was and no temporary file is left behind.
class FailedWriteTest : public TableWindowFixture {
 protected:
  void ExpectRefusedWithReason(const QString& folder, const QString& reason) {
    const QString fileName = QDir(folder).filePath(QStringLiteral("table.csv"));
    WriteBytes(fileName, kEarlierTable);
    TfrmTable* table = OpenTable();
    ASSERT_NE(table, nullptr);
    const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
    EXPECT_FALSE(Save(table, fileName));
    ASSERT_TRUE(box->Shown);
    EXPECT_EQ(box->Text, "The table could not be saved to \"" + QDir::toNativeSeparators(fileName) +
                             "\": " + reason + ".\nThe earlier file is left as it was.");
    EXPECT_EQ(ReadBytes(fileName), kEarlierTable);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"table.csv"});
    EXPECT_EQ(table->lblStatus->text(), "Not saved.");
  }

  // Saves the table, all fifteen commands of some 60 kB, as Save as CSV does.
  virtual bool Save(TfrmTable* table, const QString& fileName) { return table->SaveCsv(fileName); }
};

// The limit of a file's size that every Unix process can set for itself: the system stops the
// write with "File too large" (EFBIG), through the same path as a full disk.
class FileSizeLimitTest : public FailedWriteTest {
 protected:
  bool Save(TfrmTable* table, const QString& fileName) override {
    return UnderFileSizeLimit(8192, [&] { return table->SaveCsv(fileName); });
  }
};

TEST_F(FileSizeLimitTest, SaysFileTooLarge) {
  ExpectRefusedWithReason(folder_, QString::fromLocal8Bit(strerror(EFBIG)));
}

// A full disk: a tmpfs of a few kilobytes that tests/full_disk_test.sh mounts in a user namespace
// of its own and names in BRELVIK_SMALL_FILESYSTEM; skipped where none is given.
TEST_F(FailedWriteTest, AFullDiskSaysNoSpaceLeftOnDevice) {
  const QString folder = qEnvironmentVariable("BRELVIK_SMALL_FILESYSTEM");
  if (folder.isEmpty()) GTEST_SKIP() << "no small file system (run by tests/full_disk_test.sh)";
  ExpectRefusedWithReason(folder, QString::fromLocal8Bit(strerror(ENOSPC)));
}

// The names editor on its own, shown, and a folder of the test's own.
class NamesFileSizeLimitTest : public testing::Test {
 protected:
  NamesFileSizeLimitTest()
      : folder_(QDir(QString::fromStdString(testing::TempDir()))
                    .filePath(
                        QStringLiteral("names-limit-%1").arg(QCoreApplication::applicationPid()))) {
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    editor_.show();
  }
  ~NamesFileSizeLimitTest() override { QDir(folder_).removeRecursively(); }

  TfrmChannelNames editor_;
  QString folder_;
};

// The system stops the write of the names halfway, with "File too large": the message says so, and
// the earlier file stays as it was.
TEST_F(NamesFileSizeLimitTest, SaysFileTooLargeAndKeepsTheEarlierFile) {
  const QString fileName = folder_ + "/names.txt";
  WriteBytes(fileName, kEarlierNames);
  TChannelNames names;
  names[0] = "Living room left";
  names[3] =
      "K\xC3\xBC"
      "che";
  editor_.SetNames(names);

  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  const bool saved = UnderFileSizeLimit(8, [&] { return editor_.SaveFile(fileName); });
  EXPECT_FALSE(saved);
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Text, "The channel names could not be saved to \"" + fileName +
                           "\": File too large.\nThe earlier file is left as it was.");
  EXPECT_EQ(ReadBytes(fileName), kEarlierNames);
  EXPECT_EQ(editor_.lblStatus->text(), "Not saved.");
}

}  // namespace
