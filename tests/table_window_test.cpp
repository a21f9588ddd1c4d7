#include <gtest/gtest.h>
#include <unistd.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"
#include "calc/TableSet.h"
#include "calc/TableText.h"
#include "cli/FrameCli.h"
#include "tests/BuiltInCatalog.h"
#include "tests/CaseName.h"
#include "tests/MainWindowFixture.h"
#include "tests/TableWindowFixture.h"
#include "tests/TestVectors.h"
#include "tests/UiTestSupport.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/TInputMemo.h"
#include "ui/TTableModel.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmMain.h"
#include "ui/TfrmTable.h"
#include "ui/WindowPlacement.h"

namespace {

// The colour of the text of "label" as it is drawn.
QColor TextColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

class TableWindowTest : public TableWindowSteps {
 protected:
  // Clicks the header of "column" of the table's view.
  static void ClickHeader(TfrmTable* table, int column) {
    QHeaderView* header = table->grdStrings->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }

  static QString Cell(TfrmTable* table, int row, int column) {
    return table->Model->index(row, column).data().toString();
  }

  // Selects rows "first" to "last" of the view as a user does: a click, then a shift-click.
  static void SelectRows(TfrmTable* table, int first, int last) {
    QTableView* view = table->grdStrings;
    const auto centre = [view](int row) {
      return view->visualRect(view->model()->index(row, TTableModel::kCommandColumn)).center();
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(first));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(last));
  }
};

// The model shows the core's rows in table order: the number, the command, the parameters in
// words and the Loxone string in the result area's font.
TEST_F(TableWindowTest, ShowsTheCoresTableForTheChosenCommandOrForAll) {
  TypeAddress(form_->editSlave, "050003");
  for (const QString& name : {QString(), QStringLiteral("CTRL_TILT")}) {
    SCOPED_TRACE(name.toStdString());
    if (!name.isEmpty()) Choose(name);
    TfrmTable* table = OpenTable();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->windowTitle(), "Strings for all channels");

    const TTable expected = CalcTable(DefaultTableCommands(form_->Commands, form_->ChosenCommand()),
                                      "FF FF 00", "05 00 03");
    ASSERT_FALSE(expected.Error);
    ASSERT_EQ(table->Model->rowCount(), static_cast<int>(expected.Rows.size()));
    EXPECT_EQ(table->Model->rowCount(), name.isEmpty() ? 429 : 32);
    for (int row = 0; row < table->Model->rowCount(); ++row) {
      const TTableRow& core = expected.Rows[static_cast<std::size_t>(row)];
      EXPECT_EQ(Cell(table, row, TTableModel::kNumberColumn), QString::number(row + 1));
      EXPECT_EQ(Cell(table, row, TTableModel::kCommandColumn),
                QString::fromStdString(core.Command->MessageName));
      EXPECT_EQ(Cell(table, row, TTableModel::kParametersColumn),
                QString::fromStdString(ReadableParameters(*core.Command, core.Values)));
      EXPECT_EQ(Cell(table, row, TTableModel::kLoxoneColumn),
                QString::fromStdString(core.Frame.Loxone));
    }
    EXPECT_EQ(table->Model->index(0, TTableModel::kLoxoneColumn).data(Qt::FontRole).value<QFont>(),
              ResultFont());
    EXPECT_EQ(table->lblSource->text(),
              name.isEmpty() ? "All 15 commands, host \"FF FF 00\", slave \"05 00 03\": 429 strings"
                             : "CTRL_TILT, host \"FF FF 00\", slave \"05 00 03\": 32 strings");
  }
  // Both openings showed the same window.
  EXPECT_EQ(form_->findChildren<TfrmTable*>().size(), 1);
}

TEST_F(TableWindowTest, AnAddressThatCannotBeEncodedGivesAReasonAndNoRows) {
  Choose("CTRL_POSITION");
  form_->editHost->setFocus();
  form_->editHost->setCursorPosition(1);
  QTest::keyClick(form_->editHost, Qt::Key_G);
  ASSERT_EQ(form_->editHost->displayText(), "FG FF 00");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Model->rowCount(), 0);
  EXPECT_EQ(table->lblSource->text(),
            "No strings for CTRL_POSITION: the host address \"FG FF 00\" cannot be encoded: \"G\" "
            "at position 2 is not a hexadecimal digit. Correct it in the main window.");
  EXPECT_EQ(TextColor(table->lblSource), StatusTextColor(TStatusKind::Error, table->palette()));
  EXPECT_FALSE(table->btnSave->isEnabled());
  EXPECT_FALSE(table->btnCopy->isEnabled());

  // An emptied position is half a byte: no rows either, never rows of a shorter address.
  form_->editHost->setText("FF FF 00");
  form_->editSlave->setFocus();
  form_->editSlave->setCursorPosition(7);
  QTest::keyClick(form_->editSlave, Qt::Key_Delete);
  ASSERT_EQ(form_->editSlave->displayText(), "05 00 0 ");
  // Quoted as typed, without the emptied positions after it.
  ASSERT_TRUE(QTest::qWaitFor([table] {
    return table->lblSource->text().contains("the slave address \"05 00 0\" cannot be encoded");
  })) << table->lblSource->text().toStdString();
  EXPECT_EQ(table->Model->rowCount(), 0);
  TypeAddress(form_->editHost, "FG");
  ASSERT_EQ(form_->editHost->displayText(), "FG      ");
  ASSERT_TRUE(QTest::qWaitFor([table] {
    return table->lblSource->text().contains(
        "the host address \"FG\" cannot be encoded: \"G\" at position 2");
  })) << table->lblSource->text().toStdString();
  form_->editHost->setText("FF FF 00");

  // Mended in the main window, the table is back at once, in the window's own text colour.
  form_->editSlave->setText("05 00 02");
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->Model->rowCount() == 64; }));
  EXPECT_TRUE(table->btnSave->isEnabled());
  EXPECT_EQ(TextColor(table->lblSource), table->palette().color(QPalette::WindowText));
}

