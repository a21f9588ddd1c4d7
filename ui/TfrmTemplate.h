#pragma once

#include <QDialog>
#include <QString>

#include "calc/LoxoneTemplate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Loxone template": what a template of Loxone Config says of the device besides its commands.
// Its kind: a device of the RS485 Extension, as "brelvik-frame table --format loxone" writes it
// with --title, --baud, --parity and --stop-bits, or a Virtual Output that sends the strings to a
// gateway from RS485 to the network, as "--format loxone-virtual-output" writes it with --title
// and --address. Then its title and the gateway's address, each checked as it is typed with the
// reason beside it, and the serial line's baud rate, parity and stop bits, which only the RS485
// Extension's template holds. Opened modally by the table window, which reads Settings() when it
// is accepted.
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

  // Checks the title and the address and says beside each what is wrong with it.
  void editTitleChange();
  // Offers the settings of the kind chosen.
  void cbKindChange();
  void accept() override;

  QComboBox* cbKind;
  QLineEdit* editTitle;
  QLabel* lblTitleFault;
  QLineEdit* editAddress;
  QLabel* lblAddressFault;
  QComboBox* cbBaudRate;
  QComboBox* cbParity;
  QComboBox* cbStopBits;
  QLabel* lblAbout;
  QPushButton* btnSave;
  QPushButton* btnCancel;

 private:
  TTemplateKind Kind() const;
  QString AboutText() const;
  // Grows the window, at its width, until the reasons beside the fields show whole.
  void FitReasons();

  std::size_t commands_;
  QString host_;
  QString slave_;
};
