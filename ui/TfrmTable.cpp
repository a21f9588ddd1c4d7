#include "ui/TfrmTable.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "calc/FrameCalc.h"
#include "calc/ResultText.h"
#include "calc/TableText.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"
#include "ui/TTableModel.h"

namespace {

constexpr QSize kInitialSize(1100, 600);
// Small enough to stand below or above the main window on a 1280x1024 screen.
constexpr QSize kMinimumSize(560, 220);
constexpr int kMargin = 8;
// Room for the cell's margins beside the widest text of a column.
constexpr int kCellPadding = 16;
// The widest texts of the columns that are sized to their contents.
// Room for six digits: every row number up to the most rows of a table.
constexpr char kWidestNumber[] = "000000";
// Until a table is shown: a long message name, and a Loxone string of 15 bytes, the longest of
// the built-in commands with three-byte addresses (SET_CHANNEL_MODE's).
constexpr char kWideCommand[] = "GET_TILT_FRAMECOUNT";
constexpr std::size_t kLoxoneCharacters = 15 * 4;
// The parameters keep at least this many characters a line beside whole Loxone strings; below it
// the Loxone strings are broken between their escapes instead.
constexpr int kParameterCharacters = 32;
// The characters of one escape of a Loxone string, "\xHH".
constexpr int kEscapeCharacters = 4;
// Room above and below the texts of a row.
constexpr int kRowPadding = 6;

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

// The bytes of the address text "text" for a file name: two digits each, joined by dashes, e.g.
// "05-00-03".
QString AddressFileText(const QString& text, TCalcInput input) {
  const TAddressBytes address = ReadAddress(text.toStdString(), input);
  QStringList bytes;
  for (const std::uint8_t byte : address.Bytes) {
    bytes.append(QStringLiteral("%1").arg(byte, 2, 16, QChar(u'0')).toUpper());
  }
  return bytes.join(u'-');
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Why "fileName" cannot be opened for writing, "systemReason" being what the system said: the
// folder named where it is missing or is none, since the system's own words for a folder that
// takes no files ("No such file or directory" for some) name neither.
QString OpenFailureReason(const QString& fileName, const QString& systemReason) {
  const QFileInfo target(fileName);
  if (target.isDir()) return TfrmTable::tr("\"%1\" is a folder").arg(Native(fileName));
  const QFileInfo folder(target.absolutePath());
  if (!folder.exists()) {
    return TfrmTable::tr("the folder \"%1\" does not exist").arg(Native(folder.filePath()));
  }
  if (!folder.isDir()) {
    return TfrmTable::tr("\"%1\" is not a folder").arg(Native(folder.filePath()));
  }
  // A file that may not be changed; otherwise the temporary file beside it could not be made.
  if (target.exists() && !target.isWritable()) return systemReason;
  return TfrmTable::tr("the folder \"%1\" takes no new files (%2)")
      .arg(Native(folder.filePath()), systemReason);
}

// Writes "bytes" to "fileName" through a temporary file that replaces it only once complete.
// Returns why it failed, or nothing.
QString SaveWhole(const QString& fileName, const std::string& bytes) {
  QSaveFile file(fileName);
  // Unbuffered, every write goes to the system at once and reports its error: a full disk first
  // takes a short write without an error, and gives its reason at the write after it.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return OpenFailureReason(fileName, file.errorString());
  }
  const char* data = bytes.data();
  auto left = static_cast<qint64>(bytes.size());
  while (left > 0) {
    const qint64 written = file.write(data, left);
    if (written <= 0) {
      const QString reason = file.errorString();
      file.cancelWriting();
      return reason;
    }
    data += written;
    left -= written;
  }
  if (!file.commit()) return file.errorString();
  return {};
}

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

  auto* chooser = new QHBoxLayout;
  auto* commandLabel = new QLabel(tr("Co&mmand:"), this);
  commandLabel->setBuddy(cbCommand);
  chooser->addWidget(commandLabel);
  chooser->addWidget(cbCommand);
  chooser->addWidget(lblSource, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnCopy);
  buttons->addWidget(btnSave);
  buttons->addWidget(lblStatus, 1);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(chooser);
  layout->addWidget(lblWarning);
  layout->addWidget(grdStrings, 1);
  layout->addLayout(buttons);
  MakeShortcuts();

