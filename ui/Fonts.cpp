#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QString>
#include <initializer_list>

namespace {

// The first of "families" that is installed, else the system's font of kind "fallback".
QFont FontOrFallback(std::initializer_list<QString> families, QFontDatabase::SystemFont fallback) {
  for (const QString& family : families) {
    if (QFontDatabase::hasFamily(family)) return QFont(family);
  }
  return QFontDatabase::systemFont(fallback);
}

}  // namespace

QFont FormFont() {
#ifdef Q_OS_WIN
  // Every Windows has Tahoma. Wine may lack it and still name it, as "MS Shell Dlg", its general
  // font, which Qt then replaces with the first family it knows, often a serif one: the
  // sans-serif faces Wine finds on its Linux host stand in.
  QFont font = FontOrFallback({QStringLiteral("Tahoma"), QStringLiteral("Segoe UI"),
                               QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                              QFontDatabase::GeneralFont);
#else
  QFont font = FontOrFallback({QStringLiteral("Tahoma")}, QFontDatabase::GeneralFont);
#endif
  font.setPointSize(8);
  return font;
}

QFont ResultFont() {
  // Liberation Mono has the metrics of Courier New, so the six result lines fit either way;
  // DejaVu Sans Mono is as wide. Under Wine the system's fixed-pitch font is Courier New, which
  // Qt may replace with a proportional face.
  QFont font = FontOrFallback({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                               QStringLiteral("DejaVu Sans Mono")},
                              QFontDatabase::FixedFont);
  font.setPixelSize(15);
  return font;
}
