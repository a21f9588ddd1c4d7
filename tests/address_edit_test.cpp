#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <vector>

#include "tests/CaseName.h"
#include "tests/UiTestSupport.h"
#include "ui/TAddressEdit.h"

namespace {

class AddressEditTest : public testing::Test {
 protected:
  AddressEditTest() {
    edit_.setText("FF FF 00");
    edit_.show();
    QApplication::setActiveWindow(&edit_);
    edit_.setFocus();
  }

  // Empties the digit "positions" of the field, one at a time, as Delete does.
  void Empty(const std::vector<int>& positions) {
    for (const int position : positions) {
      edit_.setCursorPosition(position);
      QTest::keyClick(&edit_, Qt::Key_Delete);
    }
  }

  TAddressEdit edit_;
};

struct PasteCase {
  const char* Name;
  const char* Pasted;
  int Cursor;  // Where the cursor stands when the text is pasted; -1 selects the whole field.
  const char* Shown;
};

class AddressPasteTest : public AddressEditTest, public testing::WithParamInterface<PasteCase> {};

// A pasted address reads as the bytes it holds, whatever stands around and between them.
TEST_P(AddressPasteTest, ReadsTheBytesThePastedTextHolds) {
  const PasteCase& c = GetParam();
  if (c.Cursor < 0) {
    edit_.selectAll();
  } else {
    edit_.setCursorPosition(c.Cursor);
  }
  QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Pasted));
  QTest::keyClick(&edit_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit_.displayText(), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressPasteTest,
    testing::ValuesIn(std::vector<PasteCase>{
        {"LeadingAndTrailingBlanks", " 05 00 03 ", 0, "05 00 03"},
        {"Dashes", "05-00-03", 0, "05 00 03"},
        {"Colons", "05:00:03", 0, "05 00 03"},
        {"NothingBetween", "050003", 0, "05 00 03"},
        {"CommasAndBlanks", "05, 00, 03", 0, "05 00 03"},
        {"TabsAndALineBreak", "\t05 00 03\r\n", 0, "05 00 03"},
        {"LowerCase", "0a 0b 0c", 0, "0A 0B 0C"},
        {"OverTheWholeField", " 05 00 03 ", -1, "05 00 03"},
        // Three bytes are the whole address, wherever the cursor stands.
        {"WithTheCursorAtTheEnd", "05 00 03", 8, "05 00 03"},
        {"WithTheCursorInTheMiddle", "05-00-03", 4, "05 00 03"},
        // Fewer bytes go in from the cursor, as if typed.
        {"OnePairAtTheCursor", " -07- ", 3, "FF 07 00"},
        // More bytes than the field holds: cutting some off would change the address unseen.
        {"FourBytesChangeNothing", "05 00 03 04", 0, "FF FF 00"},
        {"BlanksOnlyChangeNothing", "  ", 0, "FF FF 00"},
        // Not an address: the field keeps its address and says why (RefusedPasteTest).
        {"NotHexadecimal", " zz ", 0, "FF FF 00"},
        {"WordsBeforeTheAddress", "Slave 05 00 03", 0, "FF FF 00"},
    }),
    kCaseName);

struct RefusedPasteCase {
  const char* Name;
  const char* Pasted;
  const char* Reason;
};

class RefusedPasteTest : public AddressEditTest,
                         public testing::WithParamInterface<RefusedPasteCase> {};

