#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <memory>

#include "tests/UiTestSupport.h"
#include "ui/TfrmMain.h"

// The fixture of every test that works a shown main window. The window is made with the fixture,
// so that a test's own fixture can give it more (a command browser) before SetUp shows it and
// makes it the active window; SetUp fails the test when the window does not appear or does not
// become active.
class ShownMainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get())) << "the main window did not appear";
    ASSERT_TRUE(ActivateWindow(form_.get())) << "the main window did not become active";
  }

  // The lines of the result area.
  QStringList ResultLines() const { return form_->memoResult->toPlainText().split(u'\n'); }

  // Chooses the command called "name" as a user does: opens the drop-down list and clicks it.
  void Choose(const QString& name) { ASSERT_TRUE(ClickComboItem(form_->cbCommand, name)); }

  std::unique_ptr<TfrmMain> form_ = std::make_unique<TfrmMain>();
};
