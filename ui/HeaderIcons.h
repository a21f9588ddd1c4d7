#pragma once

#include <QIcon>

// The glyphs of the small buttons in the main window's black header band, drawn light on
// transparent so that they show on the band.

// When an icon draws its pixmaps: those of a look (normal, disabled) when a button first shows
// it in that look, so that the window's first paint draws no more than it shows; or all at once,
// as an icon of added pixmaps has them, which the first must equal (for the tests).
enum class TGlyphDrawing { WhenShown, AtOnce };

// A magnifying glass over a line of text: check a Loxone string.
QIcon CheckStringIcon(TGlyphDrawing drawing = TGlyphDrawing::WhenShown);

// A grid of rows and columns: the strings for all channels.
QIcon TableIcon(TGlyphDrawing drawing = TGlyphDrawing::WhenShown);

// The plug of a serial port with its pins: send to and listen to the bus.
QIcon SerialPortIcon(TGlyphDrawing drawing = TGlyphDrawing::WhenShown);

// A question mark in a ring: help.
QIcon HelpIcon(TGlyphDrawing drawing = TGlyphDrawing::WhenShown);
