/*
 * Runs the channel-names dialog: sixteen name fields in a grid that scrolls, each with a label
 * beside it for what is wrong with its name, a status line, and buttons to open, save and apply
 * names. Every edit reruns ShowNameNotes, which records refused names in refused_ and asks the
 * Loxone template builder which named channels would share a title; UpdateButtons then enables the
 * buttons from that state and from whether a read is running. Opening a file reads it in the
 * background and tags the read with a number, so that a read overtaken by another, or dropped by
 * done(), changes nothing. FitToScreen sizes the window to the screen on each show that the
 * program asks for.
 */
#include "ui/TfrmChannelNames.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "calc/LoxoneTemplate.h"
#include "calc/ResultText.h"
#include "ui/Files.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/WindowPlacement.h"

namespace {

// The margin on every side of the dialog's layout.
constexpr int kMargin = 8;
// The name fields show the longest name whole, in characters of an average width.
constexpr int kNameCharacters = kMaxChannelNameCharacters;
// The file name offered in the start folder while no names file has been opened or saved yet.
constexpr char kDefaultFileName[] = "channel-names.txt";

// "text" with a capital first letter, for a reason that begins a message.
QString Capitalized(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

}  // namespace

// MakeFields must run before MakeButtons, which appends its row to the layout that MakeFields set
// on the dialog; UpdateButtons needs the buttons to exist.
TfrmChannelNames::TfrmChannelNames(QWidget* parent) : QDialog(parent) {
  setFont(FormFont());
  // The probe command has one integer parameter over the channel range, so that ShowNameNotes can
  // build a template row for any channel.
  probe_.MessageName = "CHANNEL";
  probe_.AddInteger(std::string(kChannelParameter.Name), kChannelParameter.First,
                    kChannelParameter.Last, kChannelParameter.First);
  MakeFields();
  MakeButtons();
  UpdateButtons();
  editNames[0]->setFocus();
  setWindowTitle(tr("Channel names"));
}

void TfrmChannelNames::MakeFields() {
  auto* intro = new QLabel(
      tr("The names show in the table and title the commands of a Loxone template; a channel "
         "left empty is \"Channel N\" there."),
      this);
  intro->setWordWrap(true);
  fieldsPanel_ = new QWidget(this);
  auto* grid = new QGridLayout(fieldsPanel_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(1, 1);
  // Room beside the fields for what is wrong with a name, so that the window keeps its size as
  // a reason comes and goes: a name of a few hundred characters, one with a control character, or
  // one of invisible characters only.
  TNamesError tooLong;
  // Three sample faults, measured only for their width; none of them is shown.
  tooLong.Fault = TNamesFault::NameTooLong;
  tooLong.Channel = 15;
  tooLong.Characters = 100;
  TNamesError control;
  control.Fault = TNamesFault::Characters;
  control.Channel = 15;
  control.Character = {TCharacterFault::ControlCharacter, 64, 0x9F};
  TNamesError invisible = control;
  invisible.Character = {TCharacterFault::OnlyInvisible, 1, 0xFEFF};
  // The widest of the three texts, in the dialog's font, becomes the minimum width of the reason
  // column.
  faultWidth_ = 0;
  for (const TNamesError& error : {tooLong, control, invisible}) {
    faultWidth_ = std::max(faultWidth_, fontMetrics().horizontalAdvance(NamesFaultText(error)));
  }
  grid->setColumnMinimumWidth(2, faultWidth_);
  auto* channelHeading = new QLabel(tr("Channel"), this);
  grid->addWidget(channelHeading, 0, 0, Qt::AlignRight);
  grid->addWidget(new QLabel(tr("Name"), this), 0, 1);
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    const auto row = static_cast<int>(channel) + 1;
    const QString number = QString::number(ChannelNumber(channel));
    // Alt and the channel's last digit: once for channels 0 to 9, again for 10 to 15.
    auto* label = new QLabel(number.left(number.size() - 1) + u'&' + number.right(1), this);
    QLineEdit* edit = editNames[channel] = new QLineEdit(this);
    // Wide enough for kNameCharacters characters of average width; FitWidth may narrow it later on
    // a small screen.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kNameCharacters);
    edit->setToolTip(tr("The name of channel %1, at most %2 characters; empty for none (%3)")
                         .arg(number)
                         .arg(kMaxChannelNameCharacters)
                         .arg(AccessKeyName(label->text())));
    label->setBuddy(edit);
    QLabel* fault = lblFaults[channel] = new QLabel(this);
    fault->setTextFormat(Qt::PlainText);
    // On one line where the screen has room for it (FitToScreen).
    fault->setWordWrap(true);
    SetStatusTextColor(fault, TStatusKind::Error);
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(edit, row, 1);
    grid->addWidget(fault, row, 2);
    // The channel is captured by value, so each field reports its own index.
    connect(edit, &QLineEdit::textChanged, this, [this, channel] { editNameChange(channel); });
  }
  lblStatus = new QLabel(this);
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setWordWrap(true);

  // The fields scroll where the screen is too low for all sixteen (FitToScreen).
  scrollFields_ = new QScrollArea(this);
  scrollFields_->setFrameShape(QFrame::NoFrame);
  // Tab goes from the last name on to the buttons, the fields scrolling into sight.
  scrollFields_->setFocusPolicy(Qt::NoFocus);
  scrollFields_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollFields_->setWidgetResizable(true);
  scrollFields_->setWidget(fieldsPanel_);
  // A field reached by its Alt key comes into sight, as one reached by Tab does.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // The vertical margin of one field's height also brings a neighbouring field into view; focus
    // outside the panel is ignored.
    if (now != nullptr && fieldsPanel_->isAncestorOf(now))
      scrollFields_->ensureWidgetVisible(now, 0, now->height());
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(intro);
  layout->addWidget(scrollFields_, 1);
  layout->addWidget(lblStatus);
  // No smaller than its fields, which the reasons beside them never widen.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
}

void TfrmChannelNames::showEvent(QShowEvent* event) {
  // Fitted before QDialog centres the window over its parent.
  if (!event->spontaneous()) FitToScreen();
  QDialog::showEvent(event);
}

void TfrmChannelNames::FitToScreen() {
  // Without a screen there is nothing to measure against, and the window keeps its size.
  if (screen() == nullptr) return;
  const QSize room = ScreenRoom(this);
  // Narrower than the screen: the reasons beside the fields wrap where they must.
  FitWidth(room.width());
  // Lower than the screen: as many fields as fit, the others reached by scrolling, the scroll bar
  // beside them taking its width from the reasons.
  if (layout()->minimumSize().height() > room.height()) {
    // Once the fields scroll, a vertical scroll bar takes its width from the room, so the width is
    // fitted again without it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollFields_);
    FitWidth(room.width() - bar);
    // How far the layout's minimum height exceeds the room. The scroll area keeps at least a
    // quarter of the fields: fields 640 high and 200 too high gives 440; 600 too high gives
    // max(160, 40) = 160.
    const int high = layout()->minimumSize().height() - room.height();
    const QSize fields = fieldsPanel_->sizeHint();
    scrollFields_->setMinimumSize(fields.width() + bar,
                                  std::max(fields.height() / 4, fields.height() - high));
    layout()->activate();
  }
  // Shrinks the window to the minimum that its layout now asks for.
  resize(minimumSize());
}

void TfrmChannelNames::FitWidth(int width) {
  auto* grid = qobject_cast<QGridLayout*>(fieldsPanel_->layout());
  const int nameWidth = fontMetrics().averageCharWidth() * kNameCharacters;
  // Sets the reason column's width and every field's minimum width, lets the scroll area take the
  // panel's size, and returns how many pixels the layout is still too wide; zero or less means it
  // fits.
  const auto fit = [this, grid, width](int faults, int names) {
    grid->setColumnMinimumWidth(2, faults);
    for (QLineEdit* edit : editNames) edit->setMinimumWidth(names);
    scrollFields_->setMinimumSize(fieldsPanel_->sizeHint());
    layout()->activate();
    return layout()->minimumSize().width() - width;
  };
  int wide = fit(faultWidth_, nameWidth);
  // The reasons wrap onto more lines, down to a third of their width; then, on a very narrow
  // screen, the fields show half of the longest name, which scrolls in them.
  if (wide > 0) wide = fit(std::max(faultWidth_ / 3, faultWidth_ - wide), nameWidth);
  if (wide > 0) fit(faultWidth_ / 3, std::max(nameWidth / 2, nameWidth - wide));
}

void TfrmChannelNames::MakeButtons() {
  btnOpen = new QPushButton(tr("Op&en..."), this);
  btnOpen->setToolTip(
      tr("Read the names from a channel-names file, a line \"N,name\" per channel"));
  btnSave = new QPushButton(tr("&Save..."), this);
  btnSave->setToolTip(
      tr("Save the names as a channel-names file, as brelvik-frame table "
         "--channel-names reads it"));
  auto* buttons = new QDialogButtonBox(this);
  btnOk = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
  btnOk->setToolTip(tr("Show these names in the table and close (Enter)"));
  btnApply = buttons->addButton(tr("&Apply"), QDialogButtonBox::ApplyRole);
  btnApply->setToolTip(tr("Show these names in the table"));
  btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  btnCancel->setToolTip(tr("Close without showing the names not applied yet (Escape)"));
  // OK is the default button, so Enter in a field accepts; it stays disabled while a name is
  // refused or a read runs.
  btnOk->setDefault(true);

  auto* row = new QHBoxLayout;
  row->addWidget(btnOpen);
  row->addWidget(btnSave);
  row->addStretch(1);
  row->addWidget(buttons);
  // The layout that MakeFields set on the dialog; the buttons come last, under the status line.
  qobject_cast<QVBoxLayout*>(layout())->addLayout(row);

  connect(btnOpen, &QPushButton::clicked, this, &TfrmChannelNames::btnOpenClick);
  connect(btnSave, &QPushButton::clicked, this, &TfrmChannelNames::btnSaveClick);
  connect(btnApply, &QPushButton::clicked, this, &TfrmChannelNames::btnApplyClick);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmChannelNames::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmChannelNames::reject);
}

