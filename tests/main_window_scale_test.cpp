#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <vector>

#include "tests/MainWindowFixture.h"
#include "tests/UiTestSupport.h"
#include "ui/TfrmMain.h"

// The main window at the scale and font of the screen it is shown on. ui_test runs these tests
// at scale 1 with the layout's 96 dpi; tests/CMakeLists.txt runs them again at the scale factors
// 1.25, 1.5 and 2, and with a larger font (144 dpi) without scaling.
namespace {

class MainWindowScaleTest : public ShownMainWindowTest {
 protected:
  // Whether the window is shown as its layout was made: one device pixel per pixel, 96 dpi.
  bool AtLayoutScale() const {
    return form_->devicePixelRatio() == 1.0 && form_->logicalDpiY() == 96;
  }

  // The place of "widget" in the window.
  QRect InWindow(const QWidget* widget) const {
    return {widget->mapTo(form_.get(), QPoint(0, 0)), widget->size()};
  }

  // The scrolling part of the window below the header band.
  QScrollArea* Body() const {
    return form_->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
  }

  // Every visible widget of the window of type T.
  template <typename T>
  std::vector<T*> Visible() const {
    std::vector<T*> found;
    for (T* widget : form_->findChildren<T*>()) {
      if (widget->isVisibleTo(form_.get())) found.push_back(widget);
    }
    return found;
  }
};

TEST_F(MainWindowScaleTest, KeepsTheLayoutAtScaleOne) {
  if (!AtLayoutScale()) GTEST_SKIP() << "the layout's places hold at scale 1 and 96 dpi only";
  EXPECT_EQ(form_->size(), QSize(915, 479));
  EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
  struct Place {
    const char* Name;
    const QWidget* Control;
    QRect At;  // A height of 0: the control's own height. A size of 0: a label's text.
  };
  const std::vector<Place> places = {
      {"header band", form_->Panel1, {0, 0, 915, 68}},
      {"header picture", form_->Image1, {0, 4, 0, 0}},
      {"check button", form_->btnDecode, {873, 19, 28, 28}},
      {"table button", form_->btnTable, {839, 19, 28, 28}},
      {"help button", form_->btnHelp, {805, 19, 28, 28}},
      {"serial port button", form_->btnSerial, {771, 19, 28, 28}},
      {"Host", form_->cxLabel5, {14, 91, 0, 0}},
      {"host field", form_->editHost, {104, 90, 121, 0}},
      {"Slave", form_->cxLabel4, {14, 118, 0, 0}},
      {"slave field", form_->editSlave, {104, 117, 121, 0}},
      {"Command", form_->cxLabel3, {14, 148, 0, 0}},
      {"command chooser", form_->cbCommand, {104, 147, 217, 0}},
      {"browse button", form_->cxButton1, {327, 148, 42, 20}},
      {"Description", form_->cxLabel1, {14, 177, 0, 0}},
      {"description", form_->lblDescription, {104, 177, 265, 123}},
      {"Parameters", form_->cxLabel2, {407, 177, 0, 0}},
      {"parameter panel", form_->sbProperties, {472, 177, 425, 123}},
      {"result area", form_->memoResult, {14, 306, 883, 135}},
      {"copy button", form_->cxButton2, {16, 447, 113, 25}},
      {"status line", form_->lblStatus, {135, 450, 0, 0}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.Name);
    const QRect at = InWindow(place.Control);
    EXPECT_EQ(at.topLeft(), place.At.topLeft());
    if (place.At.width() > 0) {
      EXPECT_EQ(at.width(), place.At.width());
      EXPECT_EQ(at.height(),
                place.At.height() > 0 ? place.At.height() : place.Control->sizeHint().height());
    }
  }
  // The version line ends where the result area ends, level with the copy button.
  EXPECT_EQ(InWindow(form_->cxLabel6).right() + 1, 897);
  EXPECT_NEAR(InWindow(form_->cxLabel6).center().y(), InWindow(form_->cxButton2).center().y(), 1);
}

TEST_F(MainWindowScaleTest, FitsTheScreenAndScrollsToWhatItCannotShow) {
  const QRect available = form_->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(form_->frameGeometry()))
      << "the window " << form_->frameGeometry().width() << "x" << form_->frameGeometry().height()
      << " on a screen of " << available.width() << "x" << available.height();
  QScrollArea* body = Body();
  ASSERT_NE(body, nullptr);
  const bool fits = body->widget()->width() <= body->viewport()->width() &&
                    body->widget()->height() <= body->viewport()->height();
  if (AtLayoutScale()) {
    EXPECT_TRUE(fits) << "the window scrolls at scale 1";
  }
  // Whatever does not fit is reached by scrolling, the header band's buttons stay in sight.
  for (QWidget* control : std::vector<QWidget*>{form_->cxButton2, form_->sbProperties,
                                                form_->cxLabel6, form_->cxLabel5}) {
    body->ensureWidgetVisible(control, 0, 0);
    EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect())
        << control->metaObject()->className();
  }
  for (QWidget* button : std::vector<QWidget*>{form_->btnDecode, form_->btnTable, form_->btnHelp}) {
    EXPECT_TRUE(form_->rect().contains(InWindow(button)));
  }
  // Only a window that can be resized offers to be maximised.
  EXPECT_EQ(form_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint),
            form_->minimumSize() != form_->maximumSize());
}

