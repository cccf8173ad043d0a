// One key press, one action: every function key on every screen the program opens, pressed where the
// focus is, runs the screen's key handler at most once and shows at most one message (questions answered
// 아니요, windows that open meanwhile closed again).
#include <QDateEdit>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "NewUser.h"
#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "freight_entry/frm화물정보입력.h"
#include "members/frm회원차량등록.h"
#include "order_intake/frm화물오더.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MyText.h"
#include "receipts_payments/frm거래대금처리.h"
#include "support/Typing.h"


namespace app_test {
namespace {

// Closes every modal window that comes up while it lives, so that no key leaves the test waiting.
class ModalCloser {
 public:
  ModalCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      for (ui::Form* f : ui::Forms::Loaded())
        if (f->IsModalShown()) f->Unload();
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    timer_.start(20);
  }

 private:
  QTimer timer_;
};

struct Opener {
  const char* screen;
  std::function<void(frmMain*)> open;
};

std::function<void(frmMain*)> ByCommand(int id) {
  return [id](frmMain* m) { m->CommandBars_Execute(id); };
}

}  // namespace

TEST_F(NewUser, EveryFunctionKeyOfEveryScreenActsOnce) {
  const Opener openers[] = {
      {"frm화주오더등록", ByCommand(1806)}, {"frm화물정보입력", ByCommand(1801)}, {"frm화주오더조회", ByCommand(1805)},
      {"frm배차일보", ByCommand(1001)},     {"frm거래처등록", ByCommand(1002)},   {"frm차량등록", ByCommand(1003)},
      {"frm화물오더", ByCommand(1004)},     {"frm운송현황", ByCommand(1101)},     {"frm거래대금처리", ByCommand(1401)},
      {"frm주선사등록", ByCommand(1701)},   {"frm사용자등록", ByCommand(1702)},   {"frm회원차량등록", ByCommand(1802)},
      {"frm가상계좌출금",
       [](frmMain* m) {
         m->CommandBars_Execute(1801);
         ui::Forms::FindLoaded<frm화물정보입력>()->cmdArr_Click(4);
       }},
  };
  ModalCloser closer;
  int screens = 0, runsInAll = 0, shownInAll = 0;
  for (const Opener& o : openers) {
    const QString name = QString::fromUtf8(o.screen);
    for (int f = 1; f <= 12; ++f) {
      const auto key = Qt::Key(Qt::Key_F1 + f - 1);
      QPointer<ui::Form> screen = ui::Forms::Find(name);
      if (!screen) {
        o.open(main);
        QApplication::processEvents();
        screen = ui::Forms::Find(name);
      }
      ASSERT_FALSE(screen.isNull()) << o.screen;
      if (f == 1) ++screens;
      QWidget* window = screen->window();
      window->activateWindow();
      QApplication::setActiveWindow(window);
      // The screen's first control takes the focus when none has it yet, as the Tab key would give it.
      if (!screen->focusWidget()) screen->nextInFocusChain()->setFocus(Qt::TabFocusReason);
      dialogs.shown.clear();
      dialogs.msgAnswers = QList<int>(50, ui::vbNo);
      const int runs = screen->KeyDownRuns();
      const bool previews = screen->KeyPreview;
      Press(screen, key);
      QApplication::processEvents();
      const QString where = QString("%1 F%2").arg(name).arg(f);
      if (screen) {
        EXPECT_EQ(screen->KeyDownRuns() - runs, previews ? 1 : 0) << where.toStdString();
      }
      if (screen) runsInAll += screen->KeyDownRuns() - runs;
      shownInAll += dialogs.shown.size();
      EXPECT_LE(dialogs.shown.size(), 1) << where.toStdString() << ": " << dialogs.Texts().join(" | ").toStdString();
    }
  }
  EXPECT_EQ(screens, int(std::size(openers)));
  // The keys did act: handlers ran and said something.
  EXPECT_GT(runsInAll, 20);
  EXPECT_GT(shownInAll, 0);
}

