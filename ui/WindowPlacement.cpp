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

void PlaceBeside(QWidget* window, const QWidget* main) {
  if (main == nullptr || main->screen() == nullptr) return;
  // The frame the window manager draws around the window, known once it has been shown; before,
  // that of the main window.
  const QMargins frame = DrawnFrame(IsFramed(window) ? window : main);
  window->setGeometry(BesideRect(main->screen()->availableGeometry(), main->frameGeometry(), frame,
                                 window->size(), window->minimumSize()));
}

QString StartFolder(const QString& lastFolder) {
  if (!lastFolder.isEmpty()) return lastFolder;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QDir(documents).exists()) return documents;
  return QDir::homePath();
}

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& fileName,
                        const QString& filter, const QString& suffix) {
  QFileDialog dialog(parent, title, fileName, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  return AskFile(dialog);
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& fileName,
                        const QString& filter) {
  QFileDialog dialog(parent, title, fileName, filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return AskFile(dialog);
}
