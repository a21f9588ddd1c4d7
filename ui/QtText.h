#pragma once

#include <QString>
#include <QStringDecoder>
#include <string_view>

// The core's UTF-8 "text" as a QString, character for character: a U+FEFF at its start stays,
// which QString::fromUtf8 would take for a byte-order mark and drop, so that a name the window
// shows and hands back is the one the core and the command line read.
inline QString ToQString(std::string_view text) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
  return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}