// A run that saved on other screens, each visited more than once, leaves the broker's order entry with one
// handler for F2: one press on a panel full of letters runs the key once and says one thing.
TEST_F(NewUser, F2ActsOnceAfterSavesOnOtherScreens) {
  gCompanyDb->Execute("insert into 거래처정보 (거래처명, 거래처구분) values ('대한물산', 0)");
  dialogs.msgAnswers = QList<int>(50, ui::vbYes);
  for (int visit = 1; visit <= 3; ++visit) {
    auto* money = Command<frm거래대금처리>(1401);
    money->compname->SetText("대한물산");
    money->금액->SetText("1000");
    money->SaveEntry();
    auto* members = Command<frm회원차량등록>(1802);
    members->차량번호->SetText(QString("서울12가345%1").arg(visit));
    members->기사명->SetText("김기사");
    members->전화번호->SetText(QString("0101234567%1").arg(visit));
    members->버튼배열_Click(1);
    auto* intake = Command<frm화물오더>(1004);
    intake->매출처->SetText("대한물산");
    intake->상차지->SetText("서울 중구");
    intake->하차지->SetText("부산 서구");
    intake->차량대수->SetText("1");
    intake->버튼_Click(1);
    if (visit < 3)
      for (ui::Form* f : {static_cast<ui::Form*>(money), static_cast<ui::Form*>(members), static_cast<ui::Form*>(intake)})
        f->Unload();
    QApplication::processEvents();
  }
  ASSERT_EQ(gCompanyDb->Scalar("select count(*) from 화주배차일보").toInt64(), 3) << dialogs.Texts().join(" | ").toStdString();
  auto* entry = Command<frm화물정보입력>(1801);
  ASSERT_NE(entry, nullptr);
  for (ui::MyText* box : entry->findChildren<ui::MyText*>())
    if (box->isVisible() && box->isEnabled() && !box->isReadOnly()) {
      box->setFocus();
      QTest::keyClicks(box, "abc");
    }
  dialogs.shown.clear();
  const int runs = entry->KeyDownRuns();
  Press(entry, Qt::Key_F2);
  QApplication::processEvents();
  EXPECT_EQ(entry->KeyDownRuns() - runs, 1);
  EXPECT_EQ(dialogs.Texts(), QStringList{"운송료를 입력하세요."});
}

// A run of the program as a user makes it, every step a real key or click: saves on the receipts, the
// member vehicles and the order intake (F3 and the save buttons), each screen visited twice.
class AfterSavesByHand : public NewUser {
 protected:
  static void Type(ui::MyText* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->setFocus(Qt::MouseFocusReason);
    testing_support::TypeText(QApplication::focusWidget() ? QApplication::focusWidget() : box, text);
  }
  void SaveOnOtherScreens() {
    gCompanyDb->Execute("insert into 거래처정보 (거래처명, 거래처구분) values ('대한물산', 0)");
    dialogs.msgAnswers = QList<int>(200, ui::vbYes);
    auto click = [](rButton* b) { QTest::mouseClick(b->focusProxy() ? b->focusProxy() : b, Qt::LeftButton); };
    for (int visit = 1; visit <= 2; ++visit) {
      auto* money = Command<frm거래대금처리>(1401);
      Type(money->compname->MyText1, "대한물산");
      Type(money->금액->MyText1, "1000");
      Press(money, Qt::Key_F3);
      auto* members = Command<frm회원차량등록>(1802);
      Type(members->차량번호->MyText1, QString("서울12가345%1").arg(visit));
      Type(members->기사명->MyText1, "김기사");
      Type(members->전화번호->MyText1, QString("0101234567%1").arg(visit));
      click(members->버튼배열[1]);
      auto* intake = Command<frm화물오더>(1004);
      Type(intake->매출처->MyText1, "대한물산");
      Type(intake->상차지->MyText1, "서울 중구");
      Type(intake->하차지->MyText1, "부산 서구");
      intake->차량대수->SetText("1");
      click(intake->버튼[1]);
      if (visit == 1)
        for (ui::Form* f : {static_cast<ui::Form*>(money), static_cast<ui::Form*>(members), static_cast<ui::Form*>(intake)})
          f->Unload();
      QApplication::processEvents();
    }
    ASSERT_EQ(gCompanyDb->Scalar("select count(*) from 수불자료").toInt64(), 2) << dialogs.Texts().join(" | ").toStdString();
    ASSERT_EQ(gCentralDb->Scalar("select count(*) from 차량관리").toInt64(), 2);
    ASSERT_EQ(gCompanyDb->Scalar("select count(*) from 화주배차일보").toInt64(), 2);
  }
};

// The order entry filled in three ways (each box clicked and typed, a walk with Tab, a walk with Enter):
// wherever the walk leaves the focus, F2 runs the entry's handler once and answers once, with the entry's
// own check and never another screen's; where that is the map, counted once its page has handed the key
// back.
TEST_F(AfterSavesByHand, F2ActsOnceOnTheOrderEntryHoweverItWasFilled) {
  SaveOnOtherScreens();
  if (HasFatalFailure()) return;
  enum class Fill { BoxByBox, TabWalk, EnterWalk };
  for (Fill fill : {Fill::BoxByBox, Fill::TabWalk, Fill::EnterWalk}) {
    const std::string where = "fill " + std::to_string(int(fill));
    if (ui::Form* old = ui::Forms::Find("frm화물정보입력")) old->Unload();
    QApplication::processEvents();
    auto* entry = Command<frm화물정보입력>(1801);
    ASSERT_NE(entry, nullptr) << where;
    if (fill == Fill::BoxByBox) {
      for (ui::MyText* box : entry->findChildren<ui::MyText*>())
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly()) Type(box, "abc");
    } else {
      if (!entry->focusWidget()) entry->nextInFocusChain()->setFocus(Qt::TabFocusReason);
      for (int step = 0; step < 60 && QApplication::focusWidget(); ++step) {
        QTest::keyClicks(QApplication::focusWidget(), "abc");
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, fill == Fill::TabWalk ? Qt::Key_Tab : Qt::Key_Return);
        QApplication::processEvents();
      }
    }
    dialogs.shown.clear();
    const int runs = entry->KeyDownRuns();
    ASSERT_TRUE(PressAndAwaitPage(entry, Qt::Key_F2)) << where << ": the map's page did not answer";
    QApplication::processEvents();
    EXPECT_EQ(entry->KeyDownRuns() - runs, 1) << where;
    EXPECT_EQ(dialogs.shown.size(), 1) << where << ": " << dialogs.Texts().join(" | ").toStdString();
    EXPECT_FALSE(dialogs.Texts().contains("배차일보로 넘길 내용을 선택하세요.")) << where;
  }
}

