#pragma once
// The skinned push button inside the picture button: a flat coloured face with a caption and a
// picture that changes under the pointer. It reports its clicks, keys and mouse with the arguments the
// screens expect, passed by reference so that a handler's change (a key set to 0) is seen here.
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace controls {

class SkinButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit SkinButton(QWidget* parent = nullptr);

  QColor FaceColor() const { return face_; }
  void SetFaceColor(const QColor& c) { face_ = c; update(); }
  QColor FaceColorOver() const { return faceOver_; }
  void SetFaceColorOver(const QColor& c) { faceOver_ = c; update(); }
  QColor TextColor() const { return text_; }
  void SetTextColor(const QColor& c) { text_ = c; update(); }
  QColor TextColorOver() const { return textOver_; }
  void SetTextColorOver(const QColor& c) { textOver_ = c; update(); }
  QPixmap PictureNormal() const { return picture_; }
  void SetPictureNormal(const QPixmap& p) { picture_ = p; update(); }
  QPixmap PictureOver() const { return pictureOver_; }
  void SetPictureOver(const QPixmap& p) { pictureOver_ = p; update(); }
  // Where the picture stands: 0 above the caption, 1 below it, 2 left of it, 3 right of it, 4 behind it.
  int PicturePosition() const { return picturePosition_; }
  void SetPicturePosition(int p) { picturePosition_ = p; update(); }
  bool SoftBevel() const { return softBevel_; }
  void SetSoftBevel(bool on) { softBevel_ = on; update(); }
  bool ShowFocusRect() const { return showFocusRect_; }
  void SetShowFocusRect(bool on) { showFocusRect_ = on; update(); }
  // The look's style and colour scheme numbers, kept for the layouts that set them.
  int ButtonType = 11;
  int ColorScheme = 1;

  bool IsPointerOver() const { return over_; }
  QSize sizeHint() const override;

 signals:
  void Click();
  void KeyDown(short& KeyCode, short& Shift);
  void KeyPress(short& KeyAscii);
  void KeyUp(short& KeyCode, short& Shift);
  void MouseDown(short& Button, short& Shift, float& X, float& Y);
  void MouseMove(short& Button, short& Shift, float& X, float& Y);
  void MouseUp(short& Button, short& Shift, float& X, float& Y);
  void MouseOver();
  void MouseOut();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  QColor face_{0x00, 0xB0, 0xF0};
  QColor faceOver_{0x00, 0xB0, 0xF0};
  QColor text_{Qt::black};
  QColor textOver_{Qt::black};
  QPixmap picture_;
  QPixmap pictureOver_;
  int picturePosition_ = 2;
  bool softBevel_ = false;
  bool showFocusRect_ = false;
  bool over_ = false;
};

}  // namespace controls
