#include "ui/TfrmMain.h"

#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/ResultText.h"
#include "catalog/BuiltInCommands.h"
#include "catalog/OptionList.h"
#include "ui/AppInfo.h"
#include "ui/Fonts.h"
#include "ui/HeaderIcons.h"
#include "ui/QtText.h"
#include "ui/TSpinEdit.h"
#include "ui/TfrmCommandCatalog.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmTable.h"

namespace {

// Where every control of the window stands in its client area, left, top, width and height. A
// height of 0 keeps the control's own height; a label takes the size of its text.
constexpr QSize kClientSize(915, 479);
constexpr int kHeaderHeight = 68;
constexpr QPoint kHeaderImageAt(0, 4);
constexpr QPoint kHostLabelAt(14, 91);
constexpr QRect kHostPlace(104, 90, 121, 0);
constexpr QPoint kSlaveLabelAt(14, 118);
constexpr QRect kSlavePlace(104, 117, 121, 0);
constexpr QPoint kCommandLabelAt(14, 148);
constexpr QRect kCommandPlace(104, 147, 217, 0);
constexpr QRect kBrowseButtonPlace(327, 148, 42, 20);
constexpr QPoint kDescriptionLabelAt(14, 177);
constexpr QRect kDescriptionPlace(104, 177, 265, 123);
constexpr QPoint kParametersLabelAt(407, 177);
constexpr QRect kParametersPlace(472, 177, 425, 123);
constexpr QRect kResultPlace(14, 306, 883, 135);
constexpr QRect kCopyButtonPlace(16, 447, 113, 25);
constexpr QPoint kStatusAt(135, 450);
// The version line ends at the right edge of the window.
constexpr int kVersionTop = 464;

// Parameter rows: one every 28 pixels from the top of the panel, name, editor and range label
// at fixed columns.
constexpr int kRowTop = 7;
constexpr int kRowHeight = 28;
constexpr int kNameLeft = 5;
constexpr int kEditorLeft = 140;
constexpr int kRangeLeft = 270;
constexpr int kListWidth = 250;

// Six letter-or-digit positions in three pairs with fixed blanks, upper-cased as typed.
constexpr char kAddressMask[] = ">NN NN NN";

// The small buttons of the header band: square, vertically centred above the bevel, the
// rightmost one as far from the right edge as the controls are from the left.
constexpr int kHeaderButtonSize = 28;
constexpr int kHeaderButtonTop = (kHeaderHeight - 2 - kHeaderButtonSize) / 2;
constexpr int kHeaderButtonRight = 14;
constexpr int kHeaderButtonGap = 6;
// The face of a header button under the mouse or pressed: a dark grey that the glyph shows on.
constexpr QColor kHeaderButtonFace(72, 72, 72);

constexpr QColor kCopyButtonColor(128, 255, 128);
constexpr QColor kVersionColor(192, 192, 192);

// Puts "control" at "place"; a height of 0 keeps the control's own height.
void Place(QWidget* control, const QRect& place) {
  control->setGeometry(place.left(), place.top(), place.width(),
                       place.height() > 0 ? place.height() : control->sizeHint().height());
}

// Sets the colour of "role" in the palette of "widget".
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
}

// The data of the chooser's item of "command": the command itself.
QVariant CommandItemData(const TCommand& command) {
  return QVariant::fromValue(reinterpret_cast<quintptr>(&command));
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
  setFont(FormFont());
  MakeHeaderBand();
  MakeInputs();
  MakeResultArea();
  UpdateTabOrder();
  // The first control of the tab order has the focus when the window opens.
  cbCommand->setFocus();

  // Connected only now, so that the initial texts above run no calculation.
  connect(editHost, &QLineEdit::textChanged, this, &TfrmMain::UpdateCalc);
  connect(editSlave, &QLineEdit::textChanged, this, &TfrmMain::UpdateCalc);
  connect(cbCommand, &QComboBox::currentIndexChanged, this, &TfrmMain::cbCommandPropertiesChange);
  connect(cxButton1, &QPushButton::clicked, this, &TfrmMain::cxButton1Click);
  connect(cxButton2, &QPushButton::clicked, this, &TfrmMain::cxButton2Click);
  connect(btnDecode, &QToolButton::clicked, this, &TfrmMain::btnDecodeClick);
  connect(btnTable, &QToolButton::clicked, this, &TfrmMain::btnTableClick);

  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientSize);
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kClientSize,
                                  screen()->availableGeometry()));
  setWindowTitle(tr(kMainWindowCaption));
}

