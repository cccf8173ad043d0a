#pragma once
// The program as a new user first meets it: the shipped program signed in on a fresh embedded default, its
// windows as the sign-in left them, on a monitor of a usual size.
#include <QAccessible>
#include <QTest>
#include <string>

#include "ShippedProgram.h"
#include "shipper_orders/frm화주오더등록.h"

namespace app_test {

class NewUser : public ShippedProgram {
 protected:
  NewUser() { normalSize = false; }
  void SetUp() override {
    ShippedProgram::SetUp();
    if (HasFatalFailure()) return;
    shipper = ui::Forms::FindLoaded<frm화주오더등록>();
    ASSERT_NE(shipper, nullptr);
    dialogs.shown.clear();
  }

  // Chooses a command as the menu bar does.
  template <class T>
  T* Command(int id) {
    main->CommandBars_Execute(id);
    QApplication::processEvents();
    return ui::Forms::FindLoaded<T>();
  }
  // A key pressed and released where the focus is in the window, as the keyboard sends it.
  static void Press(QWidget* window, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && window->isAncestorOf(focus) ? focus : window, key);
  }
  // What assistive technology says a control is called (as UTF-8, for readable failures).
  static std::string Spoken(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).trimmed().toStdString() : std::string();
  }
  int Orders() const { return int(gCentralDb->Scalar("select count(*) from 화물오더").toInt64()); }

  frm화주오더등록* shipper = nullptr;
};

}  // namespace app_test

// The screens are shown on a monitor of a usual size (the offscreen platform's own is 800x600).
inline const bool kNewUserScreen = (qputenv("VEROTAN_TEST_SCREEN", "1600x900"), true);