// A paste that the field does not take leaves it as it was and says why, until the field changes.
TEST_P(RefusedPasteTest, SaysWhyAndKeepsTheAddress) {
  const RefusedPasteCase& c = GetParam();
  int refusals = 0;
  QObject::connect(&edit_, &TAddressEdit::PasteRefused, &edit_, [&refusals] { ++refusals; });
  QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Pasted));
  QTest::keyClick(&edit_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit_.displayText(), "FF FF 00");
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(edit_.PasteRefusal(), c.Reason);
  edit_.setCursorPosition(0);
  QTest::keyClick(&edit_, Qt::Key_1);
  EXPECT_EQ(edit_.PasteRefusal(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPasteTest,
    testing::ValuesIn(std::vector<RefusedPasteCase>{
        {"FourBytes", "05-00-03-04",
         "not pasted: \"05-00-03-04\" holds 4 bytes; the field takes 3"},
        {"WordsBeforeTheAddress", "Slave 05 00 03",
         "not pasted: \"Slave 05 00 03\" is no address: \"S\" at position 1 is not a "
         "hexadecimal digit"},
        {"PositionInThePastedText", " zz ",
         "not pasted: \" zz \" is no address: \"z\" at position 2 is not a hexadecimal digit"},
    }),
    kCaseName);

TEST_F(AddressEditTest, EveryWayOfPastingReadsTheBytes) {
  struct Way {
    const char* Name;
    std::function<void(TAddressEdit&)> Paste;
  };
  const std::vector<Way> ways = {
      {"Ctrl+V",
       [](TAddressEdit& edit) { QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert",
       [](TAddressEdit& edit) { QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"context menu",
       [](TAddressEdit& edit) {
         QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                   edit.mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(&edit, &request);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_NE(menu, nullptr);
         QAction* paste = nullptr;
         for (QAction* action : menu->actions()) {
           if (action->text().startsWith("&Paste")) paste = action;
         }
         ASSERT_NE(paste, nullptr);
         ASSERT_TRUE(paste->isEnabled());
         paste->trigger();
         menu->close();
       }},
      {"drop",
       [](TAddressEdit& edit) {
         QMimeData data;
         data.setText(QGuiApplication::clipboard()->text());
         // A drop reaches only a widget that a drag has entered.
         QDragEnterEvent enter(QPoint(2, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&edit, &enter);
         QDropEvent drop(QPointF(2, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&edit, &drop);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.Name);
    edit_.setText("FF FF 00");
    edit_.setCursorPosition(0);
    QGuiApplication::clipboard()->setText(" 05 00 03 ");
    way.Paste(edit_);
    EXPECT_EQ(edit_.displayText(), "05 00 03");
  }
}

TEST_F(AddressEditTest, APasteIsUndoneAsAWhole) {
  edit_.setCursorPosition(8);
  QGuiApplication::clipboard()->setText("0A:0B:0C");
  QTest::keyClick(&edit_, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(edit_.displayText(), "0A 0B 0C");
  QTest::keyClick(&edit_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit_.displayText(), "FF FF 00");
}

struct EndTypingCase {
  const char* Name;
  std::vector<int> Emptied;  // The digit positions emptied before, in this order.
  const char* Typed;         // Typed after End.
  const char* Shown;
};

class AddressEndTypingTest : public AddressEditTest,
                             public testing::WithParamInterface<EndTypingCase> {};

// A character typed after End has no position after it; while a position is emptied, it fills
// the first such position instead of being dropped, and the next one the next.
TEST_P(AddressEndTypingTest, FillsTheEmptiedPositionsInOrder) {
  const EndTypingCase& c = GetParam();
  Empty(c.Emptied);
  QTest::keyClick(&edit_, Qt::Key_End);
  QTest::keyClicks(&edit_, c.Typed);
  EXPECT_EQ(edit_.displayText(), c.Shown);
  EXPECT_EQ(edit_.cursorPosition(), edit_.displayText().size());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressEndTypingTest,
                         testing::ValuesIn(std::vector<EndTypingCase>{
                             {"LastPosition", {7}, "3", "FF FF 03"},
                             {"FirstPosition", {1}, "e", "FE FF 00"},
                             {"TwoHalfBytes", {4, 1}, "ab", "FA FB 00"},
                             {"AWholePair", {3, 4}, "12", "FF 12 00"},
                             {"MoreTypedThanEmptied", {7}, "12", "FF FF 01"},
                             // A full field has no place for more; the mask keeps what it has.
                             {"FullField", {}, "3", "FF FF 00"},
                         }),
                         kCaseName);

TEST_F(AddressEditTest, TypingInsideTheFieldKeepsTheMasksOverwriting) {
  edit_.setCursorPosition(0);
  QTest::keyClicks(&edit_, "0a0");
  EXPECT_EQ(edit_.displayText(), "0A 0F 00");
  // Blanks and separators typed at the end change nothing either.
  Empty({7});
  QTest::keyClick(&edit_, Qt::Key_End);
  QTest::keyClicks(&edit_, " -");
  EXPECT_EQ(edit_.displayText(), "0A 0F 0 ");
}

}  // namespace
