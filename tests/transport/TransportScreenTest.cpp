// The transport status window driven as a user drives it.
#include "transport/TransportScreenFixture.h"
#include "support/ShownMainWindow.h"

using namespace transport_test;

namespace {

// The back colour the client view paints across every column of a row settled on the party's side.
const QColor kSettled(255, 224, 224);

TEST_P(TransportScreen, EachViewListsItsPartysRecords) {
  struct Case {
    const char* caption;
    const char* party;
    QStringList keys;
  } cases[] = {
      {"거래처운송내역", "대한물산", {"20240301-0001", "20240305-0001", "20240320-0001"}},
      {"주선사운송내역", "한빛주선", {"20240301-0001"}},
      {"등록차량운송내역", "서울12가3456", {"20240301-0001"}},
      // The other vehicles: the one registered as such, and the one that is not registered at all.
      {"기타차량운송내역", "", {"20240305-0001", "20240320-0001"}},
      {"전체운송내역조회", "", {"20240301-0001", "20240305-0001", "20240320-0001"}},
      {"아무창", "대성상사", {"20240305-0001"}},
  };
  // Party-less views list nothing on opening, so those cases show the window and search. A caption
  // with no view of its own ("아무창") still lists the given party's record, 0305 for 대성상사.
  for (const Case& c : cases) {
    Open(QString::fromUtf8(c.caption), QString::fromUtf8(c.party));
    if (QString::fromUtf8(c.party).isEmpty()) {
      f->show();
      Search();
    }
    EXPECT_EQ(Keys(), c.keys) << c.caption;
    // Each window is unloaded before the next case opens its own.
    f->Unload();
  }
}

TEST_P(TransportScreen, ClientViewBlanksTheOtherSideColoursSettledRowsAndKeepsTheBalance) {
  Open("거래처운송내역", "대한물산");
  // Three of 대한물산's four records fall in March: it is the sales side of 0301 and 0320 and the
  // purchase side of 0305. 0410 falls in April.
  ASSERT_EQ(f->sp->MaxRows(), 3);
  EXPECT_EQ(f->sp->GetText(1, 0), "날짜");
  // 매출금액, 매입금액, 수수료, 보관료 as the list shows them: the party's side only.
  EXPECT_EQ(Row(1).mid(3), (QStringList{"100,000", "", "", "2,000"}));
  // As buyer of 0305 it sees 매입금액 and 수수료; the 50,000 sale belongs to 대성상사 and is blanked.
  EXPECT_EQ(Row(2).mid(3), (QStringList{"", "30,000", "1,000", ""}));
  EXPECT_EQ(Row(3).mid(3), (QStringList{"70,000", "", "", ""}));
  // Settled by the side's own date, whatever the storage charge or fee: rows 1 (입금일) and 2 (출금일).
  for (int c = 1; c <= f->sp->MaxCols(); ++c) {
    // Row 1 has an 입금일 on the sales side and row 2 an 출금일 on the purchase side; row 3 has neither.
    EXPECT_EQ(f->sp->Format(c, 1).backColor, kSettled);
    EXPECT_EQ(f->sp->Format(c, 2).backColor, kSettled);
    EXPECT_NE(f->sp->Format(c, 3).backColor, kSettled);
  }
  // (100,000 − 2,000) + (1,000 − 30,000) + 70,000
  EXPECT_DOUBLE_EQ(f->listBalance, 139000);
  // Sales summed over the shown rows (100,000 + 70,000) and purchases (30,000) in spb's columns 4
  // and 5.
  EXPECT_EQ(f->spb->GetText(4, 1), "170,000");
  EXPECT_EQ(f->spb->GetText(5, 1), "30,000");
}

TEST_P(TransportScreen, SettledAndOpenFiltersFollowThePartysSide) {
  Open("거래처운송내역", "대한물산");
  f->show();
  // The 결제여부 captions are shown whole, side by side.
  for (int i = 0; i < 3; ++i) {
    // A width at least the size hint means the caption is not clipped; an x beyond the previous
    // button's right edge means the buttons do not overlap.
    EXPECT_GE(f->조회구분[i]->width(), f->조회구분[i]->sizeHint().width()) << f->조회구분[i]->text().toStdString();
    if (i > 0) {
      EXPECT_GT(f->조회구분[i]->x(), f->조회구분[i - 1]->geometry().right());
    }
  }
  // Button 1 keeps the settled rows: 0301 by its 입금일 and 0305 by its 출금일.
  f->조회구분[1]->click();
  EXPECT_EQ(Keys(), (QStringList{"20240301-0001", "20240305-0001"}));
  // Button 2 keeps the open row, 0320. The buttons are exclusive, so 1 is no longer checked.
  f->조회구분[2]->click();
  EXPECT_TRUE(f->조회구분[2]->isChecked());
  EXPECT_FALSE(f->조회구분[1]->isChecked());
  EXPECT_EQ(Keys(), (QStringList{"20240320-0001"}));
  // Button 0 lists all three again.
  f->조회구분[0]->click();
  EXPECT_EQ(Keys().size(), 3);
}

TEST_P(TransportScreen, QuickSearchWriterAndPeriod) {
  Open("전체운송내역조회");
  f->show();
  struct Case {
    const char* field;
    const char* text;
    QStringList keys;
  } cases[] = {
      {"인수증", "1234", {"20240301-0001"}},
      {"인수증", "1-2-3", {"20240301-0001"}},
      {"상차지", "부산", {"20240301-0001"}},
      {"상차지", "%", {}},  // typed text is text, not a pattern
      {"", "부산", {"20240301-0001", "20240305-0001", "20240320-0001"}},
  };
  // The two 인수증 cases both find the stored "12-34", so hyphens are dropped on the typed side and
  // on the stored side alike. A blank field ignores the text and lists the whole period.
  for (const Case& c : cases) {
    f->간편조회->setCurrentText(QString::fromUtf8(c.field));
    f->txtFind->SetText(QString::fromUtf8(c.text));
    Search();
    EXPECT_EQ(Keys(), c.keys) << c.field << " " << c.text;
  }
  f->간편조회->setCurrentIndex(0);
  // A change of 작성자 relists at once, without Search; lee wrote only 0320.
  f->작성자->setCurrentText("lee");
  EXPECT_EQ(Keys(), (QStringList{"20240320-0001"}));
  f->작성자->setCurrentIndex(0);
  // Choosing 배차월 2024-04 moves the end picker fndEday[1] to 30 April, and the search then lists
  // only 0410.
  f->배차월->setCurrentText("2024-04");
  EXPECT_EQ(f->fndEday[1]->Value(), QDate(2024, 4, 30));
  Search();
  EXPECT_EQ(Keys(), (QStringList{"20240410-0001"}));
}

TEST_P(TransportScreen, ShownWindowAsksForItsParty) {
  Open("주선사운송내역");
  // Neither shown nor searched, the window lists nothing.
  EXPECT_EQ(Keys().size(), 0);
  f->show();
  Search();
  EXPECT_EQ(dialogs.LastText(), "주선사명을 입력하세요.");
  Open("전체운송내역조회");
  f->show();
  // With chk전체 unchecked the all view needs a party, so Search asks for one.
  f->chk전체->setChecked(false);
  Search();
  EXPECT_EQ(dialogs.LastText(), "거래처를 입력하세요.");
  // The 기타차량 view needs no party: its Search adds no message to the count taken here.
  const int shown = dialogs.shown.size();
  Open("기타차량운송내역");
  f->show();
  Search();
  EXPECT_EQ(dialogs.shown.size(), shown);
}

TEST_P(TransportScreen, PartyLookupOffersTheViewsParties) {
  struct Case {
    const char* caption;
    const char* typed;
    QStringList names;
  } cases[] = {
      {"거래처운송내역", "대", {"대성상사", "대한물산"}},
      {"주선사운송내역", "", {"한빛주선"}},
      {"등록차량운송내역", "12", {"서울12가3456"}},
      {"전체운송내역조회", "12", {"경기99나1234", "서울12가3456"}},
  };
  // Names come back sorted. "12" finds both plates in the all view (서울12가3456 and 경기99나1234) but
  // only the registered one in 등록차량.
  for (const Case& c : cases) {
    Open(QString::fromUtf8(c.caption));
    f->show();
    f->compname->SetText(QString::fromUtf8(c.typed));
    // With nothing typed, LookupAll lists the view's whole set; for 주선사 that is the single kind 1
    // client.
    if (QString::fromUtf8(c.typed).isEmpty()) f->LookupAll();
    QStringList names;
    for (int i = 0; i < f->lstCode->count(); ++i) names << f->lstCode->item(i)->text();
    EXPECT_EQ(names, c.names) << c.caption;
    f->Unload();
  }
  // Enter takes the first row, fills the party and lists it.
  Open("주선사운송내역");
  f->show();
  f->compname->SetText("한");
  ASSERT_TRUE(gSearchListShown);
  int key = 13, shift = 0;
  // KeyDown takes key and shift by reference; 13 is the Enter key code.
  f->compname->KeyDown(key, shift);
  EXPECT_EQ(f->compname->Text(), "한빛주선");
  EXPECT_EQ(Keys(), (QStringList{"20240301-0001"}));
}

TEST_P(TransportScreen, LayoutChoiceIsRememberedPerViewAndTheGridIsSavedBack) {
  // A second client-view layout of four columns, one of them column 31.
  Layout("kim", "거래처운송내역", "간단", "1,15,29,31,", "1000,1200,1300,900,");
  Open("거래처운송내역", "대한물산");
  EXPECT_EQ(f->cboReport->count(), 2);
  f->show();
  // Choosing 간단 rebuilds the grid with its four columns and writes the choice under the client
  // view's own ini key; the key of the all view stays empty.
  f->cboReport->setCurrentText("간단");
  EXPECT_EQ(f->sp->MaxCols(), 4);
  EXPECT_EQ(f->sp->GetText(4, 0), "");
  EXPECT_EQ(f->sp->GetText(2, 1), "100,000");
  EXPECT_EQ(f->sp->MaxRows(), 3);
  EXPECT_EQ(ReadIni("옵션", "거래처운송내역출력폼", gSettingsPath), "간단");
  EXPECT_EQ(ReadIni("옵션", "운송현황출력폼", gSettingsPath), "");
  // A second window of the view opens on the remembered title.
  auto* first = f;
  Open("거래처운송내역");
  EXPECT_EQ(f->cboReport->currentText(), "간단");
  f->Unload();
  // Open replaced f, so the first window is put back.
  f = first;
  f->sp->SetColWidth(1, 2000);
  // The widths are read back from the grid, so 2000 replaces 1000. The last column, whose header
  // is blank, is stored as 0 in 순서배열.
  f->SaveLayoutFromGrid();
  EXPECT_EQ(At("select 길이배열 from 출력폼 where 구분 = '거래처운송내역' and 제목 = '간단'").text(), "2000,1200,1300,900,");
  EXPECT_EQ(At("select 순서배열 from 출력폼 where 구분 = '거래처운송내역' and 제목 = '간단'").text(), "1,15,29,0,");
}

TEST_P(TransportScreen, DeleteLayoutRefusesTheDefaultAndAsksFirst) {
  Layout("kim", "운송현황", "내양식", "1,", "1000,");
  Open("전체운송내역조회");
  f->show();
  f->cboReport->setCurrentText("기본출력폼");
  // Button 11 deletes the chosen layout; for the default one it only shows the refusal.
  f->버튼배열_Click(11);
  EXPECT_EQ(dialogs.LastText(), "기본출력폼은 삭제할 수 없습니다.");
  f->cboReport->setCurrentText("내양식");
  // The first answer, No, keeps the row. The Yes below deletes it, and the combo falls back to
  // 기본출력폼.
  dialogs.msgAnswers = {ui::vbNo};
  f->버튼배열_Click(11);
  EXPECT_EQ(Count("select count(*) from 출력폼 where 제목 = '내양식'"), 1);
  dialogs.msgAnswers = {ui::vbYes};
  f->버튼배열_Click(11);
  EXPECT_EQ(Count("select count(*) from 출력폼 where 제목 = '내양식'"), 0);
  EXPECT_EQ(f->cboReport->currentText(), "기본출력폼");
}

TEST_P(TransportScreen, CommandsOpenOneOrManyWindowsAndEachClearsOnlyItsOwnHolder) {
  // Registers the window under the name the shell creates it by, so the commands below can open
  // it; it is unregistered at the end.
  shell::RegisterScreen("frm운송현황", [] { return new frm운송현황(); });
  auto* main = testing_support::ShowMainWindow(1400, 900);
  main->CommandBars_Execute(1101);
  // Running 1101 twice still leaves one All-view window, while 1103 below makes a second 주선사
  // window each time.
  main->CommandBars_Execute(1101);
  int all = 0;
  for (ui::Form* w : ui::Forms::Loaded())
    if (auto* t = dynamic_cast<frm운송현황*>(w); t && t->View() == transport::View::All) ++all;
  EXPECT_EQ(all, 1);
  // The loading flag is back to false once the command returns.
  EXPECT_FALSE(gFormLoading);
  main->CommandBars_Execute(1103);
  auto* first = dynamic_cast<frm운송현황*>(gTransportForwarderView.data());
  main->CommandBars_Execute(1103);
  auto* second = dynamic_cast<frm운송현황*>(gTransportForwarderView.data());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The window fills the client area and leaves room for the side grid.
  const QSize client = main->ClientArea()->viewport()->size();
  EXPECT_EQ(second->size(), client);
  // sp leaves ui::Px(6555) of the client width (within one pixel) for the side grid sp1.
  EXPECT_NEAR(second->sp->width(), client.width() - ui::Px(6555), 1);
  EXPECT_TRUE(second->sp1->isVisible());
  // Closing the older window leaves the newer one in its holder.
  first->Unload();
  EXPECT_EQ(gTransportForwarderView.data(), second);
  second->Unload();
  // Closing the last window of the view empties its holder.
  EXPECT_TRUE(gTransportForwarderView.isNull());
  shell::UnregisterScreen("frm운송현황");
  delete main;
}

TEST_P(TransportScreen, OtherVehiclesViewHidesPartyAndSettlement) {
  Open("기타차량운송내역");
  f->show();
  EXPECT_FALSE(f->compname->isVisible());
  EXPECT_FALSE(f->chk전체->isVisible());
  // With buttons 4, 7 and 8 hidden, button 3 moves to ui::Px(7050).
  EXPECT_FALSE(f->버튼배열[4]->isVisible());
  EXPECT_FALSE(f->버튼배열[8]->isVisible());
  EXPECT_FALSE(f->버튼배열[7]->isVisible());
  EXPECT_EQ(f->버튼배열[3]->x(), ui::Px(7050));
  EXPECT_FALSE(f->sp1->isVisible());
  EXPECT_FALSE(f->버튼배열[10]->isVisible());
}

// ---- the party's totals beside the list ----

TEST_P(TransportScreen, TotalsCarryTheBalanceBroughtForwardThroughThePeriod) {
  // The February records fall before the period and so count in 전기이월.
  Record("20240201-0001", "2024-02-01", "갑", "", "", 1000000, 0, 0, 10000, "", "", "", "", "kim");
  Record("20240202-0001", "2024-02-02", "을", "갑", "", 0, 300000, 30000, 0, "", "", "", "", "kim");
  Record("20240310-0001", "2024-03-10", "갑", "", "", 200000, 0, 0, 0, "", "", "", "", "kim");
  // Brought forward: (1,000,000 − 10,000) + (30,000 − 300,000) − 500,000 + 200,000 = 420,000. Kind
  // 0 money lowers the balance and kind 1 raises it.
  Money("2024-01-20", "2024-01", 0, "갑", 500000, "1월", "입금");
  Money("2024-01-25", "2024-01", 1, "갑", 200000, "1월", "지급");
  // Paid on 2 April but with 배차월 March, so it is listed in the March period and takes the running
  // total from 620,000 to 0.
  Money("2024-04-02", "2024-03", 0, "갑", 620000, "3월", "");
  Open("거래처운송내역", "갑");
  QStringList shown;
  for (int r = 1; r <= f->sp1->MaxRows(); ++r)
    shown << QStringList{f->sp1->GetText(1, r), f->sp1->GetText(2, r), f->sp1->GetText(3, r), f->sp1->GetText(4, r)}.join("|");
  // Five fixed rows come first, then one per money row, showing its date and memo and memo2 joined
  // by a blank ("3월 ").
  EXPECT_EQ(shown, (QStringList{"|전기이월||420,000", "|기간내 매출총액|200,000|620,000", "|기간내 매입총액|0|620,000",
                                "|수수료총액|0|620,000", "|보관료총액|0|620,000", "2024-04-02|3월 |620,000|0"}));
  // The list's balance follows the same rule over the listed records.
  EXPECT_DOUBLE_EQ(f->listBalance, 200000);
  // No party: no rows.
  f->compname->SetText("");
  // With the party cleared, 하단조회 leaves sp1 with no rows.
  f->하단조회();
  EXPECT_EQ(f->sp1->MaxRows(), 0);
}

TEST_P(TransportScreen, TotalsPeriodsPlaceRecordsByDateAndMoneyByDispatchMonth) {
  Record("20240314-0001", "2024-03-14", "병", "", "", 1000, 0, 0, 0, "", "", "", "", "kim");
  Record("20240315-0001", "2024-03-15", "병", "", "", 2000, 0, 0, 0, "", "", "", "", "kim");
  Record("20240411-0001", "2024-04-11", "정", "병", "", 0, 500, 40, 0, "", "", "", "", "kim");
  Money("2024-03-01", "2024-03", 0, "병", 300, "", "");
  Money("2024-05-01", "2024-04", 1, "병", 70, "", "");
  Money("2024-02-28", "2024-02", 0, "병", 100, "", "");
  struct Case {
    const char *from, *to;
    qint64 broughtForward, sales, purchases;
    int listed;
    qint64 last;
  } cases[] = {
      // By day: the record of the 14th is brought forward, the money of March is listed.
      {"2024-03-15", "2024-04-10", 1000 - 100, 2000, 0, 2, 900 + 2000 - 300 + 70},
      {"2024-03-01", "2024-04-30", -100, 3000, 500, 2, -100 + 3000 - 500 + 40 - 300 + 70},
      {"2024-04-01", "2024-04-30", 3000 - 100 - 300, 0, 500, 1, 2600 - 500 + 40 + 70},
      // An end before the start's month lists no money.
      {"2024-04-01", "2024-03-10", 3000 - 100 - 300, 0, 0, 0, 2600},
  };
  // First case: the record of the 14th (1,000) less the February 100 gives 900. March's 300 and
  // April's 70 are listed by 배차월, and the April 11 record falls after the end, so the last row is
  // 900 + 2000 − 300 + 70 = 2670.
  for (const auto& c : cases) {
    // PeriodTotals returns the five fixed rows (brought forward, sales, purchases, fee, storage)
    // and then one per listed money row.
    const auto rows = transport::PeriodTotals(*gCompanyDb, "병", c.from, c.to);
    ASSERT_EQ(rows.size(), 5 + c.listed) << c.from;
    EXPECT_EQ(rows[0].running, c.broughtForward) << c.from;
    EXPECT_EQ(rows[1].amount, c.sales) << c.from;
    EXPECT_EQ(rows[2].amount, c.purchases) << c.from;
    // The running value of the last row is the balance at the period's end.
    EXPECT_EQ(rows.last().running, c.last) << c.from;
  }
}

// Every TEST_P in the file runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, TransportScreen, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
