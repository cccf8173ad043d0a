/*
 * Keeps each panel's place and size in twips as single-precision values and redraws the pixel
 * rectangle after every change. It maps the alignment code to a Qt alignment and hands mouse
 * events to whichever handlers are set, with coordinates in twips. It also builds the buttons of
 * the label windows' button arrays.
 */
#include "dm_labels/LabelPanel.h"

#include <QMouseEvent>
#include <cmath>

#include "controls/ControlSupport.h"
#include "controls/SkinButton.h"
#include "platform/ui/Placing.h"
#include "platform/ui/Form.h"

namespace dm {

namespace {

// Rounds to the nearest pixel, with halves away from zero, so twips values less than half a pixel
// apart land on the same pixel.
int PxOf(double twips) { return static_cast<int>(std::lround(twips / ui::kTwipsPerPixel)); }

}  // namespace

controls::SkinButton* ArrayButton(QWidget* parent, int index, const QString& caption) {
  auto* b = ui::Named(new controls::SkinButton(parent), QStringLiteral("cmdArr(%1)").arg(index));
  b->setText(caption);
  QFont f(QStringLiteral("굴림"));
  f.setPointSize(9);
  f.setBold(true);
  b->setFont(f);
  return b;
}

LabelPanel::LabelPanel(QWidget* parent, const QString& name) : QLabel(parent) {
  setObjectName(name);
  setAccessibleName(name);
  setWordWrap(true);
}

void LabelPanel::Place() { setGeometry(PxOf(left_), PxOf(top_), PxOf(width_), PxOf(height_)); }

void LabelPanel::SetLeft(double v) {
  left_ = static_cast<float>(v);
  Place();
}
void LabelPanel::SetTop(double v) {
  top_ = static_cast<float>(v);
  Place();
}
// The value is clamped before it is narrowed, so a width of 40 twips is kept as kMinimumSize (70).
void LabelPanel::SetWidth(double v) {
  width_ = static_cast<float>(std::max(v, kMinimumSize));
  Place();
}
void LabelPanel::SetHeight(double v) {
  height_ = static_cast<float>(std::max(v, kMinimumSize));
  Place();
}

void LabelPanel::SetFont(const FieldFont& f) {
  font_ = f;
  QFont q(f.name);
  q.setPointSizeF(f.size > 0 ? f.size : 9);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setStrikeOut(f.strikethrough);
  q.setUnderline(f.underline);
  setFont(q);
}

// Only AlignCentre and AlignRight change the horizontal alignment. Any other code, such as 2,
// displays left-aligned but is still kept and returned by Alignment().
void LabelPanel::SetAlignment(int code) {
  align_ = code;
  Qt::Alignment h = Qt::AlignLeft;
  if (code == AlignCentre) h = Qt::AlignHCenter;
  else if (code == AlignRight) h = Qt::AlignRight;
  setAlignment(h | Qt::AlignVCenter);
}

FieldLayout LabelPanel::Layout() const { return {left_, top_, width_, height_, font_, align_}; }

// Sets all four twips values before a single Place(), so the widget moves once; width and height
// get the same clamp as the setters.
void LabelPanel::SetLayout(const FieldLayout& l) {
  left_ = static_cast<float>(l.left);
  top_ = static_cast<float>(l.top);
  width_ = static_cast<float>(std::max(l.width, kMinimumSize));
  height_ = static_cast<float>(std::max(l.height, kMinimumSize));
  Place();
  SetFont(l.font);
  SetAlignment(l.align);
}

void LabelPanel::mousePressEvent(QMouseEvent* e) {
  if (MouseDown) MouseDown(controls::MouseButtonOf(e), controls::MouseShiftOf(e), controls::TwipsX(e), controls::TwipsY(e));
}

// Passes MouseButtonsHeld where press and release pass MouseButtonOf, and does nothing when no
// handler is set.
void LabelPanel::mouseMoveEvent(QMouseEvent* e) {
  if (MouseMove)
    MouseMove(controls::MouseButtonsHeld(e), controls::MouseShiftOf(e), controls::TwipsX(e), controls::TwipsY(e));
}

void LabelPanel::mouseReleaseEvent(QMouseEvent* e) {
  if (MouseUp) MouseUp(controls::MouseButtonOf(e), controls::MouseShiftOf(e), controls::TwipsX(e), controls::TwipsY(e));
}

}  // namespace dm
