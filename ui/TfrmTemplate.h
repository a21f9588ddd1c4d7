#pragma once

#include <QDialog>
#include <QString>

#include "calc/LoxoneTemplate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Loxone template": what a device template for the RS485 Extension says of the device besides
// its commands, as "brelvik-frame table --format loxone" takes it with --title, --baud, --parity
// and --stop-bits: its title, checked as it is typed, and the serial line's baud rate, parity and
// stop bits. Opened modally by the table window, which reads Settings() when it is accepted.
class TfrmTemplate : public QDialog {
  Q_OBJECT

 public:
  // Offers the settings of a template of "commands" commands for the address texts "host" and
  // "slave", the title being DefaultTemplateTitle of the slave until another is typed.
  TfrmTemplate(std::size_t commands, const QString& host, const QString& slave,
               QWidget* parent = nullptr);

  // Shows "settings"; a title of none shows the default one.
  void SetSettings(const TTemplateSettings& settings);
  // The settings chosen; the title as typed.
  TTemplateSettings Settings() const;
  // The title a template has when none is typed.
  QString DefaultTitle() const;

  // Checks the title and says beside it what is wrong with it.
  void editTitleChange();
  void accept() override;

  QLineEdit* editTitle;
  QLabel* lblTitleFault;
  QComboBox* cbBaudRate;
  QComboBox* cbParity;
  QComboBox* cbStopBits;
  QPushButton* btnSave;
  QPushButton* btnCancel;

 private:
  QString host_;
  QString slave_;
};
