// The caller-id console as a signed-in user opens it from the main window's command: the address book
// with its marked-row save and friend card, the call list of a day, the text-message history with its
// memos, and the hand-over of a number to the main window's caller-id menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "app/ProgramScreens.h"
#include "controls/OptionArray.h"
#include "controls/SkinButton.h"
#include "messaging/popCID큰창.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/MyText.h"
#include "shell/CallerIdLink.h"
#include "shell/Helpers.h"
#include "shell/MainWindowFixture.h"
#include "support/DemoSignIn.h"
#include "support/GridMouse.h"
#include "support/ListGrid.h"
#include "support/Typing.h"
#include "support/UrlCatcher.h"

using mainwin_test::MainWindowFixture;
using testing_support::TestEngine;

namespace {

class CallerIdConsole : public testing::TestWithParam<TestEngine>, public MainWindowFixture {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_ENGINE(GetParam());
    RegisterProgramScreens();
    SetUpMain(GetParam());
    GrantAll();
    sys::SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(14, 5, 0)); });
    OpenMain();
    main->메뉴설정신형();
    gCidLoggedIn = false;
  }
  void TearDown() override {
    if (!main) return;
    gCidLoggedIn = false;
    sys::SetClock({});
    TearDownMain();
  }

  popCID큰창* Open() {
    main->CommandBars_Execute(1502);
    QApplication::processEvents();
    return ui::Forms::FindLoaded<popCID큰창>();
  }
  // A book row as the registration popup leaves it.
  void Book(const char* number, const char* company, const char* memo = "", const char* kind = "주선사") {
    gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자, 메모) values (?, ?, ?, '', ?)",
                        {QString::fromUtf8(number), QString::fromUtf8(kind), QString::fromUtf8(company),
                         QString::fromUtf8(memo)});
  }
  void Call(const char* key, const char* time, const char* number, const char* company, const char* memo = "") {
    gCompanyDb->Execute("insert into cid번호리스트 (일련번호, 수신시각, 발신번호, 수신번호, 업체명, 담당자, 메모, 결과)"
                        " values (?, ?, '0212345678', ?, ?, '', ?, 0)",
                        {QString::fromUtf8(key), QString::fromUtf8(time), QString::fromUtf8(number),
                         QString::fromUtf8(company), QString::fromUtf8(memo)});
  }
  void Message(const char* key, const char* time, const char* number, const char* result, const char* memo = "") {
    gCompanyDb->Execute("insert into sms수발신내역 (일련번호, 수신시각, 구분, 발신번호, 수신번호, 문자내용, 메모, 결과)"
                        " values (?, ?, '수신', '0212345678', ?, '내용', ?, ?)",
                        {QString::fromUtf8(key), QString::fromUtf8(time), QString::fromUtf8(number),
                         QString::fromUtf8(memo), QString::fromUtf8(result)});
  }
  static QStringList GridRows(const grid::Spread* g) {
    QStringList out;
    for (int r = 1; r <= g->MaxRows(); ++r) {
      QStringList v;
      for (int c = 1; c <= g->MaxCols(); ++c) v << g->GetText(c, r);
      out << v.join('|');
    }
    return out;
  }
  // Types into a cell as a user does: a click on it, then the keys, and Enter to commit.
  static void TypeInCell(grid::Spread* g, int col, int row, const QString& text) {
    ASSERT_TRUE(testing_support::ClickCell(*g, col, row));
    QTest::keyClick(g->view(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    testing_support::TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Clicks a button, answers its question and gives what the message boxes said.
  QStringList Answering(int answer, QAbstractButton* b) {
    dialogs->shown.clear();
    dialogs->msgAnswers = {answer};
    Click(b);
    return dialogs->Texts();
  }
  static void Type(ui::MyText* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    testing_support::TypeText(box, text);
  }
  QRadioButton* Menu(popCID큰창* c, int i) { return (*c->메뉴선택)[i]; }
};

TEST_P(CallerIdConsole, OpensOnceFromItsCommandWithTheAddressBookInFront) {
  Book("0212345678", "나라물류", "단골");
  Book("01098765432", "가람상사");
  Book("0311234567", "다온운수", "it's");
  popCID큰창* c = Open();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(c->windowTitle(), "CID 수신목록");
  EXPECT_TRUE(c->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(c->size(), QSize(ui::Px(9610), ui::Px(9615)));
  EXPECT_TRUE(c->주소록판넬->isVisible());
  for (QFrame* p : {c->통화내역판넬, c->문자내역판넬, c->문자발송판넬, c->문자실적판넬}) EXPECT_FALSE(p->isVisible());
  EXPECT_TRUE(Menu(c, 0)->isChecked());
  EXPECT_FALSE(c->친구추가판넬->isVisible());
  EXPECT_EQ(c->sp->MaxRows(), 0);
  EXPECT_EQ(c->날짜->Value(), QDate(2026, 3, 15));
  EXPECT_EQ(GridRows(c->주소록), (QStringList{"가람상사|010-9876-5432|", "나라물류|02-1234-5678|단골",
                                             "다온운수|031-123-4567|it's"}));
  EXPECT_EQ(c->주소록->CellTag(1, 1), "01098765432");
  testing_support::KeepScreenshot(c, "popCID큰창.png");
  // The panels switch by the menu strip; the statistics button leaves no option chosen.
  Click(Menu(c, 1));
  EXPECT_TRUE(c->통화내역판넬->isVisible());
  EXPECT_FALSE(c->주소록판넬->isVisible());
  Click(Menu(c, 3));
  EXPECT_TRUE(c->문자발송판넬->isVisible());
  c->ShowStatsPanel();
  EXPECT_TRUE(c->문자실적판넬->isVisible());
  EXPECT_EQ(c->메뉴선택->Selected(), -1);
  // A second command shows the same window; closing unloads it, and the next command makes a new one.
  EXPECT_EQ(Open(), c);
  EXPECT_TRUE(c->문자실적판넬->isVisible());
  Click(c->Command3);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui::Forms::FindLoaded<popCID큰창>(), nullptr);
  popCID큰창* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->주소록판넬->isVisible());
}

TEST_P(CallerIdConsole, TheCommandOpensNothingWithoutTheRightToLook) {
  gCompanyDb->Execute("update 메뉴권한설정 set 조회 = 0 where 메뉴아이디 = 'frm수신목록'");
  EXPECT_EQ(Open(), nullptr);
}

TEST_P(CallerIdConsole, TheAddressBookSavesTheRowsEditedInTheirNameOrMemo) {
  Book("0212345678", "가람상사");
  Book("0311234567", "나라물류", "메모1");
  Book("01098765432", "다온운수");
  popCID큰창* c = Open();
  ASSERT_EQ(c->주소록->MaxRows(), 3);
  // Nothing edited: said as saved, nothing written.
  EXPECT_EQ(Answering(ui::vbYes, c->버튼[1]), (QStringList{"저장하시겠습니까?", "저장하였습니다."}));

  TypeInCell(c->주소록, 3, 1, "it's 단골");
  TypeInCell(c->주소록, 1, 3, "다온 운수");
  TypeInCell(c->주소록, 2, 2, "0000");  // the number column takes no edit
  EXPECT_EQ(c->주소록->GetText(2, 2), "031-123-4567");
  // Declined: nothing written.
  EXPECT_EQ(Answering(ui::vbNo, c->버튼[1]), QStringList{"저장하시겠습니까?"});
  EXPECT_EQ(Rows("select 업체명, coalesce(메모, '') from cid사용자리스트 order by 수신번호"),
            (QStringList{"다온운수|", "가람상사|", "나라물류|메모1"}));
  EXPECT_EQ(Answering(ui::vbYes, c->버튼[1]), (QStringList{"저장하시겠습니까?", "저장하였습니다."}));
  EXPECT_EQ(Rows("select 수신번호, 업체명, coalesce(메모, '') from cid사용자리스트 order by 수신번호"),
            (QStringList{"01098765432|다온 운수|", "0212345678|가람상사|it's 단골", "0311234567|나라물류|메모1"}));
  // The marks stay until the reload: rows another workstation deleted meanwhile are not said as saved.
  gCompanyDb->Execute("delete from cid사용자리스트 where 수신번호 in ('0212345678', '01098765432')");
  EXPECT_EQ(Answering(ui::vbYes, c->버튼[1]), (QStringList{"저장하시겠습니까?", "저장할 기록이 없습니다."}));
  Click(c->버튼[2]);
  EXPECT_EQ(GridRows(c->주소록), QStringList{"나라물류|031-123-4567|메모1"});
}

TEST_P(CallerIdConsole, TheFriendCardAddsChangesAndRefuses) {
  Book("0212345678", "가람상사", "메모");
  Book("0212345678", "가람상사 2호점");
  popCID큰창* c = Open();
  // Add mode from 친구추가; the checks come before any question.
  Click(c->버튼[0]);
  EXPECT_TRUE(c->친구추가판넬->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), c->회사명);
  struct Refusal {
    const char* company;
    const char* number;
    const char* message;
  } refusals[] = {
      {"", "01011112222", "회사명을 입력하세요."},
      {"나라물류", "", "연락번호를 입력하세요."},
      {"나라물류", "12345", "전화번호를 확인하세요."},
  };
  for (const Refusal& r : refusals) {
    dialogs->shown.clear();
    Type(c->회사명, QString::fromUtf8(r.company));
    Type(c->연락번호, QString::fromUtf8(r.number));
    Click(c->버튼[19]);
    EXPECT_EQ(dialogs->Texts(), QStringList{QString::fromUtf8(r.message)}) << r.message;
    EXPECT_TRUE(c->친구추가판넬->isVisible()) << r.message;
  }
  EXPECT_EQ(Rows("select count(*) from cid사용자리스트"), QStringList{"2"});
  Type(c->회사명, "나라's 물류");
  Type(c->연락번호, "010-1111-2222");
  Type(c->차량톤수, "5");
  Type(c->우편번호, "12345");
  Type(c->통화메모, "첫 통화");
  EXPECT_EQ(Answering(ui::vbYes, c->버튼[19]), QStringList{"친구추가 하시겠습니까?"});
  EXPECT_FALSE(c->친구추가판넬->isVisible());
  EXPECT_EQ(Rows("select 구분, 업체명, 톤수, 우편번호, 메모 from cid사용자리스트 where 수신번호 = '01011112222'"),
            QStringList{"주선사|나라's 물류|5|12345|첫 통화"});
  EXPECT_EQ(c->주소록->MaxRows(), 3);

  // Change mode from a double-click: both rows of the number change, the key stays.
  const int row = testing_support::RowOfTag(*c->주소록, "0212345678");
  ASSERT_TRUE(testing_support::DoubleClickCell(*c->주소록, 2, row));
  EXPECT_TRUE(c->친구추가판넬->isVisible());
  EXPECT_EQ(c->현재번호, "0212345678");
  EXPECT_EQ(c->연락번호->Text(), "02-1234-5678");
  EXPECT_EQ(c->회사명->Text(), c->주소록->GetText(1, row));
  Type(c->대표자명, "김대표");
  Type(c->연락번호, "0299998888");
  EXPECT_EQ(Answering(ui::vbYes, c->버튼[19]), QStringList{"수정하여 저장하시겠습니까?"});
  EXPECT_EQ(Rows("select 수신번호, 담당자 from cid사용자리스트 where 수신번호 like '02%' order by 업체명"),
            (QStringList{"0212345678|김대표", "0212345678|김대표"}));
  // A number stored with an area code in parentheses is changed under its stored key.
  Book("(0311234567", "괄호상사");
  Click(c->버튼[2]);
  ASSERT_TRUE(testing_support::DoubleClickCell(*c->주소록, 1, testing_support::RowOfTag(*c->주소록, "(0311234567")));
  Type(c->통화메모, "괄호");
  EXPECT_EQ(Answering(ui::vbYes, c->버튼[19]), QStringList{"수정하여 저장하시겠습니까?"});
  EXPECT_EQ(Rows("select 수신번호, 메모 from cid사용자리스트 where 업체명 = '괄호상사'"), QStringList{"(0311234567|괄호"});
  // Cancel closes the card and forgets its number.
  ASSERT_TRUE(testing_support::DoubleClickCell(*c->주소록, 1, 1));
  Click(c->버튼[20]);
  EXPECT_FALSE(c->친구추가판넬->isVisible());
  EXPECT_TRUE(c->현재번호.isEmpty());
}

