#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/FrameCli.h"
#include "tests/MainWindowFixture.h"
#include "ui/TfrmTable.h"

// What brelvik-frame writes for "args", which must succeed.
inline std::string CommandLineOutput(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunFrameCli(args, in, out, err), 0) << err.str();
  return out.str();
}

// The bytes of the file "path"; empty when there is none.
inline std::string ReadBytes(const QString& path) {
  std::ifstream file(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Writes "bytes" to the file "path".
inline void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A shown main window, with the steps a user takes to open its table window.
class TableWindowSteps : public ShownMainWindowTest {
 protected:
  // Opens the table as a user does, with Ctrl+T in the main window, which presses the header
  // button; that clicks once it has shown itself pressed for a moment. Returns once the table is
  // the active window, as the user then sees it.
  TfrmTable* OpenTable() {
    // Back in the main window, as after a change of its inputs.
    EXPECT_TRUE(ActivateWindow(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->btnTable->isDown(); }));
    auto* table = form_->findChild<TfrmTable*>();
    if (table != nullptr) {
      EXPECT_TRUE(WaitUntilActive(table)) << "the table did not become active";
    }
    return table;
  }

  void TypeAddress(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
};

// The table window opened from a shown main window, and a folder of the test's own for the
// files it saves, removed with everything in it at the end.
class TableWindowFixture : public TableWindowSteps {
 protected:
  TableWindowFixture()
      : folder_(QDir(QString::fromStdString(testing::TempDir()))
                    .filePath(
                        QStringLiteral("table-names-%1").arg(QCoreApplication::applicationPid()))) {
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
  }
  ~TableWindowFixture() override { QDir(folder_).removeRecursively(); }

  QString Path(const QString& name) const { return QDir(folder_).filePath(name); }

  QString folder_;
};
