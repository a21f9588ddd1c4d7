#include "ui/TfrmMain.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/FrameCalc.h"
#include "calc/FrameDecode.h"
#include "calc/ResultText.h"
#include "catalog/BuiltInCommands.h"
#include "catalog/OptionList.h"
#include "ui/AppInfo.h"
#include "ui/CommandItems.h"
#include "ui/Fonts.h"
#include "ui/HeaderIcons.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/TAddressEdit.h"
#include "ui/THeaderButton.h"
#include "ui/TSpinEdit.h"
#include "ui/TfrmCommandCatalog.h"
#include "ui/TfrmDecode.h"
#include "ui/TfrmHelp.h"
#include "ui/TfrmSerial.h"
#include "ui/TfrmTable.h"
#include "ui/WindowPlacement.h"

namespace {

// Where every control of the window stands in its client area, left, top, width and height, for
// the form's font at 96 dpi. A height of 0 keeps the control's own height; a label takes the size
// of its text.
constexpr QSize kClientSize(915, 479);
constexpr int kHeaderHeight = 68;
constexpr QPoint kHeaderImageAt(0, 4);
// Where the line below the brand in the header image stands in the image: its left end and its
// baseline, and the height and colour of its letters, as the picture's brand has them
// (data/make-artwork.sh).
constexpr QPoint kSubtitleAt(66, 47);
constexpr int kSubtitlePixels = 13;
constexpr QColor kSubtitleColor(176, 182, 188);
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
// The reasons beside the fields start a little right of them and end where the result area ends.
constexpr int kReasonGap = 8;
constexpr int kReasonRight = kResultPlace.left() + kResultPlace.width();

// Stacked for a narrow screen: the description's lines (the longest built-in description has
// five), the gap between the stacked parts, and the result area's longest line, SET_CHANNEL_MODE's
// Loxone string of 15 bytes after its label, in characters, which the result font shrinks to fit,
// down to a smallest size in pixels.
constexpr int kStackedDescriptionLines = 6;
constexpr int kStackedGap = 6;
constexpr int kWidestResultLine = static_cast<int>(kLabelWidth) + 1 + 15 * 4;
constexpr int kSmallestResultPixels = 9;

// Parameter rows: one every 28 pixels from the top of the panel, name, editor and range label
// at fixed columns.
constexpr int kRowTop = 7;
constexpr int kRowHeight = 28;
constexpr int kNameLeft = 5;
constexpr int kEditorLeft = 140;
constexpr int kRangeLeft = 270;
constexpr int kListWidth = 250;

// The logical resolution the layout is made for; a larger one makes the font larger in pixels.
constexpr double kLayoutDpi = 96.0;
// The smallest size of a window that scrolls because the screen is too small for it.
constexpr QSize kSmallestScrollingSize(320, 240);

// The small buttons of the header band: square, vertically centred above the bevel, the
// rightmost one as far from the right edge as the controls are from the left.
constexpr int kHeaderButtonSize = 28;
constexpr int kHeaderIconSize = 20;
constexpr int kHeaderButtonRight = 14;
constexpr int kHeaderButtonGap = 6;
// The face of a header button under the mouse or pressed: a dark grey that the glyph shows on.
constexpr QColor kHeaderButtonFace(72, 72, 72);

// The copy button's face and, whatever the palette, its caption: black on the light green
// (contrast 16:1). While there is nothing to copy it looks as the palette's other disabled
// buttons do.
constexpr QColor kCopyButtonColor(128, 255, 128);
constexpr QColor kCopyButtonText(0, 0, 0);

// The data role that marks the item a list gets for a value of none of its options.
constexpr int kExtraItemRole = Qt::UserRole + 1;

// How far a place may move to put its edges where the screen shows them.
constexpr int kMostSnapped = 3;
constexpr qreal kSnapTolerance = 1e-6;

// The share of a device pixel by which "logical" at the device pixel ratio "ratio" lies past the
// start of its device pixel, from 0 to 1.
qreal DevicePixelOffset(int logical, qreal ratio) {
  const qreal device = logical * ratio;
  return device - std::floor(device + kSnapTolerance);
}

// Returns the whole number nearest to "value", within kMostSnapped, that the device pixel ratio
// "ratio" maps to a whole number of device pixels, or "value" itself when there is none.
int SnapToDevicePixel(int value, qreal ratio) {
  for (int distance = 0; distance <= kMostSnapped; ++distance) {
    for (const int candidate : {value - distance, value + distance}) {
      if (DevicePixelOffset(candidate, ratio) < kSnapTolerance) return candidate;
    }
  }
  return value;
}

// Returns the edge nearest to "edge", within kMostSnapped, at which a frame line shows at the
// device pixel ratio "ratio". At a ratio such as 1.25 or 1.5 the styles draw a frame's line of one
// logical pixel into the device pixel where it starts, and the widget's clip drops that pixel when
// the line starts in its second half: the line vanishes. "far" is true for a right or bottom edge,
// whose line lies in the logical pixel before it.
int SnapFrameEdge(int edge, qreal ratio, bool far) {
  const int line = far ? 1 : 0;
  for (int distance = 0; distance <= kMostSnapped; ++distance) {
    for (const int candidate : {edge - distance, edge + distance}) {
      if (DevicePixelOffset(candidate - line, ratio) < 0.5 - kSnapTolerance) return candidate;
    }
  }
  return edge;
}

// Sets the colour of "role" in the palette of "widget".
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
}