void TfrmMain::MakeHeaderBand() {
  Panel1 = new QFrame(this);
  Panel1->setGeometry(0, 0, kClientSize.width(), kHeaderHeight);
  Panel1->setAutoFillBackground(true);
  SetColor(Panel1, QPalette::Window, Qt::black);
  auto* bevel = new QFrame(Panel1);
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bevel->setGeometry(0, kHeaderHeight - 2, kClientSize.width(), 2);
  Image1 = new QLabel(Panel1);
  Image1->setPixmap(QPixmap(QStringLiteral(":/brelvik/header.png")));
  Image1->move(kHeaderImageAt);
  Image1->adjustSize();
  btnDecode = MakeHeaderButton(CheckStringIcon(), tr("Check a Loxone string (Ctrl+D)"),
                               QKeySequence(Qt::CTRL | Qt::Key_D), 0);
  btnTable = MakeHeaderButton(TableIcon(), tr("Strings for all channels (Ctrl+T)"),
                              QKeySequence(Qt::CTRL | Qt::Key_T), 1);
}

void TfrmMain::MakeInputs() {
  cxLabel5 = MakeLabel(this, tr("Host"), kHostLabelAt);
  editHost = new QLineEdit(this);
  Place(editHost, kHostPlace);
  editHost->setInputMask(kAddressMask);
  editHost->setText(ToQString(kDefaultHost));

  cxLabel4 = MakeLabel(this, tr("Slave"), kSlaveLabelAt);
  editSlave = new QLineEdit(this);
  Place(editSlave, kSlavePlace);
  editSlave->setInputMask(kAddressMask);
  editSlave->setText(ToQString(kDefaultSlave));

  cxLabel3 = MakeLabel(this, tr("Command"), kCommandLabelAt);
  cbCommand = new TComboBox(this);
  Place(cbCommand, kCommandPlace);
  cbCommand->setMaxVisibleItems(30);

  cxButton1 = new QPushButton(tr("..."), this);
  Place(cxButton1, kBrowseButtonPlace);

  cxLabel1 = MakeLabel(this, tr("Description"), kDescriptionLabelAt);
  lblDescription = new QLabel(ToQString(kNoCommandDescription), this);
  Place(lblDescription, kDescriptionPlace);
  lblDescription->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblDescription->setTextFormat(Qt::PlainText);
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  cxLabel2 = MakeLabel(this, tr("Parameters"), kParametersLabelAt);
  sbProperties = new QScrollArea(this);
  Place(sbProperties, kParametersPlace);
  sbProperties->setFocusPolicy(Qt::NoFocus);
}

void TfrmMain::MakeResultArea() {
  memoResult = new QPlainTextEdit(this);
  Place(memoResult, kResultPlace);
  memoResult->setReadOnly(true);
  memoResult->setLineWrapMode(QPlainTextEdit::NoWrap);
  memoResult->setFont(ResultFont());
  memoResult->document()->setDocumentMargin(2);
  memoResult->setTabChangesFocus(true);

  cxButton2 = new TColorButton(tr("Copy Loxone string"), this);
  Place(cxButton2, kCopyButtonPlace);
  SetColor(cxButton2, QPalette::Button, kCopyButtonColor);

  lblStatus = MakeLabel(this, QString(), kStatusAt);

  cxLabel6 = new QLabel(tr(kVersionText), this);
  SetColor(cxLabel6, QPalette::WindowText, kVersionColor);
  cxLabel6->setAlignment(Qt::AlignRight);
  cxLabel6->adjustSize();
  cxLabel6->move(kClientSize.width() - cxLabel6->width(), kVersionTop);
}

TfrmMain::~TfrmMain() {
  // The windows that show the commands go before the commands do.
  delete frmTable_;
  delete frmDecode_;
}

QLabel* TfrmMain::MakeLabel(QWidget* parent, const QString& text, const QPoint& at) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->move(at);
  label->adjustSize();
  label->show();
  return label;
}

QToolButton* TfrmMain::MakeHeaderButton(const QIcon& icon, const QString& toolTip,
                                        const QKeySequence& shortcut, int slot) {
  auto* button = new QToolButton(Panel1);
  button->setIcon(icon);
  button->setIconSize(QSize(20, 20));
  button->setToolTip(toolTip);
  button->setShortcut(shortcut);
  button->setAutoRaise(true);
  SetColor(button, QPalette::Button, kHeaderButtonFace);
  SetColor(button, QPalette::Window, kHeaderButtonFace);
  // Reached by its shortcut; the tab order stays that of the form.
  button->setFocusPolicy(Qt::NoFocus);
  const int left = kClientSize.width() - kHeaderButtonRight - kHeaderButtonSize -
                   slot * (kHeaderButtonSize + kHeaderButtonGap);
  button->setGeometry(left, kHeaderButtonTop, kHeaderButtonSize, kHeaderButtonSize);
  return button;
}

