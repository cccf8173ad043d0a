// The receipts and payments status (command 1403) through the main window: the balance brought forward
// and the period's sums per party from the dispatch, money and opening rows, the period kinds, the
// options, the search that leaves the window free, and the double-click into the transport view.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTest>

#include "ReportFixture.h"
#include "receipts_payments/frm수불현황.h"
#include "support/GridMouse.h"
#include "support/LoadedMachine.h"
#include "transport/frm운송현황.h"

using namespace report_test;

namespace {

class Status : public ReportScreens {
 protected:
  void SetUp() override {
    ReportScreens::SetUp();
    if (IsSkipped()) return;
    Client("가나상사", 0);
    Client("다라상사", 0);
    Client("한빛주선", 1);
    Vehicle("서울12가3456", 0);
    Vehicle("경기99나1234", 1);
    s = Open<frm수불현황>(1403);
    ASSERT_NE(s, nullptr);
  }
  void Opening(const QString& party, qint64 debit, qint64 credit = 0) {
    gCompanyDb->Execute("insert into 거래처원장 (날짜, 거래처명, 적요, 차변, 대변) values ('1900-01-01', ?, '기초잔액', ?, ?)",
                        {party, debit, credit});
  }
  void Click(rButton* b) { QTest::mouseClick(b->isButton1(), Qt::LeftButton); }
  void WaitForList() {
    QElapsedTimer t;
    t.start();
    while (s->Running() && t.elapsed() < testing_support::kPatienceMs) QTest::qWait(5);
    ASSERT_FALSE(s->Running());
  }
  void Search() {
    Click(s->버튼배열[0]);
    WaitForList();
  }
  // Name: columns 2 to 7 of the party's row; "absent" when the party is not listed.
  QString Line(const QString& party) const {
    for (int r = 1; r <= s->sp->MaxRows(); ++r)
      if (s->sp->GetText(1, r) == party) return Row(*s->sp, r, 2, 7).join("|");
    return "absent";
  }
  QStringList Parties() const {
    QStringList p;
    for (int r = 1; r <= s->sp->MaxRows(); ++r) p << s->sp->GetText(1, r);
    return p;
  }
  void ChooseKind(int option) {
    QTest::mouseClick((*s->조회구분)[option], Qt::LeftButton);
    WaitForList();
  }

