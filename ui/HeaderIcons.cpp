#include "ui/HeaderIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <utility>

namespace {

// The glyphs are drawn on a grid of 20 by 20 and scaled for the screen.
constexpr int kGlyphSize = 20;
constexpr QColor kGlyphColor(232, 232, 232);
constexpr QColor kDisabledGlyphColor(110, 110, 110);

QPixmap Glyph(const QColor& color, qreal scale,
              const std::function<void(QPainter&, const QPen&)>& draw) {
  QPixmap pixmap(qRound(kGlyphSize * scale), qRound(kGlyphSize * scale));
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter, QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  return pixmap;
}

using TDraw = std::function<void(QPainter&, const QPen&)>;

// Adds the pixmaps of one look to "icon": the glyph in "color" at the scales 1 and 2.
void AddLook(QIcon& icon, QIcon::Mode mode, const QColor& color, const TDraw& draw) {
  for (const qreal scale : {1.0, 2.0}) icon.addPixmap(Glyph(color, scale, draw), mode);
}

// An icon that draws the pixmaps of a look when they are first asked for: those of the normal
// look (which the active and selected looks show too) for the first paint, those of the disabled
// look only for a disabled button. Once drawn, the pixmaps are a QIcon's own, and every request
// is answered by it, as the icon with all pixmaps added at once answers it: the request at a
// device pixel ratio above 1 as QIcon::pixmap makes it of its engine, with the size it was
// scaled to.
class TGlyphIconEngine : public QIconEngine {
 public:
  explicit TGlyphIconEngine(TDraw draw) : draw_(std::move(draw)) {}

  QIconEngine* clone() const override { return new TGlyphIconEngine(*this); }
  QString key() const override { return QStringLiteral("TGlyphIconEngine"); }
  bool isNull() override { return false; }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Drawn(mode).pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    if (!(scale > 1.0)) return pixmap(size, mode, state);
    return Drawn(mode).pixmap(size / scale, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Drawn(mode).availableSizes(mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Drawn(mode).paint(painter, rect, Qt::AlignCenter, mode, state);
  }

 private:
  // The icon with the pixmaps of the look that "mode" shows drawn.
  const QIcon& Drawn(QIcon::Mode mode) {
    if (mode == QIcon::Disabled) {
      if (!disabledDrawn_) AddLook(icon_, QIcon::Disabled, kDisabledGlyphColor, draw_);
      disabledDrawn_ = true;
    } else {
      if (!normalDrawn_) AddLook(icon_, QIcon::Normal, kGlyphColor, draw_);
      normalDrawn_ = true;
    }
    return icon_;
  }

  TDraw draw_;
  QIcon icon_;
  bool normalDrawn_ = false;
  bool disabledDrawn_ = false;
};

QIcon MakeIcon(const TDraw& draw, TGlyphDrawing drawing) {
  if (drawing == TGlyphDrawing::WhenShown) return QIcon(new TGlyphIconEngine(draw));
  QIcon icon;
  AddLook(icon, QIcon::Normal, kGlyphColor, draw);
  AddLook(icon, QIcon::Disabled, kDisabledGlyphColor, draw);
  return icon;
}

}  // namespace

QIcon CheckStringIcon(TGlyphDrawing drawing) {
  return MakeIcon(
      [](QPainter& painter, const QPen& pen) {
        painter.setPen(pen);
        // Two lines of text, then the glass over them with its handle to the lower right.
        painter.drawLine(QPointF(2, 4), QPointF(14, 4));
        painter.drawLine(QPointF(2, 8), QPointF(8, 8));
        painter.drawEllipse(QPointF(11.5, 11.5), 4.5, 4.5);
        QPen handle = pen;
        handle.setWidthF(2.6);
        painter.setPen(handle);
        painter.drawLine(QPointF(15, 15), QPointF(18.5, 18.5));
      },
      drawing);
}

QIcon TableIcon(TGlyphDrawing drawing) {
  return MakeIcon(
      [](QPainter& painter, const QPen& pen) {
        painter.setPen(pen);
        painter.drawRect(QRectF(2.5, 3.5, 15, 13));
        for (const qreal y : {7.8, 12.2}) painter.drawLine(QPointF(2.5, y), QPointF(17.5, y));
        painter.drawLine(QPointF(8, 3.5), QPointF(8, 16.5));
      },
      drawing);
}

QIcon SerialPortIcon(TGlyphDrawing drawing) {
  return MakeIcon(
      [](QPainter& painter, const QPen& pen) {
        painter.setPen(pen);
        // The shell of the plug, wider at the top, then its cable.
        const QPointF shell[] = {{2, 4.5}, {18, 4.5}, {15.2, 13}, {4.8, 13}};
        painter.drawPolygon(shell, 4);
        painter.drawLine(QPointF(10, 13), QPointF(10, 18.5));
        // Two rows of pins.
        painter.setBrush(pen.color());
        painter.setPen(Qt::NoPen);
        for (const qreal x : {6.0, 8.7, 11.3, 14.0}) painter.drawEllipse(QPointF(x, 7.6), 1.0, 1.0);
        for (const qreal x : {7.3, 10.0, 12.7}) painter.drawEllipse(QPointF(x, 10.3), 1.0, 1.0);
      },
      drawing);
}

QIcon HelpIcon(TGlyphDrawing drawing) {
  return MakeIcon(
      [](QPainter& painter, const QPen& pen) {
        painter.setPen(pen);
        painter.drawEllipse(QPointF(10, 10), 8, 8);
        // The hook of the question mark, then its dot.
        QPainterPath hook;
        hook.moveTo(7.2, 7.8);
        hook.cubicTo(7.2, 4.2, 12.8, 4.2, 12.8, 7.6);
        hook.cubicTo(12.8, 9.8, 10, 10, 10, 12.2);
        painter.drawPath(hook);
        painter.setBrush(pen.color());
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(10, 14.9), 1.1, 1.1);
      },
      drawing);
}
