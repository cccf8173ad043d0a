/*
 * Draws a flat push button with a one-pixel bevel, a caption and an optional picture placed on any
 * side of the caption or behind it. When the pointer is over the button and the button is enabled,
 * the painting uses the hover face colour, text colour and picture. Key and mouse input is
 * reported through signals whose arguments are references, and the handlers run before Qt's own
 * button handling, so a handler that zeroes a key code or a key character stops it.
 */
#include "controls/SkinButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "controls/ControlSupport.h"
#include "platform/ui/Form.h"

namespace controls {

SkinButton::SkinButton(QWidget* parent) : QAbstractButton(parent) {
  setObjectName(QStringLiteral("isButton1"));
  // Mouse tracking sends move events even while no button is held, so MouseMove reports plain
  // pointer movement.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

QSize SkinButton::sizeHint() const {
  // A caption measuring 40 x 14 gives 56 x 22. A 32 x 32 picture asks for 40 x 40, so the hint
  // grows to 56 x 40.
  QSize s = fontMetrics().size(Qt::TextShowMnemonic, text()) + QSize(16, 8);
  if (!picture_.isNull()) s = s.expandedTo(picture_.size() + QSize(8, 8));
  return s;
}

void SkinButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool hot = over_ && isEnabled();
  // The half-pixel inset keeps the antialiased rounded edge inside the widget.
  QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(hot ? faceOver_ : face_);
  p.drawRoundedRect(r, 3, 3);
  // The bevel: light above and left, dark below and right (reversed while pressed), softer on request.
  const QColor light = softBevel_ ? face_.lighter(115) : face_.lighter(150);
  const QColor dark = softBevel_ ? face_.darker(115) : face_.darker(160);
  const QColor topLeft = isDown() ? dark : light;
  const QColor bottomRight = isDown() ? light : dark;
  // With antialiasing off, the one-pixel bevel lines fall on whole pixels rather than blurring
  // over two.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(topLeft);
  p.drawLine(1, 1, width() - 2, 1);
  p.drawLine(1, 1, 1, height() - 2);
  p.setPen(bottomRight);
  p.drawLine(1, height() - 2, width() - 2, height() - 2);
  p.drawLine(width() - 2, 1, width() - 2, height() - 2);

  QRect area = rect().adjusted(3, 3, -3, -3);
  // The content shifts down and right by one pixel while the button is pressed.
  if (isDown()) area.translate(1, 1);
  const QPixmap pic = hot && !pictureOver_.isNull() ? pictureOver_ : picture_;
  QRect textArea = area;
  if (!pic.isNull()) {
    // Dividing by the device pixel ratio gives the picture's size in logical pixels, the same unit
    // as the area.
    QSize ps = pic.size() / pic.devicePixelRatio();
    QRect picRect(QPoint(0, 0), ps);
    // The picture and the caption are centred together as one group.
    const int textW = fontMetrics().horizontalAdvance(text());
    const int textH = fontMetrics().height();
    switch (picturePosition_) {
      case 0: {  // above the caption
        const int top = area.center().y() - (ps.height() + textH) / 2;
        picRect.moveTopLeft({area.center().x() - ps.width() / 2, qMax(area.top(), top)});
        textArea.setTop(picRect.bottom() + 1);
        break;
      }
      case 1: {  // below the caption
        const int bottom = area.center().y() + (ps.height() + textH) / 2;
        picRect.moveBottomLeft({area.center().x() - ps.width() / 2, qMin(area.bottom(), bottom)});
        textArea.setBottom(picRect.top() - 1);
        break;
      }
      case 3: {  // right of the caption
        const int right = area.center().x() + (ps.width() + 4 + textW) / 2;
        picRect.moveTopRight({qMin(area.right(), right), area.center().y() - ps.height() / 2});
        textArea.setRight(picRect.left() - 4);
        textArea.setLeft(qMax(area.left(), picRect.left() - 4 - textW));
        break;
      }
      case 4:  // behind the caption
        // The picture sits in the centre, and the caption is drawn over it in the full area.
        picRect.moveCenter(area.center());
        break;
      default: {  // 2: left of the caption
        // With the area centred at x 50, a 16-wide picture and a 40-wide caption, left is 50 - 30
        // = 20, the picture spans 20..35 and the caption 39..79. qMax keeps the picture inside the
        // area when the group is wider.
        const int left = area.center().x() - (ps.width() + 4 + textW) / 2;
        picRect.moveTopLeft({qMax(area.left(), left), area.center().y() - ps.height() / 2});
        textArea.setLeft(picRect.right() + 4);
        textArea.setRight(qMin(area.right(), picRect.right() + 4 + textW));
        break;
      }
    }
    p.drawPixmap(picRect, pic);
  }
  p.setPen(isEnabled() ? (hot ? textOver_ : text_) : palette().color(QPalette::Disabled, QPalette::ButtonText));
  p.setFont(font());
  p.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());
  if (showFocusRect_ && hasFocus()) {
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
  }
}

