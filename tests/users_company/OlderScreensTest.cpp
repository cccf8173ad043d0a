// The list-visibility popup and the older rate table.
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <functional>

#include <QMdiArea>
#include <QTableView>

#include "users_company/CompanyFixture.h"
#include "shell/frmMain.h"
#include "support/ShownMainWindow.h"
#include "receipts_payments/frm수불관리.h"
#include "users_company/frm거래처원장.h"
#include "users_company/frm단가표관리.h"
#include "users_company/pop배차구분선택.h"
#include "support/ListMouse.h"

using namespace users_test;

namespace {
class OlderScreens : public CompanyFixture {
 protected:
  qint64 AddClient(const QString& name, const QVariant& kind) {
    gCompanyDb->Execute("insert into codecomp (compname, sGubun) values (?, ?)", {name, kind});
    // max(ID) is taken as the new row's key, which holds while the test is the only writer and IDs
    // only grow.
    return gCompanyDb->Scalar("select max(ID) from codecomp").toInt64();
  }
};
}  // namespace

TEST_P(OlderScreens, VisibilityPopupAsksFromTheStoredLabelToTheChosenOne) {
  const qint64 at0 = AddClient("갑", 0);
  const qint64 odd = AddClient("을", 7);
  auto* p = new pop배차구분선택();
  p->Show();
  struct Case {
    QString sel;
    int option;
    QList<int> answers;
    QString message;
    int stored;  // the flag of 갑 afterwards
  };
  // The cases run in order against the same popup, so the flag of 갑 stays 0 until the Yes after
  // the loop. A selection of "999" names no row. The text "<id>abc" still finds 갑 and asks from
  // its stored label, 모두표시.
  const QList<Case> cases = {
      {"", 0, {}, "거래처를 선택하세요.", 0},
      {"999", 1, {}, "선택하신 거래처가 저장되어있지 않습니다.\r\n다른 작업자에 의해 삭제되었을수도 있으니 확인 바랍니다.", 0},
      {QString::number(at0), 0, {}, "기존 배차구분과 일치합니다.\r\n다른 배차구분을 선택해 주십시오.", 0},
      {QString::number(at0) + "abc", 2, {ui::vbNo}, "모두표시를 매입처에만 표시로 바꾸시겠습니까?", 0},
  };
  for (const Case& c : cases) {
    p->txtSel->setText(c.sel);
    p->opt구분[c.option]->setChecked(true);
    dialogs->shown.clear();
    dialogs->msgAnswers = c.answers;
    p->버튼배열_Click(1);
    EXPECT_EQ(dialogs->LastText(), c.message);
    EXPECT_EQ(gCompanyDb->Scalar("select sGubun from codecomp where ID = ?", {at0}).num(), c.stored);
  }
  // This press reuses the last case's selection and option 2, and the Yes answer stores 2.
  dialogs->msgAnswers = {ui::vbYes};
  p->버튼배열_Click(1);
  EXPECT_EQ(gCompanyDb->Scalar("select sGubun from codecomp where ID = ?", {at0}).num(), 2);

  // A flag outside 0 to 2 has no label: the question starts with "를 ".
  auto* q = new pop배차구분선택();
  q->Show();
  q->txtSel->setText(QString::number(odd));
  q->opt구분[1]->setChecked(true);
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbYes};
  q->버튼배열_Click(1);
  EXPECT_EQ(dialogs->LastText(), "를 매출처에만 표시로 바꾸시겠습니까?");
  EXPECT_EQ(gCompanyDb->Scalar("select sGubun from codecomp where ID = ?", {odd}).num(), 1);
}