// The values of a number parameter other than the channel are chosen in the window, one value,
// several or a range, as --set chooses them on the command line; a value the parameter does not
// allow is said beside the fields and gives no rows.
TEST_F(TableWindowTest, ChoosesTheValuesOfANumberParameterAsSetDoes) {
  Choose("CTRL_DIM");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->editValues.size(), 1);
  QLineEdit* dimming = table->editValues.front();
  EXPECT_EQ(dimming->text(), "1");
  EXPECT_EQ(table->Model->rowCount(), 32);

  dimming->setText("1-127");
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->Model->rowCount() == 16 * 2 * 127; }));
  const TCommand* dim = form_->Commands.Find("CTRL_DIM");
  TTableCommand expected = DefaultTableCommand(*dim);
  expected.Sets[2] = ReadTableSet(*dim, "Dimming value=1-127").Values;
  const TTable rows = CalcTable(std::vector<TTableCommand>{expected}, "FF FF 00", "05 00 02");
  for (int row = 0; row < table->Model->rowCount(); row += 97) {
    EXPECT_EQ(Cell(table, row, TTableModel::kLoxoneColumn),
              QString::fromStdString(rows.Rows[static_cast<std::size_t>(row)].Frame.Loxone));
  }
  EXPECT_EQ(table->SuggestedFileName().isEmpty(), false);

  dimming->setText("5, 200");
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->Model->rowCount() == 0; }));
  EXPECT_EQ(table->lblValuesFault->text(), "\"Dimming value\": 200 lies outside 1 to 127");
  EXPECT_TRUE(table->lblSource->text().contains("200 lies outside 1 to 127"))
      << table->lblSource->text().toStdString();
  EXPECT_FALSE(table->btnSave->isEnabled());

  // Another command and back: the values typed are kept for the run.
  dimming->setText("10,20");
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->Model->rowCount() == 64; }));
  table->cbCommand->setCurrentIndex(table->cbCommand->findText("CTRL_TILT"));
  ASSERT_EQ(table->editValues.size(), 1);
  EXPECT_EQ(table->editValues.front()->text(), "1");
  table->cbCommand->setCurrentIndex(table->cbCommand->findText("CTRL_DIM"));
  EXPECT_EQ(table->editValues.front()->text(), "10,20");
  table->cbCommand->setCurrentIndex(0);
  EXPECT_TRUE(table->editValues.isEmpty());
}

TEST_F(TableWindowTest, SortsValuesAsNumbersAndKeepsTheSelectionOnItsRows) {
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);

  // The selection goes with its row wherever the sorting puts it.
  SelectRows(table, 41, 41);  // Channel 10, DOWN/OFF.
  ASSERT_EQ(Cell(table, 41, TTableModel::kParametersColumn),
            "RTS channel selection=10; Action=2 (DOWN/OFF)");

  // As text, "RTS channel selection=10" would come before "...=2"; as numbers it comes after 9.
  ClickHeader(table, TTableModel::kParametersColumn);
  ClickHeader(table, TTableModel::kParametersColumn);
  EXPECT_EQ(table->grdStrings->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  std::vector<std::vector<std::int32_t>> values;
  for (int row = 0; row < table->Model->rowCount(); ++row) {
    values.push_back(table->Model->RowAt(row).Values);
  }
  EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
  EXPECT_EQ(values.front(), (std::vector<std::int32_t>{15, 4}));
  const QModelIndexList selected = table->grdStrings->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(table->Model->RowAt(selected.front().row()).Values, (std::vector<std::int32_t>{10, 2}));

  ClickHeader(table, TTableModel::kLoxoneColumn);
  for (int row = 1; row < table->Model->rowCount(); ++row) {
    EXPECT_LE(Cell(table, row - 1, TTableModel::kLoxoneColumn),
              Cell(table, row, TTableModel::kLoxoneColumn));
  }
  // The number column gives the table order back.
  ClickHeader(table, TTableModel::kNumberColumn);
  for (int row = 0; row < table->Model->rowCount(); ++row) {
    ASSERT_EQ(Cell(table, row, TTableModel::kNumberColumn), QString::number(row + 1));
  }
}

