/*
 * Drives the command catalog dialog with real mouse and keyboard input through Qt Test, and checks
 * its tree, its OK and Cancel rules, its layout, its column dragging and its context menu. It then
 * does the same from the main window, which opens the catalog modally and takes the chosen
 * command. CatalogWindowTest fills a command list and hands it to the dialog before each opening.
 * It addresses rows through the tree's model by category and command position, and turns them into
 * viewport points so that clicks land where a user would click. Message boxes are caught by
 * helpers that are set up before the action that raises them, since a modal box would otherwise
 * block that action.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

#include "catalog/BuiltInCommands.h"
#include "tests/MainWindowFixture.h"
#include "tests/UiTestSupport.h"
#include "ui/TSpinEdit.h"
#include "ui/TfrmCommandCatalog.h"
#include "ui/TfrmMain.h"

namespace {

// Logical column numbers of the tree. They stay the same when a user drags the headers into
// another visual order.
constexpr int kMessage = 0;
constexpr int kDescription = 1;

// gtest builds a new fixture for each test, so every test starts with a fresh command list and a
// window that has never been opened. Call Open before any helper that reads the tree.
class CatalogWindowTest : public testing::Test {
 protected:
  CatalogWindowTest() { AddBuiltInCommands(commands_); }

  void Open() {
    // The rows the tests read come from this list, so it is set again before every opening.
    window_.Commands = &commands_;
    window_.open();
    // In a void helper, ASSERT returns only from Open. The test goes on but is marked failed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  QTreeView* Tree() const { return window_.vstCommands; }
  QAbstractItemModel* Model() const { return Tree()->model(); }

  // With command at -1 this gives the category row itself in "column"; otherwise it gives the
  // command-th child. For example, Row(1, 4) is the fifth command under "Setting", which is
  // ST_DCT_LOCK. The parent index is taken at column 0 because the children hang off that column.
  QModelIndex Row(int category, int command = -1, int column = kMessage) const {
    const QModelIndex parent = Model()->index(category, 0);
    return command < 0 ? Model()->index(category, column) : Model()->index(command, column, parent);
  }

  // Where a user clicks to hit the row of "index", once it is scrolled into view.
  QPoint Centre(const QModelIndex& index) const {
    // Scrolls first, because a row that is out of view has a visual rect outside the viewport, and
    // a click there would miss it.
    Tree()->scrollTo(index);
    return Tree()->visualRect(index).center();
  }

  void Click(const QModelIndex& index) {
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Centre(index));
  }

  // A right click, and the context menu request that the platform makes of it.
  void RightClick(const QModelIndex& index) {
    const QPoint at = Centre(index);
    QTest::mouseClick(Tree()->viewport(), Qt::RightButton, {}, at);
    // The click alone only moves focus and selection. The menu request is a separate event, built
    // here at the same viewport point with its global position.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, Tree()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Tree()->viewport(), &request);
  }

  void DoubleClick(const QModelIndex& index) { DoubleClickAt(Tree()->viewport(), Centre(index)); }

  // Clicks the expand button of the category row "category", left of its caption.
  void ClickExpandButton(int category) {
    const QPoint caption = Centre(Row(category));
    // Half an indentation left of the row's rect, where the branch decoration is drawn. If the
    // rect starts at 20 and the indentation is 20, the click lands at x = 10.
    const QPoint button(Tree()->visualRect(Row(category)).left() - Tree()->indentation() / 2,
                        caption.y());
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, button);
  }

  // Drags the header of "column" by the mouse to the right or left end of the header.
  void DragHeader(int column, bool toRightEnd) {
    QHeaderView* header = Tree()->header();
    const int middle = header->height() / 2;
    // Starts from the middle of the section, so the press lands on the section and not on a resize
    // handle at its edge.
    const QPoint from(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                      middle);
    // Three pixels inside the viewport's end, so the drop falls on the first or last section.
    const QPoint to(toRightEnd ? header->viewport()->width() - 3 : 3, middle);
    DragAt(header->viewport(), from, to);
  }

  // The texts of the category's children in one column, in model row order.
  QStringList ChildTexts(int category, int column) const {
    QStringList texts;
    const QModelIndex parent = Model()->index(category, 0);
    for (int row = 0; row < Model()->rowCount(parent); ++row) {
      texts.append(Model()->index(row, column, parent).data().toString());
    }
    return texts;
  }

  TListCommands commands_;
  TfrmCommandCatalog window_;
};

TEST_F(CatalogWindowTest, ShowsCategoriesSortedWithCommandsInCatalogueOrder) {
  Open();
  ASSERT_EQ(Model()->rowCount(), 3);
  EXPECT_EQ(Row(0).data().toString(), "Control");
  EXPECT_EQ(Row(1).data().toString(), "Setting");
  EXPECT_EQ(Row(2).data().toString(), "Status");
  // CTRL_DIM comes after CTRL_TILT, so commands keep their list order and are not sorted by name.
  EXPECT_EQ(ChildTexts(0, kMessage), (QStringList{"CTRL_POSITION", "CTRL_TILT", "CTRL_DIM"}));
  EXPECT_EQ(ChildTexts(1, kMessage),
            (QStringList{"SET_CHANNEL_MODE", "SET_TILT_FRAMECOUNT", "SET_DIM_FRAMECOUNT",
                         "SET_SUN_AUTO", "ST_DCT_LOCK", "SET_CHANNEL", "SET_OPEN_PROG", "SET_IP"}));
  EXPECT_EQ(ChildTexts(2, kMessage), (QStringList{"GET_CHANNEL_MODE", "GET_TILT_FRAMECOUNT",
                                                  "GET_DIM_FRAMECOUNT", "GET_DCT_LOCK"}));
  for (int category = 0; category < 3; ++category) {
    EXPECT_TRUE(Tree()->isExpanded(Row(category)));
    // Category rows leave the description cell empty.
    EXPECT_EQ(Row(category, -1, kDescription).data().toString(), "");
  }
  // Opening sets no current row and no selection, but the tree has the keyboard focus.
  EXPECT_FALSE(Tree()->currentIndex().isValid());
  EXPECT_FALSE(Tree()->selectionModel()->hasSelection());
  EXPECT_EQ(Tree()->header()->sectionSize(kMessage), 200);
  EXPECT_EQ(Model()->headerData(kMessage, Qt::Horizontal).toString(), "Message");
  EXPECT_EQ(Model()->headerData(kDescription, Qt::Horizontal).toString(), "Description");
  EXPECT_EQ(window_.windowTitle(), "Commands");
  EXPECT_EQ(QApplication::focusWidget(), Tree());
}

TEST_F(CatalogWindowTest, DescriptionsShowOnOneLineAndWholeAsHint) {
  Open();
  const QModelIndex channelMode = Row(1, 0, kDescription);
  // Each line feed becomes one blank, so the "\n\n" after the colon gives two blanks here.
  EXPECT_EQ(channelMode.data().toString(),
            "Configure application modes:  - CE/US ergonomics - Rolling/Tilting mode - MODULIS "
            "mode");
  // The tooltip keeps the description whole, line feeds included.
  EXPECT_EQ(channelMode.data(Qt::ToolTipRole).toString(),
            "Configure application modes:\n\n- CE/US ergonomics\n- Rolling/Tilting mode\n- "
            "MODULIS mode");
  // Only the description cell of a command row has a tooltip; message cells and category rows give
  // an empty one.
  EXPECT_EQ(Row(1, 0, kMessage).data(Qt::ToolTipRole).toString(), "");
  EXPECT_EQ(Row(1, -1, kMessage).data(Qt::ToolTipRole).toString(), "");
  EXPECT_EQ(Row(1, -1, kDescription).data(Qt::ToolTipRole).toString(), "");

  // Only line feeds become blanks; a carriage return stays.
  TCommand command("Setting");
  command.Description = "a\r\nb\n\nc";
  // vstCommandsGetText is static and works on a command pointer paired with an empty second value.
  // Tracing "a\r\nb\n\nc": the "\r\n" becomes "\r ", and the two line feeds become two blanks.
  EXPECT_EQ(TfrmCommandCatalog::vstCommandsGetText({&command, {}}, kDescription), "a\r b  c");
}

TEST_F(CatalogWindowTest, CategoriesSortWithoutRegardToLetterCase) {
  TListCommands commands;
  // "alpha" and "ALPHA" compare equal without regard to case, so four commands give three category
  // rows.
  for (const char* category : {"gamma", "Beta", "alpha", "ALPHA"}) {
    TCommand& command = commands.Add(category);
    command.MessageName = std::string("IN_") + category;
  }
  window_.Commands = &commands;
  window_.open();
  ASSERT_EQ(Model()->rowCount(), 3);
  EXPECT_EQ(Row(0).data().toString(), "alpha");
  EXPECT_EQ(Row(1).data().toString(), "Beta");
  EXPECT_EQ(Row(2).data().toString(), "gamma");
  // A command spelled otherwise is still listed, under the first spelling.
  EXPECT_EQ(ChildTexts(0, kMessage), (QStringList{"IN_alpha", "IN_ALPHA"}));
}

// Two refusals in one window. With nothing focused OK reports no entry; with a category row
// focused it reports no command.
TEST_F(CatalogWindowTest, OkRefusesWithoutAFocusedCommandRow) {
  Open();
  struct Case {
    QModelIndex Focus;
    const char* Text;
  };
  for (const Case& c :
       {Case{QModelIndex(), "No entry selected."}, Case{Row(1), "No command selected."}}) {
    SCOPED_TRACE(c.Text);
    if (c.Focus.isValid()) Click(c.Focus);
    // Set up before the click, because the box is modal and the click would not return until the
    // box is closed. The SeenBox records what was shown.
    const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
    QTest::mouseClick(window_.cxButton2, Qt::LeftButton);
    EXPECT_TRUE(box->Shown);
    EXPECT_EQ(box->Text, c.Text);
    EXPECT_EQ(box->Title, "Error");
    EXPECT_EQ(box->Icon, QMessageBox::Critical);
    EXPECT_TRUE(window_.isVisible());
    // The result stays 0 because the dialog has not been ended. The focus also stays where it was.
    EXPECT_EQ(window_.result(), 0);
    EXPECT_EQ(Tree()->currentIndex(), c.Focus);
  }
}

// The focused row is always a row the user sees selected: OK never takes a command that is
// hidden or not shown selected.
TEST_F(CatalogWindowTest, OkTakesOnlyAVisibleSelectedRow) {
  struct Case {
    const char* Name;
    std::function<void()> Steps;
    // Steps run after each fresh Open and leave the tree in the state that OK is then tried on.
    int FocusedCategory;  // The category row left focused, or -1 for none.
    const char* Text;
  };
  const std::vector<Case> cases = {
      {"collapsing the category of the focused row with its expand button",
       [this] {
         // Collapsing Control while CTRL_TILT is focused moves the focus and the selection to the
         // Control row, so OK then finds no command.
         Click(Row(0, 1));
         ClickExpandButton(0);
       },
       0, "No command selected."},
      {"a click below the rows",
       [this] {
         // Collapsing the other categories leaves empty space below the rows. The assertion makes
         // sure the click hits no row, and that click clears both focus and selection.
         Tree()->collapse(Row(1));
         Tree()->collapse(Row(2));
         Click(Row(0, 1));
         const QPoint below(100, Tree()->viewport()->height() - 5);
         ASSERT_FALSE(Tree()->indexAt(below).isValid());
         QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, below);
       },
       -1, "No entry selected."},
      {"a Ctrl click on the selected row",
       [this] {
         Click(Row(0, 1));
         // The Ctrl click takes the selection off the row, and the test expects the focus to go
         // with it.
         QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                           Centre(Row(0, 1)));
       },
       -1, "No entry selected."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Open();
    c.Steps();
    // siblingAtColumn maps a focused Description cell to the Message cell, so it compares equal to
    // Row().
    const QModelIndex focused = Tree()->currentIndex().siblingAtColumn(kMessage);
    const QModelIndexList selected = Tree()->selectionModel()->selectedRows(kMessage);
    if (c.FocusedCategory < 0) {
      EXPECT_FALSE(focused.isValid());
      EXPECT_TRUE(selected.isEmpty());
    } else {
      EXPECT_EQ(focused, Row(c.FocusedCategory));
      EXPECT_EQ(selected, QModelIndexList{Row(c.FocusedCategory)});
    }
    const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
    QTest::mouseClick(window_.cxButton2, Qt::LeftButton);
    EXPECT_EQ(box->Text, c.Text);
    EXPECT_TRUE(window_.isVisible());
    // Ends this opening, so the next case can Open again in the same window.
    window_.reject();
  }
}

TEST_F(CatalogWindowTest, OkAcceptsTheFocusedCommandAndTheNextOpeningStartsAfresh) {
  Open();
  // CTRL_TILT is the second command under Control.
  Click(Row(0, 1));
  EXPECT_EQ(window_.FocusedCommand(), commands_.Find("CTRL_TILT"));
  QTest::mouseClick(window_.cxButton2, Qt::LeftButton);
  EXPECT_EQ(window_.result(), kModalOk);
  EXPECT_FALSE(window_.isVisible());

  // The second opening forgets the row that was accepted before.
  Open();
  EXPECT_FALSE(Tree()->currentIndex().isValid());
  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  QTest::mouseClick(window_.cxButton2, Qt::LeftButton);
  EXPECT_EQ(box->Text, "No entry selected.");
}

// A double click on either cell of a category row collapses it and then expands it again. The
// dialog stays open, and that row becomes current.
TEST_F(CatalogWindowTest, DoubleClickAnywhereInACategoryRowTogglesIt) {
  Open();
  for (int column : {kMessage, kDescription}) {
    SCOPED_TRACE(column);
    DoubleClick(Row(2, -1, column));
    EXPECT_FALSE(Tree()->isExpanded(Row(2)));
    EXPECT_TRUE(window_.isVisible());
    DoubleClick(Row(2, -1, column));
    EXPECT_TRUE(Tree()->isExpanded(Row(2)));
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(Tree()->currentIndex().siblingAtColumn(kMessage), Row(2));
  }
}

// Each column gets its own opening, because accepting closes the dialog.
TEST_F(CatalogWindowTest, DoubleClickAnywhereInACommandRowAcceptsIt) {
  for (int column : {kMessage, kDescription}) {
    SCOPED_TRACE(column);
    Open();
    // GET_DCT_LOCK is the fourth command under Status.
    DoubleClick(Row(2, 3, column));
    EXPECT_FALSE(window_.isVisible());
    EXPECT_EQ(window_.result(), kModalOk);
    EXPECT_EQ(window_.FocusedCommand(), commands_.Find("GET_DCT_LOCK"));
  }
}

TEST_F(CatalogWindowTest, DoubleClickThatLeavesTheRowUnselectedAcceptsNothing) {
  Open();
  Click(Row(2, 3));
  // Ctrl with the first click takes the selection off the row.
  DoubleClickAt(Tree()->viewport(), Centre(Row(2, 3)), Qt::ControlModifier);
  // The dialog stays open with no result, and FocusedCommand gives nullptr once the row is no
  // longer selected.
  EXPECT_TRUE(window_.isVisible());
  EXPECT_EQ(window_.result(), 0);
  EXPECT_EQ(window_.FocusedCommand(), nullptr);
}

TEST_F(CatalogWindowTest, CancelCloseBoxEscapeAndEnter) {
  Open();
  Click(Row(0, 0));
  // Escape, Return on the tree and Enter on OK all leave the dialog open, even with a command
  // focused.
  QTest::keyClick(Tree(), Qt::Key_Escape);
  QTest::keyClick(Tree(), Qt::Key_Return);
  QTest::keyClick(window_.cxButton2, Qt::Key_Enter);
  EXPECT_TRUE(window_.isVisible());

  // cxButton1 is Cancel here: it closes the dialog with kModalCancel.
  QTest::mouseClick(window_.cxButton1, Qt::LeftButton);
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(window_.result(), kModalCancel);

  Open();
  // Closing with the window's close box also gives kModalCancel.
  window_.close();
  EXPECT_FALSE(window_.isVisible());
  EXPECT_EQ(window_.result(), kModalCancel);
}

TEST_F(CatalogWindowTest, CentredAtFirstThenKeepsPlaceAndSize) {
  Open();
  // On the first opening the dialog has this size and sits in the middle of its screen's available
  // area.
  EXPECT_EQ(window_.size(), QSize(691, 275));
  const QPoint centre = window_.screen()->availableGeometry().center();
  // The window as a user sees it, with the frame the window manager draws around it.
  EXPECT_LE((window_.frameGeometry().center() - centre).manhattanLength(), 4);  // Rounding only.

  // Moved and resized by hand, then cancelled. The next opening keeps both place and size instead
  // of centring again.
  const QRect moved(40, 50, 500, 320);
  window_.setGeometry(moved);
  QTest::mouseClick(window_.cxButton1, Qt::LeftButton);
  Open();
  EXPECT_EQ(window_.geometry(), moved);
}

// Both columns can be dragged by their headers in either direction; each keeps its width rule,
// its texts and its hints, and the tree stays with the message column.
TEST_F(CatalogWindowTest, ColumnsMoveByDraggingTheirHeaders) {
  struct Drag {
    int Column;
    bool ToRightEnd;  // Else to the left end.
  };
  struct Case {
    const char* Name;
    std::vector<Drag> Drags;
    std::vector<int> Order;  // The columns from left to right afterwards.
  };
  const std::vector<Case> cases = {
      {"Description in front of Message", {{kDescription, false}}, {kDescription, kMessage}},
      {"Message behind Description", {{kMessage, true}}, {kDescription, kMessage}},
      {"Message back in front", {{kMessage, true}, {kMessage, false}}, {kMessage, kDescription}},
      {"Description back behind",
       {{kDescription, false}, {kDescription, true}},
       {kMessage, kDescription}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Open();
    QHeaderView* header = Tree()->header();
    for (const Drag& drag : c.Drags) DragHeader(drag.Column, drag.ToRightEnd);
    // logicalIndex(visual) gives the column shown at that place, so these read the order left to
    // right.
    ASSERT_EQ(header->logicalIndex(0), c.Order[0]);
    ASSERT_EQ(header->logicalIndex(1), c.Order[1]);

    // "Message" keeps 200 wherever it stands; "Description" takes the rest, also after a resize.
    for (const QSize size : {QSize(691, 275), QSize(900, 400)}) {
      window_.resize(size);
      // Lets the queued layout events run, so the section sizes are read after the resize.
      QTest::qWait(0);
      EXPECT_EQ(header->sectionSize(kMessage), 200);
      // Description fills the viewport width less the 200 that Message keeps.
      EXPECT_EQ(header->sectionSize(kDescription), header->viewport()->width() - 200);
    }

    // What the user sees at each place of the CTRL_TILT row, past the tree's indentation.
    const int y = Centre(Row(0, 1)).y();
    const auto cellAt = [&](int column) {
      return Tree()->indexAt(QPoint(header->sectionViewportPosition(column) + 60, y));
    };
    const QModelIndex message = cellAt(kMessage);
    const QModelIndex description = cellAt(kDescription);
    EXPECT_EQ(message.data().toString(), "CTRL_TILT");
    EXPECT_EQ(message.data(Qt::ToolTipRole).toString(), "");
    EXPECT_EQ(description.data().toString(), "Tilt +/-");
    EXPECT_EQ(description.data(Qt::ToolTipRole).toString(), "Tilt +/-");

    // The expand button stays in the message column.
    ClickExpandButton(0);
    EXPECT_FALSE(Tree()->isExpanded(Row(0)));

    QTest::mouseClick(window_.cxButton1, Qt::LeftButton);
    // The header keeps its order across openings of the same window, so Message is put back at
    // visual place 0 before the next case.
    header->moveSection(header->visualIndex(kMessage), 0);
  }
}

TEST_F(CatalogWindowTest, ContextMenuOnlyOnCommandRows) {
  Open();
  // Only a command row gets a menu. A category row or an invalid index gets nullptr.
  EXPECT_EQ(window_.vstCommandsGetPopupMenu(Row(0, 0)), window_.popupDetails);
  EXPECT_EQ(window_.vstCommandsGetPopupMenu(Row(0)), nullptr);
  EXPECT_EQ(window_.vstCommandsGetPopupMenu(QModelIndex()), nullptr);

  // Records the action texts of each popup that opens, and closes it.
  PopupMenuCloser menus;
  RightClick(Row(1));
  EXPECT_TRUE(menus.Menus.isEmpty());
  // A right click on a category still makes that row current, even though no menu opens.
  EXPECT_EQ(Tree()->currentIndex(), Row(1));

  // The fifth Setting command, ST_DCT_LOCK, gets the single-item menu and becomes the focused
  // command.
  RightClick(Row(1, 4));
  EXPECT_EQ(menus.Menus, QList<QStringList>{QStringList{"Properties ..."}});
  EXPECT_EQ(window_.FocusedCommand(), commands_.Find("ST_DCT_LOCK"));
}

TEST_F(CatalogWindowTest, PropertiesShowNameAndLengthOfTheFocusedCommand) {
  Open();
  // SET_CHANNEL_MODE, the first command under Setting.
  Click(Row(1, 0));
  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  window_.Properties1->trigger();
  EXPECT_TRUE(box->Shown);
  EXPECT_EQ(box->Title, "Properties");
  EXPECT_EQ(box->Text, "Message Name (MSG): SET_CHANNEL_MODE\nLEN: 0F");
  EXPECT_EQ(box->Icon, QMessageBox::Information);

  // With a category row focused, Properties shows no box at all.
  Click(Row(1));
  const std::shared_ptr<SeenBox> none = CloseNextMessageBox();
  // The box is modal: one that was shown has been shown and closed by the time trigger() returns.
  window_.Properties1->trigger();
  EXPECT_FALSE(none->Shown);
}

// The main window choosing through the browser, which it opens modally.
class BrowseFromMainWindowTest : public ShownMainWindowTest {
 protected:
  // catalog_ is set up before this body runs, and the base has already made form_. So the main
  // window gets a catalog that it owns.
  BrowseFromMainWindowTest() { form_->SetCommandCatalog(catalog_); }

  // Opens the browser with "..." and, once it shows, runs "steps" in it.
  void Browse(const std::function<void(TfrmCommandCatalog&)>& steps) {
    // Scheduled before the click, because the click on "..." returns only after the modal catalog
    // closes. Each step list here ends the dialog through OK, Cancel, reject or close.
    RunWhenShown(catalog_, [this, steps] { steps(*catalog_); });
    QTest::mouseClick(form_->cxButton1, Qt::LeftButton);
  }

  static QModelIndex CommandRow(TfrmCommandCatalog& window, const QString& name) {
    // Searching from the first row with MatchRecursive reaches category rows and their children,
    // matching the display text exactly and stopping at one hit. value(0) gives an invalid index
    // when nothing matches.
    const QModelIndexList found = window.vstCommands->model()->match(
        window.vstCommands->model()->index(0, 0), Qt::DisplayRole, name, 1,
        Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
  }

  static void ClickRow(TfrmCommandCatalog& window, const QString& name) {
    const QModelIndex row = CommandRow(window, name);
    window.vstCommands->scrollTo(row);
    QTest::mouseClick(window.vstCommands->viewport(), Qt::LeftButton, {},
                      window.vstCommands->visualRect(row).center());
  }

  static void PickWithOk(TfrmCommandCatalog& window, const QString& name) {
    ClickRow(window, name);
    QTest::mouseClick(window.cxButton2, Qt::LeftButton);
  }

  // Owned by the main window, as in the application.
  TfrmCommandCatalog* catalog_ = new TfrmCommandCatalog(form_.get());
};

TEST_F(BrowseFromMainWindowTest, OkWithAnotherCommandChoosesItWithItsDefaults) {
  // Picking a different command rebuilds the main window's parameter editors with that command's
  // defaults and refreshes its description and result.
  Browse([](TfrmCommandCatalog& window) { PickWithOk(window, "CTRL_DIM"); });
  EXPECT_EQ(form_->cbCommand->currentText(), "CTRL_DIM");
  EXPECT_EQ(form_->ParamEditors.size(), 3);
  EXPECT_EQ(form_->lblDescription->text(), "Dim +/-");
  // value(1) is the second line of the result, or an empty string if there is no second line.
  EXPECT_EQ(form_->memoResult->toPlainText().split(u'\n').value(1),
            "Raw Data:     82 0E 05 00 FF FF 02 00 05 00 00 00");
}

TEST_F(BrowseFromMainWindowTest, OkWithTheSameCommandKeepsTheValues) {
  ASSERT_TRUE(ClickComboItem(form_->cbCommand, "CTRL_POSITION"));
  QWidget* channel = form_->ParamEditors[0];
  // Two Up presses raise the channel editor's value, and the check below expects 2.
  QTest::keyClick(channel, Qt::Key_Up);
  QTest::keyClick(channel, Qt::Key_Up);

  Browse([](TfrmCommandCatalog& window) { PickWithOk(window, "CTRL_POSITION"); });

  ASSERT_EQ(form_->ParamEditors.size(), 2);
  // The same command keeps the same editor widget, not a rebuilt one, along with its value.
  EXPECT_EQ(form_->ParamEditors[0], channel);
  EXPECT_EQ(qobject_cast<TSpinEdit*>(channel)->Value(), 2);
  EXPECT_EQ(form_->memoResult->toPlainText().split(u'\n').value(1),
            "Raw Data:     80 0D 05 00 FF FF 02 00 05 02 01");
}

// The browser opens on the main window's command, selected and in sight, so that Enter or OK
// keeps it and the arrow keys start from it; without one it starts with none.
TEST_F(BrowseFromMainWindowTest, OpensOnTheChosenCommand) {
  // Not null at first, so the nullptr check below passes only if the steps ran and read the
  // focused command.
  const TCommand* seen = reinterpret_cast<const TCommand*>(1);
  Browse([&seen](TfrmCommandCatalog& window) {
    seen = window.FocusedCommand();
    window.reject();
  });
  EXPECT_EQ(seen, nullptr);

  // With GET_DCT_LOCK chosen in the main window, the browser must open on that row, selected and
  // visible.
  ASSERT_TRUE(ClickComboItem(form_->cbCommand, "GET_DCT_LOCK"));
  bool selected = false;
  bool inSight = false;
  Browse([&](TfrmCommandCatalog& window) {
    seen = window.FocusedCommand();
    const QModelIndex current = window.vstCommands->currentIndex();
    // Checks the whole row of the current index under its own parent.
    selected = window.vstCommands->selectionModel()->isRowSelected(current.row(), current.parent());
    inSight =
        window.vstCommands->viewport()->rect().contains(window.vstCommands->visualRect(current));
    QTest::keyClick(window.vstCommands, Qt::Key_Up);
    QTest::mouseClick(window.cxButton2, Qt::LeftButton);
  });
  EXPECT_EQ(seen, form_->Commands.Find("GET_DCT_LOCK"));
  EXPECT_TRUE(selected);
  EXPECT_TRUE(inSight);
  // Up from the last command of its category.
  EXPECT_EQ(form_->cbCommand->currentText(), "GET_DIM_FRAMECOUNT");
}

// A tooltip that the mouse brought up goes once the keyboard moves to another row.
TEST_F(CatalogWindowTest, TheKeyboardHidesTheMousesTooltip) {
  Open();
  Click(Row(0, 0));
  const QModelIndex cell = Row(0, 0, kDescription);
  // The tooltip is shown by hand at the description cell of the focused row, as a hovering mouse
  // would show it.
  QToolTip::showText(Tree()->viewport()->mapToGlobal(Centre(cell)),
                     cell.data(Qt::ToolTipRole).toString(), Tree()->viewport());
  ASSERT_TRUE(QToolTip::isVisible());
  QTest::keyClick(Tree(), Qt::Key_Down);
  // qWaitFor polls until the tooltip has gone, or until its own timeout ends.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

TEST_F(BrowseFromMainWindowTest, CancelAndCloseBoxChangeNothing) {
  // A changed value makes the result differ from the defaults, so an unwanted reset would show.
  ASSERT_TRUE(ClickComboItem(form_->cbCommand, "SET_SUN_AUTO"));
  QTest::keyClick(form_->ParamEditors[0], Qt::Key_Up);
  const QString result = form_->memoResult->toPlainText();
  // A copy of the editor pointers, so the check below proves that the same widgets remain.
  const QList<QWidget*> editors = form_->ParamEditors;

  Browse([](TfrmCommandCatalog& window) {
    // Another row is clicked before cancelling, so the test also shows that a focused choice is
    // not taken.
    ClickRow(window, "CTRL_DIM");
    QTest::mouseClick(window.cxButton1, Qt::LeftButton);
  });
  Browse([](TfrmCommandCatalog& window) {
    ClickRow(window, "CTRL_DIM");
    window.close();
  });

  EXPECT_EQ(form_->cbCommand->currentText(), "SET_SUN_AUTO");
  EXPECT_EQ(form_->ParamEditors, editors);
  EXPECT_EQ(form_->memoResult->toPlainText(), result);
}

}  // namespace