const TCommand* TfrmMain::ChosenCommand() const { return CommandOfItem(cbCommand->currentIndex()); }

const TCommand* TfrmMain::CommandOfItem(int index) const {
  if (index < 0 || index >= cbCommand->count()) return nullptr;
  return reinterpret_cast<const TCommand*>(cbCommand->itemData(index).value<quintptr>());
}

void TfrmMain::AddCommandItem(const TCommand& command) {
  cbCommand->addItem(ToQString(command.MessageName), CommandItemData(command));
}

void TfrmMain::ChooseCommand(const TCommand* command) {
  cbCommand->setCurrentIndex(command != nullptr ? cbCommand->findData(CommandItemData(*command))
                                                : -1);
}

void TfrmMain::UpdateCalc() {
  std::vector<TParamValue> values;
  values.reserve(static_cast<std::size_t>(ParamEditors.size()));
  for (const QWidget* editor : ParamEditors) values.push_back(ReadEditorValue(editor));

  // Emptied mask positions read as blanks: displayText() keeps them, text() would drop them.
  const TCalcResult result = CalcFrame(ChosenCommand(), editHost->displayText().toStdString(),
                                       editSlave->displayText().toStdString(), values);

  QStringList lines;
  for (const std::string& line : result.Lines) lines.append(ToQString(line));
  memoResult->setPlainText(lines.join(u'\n'));
  lblDescription->setText(ToQString(result.Description));
  if (result.Status) {
    lblStatus->setText(ToQString(*result.Status));
    lblStatus->adjustSize();
  }
  if (result.Outcome == TCalcOutcome::Success) LoxoneString = ToQString(result.Frame.Loxone);
  emit InputsChanged();
}

void TfrmMain::cbCommandPropertiesChange() {
  memoResult->clear();
  // The old panel goes as a whole; it is deleted once control is back in the event loop, so no
  // editor is deleted while one of its own signals might still be on the stack.
  if (QWidget* previous = sbProperties->takeWidget()) previous->deleteLater();
  ParamEditors.clear();

  const TCommand* command = ChosenCommand();
  if (command == nullptr) {
    lblDescription->setText(ToQString(kNoCommandDescription));
    memoResult->setPlainText(ToQString(kSelectCommand));
    UpdateTabOrder();
    emit InputsChanged();
    return;
  }

  auto* panel = new QWidget;
  sbProperties->setWidget(panel);
  try {
    lblDescription->setText(ToQString(command->Description));
    if (command->PropertyCount() == 0) {
      MakeLabel(panel, tr("(no parameters needed)"), QPoint(kNameLeft, kRowTop));
    }
    int top = kRowTop;
    for (std::int32_t i = 0; i < command->PropertyCount(); ++i) {
      if (QWidget* editor = MakeParamRow(panel, command->GetProperty(i), top)) {
        ParamEditors.append(editor);
      }
      top += kRowHeight;
    }
  } catch (...) {
    // A failure while building leaves the rows made so far; the calculation runs on them.
  }
  const QPoint farCorner = panel->childrenRect().bottomRight();
  panel->resize(farCorner.x() + kRowTop, farCorner.y() + kRowTop);
  UpdateTabOrder();
  UpdateCalc();
}

QWidget* TfrmMain::MakeParamRow(QWidget* panel, const TProperty& property, int top) {
  MakeLabel(panel, ToQString(property.Name), QPoint(kNameLeft, top));

  if (property.Type == kTypeInteger) {
    auto* spin = new TSpinEdit(panel);
    spin->move(kEditorLeft, top);
    spin->resize(spin->sizeHint());
    spin->SetMinValue(property.Min);
    spin->SetMaxValue(property.Max);
    spin->SetValue(property.Default);
    connect(spin, &TSpinEdit::ValueChanged, this, &TfrmMain::UpdateCalc);
    spin->show();
    MakeLabel(panel, QStringLiteral("(%1 to %2)").arg(property.Min).arg(property.Max),
              QPoint(kRangeLeft, top));
    return spin;
  }

  if (property.Type == kTypeList) {
    auto* list = new TComboBox(panel);
    list->setGeometry(kEditorLeft, top, kListWidth, list->sizeHint().height());
    for (const TOptionItem& item : ReadOptionItems(property.Options)) {
      list->addItem(ToQString(item.ValueText) + QStringLiteral(" = ") + ToQString(item.Label),
                    item.Value);
    }
    // An index outside the items leaves none chosen.
    list->setCurrentIndex(property.Default);
    connect(list, &QComboBox::currentIndexChanged, this, &TfrmMain::UpdateCalc);
    list->show();
    return list;
  }

  QMessageBox box(QMessageBox::NoIcon, tr(kApplicationTitle),
                  tr("Unknown type: ") + ToQString(property.Type), QMessageBox::Ok, this);
  box.exec();
  return nullptr;
}

