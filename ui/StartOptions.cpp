/*
 * Reads the calculator's command line with a Qt parser that knows only the help, version and
 * language options. Each call builds its own TParser, so AsksForTextOnly and ReadStartOptions
 * parse independently and keep no shared state. ReadStartOptions starts from the system's
 * language; help takes precedence over version, and version over language. A parse failure or an
 * unknown language code sets exit code 2 with an error text, while help and version set exit code
 * 0 with text to print.
 */
#include "ui/StartOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "version/Version.h"

namespace {

// The parser of brelvik-calc's options.
struct TParser {
  TParser();

  QCommandLineParser Parser;
  QCommandLineOption Help;
  QCommandLineOption Version;
  QCommandLineOption Language;
};

TParser::TParser()
    : Help({QStringLiteral("h"), QStringLiteral("help")},
           QStringLiteral("Show this help and exit.")),
      Version(QStringLiteral("version"), QStringLiteral("Show the version and exit.")),
      Language(QStringLiteral("language"),
               QStringLiteral("The language of the windows for this run: de (German) or en "
                              "(English)."),
               QStringLiteral("de|en")) {
  Parser.setApplicationDescription(QStringLiteral(
      "Composes the frame of one command for the Veltram Brelvik RS485 radio\n"
      "transmitter and shows it as the Loxone string to paste into the Loxone Config.\n\n"
      "The windows speak German when the system's language is German (de, de-AT,\n"
      "de-CH, ...) and English otherwise; --language chooses for this run only.\n"
      "Nothing is stored."));
  Parser.addOption(Help);
  Parser.addOption(Version);
  Parser.addOption(Language);
}

}  // namespace

// True only when parsing succeeds, no positional arguments remain and help or version is set:
// "prog --version" gives true, "prog --version file" gives false.
bool AsksForTextOnly(const QStringList& arguments) {
  TParser parser;
  return parser.Parser.parse(arguments) && parser.Parser.positionalArguments().isEmpty() &&
         (parser.Parser.isSet(parser.Help) || parser.Parser.isSet(parser.Version));
}

TStartOptions ReadStartOptions(const QStringList& arguments, const QStringList& uiLanguages) {
  TParser parsing;
  QCommandLineParser& parser = parsing.Parser;
  TStartOptions options;
  options.Language = LanguageOfSystem(uiLanguages);
  // Leaves Output empty and fills Error with the reason, followed by a line pointing to --help.
  const auto refuse = [&options](const QString& why) {
    options.ExitCode = 2;
    options.Error = QStringLiteral("brelvik-calc: ") + why +
                    QStringLiteral("\nTry 'brelvik-calc --help' for more information.\n");
  };
  // On a failed parse, Files stays empty and Language keeps the system's choice.
  if (!parser.parse(arguments)) {
    refuse(parser.errorText());
    return options;
  }
  options.Files = parser.positionalArguments();
  if (parser.isSet(parsing.Help)) {
    options.ExitCode = 0;
    // The program's name rather than the path it was started by.
    options.Output = parser.helpText().replace(QCoreApplication::arguments().constFirst(),
                                               QStringLiteral("brelvik-calc"));
  } else if (parser.isSet(parsing.Version)) {
    options.ExitCode = 0;
    options.Output = QStringLiteral("brelvik-calc " BRELVIK_VERSION "\n");
  } else if (parser.isSet(parsing.Language)) {
    const QString code = parser.value(parsing.Language);
    if (const std::optional<TLanguage> chosen = LanguageOfCode(code)) {
      options.Language = *chosen;
    } else {
      refuse(QStringLiteral("--language \"%1\" is not offered; it takes de or en").arg(code));
    }
  }
  return options;
}