TEST_F(TableWindowTest, CopiesTheSelectedLoxoneStringsOnePerLine) {
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  QGuiApplication::clipboard()->setText("something else");
  EXPECT_FALSE(table->btnCopy->isEnabled());

  SelectRows(table, 2, 4);
  EXPECT_TRUE(table->btnCopy->isEnabled());
  QTest::keyClick(table->grdStrings, Qt::Key_C, Qt::ControlModifier);
  const QString expected = Cell(table, 2, TTableModel::kLoxoneColumn) + u'\n' +
                           Cell(table, 3, TTableModel::kLoxoneColumn) + u'\n' +
                           Cell(table, 4, TTableModel::kLoxoneColumn);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
  EXPECT_EQ(table->lblStatus->text(), "3 Loxone strings copied to the clipboard.");

  // In the order shown: sorted the other way round, the same rows come the other way round.
  ClickHeader(table, TTableModel::kNumberColumn);
  ClickHeader(table, TTableModel::kNumberColumn);
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(table->btnCopy, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            Cell(table, 59, TTableModel::kLoxoneColumn) + u'\n' +
                Cell(table, 60, TTableModel::kLoxoneColumn) + u'\n' +
                Cell(table, 61, TTableModel::kLoxoneColumn));
  EXPECT_EQ(QGuiApplication::clipboard()->text().split(u'\n').size(), 3);

  // One row gives exactly its string, as the main window's copy button does.
  SelectRows(table, 0, 0);
  QTest::keyClick(table->grdStrings, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Cell(table, 0, TTableModel::kLoxoneColumn));
  EXPECT_EQ(table->lblStatus->text(), "1 Loxone string copied to the clipboard.");

  // Nothing selected: the clipboard keeps what it had.
  table->grdStrings->clearSelection();
  EXPECT_FALSE(table->btnCopy->isEnabled());
  QTest::keyClick(table->grdStrings, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), Cell(table, 0, TTableModel::kLoxoneColumn));
}

// The table follows the main window: its addresses at once, its command when that changes; the
// rows selected stay selected while the same rows come back with the new strings.
TEST_F(TableWindowTest, FollowsTheMainWindowAndKeepsTheSelectedRows) {
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  SelectRows(table, 2, 4);

  // Retyped: the table passes through tables without rows while the address is half typed.
  TypeAddress(form_->editSlave, "050003");
  ASSERT_TRUE(QTest::qWaitFor([table] {
    return table->lblSource->text() ==
           "CTRL_POSITION, host \"FF FF 00\", slave \"05 00 03\": 64 strings";
  })) << table->lblSource->text().toStdString();
  const TTable expected = CalcTable(DefaultTableCommands(form_->Commands, form_->ChosenCommand()),
                                    "FF FF 00", "05 00 03");
  for (int row = 0; row < table->Model->rowCount(); ++row) {
    ASSERT_EQ(Cell(table, row, TTableModel::kLoxoneColumn),
              QString::fromStdString(expected.Rows[static_cast<std::size_t>(row)].Frame.Loxone));
  }
  QModelIndexList selected = table->grdStrings->selectionModel()->selectedRows();
  std::sort(selected.begin(), selected.end());
  ASSERT_EQ(selected.size(), 3);
  EXPECT_EQ(selected.front().row(), 2);
  EXPECT_EQ(selected.back().row(), 4);

  // Another command in the main window: chosen here too.
  Choose("CTRL_TILT");
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->Model->rowCount() == 32; }));
  EXPECT_EQ(table->cbCommand->currentText(), "CTRL_TILT");
  EXPECT_FALSE(table->grdStrings->selectionModel()->hasSelection());

  // "All commands" chosen here stays while the main window's addresses change.
  ASSERT_TRUE(ClickComboItem(table->cbCommand, "All commands"));
  EXPECT_EQ(table->Model->rowCount(), 429);
  EXPECT_EQ(table->ChosenCommand(), nullptr);
  TypeAddress(form_->editHost, "FFFF01");
  ASSERT_TRUE(
      QTest::qWaitFor([table] { return table->lblSource->text().contains("host \"FF FF 01\""); }));
  EXPECT_EQ(table->Model->rowCount(), 429);
  EXPECT_TRUE(table->SaveCsv(QDir::temp().filePath(QStringLiteral("follow-%1.csv").arg(getpid()))));
  QFile::remove(QDir::temp().filePath(QStringLiteral("follow-%1.csv").arg(getpid())));
}

// Ctrl+T, which opens the window, and F5 choose the main window's command again, in the window
// and from the main window alike.
TEST_F(TableWindowTest, CtrlTAndF5ShowTheMainWindowsCommandAgain) {
  Choose("SET_SUN_AUTO");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::Key_F5)}) {
    SCOPED_TRACE(keys.toString().toStdString());
    ASSERT_TRUE(ClickComboItem(table->cbCommand, "All commands"));
    ASSERT_EQ(table->Model->rowCount(), 429);
    QApplication::setActiveWindow(table);
    QTest::keySequence(table->grdStrings, keys);
    EXPECT_EQ(table->cbCommand->currentText(), "SET_SUN_AUTO");
    EXPECT_EQ(table->Model->rowCount(), 32);
  }
  ASSERT_TRUE(ClickComboItem(table->cbCommand, "CTRL_DIM"));
  EXPECT_EQ(OpenTable(), table);
  EXPECT_EQ(table->cbCommand->currentText(), "SET_SUN_AUTO");
}

// Tab goes from the table on to the buttons, and from the chooser into the table.
TEST_F(TableWindowTest, TabLeavesTheTable) {
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  SelectRows(table, 0, 0);
  table->grdStrings->setFocus();
  QTest::keyClick(table->grdStrings, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), table->btnCopy);
  table->cbCommand->setFocus();
  QTest::keyClick(table->cbCommand, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), table->grdStrings);
}