TEST_P(OlderScreens, RateTableListsSavesChangesAndDeletesRates) {
  auto* w = ui::Forms::Get<frm단가표관리>();
  w->resize(1200, 600);
  w->Show();
  dialogs->shown.clear();
  // Searching with an empty client name is refused.
  w->버튼배열_Click(4);
  EXPECT_EQ(dialogs->LastText(), "거래처명을 입력하세요.");

  struct Check {
    QString client;
    int kind;
    QString from, to, sales, buy, message;
  };
  // The checks run in this order: client, kind, origin, destination, then the price pair that fits
  // the kind. Index 1 needs both unit prices and index 2 needs both amounts. Each case starts from
  // button 0, so no earlier input remains.
  const QList<Check> checks = {
      {"", 1, "서울", "부산", "1", "1", "거래처명을 입력하세요."},
      {"갑", 0, "서울", "부산", "1", "1", "단가구분을 선택하세요."},
      {"갑", 1, "", "부산", "1", "1", "발지를 입력하세요."},
      {"갑", 1, "서울", "", "1", "1", "착지를 입력하세요."},
      {"갑", 1, "서울", "부산", "15000", "", "톤당단가일 경우 매출단가와 매입단가는 반드시 입력하셔야 합니다."},
      {"갑", 2, "서울", "부산", "", "", "차당단가일 경우 매출액과 매입액은 반드시 입력하셔야 합니다."},
  };
  for (const Check& c : checks) {
    w->버튼배열_Click(0);
    w->거래처명->SetText(c.client);
    w->단가구분->setCurrentIndex(c.kind);
    w->발지->SetText(c.from);
    w->착지->SetText(c.to);
    (c.kind == 2 ? w->매출액 : w->매출단가)->SetText(c.sales);
    (c.kind == 2 ? w->매입액 : w->매입단가)->SetText(c.buy);
    dialogs->shown.clear();
    w->버튼배열_Click(1);
    EXPECT_EQ(dialogs->LastText(), c.message);
  }
  EXPECT_EQ(Count("select count(*) from codeprice"), 0);

  // A per-ton rate and a per-vehicle rate: each listed under its own pair of columns.
  auto enter = [&](const QString& client, int kind, const QString& from, const QString& sales, const QString& buy) {
    w->거래처명->SetText(client);
    w->단가구분->setCurrentIndex(kind);
    w->발지->SetText(from);
    w->착지->SetText("부산");
    (kind == 2 ? w->매출액 : w->매출단가)->SetText(sales);
    (kind == 2 ? w->매입액 : w->매입단가)->SetText(buy);
    w->버튼배열_Click(1);
  };
  w->버튼배열_Click(0);
  enter("갑", 1, "서울", "15000", "12000");
  ASSERT_EQ(w->sp->MaxRows(), 1);
  const qint64 id = gCompanyDb->Scalar("select ID from codeprice").toInt64();
  // Column 10 of the list holds the codeprice ID. After a save the entry boxes are cleared.
  EXPECT_EQ(w->sp->GetText(10, 1), QString::number(id));
  EXPECT_EQ(w->거래처명->Text(), "");
  enter("갑", 2, "대전", "300000", "250000");
  // Index 2 of the kind box is stored as spart 1, with the sales amount going into outprice.
  EXPECT_EQ(Count("select count(*) from codeprice where spart = 1 and outprice = 300000"), 1);
  w->거래처명->SetText("갑");
  w->버튼배열_Click(4);
  ASSERT_EQ(w->sp->MaxRows(), 2);
  // Ordered by origin: 대전 before 서울.
  EXPECT_EQ(w->sp->GetText(2, 1), "차당단가");
  EXPECT_EQ(w->sp->GetText(8, 1), "300,000");
  EXPECT_EQ(w->sp->GetText(6, 1), "");
  EXPECT_EQ(w->sp->GetText(2, 2), "톤당단가");
  EXPECT_EQ(w->sp->GetText(6, 2), "15,000");
  EXPECT_EQ(w->sp->GetText(9, 2), "");

  // Loading a rate and changing its kind and client writes them both.
  w->sp_Click(1, 2);
  EXPECT_EQ(w->매입단가->TextVal(), "12000");
  EXPECT_EQ(w->단가구분->currentIndex(), 1);
  w->거래처명->SetText("을");
  w->단가구분->setCurrentIndex(2);
  w->매출액->SetText("500000");
  w->매입액->SetText("450000");
  w->버튼배열_Click(1);
  db::Recordset rs = gCompanyDb->Query("select * from codeprice where ID = ?", {id});
  EXPECT_EQ(rs["outcomp"].text(), "을");
  EXPECT_EQ(rs["spart"].num(), 1);
  EXPECT_EQ(rs["outprice"].num(), 500000);
  EXPECT_EQ(w->sp->GetText(1, 2), "을");

  // Deleting: nothing loaded, then "no", then yes.
  dialogs->shown.clear();
  // With nothing loaded, delete only asks for a selection. After loading row 1, the No then Yes
  // answers are used by the next two presses.
  w->버튼배열_Click(2);
  w->sp_Click(1, 1);
  dialogs->msgAnswers = {ui::vbNo, ui::vbYes};
  w->버튼배열_Click(2);
  EXPECT_EQ(Count("select count(*) from codeprice"), 2);
  w->버튼배열_Click(2);
  EXPECT_EQ(dialogs->Texts(), (QStringList{"삭제할 자료를 선택하세요.", "삭제하시겠습니까?", "삭제하시겠습니까?"}));
  EXPECT_EQ(Count("select count(*) from codeprice"), 1);
  EXPECT_EQ(w->sp->MaxRows(), 1);
}


