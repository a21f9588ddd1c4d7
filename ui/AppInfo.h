#pragma once

#include <QCoreApplication>
#include <QString>

#include "version/Version.h"

// The names of the program in the window's language: translated in the context "AppInfo". The
// program's name in English and in German has its one home here and in the .ts file; the
// installer, the desktop entry and the manuals give the same name (tests/program_names_test.py).

// What the program is, after its brand in its name, and below the brand in the header band:
// "Command Calculator for Loxone".
inline QString ToolName() {
  return QCoreApplication::translate("AppInfo", "Command Calculator for Loxone",
                                     "what the program is, after its brand Brelvik");
}
// The program's name, its brand and what it is: the caption of the main window and of its message
// boxes, the About box and the help.
inline QString ApplicationTitle() {
  // Not translated: the brand, in every language.
  const QString brand = QStringLiteral("Brelvik");
  return QCoreApplication::translate("AppInfo", "%1 %2",
                                     "the program's name: its brand, then what it is")
      .arg(brand, ToolName());
}
// The version line in the main window's bottom right corner, below the band that names the
// program.
inline QString VersionText() {
  return QCoreApplication::translate("AppInfo", "Version %1").arg(QStringLiteral(BRELVIK_VERSION));
}
