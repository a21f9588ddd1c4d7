#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/EveryWindow.h"
#include "tests/UiTestSupport.h"
#include "ui/Language.h"
#include "ui/QtText.h"
#include "ui/TfrmChannelNames.h"
#include "ui/TfrmCommandCatalog.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmHelp.h"
#include "ui/TfrmMain.h"
#include "ui/TfrmSerial.h"
#include "ui/TfrmTable.h"
#include "ui/TfrmTemplate.h"

// The access keys of every window in both languages: no two controls of a window share one, nor
// one a shortcut of the window with Alt, and a label that shows one has a buddy to go to; and the
// help names the keys the windows really have.
namespace {

// What a control of "window" answers to: its access key and, with Alt, its own shortcuts and the
// window's; by key, the controls that answer to it.
std::map<QString, QStringList> KeysOf(const QWidget* window, QStringList& labelsWithoutBuddy) {
  std::map<QString, QStringList> keys;
  const auto add = [&keys](const QKeySequence& key, const QString& control) {
    if (!key.isEmpty()) keys[ShortcutName(key)].append(control);
  };
  const auto withAlt = [](const QKeySequence& key) {
    return key.count() == 1 && key[0].keyboardModifiers() == Qt::AltModifier;
  };
  for (const QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window) continue;
    const QString kind = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      const QKeySequence access = QKeySequence::mnemonic(button->text());
      add(access, kind + " \"" + button->text() + '"');
      if (button->shortcut() != access && withAlt(button->shortcut())) {
        add(button->shortcut(), kind + " \"" + button->text() + "\" (shortcut)");
      }
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      const QKeySequence access = QKeySequence::mnemonic(label->text());
      if (access.isEmpty()) continue;
      if (label->buddy() == nullptr) {
        if (label->textFormat() != Qt::PlainText) labelsWithoutBuddy.append(label->text());
        continue;
      }
      add(access, kind + " \"" + label->text() + '"');
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
      add(QKeySequence::mnemonic(group->title()), kind + " \"" + group->title() + '"');
    }
  }
  for (const QAction* action : window->findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      if (withAlt(key)) add(key, "action \"" + action->text() + '"');
    }
  }
  return keys;
}

class AccessKeyTest : public testing::TestWithParam<std::tuple<TWindowCase, TLanguageCase>> {
 protected:
  void SetUp() override {
    EXPECT_TRUE(InstallLanguage(std::get<1>(GetParam()).Language)) << "qtbase_de.qm missing";
    main_ = std::make_unique<TfrmMain>();
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
  }
  void TearDown() override {
    kept_.clear();
    main_.reset();
    InstallLanguage(TLanguage::English);
  }

  std::unique_ptr<TfrmMain> main_;
  std::vector<std::unique_ptr<QWidget>> kept_;
};

TEST_P(AccessKeyTest, NoTwoControlsShareAnAccessKey) {
  const TWindowCase& test = std::get<0>(GetParam());
  QWidget* window = test.Open(*main_, kept_);
  ASSERT_NE(window, nullptr);
  QStringList labelsWithoutBuddy;
  const std::map<QString, QStringList> keys = KeysOf(window, labelsWithoutBuddy);
  const QString shared = QString::fromLatin1(test.SharedKeys);
  for (const auto& [key, controls] : keys) {
    const bool byDesign = key.size() == 5 && shared.contains(key.back()) && controls.size() == 2;
    EXPECT_TRUE(controls.size() == 1 || byDesign)
        << key.toStdString() << ": " << controls.join(", ").toStdString();
  }
  EXPECT_EQ(labelsWithoutBuddy, QStringList());
  window->close();
}

INSTANTIATE_TEST_SUITE_P(Windows, AccessKeyTest,
                         testing::Combine(testing::ValuesIn(kEveryWindow),
                                          testing::ValuesIn(kBothLanguages)),
                         kWindowAndLanguage);

// Whether "text" names the control of caption "caption" with "key" in brackets after it, as the
// help does: "Save as CSV..." (Ctrl+S).
bool NamesWithKey(const QString& text, const QString& caption, const QString& key) {
  const QRegularExpression named(QRegularExpression::escape(ControlName(caption)) +
                                 QStringLiteral(".{0,2} \\(") + QRegularExpression::escape(key) +
                                 QStringLiteral("\\)"));
  return named.match(text).hasMatch();
}

// The key that works "button": its own shortcut, else its access key.
QString KeyOf(const QAbstractButton* button) {
  return ShortcutName(button->shortcut().isEmpty() ? QKeySequence::mnemonic(button->text())
                                                   : button->shortcut());
}

// The Alt-free shortcut of the window's own action that "Copy" stands for.
QString CopyKeyOf(const QWidget* window) {
  for (const QAction* action : window->actions()) {
    if (action->shortcut() == QKeySequence(QKeySequence::Copy))
      return ShortcutName(action->shortcut());
  }
  return {};
}

class HelpKeysTest : public testing::TestWithParam<TLanguageCase> {};

// The help names each key as the control it is for has it, in the language of the windows.
TEST_P(HelpKeysTest, TheHelpNamesTheKeysTheWindowsHave) {
  ASSERT_TRUE(InstallLanguage(GetParam().Language));
  {
    TfrmMain main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.btnHelpClick();
    main.btnTableClick();
    main.btnSerialClick();
    TfrmDecode check(BuiltIn());
    auto* help = main.findChild<TfrmHelp*>();
    ASSERT_NE(help, nullptr);
    const QString text = help->memoHelp->toPlainText();
    const TfrmTable* table = main.TableWindow();
    const TfrmSerial* serial = main.SerialWindow();
    struct TNamed {
      const QAbstractButton* Control;
      QString Key;
    };
    const std::vector<TNamed> named = {
        {table->btnCopy, CopyKeyOf(table)},
        {table->btnSave, KeyOf(table->btnSave)},
        {table->btnNames, KeyOf(table->btnNames)},
        {table->btnTemplate, KeyOf(table->btnTemplate)},
        {table->btnSendRows, KeyOf(table->btnSendRows)},
        {serial->btnSend, KeyOf(serial->btnSend)},
        {serial->btnUseInCalculator, KeyOf(serial->btnUseInCalculator)},
        {serial->btnCopy, CopyKeyOf(serial)},
        {serial->btnSaveLog, KeyOf(serial->btnSaveLog)},
        {check.btnCopyCorrected, KeyOf(check.btnCopyCorrected)},
        {check.btnUseInCalculator, KeyOf(check.btnUseInCalculator)},
    };
    for (const TNamed& control : named) {
      EXPECT_TRUE(NamesWithKey(text, control.Control->text(), control.Key))
          << control.Control->text().toStdString() << " " << control.Key.toStdString();
    }
    // The header band's buttons, beside what their windows are.
    for (const QAbstractButton* button : {main.btnDecode, main.btnTable, main.btnSerial}) {
      EXPECT_TRUE(text.contains(u'(' + ShortcutName(button->shortcut()) + u')'))
          << ShortcutName(button->shortcut()).toStdString();
    }
  }
  InstallLanguage(TLanguage::English);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpKeysTest, testing::ValuesIn(kBothLanguages), kCaseName);

}  // namespace
