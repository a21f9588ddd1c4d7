/*
 * Checks status colours and field marks against three palettes: the standard palettes of Qt's
 * Fusion and Windows styles, and DarkPalette. The measure is the ratio ContrastRatio returns. Each
 * parameterised test builds a fresh palette through its case's Make function. A separate test pins
 * ContrastRatio to known answers, so the 4.5 bar means what WCAG means by it.
 */
#include "ui/Palettes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <memory>
#include <string>

#include "tests/CaseName.h"

namespace {

// WCAG 2's least contrast for normal text.
constexpr double kReadableContrast = 4.5;

struct TPaletteCase {
  const char* Name;
  QPalette (*Make)();
};

// Each Make builds its palette anew. The unique_ptr owns the style that QStyleFactory::create
// returns and deletes it once standardPalette has been copied out.
const TPaletteCase kPalettes[] = {
    {"Fusion",
     [] { return std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->standardPalette(); }},
    {"Windows",
     [] { return std::unique_ptr<QStyle>(QStyleFactory::create("Windows"))->standardPalette(); }},
    {"Dark", [] { return DarkPalette(); }},
};

class PaletteTest : public testing::TestWithParam<TPaletteCase> {};

TEST_P(PaletteTest, StatusColoursReadOnTheWindowAndOnFields) {
  const QPalette palette = GetParam().Make();
  for (const TStatusKind kind : {TStatusKind::Error, TStatusKind::Warning, TStatusKind::Ok}) {
    const QColor color = StatusTextColor(kind, palette);
    // Status text is measured against both the window background and the field background, so each
    // colour must reach 4.5 on both.
    for (const auto background : {QPalette::Window, QPalette::Base}) {
      EXPECT_GE(ContrastRatio(color, palette.color(background)), kReadableContrast)
          << "kind " << static_cast<int>(kind) << " on role " << background << ": "
          << color.name().toStdString();
    }
  }
}

TEST_P(PaletteTest, AMarkedFieldKeepsItsTextReadableAndLosesTheMarkAgain) {
  QLineEdit field;
  field.setPalette(GetParam().Make());
  // The unmarked palette, kept to compare against after each mark and after unmarking.
  const QPalette own = field.palette();
  for (const TStatusKind kind : {TStatusKind::Error, TStatusKind::Warning}) {
    MarkField(&field, kind, true);
    const QPalette marked = field.palette();
    EXPECT_NE(marked.color(QPalette::Base), own.color(QPalette::Base));
    EXPECT_GE(ContrastRatio(marked.color(QPalette::Text), marked.color(QPalette::Base)),
              kReadableContrast);
    // A list box shows the mark on its face.
    EXPECT_NE(marked.color(QPalette::Button), own.color(QPalette::Button));
    EXPECT_GE(ContrastRatio(marked.color(QPalette::ButtonText), marked.color(QPalette::Button)),
              kReadableContrast);
  }
  // The last mark was Warning, yet this unmark passes Error. The field must still return to its
  // own Base and Button colours.
  MarkField(&field, TStatusKind::Error, false);
  EXPECT_EQ(field.palette().color(QPalette::Base), own.color(QPalette::Base));
  EXPECT_EQ(field.palette().color(QPalette::Button), own.color(QPalette::Button));
  // Unmarking an unmarked field changes nothing.
  MarkField(&field, TStatusKind::Error, false);
  EXPECT_EQ(field.palette().color(QPalette::Base), own.color(QPalette::Base));
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteTest, testing::ValuesIn(kPalettes), kCaseName);

TEST(ContrastRatioTest, KnownAnswers) {
  // From WCAG 2: black on white is 21:1, a colour on itself 1:1, in either order.
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(QColor(119, 119, 119), QColor(119, 119, 119)), 1.0);
  // Grey 118 on white comes to about 4.54, just above the 4.5 bar used above. Even at the 0.01
  // tolerance it stays above.
  EXPECT_NEAR(ContrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
}

}  // namespace
