/*
 * Implements the shared control helpers. The rounded plate paints itself from its fill colour,
 * fill style and border style. ApplyMousePointer maps a pointer number to a Qt cursor. The mouse
 * helpers turn a QMouseEvent into button bits, shift bits and twip positions.
 */
#include "controls/ControlSupport.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Form.h"

namespace controls {

RoundedShape::RoundedShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setObjectName(QStringLiteral("Shape1"));
}

void RoundedShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the antialiased 1-pixel border inside the widget instead of half
  // clipped at its edge.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // The radius is at most 8 pixels and a quarter of the shorter side below that, e.g. 5 for a
  // shape 20 pixels high.
  const qreal radius = qMin(8.0, qMin(r.width(), r.height()) / 4.0);
  // Style 0 removes the brush or the pen; any other value fills or draws, with the border in the
  // palette's WindowText colour.
  p.setBrush(fillStyle_ == 0 ? QBrush(Qt::NoBrush) : QBrush(fill_));
  p.setPen(borderStyle_ == 0 ? QPen(Qt::NoPen) : QPen(palette().color(QPalette::WindowText)));
  p.drawRoundedRect(r, radius, radius);
}

void ApplyMousePointer(QWidget* w, short pointer, const QPixmap& icon) {
  switch (pointer) {
    case 1: w->setCursor(Qt::ArrowCursor); break;
    case 2: w->setCursor(Qt::CrossCursor); break;
    case 3: w->setCursor(Qt::IBeamCursor); break;
    case 5: case 15: w->setCursor(Qt::SizeAllCursor); break;
    case 6: w->setCursor(Qt::SizeBDiagCursor); break;
    case 7: w->setCursor(Qt::SizeVerCursor); break;
    case 8: w->setCursor(Qt::SizeFDiagCursor); break;
    case 9: w->setCursor(Qt::SizeHorCursor); break;
    case 10: w->setCursor(Qt::UpArrowCursor); break;
    case 11: w->setCursor(Qt::WaitCursor); break;
    case 12: w->setCursor(Qt::ForbiddenCursor); break;
    case 13: w->setCursor(Qt::BusyCursor); break;
    case 14: w->setCursor(Qt::WhatsThisCursor); break;
    case 99:
      // Kind 99 without a picture falls back to the inherited cursor.
      if (!icon.isNull()) w->setCursor(QCursor(icon));
      else w->unsetCursor();
      break;
    // Kind 0, kind 4 and any unlisted number fall back to the inherited cursor.
    default: w->unsetCursor(); break;
  }
}

static short ButtonBits(Qt::MouseButtons b) {
  short s = 0;
  if (b & Qt::LeftButton) s |= 1;
  if (b & Qt::RightButton) s |= 2;
  if (b & Qt::MiddleButton) s |= 4;
  return s;
}

// button() is the single button that changed; buttons() below is every button still held.
short MouseButtonOf(const QMouseEvent* e) { return ButtonBits(e->button()); }
short MouseButtonsHeld(const QMouseEvent* e) { return ButtonBits(e->buttons()); }
short MouseShiftOf(const QMouseEvent* e) {
  short s = 0;
  if (e->modifiers() & Qt::ShiftModifier) s |= ui::vbShiftMask;
  if (e->modifiers() & Qt::ControlModifier) s |= ui::vbCtrlMask;
  if (e->modifiers() & Qt::AltModifier) s |= ui::vbAltMask;
  return s;
}
// The event position, relative to the receiving widget, is multiplied by ui::kTwipsPerPixel.
float TwipsX(const QMouseEvent* e) { return static_cast<float>(e->position().x() * ui::kTwipsPerPixel); }
float TwipsY(const QMouseEvent* e) { return static_cast<float>(e->position().y() * ui::kTwipsPerPixel); }

}  // namespace controls
