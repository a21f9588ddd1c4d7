/*
 * Keeps the integer in value_ apart from the line edit's text: ShowValue writes value_ into the
 * editor, while typing and stepping go through ChangeByUser, which stores a number brought within
 * the bounds and raises ValueChanged only when it differs from value_. The text may therefore show
 * a number outside the bounds, or nothing, until editingFinished makes ValidateEntry show value_
 * again.
 */
#include "ui/TSpinEdit.h"

#include <QLineEdit>
#include <QWheelEvent>

#include "catalog/NumberText.h"
#include "catalog/ParamValues.h"

namespace {

// The spin editor's width when nothing else asks for one.
constexpr int kDefaultWidth = 121;

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setFocusPolicy(Qt::StrongFocus);  // Not Qt::WheelFocus: the wheel gives no focus.
  ShowValue();
  connect(lineEdit(), &QLineEdit::textEdited, this, &TSpinEdit::EditorTextEdited);
  connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::TextShown);
  connect(this, &QAbstractSpinBox::editingFinished, this, &TSpinEdit::ValidateEntry);
}

void TSpinEdit::SetMinValue(int minValue) { minValue_ = minValue; }

void TSpinEdit::SetMaxValue(int maxValue) { maxValue_ = maxValue; }

void TSpinEdit::SetValue(int value) {
  value_ = value;
  ShowValue();
}

bool TSpinEdit::IsWithinBounds() const {
  return BringWithinBounds(value_, minValue_, maxValue_) == value_;
}

bool TSpinEdit::ShowsOtherValue() const {
  // Text that ReadEditorText cannot read gives no value, which never equals value_, so an emptied
  // editor counts as showing another value.
  return ReadEditorText(lineEdit()->text().toStdString()) != std::optional<std::int64_t>(value_);
}

void TSpinEdit::ChangeByUser(int value) {
  if (value == value_) return;
  value_ = value;
  emit ValueChanged(value_);
}

void TSpinEdit::stepBy(int steps) {
  // Added in 64 bits so that a step past the int range cannot overflow before the sum is brought
  // within the bounds.
  ChangeByUser(BringWithinBounds(std::int64_t{value_} + steps, minValue_, maxValue_));
  ShowValue();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
  // When BoundsCount says the bounds do not count, both arrows stay enabled whatever the value.
  if (!BoundsCount(minValue_, maxValue_)) return StepUpEnabled | StepDownEnabled;
  StepEnabled enabled = StepNone;
  if (value_ < maxValue_) enabled |= StepUpEnabled;
  if (value_ > minValue_) enabled |= StepDownEnabled;
  return enabled;
}

void TSpinEdit::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();  // On to the parent, which may scroll.
    return;
  }
  QAbstractSpinBox::wheelEvent(event);
}

QValidator::State TSpinEdit::validate(QString& input, int& /*pos*/) const {
  // An empty text or a lone sign is let through as a passing state on the way to a number; any
  // other text must read as a number, or the keystroke is refused.
  if (input.isEmpty() || input == u"-" || input == u"+") return QValidator::Intermediate;
  return ReadEditorText(input.toStdString()) ? QValidator::Acceptable : QValidator::Invalid;
}

QSize TSpinEdit::sizeHint() const { return {kDefaultWidth, QAbstractSpinBox::sizeHint().height()}; }

void TSpinEdit::EditorTextEdited(const QString& text) {
  // Unreadable text counts as 0 here, so an emptied editor reports 0 brought within the bounds
  // while the text stays empty.
  const std::int64_t typed = ReadEditorText(text.toStdString()).value_or(0);
  ChangeByUser(BringWithinBounds(typed, minValue_, maxValue_));
}

// Showing value_ again replaces an out-of-bounds or empty entry once editing ends.
void TSpinEdit::ValidateEntry() { ShowValue(); }

void TSpinEdit::ShowValue() { lineEdit()->setText(QString::number(value_)); }
