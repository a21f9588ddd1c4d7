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

std::optional<TPlaceTrio> PlaceWithOther(const QRect& screen, const QRect& mainFrame,
                                         const QMargins& frame, const QSize& wanted,
                                         const QSize& least, const QSize& otherWanted,
                                         const QSize& otherLeast, const QSize& mainLeast) {
  std::optional<TPlaceTrio> best;
  qint64 bestArea = -1;
  for (const bool across : {true, false}) {
    // Both windows as one, side by side ("across") or one above the other, with the frames
    // between them.
    const int between = across ? frame.left() + frame.right() : frame.top() + frame.bottom();
    const auto joined = [across, between](const QSize& first, const QSize& second) {
      return across ? QSize(first.width() + between + second.width(),
                            std::max(first.height(), second.height()))
                    : QSize(std::max(first.width(), second.width()),
                            first.height() + between + second.height());
    };
    const QSize leastBoth = joined(otherLeast, least);
    const TPlacePair pair =
        PlaceWithMain(screen, mainFrame, frame, joined(otherWanted, wanted), leastBoth, mainLeast);
    const QRect both = pair.Window;
    if (pair.MainFrame.intersects(both.marginsAdded(frame)) ||
        !screen.contains(both.marginsAdded(frame)) || both.width() < leastBoth.width() ||
        both.height() < leastBoth.height()) {
      continue;
    }
    // Along the split, each its least and the rest in proportion to what it wants beyond it.
    const auto along = [across](const QSize& size) {
      return across ? size.width() : size.height();
    };
    const int spare = along(both.size()) - between - along(otherLeast) - along(least);
    const int otherMore = std::max(0, along(otherWanted) - along(otherLeast));
    const int more = std::max(0, along(wanted) - along(least));
    const int otherShare =
        along(otherLeast) + static_cast<int>(otherMore + more > 0
                                                 ? qint64{spare} * otherMore / (otherMore + more)
                                                 : spare / 2);
    const int share = along(both.size()) - between - otherShare;
    // Across the split, as much of the room as each wants.
    const auto size = [&](int length, const QSize& wantedSize, const QSize& leastSize) {
      const int room = across ? both.height() : both.width();
      const int cross = std::clamp(across ? wantedSize.height() : wantedSize.width(),
                                   across ? leastSize.height() : leastSize.width(), room);
      return across ? QSize(length, cross) : QSize(cross, length);
    };
    TPlaceTrio trio{pair.MainFrame, QRect(),
                    QRect(both.topLeft(), size(otherShare, otherWanted, otherLeast))};
    trio.Window = QRect(across ? QPoint(trio.Other.right() + 1 + between, both.top())
                               : QPoint(both.left(), trio.Other.bottom() + 1 + between),
                        size(share, wanted, least));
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
  // An other window too large for the room across stays where it stands.
  if (otherSmallest.width() > room.width() || otherSmallest.height() > room.height()) {
    trio.Other = QRect();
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

void PlaceBeside(QWidget* window, QWidget* main, const QSize& least) {
  if (main == nullptr || main->screen() == nullptr) return;
  // The frame the window manager draws around the window, known once it has been shown; before,
  // that of the main window.
  const QMargins frame = DrawnFrame(IsFramed(window) ? window : main);
  const QRect mainFrame = main->frameGeometry();
  // The main window may be made smaller, down to its least size, frame and all, where it says how
  // small, or where it scrolls.
  auto* placeable = dynamic_cast<TPlaceableMain*>(main);
  QSize mainLeast = mainFrame.size();
  if (placeable != nullptr) {
    mainLeast = placeable->LeastClientSize().grownBy(DrawnFrame(main));
  } else if (main->minimumSize() != main->maximumSize()) {
    mainLeast = main->minimumSize().grownBy(DrawnFrame(main));
  }
  const QRect screen = main->screen()->availableGeometry();
  const QSize smallest = window->minimumSize();
  const QSize most = least.expandedTo(smallest);
  window->setProperty(kLeastBeside, most);
  QWidget* other = OtherBeside(window, main);
  const QSize otherMost =
      other != nullptr ? other->property(kLeastBeside).toSize().expandedTo(other->minimumSize())
                       : QSize();

  // "least" where the screen has room for it, else as much of it as it has room for.
  const QList<QSize> leastSizes = LeastSizes(most, smallest, screen, mainLeast, frame);
  std::optional<TPlaceTrio> placed;
  // Beside the main window, partly over the other window, where the two cannot share the side.
  std::optional<TPlaceTrio> overOther;
  for (qsizetype step = 0; step < leastSizes.size() && !placed; ++step) {
    const QSize now = leastSizes[step];
    const TPlacePair alone =
        PlaceWithMain(screen, mainFrame, frame, window->size(), now, mainLeast);
    if (!Fits(alone, screen, frame, now)) continue;
    if (other == nullptr || !other->frameGeometry().intersects(alone.Window.marginsAdded(frame))) {
      placed = TPlaceTrio{alone.MainFrame, alone.Window, QRect()};
    } else {
      // The other window as small as this one is allowed to be.
      const QSize otherNow = step == 0 ? otherMost : other->minimumSize();
      placed = PlaceWithOther(screen, mainFrame, frame, window->size(), now, other->size(),
                              otherNow, mainLeast);
      if (!overOther) {
        overOther = Squeezed(alone.MainFrame, alone.Window, smallest, other->minimumSize());
      }
    }
  }
  if (!placed) placed = overOther;
  // Where the screen has no room for its smallest size beside the main window, it covers as
  // little of it as it can: the main window at its least height at the top of the screen, the
  // window at its smallest where most of it fits.
  if (!placed) {
    QRect lowered = mainFrame;
    lowered.setHeight(std::min(mainFrame.height(), mainLeast.height()));
    lowered.moveTop(screen.top());
    placed =
        TPlaceTrio{lowered, BesideRect(screen, lowered, frame, window->size(), smallest), QRect()};
  }
  if (placed->MainFrame != mainFrame) {
    main->move(placed->MainFrame.topLeft());
    const QSize client = placed->MainFrame.size().shrunkBy(DrawnFrame(main));
    if (placed->MainFrame.size() != mainFrame.size()) {
      if (placeable != nullptr) {
        placeable->ResizeForBeside(client);
      } else {
        main->resize(client);
      }
    }
  }
  if (other != nullptr && !placed->Other.isNull()) other->setGeometry(placed->Other);
  window->setGeometry(placed->Window);
}

QString StartFolder(const QString& lastFolder) {
  if (!lastFolder.isEmpty()) return lastFolder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
