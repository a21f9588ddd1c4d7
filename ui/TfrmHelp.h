#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QTextBrowser;

// One shortcut of the main window, as the help lists it.
struct THelpShortcut {
  QKeySequence Keys;
  QString What;
};

// The shortcuts of the main window's header buttons that open the other windows, which the help
// names where it describes them.
struct THelpKeys {
  QKeySequence Check;
  QKeySequence Table;
  QKeySequence Serial;
};

// "Help": what every window is for (the main window's fields and the lines of its result area,
// the command browser, the check window, the strings for all channels with the names editor and
// the template's settings, the serial port window), the shortcuts, a button that opens the
// installed manual and one for the About box with the version and the licence. Not modal, so that
// it can stay open beside the main window; Escape or "Close" closes it.
class TfrmHelp : public QDialog {
  Q_OBJECT

 public:
  // Lists "shortcuts" in the help text, and names "keys" where it describes their windows; the
  // keys of the other windows' controls it takes from those windows.
  explicit TfrmHelp(const QList<THelpShortcut>& shortcuts, const THelpKeys& keys = {},
                    QWidget* parent = nullptr);

  // Shows the About box (TfrmAbout).
  void btnAboutClick();
  // Opens the manual in the language of the window (ManualLanguage) with the system's viewer.
  void btnManualClick();
  // The language code of the manual that "Manual" opens: "en", or the translation's.
  static QString ManualLanguage();

  QTextBrowser* memoHelp;
  QPushButton* btnManual;
  QPushButton* btnAbout;
  QPushButton* btnClose;
};

// "About": the program's name and version, its licence, and the Qt libraries it uses with their
// licence and where its text is; the texts scroll where the screen is too small for them.
class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  QLabel* lblTitle;
  QTextBrowser* memoLicence;
  QPushButton* btnOk;
};

// Returns the program's licence, the LICENSE file of the source tree, built into the program.
QString LicenseText();

// Returns the files the manual in the language "language" ("en", "de") may be, for the program
// in the folder "programFolder", in the order they are tried: "doc/manual.LANGUAGE.html" beside
// the program (a Windows installation, a build tree), then in "share/doc/brelvik-calc" beside its
// "bin" folder (a Linux installation); for another language than English, then the English ones.
QStringList ManualPlaces(const QString& programFolder, const QString& language);

// Opens the first of ManualPlaces that exists with the system's viewer of local files, offline.
// When there is none, or it cannot be opened, says so in a message box over "parent", with where
// the manual was looked for. Returns whether it was opened.
bool OpenManual(QWidget* parent, const QString& programFolder, const QString& language);
