/*
 * Gives the text box and the combo box their shared behaviour. The constructor wraps the typed
 * edit `MyText1`, makes it the focus proxy, and forwards each of its notifications to the
 * control's own std::function events. Each setter hands the value to the edit or to a field, then
 * calls Notify with the property's name. paintEvent draws the rounded frame in frameColor_, which
 * SetFrameColor, SetBackColor and SetColours keep up to date, while savedBackColor_ is the colour
 * put back when the caret leaves. ReadFieldProperties and WriteFieldProperties go through Value
 * and Put, so a value left out of the bag stands for its default.
 */
#include "controls/rFieldBase.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Form.h"

rFieldBase::rFieldBase(QWidget* parent) : QWidget(parent) {
  MyText1 = new ui::MyText(this);
  MyText1->setObjectName(QStringLiteral("MyText1"));
  MyText1->setAccessibleName(QStringLiteral("MyText1"));
  setFocusProxy(MyText1);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Both colours start from the edit's own background, so the frame matches the edit before any
  // setting is applied.
  savedBackColor_ = frameColor_ = MyText1->BackColor();

  MyText1->Changed = [this](QString& oldText, QString& newText, bool& cancel) {
    if (Changed) Changed(oldText, newText, cancel);
    // The rule runs after the host's handler, so the handler still sees a typed "0" that the box
    // then shows as empty.
    ApplyZeroRule();
  };
  MyText1->Change = [this] {
    if (Change) Change();
  };
  MyText1->DblClick = [this] {
    if (DblClick) DblClick();
  };
  MyText1->KeyDown = [this](int& code, int& shift) {
    if (KeyDown) KeyDown(code, shift);
  };
  MyText1->KeyPress = [this](int& ascii) {
    if (KeyPress) KeyPress(ascii);
  };
  MyText1->KeyUp = [this](int& code, int& shift) {
    if (KeyUp) KeyUp(code, shift);
  };
  MyText1->MouseDown = [this](int& b, int& s, float& x, float& y) {
    if (MouseDown) MouseDown(b, s, x, y);
  };
  MyText1->MouseUp = [this](int& b, int& s, float& x, float& y) {
    if (MouseUp) MouseUp(b, s, x, y);
  };
}

void rFieldBase::Notify(const char* name) {
  // With no handler set, the property still changes but no host is told.
  if (PropertyChanged) PropertyChanged(QString::fromLatin1(name));
}

void rFieldBase::SetFrameColor(const QColor& c) {
  frameColor_ = c;
  update();
}

// A value of exactly "0" is shown as an empty field. Set from here it reports no second changed value.
void rFieldBase::ApplyZeroRule() {
  if (MyText1->TextVal() == QStringLiteral("0")) MyText1->SetText(QString());
}

void rFieldBase::SetBackColor(const QColor& c) {
  MyText1->SetBackColor(c);
  // placed_ stays false until the first show. Until then a write is the placement's colour and
  // also updates the saved and frame colours; after that only the edit changes.
  if (!placed_) {
    savedBackColor_ = c;
    SetFrameColor(c);
  }
  Notify("BackColor");
}

void rFieldBase::SetColours(const BoxColours& c) {
  MyText1->SetBackColor(c.back);
  MyText1->SetEditColor(c.edit);
  savedBackColor_ = c.back;
  // If the caret is in the box, the frame keeps the new edit colour, so recolouring a screen
  // mid-typing does not drop the focus look.
  SetFrameColor(MyText1->hasFocus() ? c.edit : c.back);
  Notify("BackColor");
  Notify("EditColor");
}

void rFieldBase::SetForeColor(const QColor& c) { MyText1->SetForeColor(c); Notify("ForeColor"); }
void rFieldBase::SetFont(const QFont& f) { MyText1->setFont(f); Notify("Font"); }
void rFieldBase::SetBackStyle(int v) { backStyle_ = v; Notify("BackStyle"); }
void rFieldBase::SetBorderStyle(int v) { borderStyle_ = v; Notify("BorderStyle"); }
void rFieldBase::SetAutoMove(int v) { MyText1->SetAutoMove(v); Notify("AutoMove"); }
void rFieldBase::SetEditColor(const QColor& c) { MyText1->SetEditColor(c); Notify("EditColor"); }
void rFieldBase::SethWnd(int v) { hWnd_ = v; Notify("hWnd"); }
void rFieldBase::SetMaxlength(int v) { MyText1->SetMaxlength(v); Notify("Maxlength"); }