  frm수불현황* s = nullptr;
};

TEST_P(Status, ThePartsExampleWithAndWithoutTheBalanceBroughtForward) {
  Opening("가나상사", 100000);
  Trip("2015-03-10", "가나상사", "한빛주선", "서울12가3456", 50000, 0);
  Trip("2024-05-10", "가나상사", "", "", 30000, 0);
  Money("2024-05-20", 0, "가나상사", 20000);
  // The forwarder: purchases of 70,000 less a commission of 0, paid 50,000.
  Trip("2024-05-11", "다라상사", "한빛주선", "경기99나1234", 0, 70000);
  Money("2024-05-25", 1, "한빛주선", 50000);

  EXPECT_EQ(s->Caption(), "매출/매입현황");
  EXPECT_TRUE(s->전기이월체크->isChecked());
  EXPECT_FALSE(s->chk금액있는업체->isChecked());
  EXPECT_TRUE(s->업체구분->Value(0));
  EXPECT_EQ(s->sp->GetText(7, 0), "정산잔액");
  Search();
  EXPECT_EQ(Parties(), (QStringList{"가나상사", "다라상사", "한빛주선"}));
  EXPECT_EQ(Line("가나상사"), "150,000|30,000|20,000|0|0|160,000");
  EXPECT_EQ(Line("한빛주선"), "0|0|0|70,000|50,000|-20,000");
  EXPECT_EQ(Line("다라상사"), "0|0|0|0|0|0");
  EXPECT_EQ(Row(*s->spb, 1, 1, 8), (QStringList{"", "150,000", "30,000", "20,000", "70,000", "50,000", "140,000", ""}));

  // Unchecked: the balance leaves the brought-forward amount out, which column 2 still shows.
  QTest::mouseClick(s->전기이월체크, Qt::LeftButton);
  EXPECT_FALSE(s->sp->ColHidden(2));
  EXPECT_EQ(s->sp->MaxRows(), 0);
  EXPECT_EQ(Row(*s->spb, 1, 1, 8).join(""), "");
  Search();
  EXPECT_EQ(Line("가나상사"), "150,000|30,000|20,000|0|0|10,000");
  QTest::mouseClick(s->전기이월체크, Qt::LeftButton);
  EXPECT_TRUE(s->sp->ColHidden(2));
  EXPECT_TRUE(s->spb->ColHidden(2));
  EXPECT_EQ(s->sp->MaxRows(), 0);

  // The amount filter leaves out a party with nothing brought forward and a zero balance.
  s->chk금액있는업체->setChecked(true);
  Search();
  EXPECT_EQ(Parties(), (QStringList{"가나상사", "한빛주선"}));
}

TEST_P(Status, TheOpeningRowsAndThe2009LowerBound) {
  Opening("가나상사", 100000, 10000);
  Trip("2008-12-31", "가나상사", "", "", 7000, 0);
  Trip("2009-01-01", "가나상사", "", "", 5000, 0);
  Trip("2024-05-03", "가나상사", "", "", 1000, 0, 0, 200);  // the storage fee lowers the sales
  Search();
  EXPECT_EQ(Line("가나상사"), "95,000|800|0|0|0|95,800");
  // The totals row leaves its sums of 0 empty.
  EXPECT_EQ(Row(*s->spb, 1, 2, 7).join("|"), "95,000|800||||95,800");

  // A period reaching back before 2009 sums those rows; what comes before it is the opening alone.
  SetPeriod(s, QDate(2008, 12, 1), QDate(2024, 5, 31));
  Search();
  EXPECT_EQ(Line("가나상사"), "90,000|12,800|0|0|0|102,800");
  // A party with opening amounts only still gets its row.
  Opening("다라상사", 0, 3000);
  SetPeriod(s, QDate(2024, 5, 1), QDate(2024, 5, 31));
  Search();
  EXPECT_EQ(Line("다라상사"), "-3,000|0|0|0|0|-3,000");
}

TEST_P(Status, MonthAndYearKindsCompareByThePrefixOfTheDate) {
  for (const char* date : {"2023-12-31", "2024-02-29", "2024-03-01", "2024-03-14", "2024-04-30", "2024-05-01"})
    Trip(QString::fromUtf8(date), "가나상사", "", "", 1000, 0);
  struct Case {
    int kind;
    const char* displayFormat;
    const char* line;
  } cases[] = {
      {0, "yyyy-MM-dd", "4,000|0|0|0|0|4,000"},  // up to 03-14; nothing from 03-15 to 04-02
      {1, "yyyy-MM", "2,000|3,000|0|0|0|5,000"},   // up to February; March and April whole
      {2, "yyyy", "1,000|5,000|0|0|0|6,000"},      // up to 2023; all of 2024
  };
  for (const Case& c : cases) {
    ChooseKind(c.kind);
    EXPECT_EQ(s->fndEday[0]->edit()->displayFormat(), c.displayFormat);
    SetPeriod(s, QDate(2024, 3, 15), QDate(2024, 4, 2));
    Search();
    EXPECT_EQ(Line("가나상사"), c.line) << c.kind;
  }
  // Right after a kind is chosen: the month kind takes the current month, the year kind today.
  ChooseKind(1);
  EXPECT_EQ(s->fndEday[0]->Value(), QDate(2024, 5, 1));
  EXPECT_EQ(Line("가나상사"), "5,000|1,000|0|0|0|6,000");
}

TEST_P(Status, ThePartyKindsAndOneParty) {
  Trip("2024-05-10", "가나상사", "한빛주선", "경기99나1234", 30000, 20000, 2000);
  Trip("2024-05-11", "다라상사", "", "서울12가3456", 10000, 8000);
  struct Case {
    int option;
    QStringList parties;
  } cases[] = {
      {0, {"가나상사", "다라상사", "서울12가3456", "한빛주선"}},
      {1, {"가나상사", "다라상사"}},
      {2, {"한빛주선"}},
      {3, {"서울12가3456"}},
      {4, {}},  // the other vehicle carried for the forwarder: the purchase is the forwarder's
  };
  for (const Case& c : cases) {
    QTest::mouseClick((*s->업체구분)[c.option], Qt::LeftButton);
    WaitForList();
    EXPECT_EQ(Parties(), c.parties) << c.option;
  }
  QTest::mouseClick((*s->업체구분)[0], Qt::LeftButton);
  WaitForList();
  EXPECT_EQ(Line("한빛주선"), "0|0|0|18,000|0|-18,000");
  EXPECT_EQ(Line("서울12가3456"), "0|0|0|8,000|0|-8,000");
  s->업체명->SetText("한빛주선");
  HideSearchList(s->lstCode);
  Search();
  EXPECT_EQ(Parties(), QStringList{"한빛주선"});
}

TEST_P(Status, TheSearchLeavesTheWindowFreeAndCannotRunTwice) {
  Trip("2024-05-10", "가나상사", "", "", 30000, 0);
  Click(s->버튼배열[0]);
  // The click returned before the database answered: the list waits, and the inputs that would start
  // another search or empty the list wait with it.
  ASSERT_TRUE(s->Running());
  EXPECT_EQ(s->sp->MaxRows(), 0);
  EXPECT_FALSE(s->버튼배열[0]->Enabled());
  EXPECT_FALSE(s->전기이월체크->isEnabled());
  EXPECT_FALSE((*s->업체구분)[1]->isEnabled());
  s->LoadReceiptsPaymentsStatus();  // a second start while it runs does nothing
  WaitForList();
  EXPECT_EQ(Parties(), QStringList{"가나상사"});
  EXPECT_TRUE(s->sp->ReDraw());
  EXPECT_TRUE(s->버튼배열[0]->Enabled());

  // A failed search reports the database's error and leaves the list drawn and the screen usable.
  gCompanyDb->Execute("drop view 거래처수불기초");
  Search();
  EXPECT_TRUE(dialogs->LastText().startsWith("에러번호 : ")) << dialogs->LastText().toStdString();
  EXPECT_TRUE(s->sp->ReDraw());
  EXPECT_TRUE(s->버튼배열[0]->Enabled());

  // Closing the screen while its search runs drops the answer.
  Click(s->버튼배열[0]);
  Click(s->버튼배열[3]);
  QTest::qWait(500);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui::Forms::FindLoaded<frm수불현황>(), nullptr);
}