// Whether the text "text" in the font of "widget" fits into "width" pixels.
bool Fits(const QWidget* widget, const QString& text, int width) {
  return widget->fontMetrics().horizontalAdvance(text) <= width;
}

TEST_F(MainWindowScaleTest, EveryTextIsWhole) {
  // Reasons beside both address fields too.
  form_->editHost->setText("FG FF 00");
  form_->editSlave->setText("05 00");
  for (int item = 0; item < form_->cbCommand->count(); ++item) {
    form_->cbCommand->setCurrentIndex(item);
    SCOPED_TRACE(form_->cbCommand->currentText().toStdString());
    for (const QLabel* label : Visible<QLabel>()) {
      if (label->text().isEmpty() || label == form_->lblDescription) continue;
      SCOPED_TRACE(label->text().toStdString());
      if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
      } else {
        EXPECT_TRUE(Fits(label, label->text(), label->contentsRect().width()));
      }
      // No other control covers it, and its parent shows all of it.
      const QRect text = label->geometry();
      EXPECT_TRUE(label->parentWidget()->rect().contains(text));
      for (const QObject* sibling : label->parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(sibling);
        if (other == nullptr || other == label || !other->isVisibleTo(form_.get())) continue;
        EXPECT_FALSE(other->geometry().intersects(text)) << other->metaObject()->className();
      }
    }
    for (const QPushButton* button : Visible<QPushButton>()) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect contents =
          button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      EXPECT_TRUE(Fits(button, button->text(), contents.width())) << button->text().toStdString();
    }
    for (const QComboBox* list : Visible<QComboBox>()) {
      QStyleOptionComboBox option;
      option.initFrom(list);
      const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, list);
      for (int i = 0; i < list->count(); ++i) {
        EXPECT_TRUE(Fits(list, list->itemText(i), field.width()))
            << list->itemText(i).toStdString();
      }
    }
  }
}

// Where the screen is narrower than the layout (on 1280x1024 at 1.5 and 2), the window stacks its
// parts rather than scrolling sideways: nothing is cut at the right, the parameter editors and
// the longest result line are whole, and the window scrolls, if at all, only down.
TEST_F(MainWindowScaleTest, NothingIsCutAtTheRight) {
  Choose("SET_CHANNEL_MODE");
  QApplication::processEvents();
  QScrollArea* body = Body();
  EXPECT_EQ(body->widget()->width(), body->viewport()->width());
  for (QWidget* editor : form_->ParamEditors) {
    const QRect inPanel(editor->mapTo(form_->sbProperties->viewport(), QPoint(0, 0)),
                        editor->size());
    EXPECT_TRUE(form_->sbProperties->viewport()->rect().contains(inPanel))
        << editor->metaObject()->className();
  }
  const QFontMetrics result(form_->memoResult->font());
  for (const QString& line : form_->memoResult->toPlainText().split(u'\n')) {
    EXPECT_LE(result.horizontalAdvance(line) + 4, form_->memoResult->viewport()->width())
        << line.toStdString();
  }
}

// Whether a line of a frame runs along the edge "along" (a row, or a column when "vertical") of
// "image" between "from" and "to": at every sampled point, within a device pixel of the edge, a
// pixel clearly darker than "background".
bool LineAlong(const QImage& image, int along, bool vertical, int from, int to,
               const QColor& background) {
  constexpr int kSamples = 9;
  constexpr int kDarker = 25;
  for (int sample = 1; sample <= kSamples; ++sample) {
    const int at = from + (to - from) * sample / (kSamples + 1);
    bool found = false;
    for (int offset = -1; offset <= 1 && !found; ++offset) {
      const QPoint pixel = vertical ? QPoint(along + offset, at) : QPoint(at, along + offset);
      if (!image.rect().contains(pixel)) continue;
      found = image.pixelColor(pixel).lightness() < background.lightness() - kDarker;
    }
    if (!found) return false;
  }
  return true;
}

TEST_F(MainWindowScaleTest, NoFrameLineVanishes) {
  Choose("CTRL_POSITION");
  QApplication::processEvents();
  // The whole body, also where it lies outside the window and scrolls.
  QWidget* client = Body()->widget();
  const QImage image = client->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  const QColor background = form_->palette().color(QPalette::Window);
  for (const QWidget* framed :
       std::vector<const QWidget*>{form_->memoResult, form_->sbProperties, form_->lblDescription}) {
    SCOPED_TRACE(framed->metaObject()->className());
    const QRect at(framed->mapTo(client, QPoint(0, 0)), framed->size());
    const int left = static_cast<int>(std::floor(at.left() * ratio));
    const int top = static_cast<int>(std::floor(at.top() * ratio));
    const int right = static_cast<int>(std::ceil((at.right() + 1) * ratio)) - 1;
    const int bottom = static_cast<int>(std::ceil((at.bottom() + 1) * ratio)) - 1;
    EXPECT_TRUE(LineAlong(image, left, true, top, bottom, background)) << "left edge";
    EXPECT_TRUE(LineAlong(image, right, true, top, bottom, background)) << "right edge";
    EXPECT_TRUE(LineAlong(image, top, false, left, right, background)) << "top edge";
    EXPECT_TRUE(LineAlong(image, bottom, false, left, right, background)) << "bottom edge";
  }
}

}  // namespace