void rFieldBase::SetMouseIcon(const QPixmap& p) {
  mouseIcon_ = p;
  // Reapplying the current pointer means a pointer of 99 picks up the new picture at once.
  SetMousePointer(mousePointer_);
  Notify("MouseIcon");
}

void rFieldBase::SetMousePointer(int v) {
  mousePointer_ = v;
  switch (v) {
    case 1: setCursor(Qt::ArrowCursor); break;
    case 2: setCursor(Qt::CrossCursor); break;
    case 3: setCursor(Qt::IBeamCursor); break;
    case 11: setCursor(Qt::WaitCursor); break;
    case 99:
      // A pointer of 99 without a picture falls back to the default cursor, the same as the
      // unknown values do.
      if (!mouseIcon_.isNull()) setCursor(QCursor(mouseIcon_));
      else unsetCursor();
      break;
    default: unsetCursor(); break;
  }
  Notify("MousePointer");
}

void rFieldBase::SetText(const QString& t) {
  MyText1->SetText(t);
  ApplyZeroRule();
  Notify("Text");
}

void rFieldBase::SetTextType(int t) { MyText1->SetTextType(t); Notify("TextType"); }

void rFieldBase::SetTextVal(const QString& v) {
  MyText1->SetTextVal(v);
  ApplyZeroRule();
  Notify("TextVal");
}

void rFieldBase::SetPasswordChar(const QString& c) { MyText1->SetPasswordChar(c); Notify("PasswordChar"); }
void rFieldBase::SetSelStart(int v) { MyText1->SetSelStart(v); Notify("SelStart"); }
void rFieldBase::SetSelLength(int v) { MyText1->SetSelLength(v); Notify("SelLength"); }
void rFieldBase::SetIMEMode(int v) { MyText1->SetIMEMode(v); Notify("IMEMode"); }

void rFieldBase::paintEvent(QPaintEvent*) {
  const int w = width();
  const int h = FrameHeight();
  // A frame smaller than 2 by 2 pixels has no room for rounded corners, so nothing is drawn.
  if (w < 2 || h < 2) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The radius is a quarter of the shorter side; a 200 by 23 pixel frame gets 23 / 4 = 5.75.
  const qreal radius = qMin(w, h) / 4.0;
  // The lining sits 20 twips right and down, so its own right and bottom edges fall outside.
  const qreal shift = 20.0 / ui::kTwipsPerPixel;
  p.setPen(QPen(palette().color(QPalette::WindowText), 1));
  // As the edit inside, the frame shows the edit colour only while its window is active.
  const bool edit = frameColor_ == MyText1->EditColor() && !isActiveWindow();
  p.setBrush(edit ? MyText1->palette().color(QPalette::Inactive, QPalette::Base) : frameColor_);
  // The lining is full size but shifted, so its right and bottom edges are clipped by the widget.
  // The black outline is then drawn on top, inset half a pixel so its 1-pixel lines fall on whole
  // pixels.
  p.drawRoundedRect(QRectF(shift + 0.5, shift + 0.5, w, h), radius, radius);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
}

bool rFieldBase::event(QEvent* e) {
  // paintEvent's fill depends on isActiveWindow, so the frame must be repainted whenever the
  // window gains or loses activation.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) update();
  return QWidget::event(e);
}

void rFieldBase::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  if (!MouseMove) return;
  // Held buttons become the 1/2/4 mask and the modifiers become the shift masks. The pixel
  // position is multiplied by kTwipsPerPixel, so handlers get twips as the header states.
  int buttons = 0;
  if (e->buttons() & Qt::LeftButton) buttons |= 1;
  if (e->buttons() & Qt::RightButton) buttons |= 2;
  if (e->buttons() & Qt::MiddleButton) buttons |= 4;
  int shift = 0;
  if (e->modifiers() & Qt::ShiftModifier) shift |= ui::vbShiftMask;
  if (e->modifiers() & Qt::ControlModifier) shift |= ui::vbCtrlMask;
  if (e->modifiers() & Qt::AltModifier) shift |= ui::vbAltMask;
  float x = static_cast<float>(e->position().x() * ui::kTwipsPerPixel);
  float y = static_cast<float>(e->position().y() * ui::kTwipsPerPixel);
  MouseMove(buttons, shift, x, y);
}

void rFieldBase::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // From the first show on, BackColor writes no longer change the saved or frame colour.
  placed_ = true;
}

