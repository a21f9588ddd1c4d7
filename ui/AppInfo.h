#pragma once

#include <QCoreApplication>
#include <QString>

#include "version/Version.h"

// The names of the program in the window's language: translated in the context "AppInfo".

// The program's name as its main window and black band give it: the caption of its message boxes
// and the About box.
inline QString ApplicationTitle() {
  return QCoreApplication::translate("AppInfo", "Brelvik Command Calculator for Loxone");
}
// The caption of the main window.
inline QString MainWindowCaption() {
  return QCoreApplication::translate("AppInfo",
                                     "Veltram Brelvik Command Calculator for Loxone communication");
}
// The version line in the main window's bottom right corner, below the band that names the
// program.
inline QString VersionText() {
  return QCoreApplication::translate("AppInfo", "Version %1").arg(QStringLiteral(BRELVIK_VERSION));
}
