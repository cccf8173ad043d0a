#include "controls/rTextBox.h"

#include <QResizeEvent>

#include "platform/ui/Form.h"

rTextBox::rTextBox(QWidget* parent) : rFieldBase(parent) {
  MyText1->Click = [this] {
    if (Click) Click();
  };
  MyText1->GotFocus = [this] {
    SetFrameColor(MyText1->EditColor());
    if (GotFocus) GotFocus();
  };
  MyText1->LostFocus = [this] {
    SetFrameColor(savedBackColor_);
    MyText1->SetBackColor(savedBackColor_);
    if (LostFocus) LostFocus();
  };
  Layout();
}

void rTextBox::SetLocked(bool on) { MyText1->SetLocked(on); Notify("Locked"); }
void rTextBox::SetEnabled(bool on) { MyText1->SetEnabled(on); Notify("Enabled"); }
void rTextBox::SetLockColor(const QColor& c) { MyText1->SetLockColor(c); Notify("LockColor"); }
void rTextBox::SetDisableColor(const QColor& c) { MyText1->SetDisableColor(c); Notify("DisableColor"); }
void rTextBox::SetDateDevider(int d) { MyText1->SetDateDevider(d); Notify("DateDevider"); }

void rTextBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

// The edit sits 15 twips in from the sides and 60 from the top and bottom; a control too small for
// those margins gives the edit no room rather than a negative size.
void rTextBox::Layout() {
  const int w = qMax(0, width() - ui::Px(30));
  const int h = qMax(0, height() - ui::Px(120));
  MyText1->setGeometry(ui::Px(15), ui::Px(60), w, h);
  MyText1->raise();
  SetFrameColor(MyText1->hasFocus() ? MyText1->EditColor() : MyText1->BackColor());
}

void rTextBox::ReadProperties(const QVariantMap& bag) {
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
  savedBackColor_ = Value(bag, "BackColor", QColor(Qt::white)).value<QColor>();
  MyText1->SetSelStart(Value(bag, "SelStart", 0).toInt());
  MyText1->SetSelLength(Value(bag, "SelLength", 0).toInt());
  MyText1->SetIMEMode(Value(bag, "IMEMode", 0).toInt());
  MyText1->SetLocked(Value(bag, "Locked", false).toBool());
  MyText1->SetEnabled(Value(bag, "Enabled", true).toBool());
  MyText1->SetLockColor(Value(bag, "LockColor", QColor(0xE0, 0xE0, 0xE0)).value<QColor>());
  MyText1->SetDisableColor(Value(bag, "DisableColor", QColor(0xC0, 0xC0, 0xC0)).value<QColor>());
  MyText1->SetDateDevider(Value(bag, "DateDevider", 0).toInt());
  Layout();
}

QVariantMap rTextBox::WriteProperties() const {
  QVariantMap bag;
  Put(bag, "BackColor", BackColor(), QColor(Qt::white));
  Put(bag, "ForeColor", ForeColor(), QColor(Qt::black));
  Put(bag, "Font", Font(), AmbientFont());
  Put(bag, "BackStyle", backStyle_, 0);
  Put(bag, "BorderStyle", borderStyle_, 0);
  Put(bag, "AutoMove", AutoMove(), 0);
  Put(bag, "EditColor", EditColor(), QColor(0xE4, 0xEC, 0xF8));
  Put(bag, "hWnd", hWnd_, 0);
  Put(bag, "Maxlength", Maxlength(), 0);
  if (!mouseIcon_.isNull()) bag.insert(QStringLiteral("MouseIcon"), mouseIcon_);
  Put(bag, "MousePointer", mousePointer_, 0);
  Put(bag, "Text", Text(), QString());
  Put(bag, "TextType", TextType(), 0);
  Put(bag, "TextVal", TextVal(), QString());
  Put(bag, "PasswordChar", PasswordChar(), QString());
  Put(bag, "SelStart", SelStart(), 0);
  Put(bag, "SelLength", SelLength(), 0);
  Put(bag, "IMEMode", IMEMode(), 0);
  Put(bag, "Locked", Locked(), false);
  Put(bag, "Enabled", Enabled(), true);
  Put(bag, "LockColor", LockColor(), QColor(0xE0, 0xE0, 0xE0));
  Put(bag, "DisableColor", DisableColor(), QColor(0xC0, 0xC0, 0xC0));
  Put(bag, "DateDevider", DateDevider(), 0);
  return bag;
}