struct TAddressCase {
  const char* Name;
  const char* Host;  // As typed into the masked field.
  const char* Slave;
  const char* Warning;  // Empty for none.
};

class AddressWarningTest : public TableWindowTest,
                           public testing::WithParamInterface<TAddressCase> {};

// An address of other than three bytes is tabulated, with the command line's warning above the
// rows, in the warning colour.
TEST_P(AddressWarningTest, WarnsAboveTheRows) {
  const TAddressCase& c = GetParam();
  Choose("CTRL_POSITION");
  TypeAddress(form_->editHost, c.Host);
  form_->editSlave->setFocus();
  form_->editSlave->selectAll();
  QTest::keyClick(form_->editSlave, Qt::Key_Delete);
  QTest::keyClicks(form_->editSlave, c.Slave);
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->lblWarning->isVisible(), *c.Warning != 0);
  EXPECT_EQ(table->lblWarning->text(), c.Warning);
  EXPECT_EQ(table->Model->rowCount(), 64);
  EXPECT_EQ(TextColor(table->lblWarning), StatusTextColor(TStatusKind::Warning, table->palette()));
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressWarningTest,
                         testing::ValuesIn(std::vector<TAddressCase>{
                             {"ThreeBytes", "FFFF00", "050003", ""},
                             {"ShortSlave", "FFFF00", "0500",
                              "slave \"05 00\" gives 2 bytes; the frame layout expects 3"},
                             {"EmptySlave", "FFFF00", "",
                              "slave \"\" gives 0 bytes; the frame layout expects 3"},
                             {"Both", "FF", "05",
                              "host \"FF\" gives 1 byte; the frame layout expects 3\n"
                              "slave \"05\" gives 1 byte; the frame layout expects 3"},
                         }),
                         kCaseName);

// At the window's smallest size every column stands whole beside the others: the parameters wrap
// between words and the Loxone strings between their escapes, each row as high as it needs.
TEST_F(TableWindowTest, EveryTextIsWholeAtTheSmallestSize) {
  Choose("SET_CHANNEL_MODE");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  for (const QSize& size : {table->minimumSize(), QSize(1100, 600)}) {
    SCOPED_TRACE(size.width());
    table->resize(size);
    QTest::qWait(0);
    QTableView* view = table->grdStrings;
    const QHeaderView* columns = view->horizontalHeader();
    const int right = columns->sectionViewportPosition(TTableModel::kLoxoneColumn) +
                      columns->sectionSize(TTableModel::kLoxoneColumn);
    EXPECT_LE(right, view->viewport()->width());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

    const QFontMetrics parameters(view->font());
    const QFontMetrics loxone(ResultFont());
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int row = 0; row < table->Model->rowCount(); ++row) {
      const QRect wrapped = parameters.boundingRect(
          QRect(0, 0, columns->sectionSize(TTableModel::kParametersColumn) - margins, 100000),
          Qt::TextWordWrap, Cell(table, row, TTableModel::kParametersColumn));
      ASSERT_LE(wrapped.height(), view->rowHeight(row)) << row;
      const int perLine = (columns->sectionSize(TTableModel::kLoxoneColumn) - margins) /
                          loxone.horizontalAdvance(QStringLiteral("\\xFF"));
      ASSERT_GE(perLine, 1);
      const auto escapes = Cell(table, row, TTableModel::kLoxoneColumn).size() / 4;
      ASSERT_LE((escapes + perLine - 1) / perLine * loxone.lineSpacing(), view->rowHeight(row))
          << row;
    }
  }
  // No two rows read alike.
  QStringList texts;
  for (int row = 0; row < table->Model->rowCount(); ++row) {
    texts.append(Cell(table, row, TTableModel::kParametersColumn));
  }
  texts.removeDuplicates();
  EXPECT_EQ(texts.size(), table->Model->rowCount());
}

// The line that says what Copy did stands between the rows and the buttons, which never move.
TEST_F(TableWindowTest, TheStatusAfterCopyMovesNoButton) {
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  SelectRows(table, 0, 2);
  QTest::qWait(0);
  const QRect copy = table->btnCopy->geometry();
  const int rows = table->grdStrings->height();
  QTest::mouseClick(table->btnCopy, Qt::LeftButton);
  QTest::qWait(0);
  EXPECT_EQ(table->lblStatus->text(), "3 Loxone strings copied to the clipboard.");
  EXPECT_EQ(table->btnCopy->geometry(), copy);
  EXPECT_EQ(table->grdStrings->height(), rows);
}

// Opened beside the centred main window on 1280x1024, neither covers the other, and the table has
// room for at least twelve rows.
TEST_F(TableWindowTest, OpensWithRoomForTwelveRowsBesideTheMainWindow) {
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  const QRect main = form_->frameGeometry();
  EXPECT_FALSE(main.intersects(table->geometry()));
  int shown = 0;
  for (int row = 0; row < table->Model->rowCount(); ++row) {
    shown += table->grdStrings->viewport()->rect().contains(
        table->grdStrings->visualRect(table->Model->index(row, 0)));
  }
  EXPECT_GE(shown, 12);
}