void TfrmChannelNames::SetNames(const TChannelNames& names) {
  // applied_ is set before the fields, so the textChanged handlers find the fields equal to it,
  // and Apply stays disabled.
  applied_ = names;
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    editNames[channel]->setText(ToQString(names[channel]));
  }
  UpdateButtons();
}

TChannelNames TfrmChannelNames::Names() const {
  TChannelNames names;
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    // Names are trimmed but not checked, so a refused name is returned as typed.
    names[channel] = TrimChannelName(editNames[channel]->text().toStdString());
  }
  return names;
}

bool TfrmChannelNames::HasFault() const {
  // refused_ is updated only by ShowNameNotes, so this reflects the last edit; it is all false
  // until the first one.
  return std::any_of(refused_.begin(), refused_.end(), [](bool refused) { return refused; });
}

void TfrmChannelNames::editNameChange(std::size_t /*channel*/) {
  ShowNameNotes();
  UpdateButtons();
}

void TfrmChannelNames::ShowNameNotes() {
  // The names that a names file takes; a refused one says its own fault.
  TChannelNames names = Names();
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    refused_[channel] =
        CheckChannelName(ChannelNumber(channel), editNames[channel]->text().toStdString())
            .has_value();
    // A refused name is left out of the collision check, so it gets only its own fault and makes
    // no other channel a twin.
    if (refused_[channel]) names[channel].clear();
  }
  // The template's own rule decides which titles collide, for each pair of named channels.
  std::array<std::optional<std::size_t>, kChannelCount> twin;
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    if (names[channel].empty()) continue;
    // Stops at the first colliding channel. The other channel may be unnamed; the template then
    // titles it by its number, and a name that reads as that title collides with it. Each edit
    // builds up to 240 two-row templates.
    for (std::size_t other = 0; other < kChannelCount && !twin[channel]; ++other) {
      if (other == channel) continue;
      const std::array<TTableRow, 2> rows = {TTableRow{&probe_, {ChannelNumber(channel)}, {}, {}},
                                             TTableRow{&probe_, {ChannelNumber(other)}, {}, {}}};
      const TLoxoneTemplate made =
          MakeLoxoneTemplate(rows, names, kDefaultHost, kDefaultSlave, TTemplateSettings{});
      if (made.Error && made.Error->Fault == TTemplateFault::TitlesCollide) twin[channel] = other;
    }
  }
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    const std::optional<TNamesError> error =
        CheckChannelName(ChannelNumber(channel), editNames[channel]->text().toStdString());
    QString note;
    if (error) {
      note = NamesFaultText(*error);
    } else if (twin[channel]) {
      note = TwinNote(names[channel], names[*twin[channel]], *twin[channel]);
    }
    // A refused name is marked as an error; a title collision is marked as a warning; a field is
    // marked only when its note is not empty.
    const TStatusKind kind = error ? TStatusKind::Error : TStatusKind::Warning;
    QLabel* fault = lblFaults[channel];
    fault->setText(note);
    fault->setToolTip(note);
    SetStatusTextColor(fault, kind);
    MarkField(editNames[channel], kind, !note.isEmpty());
  }
}

