#pragma once

// The palettes of the application and the colours of texts that tell how something stands (an input
// at fault, a warning, a valid string), and the mark of a field whose input is at fault. Each
// colour is chosen for the palette it is shown on, so that it reads on a light and on a dark
// background alike: its contrast with the palette's window and base colours is at least 4.5:1.

#include <QColor>
#include <QPalette>

class QWidget;

// Returns the dark palette the application takes on request: light text on dark greys, for the
// Fusion style.
QPalette DarkPalette();

enum class TStatusKind {
  Error,    // An input that cannot be used, a string that is not valid.
  Warning,  // Usable, but probably not what was meant.
  Ok,       // Valid.
};

// Returns the text colour of "kind" on the background colours of "palette".
QColor StatusTextColor(TStatusKind kind, const QPalette& palette);

// Returns a colour for a text of less weight than the others on "palette", such as a version
// line: between its window text and window colours, still with a contrast of at least 4.5:1 on
// the window.
QColor SecondaryTextColor(const QPalette& palette);

// Returns the contrast ratio of the colours "a" and "b" as WCAG 2 defines it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// Gives "widget" the text colour of "kind" on its own palette.
void SetStatusTextColor(QWidget* widget, TStatusKind kind);

// Marks the input field "field" as holding an input of "kind", with a background (and the face
// of a list box) tinted in that kind's colour, or gives it its own colours back when "marked" is
// false. The field keeps its size and place.
void MarkField(QWidget* field, TStatusKind kind, bool marked);