// As the window widens beside a long channel name, the parameters get room as the names do.
TEST_F(TableWindowTest, WidenedTheParametersGetRoomBesideLongNames) {
  Choose("SET_CHANNEL_MODE");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  TChannelNames names;
  names[0] = "Living room window left, east facade";
  table->SetChannelNames(names);
  const QHeaderView* columns = table->grdStrings->horizontalHeader();
  table->resize(900, 500);
  QTest::qWait(0);
  const int parameters = columns->sectionSize(TTableModel::kParametersColumn);
  const int namesWidth = columns->sectionSize(TTableModel::kNameColumn);
  table->resize(1250, 500);
  QTest::qWait(0);
  EXPECT_GT(columns->sectionSize(TTableModel::kParametersColumn), parameters + 100);
  EXPECT_GE(columns->sectionSize(TTableModel::kNameColumn), namesWidth);
  // The Loxone strings stay whole.
  const QFontMetrics loxone(ResultFont());
  EXPECT_GE(columns->sectionSize(TTableModel::kLoxoneColumn),
            loxone.horizontalAdvance(Cell(table, 0, TTableModel::kLoxoneColumn)));
}

// The status lines of both windows read on the light palette and on the dark one that
// BRELVIK_PALETTE=dark gives: a contrast of at least 4.5:1 with the window's background.
TEST(StatusColourTest, TheWindowsStatusLinesReadOnEitherPalette) {
  const QPalette own = QApplication::palette();
  for (const QPalette& palette : {own, DarkPalette()}) {
    QApplication::setPalette(palette);
    std::vector<std::pair<std::string, const QLabel*>> lines;
    TfrmTable table(BuiltIn());
    table.Open({QStringLiteral("FF FF 00"), QStringLiteral("05 00"), nullptr});
    lines.emplace_back("table warning", table.lblWarning);
    TfrmTable failed(BuiltIn());
    failed.Open({QStringLiteral("FG FF 00"), QStringLiteral("05 00 02"), nullptr});
    lines.emplace_back("table error", failed.lblSource);
    std::vector<std::unique_ptr<TfrmDecode>> checks;
    for (const std::string& text : {std::string(kWorkedLoxone), std::string("7F G2"),
                                    CalcFrame(BuiltIn().Find("SET_TILT_FRAMECOUNT"), "FF FF 00",
                                              "05 00 02", std::vector<TParamValue>{0, 0, 0})
                                        .Frame.Loxone}) {
      checks.push_back(std::make_unique<TfrmDecode>(BuiltIn()));
      checks.back()->memoInput->SetText(QString::fromStdString(text));
      lines.emplace_back("verdict on " + text, checks.back()->lblVerdict);
    }
    for (const auto& [what, label] : lines) {
      EXPECT_GE(ContrastRatio(label->palette().color(QPalette::WindowText),
                              label->palette().color(QPalette::Window)),
                4.5)
          << what << (palette == own ? " on the light palette" : " on the dark palette");
    }
    table.close();
    failed.close();
  }
  QApplication::setPalette(own);
}

struct TPlaceCase {
  const char* Name;
  QRect Screen;
  QRect MainFrame;
  QRect Expected;  // The client area of the table window.
};

// The frame openbox draws: a title bar of 21 pixels and a border of 1.
constexpr QMargins kFrame(1, 21, 1, 1);

class PlaceBesideTest : public testing::TestWithParam<TPlaceCase> {};

TEST_P(PlaceBesideTest, OpensBesideTheMainWindow) {
  const TPlaceCase& c = GetParam();
  const QRect placed = BesideRect(c.Screen, c.MainFrame, kFrame, QSize(1100, 600), QSize(560, 220));
  EXPECT_EQ(placed, c.Expected);
  EXPECT_TRUE(c.Screen.contains(placed.marginsAdded(kFrame)));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceBesideTest,
    testing::ValuesIn(std::vector<TPlaceCase>{
        // The main window centred on 1280x1024: below it, as wide as wanted, as high as the room.
        {"Centred1280x1024", QRect(0, 0, 1280, 1024), QRect(181, 251, 917, 501),
         QRect(179, 773, 1100, 250)},
        // On a wide screen the right side is narrower than the window's smallest size: below.
        {"Centred1920x1080", QRect(0, 0, 1920, 1080), QRect(501, 289, 917, 501),
         QRect(502, 811, 1100, 268)},
        // Moved to the top right corner: left of it, level with it.
        {"TopRight1920x1080", QRect(0, 0, 1920, 1080), QRect(1003, 0, 917, 1080),
         QRect(1, 21, 1001, 600)},
        // No room anywhere: at its smallest size where it covers least, within the screen.
        {"NoRoom", QRect(0, 0, 1000, 700), QRect(20, 20, 917, 660), QRect(439, 41, 560, 600)},
    }),
    kCaseName);

struct TPairCase {
  const char* Name;
  QRect Screen;
  QRect MainFrame;
  QSize MainLeast;  // The least frame size of the main window.
  QRect ExpectedMain;
  QRect Expected;  // The client area of the table window.
};

class PlaceWithMainTest : public testing::TestWithParam<TPairCase> {};