  connect(showTimer_, &QTimer::timeout, this, &TfrmTable::ShowTable);
  // Sorted, every row shows another table row, of other heights.
  connect(Model, &QAbstractItemModel::layoutChanged, this, &TfrmTable::FitRows);
  connect(cbCommand, &QComboBox::currentIndexChanged, this, &TfrmTable::cbCommandChange);
  connect(btnCopy, &QPushButton::clicked, this, &TfrmTable::btnCopyClick);
  connect(btnSave, &QPushButton::clicked, this, &TfrmTable::btnSaveClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(grdStrings->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TfrmTable::UpdateButtons);

  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setMinimumSize(kMinimumSize);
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
         "(Ctrl+T chooses that one again)"));
  cbCommand->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  cbCommand->setMaxVisibleItems(30);
  cbCommand->addItem(tr("All commands"), QVariant::fromValue(quintptr{0}));
  for (std::int32_t i = 0; i < commands_.Count(); ++i) {
    const TCommand& command = commands_.Items(i);
    cbCommand->addItem(ToQString(command.MessageName),
                       QVariant::fromValue(reinterpret_cast<quintptr>(&command)));
  }

  lblSource = new QLabel(this);
  lblSource->setTextFormat(Qt::PlainText);
  lblSource->setWordWrap(true);
  lblWarning = new QLabel(this);
  lblWarning->setTextFormat(Qt::PlainText);
  lblWarning->setWordWrap(true);
  lblWarning->hide();
  SetStatusTextColor(lblWarning, TStatusKind::Warning);
}

void TfrmTable::MakeGrid() {
  Model = new TTableModel(this);
  grdStrings = new QTableView(this);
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

void TfrmTable::MakeButtons() {
  btnCopy = new QPushButton(tr("Copy"), this);
  btnCopy->setToolTip(tr("Copy the Loxone strings of the selected rows, one per line (Ctrl+C)"));
  btnSave = new QPushButton(tr("Save as CSV..."), this);
  btnSave->setToolTip(tr("Save the whole table as a CSV file (Ctrl+S)"));
  btnSave->setShortcut(QKeySequence::Save);
  btnClose = new QPushButton(tr("Close"), this);
  for (QPushButton* button : {btnCopy, btnSave, btnClose}) button->setAutoDefault(false);
  lblStatus = new QLabel(this);
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setWordWrap(true);
}

void TfrmTable::MakeShortcuts() {
  // Ctrl+C anywhere in the window copies the selected strings, the table's own copy of the
  // current cell included.
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WindowShortcut);
  addAction(copy);
  connect(copy, &QAction::triggered, this, &TfrmTable::btnCopyClick);
  // Ctrl+T, which opens the window from the main window, and F5 show the main window's table.
  auto* again = new QAction(this);
  again->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::Key_F5)});
  again->setShortcutContext(Qt::WindowShortcut);
  addAction(again);
  connect(again, &QAction::triggered, this, &TfrmTable::ShowMainInputs);
}

const TCommand* TfrmTable::ChosenCommand() const {
  return reinterpret_cast<const TCommand*>(cbCommand->currentData().value<quintptr>());
}

void TfrmTable::ChooseCommand(const TCommand* command) {
  const int item = cbCommand->findData(QVariant::fromValue(reinterpret_cast<quintptr>(command)));
  const QSignalBlocker blocker(cbCommand);
  cbCommand->setCurrentIndex(std::max(item, 0));
}

