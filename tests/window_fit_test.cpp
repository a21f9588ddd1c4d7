#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/EveryWindow.h"
#include "tests/TableWindowFixture.h"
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
#include "ui/WindowPlacement.h"

// Every window of the program lies on the screen, frame and all, with every control whole, in
// both languages. ui_test runs these tests on 1280x1024 at scale 1; tests/CMakeLists.txt runs them
// again at the scale factors 1.25, 1.5 and 2, with a larger font (144 dpi), and on 1024x768 at
// every scale.
namespace {

// The language of the windows a test makes, installed for as long as it lives.
class TLanguageScope {
 public:
  explicit TLanguageScope(TLanguage language) {
    EXPECT_TRUE(InstallLanguage(language)) << "qtbase_de.qm missing";
  }
  ~TLanguageScope() { InstallLanguage(TLanguage::English); }
  TLanguageScope(const TLanguageScope&) = delete;
  TLanguageScope& operator=(const TLanguageScope&) = delete;
};

// Whether "widget" stands in a scrolling view of "window", where it may lie outside the window
// and comes into sight by scrolling.
bool Scrolls(const QWidget* widget, const QWidget* window) {
  for (const QWidget* parent = widget->parentWidget(); parent != nullptr && parent != window;
       parent = parent->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(parent) != nullptr) return true;
  }
  return false;
}

// "control" as a misfit names it: its class and its caption or object name.
QString Named(const QWidget* control) {
  const auto* button = qobject_cast<const QAbstractButton*>(control);
  return QStringLiteral("%1 \"%2\"")
      .arg(control->metaObject()->className(),
           button != nullptr ? button->text() : control->objectName());
}

// What lies off a window's screen, or is cut or squeezed: one line each.
using TMisfits = std::vector<std::string>;
const TMisfits kNone;

// What of "window" lies off its screen, or is cut by the window's edges, squeezed below its
// least size or on another control: empty when the window lies on the screen, every control whole
// and on a spot of its own.
TMisfits Misfits(const QWidget* window) {
  TMisfits misfits;
  const QRect available = window->screen()->availableGeometry();
  // A window manager (Wine's) may frame a window that has just shown at the screen's edge first
  // and move it onto the screen a moment later.
  if (IsFramed(window)) {
    (void)QTest::qWaitFor([&] { return available.contains(window->frameGeometry()); }, 1000);
  }
  const QRect frame = window->frameGeometry();
  if (!available.contains(frame)) {
    misfits.push_back(QStringLiteral("%7 at %1,%2 %3x%4 off the screen %5x%6")
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(available.width())
                          .arg(available.height())
                          .arg(window->metaObject()->className())
                          .toStdString());
  }
  // Room for the frame a window manager draws too.
  const QSize framed = window->size().grownBy(FrameOrAllowance(window));
  if (framed.width() > available.width() || framed.height() > available.height()) {
    misfits.push_back(QStringLiteral("%3 %1x%2 with its frame larger than the screen")
                          .arg(framed.width())
                          .arg(framed.height())
                          .arg(window->metaObject()->className())
                          .toStdString());
  }
  // The controls whole in the window, by where they stand, for finding two on one spot.
  std::vector<std::pair<const QWidget*, QRect>> placed;
  for (const QWidget* control : window->findChildren<QWidget*>()) {
    const bool control_like = qobject_cast<const QAbstractButton*>(control) != nullptr ||
                              qobject_cast<const QLineEdit*>(control) != nullptr ||
                              qobject_cast<const QComboBox*>(control) != nullptr ||
                              qobject_cast<const QAbstractScrollArea*>(control) != nullptr;
    if (!control_like || control->window() != window || !control->isVisibleTo(window) ||
        Scrolls(control, window)) {
      continue;
    }
    const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
    const QString name = Named(control);
    if (!window->rect().contains(at)) {
      misfits.push_back((name + QStringLiteral(" cut by the window's edge")).toStdString());
    }
    const auto* button = qobject_cast<const QPushButton*>(control);
    if (button != nullptr && !ButtonTextFits(button)) {
      misfits.push_back((name + QStringLiteral(" narrower than its text")).toStdString());
    }
    for (const auto& [other, otherAt] : placed) {
      if (at.intersects(otherAt) && !other->isAncestorOf(control) &&
          !control->isAncestorOf(other)) {
        misfits.push_back((name + QStringLiteral(" over ") + Named(other)).toStdString());
      }
    }
    placed.emplace_back(control, at);
  }
  return misfits;
}