// The range of the number parameter "property" beside its editor: "(1 to 127)".
QString RangeText(const TProperty& property) {
  return TfrmMain::tr("(%1 to %2)").arg(property.Min).arg(property.Max);
}

// Removes the items that "list" got for a value of none of its options; the chosen one stays when
// "keepChosen" is true.
void RemoveExtraItems(QComboBox* list, bool keepChosen) {
  for (int i = list->count() - 1; i >= 0; --i) {
    const bool chosen = keepChosen && i == list->currentIndex();
    if (!chosen && list->itemData(i, kExtraItemRole).toBool()) list->removeItem(i);
  }
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
  setFont(FormFont());
  layoutScale_ = std::max(1.0, screen()->logicalDotsPerInchY() / kLayoutDpi);
  MakeHeaderBand();
  MakeBody();
  MakeInputs();
  MakeResultArea();
  // A screen narrower than the layout gets its parts stacked rather than a sideways scroll.
  const int room = ScreenRoom(this).width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (screen() != nullptr && client_->width() > room) StackForWidth(room);
  MakeCopyActions();
  UpdateTabOrder();
  // The first control of the tab order has the focus when the window opens.
  cbCommand->setFocus();

  // Connected only now, so that the initial texts above run no calculation.
  connect(editHost, &QLineEdit::textChanged, this, &TfrmMain::UpdateCalc);
  connect(editSlave, &QLineEdit::textChanged, this, &TfrmMain::UpdateCalc);
  connect(editHost, &TAddressEdit::PasteRefused, this,
          [this] { ShowAddressReason(editHost, lblHostReason, TCalcInput::Host); });
  connect(editSlave, &TAddressEdit::PasteRefused, this,
          [this] { ShowAddressReason(editSlave, lblSlaveReason, TCalcInput::Slave); });
  connect(cbCommand, &QComboBox::currentIndexChanged, this, &TfrmMain::cbCommandPropertiesChange);
  connect(cxButton1, &QPushButton::clicked, this, &TfrmMain::cxButton1Click);
  connect(cxButton2, &QPushButton::clicked, this, &TfrmMain::cxButton2Click);
  connect(btnDecode, &QToolButton::clicked, this, &TfrmMain::btnDecodeClick);
  connect(btnTable, &QToolButton::clicked, this, &TfrmMain::btnTableClick);
  connect(btnSerial, &QToolButton::clicked, this, &TfrmMain::btnSerialClick);
  connect(btnHelp, &QToolButton::clicked, this, &TfrmMain::btnHelpClick);

  FitToScreen();
  setWindowFlags(WindowFlagsForSize());
  setGeometry(
      QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
  setWindowTitle(ApplicationTitle());
}

int TfrmMain::Scaled(int value) const {
  return static_cast<int>(std::lround(value * layoutScale_));
}

int TfrmMain::HeaderHeight() const {
  return SnapToDevicePixel(Scaled(kHeaderHeight), screen()->devicePixelRatio());
}

QPoint TfrmMain::BodyPoint(const QPoint& at) const {
  const qreal ratio = screen()->devicePixelRatio();
  return {SnapFrameEdge(Scaled(at.x()), ratio, false),
          SnapFrameEdge(Scaled(at.y()), ratio, false) - HeaderHeight()};
}

QRect TfrmMain::BodyRect(const QRect& place) const {
  const qreal ratio = screen()->devicePixelRatio();
  const QPoint topLeft = BodyPoint(place.topLeft());
  const int right = SnapFrameEdge(Scaled(place.left() + place.width()), ratio, true);
  const int bottom = SnapFrameEdge(Scaled(place.top() + place.height()), ratio, true);
  return {topLeft, QPoint(right - 1, bottom - HeaderHeight() - 1)};
}

void TfrmMain::Place(QWidget* control, const QRect& place) const {
  QRect rect = BodyRect(place);
  if (place.height() <= 0) {
    const int bottom = SnapFrameEdge(rect.top() + HeaderHeight() + control->sizeHint().height(),
                                     screen()->devicePixelRatio(), true);
    rect.setBottom(bottom - HeaderHeight() - 1);
  }
  control->setGeometry(rect);
}

void TfrmMain::FitToScreen() {
  const QSize layout(client_->width(), HeaderHeight() + client_->height());
  const QSize room = ScreenRoom(this);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const bool tooWide = layout.width() > room.width();
  const bool tooHigh = layout.height() + (tooWide ? bar : 0) > room.height();
  fitsScreen_ = !tooWide && !tooHigh;
  if (fitsScreen_) {
    setFixedSize(layout);
  } else {
    // The body scrolls: the window may be resized up to the size that shows everything.
    const QSize whole = layout + QSize(tooHigh ? bar : 0, tooWide ? bar : 0);
    setMinimumSize(kSmallestScrollingSize.boundedTo(whole));
    setMaximumSize(whole);
    resize(whole.boundedTo(room));
  }
  // A window not shown yet gets its resize event only when it shows.
  LayOutBands();
}

Qt::WindowFlags TfrmMain::WindowFlagsForSize() const {
  // A window of a fixed size offers no maximise button; one that scrolls grows to show more.
  return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
         (fitsScreen_ ? Qt::WindowFlags() : Qt::WindowMaximizeButtonHint);
}

void TfrmMain::FitToFrame() {
  if (fitsScreen_ || frameFitted_ || !IsFramed(this)) return;
  frameFitted_ = true;
  FitToScreen();
  // Whole within its real frame, the window no longer offers to be maximised; told to the window
  // system directly, since setWindowFlags() would hide the shown window.
  if (fitsScreen_ && windowHandle() != nullptr) {
    overrideWindowFlags(WindowFlagsForSize());
    windowHandle()->setFlags(windowFlags());
  }
  KeepOnScreen(this);
}

QSize TfrmMain::LeastClientSize() const {
  // The result area and the copy button with the gap the layout has around them, below the
  // header band; a sideways scroll bar below them where the body is wider than the window.
  const int gap = Scaled(kStackedGap);
  int high =
      HeaderHeight() + cxButton2->geometry().bottom() - memoResult->geometry().top() + 1 + 2 * gap;
  if (client_->width() > width()) high += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // No narrower than the body with a scroll bar beside it, so that nothing of the result area is
  // cut at the right; a window already narrower keeps its width.
  const int wide = client_->width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return {fitsScreen_ ? width() : std::min(width(), wide), std::min(high, height())};
}

void TfrmMain::ResizeForBeside(const QSize& client) {
  if (fitsScreen_) {
    // Made lower on purpose: the body scrolls, beside a scroll bar of its own, and stays so when
    // the window manager frames the window.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize whole = size() + QSize(bar, 0);
    fitsScreen_ = false;
    frameFitted_ = true;
    setMinimumSize(kSmallestScrollingSize.boundedTo(whole));
    setMaximumSize(whole);
    if (windowHandle() != nullptr) {
      overrideWindowFlags(WindowFlagsForSize());
      windowHandle()->setFlags(windowFlags());
    }
    resize(whole.width(), client.height());
    KeepOnScreen(this);
  } else {
    resize(client);
  }
  // Once the window has its new height, which a window manager may give it a moment later.
  resultInSightHeight_ = client.height();
  if (height() == resultInSightHeight_) ShowResultInSight();
}

void TfrmMain::ShowResultInSight() {
  resultInSightHeight_ = -1;
  // The copy button at the bottom, the result area above it.
  body_->verticalScrollBar()->setValue(cxButton2->geometry().bottom() + Scaled(kStackedGap) -
                                       body_->viewport()->height() + 1);
}

void TfrmMain::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FitToFrame();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memoResult && event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) memoResult->selectAll();
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A window manager activates a window once it has framed it.
  if (event->type() == QEvent::ActivationChange) FitToFrame();
}