void SkinButton::keyPressEvent(QKeyEvent* e) {
  short code = static_cast<short>(ui::KeyCodeOf(e)), shift = static_cast<short>(ui::ShiftOf(e));
  if (code != 0) {
    emit KeyDown(code, shift);
    // The signal passes code by reference, so a handler that sets it to 0 makes the button drop
    // the key.
    if (code == 0) return e->accept();  // the handler swallowed the key
  }
  short ascii = static_cast<short>(ui::KeyAsciiOf(e));
  if (ascii != 0) {
    emit KeyPress(ascii);
    if (ascii == 0) return e->accept();
  }
  // A non-repeating Return or Enter clicks the button. Other keys go to the base class, which
  // handles the space key.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    e->accept();
    click();
    return;
  }
  QAbstractButton::keyPressEvent(e);
}

void SkinButton::keyReleaseEvent(QKeyEvent* e) {
  if (!e->isAutoRepeat()) {
    short code = static_cast<short>(ui::KeyCodeOf(e)), shift = static_cast<short>(ui::ShiftOf(e));
    // Auto-repeated releases are skipped, so each physical release reports one KeyUp.
    if (code != 0) emit KeyUp(code, shift);
  }
  QAbstractButton::keyReleaseEvent(e);
}

void SkinButton::mousePressEvent(QMouseEvent* e) {
  short b = MouseButtonOf(e), s = MouseShiftOf(e);
  float x = TwipsX(e), y = TwipsY(e);
  emit MouseDown(b, s, x, y);
  QAbstractButton::mousePressEvent(e);
  e->accept();  // the plate behind never sees the inner button's mouse
}

void SkinButton::mouseMoveEvent(QMouseEvent* e) {
  // The move reports every button held, not the single button that changed.
  short b = MouseButtonsHeld(e), s = MouseShiftOf(e);
  float x = TwipsX(e), y = TwipsY(e);
  emit MouseMove(b, s, x, y);
  QAbstractButton::mouseMoveEvent(e);
  e->accept();  // the plate behind never sees the inner button's mouse
}

void SkinButton::mouseReleaseEvent(QMouseEvent* e) {
  short b = MouseButtonOf(e), s = MouseShiftOf(e);
  float x = TwipsX(e), y = TwipsY(e);
  emit MouseUp(b, s, x, y);
  QAbstractButton::mouseReleaseEvent(e);  // the click follows the release
  e->accept();  // the plate behind never sees the inner button's mouse
}

void SkinButton::enterEvent(QEnterEvent* e) {
  QAbstractButton::enterEvent(e);
  over_ = true;
  update();
  emit MouseOver();
}

void SkinButton::leaveEvent(QEvent* e) {
  QAbstractButton::leaveEvent(e);
  over_ = false;
  update();
  emit MouseOut();
}

}  // namespace controls