TEST_P(CallerIdConsole, TheCallListShowsOneDayAndTheNumberBoxHandsOnNothing) {
  Call("C1", "2026-03-15 09:10", "0212345678;0311112222", "가람상사", "100% 확인");
  Call("C2", "2026-03-15 11:30", "01098765432", "나라물류");
  Call("C3", "2026-03-14 08:00", "0311234567", "다온운수");
  popCID큰창* c = Open();
  EXPECT_EQ(c->sp->MaxRows(), 0);  // not loaded when the window opens
  c->SP_ADD(QString(), QString());
  EXPECT_EQ(GridRows(c->sp), (QStringList{"03-15 11:30|010-9876-5432|나라물류|||01098765432|C2",
                                          "03-15 09:10|02-1234-5678|가람상사||100% 확인|0212345678;0311112222|C1"}));
  // The search text is taken literally: a "%" finds only what holds one.
  c->SP_ADD(QString(), "0%");
  EXPECT_EQ(c->sp->MaxRows(), 1);
  EXPECT_EQ(c->sp->GetText(7, 1), "C1");
  // The user's choice of day reloads without a search text.
  QDateEdit* day = c->날짜->edit();
  day->setFocus();
  day->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(day, Qt::Key_Down);
  EXPECT_EQ(c->날짜->Value(), QDate(2026, 3, 14));
  EXPECT_EQ(GridRows(c->sp), QStringList{"03-14 08:00|031-123-4567|다온운수|||0311234567|C3"});
  // The data box fills or empties the list.
  Click(c->ChkData);
  EXPECT_EQ(c->sp->MaxRows(), 1);
  EXPECT_EQ(c->ChkData->text(), "자료보이기");
  Click(c->ChkData);
  EXPECT_EQ(c->sp->MaxRows(), 0);
  EXPECT_EQ(c->ChkData->text(), "자료감추기");
  Click(c->ChkData);

  // The number box: grey placeholder without the focus, cleared on focus; Enter paints the rows and
  // hands the main window an empty call, which records nothing.
  EXPECT_EQ(c->cid번호입력->Text(), "CID 번호입력");
  c->cid번호입력->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(c->cid번호입력->Text(), "");
  testing_support::TypeText(c->cid번호입력, "0212345678");
  QTest::keyClick(c->cid번호입력, Qt::Key_Return);
  EXPECT_EQ(c->sp->Format(3, 1).backColor, QColor(224, 255, 224));
  EXPECT_EQ(Rows("select count(*) from cid번호리스트"), QStringList{"3"});
  Type(c->cid번호입력, "");
  c->hFocus->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(c->cid번호입력->Text(), "CID 번호입력");

  // A double-click on a call: no dispatch screen is linked.
  dialogs->shown.clear();
  ASSERT_TRUE(testing_support::DoubleClickCell(*c->sp, 2, 1));
  EXPECT_EQ(c->더블클릭번호, "0311234567");
  EXPECT_EQ(dialogs->Texts(), QStringList{"배차일보와 연결되지 않았습니다."});
}

