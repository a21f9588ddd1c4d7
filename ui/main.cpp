#include <QLocale>
#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ui/Language.h"
#include "ui/StartOptions.h"
#include "ui/TApplication.h"
#include "ui/TfrmMain.h"

namespace {

// Prints the answer of a run that ends before any window (the help, the version or why an option
// is refused) and returns its exit code. A Windows program has no console to print to, and shows
// it in a message box.
int Answer(const TStartOptions& options) {
  const bool refused = !options.Error.isEmpty();
  const QString& text = refused ? options.Error : options.Output;
#ifdef Q_OS_WIN
  QMessageBox box(refused ? QMessageBox::Warning : QMessageBox::Information,
                  QStringLiteral("brelvik-calc"), text, QMessageBox::Ok);
  box.exec();
#else
  std::fputs(text.toLocal8Bit().constData(), refused ? stderr : stdout);
#endif
  return *options.ExitCode;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef Q_OS_WIN
  // The help and the version need no display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  if (AsksForTextOnly(arguments)) {
    const QCoreApplication app(argc, argv);
    return Answer(ReadStartOptions(QCoreApplication::arguments(), {}));
  }
#endif
  TApplication app(argc, argv);
  const TStartOptions options =
      ReadStartOptions(QCoreApplication::arguments(), QLocale::system().uiLanguages());
  if (options.ExitCode) return Answer(options);
  InstallLanguage(options.Language);
  int loopCode = 0;
  try {
    TfrmMain frmMain;
    frmMain.show();
    // Files dropped on the program, or opened with it: said in the window's language.
    if (!options.Files.isEmpty()) frmMain.ShowFilesNotOpened(options.Files);
    loopCode = app.exec();
  } catch (const std::exception& error) {
    TApplication::ShowException(QString::fromLocal8Bit(error.what()));
    return EXIT_FAILURE;
  } catch (...) {
    TApplication::ShowException(TApplication::tr("Unknown error."));
    return EXIT_FAILURE;
  }
  return app.ExitCode(loopCode);
}
