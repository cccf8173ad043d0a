#pragma once
// The program's push button: a skinned button that can show a picture (another one under the pointer),
// set on a coloured rounded plate that shows as a thin frame around it.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <optional>

#include "controls/ControlSupport.h"
#include "controls/SkinButton.h"

class rButton : public QWidget {
  Q_OBJECT
 public:
  explicit rButton(QWidget* parent = nullptr);

  // The frame's colour; the inner button keeps its own face colour.
  QColor BackColor() const;
  void SetBackColor(const QColor& c);
  QColor ForeColor() const;
  void SetForeColor(const QColor& c);
  QFont Font() const;
  void SetFont(const QFont& f);
  short BorderStyle() const;
  void SetBorderStyle(short s);
  QString Caption() const;
  void SetCaption(const QString& caption);
  QPixmap MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(const QPixmap& icon);
  short MousePointer() const { return mousePointer_; }
  void SetMousePointer(short pointer);
  // Accepted for the screens that call it; it draws nothing.
  void PaintPicture(const QPixmap& picture, float x1, float y1, std::optional<float> width1 = {},
                    std::optional<float> height1 = {}, std::optional<float> x2 = {}, std::optional<float> y2 = {},
                    std::optional<float> width2 = {}, std::optional<float> height2 = {},
                    std::optional<long> opcode = {});
  // The control's own picture value: an empty picture on a control placed afresh (InitProperties),
  // no picture (nullopt) on one loaded from stored settings. Never PictureNormal or PictureOver.
  std::optional<QPixmap> Picture() const { return ownPicture2_; }
  QPixmap PictureOver() const;
  void SetPictureOver(const QPixmap& p);
  int PicturePosition() const;
  void SetPicturePosition(int p);
  bool SoftBevel() const;
  void SetSoftBevel(bool on);
  QPixmap PictureNormal() const;
  void SetPictureNormal(const QPixmap& p);
  bool ShowFocusRect() const;
  void SetShowFocusRect(bool on);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on);

  // A control placed on a screen without stored settings.
  void InitProperties();
  // The settings of the screen's stored layout: read at load, written when the layout is saved.
  void ReadProperties(const controls::StoredSettings& s);
  void WriteProperties(controls::StoredSettings& s) const;
  QFont HostFont() const;

  controls::RoundedShape* Shape1() const { return shape_; }
  controls::SkinButton* isButton1() const { return button_; }

 signals:
  void DblClick();  // declared for the screens that bind it; never raised
  void Click();
  void KeyDown(short& KeyCode, short& Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short& Shift);
  void MouseDown(short& Button, short& Shift, float& X, float& Y);
  void MouseMove(short& Button, short& Shift, float& X, float& Y);
  void MouseOver();
  void MouseOut();
  // From a release over the frame (positions in the control) or over the inner button (positions in
  // the inner button, like its MouseDown and MouseMove).
  void MouseUp(short& Button, short& Shift, float& X, float& Y);
  void PropertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Relayout();
  controls::RoundedShape* shape_;
  controls::SkinButton* button_;
  short mousePointer_ = 0;
  QPixmap mouseIcon_;
  std::optional<QPixmap> ownPicture1_;
  std::optional<QPixmap> ownPicture2_;
};
