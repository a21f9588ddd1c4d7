#pragma once

// Where the program's windows stand and where its file dialogs start: the frame a window manager
// draws around a window, a window fitted to its screen, a window opened beside another, and the
// folder and file a file dialog offers first. A window takes these rather than geometry of its own.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// What a window manager's frame and title bar may take around a window it has not framed yet:
// Windows' frame (kWindowsFrameSize) and the taller title bars of X11 window managers fit in it.
// Once the window is framed, its real frame counts instead.
inline constexpr QMargins kFrameAllowance(8, 40, 8, 8);

// The frame Windows 10 and 11 draw around a window at a scale of 1: a border of 8 pixels on each
// side (7 of them invisible, for resizing) and a title bar of 31. It turns the size of a whole
// window as designed on Windows into the size of its client area; for fitting a window to a
// screen, kFrameAllowance counts.
inline constexpr QSize kWindowsFrameSize(16, 39);

// Returns whether the window manager has framed "window": its frame is known.
bool IsFramed(const QWidget* window);

// Returns the frame the window manager has drawn around "window": its title bar and borders, on
// each side; none while it has not framed it.
QMargins DrawnFrame(const QWidget* window);

// Returns the frame to count around "window" when fitting it to its screen: DrawnFrame once it is
// framed, else kFrameAllowance.
QMargins FrameOrAllowance(const QWidget* window);

// Returns the room that the available area of the screen of "window" leaves for its client area,
// FrameOrAllowance(window) around it; an empty size when the window has no screen.
QSize ScreenRoom(const QWidget* window);

// Returns the client size "wanted" made no larger than the room of "window" on its screen
// (ScreenRoom), but never below "minimum".
QSize FittedSize(const QWidget* window, const QSize& wanted, const QSize& minimum);

// Moves "window" so that it stands, frame and all, within the available area of its screen; one
// larger than the area keeps its top left corner in it.
void KeepOnScreen(QWidget* window);

// Returns the place of a window with the client size "wanted", never below "minimum", and the
// window frame "frame", beside the main window whose frame is "mainFrame" on the screen area
// "screen": on the side where most of it fits, level with the main window and within the screen.
// Where no side has room for its smallest size it covers as little of the main window as it can.
QRect BesideRect(const QRect& screen, const QRect& mainFrame, const QMargins& frame,
                 const QSize& wanted, const QSize& minimum);

// Where a window opened beside the main window goes, and where the main window goes to make room
// for it.
struct TPlacePair {
  QRect MainFrame;  // The main window's frame, moved or made smaller, or as it was.
  QRect Window;     // The client area of the window opened beside it.
};

// Returns the places of a window with the client size "wanted" and the main window whose frame is
// "mainFrame" on the screen area "screen", both with the frame "frame", so that neither covers
// the other: the window beside the main window (BesideRect) where it has at least the client size
// "least" there; else with the main window moved towards the far edge of the screen, as far as it
// takes to give the window up to "wanted"; else, where the main window may be as small as
// "mainLeast" (a frame size), with the main window made smaller too. Where none of these gives
// the window "least", it stands as BesideRect puts it, the main window where it was.
TPlacePair PlaceWithMain(const QRect& screen, const QRect& mainFrame, const QMargins& frame,
                         const QSize& wanted, const QSize& least, const QSize& mainLeast);

// Puts "window" beside "main" on the screen of "main" (PlaceWithMain), moving the main window or
// making it smaller where that gives "window" at least the client size "least", and as large as
// its size where there is room. The frame counted is that of "window" once framed, before that the
// one of "main". Call it before the window shows.
void PlaceBeside(QWidget* window, QWidget* main, const QSize& least);

// Returns the folder a file dialog starts in: "lastFolder", the folder of the last file saved or
// opened there, else the user's documents folder where there is one, else the home folder.
QString StartFolder(const QString& lastFolder);

// Asks in a modal file dialog over "parent", titled "title" and offering the files of "filter"
// (as in "CSV files (*.csv);;All files (*)"), for a file to save to; it starts at "fileName", in
// its folder, and a name typed without a suffix gets "suffix". Returns the file chosen, or an empty
// text when the dialog was cancelled. With "nameFilter", the dialog offers first the one of the
// filters that it names, when it names one, and it gets the filter that was chosen.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                        const QString& filter, const QString& suffix,
                        QString* nameFilter = nullptr);

// Asks as AskSaveFileName does for an existing file to open.
QString AskOpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                        const QString& filter);