TEST_P(OlderScreens, TheNameListsMarkTheRowUnderTheMouseAndAPressTakesIt) {
  // The rate table lists the older clients, the ledger the clients of the registry.
  for (const char* name : {"갑상사", "갑을운수"}) {
    // Each name goes into both codecomp and 거래처정보, so either list finds two matches for "갑".
    AddClient(QString::fromUtf8(name), 0);
    gCompanyDb->Execute("insert into 거래처정보 (거래처명) values (?)", {QString::fromUtf8(name)});
  }
  auto* rates = ui::Forms::Get<frm단가표관리>();
  auto* ledger = ui::Forms::Get<frm거래처원장>();
  const struct {
    ui::Form* screen;
    QWidget* box;
    std::function<void(const QString&)> type;
    std::function<QString()> text;
    QListWidget* list;
  } cases[] = {
      {rates, rates->거래처명, [&](const QString& t) { rates->거래처명->SetText(t); }, [&] { return rates->거래처명->Text(); },
       rates->lstCode},
      {ledger, ledger->업체명->MyText1, [&](const QString& t) { ledger->업체명->SetText(t); },
       [&] { return ledger->업체명->Text(); }, ledger->lstCode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen->objectName().toStdString());
    c.screen->resize(1100, 600);
    c.screen->Show();
    // The screen is made the active window so that the mouse click gives its box focus and typing
    // opens the list.
    QApplication::setActiveWindow(c.screen);
    QTest::mouseClick(c.box, Qt::LeftButton);
    c.type("갑");
    // The row checks rely on 갑상사 being listed before 갑을운수.
    ASSERT_EQ(c.list->count(), 2);
    testing_support::HoverListRow(c.list, 1);
    EXPECT_EQ(c.list->currentRow(), 1);
    // A click on a row puts its name into the box and hides the list.
    testing_support::ClickListRow(c.list, 1);
    EXPECT_EQ(c.text(), "갑을운수");
    EXPECT_FALSE(c.list->isVisible());
  }
}