// Neither window covers the other: the main window moves, or where it scrolls becomes smaller,
// so that the table has room for at least its least size (twelve rows) beside it.
TEST_P(PlaceWithMainTest, GivesTheTableRoomBesideTheMainWindow) {
  const TPairCase& c = GetParam();
  const QSize least(560, 400);
  const TPlacePair placed =
      PlaceWithMain(c.Screen, c.MainFrame, kFrame, QSize(1100, 600), least, c.MainLeast);
  EXPECT_EQ(placed.MainFrame, c.ExpectedMain);
  EXPECT_EQ(placed.Window, c.Expected);
  EXPECT_TRUE(c.Screen.contains(placed.Window.marginsAdded(kFrame)));
  EXPECT_TRUE(c.Screen.contains(placed.MainFrame));
  EXPECT_FALSE(placed.MainFrame.intersects(placed.Window.marginsAdded(kFrame)));
  EXPECT_GE(placed.Window.height(), least.height());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceWithMainTest,
    testing::ValuesIn(std::vector<TPairCase>{
        // Centred on 1280x1024: the main window moves up as far as the table wants below it.
        {"Centred1280x1024", QRect(0, 0, 1280, 1024), QRect(181, 251, 917, 501), QSize(917, 501),
         QRect(181, 0, 917, 501), QRect(179, 522, 1100, 501)},
        // Centred on 1920x1080: moved up a little, the table whole below it.
        {"Centred1920x1080", QRect(0, 0, 1920, 1080), QRect(501, 289, 917, 501), QSize(917, 501),
         QRect(501, 0, 917, 501), QRect(502, 522, 1100, 557)},
        // At a scale of 1.5 the scrolling main window fills most of the screen: it becomes
        // lower, down to what the table needs.
        {"ScaleOneAndAHalf", QRect(0, 0, 853, 683), QRect(0, 0, 853, 520), QSize(322, 240),
         QRect(0, 0, 853, 261), QRect(1, 282, 851, 400)},
    }),
    kCaseName);

struct TTrioCase {
  const char* Name;
  QRect Screen;
  QRect MainFrame;
  QSize MainLeast;  // The least frame size of the main window.
  bool SideBySide;  // The two share the side across; else one above the other.
  bool Room;        // Whether the side has room for both.
};

void PrintTo(const TTrioCase& test, std::ostream* os) { *os << test.Name; }

class PlaceWithOtherTest : public testing::TestWithParam<TTrioCase> {};

// The serial port window opened while the table stands beside the main window: the two share
// the side, none of the three covers another, each has its least size, all on the screen.
TEST_P(PlaceWithOtherTest, SharesTheSideWithTheWindowBeforeIt) {
  const TTrioCase& c = GetParam();
  const QSize least(560, 360);
  const QSize otherLeast(476, 400);
  const std::optional<TPlaceTrio> placed =
      PlaceWithOther(c.Screen, c.MainFrame, kFrame, QSize(980, 480), least, QSize(1100, 600),
                     otherLeast, c.MainLeast);
  ASSERT_EQ(placed.has_value(), c.Room);
  if (!placed) return;
  const QRect window = placed->Window.marginsAdded(kFrame);
  const QRect other = placed->Other.marginsAdded(kFrame);
  for (const QRect& frame : {placed->MainFrame, window, other}) {
    EXPECT_TRUE(c.Screen.contains(frame));
  }
  EXPECT_FALSE(placed->MainFrame.intersects(window));
  EXPECT_FALSE(placed->MainFrame.intersects(other));
  EXPECT_FALSE(window.intersects(other));
  EXPECT_GE(placed->Window.width(), least.width());
  EXPECT_GE(placed->Window.height(), least.height());
  EXPECT_GE(placed->Other.width(), otherLeast.width());
  EXPECT_GE(placed->Other.height(), otherLeast.height());
  EXPECT_EQ(placed->Other.top() == placed->Window.top(), c.SideBySide);
  EXPECT_GE(placed->MainFrame.height(), c.MainLeast.height());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceWithOtherTest,
    testing::ValuesIn(std::vector<TTrioCase>{
        // Below the main window at the top of 1280x1024, side by side.
        {"Below1280x1024", QRect(0, 0, 1280, 1024), QRect(181, 0, 917, 501), QSize(917, 501), true,
         true},
        // On 1152x864 the main window becomes lower and the two stand side by side below it.
        {"MainLower1152x864", QRect(0, 0, 1152, 864), QRect(117, 181, 917, 501), QSize(931, 272),
         true, true},
        // A tall screen beside a narrow main window: one above the other on its right.
        {"RightOfTheMainWindow", QRect(0, 0, 1600, 1200), QRect(0, 0, 917, 1200), QSize(917, 1200),
         false, true},
        // At a scale of 1.5 on 1280x1024 the side has room for one of them only.
        {"NoRoom", QRect(0, 0, 853, 683), QRect(15, 0, 837, 266), QSize(837, 266), true, false},
    }),
    kCaseName);

// A folder of the test's own, removed with everything in it at the end.
class SaveTest : public TableWindowTest {
 protected:
  SaveTest()
      : folder_(QDir(QString::fromStdString(testing::TempDir()))
                    .filePath(QStringLiteral("table-save-%1").arg(getpid()))) {
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
  }
  ~SaveTest() override { QDir(folder_).removeRecursively(); }

