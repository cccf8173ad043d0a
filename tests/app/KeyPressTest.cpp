// One key press, one action: every function key on every screen the program opens, pressed where the
// focus is, runs the screen's key handler at most once and shows at most one message (questions answered
// 아니요, windows that open meanwhile closed again).
#include <QDateEdit>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "NewUser.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "freight_entry/frm화물정보입력.h"
#include "members/frm회원차량등록.h"
#include "order_intake/frm화물오더.h"
#include "platform/ui/MyText.h"
#include "receipts_payments/frm거래대금처리.h"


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
      if (screen) EXPECT_EQ(screen->KeyDownRuns() - runs, previews ? 1 : 0) << where.toStdString();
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

}  // namespace app_test
