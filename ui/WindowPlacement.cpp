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

bool IsFramed(const QWidget* window) { return window->frameGeometry() != window->geometry(); }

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
    return !covers(pair.MainFrame, pair.Window) && pair.Window.width() >= least.width() &&
           pair.Window.height() >= least.height();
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

void PlaceBeside(QWidget* window, QWidget* main, const QSize& least) {
  if (main == nullptr || main->screen() == nullptr) return;
  // The frame the window manager draws around the window, known once it has been shown; before,
  // that of the main window.
  const QMargins frame = DrawnFrame(IsFramed(window) ? window : main);
  const QRect mainFrame = main->frameGeometry();
  // A main window that scrolls may be made smaller, down to its least size, frame and all.
  const QSize mainLeast = main->minimumSize() == main->maximumSize()
                              ? mainFrame.size()
                              : main->minimumSize().grownBy(DrawnFrame(main));
  const QRect screen = main->screen()->availableGeometry();
  TPlacePair pair = PlaceWithMain(screen, mainFrame, frame, window->size(),
                                  least.expandedTo(window->minimumSize()), mainLeast);
  // Where the screen has no room for "least" beside the main window, the window's smallest size.
  if (pair.MainFrame.intersects(pair.Window.marginsAdded(frame))) {
    pair =
        PlaceWithMain(screen, mainFrame, frame, window->size(), window->minimumSize(), mainLeast);
  }
  if (pair.MainFrame != mainFrame) {
    if (pair.MainFrame.size() != mainFrame.size()) {
      main->resize(pair.MainFrame.size().shrunkBy(DrawnFrame(main)));
    }
    main->move(pair.MainFrame.topLeft());
  }
  window->setGeometry(pair.Window);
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
