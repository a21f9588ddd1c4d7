#include "ui/TfrmTable.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "calc/FrameCalc.h"
#include "calc/ResultText.h"
#include "calc/TableSet.h"
#include "calc/TableText.h"
#include "catalog/BuiltInCommands.h"
#include "ui/CommandItems.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/TAddressEdit.h"
#include "ui/TButtonFlow.h"
#include "ui/TTableModel.h"
#include "ui/WindowPlacement.h"

namespace {

constexpr QSize kInitialSize(1100, 600);
// Low enough to stand below or above the main window on a 1280x1024 screen.
constexpr int kMinimumHeight = 220;
constexpr int kMargin = 8;
// Room for the cell's margins beside the widest text of a column.
constexpr int kCellPadding = 16;
// The widest texts of the columns that are sized to their contents.
// Room for six digits: every row number up to the most rows of a table.
constexpr char kWidestNumber[] = "000000";
// Until a table is shown: a long message name, and a Loxone string of 15 bytes, the longest of
// the built-in commands with three-byte addresses (SET_CHANNEL_MODE's).
constexpr char kWideCommand[] = "GET_TILT_FRAMECOUNT";
constexpr std::size_t kLoxoneCharacters = std::size_t{15} * 4;
// The parameters keep at least this many characters a line beside whole Loxone strings; below it
// the Loxone strings are broken between their escapes instead.
constexpr int kParameterCharacters = 32;
// The characters of one escape of a Loxone string, "\xHH".
constexpr int kEscapeCharacters = 4;
// Room above and below the texts of a row.
constexpr int kRowPadding = 6;
// The channel names' column is as wide as its widest name, but no wider than this many
// characters of an average width; longer names wrap between words. Where the window is narrow it
// gives up room down to the least.
constexpr int kNameCharacters = 24;
constexpr int kNameLeastCharacters = 10;

// Where the screen allows, the window opens with room for this many rows of one line.
constexpr int kLeastRows = 12;
// A value field shows this many characters of an average width.
constexpr int kValueCharacters = 10;

// The keys that choose the main window's command again: Ctrl+T, which opens the window from the
// main window, and F5.
QList<QKeySequence> MainCommandKeys() {
  return {QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::Key_F5)};
}

// Why the values "error" of a value field for "property" cannot be taken, as ReadTableSet found.
QString ValueSetFault(const TProperty& property, const TSetError& error) {
  const QString piece = QString::fromStdString(Echo(error.Text));
  switch (error.Fault) {
    case TSetFault::EmptySet:
      return TfrmTable::tr("give at least one value");
    case TSetFault::NotAllowed:
      return TfrmTable::tr("%1 lies outside %2 to %3")
          .arg(error.Value)
          .arg(property.Min)
          .arg(property.Max);
    case TSetFault::BackwardRange:
      return TfrmTable::tr("the range %1 ends below its start").arg(piece);
    case TSetFault::TooManyValues:
      return TfrmTable::tr("more than %1 values").arg(kMaxTableRows);
    case TSetFault::NotAValue:
    case TSetFault::NotParamEqualsValues:
    case TSetFault::UnknownParameter:
      break;
  }
  return TfrmTable::tr("%1 is neither a number nor a range A-B").arg(piece);
}

// Draws a Loxone string on as many lines as its column needs, each holding whole escapes, so that
// a narrow column never hides a string and never breaks one inside an escape.
class TLoxoneDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // No width: asked for the width the string wants on one line.
    if (option->rect.width() <= 0) return;
    const QWidget* view = option->widget;
    const int textMargin =
        (view != nullptr ? view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view)
                         : 0) +
        1;
    const double character = QFontMetricsF(option->font).horizontalAdvance(u'F');
    const int fits = static_cast<int>((option->rect.width() - 2 * textMargin) / character);
    const int perLine = std::max(kEscapeCharacters, fits / kEscapeCharacters * kEscapeCharacters);
    if (option->text.size() <= perLine) return;
    QString lines;
    for (qsizetype at = 0; at < option->text.size(); at += perLine) {
      if (at > 0) lines += QChar::LineSeparator;
      lines += option->text.mid(at, perLine);
    }
    option->text = lines;
  }
};

}  // namespace

