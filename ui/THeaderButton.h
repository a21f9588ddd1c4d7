#pragma once

#include <QToolButton>

// A small button of the main window's black header band: an icon, a name for screen readers, a
// shortcut, and a place in the tab order. Space, Enter and Return press it when it has the focus,
// which shows as a light frame on the dark band (the style's own mark would not show on black).
class THeaderButton : public QToolButton {
  Q_OBJECT

 public:
  // Makes a button that does "name" when "shortcut" is pressed; its tooltip says both.
  THeaderButton(const QIcon& icon, const QString& name, const QKeySequence& shortcut,
                QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
