#include "ui/Palettes.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Relative luminance as WCAG 2 defines it, from 0 (black) to 1 (white).
double Luminance(const QColor& color) {
  const auto channel = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

// A background is dark when white text on it has more contrast than black text.
bool IsDark(const QColor& background) {
  return ContrastRatio(background, Qt::white) > ContrastRatio(background, Qt::black);
}

// The colours on light backgrounds, from the system's light grey to white, and on dark ones.
QColor LightBackgroundColor(TStatusKind kind) {
  switch (kind) {
    case TStatusKind::Error:
      return {160, 0, 0};
    case TStatusKind::Warning:
      return {120, 60, 0};
    case TStatusKind::Ok:
      return {0, 96, 0};
  }
  return {};
}

QColor DarkBackgroundColor(TStatusKind kind) {
  switch (kind) {
    case TStatusKind::Error:
      return {255, 138, 128};
    case TStatusKind::Warning:
      return {255, 204, 102};
    case TStatusKind::Ok:
      return {120, 220, 120};
  }
  return {};
}

// The name of the dynamic property that keeps a field's own palette while it is marked.
constexpr char kUnmarkedPalette[] = "brelvikUnmarkedPalette";

// How much of the status colour a marked field's background takes; its text stays readable on
// it on either kind of palette.
constexpr double kMarkShare = 0.22;

QColor Blend(const QColor& base, const QColor& tint, double share) {
  const auto mix = [share](int a, int b) {
    return static_cast<int>(std::lround(a * (1.0 - share) + b * share));
  };
  return {mix(base.red(), tint.red()), mix(base.green(), tint.green()),
          mix(base.blue(), tint.blue())};
}

// A secondary text takes up to this share of the window colour, in steps of kSecondaryStep, and
// keeps a contrast of kSecondaryContrast with it, a little above WCAG 2's least of 4.5:1.
constexpr double kMostSecondaryShare = 0.45;
constexpr double kSecondaryStep = 0.05;
constexpr double kSecondaryContrast = 5.0;

}  // namespace

QPalette DarkPalette() {
  const QColor window(53, 53, 53);
  const QColor base(35, 35, 35);
  const QColor text(232, 232, 232);
  const QColor disabledText(140, 140, 140);
  const QColor highlight(42, 130, 218);
  QPalette palette(window);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabledText);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::white);
  palette.setColor(QPalette::Link, highlight.lighter(130));
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabledText);
  }
  return palette;
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

QColor SecondaryTextColor(const QPalette& palette) {
  const QColor text = palette.color(QPalette::WindowText);
  const QColor window = palette.color(QPalette::Window);
  // Towards the window colour in small steps, as far as the contrast allows.
  QColor subdued = text;
  for (double share = kSecondaryStep; share <= kMostSecondaryShare; share += kSecondaryStep) {
    const QColor next = Blend(text, window, share);
    if (ContrastRatio(next, window) < kSecondaryContrast) break;
    subdued = next;
  }
  return subdued;
}

QColor StatusTextColor(TStatusKind kind, const QPalette& palette) {
  return IsDark(palette.color(QPalette::Window)) ? DarkBackgroundColor(kind)
                                                 : LightBackgroundColor(kind);
}

void SetStatusTextColor(QWidget* widget, TStatusKind kind) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, StatusTextColor(kind, palette));
  palette.setColor(QPalette::Text, StatusTextColor(kind, palette));
  widget->setPalette(palette);
}

void MarkField(QWidget* field, TStatusKind kind, bool marked) {
  const QVariant own = field->property(kUnmarkedPalette);
  if (!marked) {
    if (own.isValid()) field->setPalette(own.value<QPalette>());
    field->setProperty(kUnmarkedPalette, QVariant());
    return;
  }
  const QPalette unmarked = own.isValid() ? own.value<QPalette>() : field->palette();
  if (!own.isValid()) field->setProperty(kUnmarkedPalette, QVariant::fromValue(unmarked));
  QPalette palette = unmarked;
  // The background of a text field, and the face of a list box or a spin editor's buttons.
  for (const auto role : {QPalette::Base, QPalette::Button}) {
    palette.setColor(role,
                     Blend(unmarked.color(role), StatusTextColor(kind, unmarked), kMarkShare));
  }
  field->setPalette(palette);
}