// A shown main window in the language of the test, with its command browser, and the windows
// opened from it or made beside it.
class WindowFitTest : public testing::TestWithParam<TLanguageCase> {
 protected:
  void SetUp() override {
    language_ = std::make_unique<TLanguageScope>(GetParam().Language);
    main_ = std::make_unique<TfrmMain>();
    main_->SetCommandCatalog(new TfrmCommandCatalog(main_.get()));
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    ASSERT_TRUE(ActivateWindow(main_.get()));
  }
  void TearDown() override {
    main_.reset();
    language_.reset();
  }

  std::unique_ptr<TLanguageScope> language_;
  std::unique_ptr<TfrmMain> main_;
};

TEST_P(WindowFitTest, TheMainWindow) { EXPECT_EQ(Misfits(main_.get()), kNone); }

TEST_P(WindowFitTest, TheTableForEveryCommand) {
  ASSERT_TRUE(ClickComboItem(main_->cbCommand, "CTRL_TILT"));
  main_->btnTableClick();
  TfrmTable* table = main_->TableWindow();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
  for (int item = 0; item < table->cbCommand->count(); ++item) {
    table->cbCommand->setCurrentIndex(item);
    QApplication::processEvents();
    SCOPED_TRACE(table->cbCommand->currentText().toStdString());
    EXPECT_EQ(Misfits(table), kNone);
  }
  // At its smallest size too.
  table->resize(table->minimumSize());
  QApplication::processEvents();
  EXPECT_EQ(Misfits(table), kNone);
  EXPECT_EQ(Misfits(main_.get()), kNone);
}

TEST_P(WindowFitTest, TheSerialPortWindow) {
  main_->btnSerialClick();
  TfrmSerial* serial = main_->SerialWindow();
  ASSERT_NE(serial, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(serial));
  EXPECT_EQ(Misfits(serial), kNone);
  EXPECT_EQ(Misfits(main_.get()), kNone);
}

TEST_P(WindowFitTest, TheHelpAndTheAboutBox) {
  main_->btnHelpClick();
  auto* help = main_->findChild<TfrmHelp*>();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  EXPECT_EQ(Misfits(help), kNone);
  TMisfits about = {"the About box did not show"};
  const std::shared_ptr<bool> ran = RunInModal<TfrmAbout>([&about](TfrmAbout* box) {
    about = Misfits(box);
    box->accept();
  });
  help->btnAboutClick();
  EXPECT_TRUE(*ran);
  EXPECT_EQ(about, kNone);
  help->close();
}

TEST_P(WindowFitTest, TheCheckWindowTheBrowserAndTheDialogs) {
  TMisfits check = {"the check window did not show"};
  RunInModal<TfrmDecode>([&check](TfrmDecode* window) {
    check = Misfits(window);
    window->reject();
  });
  main_->btnDecodeClick();
  EXPECT_EQ(check, kNone);

  TMisfits browser = {"the command browser did not show"};
  RunInModal<TfrmCommandCatalog>([&browser](TfrmCommandCatalog* window) {
    browser = Misfits(window);
    window->reject();
  });
  main_->cxButton1Click();
  EXPECT_EQ(browser, kNone);

  TfrmChannelNames names(main_.get());
  names.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&names));
  EXPECT_EQ(Misfits(&names), kNone);
  names.close();

  TfrmTemplate dialog(64, "FF FF 00", "05 00 02", main_.get());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(Misfits(&dialog), kNone);
  // With the gateway's address and its reason shown.
  dialog.cbKind->setCurrentIndex(1);
  dialog.editAddress->setText("/dev/tcp/");
  QApplication::processEvents();
  EXPECT_EQ(Misfits(&dialog), kNone);
  dialog.close();
}

// The frame of "window" on the screen, as a window manager draws it.
QRect Framed(const QWidget* window) {
  return window->geometry().marginsAdded(FrameOrAllowance(window));
}

// "rect" as a failed expectation shows it: "10,20 300x200".
std::string Text(const QRect& rect) {
  return QStringLiteral("%1,%2 %3x%4")
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height())
      .toStdString();
}

// The frame of "window" as a failed expectation shows it: "10,20 300x200 (frame 8 31 8 8)".
std::string FrameText(const QWidget* window) {
  const QMargins frame = FrameOrAllowance(window);
  return Text(Framed(window)) + QStringLiteral(" (frame %1 %2 %3 %4%5)")
                                    .arg(frame.left())
                                    .arg(frame.top())
                                    .arg(frame.right())
                                    .arg(frame.bottom())
                                    .arg(IsFramed(window) ? "" : ", allowed")
                                    .toStdString();
}

// What of "main" that matters while the windows beside it work: its result area and copy button,
// on the screen.
QRect ResultAndCopy(const TfrmMain& main) {
  const QRect result(main.memoResult->mapToGlobal(QPoint(0, 0)), main.memoResult->size());
  const QRect copy(main.cxButton2->mapToGlobal(QPoint(0, 0)), main.cxButton2->size());
  return result.united(copy);
}

