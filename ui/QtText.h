#pragma once

#include <QKeySequence>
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

// The keys that press the control "text" names by its access key (the letter after "&"), as the
// system writes them: "Alt+S"; empty when it has none.
inline QString AccessKeyName(const QString& text) {
  return QKeySequence::mnemonic(text).toString(QKeySequence::NativeText);
}

// The name of the control "text" as a message quotes it: without the "&" of its access key.
inline QString ControlName(const QString& text) {
  QString name;
  name.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      name += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == u'&') {
      name += u'&';
      ++i;
    }
  }
  return name;
}
