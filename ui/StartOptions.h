#pragma once

// The command line of brelvik-calc: --language de|en, --help and --version. Its words are the
// command line's, English in every language, as brelvik-frame's are. The other arguments are
// files handed over by the desktop (dropped on the program, "Open with"), which the calculator
// does not open; the main window says so in its language (TfrmMain::ShowFilesNotOpened).

#include <QString>
#include <QStringList>
#include <optional>

#include "ui/Language.h"

// The outcome of reading brelvik-calc's command line.
struct TStartOptions {
  // The language for this run: --language, else the system's.
  TLanguage Language = TLanguage::English;
  // Set when the run ends before any window: --help, --version or a wrong option, with what to
  // print on standard output (help, version) or standard error (wrong option) and the exit code.
  std::optional<int> ExitCode;
  QString Output;
  QString Error;
  // The arguments that are no options: files handed over, which the window says it did not open.
  QStringList Files;
};

// Reads the arguments "arguments" of brelvik-calc (the program's name first): --language de|en,
// --help, --version; other options are Qt's own or refused, and the arguments that are no options
// are Files. "uiLanguages" are the system's display languages, for a run without --language.
TStartOptions ReadStartOptions(const QStringList& arguments, const QStringList& uiLanguages);

// Whether "arguments" ask only for the help or the version, without options of Qt's own, so
// that the answer needs no display and no window system.
bool AsksForTextOnly(const QStringList& arguments);