TParamValue TfrmMain::ReadEditorValue(const QWidget* editor) {
  if (const auto* spin = qobject_cast<const TSpinEdit*>(editor)) return spin->Value();
  const auto* list = qobject_cast<const QComboBox*>(editor);
  if (list == nullptr || list->currentIndex() < 0) return std::nullopt;
  return list->currentData().toInt();
}

void TfrmMain::WriteEditorValue(QWidget* editor, int value) {
  if (auto* spin = qobject_cast<TSpinEdit*>(editor)) {
    spin->SetValue(value);
    return;
  }
  auto* list = qobject_cast<QComboBox*>(editor);
  if (list == nullptr) return;
  const QSignalBlocker blocker(list);
  int item = list->findData(value);
  if (item < 0) {
    // A value of none of the options still stands for its byte, so that the calculator gives the
    // same frame as the string.
    list->addItem(tr("%1 = (none of its options)").arg(value), value);
    item = list->count() - 1;
  }
  list->setCurrentIndex(item);
}

void TfrmMain::UpdateTabOrder() {
  QList<QWidget*> chain = {cbCommand};
  chain.append(ParamEditors);
  chain.append({cxButton1, cxButton2, memoResult, editHost, editSlave});
  for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TfrmMain::cxButton1Click() {
  if (frmCommandCatalog_ == nullptr) return;
  frmCommandCatalog_->Commands = &Commands;
  if (frmCommandCatalog_->exec() != kModalOk) return;

  // Rebuilds the panel only when the choice changes; the same command keeps the user's values.
  ChooseCommand(frmCommandCatalog_->FocusedCommand());
  UpdateCalc();
}

void TfrmMain::FormShow() {
  AddBuiltInCommands(Commands);
  {
    // Adding the first item would choose it; at start no command is chosen.
    const QSignalBlocker blocker(cbCommand);
    for (std::int32_t i = 0; i < Commands.Count(); ++i) AddCommandItem(Commands.Items(i));
    cbCommand->setCurrentIndex(-1);
  }
  UpdateCalc();
}

void TfrmMain::cxButton2Click() {
  QGuiApplication::clipboard()->setText(LoxoneString);
  lblStatus->setText(tr("Loxone encoded string copied to clipboard."));
  lblStatus->adjustSize();
}

void TfrmMain::btnDecodeClick() {
  if (frmDecode_ == nullptr) frmDecode_ = new TfrmDecode(Commands, this);
  if (frmDecode_->exec() != kModalOk) return;
  UseDecoded(frmDecode_->Decoded());
}

void TfrmMain::UseDecoded(const TDecodeResult& decoded) {
  if (decoded.Command == nullptr) return;
  {
    // The fields hold three bytes, which is what a frame has for each address; a string too short
    // to hold an address leaves its field as it is.
    const QSignalBlocker hostBlocker(editHost);
    const QSignalBlocker slaveBlocker(editSlave);
    if (decoded.Host) editHost->setText(ToQString(*decoded.Host));
    if (decoded.Slave) editSlave->setText(ToQString(*decoded.Slave));
  }
  // Rebuilds the panel only when the command changes, as the browser does.
  ChooseCommand(decoded.Command);
  // An editor without a byte in the string keeps its value; bytes beyond the editors are dropped.
  for (qsizetype i = 0; i < ParamEditors.size() && i < qsizetype(decoded.Values.size()); ++i) {
    WriteEditorValue(ParamEditors[i], decoded.Values[static_cast<std::size_t>(i)].value_or(0));
  }
  UpdateCalc();
}

void TfrmMain::btnTableClick() {
  // Made at the first opening and reused; it follows the inputs of this window while it lives.
  const auto inputs = [this] {
    return TTableInputs{editHost->displayText(), editSlave->displayText(), ChosenCommand()};
  };
  if (frmTable_ == nullptr) {
    frmTable_ = new TfrmTable(Commands, this);
    connect(this, &TfrmMain::InputsChanged, frmTable_,
            [this, inputs] { frmTable_->FollowMain(inputs()); });
  }
  frmTable_->Open(inputs());
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}