TEST_P(OlderScreens, ClientLedgerRunsTheBalanceOverWholeMonthsAndOpensTheDaySheet) {
  struct Entry {
    const char* day;
    int order;
    const char* collected;
    qint64 debit, credit;
  };
  // With a period from February 15 to February 10, all of February is shown. The brought-forward
  // row is 500 opening plus 100 from January, which gives 600. The 2008 entry and the March entry
  // are left out. Rows follow 순서 before date, so the running balance is 600+1000=1600, then
  // 1600-300=1300, then stays 1300.
  const Entry entries[] = {
      {"1900-01-01", 0, "", 500, 0},           // opening: always brought forward
      {"2008-12-31", 0, "", 9999, 0},          // before 2009: never brought forward
      {"2024-01-20", 1, "", 100, 0},           // before the period
      {"2024-02-20", 1, "2024-02-25", 1000, 0},
      {"2024-02-03", 2, "", 0, 300},           // 순서 2: after the 20th's 순서 1
      {"2024-02-10", 3, "", 0, 0},
      {"2024-03-01", 1, "", 50, 0},            // after the period
  };
  for (const Entry& e : entries)
    gCompanyDb->Execute("insert into 거래처원장 (날짜, 거래처명, 순서, 수금일, 적요, 차변, 대변) values (?, '갑', ?, ?, ?, ?, ?)",
                        {QString::fromUtf8(e.day), e.order, QString::fromUtf8(e.collected), QString::fromUtf8(e.day),
                         e.debit, e.credit});
  auto* w = ui::Forms::Get<frm거래처원장>();
  w->resize(1100, 600);
  w->Show();
  w->버튼배열_Click(0);
  EXPECT_EQ(dialogs->LastText(), "거래처명을 입력하세요.");
  // Printing asks the ledger's own print right (which the first account holds), then wants a searched list.
  gCompanyDb->Execute("delete from 메뉴권한설정 where 아이디 = 'boss' and 메뉴아이디 = 'frm매출매입상세'");
  dialogs->shown.clear();
  w->버튼배열_Click(1);
  EXPECT_TRUE(dialogs->shown.isEmpty());
  gCompanyDb->Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values ('boss', 'frm매출매입상세', 1, 0, 0, 1)");
  w->버튼배열_Click(1);
  EXPECT_EQ(dialogs->Texts(), QStringList{"인쇄할 자료가 없습니다."});
  w->업체명->SetText("갑");
  w->fndEday[0]->setDate(QDate(2024, 2, 15));
  w->fndEday[1]->setDate(QDate(2024, 2, 10));
  w->조회();
  auto row = [&](int r) {
    QStringList cells;
    for (int c = 1; c <= 6; ++c) cells << w->sp->GetText(c, r);
    return cells.join("|");
  };
  ASSERT_EQ(w->sp->MaxRows(), 4);
  EXPECT_EQ(row(1), "||이월|||600");
  EXPECT_EQ(row(2), "2024-02-20|2024-02-25|2024-02-20|1,000||1,600");
  EXPECT_EQ(row(3), "2024-02-03||2024-02-03||300|1,300");
  EXPECT_EQ(row(4), "2024-02-10||2024-02-10|||1,300");
  // Column 4 of a dated row is drawn in navy. The summary row totals the debits (1,000) and the
  // credits (300) and leaves the balance empty.
  EXPECT_EQ(w->sp->Format(4, 2).foreColor, QColor(0, 0, 128));
  EXPECT_EQ(w->spb->GetText(4, 1), "1,000");
  EXPECT_EQ(w->spb->GetText(5, 1), "300");
  EXPECT_EQ(w->spb->GetText(6, 1), "");

  // An end month before the start month leaves the brought-forward row alone.
  w->fndEday[1]->setDate(QDate(2024, 1, 5));
  w->조회();
  EXPECT_EQ(w->sp->MaxRows(), 1);

  // A double-click on a collected entry opens the day sheet on that day; the brought-forward row does not.
  w->fndEday[1]->setDate(QDate(2024, 2, 29));
  w->조회();
  // Row 1 is the brought-forward row and opens nothing. Row 2 opens the day sheet on its 수금일,
  // 2024-02-25.
  w->sp_DblClick(1, 1);
  EXPECT_FALSE(ui::Forms::FindLoaded<frm수불관리>());
  w->sp_DblClick(1, 2);
  auto* sheet = ui::Forms::FindLoaded<frm수불관리>();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->fndEday->date(), QDate(2024, 2, 25));
  EXPECT_TRUE(sheet->isVisible());
}

// No command opens the older client ledger; placed in the main window's client area like every
// screen there, a double-click on a collected entry opens the older day sheet, its one opener, in the
// same client area and over all of it.
TEST_P(OlderScreens, TheLedgerOpensTheDaySheetInTheMainWindowsClientArea) {
  gCompanyDb->Execute("insert into 거래처원장 (날짜, 거래처명, 순서, 수금일, 적요, 차변, 대변) "
                      "values ('2024-02-20', '갑', 1, '2024-02-25', '운송', 1000, 0)");
  frmMain* main = testing_support::ShowMainWindow();
  auto* w = ui::Forms::Get<frm거래처원장>();
  main->PlaceScreen(w);
  w->업체명->SetText("갑");
  w->fndEday[0]->setDate(QDate(2024, 2, 1));
  w->fndEday[1]->setDate(QDate(2024, 2, 29));
  w->조회();
  ASSERT_EQ(w->sp->MaxRows(), 2);
  QWidget* viewport = w->sp->view()->viewport();
  // CellRect is given in w->sp's coordinates, so its centre is mapped into the viewport that
  // receives the real double-click.
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(w->sp, w->sp->CellRect(1, 2).center()));
  // Processing events lets the double-click run its handler and place the sheet before the checks.
  QCoreApplication::processEvents();
  auto* sheet = ui::Forms::FindLoaded<frm수불관리>();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(main->ClientArea()->isAncestorOf(sheet));
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->window(), main);
  // The sheet fills the client area's viewport exactly and belongs to the main window.
  EXPECT_EQ(sheet->size(), main->ClientArea()->viewport()->size());
  EXPECT_EQ(sheet->fndEday->date(), QDate(2024, 2, 25));
  // The forms are unloaded before the main window that holds them is deleted.
  ui::Forms::UnloadAll();
  delete main;
}

INSTANTIATE_TEST_SUITE_P(Engines, OlderScreens, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);
