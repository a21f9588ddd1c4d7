/*
 * Builds and runs the modal dialog that gathers a Loxone template's settings: its kind, title,
 * gateway address and serial line. The constructor fills each chooser with items whose data holds
 * the enum or rate value, lays out a form, then calls SetSettings with default settings before
 * connecting any signal, so the first check runs once, explicitly. After that, each edit of the
 * title or the address, and each change of kind, ends in editTitleChange. It checks both fields,
 * shows each reason beside its field, and enables Save only when neither field has a reason.
 * accept refuses to close while Save is disabled, and FitReasons grows a shown window so that
 * reasons of several lines show whole.
 */
#include "ui/TfrmTemplate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <span>

#include "calc/ResultText.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/WindowPlacement.h"

namespace {

constexpr int kMargin = 8;
// The title field shows this many characters of an average width.
constexpr int kTitleCharacters = 40;

// Chooses the item of "box" whose data is "value", if there is one.
void ChooseData(QComboBox* box, int value) {
  // findData gives -1 when no item carries the value. The box then keeps its current item, so a
  // baud rate outside kLoxoneBaudRates leaves the earlier choice standing.
  const int item = box->findData(value);
  if (item >= 0) box->setCurrentIndex(item);
}

// Shows "reason" in "label" beside "field", marking the field, or hides the label when there is
// none.
void ShowFault(QLineEdit* field, QLabel* label, const QString& reason) {
  label->setText(reason);
  label->setVisible(!reason.isEmpty());
  MarkField(field, TStatusKind::Error, !reason.isEmpty());
}

// A label for the reason beside a field: plain, wrapped, hidden until there is one.
QLabel* MakeFaultLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->hide();
  SetStatusTextColor(label, TStatusKind::Error);
  return label;
}

}  // namespace

TfrmTemplate::TfrmTemplate(std::size_t commands, const QString& host, const QString& slave,
                           QWidget* parent)
    : QDialog(parent), commands_(commands), host_(host), slave_(slave) {
  setFont(FormFont());
  cbKind = new QComboBox(this);
  cbKind->addItem(tr("RS485 Extension"), static_cast<int>(TTemplateKind::Rs485Extension));
  cbKind->addItem(tr("Virtual Output to a gateway on the network"),
                  static_cast<int>(TTemplateKind::VirtualOutput));
  cbKind->setToolTip(
      tr("How the Miniserver reaches the transmitter: through the RS485 Extension, or through a "
         "gateway from RS485 to the network, which a Virtual Output sends the strings to"));
  editTitle = new QLineEdit(DefaultTitle(), this);
  // The width is taken from the font's average character, so a larger font widens the field in
  // step.
  editTitle->setMinimumWidth(editTitle->fontMetrics().averageCharWidth() * kTitleCharacters);
  editTitle->setToolTip(
      tr("The device's title in the Loxone Config, by default the slave "
         "address's"));
  lblTitleFault = MakeFaultLabel(this);
  editAddress = new QLineEdit(this);
  editAddress->setPlaceholderText(QStringLiteral("/dev/tcp/192.168.1.50/4001"));
  editAddress->setToolTip(
      tr("The gateway's address as a Virtual Output takes it: /dev/tcp/HOST/PORT, or "
         "/dev/udp/HOST/PORT for a gateway that takes UDP"));
  lblAddressFault = MakeFaultLabel(this);

  cbBaudRate = new QComboBox(this);
  for (const std::int32_t rate : kLoxoneBaudRates) cbBaudRate->addItem(QString::number(rate), rate);
  cbBaudRate->setToolTip(tr("The baud rate of the transmitter, one the RS485 Extension offers"));
  cbParity = new QComboBox(this);
  cbParity->addItem(tr("None"), static_cast<int>(TParity::None));
  cbParity->addItem(tr("Even"), static_cast<int>(TParity::Even));
  cbParity->addItem(tr("Odd"), static_cast<int>(TParity::Odd));
  cbParity->setToolTip(tr("The parity of the transmitter's serial line"));
  cbStopBits = new QComboBox(this);
  cbStopBits->addItem(QStringLiteral("1"), static_cast<int>(TStopBits::One));
  cbStopBits->addItem(QStringLiteral("2"), static_cast<int>(TStopBits::Two));
  cbStopBits->setToolTip(tr("The stop bits of the transmitter's serial line"));

  auto* form = new QFormLayout;
  form->addRow(tr("&Kind:"), cbKind);
  form->addRow(tr("&Title:"), editTitle);
  form->addRow(QString(), lblTitleFault);
  form->addRow(tr("&Address:"), editAddress);
  form->addRow(QString(), lblAddressFault);
  form->addRow(tr("&Baud rate:"), cbBaudRate);
  form->addRow(tr("&Parity:"), cbParity);
  form->addRow(tr("St&op bits:"), cbStopBits);
  lblAbout = new QLabel(this);
  lblAbout->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  btnSave = buttons->addButton(tr("&Save..."), QDialogButtonBox::AcceptRole);
  btnSave->setToolTip(tr("Choose the file to save the template to (Enter)"));
  btnSave->setDefault(true);
  btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  btnCancel->setToolTip(tr("Save no template (Escape)"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(form);
  layout->addWidget(lblAbout);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetMinimumSize);

  // This runs before the connects below, so the setText calls in SetSettings do not each trigger a
  // check. SetSettings ends in cbKindChange, which enables the right fields and checks once.
  SetSettings(TTemplateSettings{});
  connect(cbKind, &QComboBox::currentIndexChanged, this, &TfrmTemplate::cbKindChange);
  connect(editTitle, &QLineEdit::textChanged, this, &TfrmTemplate::editTitleChange);
  // The address shares the title's slot because editTitleChange checks both fields and sets Save
  // from both results.
  connect(editAddress, &QLineEdit::textChanged, this, &TfrmTemplate::editTitleChange);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmTemplate::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmTemplate::reject);
  setWindowTitle(tr("Loxone template"));
  editTitle->setFocus();
  // With the default title selected, typing replaces it instead of adding to it.
  editTitle->selectAll();
}