// The keys of either order screen pressed with the focus on its map (a click on it): the page hands each
// unused key back to the screen, later, and each press still runs the screen's handler once. One F2 on a
// panel ready to save stores one order and says nothing; F4 and F5 after it say nothing either.
TEST_F(NewUser, TheKeysOnTheMapOfEitherOrderScreenActOnce) {
  const struct {
    const char* screen;
    std::function<freight::OrderScreen*()> open;
  } screens[] = {
      {"화주오더등록", [this] { return shipper; }},
      {"오더등록", [this] { return Command<frm화물정보입력>(1801); }},
  };
  int orders = 0;
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    freight::OrderScreen* screen = s.open();
    ASSERT_NE(screen, nullptr);
    QApplication::setActiveWindow(screen->window());
    screen->상차지->SetText(QStringLiteral("서울 가산동"));
    screen->하차지->SetText(QStringLiteral("부산 녹산동"));
    screen->후불->SetText("150000");
    for (OptionArray* choice : {screen->톤수배열, screen->차종배열, screen->상하차배열, screen->적재구분})
      QTest::mouseClick((*choice)[0], Qt::LeftButton);
    dialogs.shown.clear();
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F5}) {
      const std::string name = QKeySequence(key).toString().toStdString();
      ASSERT_TRUE(ClickPage(screen->지도)) << name;
      const int runs = screen->KeyDownRuns();
      ASSERT_TRUE(PressAndAwaitPage(screen, key)) << name << ": the map's page did not answer";
      QApplication::processEvents();
      EXPECT_EQ(screen->KeyDownRuns() - runs, 1) << name;
      EXPECT_EQ(Orders(), orders + 1) << name;
    }
    ++orders;
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();
  }
}

// The main window activated again, after its own message box or after the user was in another window,
// leaves the focus where the user was: the screens behind the order entry are not activated with it, none
// of them takes the focus, and the next F2 still acts on the entry (which asks first for the loading place).
TEST_F(AfterSavesByHand, TheMainWindowActivatedAgainKeepsTheFocusOnTheScreenInFront) {
  SaveOnOtherScreens();
  if (HasFatalFailure()) return;
  auto* entry = Command<frm화물정보입력>(1801);
  ASSERT_NE(entry, nullptr);
  QMdiSubWindow* front = main->SubWindowOf(entry);
  ui::MyText* box = nullptr;
  for (ui::MyText* b : entry->findChildren<ui::MyText*>())
    if (!box && b->isVisible() && b->isEnabled() && !b->isReadOnly()) box = b;
  ASSERT_NE(box, nullptr);
  Type(box, "abc");

  const struct {
    const char* away;
    std::function<void()> leave;
  } ways[] = {
      {"a message box",
       [this] {
         RealBoxAnsweredWithEnter real;
         ui::SetDialogService(&real);
         ui::MsgBox("확인", ui::vbQuestion);
         ui::SetDialogService(&dialogs);
       }},
      {"the shipper order window", [this] { QApplication::setActiveWindow(shipper->window()); }},
  };
  for (const auto& way : ways) {
    QWidget* before = QApplication::focusWidget();
    ASSERT_TRUE(before && entry->isAncestorOf(before)) << way.away;
    way.leave();
    QApplication::processEvents();
    // The window system gives the main window back.
    QApplication::setActiveWindow(main);
    QApplication::processEvents();
    EXPECT_EQ(main->ClientArea()->activeSubWindow(), front) << way.away;
    EXPECT_EQ(QApplication::focusWidget(), before) << way.away << ": "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");
    dialogs.shown.clear();
    const int runs = entry->KeyDownRuns();
    Press(entry, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(entry->KeyDownRuns() - runs, 1) << way.away;
    EXPECT_EQ(dialogs.Texts().join(" | ").toStdString(), "상차지를 입력해 주십시오.") << way.away;
  }
}

}  // namespace app_test
