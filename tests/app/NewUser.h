#pragma once
// The program as a new user first meets it: the shipped program signed in on a fresh embedded default, its
// windows as the sign-in left them, on a monitor of a usual size.
#include <QAccessible>
#include <QTest>
#include <QTimer>
#include <string>

#include "ShippedProgram.h"
#include "shipper_orders/frm화주오더등록.h"
#include "support/LoadedMachine.h"

namespace app_test {

// The real message box, answered with Enter as the keyboard does; it keeps the texts it showed.
struct RealBoxAnsweredWithEnter : ui::DialogService {
  QStringList shown;
  int MsgBox(const QString& text, int style, const QString& title) override {
    shown << text;
    QTimer::singleShot(50, [] {
      if (QWidget* modal = QApplication::activeModalWidget())
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
    });
    return ui::DialogService::MsgBox(text, style, title);
  }
};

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
  // A click in the middle of a web view's page, as the mouse gives it; true when the page then has the focus.
  static bool ClickPage(QWidget* view) {
    QWidget* page = view->childAt(view->rect().center());
    if (!page) return false;
    QTest::mouseClick(page, Qt::LeftButton, {}, page->mapFrom(view, view->rect().center()));
    return view->isAncestorOf(QApplication::focusWidget());
  }
  // As Press; where the focus is in a web page, the page's answer is waited for too: the browser engine
  // hands a key its page does not use back to the view's parent, later, as a new event. False when the
  // copy of the key's release did not come back within a generous bound.
  static bool PressAndAwaitPage(QWidget* window, Qt::Key key) {
    QWidget* view = QApplication::focusWidget();
    while (view && !view->inherits("QWebEngineView")) view = view->parentWidget();
    if (!view || !view->parentWidget()) {
      Press(window, key);
      return true;
    }
    struct Copies : QObject {
      Qt::Key key;
      bool released = false;
      explicit Copies(Qt::Key k) : key(k) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease && !e->spontaneous() && static_cast<QKeyEvent*>(e)->key() == key)
          released = true;
        return false;
      }
    } copies(key);
    view->parentWidget()->installEventFilter(&copies);
    Press(window, key);
    return QTest::qWaitFor([&] { return copies.released; }, testing_support::kPatienceMs);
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