void TfrmTable::Open(const TTableInputs& inputs) {
  main_ = inputs;
  ChooseCommand(inputs.Command);
  showTimer_->stop();
  ShowTable();
  if (!isVisible()) {
    PlaceBeside(parentWidget());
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

void TfrmTable::ShowTable() {
  const TCommand* command = ChosenCommand();
  TTable table = CalcTable(DefaultTableCommands(commands_, command), main_.Host.toStdString(),
                           main_.Slave.toStdString());
  ShowSource(table);
  ShowAddressWarning();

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

void TfrmTable::ShowSource(const TTable& table) {
  const QString host = main_.Host.trimmed();
  const QString slave = main_.Slave.trimmed();
  const TCommand* command = ChosenCommand();
  const QString name = command != nullptr ? ToQString(command->MessageName) : QString();
  QString source;
  if (!table.Error) {
    const auto count = static_cast<qulonglong>(table.Rows.size());
    const QString strings = count == 1 ? tr("1 string") : tr("%1 strings").arg(count);
    const QString what = command != nullptr ? name : tr("All %1 commands").arg(commands_.Count());
    source = tr("%1, host \"%2\", slave \"%3\": %4").arg(what, host, slave, strings);
    lblSource->setPalette(QPalette());
  } else {
    const QString reason = ToQString(DescribeTableError(
        *table.Error, main_.Host.toStdString(), main_.Slave.toStdString(), TReasonStyle::Window));
    const QString what = command != nullptr ? name : tr("all %1 commands").arg(commands_.Count());
    source = tr("No strings for %1: %2 Correct it in the main window.").arg(what, reason);
    SetStatusTextColor(lblSource, TStatusKind::Error);
  }
  lblSource->setText(source);
}

void TfrmTable::ShowAddressWarning() {
  QStringList warnings;
  const std::array<std::pair<QString, TCalcInput>, 2> addresses = {
      {{tr("host"), TCalcInput::Host}, {tr("slave"), TCalcInput::Slave}}};
  for (const auto& [role, input] : addresses) {
    const QString text = (input == TCalcInput::Host ? main_.Host : main_.Slave).trimmed();
    const TAddressBytes address = ReadAddress(text.toStdString(), input);
    // An address that cannot be read has its reason above; a short one is tabulated as it is.
    if (address.Error) continue;
    const std::string problem = DescribeAddressSize(address.Bytes.size());
    if (problem.empty()) continue;
    warnings.append(
        tr("%1 %2: %3").arg(role, ToQString(Echo(text.toStdString())), ToQString(problem)));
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
  const int escapesLeast =
      QFontMetrics(ResultFont()).horizontalAdvance(QString(4 * kEscapeCharacters, u'F')) +
      kCellPadding;
  const int rest = grdStrings->viewport()->width() -
                   columns->sectionSize(TTableModel::kNumberColumn) -
                   columns->sectionSize(TTableModel::kCommandColumn);
  const int loxone = std::clamp(rest - parametersLeast, escapesLeast, loxoneWhole);
  if (columns->sectionSize(TTableModel::kLoxoneColumn) != loxone) {
    columns->resizeSection(TTableModel::kLoxoneColumn, loxone);
  }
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
  // The parameters take what the other columns leave, as the view will give it to them.
  const int parametersWidth =
      grdStrings->viewport()->width() - columns->sectionSize(TTableModel::kNumberColumn) -
      columns->sectionSize(TTableModel::kCommandColumn) - loxoneWidth - margins;
  const QFontMetrics text = fontMetrics();
  const QFontMetricsF loxone(ResultFont());
  const int escapesPerLine =
      std::max(1, static_cast<int>((loxoneWidth - margins) / loxone.horizontalAdvance(u'F')) /
                      kEscapeCharacters);
  const int oneLine = OneLineRowHeight();
  for (int row = 0; row < Model->rowCount(); ++row) {
    const std::size_t index = Model->TableIndex(row);
    const auto escapes =
        static_cast<int>(Model->RowAt(row).Frame.Loxone.size()) / kEscapeCharacters;
    int height = static_cast<int>(std::ceil((escapes + escapesPerLine - 1) / escapesPerLine *
                                            loxone.lineSpacing())) +
                 kRowPadding;
    // Only a text wider than its column is laid out to count its lines.
    if (parameterWidths_[index] > parametersWidth) {
      height = std::max(height,
                        text.boundingRect(QRect(0, 0, parametersWidth, 1 << 20), Qt::TextWordWrap,
                                          parameters_[static_cast<qsizetype>(index)])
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

QRect BesideRect(const QRect& screen, const QRect& mainFrame, const QMargins& frame,
                 const QSize& wanted, const QSize& minimum) {
  // The free parts of the screen right of, left of, below and above the main window.
  const std::array<QRect, 4> rooms = {
      QRect(QPoint(mainFrame.right() + 1, screen.top()), screen.bottomRight()),
      QRect(screen.topLeft(), QPoint(mainFrame.left() - 1, screen.bottom())),
      QRect(QPoint(screen.left(), mainFrame.bottom() + 1), screen.bottomRight()),
      QRect(screen.topLeft(), QPoint(screen.right(), mainFrame.top() - 1))};
  const QRect inside = screen.marginsRemoved(frame);
  QRect best;
  bool bestFits = false;
  qint64 bestArea = -1;
  for (std::size_t side = 0; side < rooms.size(); ++side) {
    const QRect room = rooms[side].marginsRemoved(frame);
    const QSize client = wanted.boundedTo(room.size()).expandedTo(minimum);
    // A side where the window fits beside the main window comes first; then the one that holds
    // most of the window.
    const bool fits = room.width() >= client.width() && room.height() >= client.height();
    const qint64 area = qint64{std::clamp(room.width(), 0, client.width())} *
                        std::clamp(room.height(), 0, client.height());
    if (bestFits && !fits) continue;
    if (fits == bestFits && area <= bestArea) continue;
    bestFits = fits;
    bestArea = area;
    // Level with the main window's top or left edge, next to it, and within the screen.
    QPoint at(mainFrame.left() + frame.left(), mainFrame.top() + frame.top());
    if (side == 0) at.setX(room.left());
    if (side == 1) at.setX(room.right() - client.width() + 1);
    if (side == 2) at.setY(room.top());
    if (side == 3) at.setY(room.bottom() - client.height() + 1);
    at.setX(std::clamp(at.x(), inside.left(),
                       std::max(inside.left(), inside.right() - client.width() + 1)));
    at.setY(std::clamp(at.y(), inside.top(),
                       std::max(inside.top(), inside.bottom() - client.height() + 1)));
    best = QRect(at, client);
  }
  return best;
}

void TfrmTable::PlaceBeside(const QWidget* main) {
  if (main == nullptr || main->screen() == nullptr) return;
  const QRect mainFrame = main->frameGeometry();
  // The frame the window manager draws around this window, known once it has been shown;
  // before, that of the main window.
  const QWidget* framed = frameGeometry() != geometry() ? this : main;
  const QRect outer = framed->frameGeometry();
  const QRect inner = framed->geometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  setGeometry(
      BesideRect(main->screen()->availableGeometry(), mainFrame, frame, size(), minimumSize()));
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
  SetStatus(rows.size() == 1 ? tr("1 Loxone string copied to the clipboard.")
                             : tr("%1 Loxone strings copied to the clipboard.").arg(rows.size()));
}

QString TfrmTable::SuggestedFileName() const {
  QString folder = folder_;
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  }
  const TCommand* command = ChosenCommand();
  QStringList parts = {command != nullptr ? ToQString(command->MessageName)
                                          : QStringLiteral("all-commands")};
  const QString host = AddressFileText(main_.Host, TCalcInput::Host);
  if (host != AddressFileText(ToQString(kDefaultHost), TCalcInput::Host)) parts.append(host);
  parts.append(AddressFileText(main_.Slave, TCalcInput::Slave));
  parts.removeAll(QString());
  return QDir(folder).filePath(parts.join(u'_') + QStringLiteral(".csv"));
}

void TfrmTable::btnSaveClick() {
  QFileDialog dialog(this, tr("Save as CSV"), SuggestedFileName(),
                     tr("CSV files (*.csv);;All files (*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveCsv(dialog.selectedFiles().constFirst());
}

bool TfrmTable::SaveCsv(const QString& fileName) {
  const QString reason = SaveWhole(fileName, TableText(Model->Table().Rows, TTableFormat::Csv));
  if (!reason.isEmpty()) {
    QString message =
        tr("The table could not be saved to \"%1\": %2.").arg(Native(fileName), reason);
    if (QFileInfo(fileName).isFile()) message += u'\n' + tr("The earlier file is left as it was.");
    QMessageBox box(QMessageBox::Warning, tr("Save as CSV"), message, QMessageBox::Ok, this);
    box.exec();
    SetStatus(tr("Not saved."));
    return false;
  }
  folder_ = QFileInfo(fileName).absolutePath();
  SetStatus(tr("%1 rows saved to %2.")
                .arg(static_cast<qulonglong>(Model->Table().Rows.size()))
                .arg(Native(fileName)));
  return true;
}

void TfrmTable::SetStatus(const QString& text) { lblStatus->setText(text); }

void TfrmTable::UpdateButtons() {
  btnCopy->setEnabled(grdStrings->selectionModel()->hasSelection());
  btnSave->setEnabled(!Model->Table().Rows.empty());
}
