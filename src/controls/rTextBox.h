#pragma once
// The rounded one-line input field: the typed edit inside a rounded frame that takes the edit colour
// while the field has the focus and goes back to the placement's background when it leaves. A value of
// exactly "0" is shown as an empty field. Everything typed-field is the inner edit's (MyText).
#include "controls/rFieldBase.h"

class rTextBox : public rFieldBase {
 public:
  explicit rTextBox(QWidget* parent = nullptr);

  bool Locked() const { return MyText1->Locked(); }
  void SetLocked(bool on);
  bool Enabled() const { return MyText1->Enabled(); }
  void SetEnabled(bool on);
  QColor LockColor() const { return MyText1->LockColor(); }
  void SetLockColor(const QColor& c);
  QColor DisableColor() const { return MyText1->DisableColor(); }
  void SetDisableColor(const QColor& c);
  int DateDevider() const { return MyText1->DateDevider(); }
  void SetDateDevider(int d);
  void SetColours(const BoxColours& c) override;

  void ReadProperties(const QVariantMap& bag) override;
  QVariantMap WriteProperties() const override;

 protected:
  void resizeEvent(class QResizeEvent* e) override;

 private:
  void Layout();
};