QString TfrmChannelNames::TwinNote(const std::string& name, const std::string& twinName,
                                   std::size_t twin) const {
  // An empty twin name means that the template's default title for that channel equals this name.
  if (twinName.empty()) {
    return tr("channel %1 is called so without a name; a Loxone template needs names that differ")
        .arg(ChannelNumber(twin));
  }
  if (twinName == name) {
    return tr("channel %1 has this name too; a Loxone template needs names that differ")
        .arg(ChannelNumber(twin));
  }
  // The same but for letter case, blanks or characters that do not show.
  return tr("the name of channel %1 reads the same; a Loxone template needs names that differ")
      .arg(ChannelNumber(twin));
}

void TfrmChannelNames::UpdateButtons() {
  // Save and OK need every name accepted and no read running; Apply also needs the names to differ
  // from those applied last.
  const bool usable = !HasFault() && !Reading();
  btnOk->setEnabled(usable);
  btnSave->setEnabled(usable);
  btnApply->setEnabled(usable && Names() != applied_);
  btnOpen->setEnabled(!Reading());
}

QString TfrmChannelNames::AskFileName(const QString& title, bool save) {
  // Starts at the file last opened or saved, else at the default file name in the start folder.
  const QString start =
      !fileName_.isEmpty()
          ? fileName_
          : QDir(StartFolder(folder_)).filePath(QString::fromLatin1(kDefaultFileName));
  const QString filter = tr("Text files (*.txt);;All files (*)");
  return save ? AskSaveFileName(this, title, start, filter, QStringLiteral("txt"))
              : AskOpenFileName(this, title, start, filter);
}

