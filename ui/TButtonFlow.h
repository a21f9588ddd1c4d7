#pragma once

#include <QLayout>
#include <QList>

// A row of buttons that wraps onto more rows where its window is too narrow for one, so that the
// window can be as narrow as a small or strongly scaled screen needs and every button stays whole.
// The buttons stand from the left in the order added, the last one at the right end of the last
// row (a "Close") unless SetLastAtEnd(false). A control with its label, or buttons that belong
// together, go in as a layout of their own (addLayout) and wrap as one. After the flow layout of
// the Qt examples.
class TButtonFlow : public QLayout {
 public:
  explicit TButtonFlow(QWidget* parent = nullptr);
  ~TButtonFlow() override;
  TButtonFlow(const TButtonFlow&) = delete;
  TButtonFlow& operator=(const TButtonFlow&) = delete;

  // Adds "layout", whose controls stay together on one row.
  void addLayout(QLayout* layout);
  // Whether the last item stands at the right end of the last row (at the start), or right after
  // the one before it.
  void SetLastAtEnd(bool atEnd);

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
  bool lastAtEnd_ = true;
};
