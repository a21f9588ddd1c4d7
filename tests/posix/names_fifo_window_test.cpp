// The names editor and a file that would hold it up: a FIFO without a writer waits for one when it
// is opened, the window must not. Built where POSIX is (tests/CMakeLists.txt), as FIFOs are.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <memory>

#include "tests/UiTestSupport.h"
#include "tests/posix/Fifo.h"
#include "ui/TfrmChannelNames.h"

namespace {

// "Open..." on a FIFO says what it is, reads nothing and never opens it; the window answers
// meanwhile, and the names shown stay.
TEST(NamesFifoTest, OpenSaysItIsNoRegularFileAndNeverWaits) {
  const TFifo fifo;
  ASSERT_TRUE(fifo.Made());
  TfrmChannelNames editor;
  editor.show();
  editor.editNames[3]->setText("Hall");
  const QString fileName = QString::fromStdString(fifo.Path());

  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  QSignalSpy opened(&editor, &TfrmChannelNames::Opened);
  QElapsedTimer took;
  took.start();
  editor.OpenFile(fileName);
  // The window thread goes on at once: OpenFile reads in a thread of its own.
  EXPECT_LT(took.elapsed(), 1000);
  ASSERT_TRUE(opened.wait(10000));
  EXPECT_FALSE(opened.front().front().toBool());
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Text, "The channel names could not be read from \"" +
                           QDir::toNativeSeparators(fileName) + "\": \"" +
                           QDir::toNativeSeparators(fileName) +
                           "\" is a FIFO, not a regular file.");
  EXPECT_EQ(editor.editNames[3]->text(), "Hall");
  EXPECT_EQ(editor.lblStatus->text(), "Nothing was read.");
  EXPECT_FALSE(editor.Reading());
  EXPECT_TRUE(editor.btnOpen->isEnabled());
  EXPECT_EQ(fifo.Readers(), 0);
}

}  // namespace
