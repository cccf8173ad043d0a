// The box with the caret is the one drawn in the focus colour: on the sign-in window as it first comes up,
// with a remembered id and while the new-password dialog of a first sign-in is active, and on screens with
// framed boxes, typed into and left with real keys, the box that has the keyboard focus is drawn in a
// stronger tint than the box it came from or goes to. Every framed box the menus' windows show is drawn in
// the colours its screen gives it: at rest, with the caret, and locked or disabled.
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "ShippedProgram.h"
#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "platform/ui/MyText.h"
#include "shell/Helpers.h"
#include "shell/frmLogin.h"
#include "support/LoadedMachine.h"
#include "transport/frm운송현황.h"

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

// The colours of a framed box: at rest, with the caret, and locked or disabled.
struct Look {
  QRgb rest, caret, locked;
};

// What the screens give their boxes: light yellow, light cyan with the caret, pale pink locked or disabled.
constexpr Look kScreensLook{0xFFFFD5, 0xC0FFFF, 0xFFEBFF};

// Where a screen (every box of it: box "") or one box is given other colours.
const struct {
  const char* screen;
  const char* box;
  Look look;
} kOwnLooks[] = {
    // The broker's order entry shows its disabled boxes grey, the counts of held and cancelled orders on
    // green and red.
    {"frm화물정보입력", "", {0xFFFFD5, 0xC0FFFF, 0xC0C0C0}},
    {"frm화물정보입력", "상태판(4)", {0x008000, 0xC0FFFF, 0xC0C0C0}},
    {"frm화물정보입력", "상태판(5)", {0xFF0000, 0xC0FFFF, 0xC0C0C0}},
    // The shipper order inquiry's two filters.
    {"frm화주오더조회", "", {0xFFFFCD, 0xC0FFFF, 0xFFEBFF}},
    // The outstanding amount of the receipts entry stands apart from its entries in light blue.
    {"frm거래대금처리", "운송료", {0x0DC0FF, 0xC0FFFF, 0xFFEBFF}},
    // The point screens show a box that takes no typing grey.
    {"frm포인트조회", "", {0xFFFFD5, 0xC0FFFF, 0xC0C0C0}},
    // The search conditions' date, which takes no part in the search, stands there grey.
    {"pop조건검색", "날짜", {0xFFFFD5, 0xC0FFFF, 0xC0C0C0}},
};

Look LookOf(const QString& screen, const QString& box) {
  Look look = kScreensLook;
  for (const auto& own : kOwnLooks)
    if (screen == QString::fromUtf8(own.screen) && own.box[0] == 0) look = own.look;
  for (const auto& own : kOwnLooks)
    if (screen == QString::fromUtf8(own.screen) && box == QString::fromUtf8(own.box)) look = own.look;
  return look;
}

// The colour most of a widget is drawn in now (its background, whatever text it shows).
QRgb Drawn(QWidget* w) {
  const QImage drawn = w->grab().toImage();
  QHash<QRgb, int> count;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) ++count[drawn.pixel(x, y) & 0xFFFFFF];
  QRgb most = 0;
  for (auto it = count.cbegin(); it != count.cend(); ++it)
    if (it.value() > count.value(most)) most = it.key();
  return most;
}

// The colour of a framed box's frame, in the band above its edit.
QRgb FrameDrawn(rFieldBase* box) {
  const QImage drawn = box->grab().toImage();
  return drawn.pixel(drawn.width() / 2, box->MyText1->y() - 1) & 0xFFFFFF;
}

QString Hex(QRgb c) { return QString("#%1").arg(c, 6, 16, QChar('0')).toUpper(); }

// Notes where a box is drawn otherwise than its look says.
void Check(QStringList& faults, const QString& where, const char* state, QRgb drawn, QRgb expected) {
  if (drawn != expected) faults << QString("%1 %2: %3, not %4").arg(where, state, Hex(drawn), Hex(expected));
}

bool TakesTyping(rFieldBase* box) { return box->MyText1->isEnabled() && !box->MyText1->isReadOnly(); }