TEST_P(CallerIdConsole, TheMessageHistoryWaitsForTheLinkAndSavesItsMemos) {
  Book("01098765432", "나라물류");
  Message("M1", "2026-03-15 09:00", "01098765432", "발신");
  Message("M2", "2026-03-15 10:00", "0212345678", "실패", "처음");
  Message("M3", "2026-03-15 11:00", "0311234567", "부재중");
  Message("M4", "2026-03-15 12:00", "0311234567", "");
  Message("M5", "2026-03-14 23:59", "0311234567", "수신");
  popCID큰창* c = Open();
  // Not signed in to the caller-id link: the panel shows, the grid stays empty.
  Click(Menu(c, 2));
  EXPECT_TRUE(c->문자내역판넬->isVisible());
  EXPECT_EQ(c->문자내역->MaxRows(), 0);
  gCidLoggedIn = true;
  Click(c->버튼[16]);
  EXPECT_EQ(GridRows(c->문자내역), (QStringList{"|031-123-4567|2026-03-15 12:00||||",
                                               "|031-123-4567|2026-03-15 11:00|||○|",
                                               "|02-1234-5678|2026-03-15 10:00||○||처음",
                                               "나라물류|010-9876-5432|2026-03-15 09:00|○|||"}));
  EXPECT_EQ(c->문자내역->CellTag(1, 4), "M1");
  c->fndEday[2]->SetValue(QDate(2026, 3, 14));
  Click(c->버튼[16]);
  EXPECT_EQ(c->문자내역->MaxRows(), 5);

  TypeInCell(c->문자내역, 7, 1, "it's 확인");
  TypeInCell(c->문자내역, 3, 2, "x");  // the time takes no edit and marks nothing
  EXPECT_EQ(Answering(ui::vbYes, c->버튼[4]), (QStringList{"메모를 저장하시겠습니까?", "메모를 저장하였습니다."}));
  EXPECT_EQ(Rows("select 일련번호, coalesce(메모, '') from sms수발신내역 order by 일련번호"),
            (QStringList{"M1|", "M2|처음", "M3|", "M4|it's 확인", "M5|"}));

  // A failed save says so through the error rule, not as saved.
  gCompanyDb->Execute("drop table sms수발신내역");
  const QStringList said = Answering(ui::vbYes, c->버튼[4]);
  ASSERT_EQ(said.size(), 2);
  EXPECT_TRUE(said[1].startsWith("에러번호 : ")) << said[1].toStdString();

  // A double-click on a message whose number the book lacks: its card saves it into the book.
  ASSERT_TRUE(testing_support::DoubleClickCell(*c->문자내역, 2, 2));
  EXPECT_EQ(c->현재번호, "0311234567");
  Type(c->회사명, "다온운수");
  dialogs->msgAnswers = {ui::vbYes};
  Click(c->버튼[19]);
  EXPECT_EQ(Rows("select 구분, 업체명 from cid사용자리스트 where 수신번호 = '0311234567'"),
            QStringList{"주선사|다온운수"});
}