TfrmTable::TfrmTable(const TListCommands& commands, QWidget* parent)
    : QDialog(parent), commands_(commands) {
  setFont(FormFont());
  showTimer_ = new QTimer(this);
  showTimer_->setSingleShot(true);
  showTimer_->setInterval(0);

  MakeHeader();
  MakeGrid();
  MakeButtons();
  files_ = new TTableFiles(*Model, this);

  auto* chooser = new QHBoxLayout;
  auto* commandLabel = new QLabel(tr("Co&mmand:"), this);
  commandLabel->setBuddy(cbCommand);
  chooser->addWidget(commandLabel);
  chooser->addWidget(cbCommand);
  chooser->addWidget(lblSource, 1);
  // In rows where the window is too narrow for one.
  auto* buttons = new TButtonFlow;
  for (QPushButton* button : {btnCopy, btnSave, btnTemplate, btnNames, btnSendRows, btnClose}) {
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(chooser);
  layout->addWidget(valuesRow_);
  layout->addWidget(lblWarning);
  layout->addWidget(grdStrings, 1);
  // What the last action did, between the rows and the buttons, whose row has no room for it in a
  // narrow window; its line is kept when it is empty, so that the buttons never move.
  layout->addWidget(lblStatus);
  layout->addLayout(buttons);
  MakeShortcuts();

  connect(showTimer_, &QTimer::timeout, this, &TfrmTable::ShowTable);
  // Sorted, every row shows another table row, of other heights.
  connect(Model, &QAbstractItemModel::layoutChanged, this, &TfrmTable::FitRows);
  connect(cbCommand, &QComboBox::currentIndexChanged, this, &TfrmTable::cbCommandChange);
  connect(btnCopy, &QPushButton::clicked, this, &TfrmTable::btnCopyClick);
  connect(btnSave, &QPushButton::clicked, files_, &TTableFiles::AskSaveCsv);
  connect(btnTemplate, &QPushButton::clicked, files_, &TTableFiles::AskSaveTemplate);
  connect(btnNames, &QPushButton::clicked, files_, &TTableFiles::EditNames);
  connect(files_, &TTableFiles::Reported, this, &TfrmTable::SetStatus);
  connect(files_, &TTableFiles::NamesApplied, this, &TfrmTable::SetChannelNames);
  connect(btnSendRows, &QPushButton::clicked, this, &TfrmTable::btnSendRowsClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(grdStrings->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TfrmTable::UpdateButtons);

  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  // Every column and button whole at the smallest size too, and no larger than the screen where
  // its layout allows.
  // At its least width its buttons may take more rows than one: as high as they then need.
  const QSize least = QSize(LeastWidth(), kMinimumHeight)
                          .boundedTo(ScreenRoom(this))
                          .expandedTo(layout->minimumSize());
  setMinimumSize(least.expandedTo(QSize(0, layout->totalMinimumHeightForWidth(least.width()))));
  QSize size = kInitialSize;
  if (const QScreen* display = screen()) size = size.boundedTo(display->availableSize());
  resize(size);
  setWindowTitle(tr("Strings for all channels"));
  UpdateButtons();
}

void TfrmTable::MakeHeader() {
  cbCommand = new QComboBox(this);
  cbCommand->setToolTip(
      tr("The command whose strings the table shows; it follows the command of the main window "
         "(%1 chooses that one again)")
          .arg(ShortcutName(MainCommandKeys().constFirst())));
  cbCommand->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbCommand->setMaxVisibleItems(30);
  cbCommand->addItem(tr("All commands"), CommandItemData(nullptr));
  for (std::int32_t i = 0; i < commands_.Count(); ++i) {
    const TCommand& command = commands_.Items(i);
    cbCommand->addItem(ToQString(command.MessageName), CommandItemData(&command));
  }

  lblSource = new QLabel(this);
  lblSource->setTextFormat(Qt::PlainText);
  lblSource->setWordWrap(true);
  valuesRow_ = new QWidget(this);
  auto* values = new QHBoxLayout(valuesRow_);
  values->setContentsMargins(0, 0, 0, 0);
  lblValuesFault = new QLabel(valuesRow_);
  lblValuesFault->setTextFormat(Qt::PlainText);
  lblValuesFault->setWordWrap(true);
  SetStatusTextColor(lblValuesFault, TStatusKind::Error);
  values->addWidget(lblValuesFault, 1);
  valuesRow_->hide();
  lblWarning = new QLabel(this);
  lblWarning->setTextFormat(Qt::PlainText);
  lblWarning->setWordWrap(true);
  lblWarning->hide();
  SetStatusTextColor(lblWarning, TStatusKind::Warning);
}

void TfrmTable::MakeGrid() {
  Model = new TTableModel(this);
  grdStrings = new QTableView(this);
  grdStrings->setAccessibleName(tr("Strings"));
  grdStrings->setModel(Model);
  grdStrings->setItemDelegateForColumn(TTableModel::kLoxoneColumn, new TLoxoneDelegate(grdStrings));
  grdStrings->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdStrings->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdStrings->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the buttons, as in every other part of the window.
  grdStrings->setTabKeyNavigation(false);
  grdStrings->setAlternatingRowColors(true);
  // Every text whole: the parameters wrap between words and the Loxone strings between escapes,
  // and each row is as high as its texts need (FitRows; a view that measured every cell of every
  // row itself would take a tenth of a second for all commands, at every change).
  grdStrings->setWordWrap(true);
  grdStrings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QHeaderView* rows = grdStrings->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(1);
  rows->setDefaultSectionSize(OneLineRowHeight());
  QHeaderView* columns = grdStrings->horizontalHeader();
  columns->setHighlightSections(false);
  columns->setSectionResizeMode(QHeaderView::Fixed);
  columns->setSectionResizeMode(TTableModel::kParametersColumn, QHeaderView::Stretch);
  columns->setStretchLastSection(false);
  columns->resizeSection(TTableModel::kNumberColumn,
                         fontMetrics().horizontalAdvance(kWidestNumber) + kCellPadding);
  grdStrings->setColumnHidden(TTableModel::kNameColumn, true);
  columns->resizeSection(
      TTableModel::kCommandColumn,
      std::max(fontMetrics().horizontalAdvance(QString::fromLatin1(kWideCommand)),
               fontMetrics().horizontalAdvance(tr("Command"))) +
          kCellPadding);
  loxoneCharacters_ = kLoxoneCharacters;
  grdStrings->viewport()->installEventFilter(this);
  // Table order until a column header is clicked.
  columns->setSortIndicator(-1, Qt::AscendingOrder);
  columns->setSortIndicatorClearable(true);
  grdStrings->setSortingEnabled(true);
}

QString TfrmTable::CopyCaption() { return tr("Copy"); }
QString TfrmTable::SaveCaption() { return tr("Save as CSV..."); }
QString TfrmTable::TemplateCaption() { return tr("Save as &Loxone template..."); }
QString TfrmTable::NamesCaption() { return tr("Channel &names..."); }
QString TfrmTable::SendRowsCaption() { return tr("Sen&d selected rows"); }
QKeySequence TfrmTable::CopyKeys() { return QKeySequence::Copy; }
QKeySequence TfrmTable::SaveKeys() { return QKeySequence::Save; }

void TfrmTable::MakeButtons() {
  btnCopy = new QPushButton(CopyCaption(), this);
  btnCopy->setToolTip(tr("Copy the Loxone strings of the selected rows, one per line (%1)")
                          .arg(ShortcutName(CopyKeys())));
  btnSave = new QPushButton(SaveCaption(), this);
  btnSave->setToolTip(
      tr("Save the whole table as a CSV file, or as CSV for Excel with semicolons (%1)")
          .arg(ShortcutName(SaveKeys())));
  btnSave->setShortcut(SaveKeys());
  btnTemplate = new QPushButton(TemplateCaption(), this);
  btnTemplate->setToolTip(
      tr("Save the whole table as a template of the Loxone Config, for the RS485 Extension or "
         "for a Virtual Output to a gateway, one command per row, titled with the channel names "
         "(%1)")
          .arg(AccessKeyName(TemplateCaption())));
  btnNames = new QPushButton(NamesCaption(), this);
  btnNames->setToolTip(
      tr("Name the channels for the table, its CSV file and the Loxone template (%1)")
          .arg(AccessKeyName(NamesCaption())));
  btnSendRows = new QPushButton(SendRowsCaption(), this);
  btnClose = new QPushButton(tr("Close"), this);
  for (QPushButton* button : {btnCopy, btnSave, btnTemplate, btnNames, btnSendRows, btnClose}) {
    button->setAutoDefault(false);
  }
  lblStatus = new QLabel(this);
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setWordWrap(true);
  // As high as one line of text is laid out, which on some platforms is a pixel more than the
  // font's line spacing, so that the first status shown moves nothing.
  lblStatus->setText(QStringLiteral("X"));
  lblStatus->setMinimumHeight(lblStatus->sizeHint().height());
  lblStatus->clear();
}

void TfrmTable::MakeShortcuts() {
  // Ctrl+C anywhere in the window copies the selected strings, the table's own copy of the
  // current cell included.
  auto* copy = new QAction(this);
  copy->setShortcut(CopyKeys());
  copy->setShortcutContext(Qt::WindowShortcut);
  addAction(copy);
  connect(copy, &QAction::triggered, this, &TfrmTable::btnCopyClick);
  // The main window's command again, and its table.
  auto* again = new QAction(this);
  again->setShortcuts(MainCommandKeys());
  again->setShortcutContext(Qt::WindowShortcut);
  addAction(again);
  connect(again, &QAction::triggered, this, &TfrmTable::ShowMainInputs);
}

const TCommand* TfrmTable::ChosenCommand() const {
  return CommandOfItem(*cbCommand, cbCommand->currentIndex());
}

void TfrmTable::ChooseCommand(const TCommand* command) {
  const int item = ItemOfCommand(*cbCommand, command);
  const QSignalBlocker blocker(cbCommand);
  cbCommand->setCurrentIndex(std::max(item, 0));
}

void TfrmTable::Open(const TTableInputs& inputs) {
  main_ = inputs;
  ChooseCommand(inputs.Command);
  showTimer_->stop();
  ShowTable();
  if (!isVisible()) {
    PlaceBeside(this, parentWidget(), LeastSize());
    show();
  } else {
    raise();
  }
  activateWindow();
}

void TfrmTable::FollowMain(const TTableInputs& inputs) {
  if (inputs == main_) return;
  const bool commandChanged = inputs.Command != main_.Command;
  main_ = inputs;
  if (commandChanged) ChooseCommand(inputs.Command);
  if (isVisible()) showTimer_->start();
}

void TfrmTable::ShowMainInputs() {
  ChooseCommand(main_.Command);
  showTimer_->stop();
  ShowTable();
}

void TfrmTable::cbCommandChange() {
  showTimer_->stop();
  ShowTable();
}

void TfrmTable::MakeValueFields(const TCommand* command) {
  valuesCommand_ = command;
  for (QLineEdit* edit : editValues) {
    edit->parentWidget()->hide();
    edit->parentWidget()->deleteLater();
  }
  editValues.clear();
  valueParameters_.clear();
  auto* row = qobject_cast<QHBoxLayout*>(valuesRow_->layout());
  const std::int32_t count = command != nullptr ? command->PropertyCount() : 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const TProperty& property = command->GetProperty(i);
    if (property.Type != kTypeInteger || property.Name == kChannelParameter.Name) continue;
    // A label and its field, which go together when another command is chosen.
    auto* pair = new QWidget(valuesRow_);
    auto* pairLayout = new QHBoxLayout(pair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(ToQString(property.Name) + u':', pair);
    auto* edit = new QLineEdit(pair);
    name->setBuddy(edit);
    const auto kept = valueTexts_.find({command, i});
    QStringList start;
    for (const std::int32_t value : DefaultValueSet(property)) start.append(QString::number(value));
    edit->setText(kept != valueTexts_.end() ? kept->second : start.join(u','));
    edit->setMinimumWidth(fontMetrics().averageCharWidth() * kValueCharacters);
    edit->setToolTip(tr("The values of \"%1\" for the table, %2 to %3: one value, several "
                        "separated by commas or a range, e.g. 1-%3, as brelvik-frame table "
                        "--set takes them")
                         .arg(ToQString(property.Name))
                         .arg(property.Min)
                         .arg(property.Max));
    pairLayout->addWidget(name);
    pairLayout->addWidget(edit);
    row->insertWidget(static_cast<int>(editValues.size()), pair);
    connect(edit, &QLineEdit::textChanged, this, [this, command, i](const QString& text) {
      valueTexts_[{command, i}] = text;
      showTimer_->start();
    });
    editValues.append(edit);
    valueParameters_.append(i);
  }
  valuesRow_->setVisible(!editValues.isEmpty());
}

QString TfrmTable::ReadValueSets(TTableCommand& entry) {
  QString refused;
  for (qsizetype k = 0; k < editValues.size(); ++k) {
    const std::int32_t parameter = valueParameters_[k];
    const TProperty& property = entry.Command->GetProperty(parameter);
    // Read as --set "PARAM=VALUES" is read for the command.
    const TSetReading reading =
        ReadTableSet(*entry.Command, property.Name + '=' + editValues[k]->text().toStdString());
    QString fault;
    if (reading.Error) {
      fault = ValueSetFault(property, *reading.Error);
    } else {
      entry.Sets[static_cast<std::size_t>(parameter)] = reading.Values;
    }
    MarkField(editValues[k], TStatusKind::Error, !fault.isEmpty());
    if (refused.isEmpty() && !fault.isEmpty()) {
      refused = tr("\"%1\": %2").arg(ToQString(property.Name), fault);
    }
  }
  lblValuesFault->setText(refused);
  return refused;
}

void TfrmTable::ShowTable() {
  const TCommand* command = ChosenCommand();
  if (command != valuesCommand_) MakeValueFields(command);
  std::vector<TTableCommand> wanted = DefaultTableCommands(commands_, command);
  const QString refused = command != nullptr ? ReadValueSets(wanted.front()) : QString();
  TTable table = refused.isEmpty()
                     ? CalcTable(wanted, main_.Host.toStdString(), main_.Slave.toStdString())
                     : TTable{};
  ShowSource(table, refused);
  ShowAddressWarning();
  files_->SetShown({main_.Host, main_.Slave, command});

  // The rows and the selection of the table shown until now, to keep through a table of the same
  // rows, even across tables without rows while an address is being retyped.
  if (Model->rowCount() > 0) {
    keptRows_.clear();
    for (const TTableRow& row : Model->Table().Rows) keptRows_.push_back({row.Command, row.Values});
    keptSelection_.clear();
    for (const QModelIndex& row : grdStrings->selectionModel()->selectedRows()) {
      keptSelection_.push_back(Model->TableIndex(row.row()));
    }
    const QModelIndex current = grdStrings->currentIndex();
    hasKeptCurrent_ = current.isValid();
    if (hasKeptCurrent_) keptCurrent_ = Model->TableIndex(current.row());
    keptScroll_ = grdStrings->verticalScrollBar()->value();
  }
  bool sameRows = !table.Rows.empty() && table.Rows.size() == keptRows_.size();
  for (std::size_t i = 0; sameRows && i < table.Rows.size(); ++i) {
    sameRows = keptRows_[i] == TRowKey{table.Rows[i].Command, table.Rows[i].Values};
  }

  loxoneCharacters_ = table.Rows.empty() ? kLoxoneCharacters : 0;
  parameters_.clear();
  parameterWidths_.clear();
  parametersWidth_ = 0;
  for (const TTableRow& row : table.Rows) {
    loxoneCharacters_ = std::max(loxoneCharacters_, row.Frame.Loxone.size());
    parameters_.append(ToQString(ReadableParameters(*row.Command, row.Values)));
    parameterWidths_.push_back(fontMetrics().horizontalAdvance(parameters_.back()));
    parametersWidth_ = std::max(parametersWidth_, parameterWidths_.back());
  }
  Model->SetTable(std::move(table));
  FitColumns();
  FitRows();
  if (sameRows) {
    RestoreSelection();
  } else if (!Model->Table().Rows.empty()) {
    keptRows_.clear();
    keptSelection_.clear();
    hasKeptCurrent_ = false;
    grdStrings->scrollToTop();
  }
  SetStatus(QString());
  UpdateButtons();
}

void TfrmTable::ShowSource(const TTable& table, const QString& refused) {
  const QString host = main_.Host.trimmed();
  const QString slave = main_.Slave.trimmed();
  const TCommand* command = ChosenCommand();
  const QString name = command != nullptr ? ToQString(command->MessageName) : QString();
  QString source;
  if (!refused.isEmpty()) {
    source = tr("No strings for %1: the values of %2.").arg(name, refused);
    SetStatusTextColor(lblSource, TStatusKind::Error);
  } else if (!table.Error) {
    const auto count = static_cast<qulonglong>(table.Rows.size());
    const QString strings = tr("%n string(s)", nullptr, static_cast<int>(count));
    const QString what = command != nullptr ? name : tr("All %1 commands").arg(commands_.Count());
    source = tr("%1, host \"%2\", slave \"%3\": %4").arg(what, host, slave, strings);
    lblSource->setPalette(QPalette());
  } else {
    // The addresses quoted as typed, without the emptied positions at their ends.
    const QString reason =
        TableErrorText(*table.Error, TAddressEdit::TypedText(main_.Host).toStdString(),
                       TAddressEdit::TypedText(main_.Slave).toStdString());
    const QString what = command != nullptr ? name : tr("all %1 commands").arg(commands_.Count());
    source = tr("No strings for %1: %2 Correct it in the main window.").arg(what, reason);
    SetStatusTextColor(lblSource, TStatusKind::Error);
  }
  lblSource->setText(source);
}

void TfrmTable::ShowAddressWarning() {
  QStringList warnings;
  for (const TCalcInput input : {TCalcInput::Host, TCalcInput::Slave}) {
    const QString text = (input == TCalcInput::Host ? main_.Host : main_.Slave).trimmed();
    // An address that cannot be read has its reason above; a short one is tabulated as it is.
    const QString warning = AddressWarningText(input, text.toStdString());
    if (!warning.isEmpty()) warnings.append(warning);
  }
  lblWarning->setText(warnings.join(u'\n'));
  lblWarning->setVisible(!warnings.isEmpty());
}

void TfrmTable::RestoreSelection() {
  QItemSelection selection;
  for (const std::size_t index : keptSelection_) {
    const int row = Model->RowOfTableIndex(index);
    if (row >= 0) {
      selection.select(Model->index(row, 0), Model->index(row, TTableModel::kColumnCount - 1));
    }
  }
  QItemSelectionModel* selected = grdStrings->selectionModel();
  if (hasKeptCurrent_) {
    selected->setCurrentIndex(Model->index(Model->RowOfTableIndex(keptCurrent_), 0),
                              QItemSelectionModel::NoUpdate);
  }
  selected->select(selection, QItemSelectionModel::ClearAndSelect);
  grdStrings->verticalScrollBar()->setValue(keptScroll_);
}

void TfrmTable::FitColumns() {
  QHeaderView* columns = grdStrings->horizontalHeader();
  const int loxoneWhole =
      QFontMetrics(ResultFont())
          .horizontalAdvance(QString(static_cast<qsizetype>(loxoneCharacters_), u'F')) +
      kCellPadding;
  const int parametersLeast =
      std::min(parametersWidth_, fontMetrics().averageCharWidth() * kParameterCharacters) +
      kCellPadding;
  const int escapesLeast = QFontMetrics(ResultFont())
                               .horizontalAdvance(QString(qsizetype{4} * kEscapeCharacters, u'F')) +
                           kCellPadding;
  const int rest = grdStrings->viewport()->width() - ShownWidth(TTableModel::kNumberColumn) -
                   ShownWidth(TTableModel::kCommandColumn);
  // The names, where they are shown, keep room for a short name beside the others; beyond it
  // they take what the Loxone strings and the parameters leave, up to the widest name.
  const bool names = !grdStrings->isColumnHidden(TTableModel::kNameColumn);
  const QString heading = Model->headerData(TTableModel::kNameColumn, Qt::Horizontal).toString();
  const int namesLeast =
      names
          ? std::min(namesWidth_, std::max(fontMetrics().averageCharWidth() * kNameLeastCharacters,
                                           fontMetrics().horizontalAdvance(heading)) +
                                      kCellPadding)
          : 0;
  const int loxone = std::clamp(rest - namesLeast - parametersLeast, escapesLeast, loxoneWhole);
  if (columns->sectionSize(TTableModel::kLoxoneColumn) != loxone) {
    columns->resizeSection(TTableModel::kLoxoneColumn, loxone);
  }
  if (!names) return;
  // The room beside the Loxone strings goes to the names and the parameters in proportion to the
  // widths they want, so that both grow as the window widens, each keeping its least.
  const int room = rest - loxone;
  const int parametersWant = parametersWidth_ + kCellPadding;
  const int share =
      static_cast<int>(qint64{room} * namesWidth_ / std::max(1, namesWidth_ + parametersWant));
  const int name = std::clamp(std::min(share, room - parametersLeast), namesLeast,
                              std::max(namesLeast, namesWidth_));
  if (columns->sectionSize(TTableModel::kNameColumn) != name) {
    columns->resizeSection(TTableModel::kNameColumn, name);
  }
}

int TfrmTable::LeastWidth() const {
  // The columns sized to their contents, the parameters' heading or a short word beside them, and
  // the Loxone strings broken after every fourth escape; the view's frame and scroll bar, the
  // window's margins.
  const QString heading =
      Model->headerData(TTableModel::kParametersColumn, Qt::Horizontal).toString();
  const int parameters = std::max(fontMetrics().horizontalAdvance(heading),
                                  fontMetrics().averageCharWidth() * kNameLeastCharacters) +
                         kCellPadding;
  const int loxone = QFontMetrics(ResultFont())
                         .horizontalAdvance(QString(qsizetype{4} * kEscapeCharacters, u'F')) +
                     kCellPadding;
  // The channel names, where they are shown, with room for a short name.
  int names = 0;
  if (!grdStrings->isColumnHidden(TTableModel::kNameColumn)) {
    const QString nameHeading =
        Model->headerData(TTableModel::kNameColumn, Qt::Horizontal).toString();
    names = std::max(fontMetrics().averageCharWidth() * kNameLeastCharacters,
                     fontMetrics().horizontalAdvance(nameHeading)) +
            kCellPadding;
  }
  const QHeaderView* columns = grdStrings->horizontalHeader();
  return 2 * kMargin + 2 * grdStrings->frameWidth() +
         style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdStrings) +
         columns->sectionSize(TTableModel::kNumberColumn) +
         columns->sectionSize(TTableModel::kCommandColumn) + names + parameters + loxone;
}

QSize TfrmTable::LeastSize() const {
  // The parts of the window around its rows, and the rows' header and frame.
  const int around = layout()->sizeHint().height() - grdStrings->sizeHint().height();
  const int rows = grdStrings->horizontalHeader()->sizeHint().height() +
                   2 * grdStrings->frameWidth() + kLeastRows * OneLineRowHeight();
  return {minimumWidth(), around + rows};
}

int TfrmTable::OneLineRowHeight() const {
  return std::max(fontMetrics().height(), QFontMetrics(ResultFont()).height()) + kRowPadding;
}

void TfrmTable::FitRows() {
  const QHeaderView* columns = grdStrings->horizontalHeader();
  QHeaderView* rows = grdStrings->verticalHeader();
  // The texts' margins in a cell, and the grid line, which the cell gives up.
  const int margins =
      2 * (grdStrings->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdStrings) +
           1) +
      (grdStrings->showGrid() ? 1 : 0);
  const int loxoneWidth = columns->sectionSize(TTableModel::kLoxoneColumn);
  const int nameWidth = ShownWidth(TTableModel::kNameColumn) - margins;
  // The parameters take what the other columns leave, as the view will give it to them.
  const int parametersWidth = grdStrings->viewport()->width() -
                              ShownWidth(TTableModel::kNumberColumn) -
                              ShownWidth(TTableModel::kCommandColumn) -
                              ShownWidth(TTableModel::kNameColumn) - loxoneWidth - margins;
  const QFontMetrics text = fontMetrics();
  const QFontMetricsF loxone(ResultFont());
  const int escapesPerLine =
      std::max(1, static_cast<int>((loxoneWidth - margins) / loxone.horizontalAdvance(u'F')) /
                      kEscapeCharacters);
  const int oneLine = OneLineRowHeight();
  const TChannelNames* names = Model->ChannelNames();
  for (int row = 0; row < Model->rowCount(); ++row) {
    const std::size_t index = Model->TableIndex(row);
    const TTableRow& tableRow = Model->RowAt(row);
    const auto escapes = static_cast<int>(tableRow.Frame.Loxone.size()) / kEscapeCharacters;
    const int lines = (escapes + escapesPerLine - 1) / escapesPerLine;
    int height = static_cast<int>(std::ceil(lines * loxone.lineSpacing())) + kRowPadding;
    // Only a text wider than its column is laid out to count its lines.
    if (parameterWidths_[index] > parametersWidth) {
      height = std::max(height,
                        text.boundingRect(QRect(0, 0, parametersWidth, 1 << 20), Qt::TextWordWrap,
                                          parameters_[static_cast<qsizetype>(index)])
                                .height() +
                            kRowPadding);
    }
    const std::optional<std::int32_t> channel = RowChannel(tableRow);
    const std::optional<std::size_t> nameAt = channel ? ChannelIndex(*channel) : std::nullopt;
    if (names != nullptr && nameAt && nameWidths_[*nameAt] > nameWidth) {
      height = std::max(height, text.boundingRect(QRect(0, 0, nameWidth, 1 << 20), Qt::TextWordWrap,
                                                  ToQString(RowChannelName(*names, tableRow)))
                                        .height() +
                                    kRowPadding);
    }
    height = std::max(height, oneLine);
    if (rows->sectionSize(row) != height) rows->resizeSection(row, height);
  }
}

