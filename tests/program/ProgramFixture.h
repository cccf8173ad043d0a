#pragma once
// The program as it ships, on a fresh embedded default: its screens registered as the entry point
// registers them, the demo account signed in, the main window and the first window up as the sign-in
// leaves them, on a screen of a usual size.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "app/ProgramScreens.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shipper_orders/frm화주오더등록.h"
#include "support/DemoSignIn.h"

namespace program_test {

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramScreens();
    const std::function<void()> firstWindow = gOpenFirstWindow;
    ASSERT_TRUE(testing_support::SignInDemo(home, dialogs, [firstWindow] {
      firstWindow();
      // Ending the program would end the test.
      if (frmMain* m = frmMain::Instance()) m->endProgram = [] {};
    }));
    main = frmMain::Instance();
    ASSERT_NE(main, nullptr) << dialogs.Texts().join(" | ").toStdString();
    shipper = ui::Forms::FindLoaded<frm화주오더등록>();
    ASSERT_NE(shipper, nullptr);
    QApplication::processEvents();
    dialogs.shown.clear();
  }
  void TearDown() override {
    if (main) testing_support::SignOutDemo(main);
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

  QTemporaryDir home;
  testing_support::ScriptedDialogs dialogs;
  frmMain* main = nullptr;
  frm화주오더등록* shipper = nullptr;
};

}  // namespace program_test

// The screens are shown on a monitor of a usual size (the offscreen platform's own is 800x600).
inline const bool kProgramTestScreen = (qputenv("VEROTAN_TEST_SCREEN", "1600x900"), true);