TEST_P(CallerIdConsole, ARightClickOnANumberOffersTheCallerIdMenu) {
  Book("0212345678", "가람상사");
  Message("M1", "2026-03-15 09:00", "01098765432", "발신");
  gCidLoggedIn = true;
  popCID큰창* c = Open();
  struct Case {
    grid::Spread* popCID큰창::*g;
    int menu, col;
    const char* handed;  // empty: nothing offered
  } cases[] = {
      {&popCID큰창::주소록, 0, 2, "0212345678"},
      {&popCID큰창::주소록, 0, 1, ""},
      {&popCID큰창::주소록, 0, 3, ""},
      {&popCID큰창::문자내역, 2, 3, "01098765432"},
      {&popCID큰창::문자내역, 2, 7, ""},
  };
  for (const Case& k : cases) {
    main->팝업전화번호.clear();
    Click(Menu(c, k.menu));
    grid::Spread* g = c->*k.g;
    QPoint local;
    QWidget* w = testing_support::UnderCell(*g, k.col, 1, &local);
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w, Qt::RightButton, {}, local);
    QTest::mouseRelease(w, Qt::RightButton, {}, local);
    EXPECT_EQ(main->팝업전화번호, QString::fromUtf8(k.handed)) << k.col;
    EXPECT_EQ(main->mnuCID확장->isVisible(), !main->팝업전화번호.isEmpty()) << k.col;
    main->mnuCID확장->hide();
  }
}

