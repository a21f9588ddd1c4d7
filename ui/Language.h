#pragma once

// The language of the windows: English, the language the texts are written in, or German, from
// the translation embedded in the program. Qt's own texts (the buttons of its dialogs) follow
// with Qt's German translation, qtbase_de.qm, looked for in "translations" beside the program
// first (as the Windows package ships it), then where Qt keeps its translations. Nothing is
// stored: each run chooses again.

#include <QStringList>
#include <optional>

class QString;

enum class TLanguage { English, German };

// The language for the system's display languages "uiLanguages", the most preferred first, as
// QLocale::system().uiLanguages() gives them: the first of them that is German (de, de-AT,
// de-CH, ...) or English decides; English when none is either.
TLanguage LanguageOfSystem(const QStringList& uiLanguages);

// The language of the option value "code", "de" or "en" in any letter case; none for another.
std::optional<TLanguage> LanguageOfCode(const QString& code);

// The window texts and Qt's own texts of "language" from now on, replacing the language
// installed before; English takes only the English plural forms of the texts with %n. Returns
// false when a translation could not be loaded: of ours, never; of Qt's, when qtbase_de.qm is
// missing, and its dialogs stay English.
bool InstallLanguage(TLanguage language);

// The language that InstallLanguage installed last; English before it ran.
TLanguage InstalledLanguage();
