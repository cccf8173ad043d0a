#pragma once
// What the text box and the combo box share: the rounded frame around the typed edit `MyText1`, the
// frame's focus colour, the zero rule, the forwarding of the edit's notifications as the control's own
// events, and the stored-layout settings every placement has.
//
// Events are std::function members with the same by-reference arguments as the typed edit's (see
// platform/ui/MyText.h): a handler that sets KeyCode/KeyAscii to 0 swallows the key, one that sets
// Cancel in Changed puts the old text back.
//
// Stored layout: ReadProperties takes the hosting screen's saved settings (name -> value; a missing name
// takes its default) and WriteProperties gives them back, leaving out every value equal to its default.
// Every property write calls PropertyChanged with the property's name, so a host knows to save.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "platform/ui/MyText.h"

// The colours a screen gives one of its boxes: the background, the background while the box has the
// caret, and the background while it is locked or disabled.
struct BoxColours {
  QColor back;
  QColor edit;
  QColor locked;
};

// What the screens give their boxes where a placement names nothing else: light yellow, light cyan with
// the caret, pale pink when locked or disabled.
inline const BoxColours kScreenBoxColours{QColor(0xFF, 0xFF, 0xD5), QColor(0xC0, 0xFF, 0xFF), QColor(0xFF, 0xEB, 0xFF)};
// The same on the screens that show a box taking no typing grey.
inline const BoxColours kGreyedBoxColours{kScreenBoxColours.back, kScreenBoxColours.edit, QColor(0xC0, 0xC0, 0xC0)};

class rFieldBase : public QWidget {
 public:
  explicit rFieldBase(QWidget* parent = nullptr);

  ui::MyText* MyText1 = nullptr;

  QColor BackColor() const { return MyText1->BackColor(); }
  // While the control is not yet shown a write is the placement's own colour and is also restored on
  // every loss of focus; once shown it changes the edit at once and the frame at the next layout.
  void SetBackColor(const QColor& c);
  QColor ForeColor() const { return MyText1->ForeColor(); }
  void SetForeColor(const QColor& c);
  QFont Font() const { return MyText1->font(); }
  void SetFont(const QFont& f);
  int BackStyle() const { return backStyle_; }
  void SetBackStyle(int v);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int v);
  void Refresh() {}
  int AutoMove() const { return MyText1->AutoMove(); }
  void SetAutoMove(int v);
  QColor EditColor() const { return MyText1->EditColor(); }
  void SetEditColor(const QColor& c);
  int hWnd() const { return hWnd_; }
  void SethWnd(int v);
  int Maxlength() const { return MyText1->Maxlength(); }
  void SetMaxlength(int v);
  QPixmap MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(const QPixmap& p);
  // 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass, 99 the MouseIcon picture.
  int MousePointer() const { return mousePointer_; }
  void SetMousePointer(int v);
  QString Text() const { return MyText1->Text(); }
  void SetText(const QString& t);
  int TextType() const { return MyText1->TextType(); }
  void SetTextType(int t);
  QString TextVal() const { return MyText1->TextVal(); }
  void SetTextVal(const QString& v);
  QString PasswordChar() const { return MyText1->PasswordChar(); }
  void SetPasswordChar(const QString& c);
  int SelStart() const { return MyText1->SelStart(); }
  void SetSelStart(int v);
  int SelLength() const { return MyText1->SelLength(); }
  void SetSelLength(int v);
  int IMEMode() const { return MyText1->IMEMode(); }
  void SetIMEMode(int v);

  // A placement's colours at once; the background is also the one restored whenever the caret leaves.
  // The combo box keeps its own colour for the disabled state.
  virtual void SetColours(const BoxColours& c);

  // The colour the frame's interior shows now.
  QColor FrameColor() const { return frameColor_; }
  // The background restored when the field loses its turn.
  QColor SavedBackColor() const { return savedBackColor_; }

  virtual void ReadProperties(const QVariantMap& bag) = 0;
  virtual QVariantMap WriteProperties() const = 0;
  std::function<void(const QString& name)> PropertyChanged;

  // Events.
  std::function<void(QString& oldText, QString& newText, bool& cancel)> Changed;
  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void(int& keyCode, int& shift)> KeyDown;
  std::function<void(int& keyAscii)> KeyPress;
  std::function<void(int& keyCode, int& shift)> KeyUp;
  // Button 1 left, 2 right, 4 middle (MouseMove: the buttons held); x and y in twips.
  std::function<void(int& button, int& shift, float& x, float& y)> MouseDown;
  std::function<void(int& button, int& shift, float& x, float& y)> MouseMove;
  std::function<void(int& button, int& shift, float& x, float& y)> MouseUp;
  std::function<void()> Change;
  // The focus entering and leaving the control as a whole.
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;

 protected:
  void Notify(const char* name);
  void SetFrameColor(const QColor& c);
  void ApplyZeroRule();
  // The frame's height in pixels (the whole control for the text box, the box part for the combo).
  virtual int FrameHeight() const { return height(); }
  void paintEvent(class QPaintEvent* e) override;
  bool event(QEvent* e) override;
  void mouseMoveEvent(class QMouseEvent* e) override;
  void showEvent(class QShowEvent* e) override;

  // Reading and writing the settings both controls share, in the load order of the placements.
  static QVariant Value(const QVariantMap& bag, const char* key, const QVariant& def);
  // The settings both fields keep, read in their stored order.
  void ReadFieldProperties(const QVariantMap& bag);
  void WriteFieldProperties(QVariantMap& bag) const;
  static void Put(QVariantMap& bag, const char* key, const QVariant& value, const QVariant& def);
  QFont AmbientFont() const;

  QColor savedBackColor_{Qt::white};
  QColor frameColor_{Qt::white};
  int backStyle_ = 0;
  int borderStyle_ = 0;
  int hWnd_ = 0;
  int mousePointer_ = 0;
  QPixmap mouseIcon_;
  bool placed_ = false;  // shown once: BackColor writes no longer count as the placement's
};

// Gives every box placed on `screen` (a screen or popup, its panels included) the colour set.
void ColourBoxes(QWidget* screen, const BoxColours& colours = kScreenBoxColours);
