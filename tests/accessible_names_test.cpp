#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/EveryWindow.h"
#include "tests/UiTestSupport.h"
#include "ui/Language.h"
#include "ui/TfrmMain.h"

// What a screen reader says of every control that Tab reaches, in every window and both
// languages: a name and a role. tests/accessibility/ asks the same of the running program over
// AT-SPI.
namespace {

// The name a screen reader says for "accessible": the label that names it (its buddy; on Linux a
// list's name is the item it shows, and its label is said as the relation), else its own.
QString Name(QAccessibleInterface* accessible) {
  for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
    const QString text = label->text(QAccessible::Name).trimmed();
    if (!text.isEmpty()) return text;
  }
  return accessible->text(QAccessible::Name).trimmed();
}

class AccessibleNameTest : public testing::TestWithParam<std::tuple<TWindowCase, TLanguageCase>> {
 protected:
  void SetUp() override {
    EXPECT_TRUE(InstallLanguage(std::get<1>(GetParam()).Language)) << "qtbase_de.qm missing";
    main_ = std::make_unique<TfrmMain>();
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    // A command chosen: its parameter editors too.
    ASSERT_TRUE(ClickComboItem(main_->cbCommand, "CTRL_TILT"));
  }
  void TearDown() override {
    kept_.clear();
    main_.reset();
    InstallLanguage(TLanguage::English);
  }

  std::unique_ptr<TfrmMain> main_;
  std::vector<std::unique_ptr<QWidget>> kept_;
};

TEST_P(AccessibleNameTest, EveryControlTabReachesHasANameAndARole) {
  QWidget* window = std::get<0>(GetParam()).Open(*main_, kept_);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QStringList nameless;
  int reached = 0;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || !widget->isVisibleTo(window) ||
        (widget->focusPolicy() & Qt::TabFocus) == 0) {
      continue;
    }
    // The text field of a spin box or an editable list, which stands for its parent.
    const QWidget* parent = widget->parentWidget();
    if (parent != nullptr && (parent->focusProxy() == widget || widget->focusProxy() == parent)) {
      continue;
    }
    ++reached;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr) << widget->metaObject()->className();
    const QAccessible::Role role = accessible->role();
    if (Name(accessible).isEmpty() || role == QAccessible::NoRole || role == QAccessible::Client) {
      nameless.append(QStringLiteral("%1 (%2, role %3)")
                          .arg(widget->metaObject()->className(), widget->toolTip().left(40))
                          .arg(role));
    }
  }
  EXPECT_GT(reached, 0);
  EXPECT_EQ(nameless, QStringList()) << "of " << reached << " controls";
  if (window != main_.get()) window->close();
}

INSTANTIATE_TEST_SUITE_P(Windows, AccessibleNameTest,
                         testing::Combine(testing::ValuesIn(kEveryWindow),
                                          testing::ValuesIn(kBothLanguages)),
                         kWindowAndLanguage);

}  // namespace
