#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "calc/ChannelNames.h"
#include "catalog/TCommand.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// "Channel names": the installer's names of the sixteen channels, a field each, which the table
// of strings shows beside the rows and a Loxone template gives its commands. Each name is checked
// as it is typed, as the channel-names file of "brelvik-frame table --channel-names" checks it,
// and what is wrong stands beside its field. The names can be read from such a file and saved to
// one. OK and Apply hand the names on through Applied; Cancel and Escape drop what was not
// applied. Opened modally by the table window, which keeps the names for the run.
class TfrmChannelNames : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmChannelNames(QWidget* parent = nullptr);

  // Shows "names" in the fields, as applied last.
  void SetNames(const TChannelNames& names);
  // The names as typed, each without blanks at either end; empty for a channel without one.
  TChannelNames Names() const;
  // Whether any name typed is one that a names file refuses.
  bool HasFault() const;

  // The names file last opened or saved, which the file dialogs start at; empty for none.
  QString FileName() const { return fileName_; }
  void SetFileName(const QString& fileName) { fileName_ = fileName; }
  // The folder the file dialogs start in while no names file has been opened or saved.
  void SetFolder(const QString& folder) { folder_ = folder; }

  // Reads the names file "fileName" into the fields: at most one byte more than a names file may
  // have, read as brelvik-frame reads it, in a thread of its own, so that the window keeps
  // answering; meanwhile the fields and the buttons but Cancel wait, and Cancel drops the read.
  // A file that is no regular file, cannot be read or is refused changes no field; a message box
  // says why, with the line at fault. Opened says how it ended.
  void OpenFile(const QString& fileName);
  // Whether a names file is being read.
  bool Reading() const { return reading_ != 0; }
  // Saves the names typed to "fileName" as a names file, through a temporary file that replaces
  // it only once complete; a failure leaves an earlier file intact and is said in a message box.
  bool SaveFile(const QString& fileName);

  // Asks for a names file and reads it.
  void btnOpenClick();
  // Asks for a file name and saves the names there.
  void btnSaveClick();
  // Hands the names on.
  void btnApplyClick();
  // Hands the names on and closes.
  void accept() override;
  // Closes; a names file being read is dropped.
  void done(int result) override;
  // Checks the name of "channel" and says beside its field what is wrong with it; says beside
  // every field whose name a Loxone template would take for another channel's.
  void editNameChange(std::size_t channel);

  std::array<QLineEdit*, kChannelCount> editNames{};
  // What is wrong with each name, beside its field, or in the warning colour which channel a
  // template would give the same title; empty when nothing is.
  std::array<QLabel*, kChannelCount> lblFaults{};
  QPushButton* btnOpen;
  QPushButton* btnSave;
  QPushButton* btnOk;
  QPushButton* btnApply;
  QPushButton* btnCancel;
  QLabel* lblStatus;

 signals:
  // The names were applied: OK or Apply.
  void Applied(const TChannelNames& names);
  // The names file that OpenFile reads was read into the fields ("read"), or not; not said of a
  // read that Cancel dropped.
  void Opened(bool read);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void MakeFields();
  // Shows every field where the screen is high enough, else as many as fit, the others reached
  // by scrolling.
  void FitToScreen();
  // Makes the window no wider than "width" where it can, the reasons beside the fields wrapping
  // and, on a very narrow screen, the fields narrower.
  void FitWidth(int width);
  void MakeButtons();
  void UpdateButtons();
  // Asks in a file dialog of "title" for a names file to open, or with "save" a file name to save
  // to; empty when the dialog was cancelled.
  QString AskFileName(const QString& title, bool save);
  void ShowBox(const QString& title, const QString& text);
  // Shows what the names file "fileName" holds, "text", or why it was not read, "reason".
  bool ShowOpened(const QString& fileName, const std::string& text, const QString& reason);

  // What stands beside the field of a channel named "name" whose template title would be that of
  // channel index "twin", named "twinName" (empty for none).
  QString TwinNote(const std::string& name, const std::string& twinName, std::size_t twin) const;
  // Says beside each name that is refused what is wrong with it, else which other channel a
  // Loxone template would give the same title.
  void ShowNameNotes();

  QWidget* fieldsPanel_;
  // Whether each name is one that a names file refuses.
  std::array<bool, kChannelCount> refused_{};
  // A command of the channel alone, whose rows ask the template's rule which titles collide.
  TCommand probe_{"Status"};  // Not translated: a name no window shows.
  // The width of the longest reason beside a field, on one line.
  int faultWidth_ = 0;
  QScrollArea* scrollFields_;
  TChannelNames applied_;
  QString fileName_;
  QString folder_;
  // The number of the read under way, 0 for none; a read that ends after another was begun, or
  // after Cancel, is dropped.
  unsigned reading_ = 0;
  unsigned lastRead_ = 0;
};
