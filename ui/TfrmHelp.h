#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QString>

class QPushButton;
class QTextBrowser;

// One shortcut of the main window, as the help lists it.
struct THelpShortcut {
  QKeySequence Keys;
  QString What;
};

// "Help": what the fields and the lines of the result area mean, the shortcuts and where the
// manual is, and a button for the About box with the version and the licence. Not modal, so
// that it can stay open beside the main window; Escape or "Close" closes it.
class TfrmHelp : public QDialog {
  Q_OBJECT

 public:
  // Lists "shortcuts" in the help text.
  explicit TfrmHelp(const QList<THelpShortcut>& shortcuts, QWidget* parent = nullptr);

  // Shows the About box: the program's name and version and its licence.
  void btnAboutClick();

  QTextBrowser* memoHelp;
  QPushButton* btnAbout;
  QPushButton* btnClose;
};

// Returns the program's licence, the LICENSE file of the source tree, built into the program.
QString LicenseText();
