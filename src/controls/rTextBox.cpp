/*
 * Makes a rounded field from the inner edit MyText1 of rFieldBase. The edit's Click, GotFocus and
 * LostFocus are forwarded to the box's own callbacks, and focus changes recolour the frame. The
 * property setters pass straight through to MyText1 and then call Notify with the property's name.
 * Layout places the edit inside the frame on construction, on resize and after the properties are
 * read.
 */
#include "controls/rTextBox.h"

#include <QResizeEvent>

#include "platform/ui/Form.h"

rTextBox::rTextBox(QWidget* parent) : rFieldBase(parent) {
  MyText1->Click = [this] {
    if (Click) Click();
  };
  MyText1->GotFocus = [this] {
    // On entry the frame takes the edit colour.
    SetFrameColor(MyText1->EditColor());
    if (GotFocus) GotFocus();
  };
  MyText1->LostFocus = [this] {
    // On leaving, both the frame and the edit go back to savedBackColor_, which rFieldBase holds.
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

void rTextBox::SetColours(const BoxColours& c) {
  rFieldBase::SetColours(c);
  SetLockColor(c.locked);
  SetDisableColor(c.locked);
}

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
  // Raising keeps the edit above the frame's other children.
  MyText1->raise();
  // The frame colour follows the focus, so a relayout while the edit has the focus keeps the edit
  // colour.
  SetFrameColor(MyText1->hasFocus() ? MyText1->EditColor() : MyText1->BackColor());
}

void rTextBox::ReadProperties(const QVariantMap& bag) {
  ReadFieldProperties(bag);
  MyText1->SetLocked(Value(bag, "Locked", false).toBool());
  MyText1->SetEnabled(Value(bag, "Enabled", true).toBool());
  // These defaults match the ones WriteProperties compares against.
  MyText1->SetLockColor(Value(bag, "LockColor", QColor(0xE0, 0xE0, 0xE0)).value<QColor>());
  MyText1->SetDisableColor(Value(bag, "DisableColor", QColor(0xC0, 0xC0, 0xC0)).value<QColor>());
  MyText1->SetDateDevider(Value(bag, "DateDevider", 0).toInt());
  Layout();
}

QVariantMap rTextBox::WriteProperties() const {
  QVariantMap bag;
  WriteFieldProperties(bag);
  Put(bag, "Locked", Locked(), false);
  Put(bag, "Enabled", Enabled(), true);
  Put(bag, "LockColor", LockColor(), QColor(0xE0, 0xE0, 0xE0));
  Put(bag, "DisableColor", DisableColor(), QColor(0xC0, 0xC0, 0xC0));
  Put(bag, "DateDevider", DateDevider(), 0);
  return bag;
}