bool TfrmTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdStrings->viewport() && event->type() == QEvent::Resize) {
    FitColumns();
    FitRows();
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmTable::btnCopyClick() {
  QModelIndexList rows = grdStrings->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    SetStatus(tr("Select the rows to copy first."));
    return;
  }
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList strings;
  strings.reserve(rows.size());
  for (const QModelIndex& row : rows)
    strings.append(ToQString(Model->RowAt(row.row()).Frame.Loxone));
  QGuiApplication::clipboard()->setText(strings.join(u'\n'));
  SetStatus(
      tr("%n Loxone string(s) copied to the clipboard.", nullptr, static_cast<int>(rows.size())));
}

void TfrmTable::btnSendRowsClick() {
  QModelIndexList rows = grdStrings->selectionModel()->selectedRows();
  if (!portOpen_ || rows.isEmpty()) return;
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<std::vector<std::uint8_t>> frames;
  frames.reserve(static_cast<std::size_t>(rows.size()));
  for (const QModelIndex& row : rows) frames.push_back(Model->RowAt(row.row()).Bytes);
  // Said first: the serial port window may say more (ShowSendOutcome).
  SetStatus(tr("%n row(s) handed to the serial port window to send.", nullptr,
               static_cast<int>(rows.size())));
  emit SendRowsRequested(frames);
}