  QString Path(const QString& name) const { return QDir(folder_).filePath(name); }

  QString folder_;
};

TEST_F(SaveTest, ChosenValuesAreSavedAsTheCommandLineSavesThem) {
  Choose("SET_TILT_FRAMECOUNT");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->editValues.size(), 2);
  table->editValues[0]->setText("4-6");
  table->editValues[1]->setText("13");
  ASSERT_TRUE(QTest::qWaitFor([table] { return table->Model->rowCount() == 16 * 3; }));
  ASSERT_TRUE(table->SaveCsv(Path("set.csv")));
  EXPECT_EQ(ReadBytes(Path("set.csv")), CommandLineOutput({"table", "SET_TILT_FRAMECOUNT", "--set",
                                                           "US mode=4-6", "--set", "CE mode=13"}));
}

TEST_F(SaveTest, WritesExactlyWhatTheCommandLineWrites) {
  TypeAddress(form_->editHost, "FFFF01");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  // Sorting changes what the window shows, not what it saves.
  ClickHeader(table, TTableModel::kLoxoneColumn);
  ASSERT_TRUE(table->SaveCsv(Path("all.csv")));
  EXPECT_EQ(ReadBytes(Path("all.csv")), CommandLineOutput({"table", "--host", "FF FF 01"}));
  EXPECT_EQ(table->lblStatus->text(),
            "429 rows saved to " + QDir::toNativeSeparators(Path("all.csv")) + ".");

  Choose("SET_SUN_AUTO");
  OpenTable();
  ASSERT_TRUE(table->SaveCsv(Path("all.csv")));
  EXPECT_EQ(ReadBytes(Path("all.csv")),
            CommandLineOutput({"table", "SET_SUN_AUTO", "--host", "FF FF 01", "--format=csv"}));
}

// "CSV for Excel" is what brelvik-frame table --format excel-csv writes: semicolons, a byte-order
// mark and CR LF, so that Excel with a comma as its decimal mark shows columns and umlauts; a name
// that a spreadsheet would run as a formula is text.
TEST_F(SaveTest, CsvForExcelIsWhatTheCommandLineWrites) {
  TypeAddress(form_->editSlave, "050003");
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  TChannelNames names;
  names[3] =
      "K\xC3\xBC"
      "che; east";
  names[4] = "=HYPERLINK(\"http://x\")";
  table->SetChannelNames(names);
  const QString namesFile = Path("names.txt");
  WriteBytes(namesFile, ChannelNamesText(names));
  ASSERT_TRUE(table->SaveCsv(Path("excel.csv"), TTableFormat::ExcelCsv));
  const std::string saved = ReadBytes(Path("excel.csv"));
  EXPECT_EQ(saved, CommandLineOutput({"table", "CTRL_POSITION", "--slave", "05 00 03", "--format",
                                      "excel-csv", "--channel-names", namesFile.toStdString()}));
  EXPECT_TRUE(
      saved.starts_with("\xEF\xBB\xBF"
                        "command;category;channel_name;"));
  EXPECT_NE(saved.find(";\"'=HYPERLINK(\"\"http://x\"\")\";"), std::string::npos);
  EXPECT_NE(saved.find("\r\n"), std::string::npos);
}

// The name goes into the dialog's file name field as a user types it. QFileDialog::selectFile()
// leaves that field as it is while it has the keyboard focus, which the dialog gives it a moment
// after it shows: selecting the file saved under the suggested name whenever the test came late.
// The test now waits for that moment and types.
TEST_F(SaveTest, TheSaveDialogSuggestsANameAndAddsTheSuffix) {
  TypeAddress(form_->editSlave, "050003");
  Choose("CTRL_DIM");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->SuggestedFileName().endsWith("/CTRL_DIM_05-00-03.csv"))
      << table->SuggestedFileName().toStdString();

  QString suggested;
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(10);
  QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr || !name->hasFocus()) return;
    timer->stop();
    suggested = dialog->selectedFiles().value(0);
    name->setText(Path("dimmers"));
    QTest::keyClick(name, Qt::Key_Return);
  });
  timer->start();
  QTest::mouseClick(table->btnSave, Qt::LeftButton);
  EXPECT_FALSE(timer->isActive()) << "the dialog's file name field never had the focus";
  EXPECT_TRUE(suggested.endsWith("/CTRL_DIM_05-00-03.csv")) << suggested.toStdString();
  EXPECT_EQ(ReadBytes(Path("dimmers.csv")),
            CommandLineOutput({"table", "CTRL_DIM", "--slave", "05 00 03"}));
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList{"dimmers.csv"});
  // The next save starts in the folder of this one.
  EXPECT_EQ(table->SuggestedFileName(), Path("CTRL_DIM_05-00-03.csv"));
}

// In English, plain CSV comes first in the save dialog (German Excel's CSV first in German).
TEST_F(SaveTest, TheSaveDialogOffersPlainCsvFirst) {
  Choose("CTRL_POSITION");
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  QStringList filters;
  const std::shared_ptr<bool> shown = RunInModal<QFileDialog>([&filters](QFileDialog* dialog) {
    filters = dialog->nameFilters();
    dialog->reject();
  });
  QTest::mouseClick(table->btnSave, Qt::LeftButton);
  ASSERT_TRUE(*shown);
  ASSERT_EQ(filters.size(), 3);
  EXPECT_EQ(filters[0], "CSV files (*.csv)");
  EXPECT_TRUE(filters[1].startsWith("CSV for Excel")) << filters[1].toStdString();
}