QString TfrmTemplate::DefaultTitle() const {
  return ToQString(DefaultTemplateTitle(slave_.toStdString()));
}

TTemplateKind TfrmTemplate::Kind() const {
  return static_cast<TTemplateKind>(cbKind->currentData().toInt());
}

QString TfrmTemplate::AboutText() const {
  // %n picks the plural form from the count, for example "1 command" or "12 commands".
  const QString count = tr("%n command(s)", nullptr, static_cast<int>(commands_));
  if (Kind() == TTemplateKind::VirtualOutput) {
    return tr("A Virtual Output with %1, one for each row of the table, for host \"%2\" and "
              "slave \"%3\", which sends them to the gateway at the address. The gateway's "
              "serial line must be set to the baud rate, parity and stop bits of the "
              "transmitter.")
        .arg(count, host_.trimmed(), slave_.trimmed());
  }
  return tr("A device for the RS485 Extension with %1, one for each row of the table, for host "
            "\"%2\" and slave \"%3\". The baud rate, parity and stop bits must be those of the "
            "transmitter.")
      .arg(count, host_.trimmed(), slave_.trimmed());
}

void TfrmTemplate::SetSettings(const TTemplateSettings& settings) {
  ChooseData(cbKind, static_cast<int>(settings.Kind));
  // An empty optional Title means no title was typed, so the slave address's default is shown.
  editTitle->setText(settings.Title ? ToQString(*settings.Title) : DefaultTitle());
  editAddress->setText(ToQString(settings.Address));
  ChooseData(cbBaudRate, settings.BaudRate);
  ChooseData(cbParity, static_cast<int>(settings.Parity));
  ChooseData(cbStopBits, static_cast<int>(settings.StopBits));
  // Called directly because ChooseData may leave the index unchanged, which emits no
  // currentIndexChanged. During construction, the signal is not connected yet either.
  cbKindChange();
}

TTemplateSettings TfrmTemplate::Settings() const {
  TTemplateSettings settings;
  settings.Kind = Kind();
  // The title is always stored as typed, even when it equals the default. This makes the Title of
  // the returned settings never empty.
  settings.Title = editTitle->text().toStdString();
  settings.Address = editAddress->text().toStdString();
  settings.BaudRate = cbBaudRate->currentData().toInt();
  settings.Parity = static_cast<TParity>(cbParity->currentData().toInt());
  settings.StopBits = static_cast<TStopBits>(cbStopBits->currentData().toInt());
  return settings;
}

void TfrmTemplate::cbKindChange() {
  const bool virtualOutput = Kind() == TTemplateKind::VirtualOutput;
  editAddress->setEnabled(virtualOutput);
  for (QComboBox* serial : {cbBaudRate, cbParity, cbStopBits}) serial->setEnabled(!virtualOutput);
  lblAbout->setText(AboutText());
  editTitleChange();
}

void TfrmTemplate::editTitleChange() {
  // A template of no rows of the RS485 Extension: refused only for what its title says.
  TTemplateSettings titled = Settings();
  // With the kind forced and no rows, the address and the rows give no error. Any error that
  // MakeLoxoneTemplate returns is therefore shown against the title field.
  titled.Kind = TTemplateKind::Rs485Extension;
  const TLoxoneTemplate check =
      MakeLoxoneTemplate(std::span<const TTableRow>(), TChannelNames{}, host_.toStdString(),
                         slave_.toStdString(), titled);
  const QString titleReason = check.Error ? TemplateErrorText(*check.Error) : QString();
  ShowFault(editTitle, lblTitleFault, titleReason);
  // The address counts for a Virtual Output alone; it is kept, unchecked, for the other kind.
  std::optional<TTemplateError> address;
  // For the RS485 Extension, "address" stays empty. That clears the field's mark and label even
  // when the kept text would not pass.
  if (Kind() == TTemplateKind::VirtualOutput) {
    address = CheckGatewayAddress(editAddress->text().toStdString());
  }
  const QString addressReason = address ? TemplateErrorText(*address) : QString();
  ShowFault(editAddress, lblAddressFault, addressReason);
  // Both checks must pass; accept relies on this state to refuse closing.
  btnSave->setEnabled(titleReason.isEmpty() && addressReason.isEmpty());
  FitReasons();
}

void TfrmTemplate::FitReasons() {
  // Before the window shows, showing it fits its size to the texts; after, a reason of several
  // lines would be cut, since the least size of a layout counts one line of a wrapped label.
  if (!isVisible()) return;
  layout()->activate();
  // totalHeightForWidth counts every line of the wrapped reason labels at the present width. For
  // example, a reason that wraps to three lines raises "needed" above the height, and the window
  // grows by the difference.
  const int needed = layout()->totalHeightForWidth(width());
  if (needed <= height()) return;
  // The width stays as it is, so the labels wrap as they were measured.
  resize(width(), needed);
  // Grown downwards, on a low screen beyond its bottom edge.
  KeepOnScreen(this);
}

void TfrmTemplate::accept() {
  // The button box's accepted signal, or any other path to accept, does nothing while a field has
  // a reason, so the dialog never closes with a refused title or address.
  if (!btnSave->isEnabled()) return;
  QDialog::accept();
}
