#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "calc/ChannelNames.h"
#include "calc/FrameTable.h"
#include "calc/LoxoneTemplate.h"
#include "catalog/TListCommands.h"
#include "ui/TTableFiles.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TTableModel;

// The strings for all channels: the table of one command, or of every command, with the main
// window's address texts, each row calculated by the core. It follows the main window: a change
// of its addresses shows the new strings at once, and a change of its command chooses that
// command here too; the chooser above the table picks another command, or all of them. Rows can be
// sorted and selected; the selected Loxone strings go to the clipboard. The installer's names of
// the channels, typed in "Channel names" (TfrmChannelNames) and kept for the run, show in a column
// of their own. The whole table goes to a CSV file, or as a device template to the Loxone Config,
// through TTableFiles, which also opens the names editor.
class TfrmTable : public QDialog {
  Q_OBJECT

 public:
  // Offers the commands of "commands", which must outlive the window.
  explicit TfrmTable(const TListCommands& commands, QWidget* parent = nullptr);

  // Shows the table of the main window's "inputs", its command chosen, beside the main window
  // (the parent) when it opens, and brings the window to the front.
  void Open(const TTableInputs& inputs);
  // Takes the main window's "inputs" after a change: new addresses, and a new command chosen here
  // too; an open window shows the new table as soon as the event loop is back, a hidden one when
  // it opens.
  void FollowMain(const TTableInputs& inputs);
  // Chooses the main window's command again and shows its table (Ctrl+T, F5).
  void ShowMainInputs();
  // Shows the table of the chosen command, or of all, with the main window's addresses.
  void cbCommandChange();
  // Puts the Loxone strings of the selected rows on the clipboard, one per line, in the order
  // shown.
  void btnCopyClick();
  // Sends the frames of the selected rows, in the order shown, through the serial port window's
  // open port (SendRowsRequested), with its gap between them.
  void btnSendRowsClick();
  // Whether the serial port window has a port open, and why not ("reason").
  void ShowSendPort(bool open, const QString& reason);
  // Says what the serial port window made of the rows handed to it, "text", when it says more
  // than that they were handed on.
  void ShowSendOutcome(const QString& text);
  // Shows "names" in the table, in a column of their own; without any name, the table is as
  // without names.
  void SetChannelNames(const TChannelNames& names);
  // Saves the table shown as "Save as CSV..." and "Save as Loxone template..." do, without their
  // dialogs (TTableFiles::SaveCsv, TTableFiles::SaveTemplate), and the name their dialogs suggest.
  bool SaveCsv(const QString& fileName, TTableFormat format = TTableFormat::Csv) {
    return files_->SaveCsv(fileName, format);
  }
  bool SaveTemplate(const QString& fileName, const TTemplateSettings& settings) {
    return files_->SaveTemplate(fileName, settings);
  }
  QString SuggestedFileName(const QString& suffix = QStringLiteral("csv")) const {
    return files_->SuggestedFileName(suffix);
  }
  // The command whose table is shown; null for all commands.
  const TCommand* ChosenCommand() const;

  QComboBox* cbCommand;
  // Below the chooser, for each number parameter of the chosen command other than the channel,
  // its name and a field with its values for the table: one value or several ("5", "1-127",
  // "10,20"), as "brelvik-frame table --set" reads them. Kept for each command while the window
  // lives; none for all commands, which take their start values.
  QList<QLineEdit*> editValues;
  // Beside the fields: why the values of one cannot be taken, which leaves the table empty.
  QLabel* lblValuesFault;
  QLabel* lblSource;
  // The warning about an address of other than three bytes; hidden when there is none.
  QLabel* lblWarning;
  QTableView* grdStrings;
  QPushButton* btnCopy;
  QPushButton* btnSave;
  QPushButton* btnTemplate;
  QPushButton* btnNames;
  QPushButton* btnSendRows;
  QPushButton* btnClose;
  QLabel* lblStatus;
  TTableModel* Model;

 signals:
  // "Send selected rows": the data to send of each row, in order.
  void SendRowsRequested(const std::vector<std::vector<std::uint8_t>>& frames);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The chooser and the lines above the table, the table, and the buttons below it.
  void MakeHeader();
  void MakeGrid();
  void MakeButtons();
  void MakeShortcuts();
  // Chooses "command" in the chooser without showing its table yet.
  void ChooseCommand(const TCommand* command);
  // Makes the value fields of "command" (none for null) in the row below the chooser.
  void MakeValueFields(const TCommand* command);
  // Reads the value fields into the sets of "entry", the chosen command's; returns why a field
  // cannot be taken, which is marked, or nothing.
  QString ReadValueSets(TTableCommand& entry);
  // Calculates and shows the table of the chosen command with the main window's addresses; keeps
  // the selection when the rows stand for the same commands and values as before.
  void ShowTable();
  // Names the table and its count, or says why it has no rows: "table"'s error, or "refused"
  // when the values of a field cannot be taken.
  void ShowSource(const TTable& table, const QString& refused);
  void ShowAddressWarning();
  // Selects again the rows of the table that were selected before the last new table.
  void RestoreSelection();
  // Sizes the columns to the view's width: the Loxone strings whole where they fit beside a
  // readable parameter column, else broken between their escapes; the parameters take the rest.
  void FitColumns();
  // Makes every row as high as its parameters and its Loxone string need at the widths of their
  // columns: one line for most rows.
  void FitRows();
  int OneLineRowHeight() const;
  // The least client size the window opens with where the screen allows: its smallest width, and
  // room for kLeastRows rows of one line.
  QSize LeastSize() const;
  void SetStatus(const QString& text);
  void UpdateButtons();
  // The width of "column" as the view shows it: none while it is hidden.
  int ShownWidth(int column) const;

  const TListCommands& commands_;
  // The row of the value fields, the command they are for, the parameter of each field, and the
  // texts typed, by command and parameter.
  QWidget* valuesRow_;
  const TCommand* valuesCommand_ = nullptr;
  QList<std::int32_t> valueParameters_;
  std::map<std::pair<const TCommand*, std::int32_t>, QString> valueTexts_;
  TTableInputs main_;
  // Runs ShowTable once the event loop is back, for changes that come while the main window works.
  QTimer* showTimer_;
  // The widest Loxone string of the table, in characters.
  std::size_t loxoneCharacters_ = 0;
  // The parameters of every table row in words, in table order, their widths on one line, and
  // the widest of them, in pixels.
  QStringList parameters_;
  std::vector<int> parameterWidths_;
  int parametersWidth_ = 0;
  // The rows of the last table that had rows, by command and values, and which of them were
  // selected and current, so that a new table of the same rows keeps them.
  struct TRowKey {
    const TCommand* Command = nullptr;
    std::vector<std::int32_t> Values;
    friend bool operator==(const TRowKey&, const TRowKey&) = default;
  };
  std::vector<TRowKey> keptRows_;
  std::vector<std::size_t> keptSelection_;
  std::size_t keptCurrent_ = 0;
  bool hasKeptCurrent_ = false;
  int keptScroll_ = 0;
  // The widths of the channels' names on one line, in pixels, by channel, and the width their
  // column wants.
  std::array<int, kChannelCount> nameWidths_{};
  int namesWidth_ = 0;
  // Saves the table and opens the names editor.
  TTableFiles* files_;
  // Whether the serial port window has a port open, and why not.
  bool portOpen_ = false;
  QString noPortReason_;
};