void TfrmMain::LayOutBands() {
  const int header = HeaderHeight();
  Panel1->setGeometry(0, 0, width(), header);
  bevel_->setGeometry(0, header - Scaled(2), width(), Scaled(2));
  const int size = Scaled(kHeaderButtonSize);
  const int top = (header - Scaled(2) - size) / 2;
  for (qsizetype slot = 0; slot < headerButtons_.size(); ++slot) {
    const int left = width() - Scaled(kHeaderButtonRight) - size -
                     static_cast<int>(slot) * (size + Scaled(kHeaderButtonGap));
    headerButtons_[slot]->setGeometry(left, top, size, size);
  }
  body_->setGeometry(0, header, width(), height() - header);
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutBands();
  if (height() == resultInSightHeight_) ShowResultInSight();
}

void TfrmMain::MakeHeaderBand() {
  Panel1 = new QFrame(this);
  Panel1->setAutoFillBackground(true);
  SetColor(Panel1, QPalette::Window, Qt::black);
  bevel_ = new QFrame(Panel1);
  bevel_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  Image1 = new QLabel(Panel1);
  QPixmap picture(QStringLiteral(":/brelvik/header.png"));
  if (layoutScale_ > 1.0) {
    picture = picture.scaled(picture.size() * layoutScale_, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
  }
  Image1->setPixmap(picture);
  Image1->move(Scaled(kHeaderImageAt.x()), Scaled(kHeaderImageAt.y()));
  Image1->adjustSize();
  // What the program is, in the window's language, below the brand in the picture.
  lblSubtitle = new QLabel(ToolName(), Image1);
  lblSubtitle->setTextFormat(Qt::PlainText);
  QFont subtitleFont = lblSubtitle->font();
  subtitleFont.setPixelSize(Scaled(kSubtitlePixels));
  lblSubtitle->setFont(subtitleFont);
  SetColor(lblSubtitle, QPalette::WindowText, kSubtitleColor);
  lblSubtitle->adjustSize();
  lblSubtitle->move(Scaled(kSubtitleAt.x()),
                    Scaled(kSubtitleAt.y()) - QFontMetrics(subtitleFont).ascent());
  btnDecode = MakeHeaderButton(CheckStringIcon(), tr("Check a Loxone string"),
                               QKeySequence(Qt::CTRL | Qt::Key_D), 0);
  btnTable = MakeHeaderButton(TableIcon(), tr("Strings for all channels"),
                              QKeySequence(Qt::CTRL | Qt::Key_T), 1);
  btnSerial = MakeHeaderButton(SerialPortIcon(), tr("Serial port: send and listen"),
                               QKeySequence(Qt::CTRL | Qt::Key_R), 3);
  btnHelp = MakeHeaderButton(HelpIcon(), tr("Help and About"), QKeySequence(Qt::Key_F1), 2);
}

void TfrmMain::MakeBody() {
  body_ = new QScrollArea(this);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setFocusPolicy(Qt::NoFocus);
  client_ = new QWidget;
  client_->resize(Scaled(kClientSize.width()), Scaled(kClientSize.height()) - HeaderHeight());
  body_->setWidget(client_);
}

void TfrmMain::MakeInputs() {
  const QString addressRule =
      tr("Three bytes as pairs of hexadecimal digits, most significant first.") + u' ' +
      TAddressEdit::PasteRule();
  cxLabel5 = MakeLabel(client_, tr("&Host"), BodyPoint(kHostLabelAt));
  editHost = new TAddressEdit(client_);
  cxLabel5->setBuddy(editHost);
  Place(editHost, kHostPlace);
  editHost->setText(ToQString(kDefaultHost));
  editHost->setToolTip(tr("The host address that the frame carries (%1 at the start).")
                           .arg(ToQString(kDefaultHost)) +
                       u'\n' + addressRule);
  lblHostReason = MakeReasonLabel(editHost, 1);

  cxLabel4 = MakeLabel(client_, tr("&Slave"), BodyPoint(kSlaveLabelAt));
  editSlave = new TAddressEdit(client_);
  cxLabel4->setBuddy(editSlave);
  Place(editSlave, kSlavePlace);
  editSlave->setText(ToQString(kDefaultSlave));
  editSlave->setToolTip(tr("The address of the transmitter that is to carry out the command "
                           "(%1 at the start).")
                            .arg(ToQString(kDefaultSlave)) +
                        u'\n' + addressRule);
  lblSlaveReason = MakeReasonLabel(editSlave, 1);

  cxLabel3 = MakeLabel(client_, tr("&Command"), BodyPoint(kCommandLabelAt));
  cbCommand = new TComboBox(client_);
  cxLabel3->setBuddy(cbCommand);
  Place(cbCommand, kCommandPlace);
  cbCommand->setMaxVisibleItems(30);
  cbCommand->setToolTip(
      tr("The command to send. Type its first letters to choose it, or "
         "choose it with \"...\" from the commands grouped by category."));

  cxButton1 = new QPushButton(tr("..."), client_);
  cxButton1->setAccessibleName(tr("Choose from all commands"));
  Place(cxButton1, kBrowseButtonPlace);
  cxButton1->setToolTip(
      tr("Choose the command from all commands, grouped by category, with "
         "their descriptions."));
  // Two lines: the reason names the parameter and the command.
  lblCommandReason = MakeReasonLabel(cxButton1, 2);

  cxLabel1 = MakeLabel(client_, tr("Description"), BodyPoint(kDescriptionLabelAt));
  lblDescription = new QLabel(ToQString(kNoCommandDescription), client_);
  Place(lblDescription, kDescriptionPlace);
  lblDescription->setFrameStyle(QFrame::Box | QFrame::Plain);
  lblDescription->setTextFormat(Qt::PlainText);
  lblDescription->setWordWrap(true);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  cxLabel2 = MakeLabel(client_, tr("Parameters"), BodyPoint(kParametersLabelAt));
  sbProperties = new QScrollArea(client_);
  Place(sbProperties, kParametersPlace);
  sbProperties->setFocusPolicy(Qt::NoFocus);
}

void TfrmMain::MakeResultArea() {
  memoResult = new QPlainTextEdit(client_);
  memoResult->setAccessibleName(tr("Result"));
  Place(memoResult, kResultPlace);
  memoResult->setReadOnly(true);
  // A text cursor shows where the focus is, and the keyboard selects as the mouse does; reached
  // with Tab, the whole result is selected, as in a text field.
  memoResult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  memoResult->setCursorWidth(2);
  memoResult->installEventFilter(this);
  memoResult->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont resultFont = ResultFont();
  if (layoutScale_ > 1.0) resultFont.setPixelSize(Scaled(resultFont.pixelSize()));
  memoResult->setFont(resultFont);
  memoResult->document()->setDocumentMargin(2);
  memoResult->setTabChangesFocus(true);
  memoResult->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(memoResult, &QWidget::customContextMenuRequested, this, &TfrmMain::ShowResultMenu);
  memoResult->setToolTip(
      tr("The frame of the command: raw data, every byte inverted (actual data), the checksum, "
         "the data to send and the Loxone string.\nA right click copies the Loxone string or "
         "the data to send."));

  cxButton2 = new TColorButton(tr("Copy Loxone string"), client_);
  Place(cxButton2, kCopyButtonPlace);
  QPalette copyColours = cxButton2->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    copyColours.setColor(group, QPalette::Button, kCopyButtonColor);
    copyColours.setColor(group, QPalette::ButtonText, kCopyButtonText);
  }
  cxButton2->setPalette(copyColours);

  lblStatus = MakeLabel(client_, QString(), BodyPoint(kStatusAt));
  FitCopyButton();

  // Subdued beside the status line, yet readable, level with the copy button and ending where the
  // result area ends.
  cxLabel6 = new QLabel(VersionText(), client_);
  SetColor(cxLabel6, QPalette::WindowText, SecondaryTextColor(cxLabel6->palette()));
  cxLabel6->setAlignment(Qt::AlignRight);
  cxLabel6->adjustSize();
  const QRect copy = cxButton2->geometry();
  cxLabel6->move(Scaled(kReasonRight) - cxLabel6->width(),
                 copy.center().y() - cxLabel6->height() / 2);
}