void TfrmTable::ShowSendOutcome(const QString& text) {
  if (!text.isEmpty()) SetStatus(text);
}

void TfrmTable::ShowSendPort(bool open, const QString& reason) {
  portOpen_ = open;
  noPortReason_ = reason;
  UpdateButtons();
}

void TfrmTable::SetChannelNames(const TChannelNames& names) {
  const std::size_t named = NamedChannelCount(names);
  if (named == 0) {
    Model->SetChannelNames(std::nullopt);
  } else {
    Model->SetChannelNames(names);
  }
  // As wide as the widest name and the heading, up to a limit; longer names wrap.
  int widest = fontMetrics().horizontalAdvance(
      Model->headerData(TTableModel::kNameColumn, Qt::Horizontal).toString());
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    nameWidths_[channel] = fontMetrics().horizontalAdvance(ToQString(names[channel]));
    widest = std::max(widest, nameWidths_[channel]);
  }
  namesWidth_ = std::min(widest, fontMetrics().averageCharWidth() * kNameCharacters) + kCellPadding;
  grdStrings->setColumnHidden(TTableModel::kNameColumn, named == 0);
  // Wider at its smallest by the room of a short name, where the screen has it.
  setMinimumWidth(
      std::max(layout()->minimumSize().width(), std::min(LeastWidth(), ScreenRoom(this).width())));
  FitColumns();
  FitRows();
  SetStatus(named == 0 ? tr("No channel names.")
                       : tr("%n channel(s) named.", nullptr, static_cast<int>(named)));
}

int TfrmTable::ShownWidth(int column) const {
  return grdStrings->isColumnHidden(column) ? 0
                                            : grdStrings->horizontalHeader()->sectionSize(column);
}

void TfrmTable::SetStatus(const QString& text) { lblStatus->setText(text); }

void TfrmTable::UpdateButtons() {
  const bool selected = grdStrings->selectionModel()->hasSelection();
  btnCopy->setEnabled(selected);
  QString sendReason = noPortReason_;
  if (portOpen_) sendReason = selected ? QString() : tr("Select the rows to send first.");
  btnSendRows->setEnabled(sendReason.isEmpty());
  btnSendRows->setToolTip(
      sendReason.isEmpty()
          ? tr("Send the frames of the selected rows in the order shown through the port of the "
               "Serial port window, with its gap between them (%1)")
                .arg(AccessKeyName(SendRowsCaption()))
          : sendReason);
  btnSave->setEnabled(!Model->Table().Rows.empty());
  btnTemplate->setEnabled(!Model->Table().Rows.empty());
}