TEST_P(Status, DoubleClickOpensThePartysTransportViewOverTheWidenedPeriod) {
  Trip("2024-02-10", "가나상사", "한빛주선", "경기99나1234", 30000, 20000);
  Trip("2024-02-11", "다라상사", "", "서울12가3456", 10000, 8000);
  Money("2024-02-12", 0, "미등록손님", 1000);  // registered nowhere: never listed
  ChooseKind(1);
  SetPeriod(s, QDate(2024, 2, 10), QDate(2024, 2, 10));
  Search();
  struct Case {
    const char* party;
    const char* caption;
  } cases[] = {
      {"가나상사", "거래처운송내역"},
      {"한빛주선", "주선사운송내역"},
      {"서울12가3456", "등록차량운송내역"},
  };
  for (const Case& c : cases) {
    int row = 0;
    for (int r = 1; r <= s->sp->MaxRows(); ++r)
      if (s->sp->GetText(1, r) == QString::fromUtf8(c.party)) row = r;
    ASSERT_GT(row, 0) << c.party;
    ASSERT_TRUE(testing_support::DoubleClickCell(*s->sp, 3, row));
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<frm운송현황*>(FrontScreen());
    ASSERT_NE(view, nullptr) << c.party;
    EXPECT_EQ(view->Caption(), c.caption);
    EXPECT_EQ(view->compname->Text(), c.party);
    EXPECT_EQ(view->fndEday[0]->Value(), QDate(2024, 2, 1));
    EXPECT_EQ(view->fndEday[1]->Value(), QDate(2024, 2, 29));
    EXPECT_GE(view->sp->MaxRows(), 1) << c.party;
    EXPECT_EQ(shell::TransportHolder(view->Caption()).data(), view);
    main->CommandBars_Execute(1403);
    EXPECT_EQ(FrontScreen(), s);
  }
  // The year kind: from the first of January to the last of December.
  ChooseKind(2);
  SetPeriod(s, QDate(2023, 7, 1), QDate(2024, 2, 1));
  Search();
  ASSERT_GT(s->sp->MaxRows(), 0);
  ASSERT_TRUE(testing_support::DoubleClickCell(*s->sp, 1, 1));
  auto* view = dynamic_cast<frm운송현황*>(FrontScreen());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->fndEday[0]->Value(), QDate(2023, 1, 1));
  EXPECT_EQ(view->fndEday[1]->Value(), QDate(2024, 12, 31));

  // The header row, or a name registered nowhere.
  main->CommandBars_Execute(1403);
  dialogs->shown.clear();
  s->OpenPartyTransportStatus(0);
  EXPECT_EQ(dialogs->Texts(), QStringList{"등록되지 않은 거래처입니다."});
  EXPECT_EQ(FrontScreen(), s);
}

INSTANTIATE_TEST_SUITE_P(Engines, Status,
                         ::testing::Values(testing_support::TestEngine::SQLite, testing_support::TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
