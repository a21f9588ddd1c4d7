/*
 * Sets the application's names and icon and installs English as the first language. With the
 * palette variable set to "dark", it also sets the Fusion style and a dark palette. notify wraps
 * every event delivery: an exception that escapes a handler sets failed_, shows in an error box
 * and leaves the event unhandled, so the loop runs on. ExitCode later turns that loop's 0 into
 * EXIT_FAILURE.
 */
#include "ui/TApplication.h"

#include <QMessageBox>
#include <QStyleFactory>
#include <cstdlib>
#include <exception>

#include "ui/AppInfo.h"
#include "ui/Language.h"
#include "ui/Palettes.h"
#include "version/Version.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("brelvik-calc"));
  setApplicationVersion(QStringLiteral(BRELVIK_VERSION));
  setDesktopFileName(QStringLiteral("io.github.brelvik.BrelvikCalc"));
  setWindowIcon(QIcon(QStringLiteral(":/brelvik/brelvik-calc.png")));
  // English until a language is chosen: the plural forms of its texts.
  InstallLanguage(TLanguage::English);
  if (qEnvironmentVariable(kPaletteVariable) == QLatin1String("dark")) {
    // Not translated: the name of Qt's style.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    setPalette(DarkPalette());
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    failed_ = true;
    ShowException(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    failed_ = true;
    ShowException(tr("Unknown error."));
  }
  // Reached only after a catch.
  return false;
}

int TApplication::ExitCode(int loopCode) const {
  // A nonzero code from the loop stands as it is; only a 0 after a failure changes.
  if (loopCode == 0 && failed_) return EXIT_FAILURE;
  return loopCode;
}

void TApplication::ShowException(const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message, QMessageBox::Ok,
                  activeWindow());
  box.exec();
}
