#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "calc/ChannelNames.h"
#include "calc/LoxoneTemplate.h"
#include "calc/TableText.h"
#include "catalog/TCommand.h"

class QWidget;
class TTableModel;

// What a table is made of: its address texts as the main window shows them and its command (null
// for all commands).
struct TTableInputs {
  QString Host;
  QString Slave;
  const TCommand* Command = nullptr;

  friend bool operator==(const TTableInputs&, const TTableInputs&) = default;
};

// The files of the strings for all channels (TfrmTable): the whole table saved as CSV or as a
// template of Loxone Config, of the RS485 Extension or of a Virtual Output, written exactly as
// "brelvik-frame table --format csv", "--format loxone" and "--format loxone-virtual-output" write
// them with the same names, and the installer's names of the channels, edited in
// TfrmChannelNames. It asks for the file, writes it through a temporary file that replaces it only
// once complete, and says in a message box why a save failed (SaveOrWarn). For the run it keeps
// the folder of the last save, where the next one starts, the names file last opened or saved, and
// the template's settings, the gateway's address among them. What each save did goes to Reported,
// for a status line.
class TTableFiles : public QObject {
  Q_OBJECT

 public:
  // Saves the table and the channel names that "model" holds, which must outlive it; "window"
  // parents the dialogs and message boxes.
  TTableFiles(const TTableModel& model, QWidget* window);

  // Takes "shown", the inputs of the table that the model holds, which name its files and give
  // its template the addresses.
  void SetShown(const TTableInputs& shown) { shown_ = shown; }

  // The file name the save dialog suggests, in the folder it starts in: the command's name (or
  // "all-commands") and the addresses, e.g. "CTRL_POSITION_05-00-03.csv"; the host is named too
  // when it is not the usual FF FF 00. "suffix" ends it.
  QString SuggestedFileName(const QString& suffix = QStringLiteral("csv")) const;

  // Asks for a file and saves the table there as CSV, or as "CSV for Excel" when that file type
  // is chosen in the dialog, which offers the one chosen last first.
  void AskSaveCsv();
  // Writes the table as CSV to "fileName" through a temporary file that replaces it only once
  // complete, so a failed write leaves an earlier file intact; reports a failure, with the
  // system's reason, in a message box. With channel names, the CSV has their column. "format" is
  // Csv, or ExcelCsv for the CSV that Excel opens where a comma is the decimal mark, as
  // "brelvik-frame table --format excel-csv" writes it.
  bool SaveCsv(const QString& fileName, TTableFormat format = TTableFormat::Csv);
  // Says at once why the table cannot be a template, else asks for the template's settings and
  // a file, and saves the template there.
  void AskSaveTemplate();
  // Writes the table as a Loxone template of the kind and with the settings of "settings" and
  // the channel names to "fileName", as SaveCsv writes CSV; a refused template is said in a
  // message box and nothing is written.
  bool SaveTemplate(const QString& fileName, const TTemplateSettings& settings);
  // Opens the names editor with the model's names; OK and Apply hand the names typed to
  // NamesApplied.
  void EditNames();

 signals:
  // What a save did, in a sentence: "429 rows saved to ...", "Not saved.".
  void Reported(const QString& text);
  // The names editor applied "names": OK or Apply.
  void NamesApplied(const TChannelNames& names);

 private:
  // The table as a template with "settings" and the channel names, in "text"; false, and a
  // message box that says why, when it is refused.
  bool TemplateText(const TTemplateSettings& settings, std::string& text);
  // Writes "text" to "fileName" as SaveCsv does; "title" and "failure" (with the file name and the
  // reason for "%1" and "%2") word a message box, "done" (with the file name) the report.
  bool SaveText(const QString& fileName, const std::string& text, const QString& title,
                const QString& failure, const QString& done);

  const TTableModel& model_;
  QWidget* window_;
  TTableInputs shown_;
  // The folder of the last file saved.
  QString folder_;
  // The file type chosen at the last "Save as CSV...": plain CSV, or CSV for Excel.
  QString csvFilter_;
  // The names file last opened or saved in the names editor.
  QString namesFile_;
  // The settings of the last template saved, its kind and the gateway's address among them; a
  // title only where another than the default was typed.
  TTemplateSettings templateSettings_;
};
