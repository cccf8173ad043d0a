#pragma once
// What the label, panel and picture button share: the name/value settings a screen keeps for a placed
// control, the rounded plate they are drawn on, the pointer kinds, and the arguments of their events.
#include <QColor>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>

class QMouseEvent;
class QKeyEvent;

namespace controls {

// The settings of one placed control in its screen's stored layout. A value equal to its default is
// not kept, so a layout holds only what differs.
class StoredSettings {
 public:
  QVariant Read(const QString& name, const QVariant& defaultValue) const {
    return values_.contains(name) ? values_.value(name) : defaultValue;
  }
  void Write(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    if (value == defaultValue) values_.remove(name);
    else values_.insert(name, value);
  }
  bool Contains(const QString& name) const { return values_.contains(name); }
  const QVariantMap& values() const { return values_; }
  QVariantMap& values() { return values_; }

 private:
  QVariantMap values_;
};

// The filled rounded rectangle behind a control (its "Shape1"). It takes no mouse input, so clicks
// fall through to the control's own surface.
class RoundedShape : public QWidget {
 public:
  explicit RoundedShape(QWidget* parent);
  QColor FillColor() const { return fill_; }
  void SetFillColor(const QColor& c) { fill_ = c; update(); }
  short FillStyle() const { return fillStyle_; }  // 0 transparent, 1 opaque
  void SetFillStyle(short s) { fillStyle_ = s; update(); }
  short BorderStyle() const { return borderStyle_; }  // 0 none, 1 solid
  void SetBorderStyle(short s) { borderStyle_ = s; update(); }

 protected:
  void paintEvent(class QPaintEvent*) override;

 private:
  QColor fill_ = Qt::white;
  short fillStyle_ = 1;
  short borderStyle_ = 1;
};

// The pointer kinds of the controls: 0 default, 1 arrow, 2 cross, 3 I-beam, 5/15 size all, 6 NE-SW,
// 7 N-S, 8 NW-SE, 9 W-E, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and
// question mark, 99 the custom picture (MouseIcon).
void ApplyMousePointer(QWidget* w, short pointer, const QPixmap& icon);

// Event arguments: buttons 1 left, 2 right, 4 middle; shift bits 1 Shift, 2 Ctrl, 4 Alt; positions in
// twips of the widget that received the event.
short MouseButtonOf(const QMouseEvent* e);     // the button that changed (press, release)
short MouseButtonsHeld(const QMouseEvent* e);  // the buttons held (move)
short MouseShiftOf(const QMouseEvent* e);
float TwipsX(const QMouseEvent* e);
float TwipsY(const QMouseEvent* e);

}  // namespace controls
