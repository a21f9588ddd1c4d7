#pragma once

#include <QLayout>
#include <QList>

// A row of buttons that wraps onto more rows where its window is too narrow for one, so that the
// window can be as narrow as a small or strongly scaled screen needs and every button stays whole.
// The buttons stand from the left in the order added, the last one at the right end of the last
// row (a "Close"). After the flow layout of the Qt examples.
class TButtonFlow : public QLayout {
 public:
  explicit TButtonFlow(QWidget* parent = nullptr);
  ~TButtonFlow() override;
  TButtonFlow(const TButtonFlow&) = delete;
  TButtonFlow& operator=(const TButtonFlow&) = delete;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the buttons out in "rect", or with "testOnly" only measures; returns the height they
  // take.
  int DoLayout(const QRect& rect, bool testOnly) const;
  // The space between two buttons, across and down.
  int Spacing(Qt::Orientation orientation) const;

  QList<QLayoutItem*> items_;
};