void TfrmMain::MakeCopyActions() {
  actCopyLoxone = new QAction(tr("Copy Loxone string"), this);
  actCopyLoxone->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  connect(actCopyLoxone, &QAction::triggered, this, &TfrmMain::cxButton2Click);
  actCopyDataToSend = new QAction(tr("Copy data to send"), this);
  actCopyDataToSend->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
  connect(actCopyDataToSend, &QAction::triggered, this, &TfrmMain::CopyDataToSend);
  // Their shortcuts work anywhere in the window.
  addActions({actCopyLoxone, actCopyDataToSend});
  ShowCopyState(TCalcOutcome::NoCommand);
}

void TfrmMain::StackForWidth(int width) {
  // In the layout's units: the description as high as the longest built-in one needs, the
  // parameters below it, both as wide as the window allows, then the result area, the copy button
  // and the lines beside it.
  const int wide = static_cast<int>(width / layoutScale_);
  const int right = wide - kResultPlace.left();
  const int fieldsLeft = kDescriptionPlace.left();
  const int lines = static_cast<int>(
      std::ceil((lblDescription->fontMetrics().lineSpacing() * kStackedDescriptionLines +
                 2 * lblDescription->frameWidth() + 2) /
                layoutScale_));
  Place(lblDescription, QRect(fieldsLeft, kDescriptionPlace.top(), right - fieldsLeft, lines));
  int top = kDescriptionPlace.top() + lines + kStackedGap;
  cxLabel2->move(BodyPoint(QPoint(kDescriptionLabelAt.x(), top)));
  Place(sbProperties, QRect(fieldsLeft, top, right - fieldsLeft, kParametersPlace.height()));
  top += kParametersPlace.height() + kStackedGap;
  Place(memoResult,
        QRect(kResultPlace.left(), top, right - kResultPlace.left(), kResultPlace.height()));
  top += kResultPlace.height() + (kCopyButtonPlace.top() - kResultPlace.bottom() - 1);
  Place(cxButton2,
        QRect(kCopyButtonPlace.left(), top, kCopyButtonPlace.width(), kCopyButtonPlace.height()));
  lblStatus->move(BodyPoint(QPoint(kStatusAt.x(), top + kStatusAt.y() - kCopyButtonPlace.top())));
  FitCopyButton();
  cxLabel6->move(Scaled(right) - cxLabel6->width(),
                 cxButton2->geometry().center().y() - cxLabel6->height() / 2);
  for (QLabel* reason : {lblHostReason, lblSlaveReason, lblCommandReason}) {
    reason->resize(Scaled(right) - reason->x(), reason->height());
  }
  client_->resize(Scaled(wide), Scaled(top + kCopyButtonPlace.height() +
                                       (kClientSize.height() - kCopyButtonPlace.top() -
                                        kCopyButtonPlace.height())) -
                                    HeaderHeight());
  // The longest result line whole: the result font no larger than fits it.
  QFont font = memoResult->font();
  const int room = memoResult->width() - 2 * memoResult->frameWidth() -
                   2 * static_cast<int>(memoResult->document()->documentMargin()) -
                   memoResult->verticalScrollBar()->sizeHint().width();
  while (font.pixelSize() > kSmallestResultPixels &&
         QFontMetricsF(font).horizontalAdvance(QString(kWidestResultLine, u'F')) > room) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  memoResult->setFont(font);
}

