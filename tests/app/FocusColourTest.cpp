// The box with the caret is the one drawn in the focus colour: on the sign-in window as it first comes up,
// with a remembered id and while the new-password dialog of a first sign-in is active, and on screens with
// framed boxes, typed into and left with real keys, the box that has the keyboard focus is drawn in a
// stronger tint than the box it came from or goes to.
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "ShippedProgram.h"
#include "controls/rTextBox.h"
#include "platform/ui/MyText.h"
#include "shell/Helpers.h"
#include "shell/frmLogin.h"
#include "support/LoadedMachine.h"

namespace app_test {
namespace {

using FocusColour = ShippedProgram;

// How strongly a box is tinted as it is drawn now: the saturation at its right end, where a short text
// does not reach.
int Tint(QWidget* box) {
  const QImage drawn = box->grab().toImage();
  return drawn.pixelColor(drawn.width() - 3, drawn.height() / 2).hsvSaturation();
}

// How strongly a framed box's frame is drawn: the saturation in its top band, above the edit.
int FrameTint(QWidget* box) {
  const QImage drawn = box->grab().toImage();
  return drawn.pixelColor(drawn.width() / 2, 2).hsvSaturation();
}

// The box with the keyboard focus is `now`, and it is drawn in a stronger tint than `other`.
void ExpectHighlighted(QWidget* now, QWidget* other, const char* step) {
  SCOPED_TRACE(step);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_EQ(focus, now) << (focus ? focus->objectName().toStdString() : "none");
  EXPECT_GT(Tint(now), Tint(other)) << now->objectName().toStdString() << " " << Tint(now) << ", "
                                    << other->objectName().toStdString() << " " << Tint(other);
}

}  // namespace

TEST_F(FocusColour, TheSignInHighlightsTheBoxWithTheCaret) {
  for (const bool remembered : {false, true}) {
    SCOPED_TRACE(remembered ? "remembered id" : "first start");
    WriteIni("로그인", "아이디", remembered ? "demo" : "", gSettingsPath);
    auto* login = new frmLogin();
    login->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(login, testing_support::kPatienceMs));
    if (!remembered) {
      ExpectHighlighted(login->txtID, login->txtpass, "the window comes up");
      QTest::keyClicks(QApplication::focusWidget(), "demo");
      ExpectHighlighted(login->txtID, login->txtpass, "demo typed");
    } else {
      ExpectHighlighted(login->txtpass, login->txtID, "the window comes up");
      QTest::mouseClick(login->txtID, Qt::LeftButton, {}, QPoint(5, 5));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
      QTest::keyClicks(QApplication::focusWidget(), "2");
      ExpectHighlighted(login->txtID, login->txtpass, "a click on the id and a key");
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ExpectHighlighted(login->txtpass, login->txtID, "Tab");
    QTest::keyClicks(QApplication::focusWidget(), "pw");
    ExpectHighlighted(login->txtpass, login->txtID, "the password typed");
    login->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The first sign-in of an account without a password asks for a new one in the real masked box: while that
// dialog is active, with the caret in it, the sign-in's password box no longer looks like the box with the
// caret; once the dialog is cancelled it does again.
TEST_F(FocusColour, TheNewPasswordDialogTakesTheHighlightFromTheSignIn) {
  gCentralDb->Execute("update 화주아이디 set 화주비밀번호 = '' where 화주아이디 = 'demo'");  // as a new account has it
  WriteIni("로그인", "아이디", "", gSettingsPath);
  ui::SetDialogService(nullptr);
  auto* login = new frmLogin();
  login->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(login, testing_support::kPatienceMs));
  QTest::keyClicks(QApplication::focusWidget(), "demo");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "pw");
  ExpectHighlighted(login->txtpass, login->txtID, "the password typed");
  const int highlighted = Tint(login->txtpass);
  bool asked = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = QApplication::activeModalWidget()) && dialog->isActiveWindow(); },
                                testing_support::kPatienceMs));
    asked = true;
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "new1");
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), "new1");
    EXPECT_EQ(Tint(login->txtpass), Tint(login->txtID)) << "the sign-in's boxes both look as they do without the caret";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ui::SetDialogService(&dialogs);
  EXPECT_TRUE(asked);
  login->activateWindow();  // a desktop's window manager gives the sign-in back its activation; offscreen has none
  ASSERT_TRUE(QTest::qWaitForWindowActive(login, testing_support::kPatienceMs));
  ExpectHighlighted(login->txtpass, login->txtID, "back from the dialog");
  EXPECT_EQ(Tint(login->txtpass), highlighted);
  login->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Screens whose framed boxes kept following the focus: a click on a box and a few keys, then Tab on; then a
// dialog over the screen takes the highlight with the caret.
TEST_F(FocusColour, ScreensHighlightTheBoxWithTheCaret) {
  const struct {
    int command;
    const char* screen;
    const char* box;
    const char* next;
  } rows[] = {{1802, "frm회원차량등록", "기사명", "사업자명"},
              {1002, "frm거래처등록", "전화번호", "팩스번호"},
              {1001, "frm배차일보", "비고", "차량연락처"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.screen);
    ui::Form* screen = OpenByCommand(r.command, r.screen);
    ASSERT_NE(screen, nullptr);
    auto* box = dynamic_cast<rTextBox*>(screen->findChild<QWidget*>(QString::fromUtf8(r.box)));
    auto* next = dynamic_cast<rTextBox*>(screen->findChild<QWidget*>(QString::fromUtf8(r.next)));
    ASSERT_TRUE(box && next);
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window(), testing_support::kPatienceMs));
    QTest::mouseClick(box->MyText1, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClicks(QApplication::focusWidget(), "12");
    ExpectHighlighted(box->MyText1, next->MyText1, "typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ExpectHighlighted(next->MyText1, box->MyText1, "Tab");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ExpectHighlighted(box->MyText1, next->MyText1, "Shift+Tab");
    EXPECT_GT(FrameTint(box), FrameTint(next));

    // A dialog over the screen (the real input box) has the caret: neither box nor its frame looks like the
    // box with the caret while it is active.
    ui::SetDialogService(nullptr);
    bool asked = false;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->isActiveWindow(); },
                                  testing_support::kPatienceMs));
      asked = true;
      EXPECT_EQ(Tint(box->MyText1), Tint(next->MyText1));
      EXPECT_EQ(FrameTint(box), FrameTint(next));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    ui::InputBox(QStringLiteral("메모"), ui::kTitle, QString());
    ui::SetDialogService(&dialogs);
    EXPECT_TRUE(asked);
  }
}

}  // namespace app_test
