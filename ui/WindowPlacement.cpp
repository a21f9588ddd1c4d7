#include "ui/WindowPlacement.h"

#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <array>

#include "ui/ModalResult.h"

namespace {

// Asks in "dialog" and returns the file chosen; empty when it was cancelled.
QString AskFile(QFileDialog& dialog) {
  if (dialog.exec() != kModalOk || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

bool IsFramed(const QWidget* window) {
  // A window never shown has no frame, whatever its geometries say: a dialog with a parent gives a
  // frame geometry a pixel smaller than its geometry until it is made.
  if (!window->testAttribute(Qt::WA_WState_Created)) return false;
  return window->frameGeometry() != window->geometry();
}

QMargins DrawnFrame(const QWidget* window) {
  const QRect outer = window->frameGeometry();
  const QRect inner = window->geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

QMargins FrameOrAllowance(const QWidget* window) {
  return IsFramed(window) ? DrawnFrame(window) : kFrameAllowance;
}

QSize ScreenRoom(const QWidget* window) {
  const QScreen* display = window->screen();
  if (display == nullptr) return {};
  return display->availableGeometry().size().shrunkBy(FrameOrAllowance(window));
}

QSize FittedSize(const QWidget* window, const QSize& wanted, const QSize& minimum) {
  if (window->screen() == nullptr) return wanted.expandedTo(minimum);
  return wanted.boundedTo(ScreenRoom(window)).expandedTo(minimum);
}

void KeepOnScreen(QWidget* window) {
  const QScreen* display = window->screen();
  if (display == nullptr) return;
  const QRect available = display->availableGeometry();
  const QRect frame = window->frameGeometry();
  window->move(std::clamp(frame.left(), available.left(),
                          std::max(available.left(), available.right() + 1 - frame.width())),
               std::clamp(frame.top(), available.top(),
                          std::max(available.top(), available.bottom() + 1 - frame.height())));
}

QRect BesideRect(const QRect& screen, const QRect& mainFrame, const QMargins& frame,
                 const QSize& wanted, const QSize& minimum) {
  // The free parts of the screen right of, left of, below and above the main window.
  const std::array<QRect, 4> rooms = {
      QRect(QPoint(mainFrame.right() + 1, screen.top()), screen.bottomRight()),
      QRect(screen.topLeft(), QPoint(mainFrame.left() - 1, screen.bottom())),
      QRect(QPoint(screen.left(), mainFrame.bottom() + 1), screen.bottomRight()),
      QRect(screen.topLeft(), QPoint(screen.right(), mainFrame.top() - 1))};
  const QRect inside = screen.marginsRemoved(frame);
  QRect best;
  bool bestFits = false;
  qint64 bestArea = -1;
  for (std::size_t side = 0; side < rooms.size(); ++side) {
    const QRect room = rooms[side].marginsRemoved(frame);
    const QSize client = wanted.boundedTo(room.size()).expandedTo(minimum);
    // A side where the window fits beside the main window comes first; then the one that holds
    // most of the window.
    const bool fits = room.width() >= client.width() && room.height() >= client.height();
    const qint64 area = qint64{std::clamp(room.width(), 0, client.width())} *
                        std::clamp(room.height(), 0, client.height());
    if (bestFits && !fits) continue;
    if (fits == bestFits && area <= bestArea) continue;
    bestFits = fits;
    bestArea = area;
    // Level with the main window's top or left edge, next to it, and within the screen.
    QPoint at(mainFrame.left() + frame.left(), mainFrame.top() + frame.top());
    if (side == 0) at.setX(room.left());
    if (side == 1) at.setX(room.right() - client.width() + 1);
    if (side == 2) at.setY(room.top());
    if (side == 3) at.setY(room.bottom() - client.height() + 1);
    at.setX(std::clamp(at.x(), inside.left(),
                       std::max(inside.left(), inside.right() - client.width() + 1)));
    at.setY(std::clamp(at.y(), inside.top(),
                       std::max(inside.top(), inside.bottom() - client.height() + 1)));
    best = QRect(at, client);
  }
  return best;
}

TPlacePair PlaceWithMain(const QRect& screen, const QRect& mainFrame, const QMargins& frame,
                         const QSize& wanted, const QSize& least, const QSize& mainLeast) {
  const auto covers = [&frame](const QRect& main, const QRect& window) {
    return main.intersects(window.marginsAdded(frame));
  };
  const auto placed = [&](const QRect& main) {
    return TPlacePair{main, BesideRect(screen, main, frame, wanted, least)};
  };
  const auto good = [&](const TPlacePair& pair) {
    return !covers(pair.MainFrame, pair.Window) &&
           screen.contains(pair.Window.marginsAdded(frame)) &&
           pair.Window.width() >= least.width() && pair.Window.height() >= least.height();
  };
  const TPlacePair asItIs = placed(mainFrame);
  if (good(asItIs) && asItIs.Window.size() == wanted) return asItIs;
  // The room beside the main window along each axis, the window's frame included.
  const QSize whole = wanted.grownBy(frame);
  TPlacePair best = asItIs;
  qint64 bestArea = good(asItIs) ? qint64{asItIs.Window.width()} * asItIs.Window.height() : -1;
  const auto consider = [&](const QRect& main) {
    const TPlacePair pair = placed(main);
    const qint64 area = qint64{pair.Window.width()} * pair.Window.height();
    if (good(pair) && area > bestArea) {
      best = pair;
      bestArea = area;
    }
  };
  // Moved up, down, left or right, as far as the window wants beside it, within the screen; then
  // made smaller too, down to its least size.
  for (const bool shrink : {false, true}) {
    QRect up = mainFrame;
    const int roomBelow = screen.bottom() - mainFrame.bottom();
    up.moveTop(std::max(screen.top(), mainFrame.top() - std::max(0, whole.height() - roomBelow)));
    QRect down = mainFrame;
    const int roomAbove = mainFrame.top() - screen.top();
    down.moveBottom(
        std::min(screen.bottom(), mainFrame.bottom() + std::max(0, whole.height() - roomAbove)));
    QRect left = mainFrame;
    const int roomRight = screen.right() - mainFrame.right();
    left.moveLeft(
        std::max(screen.left(), mainFrame.left() - std::max(0, whole.width() - roomRight)));
    QRect right = mainFrame;
    const int roomLeft = mainFrame.left() - screen.left();
    right.moveRight(
        std::min(screen.right(), mainFrame.right() + std::max(0, whole.width() - roomLeft)));
    if (shrink) {
      // Smaller by what the window still lacks of its least size, no smaller than "mainLeast".
      const int lackHigh = least.height() + frame.top() + frame.bottom() -
                           (screen.bottom() - (screen.top() + mainFrame.height() - 1));
      const int lackWide = least.width() + frame.left() + frame.right() -
                           (screen.right() - (screen.left() + mainFrame.width() - 1));
      const int high = std::max(mainLeast.height(), mainFrame.height() - std::max(0, lackHigh));
      const int wide = std::max(mainLeast.width(), mainFrame.width() - std::max(0, lackWide));
      up = QRect(QPoint(mainFrame.left(), screen.top()), QSize(mainFrame.width(), high));
      down = QRect(QPoint(mainFrame.left(), screen.bottom() + 1 - high),
                   QSize(mainFrame.width(), high));
      left = QRect(QPoint(screen.left(), mainFrame.top()), QSize(wide, mainFrame.height()));
      right = QRect(QPoint(screen.right() + 1 - wide, mainFrame.top()),
                    QSize(wide, mainFrame.height()));
    }
    for (const QRect& main : {up, down, left, right}) consider(main);
    if (bestArea >= 0) break;
  }
  return best;
}

namespace {

// Two windows side by side ("Across") or one above the other, with the frames between them.
struct TSplit {
  bool Across;
  int Between;

  // The length of "size" along the split, and across it.
  int Along(const QSize& size) const { return Across ? size.width() : size.height(); }
  int Beside(const QSize& size) const { return Across ? size.height() : size.width(); }
  // The size of "first" and "second" as one window.
  QSize Joined(const QSize& first, const QSize& second) const {
    return Across ? QSize(first.width() + Between + second.width(),
                          std::max(first.height(), second.height()))
                  : QSize(std::max(first.width(), second.width()),
                          first.height() + Between + second.height());
  }
  // The size of a window "length" long along the split in "room", with as much of the room
  // across it as it wants ("wanted"), at least "least".
  QSize Part(int length, const QRect& room, const QSize& wanted, const QSize& least) const {
    const int cross = std::clamp(Beside(wanted), Beside(least), Beside(room.size()));
    return Across ? QSize(length, cross) : QSize(cross, length);
  }
};

// The windows "wanted" (at least "least") and "otherWanted" (at least "otherLeast") in "both",
// a client area that holds both and the frames between them: along the split each its least and
// the rest in proportion to what it wants beyond it, "other" first.
TPlaceTrio SplitBoth(const TSplit& split, const QRect& both, const QSize& wanted,
                     const QSize& least, const QSize& otherWanted, const QSize& otherLeast) {
  const int spare =
      split.Along(both.size()) - split.Between - split.Along(otherLeast) - split.Along(least);
  const int otherMore = std::max(0, split.Along(otherWanted) - split.Along(otherLeast));
  const int more = std::max(0, split.Along(wanted) - split.Along(least));
  const qint64 wants = otherMore + more;
  const int otherShare =
      split.Along(otherLeast) +
      static_cast<int>(wants > 0 ? qint64{spare} * otherMore / wants : spare / 2);
  const int share = split.Along(both.size()) - split.Between - otherShare;
  TPlaceTrio trio;
  trio.Other = QRect(both.topLeft(), split.Part(otherShare, both, otherWanted, otherLeast));
  const QPoint next = split.Across ? QPoint(trio.Other.right() + 1 + split.Between, both.top())
                                   : QPoint(both.left(), trio.Other.bottom() + 1 + split.Between);
  trio.Window = QRect(next, split.Part(share, both, wanted, least));
  return trio;
}

}  // namespace

std::optional<TPlaceTrio> PlaceWithOther(const QRect& screen, const QRect& mainFrame,
                                         const QMargins& frame, const QSize& wanted,
                                         const QSize& least, const QSize& otherWanted,
                                         const QSize& otherLeast, const QSize& mainLeast) {
  std::optional<TPlaceTrio> best;
  qint64 bestArea = -1;
  for (const TSplit& split :
       {TSplit{true, frame.left() + frame.right()}, TSplit{false, frame.top() + frame.bottom()}}) {
    // Both windows as one beside the main window.
    const QSize leastBoth = split.Joined(otherLeast, least);
    const TPlacePair pair = PlaceWithMain(screen, mainFrame, frame,
                                          split.Joined(otherWanted, wanted), leastBoth, mainLeast);
    const QRect framed = pair.Window.marginsAdded(frame);
    if (pair.MainFrame.intersects(framed) || !screen.contains(framed) ||
        pair.Window.width() < leastBoth.width() || pair.Window.height() < leastBoth.height()) {
      continue;
    }
    TPlaceTrio trio = SplitBoth(split, pair.Window, wanted, least, otherWanted, otherLeast);
    trio.MainFrame = pair.MainFrame;
    const qint64 area = qint64{trio.Window.width()} * trio.Window.height() +
                        qint64{trio.Other.width()} * trio.Other.height();
    if (area > bestArea) {
      best = trio;
      bestArea = area;
    }
  }
  return best;
}

namespace {

// The property of a window placed by PlaceBeside: the least client size it was placed with.
constexpr char kLeastBeside[] = "brelvikLeastBeside";

// Whether "pair" gives the window at least "least" on "screen" without covering the main window.
bool Fits(const TPlacePair& pair, const QRect& screen, const QMargins& frame, const QSize& least) {
  const QRect framed = pair.Window.marginsAdded(frame);
  return !pair.MainFrame.intersects(framed) && screen.contains(framed) &&
         pair.Window.width() >= least.width() && pair.Window.height() >= least.height();
}

// The least sizes to try for a window of the least size "most" and the smallest size "smallest"
// beside a main window that may become as small as "mainLeast" on "screen" (frames "frame"):
// "most"; then as much of it as the room beside the main window at its least size holds, below or
// above it, or on its left or right; then "smallest".
QList<QSize> LeastSizes(const QSize& most, const QSize& smallest, const QRect& screen,
                        const QSize& mainLeast, const QMargins& frame) {
  const QSize room =
      screen.size() - mainLeast - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  return {most, QSize(most.width(), room.height()).boundedTo(most).expandedTo(smallest),
          QSize(room.width(), most.height()).boundedTo(most).expandedTo(smallest), smallest};
}

// The other shown window that PlaceBeside put beside "main", other than "window"; null for none.
QWidget* OtherBeside(const QWidget* window, const QWidget* main) {
  for (QWidget* child : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child != window && child->isWindow() && child->isVisible() &&
        child->property(kLeastBeside).isValid()) {
      return child;
    }
  }
  return nullptr;
}

// The places of a window of the smallest size "smallest" and of the other window, of the smallest
// size "otherSmallest", in "room" (a client area beside the main window) where the two cannot
// share it: the other at its smallest at the left or top of it, the window at its smallest at the
// right or bottom, along its longer side, so that each covers as little of the other as it can.
TPlaceTrio Squeezed(const QRect& mainFrame, const QRect& room, const QSize& smallest,
                    const QSize& otherSmallest) {
  TPlaceTrio trio{mainFrame, room, room};
  // An other window too large for the room across stays where it stands, the window at its
  // smallest at the far end of the room.
  if (otherSmallest.width() > room.width() || otherSmallest.height() > room.height()) {
    trio.Other = QRect();
    if (room.width() >= room.height()) {
      trio.Window.setLeft(std::max(room.left(), room.right() + 1 - smallest.width()));
    } else {
      trio.Window.setTop(std::max(room.top(), room.bottom() + 1 - smallest.height()));
    }
  } else if (room.width() >= room.height()) {
    trio.Other.setWidth(otherSmallest.width());
    trio.Window.setLeft(std::max(room.left(), room.right() + 1 - smallest.width()));
  } else {
    trio.Other.setHeight(otherSmallest.height());
    trio.Window.setTop(std::max(room.top(), room.bottom() + 1 - smallest.height()));
  }
  return trio;
}

}  // namespace

namespace {

// The least frame size of "main": where it is a TPlaceableMain, the least it says; where it
// scrolls, its least size; else its size.
QSize MainLeast(QWidget* main) {
  if (const auto* placeable = dynamic_cast<const TPlaceableMain*>(main)) {
    return placeable->LeastClientSize().grownBy(DrawnFrame(main));
  }
  if (main->minimumSize() != main->maximumSize()) {
    return main->minimumSize().grownBy(DrawnFrame(main));
  }
  return main->frameGeometry().size();
}

// What PlaceBeside weighs: the screen, the frames, the main window and the least size it may
// have, the window to place, its least size and its smallest, and the other window placed beside
// the main window before it (null for none).
struct TBeside {
  QRect Screen;
  QMargins Frame;
  QRect MainFrame;
  QSize MainLeast;
  QWidget* Window;
  QSize Most;
  QSize Smallest;
  QWidget* Other;
};

// The places of the window of "beside" and the main window, and of the other window where the two
// share the side; none where the window's smallest size finds no room beside the main window.
std::optional<TPlaceTrio> PlaceAmong(const TBeside& beside) {
  const QSize otherMost =
      beside.Other != nullptr
          ? beside.Other->property(kLeastBeside).toSize().expandedTo(beside.Other->minimumSize())
          : QSize();
  // Its least size where the screen has room for it, else as much of it as it has room for.
  const QList<QSize> leastSizes =
      LeastSizes(beside.Most, beside.Smallest, beside.Screen, beside.MainLeast, beside.Frame);
  // Beside the main window, partly over the other window, where the two cannot share the side.
  std::optional<TPlaceTrio> overOther;
  for (qsizetype step = 0; step < leastSizes.size(); ++step) {
    const QSize now = leastSizes[step];
    const TPlacePair alone = PlaceWithMain(beside.Screen, beside.MainFrame, beside.Frame,
                                           beside.Window->size(), now, beside.MainLeast);
    if (!Fits(alone, beside.Screen, beside.Frame, now)) continue;
    if (beside.Other == nullptr ||
        !beside.Other->frameGeometry().intersects(alone.Window.marginsAdded(beside.Frame))) {
      return TPlaceTrio{alone.MainFrame, alone.Window, QRect()};
    }
    // The other window as small as this one is allowed to be.
    const QSize otherNow = step == 0 ? otherMost : beside.Other->minimumSize();
    if (std::optional<TPlaceTrio> shared =
            PlaceWithOther(beside.Screen, beside.MainFrame, beside.Frame, beside.Window->size(),
                           now, beside.Other->size(), otherNow, beside.MainLeast)) {
      return shared;
    }
    if (!overOther) {
      // In all the room beside the main window, not only what this window wants of it.
      const TPlacePair side = PlaceWithMain(beside.Screen, beside.MainFrame, beside.Frame,
                                            beside.Screen.size(), now, beside.MainLeast);
      overOther =
          Squeezed(side.MainFrame, side.Window, beside.Smallest, beside.Other->minimumSize());
    }
  }
  return overOther;
}

// Where a window of the client size "client" (frames "frame") goes on "screen" where neither the
// main window, whose frame is "mainFrame", nor the other window beside it, whose frame is
// "otherFrame", leaves room for it: "at" or a corner of the screen, whichever covers least of the
// other window, then of the main window, so that the two windows beside it stay in sight.
QRect LeastOverOther(const QRect& screen, const QMargins& frame, const QRect& at,
                     const QRect& otherFrame, const QRect& mainFrame) {
  const QRect inside = screen.marginsRemoved(frame);
  const QSize client = at.size().boundedTo(inside.size());
  const auto covered = [&frame](const QRect& window, const QRect& under) {
    const QRect both = window.marginsAdded(frame).intersected(under);
    return both.isEmpty() ? qint64{0} : qint64{both.width()} * both.height();
  };
  QRect best = at;
  for (const QRect& corner :
       {QRect(inside.topLeft(), client),
        QRect(QPoint(inside.right() + 1 - client.width(), inside.top()), client),
        QRect(QPoint(inside.left(), inside.bottom() + 1 - client.height()), client),
        QRect(QPoint(inside.right() + 1 - client.width(), inside.bottom() + 1 - client.height()),
              client)}) {
    const qint64 other = covered(corner, otherFrame);
    const qint64 bestOther = covered(best, otherFrame);
    if (other < bestOther ||
        (other == bestOther && covered(corner, mainFrame) < covered(best, mainFrame))) {
      best = corner;
    }
  }
  return best;
}

}  // namespace

void PlaceBeside(QWidget* window, QWidget* main, const QSize& least) {
  if (main == nullptr || main->screen() == nullptr) return;
  // The frame the window manager draws around the window, known once it has been shown; before,
  // that of the other window beside the main window, of its kind, else that of the main window,
  // which may differ (Wine frames a window that can be maximised otherwise).
  QWidget* other = OtherBeside(window, main);
  const QWidget* framed = IsFramed(window)                      ? window
                          : other != nullptr && IsFramed(other) ? other
                                                                : main;
  TBeside beside{main->screen()->availableGeometry(),
                 DrawnFrame(framed),
                 main->frameGeometry(),
                 MainLeast(main),
                 window,
                 least.expandedTo(window->minimumSize()),
                 window->minimumSize(),
                 other};
  window->setProperty(kLeastBeside, beside.Most);
  std::optional<TPlaceTrio> placed = PlaceAmong(beside);
  // Where the screen has no room for its smallest size beside the main window, it covers as
  // little of it as it can: the main window at its least height at the top of the screen, the
  // window at its smallest where most of it fits.
  if (!placed) {
    QRect lowered = beside.MainFrame;
    lowered.setHeight(std::min(beside.MainFrame.height(), beside.MainLeast.height()));
    lowered.moveTop(beside.Screen.top());
    placed = TPlaceTrio{
        lowered, BesideRect(beside.Screen, lowered, beside.Frame, window->size(), beside.Smallest),
        QRect()};
  }
  // Another window beside the main window that stays where it stands is covered as little as can
  // be, so that both stay in sight, even where that covers the main window.
  if (beside.Other != nullptr && placed->Other.isNull()) {
    placed->Window = LeastOverOther(beside.Screen, beside.Frame, placed->Window,
                                    beside.Other->frameGeometry(), placed->MainFrame);
  }
  if (placed->MainFrame != beside.MainFrame) {
    main->move(placed->MainFrame.topLeft());
    const QSize client = placed->MainFrame.size().shrunkBy(DrawnFrame(main));
    if (placed->MainFrame.size() != beside.MainFrame.size()) {
      if (auto* placeable = dynamic_cast<TPlaceableMain*>(main)) {
        placeable->ResizeForBeside(client);
      } else {
        main->resize(client);
      }
    }
  }
  if (beside.Other != nullptr && !placed->Other.isNull()) beside.Other->setGeometry(placed->Other);
  window->setGeometry(placed->Window);
}

QString StartFolder(const QString& lastFolder) {
  if (!lastFolder.isEmpty()) return lastFolder;
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                        const QString& filter, const QString& suffix, QString* nameFilter) {
  QFileDialog dialog(parent, title, fileName, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  if (nameFilter != nullptr && !nameFilter->isEmpty()) dialog.selectNameFilter(*nameFilter);
  QString chosen = AskFile(dialog);
  if (nameFilter != nullptr && !chosen.isEmpty()) *nameFilter = dialog.selectedNameFilter();
  return chosen;
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                        const QString& filter) {
  QFileDialog dialog(parent, title, fileName, filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return AskFile(dialog);
}