void TfrmMain::FitCopyButton() {
  QStyleOptionButton option;
  option.initFrom(cxButton2);
  option.text = cxButton2->text();
  const QRect contents =
      cxButton2->style()->subElementRect(QStyle::SE_PushButtonContents, &option, cxButton2);
  const int missing =
      cxButton2->fontMetrics().horizontalAdvance(cxButton2->text()) - contents.width();
  if (missing <= 0) return;
  cxButton2->resize(cxButton2->width() + missing, cxButton2->height());
  const int gap = Scaled(kStatusAt.x() - (kCopyButtonPlace.left() + kCopyButtonPlace.width()));
  lblStatus->move(cxButton2->geometry().right() + 1 + gap, lblStatus->y());
}

QLabel* TfrmMain::MakeReasonLabel(const QWidget* field, int lines) {
  auto* label = new QLabel(client_);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(lines > 1);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const QRect beside = field->geometry();
  const int left = beside.right() + 1 + Scaled(kReasonGap);
  const int height = lines * label->fontMetrics().lineSpacing() + 2;
  label->setGeometry(left, beside.center().y() - height / 2, Scaled(kReasonRight) - left, height);
  label->hide();
  return label;
}

TfrmMain::~TfrmMain() {
  // The windows that show the commands go before the commands do; the serial port window stops
  // its worker first, while the table it sends for still stands.
  delete frmSerial_;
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

QToolButton* TfrmMain::MakeHeaderButton(const QIcon& icon, const QString& name,
                                        const QKeySequence& shortcut, int slot) {
  auto* button = new THeaderButton(icon, name, shortcut, Panel1);
  button->setIconSize(QSize(Scaled(kHeaderIconSize), Scaled(kHeaderIconSize)));
  SetColor(button, QPalette::Button, kHeaderButtonFace);
  SetColor(button, QPalette::Window, kHeaderButtonFace);
  // Placed by LayOutBands, "slot" places from the right end of the band.
  headerButtons_.insert(std::min<qsizetype>(slot, headerButtons_.size()), button);
  return button;
}

const TCommand* TfrmMain::ChosenCommand() const { return CommandOfItem(cbCommand->currentIndex()); }

const TCommand* TfrmMain::CommandOfItem(int index) const {
  return ::CommandOfItem(*cbCommand, index);
}

void TfrmMain::AddCommandItem(const TCommand& command) {
  cbCommand->addItem(ToQString(command.MessageName), CommandItemData(&command));
}

void TfrmMain::ChooseCommand(const TCommand* command) {
  cbCommand->setCurrentIndex(command != nullptr ? ItemOfCommand(*cbCommand, command) : -1);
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
  // The status of a failure, in the window's words; an empty one clears the line.
  if (result.Status) {
    ShowStatus(result.Status->empty() ? QString() : tr("Error while encoding command."),
               TStatusKind::Error);
  }
  // What the copies take is what the result area shows, and nothing while it shows no frame.
  const bool framed = result.Outcome == TCalcOutcome::Success;
  LoxoneString = framed ? ToQString(result.Frame.Loxone) : QString();
  DataToSend = framed ? ToQString(result.Frame.DataToSend) : QString();
  bytesToSend_ = framed ? result.Bytes : std::vector<std::uint8_t>();
  outcome_ = result.Outcome;
  ShowCopyState(result.Outcome);
  ShowFieldReasons(result);
  emit InputsChanged();
}

void TfrmMain::ShowStatus(const QString& text, TStatusKind kind) {
  lblStatus->setText(text);
  SetStatusTextColor(lblStatus, kind);
  lblStatus->adjustSize();
}

void TfrmMain::ShowCopyState(TCalcOutcome outcome) {
  const TNoFrame noFrame = NoFrameOf(outcome);
  const bool framed = noFrame == TNoFrame::None;
  cxButton2->setEnabled(framed);
  actCopyLoxone->setEnabled(framed);
  actCopyDataToSend->setEnabled(framed);
  if (framed) {
    cxButton2->setToolTip(
        tr("Copies the Loxone string shown above to the clipboard (%1).\nPaste it as the "
           "command of the RS485 actuator in the Loxone Config. It already ends with its "
           "checksum: the RS485 extension's own checksum option stays off.")
            .arg(actCopyLoxone->shortcut().toString(QKeySequence::NativeText)));
  } else if (noFrame == TNoFrame::NoCommand) {
    cxButton2->setToolTip(tr("Nothing to copy yet: choose a command first."));
  } else {
    cxButton2->setToolTip(
        tr("Nothing to copy: the settings cannot be encoded. The marked field says why."));
  }
}

void TfrmMain::ShowReason(QWidget* field, QLabel* label, TStatusKind kind, const QString& text) {
  MarkField(field, kind, !text.isEmpty());
  label->setText(text);
  label->setToolTip(text);
  if (!text.isEmpty()) SetStatusTextColor(label, kind);
  label->setVisible(!text.isEmpty());
}

void TfrmMain::ShowAddressReason(TAddressEdit* field, QLabel* label, TCalcInput input) {
  // Read as the calculation reads it, whether or not a command is chosen.
  const TAddressBytes read = ReadAddress(field->displayText().toStdString(), input);
  if (read.Error) {
    ShowReason(field, label, TStatusKind::Error, CalcFaultText(*read.Error));
    return;
  }
  // A paste the field did not take, until the field changes.
  if (!field->PasteRefusal().isEmpty()) {
    ShowReason(field, label, TStatusKind::Warning, field->PasteRefusal());
    return;
  }
  // The frame is made as typed; the field says that it differs from the frame layout.
  ShowReason(field, label, TStatusKind::Warning, AddressSizeText(read.Bytes.size()));
}

void TfrmMain::ShowFieldReasons(const TCalcResult& result) {
  ShowAddressReason(editHost, lblHostReason, TCalcInput::Host);
  ShowAddressReason(editSlave, lblSlaveReason, TCalcInput::Slave);

  // A parameter editor or the command's own codes at fault, named beside the command row.
  QWidget* atFault = nullptr;
  QString reason;
  const TCommand* command = ChosenCommand();
  if (result.Outcome == TCalcOutcome::Failure && command != nullptr) {
    const TCalcError& error = result.Error;
    if (error.Input == TCalcInput::Parameter) {
      atFault = ParamEditors.value(error.Parameter);
    } else if (error.Input == TCalcInput::MessageCode || error.Input == TCalcInput::LengthCode) {
      atFault = cbCommand;
    }
    if (atFault != nullptr) {
      reason = CalcErrorText(*command, editHost->displayText().toStdString(),
                             editSlave->displayText().toStdString(), error);
    }
  }
  for (qsizetype i = 0; i < ParamEditors.size(); ++i) {
    if (ParamEditors[i] == atFault) {
      MarkField(ParamEditors[i], TStatusKind::Error, true);
    } else {
      MarkField(ParamEditors[i], TStatusKind::Error, false);
      ShowValueNote(i);
    }
  }
  MarkField(cbCommand, TStatusKind::Error, atFault == cbCommand);
  ShowReason(atFault != nullptr ? atFault : cbCommand, lblCommandReason, TStatusKind::Error,
             reason);
}

void TfrmMain::ShowResultMenu(const QPoint& at) {
  QMenu* menu = memoResult->createStandardContextMenu(at);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addSeparator();
  menu->addAction(actCopyLoxone);
  menu->addAction(actCopyDataToSend);
  menu->popup(memoResult->viewport()->mapToGlobal(at));
}

void TfrmMain::cbCommandPropertiesChange() {
  memoResult->clear();
  // The old panel goes as a whole; it is deleted once control is back in the event loop, so no
  // editor is deleted while one of its own signals might still be on the stack.
  if (QWidget* previous = sbProperties->takeWidget()) previous->deleteLater();
  ParamEditors.clear();
  ParamRanges.clear();
  paramProperties_.clear();

  const TCommand* command = ChosenCommand();
  if (command == nullptr) {
    UpdateTabOrder();
    UpdateCalc();
    return;
  }

  auto* panel = new QWidget;
  sbProperties->setWidget(panel);
  try {
    lblDescription->setText(ToQString(command->Description));
    if (command->PropertyCount() == 0) {
      MakeLabel(panel, tr("(no parameters needed)"), QPoint(Scaled(kNameLeft), Scaled(kRowTop)));
    }
    int top = kRowTop;
    for (std::int32_t i = 0; i < command->PropertyCount(); ++i) {
      MakeParamRow(panel, command->GetProperty(i), top);
      top += kRowHeight;
    }
  } catch (...) {
    // A failure while building leaves the rows made so far; the calculation runs on them.
  }
  // At least as wide as the panel's view, so that a note beside an editor that grows later stays
  // whole.
  const QPoint farCorner = panel->childrenRect().bottomRight();
  panel->resize(std::max(farCorner.x() + Scaled(kRowTop), sbProperties->viewport()->width()),
                farCorner.y() + Scaled(kRowTop));
  UpdateTabOrder();
  UpdateCalc();
}

void TfrmMain::MakeParamRow(QWidget* panel, const TProperty& property, int layoutTop) {
  const int top = Scaled(layoutTop);
  // The parameter's name, which screen readers say for its editor too.
  QLabel* name = MakeLabel(panel, ToQString(property.Name), QPoint(Scaled(kNameLeft), top));

  if (property.Type == kTypeInteger) {
    auto* spin = new TSpinEdit(panel);
    spin->move(Scaled(kEditorLeft), top);
    spin->resize(spin->sizeHint());
    spin->SetMinValue(property.Min);
    spin->SetMaxValue(property.Max);
    spin->SetValue(property.Default);
    name->setBuddy(spin);
    connect(spin, &TSpinEdit::ValueChanged, this, &TfrmMain::UpdateCalc);
    const qsizetype index = ParamEditors.size();
    connect(spin, &TSpinEdit::TextShown, this, [this, index] { ShowValueNote(index); });
    spin->show();
    ParamEditors.append(spin);
    ParamRanges.append(MakeLabel(panel, RangeText(property), QPoint(Scaled(kRangeLeft), top)));
    paramProperties_.append(&property);
    return;
  }

  if (property.Type == kTypeList) {
    auto* list = new TComboBox(panel);
    list->setGeometry(Scaled(kEditorLeft), top, Scaled(kListWidth), list->sizeHint().height());
    for (const TOptionItem& item : ReadOptionItems(property.Options)) {
      list->addItem(ToQString(item.ValueText) + QStringLiteral(" = ") + ToQString(item.Label),
                    item.Value);
    }
    // An index outside the items leaves none chosen.
    list->setCurrentIndex(property.Default);
    name->setBuddy(list);
    connect(list, &QComboBox::currentIndexChanged, this, &TfrmMain::UpdateCalc);
    // An item made for a value of none of the options goes once another item is chosen.
    connect(list, &QComboBox::currentIndexChanged, list, [list] { RemoveExtraItems(list, true); });
    list->show();
    ParamEditors.append(list);
    ParamRanges.append(nullptr);
    paramProperties_.append(&property);
    return;
  }

  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(),
                  tr("Unknown type: ") + ToQString(property.Type), QMessageBox::Ok, this);
  box.exec();
}

