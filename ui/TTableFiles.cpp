/*
 * Turns the model's table into CSV or Loxone template files: the Ask methods run the dialogs and
 * then call SaveCsv or SaveTemplate, and both end in SaveText, where SaveOrWarn writes the file
 * and a success records its folder for the next dialog. TemplateText builds the template and shows
 * why it is refused; AskSaveTemplate calls it once with default settings before asking anything.
 * shown_, set through SetShown, names the files and gives the template its addresses, and each
 * outcome goes out through Reported.
 */
#include "ui/TTableFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>
#include <utility>

#include "calc/FrameCalc.h"
#include "calc/ResultText.h"
#include "calc/TableText.h"
#include "ui/Files.h"
#include "ui/Language.h"
#include "ui/ModalResult.h"
#include "ui/QtText.h"
#include "ui/ReasonText.h"
#include "ui/TAddressEdit.h"
#include "ui/TTableModel.h"
#include "ui/TfrmChannelNames.h"
#include "ui/TfrmTemplate.h"
#include "ui/WindowPlacement.h"

namespace {

// The bytes of the address text "text" for a file name: two digits each, joined by dashes, e.g.
// "05-00-03".
QString AddressFileText(const QString& text, TCalcInput input) {
  const TAddressBytes address = ReadAddress(text.toStdString(), input);
  // ByteGroupText separates the bytes with spaces; each space becomes a dash.
  return ToQString(ByteGroupText(address.Bytes)).replace(u' ', u'-');
}

}  // namespace

TTableFiles::TTableFiles(const TTableModel& model, QWidget* window)
    : QObject(window), model_(model), window_(window) {}

QString TTableFiles::SuggestedFileName(const QString& suffix) const {
  const TCommand* command = shown_.Command;
  QStringList parts = {command != nullptr ? ToQString(command->MessageName)
                                          : QStringLiteral("all-commands")};
  const QString host = AddressFileText(shown_.Host, TCalcInput::Host);
  // The host is compared after the same conversion, so any host text that reads as the default
  // host's bytes is left out of the name.
  if (host != AddressFileText(ToQString(kDefaultHost), TCalcInput::Host)) parts.append(host);
  parts.append(AddressFileText(shown_.Slave, TCalcInput::Slave));
  // Empty parts are dropped so that the join leaves no stray underscore.
  parts.removeAll(QString());
  // For example, parts "CTRL_POSITION" and "05-00-03" with suffix "csv" give
  // "CTRL_POSITION_05-00-03.csv" in the folder the dialog starts in.
  return QDir(StartFolder(folder_)).filePath(parts.join(u'_') + u'.' + suffix);
}

void TTableFiles::AskSaveCsv() {
  const QString plain = tr("CSV files (*.csv)");
  const QString excel = tr("CSV for Excel: semicolons, UTF-8 with byte-order mark (*.csv)");
  // In German, CSV for Excel first, and chosen until another is: German Excel opens a plain CSV
  // file in one column, its umlauts garbled ("KÃ¼che").
  QStringList filters = {plain, excel, tr("All files (*)")};
  if (InstalledLanguage() == TLanguage::German) filters.swapItemsAt(0, 1);
  // csvFilter_ is handed over by pointer so that the dialog can start on the filter chosen last
  // and keep the one chosen now.
  const QString fileName =
      AskSaveFileName(window_, tr("Save as CSV"), SuggestedFileName(),
                      filters.join(QStringLiteral(";;")), QStringLiteral("csv"), &csvFilter_);
  if (fileName.isEmpty()) return;
  // Any filter other than the Excel one, "All files" included, saves plain CSV.
  SaveCsv(fileName, csvFilter_ == excel ? TTableFormat::ExcelCsv : TTableFormat::Csv);
}

bool TTableFiles::SaveCsv(const QString& fileName, TTableFormat format) {
  const std::size_t rows = model_.Table().Rows.size();
  // The row count only feeds the %n of the success message, which picks the singular or plural
  // wording.
  return SaveText(fileName,
                  TableText(model_.Table().Rows, format, kCsvDelimiter, model_.ChannelNames()),
                  tr("Save as CSV"), tr("The table could not be saved to \"%1\": %2."),
                  tr("%n row(s) saved to %1.", nullptr, static_cast<int>(rows)));
}

