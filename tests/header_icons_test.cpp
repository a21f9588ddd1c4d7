#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>

#include "tests/CaseName.h"
#include "ui/HeaderIcons.h"

namespace {

struct THeaderIconCase {
  const char* Name;
  QIcon (*Make)(TGlyphDrawing);
};

const THeaderIconCase kHeaderIcons[] = {
    {"CheckString", CheckStringIcon},
    {"Table", TableIcon},
    {"SerialPort", SerialPortIcon},
    {"Help", HelpIcon},
};

QImage Picture(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What QIcon::paint draws of "icon" into a transparent picture of "side" pixels.
QImage Painted(const QIcon& icon, int side, QIcon::Mode mode) {
  QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  icon.paint(&painter, QRect(0, 0, side, side), Qt::AlignCenter, mode);
  return picture;
}

class HeaderIconTest : public testing::TestWithParam<THeaderIconCase> {};

// The icon that draws a look's pixmaps when first shown in it shows, in every look, at every
// size and device pixel ratio (fractional ones too, as a scaled desktop has), what the icon with
// every pixmap drawn at once shows; asked in any order.
TEST_P(HeaderIconTest, DrawnWhenShownItShowsWhatItShowsDrawnAtOnce) {
  const QIcon atOnce = GetParam().Make(TGlyphDrawing::AtOnce);
  const QIcon whenShown = GetParam().Make(TGlyphDrawing::WhenShown);
  for (const QIcon::Mode mode : {QIcon::Selected, QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
    for (const int side : {12, 16, 20, 24, 30, 40, 64}) {
      const QSize size(side, side);
      for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << side << " at " << ratio);
        const QPixmap expected = atOnce.pixmap(size, ratio, mode);
        const QPixmap actual = whenShown.pixmap(size, ratio, mode);
        EXPECT_EQ(actual.devicePixelRatio(), expected.devicePixelRatio());
        EXPECT_EQ(Picture(actual), Picture(expected));
      }
      EXPECT_EQ(whenShown.actualSize(size, mode), atOnce.actualSize(size, mode));
      EXPECT_EQ(Painted(whenShown, side, mode), Painted(atOnce, side, mode));
    }
    EXPECT_EQ(whenShown.availableSizes(mode), atOnce.availableSizes(mode));
  }
}

INSTANTIATE_TEST_SUITE_P(Icons, HeaderIconTest, testing::ValuesIn(kHeaderIcons), kCaseName);

}  // namespace