struct TFileNameCase {
  const char* Name;
  const char* Command;  // Empty for all commands.
  const char* Host;
  const char* Slave;
  const char* FileName;
};

class SuggestedNameTest : public TableWindowTest,
                          public testing::WithParamInterface<TFileNameCase> {};

// Files of several slaves, or hosts, do not overwrite each other.
TEST_P(SuggestedNameTest, NamesTheCommandAndTheAddresses) {
  const TFileNameCase& c = GetParam();
  TypeAddress(form_->editHost, c.Host);
  TypeAddress(form_->editSlave, c.Slave);
  if (*c.Command != 0) Choose(c.Command);
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(QFileInfo(table->SuggestedFileName()).fileName(), c.FileName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestedNameTest,
    testing::ValuesIn(std::vector<TFileNameCase>{
        {"UsualHost", "CTRL_POSITION", "FFFF00", "050003", "CTRL_POSITION_05-00-03.csv"},
        {"OtherHost", "CTRL_TILT", "FFFF01", "0a0b0c", "CTRL_TILT_FF-FF-01_0A-0B-0C.csv"},
        {"AllCommands", "", "FFFF00", "050002", "all-commands_05-00-02.csv"},
        {"ShortSlave", "SET_SUN_AUTO", "FFFF00", "0500", "SET_SUN_AUTO_05-00.csv"},
    }),
    kCaseName);

// Writes "text" to the file "path".
constexpr char kEarlierTable[] = "the earlier table\n";

// A place that takes no file: what it is, and the reason the message gives for it.
struct TRefusalCase {
  const char* Name;
  // Makes the place in the test's folder "folder" and returns the file to save; an empty name
  // when this system has no such place.
  QString (*Prepare)(const QString& folder);
  // The reason, "%1" standing for the test's folder; the message may go on after it.
  const char* Reason;
};

// A folder that its permission bits make read-only: in posix/refused_save_window_test.cpp.
const TRefusalCase kRefusals[] = {
    {"MissingFolder", [](const QString& folder) { return folder + "/missing/table.csv"; },
     "the folder \"%1/missing\" does not exist"},
    {"FolderIsAFile",
     [](const QString& folder) {
       WriteBytes(folder + "/a-file", kEarlierTable);
       return folder + "/a-file/table.csv";
     },
     "\"%1/a-file\" is not a folder"},
    {"NameOfAFolder",
     [](const QString& folder) {
       QDir().mkpath(folder + "/a-folder");
       return folder + "/a-folder";
     },
     "\"%1/a-folder\" is a folder"},
    // A file that may be read only: the read-only attribute on Windows, no write permission for
    // anyone elsewhere, which the superuser passes over.
    {"ReadOnlyFile",
     [](const QString& folder) {
       const QString fileName = folder + "/read-only.csv";
       WriteBytes(fileName, kEarlierTable);
       QFile::setPermissions(
           fileName, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
       return QFileInfo(fileName).isWritable() ? QString() : fileName;
     },
     "the file is read-only."},
    // A folder of the system that takes no files, which says "No such file or directory".
    {"FolderOfTheSystem",
     [](const QString&) {
       return QFileInfo(QStringLiteral("/proc/self")).exists() ? QStringLiteral("/proc/table.csv")
                                                               : QString();
     },
     "the folder \"/proc\" takes no new files ("},
};

class RefusedSaveTest : public SaveTest, public testing::WithParamInterface<TRefusalCase> {};

// The message names what is wrong with the place, with the system's reason, and an earlier file
// stays as it was.
TEST_P(RefusedSaveTest, SaysWhyAndKeepsTheEarlierFile) {
  const TRefusalCase& c = GetParam();
  const QString fileName = c.Prepare(folder_);
  if (fileName.isEmpty()) GTEST_SKIP() << "no such place on this system";
  const std::string earlier = ReadBytes(fileName);
  TfrmTable* table = OpenTable();
  ASSERT_NE(table, nullptr);

  const std::shared_ptr<SeenBox> box = CloseNextMessageBox();
  const bool saved = table->SaveCsv(fileName);

  EXPECT_FALSE(saved);
  ASSERT_TRUE(box->Shown);
  EXPECT_EQ(box->Icon, QMessageBox::Warning);
  // Paths as the window shows them: with backslashes on Windows.
  const QString reason = QDir::toNativeSeparators(QString::fromLatin1(c.Reason).arg(folder_));
  EXPECT_TRUE(box->Text.startsWith("The table could not be saved to \"" +
                                   QDir::toNativeSeparators(fileName) + "\": " + reason))
      << box->Text.toStdString();
  EXPECT_EQ(box->Text.contains("The earlier file is left as it was."), !earlier.empty())
      << box->Text.toStdString();
  EXPECT_EQ(ReadBytes(fileName), earlier);
  EXPECT_EQ(table->lblStatus->text(), "Not saved.");
}

INSTANTIATE_TEST_SUITE_P(Places, RefusedSaveTest, testing::ValuesIn(kRefusals), kCaseName);

}  // namespace