// Whether the window frames "one" and "other" overlap. Where a window manager frames the windows,
// by more than it may put a window off its place when it first shows it (Wine with openbox: a
// pixel across, five down), a frame's edge rather than what it holds.
bool Overlap(const QRect& one, const QRect& other, bool framed) {
  constexpr int kWindowManagerSlack = 6;
  const QRect both = one.intersected(other);
  if (!framed) return !both.isEmpty();
  return both.width() > kWindowManagerSlack && both.height() > kWindowManagerSlack;
}

// How high the part of the scrolling view "view" is that the window frame "over" leaves in sight.
int HeightInSight(const QAbstractScrollArea* view, const QRect& over) {
  const QWidget* port = view->viewport();
  const QRegion shown =
      QRegion(QRect(port->mapToGlobal(QPoint(0, 0)), port->size())).subtracted(QRegion(over));
  return shown.boundingRect().height();
}

// Opened beside the main window, the table and the serial port window leave its result area and
// copy button in sight, where the screen is at least 600 pixels high; opened both, where the
// screen has room for the three (1024x768 at scale 1, 1280x1024 up to 1.25), none covers another,
// and elsewhere neither covers the other whole: where the screen is at least 500 pixels high, at
// least two lines of the table's rows and of the log stay in sight, whichever is in front. Every
// window lies on the screen.
TEST_P(WindowFitTest, TheTableAndTheSerialPortWindowShareTheSideBesideTheMainWindow) {
  ASSERT_TRUE(ClickComboItem(main_->cbCommand, "CTRL_POSITION"));
  const QRect available = main_->screen()->availableGeometry();
  const bool high = available.height() >= 600;
  const bool roomForThree = available.width() >= 1000 && available.height() >= 700;
  for (const bool tableFirst : {true, false}) {
    SCOPED_TRACE(tableFirst ? "the table first" : "the serial port window first");
    const auto open = [this](bool table) -> QWidget* {
      if (table) {
        main_->btnTableClick();
        return main_->TableWindow();
      }
      main_->btnSerialClick();
      return main_->SerialWindow();
    };
    QWidget* first = open(tableFirst);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    QApplication::processEvents();
    if (high) {
      EXPECT_FALSE(Framed(first).intersects(ResultAndCopy(*main_)));
    }
    QWidget* second = open(!tableFirst);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    QApplication::processEvents();
    // Where a window manager frames the windows (Wine), their real frames count rather than the
    // allowance for one not framed yet, which a window manager may draw after the window shows.
    if (IsFramed(main_.get())) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return IsFramed(first) && IsFramed(second); }));
    }
    for (const QWidget* window : std::vector<const QWidget*>{main_.get(), first, second}) {
      EXPECT_EQ(Misfits(window), kNone);
    }
    SCOPED_TRACE("the main window at " + Text(main_->frameGeometry()) + ", the first at " +
                 FrameText(first) + ", the second at " + FrameText(second));
    if (roomForThree) {
      const bool framed = IsFramed(main_.get());
      EXPECT_FALSE(Overlap(Framed(first), Framed(second), framed));
      EXPECT_FALSE(Overlap(Framed(first), main_->frameGeometry(), framed));
      EXPECT_FALSE(Overlap(Framed(second), main_->frameGeometry(), framed));
    }
    const auto viewOf = [this](const QWidget* window) -> const QAbstractScrollArea* {
      if (window == main_->TableWindow()) return main_->TableWindow()->grdStrings;
      return main_->SerialWindow()->lvLog;
    };
    EXPECT_FALSE(Framed(second).contains(Framed(first)));
    EXPECT_FALSE(Framed(first).contains(Framed(second)));
    if (available.height() >= 500) {
      for (const auto& [window, over] : {std::pair(first, second), std::pair(second, first)}) {
        const QAbstractScrollArea* view = viewOf(window);
        EXPECT_GE(HeightInSight(view, Framed(over)), 2 * view->fontMetrics().height())
            << window->metaObject()->className();
      }
    }
    if (high) {
      // In sight in the main window too, which may have become lower and scrolled to them.
      for (const QWidget* control :
           std::vector<const QWidget*>{main_->memoResult, main_->cxButton2}) {
        EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect());
      }
      EXPECT_FALSE(Framed(second).intersects(ResultAndCopy(*main_)));
      EXPECT_FALSE(Framed(first).intersects(ResultAndCopy(*main_)));
    }
    first->close();
    second->close();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowFitTest, testing::ValuesIn(kBothLanguages), kCaseName);

}  // namespace