void TfrmChannelNames::ShowBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
  box.exec();
}

void TfrmChannelNames::btnOpenClick() {
  const QString fileName = AskFileName(tr("Open channel names"), false);
  if (!fileName.isEmpty()) OpenFile(fileName);
}

void TfrmChannelNames::OpenFile(const QString& fileName) {
  // Read numbers start at 1, so reading_ is 0 only while no read runs; each new read takes the
  // next number.
  const unsigned read = reading_ = ++lastRead_;
  lblStatus->setText(tr("Reading \"%1\"...").arg(NativePath(fileName)));
  fieldsPanel_->setEnabled(false);
  UpdateButtons();
  // The callback is dropped when its number is no longer reading_: a later read replaced it, or
  // done() cleared it. In that case no Opened signal is sent.
  ReadHeadInBackground(fileName, kMaxChannelNamesBytes + 1, this,
                       [this, read, fileName](const std::string& text, const QString& reason) {
                         if (read != reading_) return;
                         reading_ = 0;
                         fieldsPanel_->setEnabled(true);
                         UpdateButtons();
                         emit Opened(ShowOpened(fileName, text, reason));
                       });
}

bool TfrmChannelNames::ShowOpened(const QString& fileName, const std::string& text,
                                  const QString& reason) {
  // A file that could not be read leaves the fields and fileName_ unchanged.
  if (!reason.isEmpty()) {
    ShowBox(tr("Open channel names"), tr("The channel names could not be read from \"%1\": %2.")
                                          .arg(NativePath(fileName), reason));
    lblStatus->setText(tr("Nothing was read."));
    return false;
  }
  const TChannelNamesReading reading = ReadChannelNames(text);
  // A refused file changes no field; the message gives the refusal with the file's bare name, and
  // the status line gives the full path.
  if (reading.Error) {
    const QString refusal = NamesErrorText(*reading.Error, QFileInfo(fileName).fileName());
    ShowBox(tr("Open channel names"),
            tr("%1.\nNothing was read from \"%2\"; the names shown are kept.")
                .arg(Capitalized(refusal), NativePath(fileName)));
    lblStatus->setText(tr("Nothing was read."));
    return false;
  }
  for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
    // Each setText fires textChanged, so the notes and the buttons follow the names read; Apply
    // enables if they differ from those applied last.
    editNames[channel]->setText(ToQString(reading.Names[channel]));
  }
  fileName_ = fileName;
  const std::size_t named = NamedChannelCount(reading.Names);
  lblStatus->setText(tr("%n channel(s) named in \"%1\".", nullptr, static_cast<int>(named))
                         .arg(NativePath(fileName)));
  return true;
}