QVariant rFieldBase::Value(const QVariantMap& bag, const char* key, const QVariant& def) {
  auto it = bag.constFind(QString::fromLatin1(key));
  // A missing key gives the default. A stored value is returned as it is, and the caller's toInt,
  // toBool or value<T> converts it.
  return it == bag.constEnd() ? def : it.value();
}

void rFieldBase::Put(QVariantMap& bag, const char* key, const QVariant& value, const QVariant& def) {
  // Leaving out a value equal to its default pairs with Value, so a missing key reads back as that
  // same default.
  if (value != def) bag.insert(QString::fromLatin1(key), value);
}

QFont rFieldBase::AmbientFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

void rFieldBase::ReadFieldProperties(const QVariantMap& bag) {
  // The default font is the parent's font, or the application font when the control has no parent,
  // matching what WriteFieldProperties compares against.
  const QFont font = Value(bag, "Font", AmbientFont()).value<QFont>();
  setFont(font);
  MyText1->SetBackColor(Value(bag, "BackColor", QColor(Qt::white)).value<QColor>());
  MyText1->SetForeColor(Value(bag, "ForeColor", QColor(Qt::black)).value<QColor>());
  MyText1->setFont(font);
  backStyle_ = Value(bag, "BackStyle", 0).toInt();
  borderStyle_ = Value(bag, "BorderStyle", 0).toInt();
  MyText1->SetAutoMove(Value(bag, "AutoMove", 0).toInt());
  MyText1->SetEditColor(Value(bag, "EditColor", QColor(0xE4, 0xEC, 0xF8)).value<QColor>());
  hWnd_ = Value(bag, "hWnd", 0).toInt();
  MyText1->SetMaxlength(Value(bag, "Maxlength", 0).toInt());
  mouseIcon_ = Value(bag, "MouseIcon", QPixmap()).value<QPixmap>();
  SetMousePointer(Value(bag, "MousePointer", 0).toInt());
  // The text before the type, the value after it.
  MyText1->SetText(Value(bag, "Text", QString()).toString());
  MyText1->SetTextType(Value(bag, "TextType", 0).toInt());
  MyText1->SetTextVal(Value(bag, "TextVal", QString()).toString());
  MyText1->SetPasswordChar(Value(bag, "PasswordChar", QString()).toString());
  // The restored colour comes from the same key and default as the edit background read above, so
  // losing focus brings back the stored colour.
  savedBackColor_ = Value(bag, "BackColor", QColor(Qt::white)).value<QColor>();
  MyText1->SetSelStart(Value(bag, "SelStart", 0).toInt());
  MyText1->SetSelLength(Value(bag, "SelLength", 0).toInt());
  MyText1->SetIMEMode(Value(bag, "IMEMode", 0).toInt());
}

void rFieldBase::WriteFieldProperties(QVariantMap& bag) const {
  Put(bag, "Font", Font(), AmbientFont());
  Put(bag, "BackColor", BackColor(), QColor(Qt::white));
  Put(bag, "ForeColor", ForeColor(), QColor(Qt::black));
  Put(bag, "BackStyle", backStyle_, 0);
  Put(bag, "BorderStyle", borderStyle_, 0);
  Put(bag, "AutoMove", AutoMove(), 0);
  Put(bag, "EditColor", EditColor(), QColor(0xE4, 0xEC, 0xF8));
  Put(bag, "hWnd", hWnd_, 0);
  Put(bag, "Maxlength", Maxlength(), 0);
  // The picture has no default to compare against, so any non-null picture is stored.
  if (!mouseIcon_.isNull()) bag.insert(QStringLiteral("MouseIcon"), mouseIcon_);
  Put(bag, "MousePointer", mousePointer_, 0);
  Put(bag, "Text", Text(), QString());
  Put(bag, "TextType", TextType(), 0);
  Put(bag, "TextVal", TextVal(), QString());
  Put(bag, "PasswordChar", PasswordChar(), QString());
  Put(bag, "SelStart", SelStart(), 0);
  Put(bag, "SelLength", SelLength(), 0);
  Put(bag, "IMEMode", IMEMode(), 0);
}

// findChildren searches the whole tree, so boxes inside panels and nested widgets are coloured
// too.
void ColourBoxes(QWidget* screen, const BoxColours& colours) {
  // The boxes carry no meta-object of their own: they are told apart by their C++ type.
  for (QWidget* w : screen->findChildren<QWidget*>())
    if (auto* box = dynamic_cast<rFieldBase*>(w)) box->SetColours(colours);
}
