#include "ui/TfrmTemplate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

#include "calc/ResultText.h"
#include "ui/Fonts.h"
#include "ui/Palettes.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"

namespace {

constexpr int kMargin = 8;
// The title field shows this many characters of an average width.
constexpr int kTitleCharacters = 40;

// Chooses the item of "box" whose data is "value", if there is one.
void ChooseData(QComboBox* box, int value) {
  const int item = box->findData(value);
  if (item >= 0) box->setCurrentIndex(item);
}

}  // namespace

TfrmTemplate::TfrmTemplate(std::size_t commands, const QString& host, const QString& slave,
                           QWidget* parent)
    : QDialog(parent), host_(host), slave_(slave) {
  setFont(FormFont());
  editTitle = new QLineEdit(DefaultTitle(), this);
  editTitle->setMinimumWidth(editTitle->fontMetrics().averageCharWidth() * kTitleCharacters);
  editTitle->setToolTip(
      tr("The device's title in the Loxone Config, by default the slave "
         "address's"));
  lblTitleFault = new QLabel(this);
  lblTitleFault->setTextFormat(Qt::PlainText);
  lblTitleFault->setWordWrap(true);
  lblTitleFault->hide();
  SetStatusTextColor(lblTitleFault, TStatusKind::Error);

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
  SetSettings(TTemplateSettings{});

  auto* form = new QFormLayout;
  form->addRow(tr("&Title:"), editTitle);
  form->addRow(QString(), lblTitleFault);
  form->addRow(tr("&Baud rate:"), cbBaudRate);
  form->addRow(tr("&Parity:"), cbParity);
  form->addRow(tr("St&op bits:"), cbStopBits);
  const QString count = tr("%n command(s)", nullptr, static_cast<int>(commands));
  auto* about = new QLabel(
      tr("A device for the RS485 Extension with %1, one for each row of the table, for host "
         "\"%2\" and slave \"%3\". The baud rate, parity and stop bits must be those of the "
         "transmitter.")
          .arg(count, host.trimmed(), slave.trimmed()),
      this);
  about->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  btnSave = buttons->addButton(tr("&Save..."), QDialogButtonBox::AcceptRole);
  btnSave->setToolTip(tr("Choose the file to save the template to (Enter)"));
  btnSave->setDefault(true);
  btnCancel = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  btnCancel->setToolTip(tr("Save no template (Escape)"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addLayout(form);
  layout->addWidget(about);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetMinimumSize);

  connect(editTitle, &QLineEdit::textChanged, this, &TfrmTemplate::editTitleChange);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmTemplate::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmTemplate::reject);
  setWindowTitle(tr("Loxone template"));
  editTitle->setFocus();
  editTitle->selectAll();
}

QString TfrmTemplate::DefaultTitle() const {
  return ToQString(DefaultTemplateTitle(slave_.toStdString()));
}

void TfrmTemplate::SetSettings(const TTemplateSettings& settings) {
  editTitle->setText(settings.Title ? ToQString(*settings.Title) : DefaultTitle());
  ChooseData(cbBaudRate, settings.BaudRate);
  ChooseData(cbParity, static_cast<int>(settings.Parity));
  ChooseData(cbStopBits, static_cast<int>(settings.StopBits));
}

TTemplateSettings TfrmTemplate::Settings() const {
  TTemplateSettings settings;
  settings.Title = editTitle->text().toStdString();
  settings.BaudRate = cbBaudRate->currentData().toInt();
  settings.Parity = static_cast<TParity>(cbParity->currentData().toInt());
  settings.StopBits = static_cast<TStopBits>(cbStopBits->currentData().toInt());
  return settings;
}

void TfrmTemplate::editTitleChange() {
  // A template of no rows: refused only for what its settings say.
  const TLoxoneTemplate check =
      MakeLoxoneTemplate(std::span<const TTableRow>(), TChannelNames{}, host_.toStdString(),
                         slave_.toStdString(), Settings());
  const QString reason = check.Error ? TemplateErrorText(*check.Error) : QString();
  lblTitleFault->setText(reason);
  lblTitleFault->setVisible(!reason.isEmpty());
  MarkField(editTitle, TStatusKind::Error, !reason.isEmpty());
  btnSave->setEnabled(reason.isEmpty());
}

void TfrmTemplate::accept() {
  if (!btnSave->isEnabled()) return;
  QDialog::accept();
}