TEST_P(CallerIdConsole, TheSizeGripResizesThePanelTheWindowAndTheCallList) {
  popCID큰창* c = Open();
  // The panel's corner follows the pointer, here 100 px left of and 50 px above the grip.
  const QPoint grip = c->Image1->rect().center();
  const QPoint pointer = c->Image1->pos() + grip - QPoint(100, 50);
  QTest::mousePress(c->Image1, Qt::LeftButton, {}, grip);
  QTest::mouseMove(c->Image1, grip - QPoint(100, 50));
  QTest::mouseRelease(c->Image1, Qt::LeftButton, {}, grip - QPoint(100, 50));
  const QSize panel = c->SSPanel->size();
  EXPECT_EQ(panel, QSize(pointer.x(), pointer.y()));
  EXPECT_EQ(c->size(), panel);
  EXPECT_EQ(c->SSPanel3->width(), panel.width());
  EXPECT_EQ(c->Command3->x(), panel.width() - ui::Px(285));
  EXPECT_EQ(c->Image1->pos(), QPoint(ui::Px(ui::Twips(panel.width()) - 285), ui::Px(ui::Twips(panel.height()) - 315)));
}

TEST_P(CallerIdConsole, TheMenuStripButtons) {
  popCID큰창* c = Open();
  UrlCatcher browser;
  QDesktopServices::setUrlHandler("http", &browser, "open");
  WriteIni("서버", "홈페이지", "http://127.0.0.1:9/home", gSettingsPath);
  Click(c->버튼[13]);
  QDesktopServices::unsetUrlHandler("http");
  EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl("http://127.0.0.1:9/home")}));
  Click(c->버튼[14]);
  EXPECT_EQ(dialogs->LastText(), "준비중입니다.");
  EXPECT_EQ(dialogs->shown.last().style, ui::vbQuestion);
  // The number for the send list goes nowhere.
  dialogs->shown.clear();
  c->개별번호추가("01012345678");
  EXPECT_TRUE(dialogs->shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, CallerIdConsole,
                         testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), testing_support::EngineName);

}  // namespace
