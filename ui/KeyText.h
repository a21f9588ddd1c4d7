#pragma once

// The names of keys and the captions of controls as the windows and the help show them, taken
// from the shortcuts and captions themselves, so that a text never names a key other than the
// one that works.

#include <QKeySequence>
#include <QString>

// Returns the name of "keys" as the system writes it, in the language of the windows: "Ctrl+S",
// in German "Strg+S".
inline QString KeyText(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

// Returns the key that the access key of "caption" ("Channel &names...") presses, "Alt+N", as
// KeyText names it; empty for a caption without one.
inline QString AccessKeyText(const QString& caption) {
  return KeyText(QKeySequence::mnemonic(caption));
}

// Returns "caption" as its control shows it: without the "&" before its access key, and "&&" as
// one "&".
inline QString CaptionText(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}
