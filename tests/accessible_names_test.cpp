#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/BuiltInCatalog.h"
#include "tests/UiTestSupport.h"
#include "ui/Language.h"
#include "ui/TfrmChannelNames.h"
#include "ui/TfrmCommandCatalog.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmHelp.h"
#include "ui/TfrmMain.h"
#include "ui/TfrmSerial.h"
#include "ui/TfrmTable.h"
#include "ui/TfrmTemplate.h"

// What a screen reader says of every control that Tab reaches, in every window and both
// languages: a name and a role. tests/accessibility/ asks the same of the running program over
// AT-SPI.
namespace {

struct TNamedWindow {
  const char* Name;
  std::function<QWidget*(TfrmMain& main, std::vector<std::unique_ptr<QWidget>>& kept)> Open;
};

QWidget* Shown(std::vector<std::unique_ptr<QWidget>>& kept, QWidget* window) {
  kept.emplace_back(window);
  window->show();
  return window;
}

const TNamedWindow kNamedWindows[] = {
    {"Main", [](TfrmMain& main, auto&) -> QWidget* { return &main; }},
    {"CommandBrowser",
     [](TfrmMain& main, auto&) -> QWidget* {
       auto* browser = new TfrmCommandCatalog(&main);
       browser->show();
       return browser;
     }},
    {"CheckWindow", [](TfrmMain&, auto& kept) { return Shown(kept, new TfrmDecode(BuiltIn())); }},
    {"Table",
     [](TfrmMain& main, auto&) -> QWidget* {
       main.btnTableClick();
       return main.TableWindow();
     }},
    {"SerialPort",
     [](TfrmMain& main, auto&) -> QWidget* {
       main.btnSerialClick();
       return main.SerialWindow();
     }},
    {"ChannelNames", [](TfrmMain&, auto& kept) { return Shown(kept, new TfrmChannelNames); }},
    {"TemplateDialog",
     [](TfrmMain&, auto& kept) {
       return Shown(kept, new TfrmTemplate(64, "FF FF 00", "05 00 02"));
     }},
    {"Help",
     [](TfrmMain& main, auto&) -> QWidget* {
       main.btnHelpClick();
       return main.findChild<TfrmHelp*>();
     }},
    {"About", [](TfrmMain&, auto& kept) { return Shown(kept, new TfrmAbout); }},
};

struct TNamedLanguage {
  const char* Name;
  TLanguage Language;
};

const TNamedLanguage kNamedLanguages[] = {{"English", TLanguage::English},
                                          {"German", TLanguage::German}};

// The name a screen reader says for "accessible": the label that names it (its buddy; on Linux a
// list's name is the item it shows, and its label is said as the relation), else its own.
QString Name(QAccessibleInterface* accessible) {
  for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
    const QString text = label->text(QAccessible::Name).trimmed();
    if (!text.isEmpty()) return text;
  }
  return accessible->text(QAccessible::Name).trimmed();
}

class AccessibleNameTest : public testing::TestWithParam<std::tuple<TNamedWindow, TNamedLanguage>> {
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
                         testing::Combine(testing::ValuesIn(kNamedWindows),
                                          testing::ValuesIn(kNamedLanguages)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).Name) +
                                  std::get<1>(test.param).Name;
                         });

}  // namespace
