// The box with the caret is the one drawn in the focus colour: on the sign-in window as it first comes up
// and with a remembered id, and on screens with framed boxes, typed into and left with real keys, the box
// that has the keyboard focus is drawn in a stronger tint than the box it came from or goes to.
#include <QImage>
#include <QTest>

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

// Screens whose framed boxes kept following the focus: a click on a box and a few keys, then Tab on.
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
  }
}

}  // namespace app_test
