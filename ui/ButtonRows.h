#pragma once

// A window's row of buttons laid out in as few rows as the width it has allows, so that a window
// stays as narrow as a small or strongly scaled screen needs, every button whole.

#include <QList>

class QGridLayout;
class QWidget;

// Returns a layout of "buttons", in their order, with "last" at the right end of the last row:
// all in one row, a stretch before "last", where they fit into "width" pixels; else in as few rows
// of equal count as fit, each button as wide as its column. "width" of 0 or less: one row.
QGridLayout* ButtonRows(const QList<QWidget*>& buttons, QWidget* last, int width);