void TfrmMain::ShowValueNote(qsizetype index) {
  auto* spin = qobject_cast<TSpinEdit*>(ParamEditors.value(index));
  QLabel* range = ParamRanges.value(index);
  if (spin == nullptr || range == nullptr) return;
  const TProperty& property = *paramProperties_[index];
  QString note;
  QString why;
  if (spin->ShowsOtherValue()) {
    note = tr("%1 is used (%2 to %3)").arg(spin->Value()).arg(property.Min).arg(property.Max);
    why = tr("The number typed lies outside %1 to %2: the frame takes %3, which the field shows "
             "once the typing ends.")
              .arg(property.Min)
              .arg(property.Max)
              .arg(spin->Value());
  } else if (!spin->IsWithinBounds()) {
    note = tr("%1 lies outside %2 to %3").arg(spin->Value()).arg(property.Min).arg(property.Max);
    why = tr("The check window warns of this string: %1. It is sent as shown until another value "
             "is chosen.")
              .arg(ValueWarning(property, spin->Value()));
  }
  const bool noted = !note.isEmpty();
  MarkField(spin, TStatusKind::Warning, noted);
  range->setText(noted ? note : RangeText(property));
  range->setToolTip(why);
  if (noted) {
    SetStatusTextColor(range, TStatusKind::Warning);
  } else {
    range->setPalette(QPalette());
  }
  range->adjustSize();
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
  // The item of an earlier value goes; the list offers only its options and the value it shows.
  RemoveExtraItems(list, false);
  int item = list->findData(value);
  if (item < 0) {
    // A value of none of the options still stands for its byte, so that the calculator gives the
    // same frame as the string.
    list->addItem(tr("%1 = (none of its options)").arg(value), value);
    item = list->count() - 1;
    list->setItemData(item, true, kExtraItemRole);
  }
  list->setCurrentIndex(item);
}

