#pragma once
// The field caption of the entry and registration screens: a caption centred on a coloured rounded
// plate. The caption forwards its single clicks as Click; the plate around it raises the mouse events.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "controls/ControlSupport.h"

namespace controls {

// The caption of a label: it takes its own mouse input and passes on single clicks only.
class CaptionLabel : public QLabel {
  Q_OBJECT
 public:
  explicit CaptionLabel(QWidget* parent);
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  bool pressed_ = false;
};

}  // namespace controls

class rLabel : public QWidget {
  Q_OBJECT
 public:
  explicit rLabel(QWidget* parent = nullptr);

  QColor BackColor() const;
  void SetBackColor(const QColor& c);
  QColor ForeColor() const;
  void SetForeColor(const QColor& c);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on);
  QFont Font() const;
  void SetFont(const QFont& f);
  short BackStyle() const;
  void SetBackStyle(short s);
  short BorderStyle() const;
  void SetBorderStyle(short s);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool on);
  QString Caption() const;
  void SetCaption(const QString& caption);
  qintptr hWnd() const;
  QPixmap MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(const QPixmap& icon);
  short MousePointer() const { return mousePointer_; }
  void SetMousePointer(short pointer);
  // 0 left, 1 right, 2 centre; every relayout sets it back to 2.
  short Alignment() const { return alignment_; }
  void SetAlignment(short a);

  // The settings of the screen's stored layout: read at load, written when the layout is saved.
  void ReadProperties(const controls::StoredSettings& s);
  void WriteProperties(controls::StoredSettings& s) const;

  // The defaults of the properties that depend on where the control is placed.
  QColor DefaultForeColor() const;
  QFont HostFont() const;

  controls::RoundedShape* Shape1() const { return shape_; }
  controls::CaptionLabel* Label1() const { return label_; }
  // The caption's top in twips as the relayout placed it (may be fractional or negative).
  double Label1Top() const { return labelTop_; }

 signals:
  void Click();
  void DblClick();
  void KeyDown(short& KeyCode, short& Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short& Shift);
  void MouseDown(short& Button, short& Shift, float& X, float& Y);
  void MouseMove(short& Button, short& Shift, float& X, float& Y);
  void MouseUp(short& Button, short& Shift, float& X, float& Y);
  // A property was written; the screen keeps its layout up to date.
  void PropertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void Relayout();
  void FitCaption();
  void ApplyAlignment();

  controls::RoundedShape* shape_;
  controls::CaptionLabel* label_;
  bool autoSize_ = true;
  short alignment_ = 2;
  short mousePointer_ = 0;
  QPixmap mouseIcon_;
  double labelTop_ = 0;
};
