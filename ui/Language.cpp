#include "ui/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTranslator>

namespace {

// The translations of the windows, embedded in the program (ui/CMakeLists.txt): the German texts,
// and the English plural forms of the texts with %n.
constexpr char kGermanTranslation[] = ":/brelvik/translations/brelvik-calc_de.qm";
constexpr char kEnglishPlurals[] = ":/brelvik/translations/brelvik-calc_en.qm";
// Qt's own German texts, and the folder beside the program where a package puts them.
constexpr char kQtTranslation[] = "qtbase_de";
constexpr char kTranslationsFolder[] = "translations";

// The translators installed now, owned by the application; empty for English.
QList<QPointer<QTranslator>>& Installed() {
  static QList<QPointer<QTranslator>> translators;
  return translators;
}

// Loads Qt's German texts from beside the program, else from Qt's own folder, into "translator".
bool LoadQtTranslation(QTranslator& translator) {
  const QString besideProgram =
      QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kTranslationsFolder));
  return translator.load(QLatin1String(kQtTranslation), besideProgram) ||
         translator.load(QLatin1String(kQtTranslation),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace

TLanguage LanguageOfSystem(const QStringList& uiLanguages) {
  for (const QString& name : uiLanguages) {
    // "de", "de-AT", "de_CH": the language before the region.
    const QString language = name.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    if (language == QLatin1String("de")) return TLanguage::German;
    if (language == QLatin1String("en")) return TLanguage::English;
  }
  return TLanguage::English;
}

std::optional<TLanguage> LanguageOfCode(const QString& code) {
  if (code.compare(QLatin1String("de"), Qt::CaseInsensitive) == 0) return TLanguage::German;
  if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) return TLanguage::English;
  return std::nullopt;
}

namespace {

TLanguage installedLanguage = TLanguage::English;

}  // namespace

TLanguage InstalledLanguage() { return installedLanguage; }

bool InstallLanguage(TLanguage language) {
  installedLanguage = language;
  auto& installed = Installed();
  for (const QPointer<QTranslator>& translator : installed) {
    if (translator.isNull()) continue;
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  installed.clear();

  const auto install = [&installed](QTranslator* translator) {
    if (!translator->isEmpty()) QCoreApplication::installTranslator(translator);
    installed.append(translator);
  };
  auto* windows = new QTranslator(QCoreApplication::instance());
  if (language == TLanguage::English) {
    const bool loaded = windows->load(QLatin1String(kEnglishPlurals));
    install(windows);
    return loaded;
  }
  auto* qt = new QTranslator(QCoreApplication::instance());
  const bool qtLoaded = LoadQtTranslation(*qt);
  const bool windowsLoaded = windows->load(QLatin1String(kGermanTranslation));
  // The one installed last is asked first: ours before Qt's.
  install(qt);
  install(windows);
  return windowsLoaded && qtLoaded;
}
