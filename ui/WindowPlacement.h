#pragma once

// Where the program's windows stand and where its file dialogs start: the frame a window manager
// draws around a window, a window fitted to its screen, a window opened beside another, and the
// folder and file a file dialog offers first. A window takes these rather than geometry of its own.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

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

// Where two windows opened beside the main window go, and where the main window goes to make room
// for them.
struct TPlaceTrio {
  QRect MainFrame;  // The main window's frame, moved or made smaller, or as it was.
  QRect Window;     // The client area of the window opened now.
  QRect Other;      // The client area of the window opened before it.
};

// Returns the places of a window with the client size "wanted", at least "least", opened while
// "other" (a window of the client size "otherWanted", at least "otherLeast") stands beside the
// main window, so that none of the three covers another: the side beside the main window that
// PlaceWithMain finds for both is split between them, side by side or one above the other,
// whichever gives both their least size and the more room; each gets its least size and the rest
// in proportion to what it wants, "other" at the left or top. Returns nothing where no split gives
// both their least size.
std::optional<TPlaceTrio> PlaceWithOther(const QRect& screen, const QRect& mainFrame,
                                         const QMargins& frame, const QSize& wanted,
                                         const QSize& least, const QSize& otherWanted,
                                         const QSize& otherLeast, const QSize& mainLeast);

// A main window that can make room for the windows opened beside it: it becomes lower, down to
// the least client size that still shows what matters most in it, the rest of it scrolling.
class TPlaceableMain {
 public:
  virtual ~TPlaceableMain() = default;
  // The least client size the window may be given.
  virtual QSize LeastClientSize() const = 0;
  // Makes the client area "client", no smaller than LeastClientSize(), showing what matters most.
  virtual void ResizeForBeside(const QSize& client) = 0;
};

// Puts "window" beside "main" on the screen of "main" (PlaceWithMain), moving the main window or
// making it smaller (where it scrolls, or it is a TPlaceableMain) where that gives "window" at
// least the client size "least", and as large as its size where there is room; where the screen
// has less room, with as much of "least" as it has, down to the window's smallest size. Where
// another window placed so stands in the way, the two share the side (PlaceWithOther). The frame
// counted is that of "window" once framed, before that the one of "main". Call it before the
// window shows.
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