bool TTableFiles::SaveText(const QString& fileName, const std::string& text, const QString& title,
                           const QString& failure, const QString& done) {
  // SaveOrWarn returns an empty string when the file was written; otherwise its text, already
  // shown in a message box, is also reported.
  if (const QString failed = SaveOrWarn(window_, fileName, text, title, failure);
      !failed.isEmpty()) {
    emit Reported(failed);
    return false;
  }
  // Only a successful save moves folder_, so after a failure the next dialog still starts in the
  // last folder saved to.
  folder_ = QFileInfo(fileName).absolutePath();
  // The one %1 of "done" is filled with the native form of the file name.
  emit Reported(done.arg(NativePath(fileName)));
  return true;
}

void TTableFiles::EditNames() {
  TfrmChannelNames dialog(window_);
  const TChannelNames* names = model_.ChannelNames();
  // Without names in the model, the dialog starts from an empty set.
  dialog.SetNames(names != nullptr ? *names : TChannelNames{});
  dialog.SetFileName(namesFile_);
  dialog.SetFolder(folder_);
  // Applied is forwarded as NamesApplied each time OK or Apply is pressed, while the dialog is
  // still open.
  connect(&dialog, &TfrmChannelNames::Applied, this, &TTableFiles::NamesApplied);
  dialog.exec();
  // Read whatever exec returned, so a names file opened or saved in the dialog is remembered even
  // when it is cancelled.
  namesFile_ = dialog.FileName();
}

bool TTableFiles::TemplateText(const TTemplateSettings& settings, std::string& text) {
  const TChannelNames* names = model_.ChannelNames();
  TLoxoneTemplate made =
      MakeLoxoneTemplate(model_.Table().Rows, names != nullptr ? *names : TChannelNames{},
                         shown_.Host.toStdString(), shown_.Slave.toStdString(), settings);
  if (made.Error) {
    // An address quoted as typed, without the emptied positions at its end.
    if (made.Error->Fault == TTemplateFault::AddressSize) {
      made.Error->Text =
          TAddressEdit::TypedText(made.Error->Address.Input == TCalcInput::Host ? shown_.Host
                                                                                : shown_.Slave)
              .toStdString();
    }
    // The reason goes only to the modal message box; the status line gets just "Not saved.".
    QMessageBox box(QMessageBox::Warning, tr("Save as Loxone template"),
                    tr("The table cannot be saved as a Loxone template: %1")
                        .arg(TemplateErrorText(*made.Error)),
                    QMessageBox::Ok, window_);
    box.exec();
    emit Reported(tr("Not saved."));
    return false;
  }
  // "text" is set only on success; on refusal the caller's string is left as it was.
  text = std::move(made.Text);
  return true;
}

void TTableFiles::AskSaveTemplate() {
  // What refuses the template whatever its settings (too many rows, titles that collide) is said
  // before anything is asked.
  std::string text;
  if (!TemplateText(TTemplateSettings{}, text)) return;
  TfrmTemplate settingsDialog(model_.Table().Rows.size(), shown_.Host, shown_.Slave, window_);
  settingsDialog.SetSettings(templateSettings_);
  // Anything other than OK leaves templateSettings_ unchanged.
  if (settingsDialog.exec() != kModalOk) return;
  const TTemplateSettings settings = settingsDialog.Settings();
  templateSettings_ = settings;
  // A title equal to the default is stored as none, so the next dialog offers its own default
  // title again.
  if (templateSettings_.Title == settingsDialog.DefaultTitle().toStdString()) {
    templateSettings_.Title.reset();
  }

  const QString fileName = AskSaveFileName(
      window_, tr("Save as Loxone template"), SuggestedFileName(QStringLiteral("xml")),
      tr("Loxone templates (*.xml);;All files (*)"), QStringLiteral("xml"));
  // "settings" is passed rather than templateSettings_, whose title may just have been cleared.
  if (!fileName.isEmpty()) SaveTemplate(fileName, settings);
}

bool TTableFiles::SaveTemplate(const QString& fileName, const TTemplateSettings& settings) {
  std::string text;
  // The template is built again with the chosen settings, which can still refuse it; then nothing
  // is written.
  if (!TemplateText(settings, text)) return false;
  const std::size_t rows = model_.Table().Rows.size();
  return SaveText(fileName, text, tr("Save as Loxone template"),
                  tr("The template could not be saved to \"%1\": %2."),
                  tr("Template of %n command(s) saved to %1.", nullptr, static_cast<int>(rows)));
}