// Walks the framed boxes a window shows as its user would: each at rest, locked and disabled as the screen
// would make it, then each clicked in turn, with the caret and once the caret has moved on.
void WalkBoxes(ui::Form* window, QStringList& faults) {
  window->window()->activateWindow();
  if (!QTest::qWaitForWindowActive(window->window(), testing_support::kPatienceMs)) {
    faults << window->objectName() + ": not active";
    return;
  }
  QList<rFieldBase*> boxes;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (auto* box = dynamic_cast<rFieldBase*>(w); box && box->isVisible()) boxes << box;
  auto where = [window](rFieldBase* box) { return window->objectName() + " " + box->objectName(); };
  auto look = [window](rFieldBase* box) { return LookOf(window->objectName(), box->objectName()); };
  for (rFieldBase* box : boxes) {
    if (!TakesTyping(box)) {
      Check(faults, where(box), "shown locked or disabled", Drawn(box->MyText1), look(box).locked);
      continue;
    }
    if (QApplication::focusWidget() == box->MyText1) continue;
    Check(faults, where(box), "at rest", Drawn(box->MyText1), look(box).rest);
    Check(faults, where(box) + " frame", "at rest", FrameDrawn(box), look(box).rest);
    if (auto* text = dynamic_cast<rTextBox*>(box)) {
      text->SetEnabled(false);
      Check(faults, where(box), "disabled", Drawn(box->MyText1), look(box).locked);
      text->SetEnabled(true);
      text->SetLocked(true);
      Check(faults, where(box), "locked", Drawn(box->MyText1), look(box).locked);
      text->SetLocked(false);
    }
  }
  rFieldBase* before = nullptr;
  for (rFieldBase* box : boxes) {
    if (!TakesTyping(box)) continue;
    QTest::mouseClick(box->MyText1, Qt::LeftButton, {}, QPoint(5, 5));
    auto* combo = dynamic_cast<rComboBox*>(box);
    // A box that hands the caret on at once (a count, say) never shows it.
    if (QApplication::focusWidget() == box->MyText1 || (combo && combo->IsListShown())) {
      Check(faults, where(box), "with the caret", Drawn(box->MyText1), look(box).caret);
      Check(faults, where(box) + " frame", "with the caret", FrameDrawn(box), look(box).caret);
    }
    if (combo && combo->IsListShown()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (before && QApplication::focusWidget() != before->MyText1)
      Check(faults, where(before), "once the caret moved on", Drawn(before->MyText1), look(before).rest);
    before = box;
  }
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

// Every window of the menus, and the search conditions the transport screen opens, draws each framed box it
// shows in its screen's colours.
TEST_F(FocusColour, EveryScreenDrawsItsBoxesInItsColours) {
  QSet<QString> walked;
  QStringList faults;
  auto walk = [&](ui::Form* window) {
    if (!window->isVisible() || walked.contains(window->objectName())) return;
    walked << window->objectName();
    WalkBoxes(window, faults);
  };
  ChooseEachCommand([&](const CommandEntry& c) {
    for (ui::Form* f : ui::Forms::Loaded()) walk(f);
    if (c.id != 1101) return;
    // The search conditions are a modal window of the transport screen.
    bool opened = false;
    QTimer open;  // gone with this command, should the window not come
    open.setSingleShot(true);
    QObject::connect(&open, &QTimer::timeout, [&] {
      ui::Form* conditions = nullptr;
      ASSERT_TRUE(QTest::qWaitFor([&] { return (conditions = ui::Forms::Find("pop조건검색")) && conditions->isVisible(); },
                                  testing_support::kPatienceMs));
      opened = true;
      walk(conditions);
      conditions->close();
    });
    open.start(0);
    auto* transport = dynamic_cast<frm운송현황*>(FrontScreen());
    ASSERT_NE(transport, nullptr);
    QTest::mouseClick(transport->버튼배열[12]->isButton1(), Qt::LeftButton);
    EXPECT_TRUE(opened);
  });
  for (const char* screen : {"frm화물정보입력", "frm화주오더등록", "frm화주오더조회", "frm회원차량등록", "frm거래처등록",
                             "frm배차일보", "frm거래대금처리", "frm포인트조회", "pop조건검색"})
    EXPECT_TRUE(walked.contains(QString::fromUtf8(screen))) << screen;
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join("\n").toStdString();
}

}  // namespace app_test