void TfrmChannelNames::btnSaveClick() {
  if (HasFault() || Reading()) return;
  const QString fileName = AskFileName(tr("Save channel names"), true);
  if (!fileName.isEmpty()) SaveFile(fileName);
}

bool TfrmChannelNames::SaveFile(const QString& fileName) {
  // Checked again because SaveFile is public and can be called without the button.
  if (HasFault()) return false;
  // SaveOrWarn returns an empty text on success; otherwise the text of the failure is shown on the
  // status line, and fileName_ is kept.
  if (const QString failed =
          SaveOrWarn(this, fileName, ChannelNamesText(Names()), tr("Save channel names"),
                     tr("The channel names could not be saved to \"%1\": %2."));
      !failed.isEmpty()) {
    lblStatus->setText(failed);
    return false;
  }
  fileName_ = fileName;
  lblStatus->setText(tr("Saved to \"%1\".").arg(NativePath(fileName)));
  return true;
}

void TfrmChannelNames::btnApplyClick() {
  if (HasFault() || Reading()) return;
  // applied_ is set before UpdateButtons, so Apply is disabled until the names change again.
  applied_ = Names();
  UpdateButtons();
  emit Applied(applied_);
}

void TfrmChannelNames::accept() {
  // Keeps the dialog open, and nothing applied, while a name is refused or a read runs.
  if (HasFault() || Reading()) return;
  btnApplyClick();
  QDialog::accept();
}

void TfrmChannelNames::done(int result) {
  // Cancel and Escape arrive here through reject; clearing reading_ makes the pending read's
  // callback return without touching the fields.
  if (Reading()) {
    reading_ = 0;
    fieldsPanel_->setEnabled(true);
    lblStatus->setText(tr("Nothing was read."));
    UpdateButtons();
  }
  QDialog::done(result);
}