void TfrmMain::UpdateTabOrder() {
  QList<QWidget*> chain = {cbCommand};
  chain.append(ParamEditors);
  chain.append({cxButton1, cxButton2, memoResult, editHost, editSlave});
  // Then the header band's buttons, from the left.
  for (qsizetype slot = headerButtons_.size() - 1; slot >= 0; --slot) {
    chain.append(headerButtons_[slot]);
  }
  for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TfrmMain::cxButton1Click() {
  if (frmCommandCatalog_ == nullptr) frmCommandCatalog_ = new TfrmCommandCatalog(this);
  frmCommandCatalog_->Commands = &Commands;
  frmCommandCatalog_->Chosen = ChosenCommand();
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
  // Only what the result area shows: without a frame the clipboard keeps what it holds.
  if (LoxoneString.isEmpty()) return;
  QGuiApplication::clipboard()->setText(LoxoneString);
  ShowCopied(tr("Loxone encoded string copied to clipboard."));
}

void TfrmMain::CopyDataToSend() {
  if (DataToSend.isEmpty()) return;
  QGuiApplication::clipboard()->setText(DataToSend);
  ShowCopied(tr("Data to send copied to clipboard."));
}

void TfrmMain::ShowCopied(const QString& copied) {
  // Encoded as typed, and copied: but the transmitter reads no frame of such an address.
  const std::optional<TAddressSize> wrong = CheckAddressSizes(
      editHost->displayText().toStdString(), editSlave->displayText().toStdString());
  if (!wrong) {
    ShowStatus(copied, TStatusKind::Ok);
    return;
  }
  const QString size = AddressSizeText(wrong->Count);
  ShowStatus(
      wrong->Input == TCalcInput::Host
          ? tr("Copied, but the transmitter will not read it: the host address %1.").arg(size)
          : tr("Copied, but the transmitter will not read it: the slave address %1.").arg(size),
      TStatusKind::Warning);
}

void TfrmMain::ShowFilesNotOpened(const QStringList& files) {
  QStringList names;
  for (const QString& file : files) names.append(tr("\"%1\"").arg(QDir::toNativeSeparators(file)));
  QMessageBox box(QMessageBox::Information, ApplicationTitle(),
                  tr("The calculator opens no files: %1 was not opened.").arg(names.join(u", ")),
                  QMessageBox::Ok, this);
  box.setInformativeText(
      tr("Paste strings to check into the window \"Check a Loxone string\" (%1). A channel-names "
         "file is opened in the window \"Strings for all channels\" (%2) with \"%3\".")
          .arg(ShortcutName(btnDecode->shortcut()), ShortcutName(btnTable->shortcut()),
               ControlName(TfrmTable::NamesCaption())));
  box.exec();
}

void TfrmMain::btnHelpClick() {
  if (frmHelp_ == nullptr) {
    const QList<THelpShortcut> shortcuts = {
        {btnHelp->shortcut(), tr("This help")},
        {actCopyLoxone->shortcut(), tr("Copy the Loxone string")},
        {actCopyDataToSend->shortcut(), tr("Copy the data to send")},
        {btnDecode->shortcut(), tr("Check a Loxone string")},
        {btnTable->shortcut(), tr("Strings for all channels")},
        {btnSerial->shortcut(), tr("Serial port: send and listen")},
    };
    frmHelp_ = new TfrmHelp(
        shortcuts, {btnDecode->shortcut(), btnTable->shortcut(), btnSerial->shortcut()}, this);
  }
  frmHelp_->show();
  frmHelp_->raise();
  frmHelp_->activateWindow();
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
    connect(frmTable_, &TfrmTable::SendRowsRequested, this,
            [this](const std::vector<std::vector<std::uint8_t>>& rows) {
              if (frmSerial_ != nullptr) frmTable_->ShowSendOutcome(frmSerial_->SendFrames(rows));
            });
    ShowSerialPortToTable();
  }
  frmTable_->Open(inputs());
}

void TfrmMain::btnSerialClick() {
  if (frmSerial_ == nullptr) {
    frmSerial_ = new TfrmSerial(Commands, this);
    const auto follow = [this] {
      frmSerial_->FollowMain(bytesToSend_, DataToSend, NoFrameOf(outcome_));
    };
    follow();
    connect(this, &TfrmMain::InputsChanged, frmSerial_, follow);
    connect(frmSerial_, &TfrmSerial::UseInCalculator, this, &TfrmMain::UseDecoded);
    connect(frmSerial_, &TfrmSerial::PortStateChanged, this, &TfrmMain::ShowSerialPortToTable);
  }
  frmSerial_->OpenBesideMain();
}

void TfrmMain::ShowSerialPortToTable() {
  if (frmTable_ == nullptr) return;
  frmTable_->ShowSendPort(
      frmSerial_ != nullptr && frmSerial_->IsPortOpen(),
      frmSerial_ != nullptr ? frmSerial_->ClosedReason() : TfrmSerial::NoPortReason());
}

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}
