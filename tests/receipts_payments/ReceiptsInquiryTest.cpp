// The period report frame and the receipts and payments inquiry (command 1402), opened through the main
// window: the period and month list it opens with, the month pick, the name list under the party box,
// the layout, the inquiry's kinds and party rule with its totals, the print and the export.
#include <QDir>
#include <QFile>
#include <QTest>

#include "ReportFixture.h"
#include "platform/print/GridPrint.h"
#include "receipts_payments/frm거래대금조회.h"
#include "support/PrintedTexts.h"
#include "support/Typing.h"

using namespace report_test;
using testing_support::PrintedTexts;

namespace {

class Inquiry : public ReportScreens {
 protected:
  void SetUp() override {
    ReportScreens::SetUp();
    if (IsSkipped()) return;
    Client("대한상사", 0);
    Client("O'Neil 상사", 0);
    Vehicle("서울12가3456", 0);
    Money("2024-04-30", 0, "대한상사", 999, "지난달");
    Money("2024-05-02", 0, "대한상사", 110000, "운송료");
    Money("2024-05-03", 1, "서울12가3456", 50000, "기사 지급");
    Money("2024-05-04", 0, "O'Neil 상사", 30000, "선입금");
    Money("2024-05-05", 0, "서울12가3456", 7000, "환불");
    Money("2024-05-06", 1, "현금손님", 3000, "잡비");
    Money("2024-05-31", 0, "현금손님", 2000, "말일");
    s = Open<frm거래대금조회>(1402);
    ASSERT_NE(s, nullptr);
  }
  void Click(rButton* b) { QTest::mouseClick(b->isButton1(), Qt::LeftButton); }
  void Search() { Click(s->버튼배열[0]); }
  QStringList Memos() const {
    QStringList m;
    for (int r = 1; r <= s->sp->MaxRows(); ++r) m << s->sp->GetText(6, r);
    return m;
  }
  void TypeName(const QString& text) {
    QLineEdit* box = s->업체명->MyText1;
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    testing_support::TypeText(box, text);
    HideSearchList(s->lstCode);
  }

  frm거래대금조회* s = nullptr;
};

TEST_P(Inquiry, OpensOnTheWholeMonthWithTwentyFiveMonthsAndPicksALeapFebruary) {
  EXPECT_EQ(s->Caption(), "거래대금조회");
  EXPECT_EQ(s->fndEday[0]->Value(), QDate(2024, 5, 1));
  EXPECT_EQ(s->fndEday[1]->Value(), QDate(2024, 5, 31));
  ASSERT_EQ(s->배차월->count(), 25);
  EXPECT_EQ(s->배차월->itemText(0), "2023-05");
  EXPECT_EQ(s->배차월->itemText(24), "2025-05");
  EXPECT_EQ(s->배차월->currentText(), "2024-05");
  EXPECT_TRUE(s->조회구분->Value(0));
  EXPECT_EQ(s->sp->MaxRows(), 0);  // no search until asked

  s->배차월->setCurrentText("2024-02");
  EXPECT_EQ(s->fndEday[0]->Value(), QDate(2024, 2, 1));
  EXPECT_EQ(s->fndEday[1]->Value(), QDate(2024, 2, 29));
  EXPECT_EQ(s->sp->MaxRows(), 0);
  s->배차월->setCurrentText("2025-02");
  EXPECT_EQ(s->fndEday[1]->Value(), QDate(2025, 2, 28));

  // A second command brings the same screen to the front with what it holds.
  main->CommandBars_Execute(1402);
  EXPECT_EQ(FrontScreen(), s);
  EXPECT_EQ(s->fndEday[0]->Value(), QDate(2025, 2, 1));
}

TEST_P(Inquiry, ListsEachKindAndPartyWithThePartyRuleAndTotals) {
  Search();
  ASSERT_EQ(Memos(), (QStringList{"운송료", "기사 지급", "선입금", "환불", "잡비", "말일"}));
  EXPECT_EQ(Row(*s->sp, 1), (QStringList{"2024-05-02", "대한상사", "", "110,000", "", "운송료"}));
  EXPECT_EQ(Row(*s->sp, 2), (QStringList{"2024-05-03", "", "서울12가3456", "", "50,000", "기사 지급"}));
  // A receipt naming only a vehicle shows no party; a party registered nowhere shows as stored.
  EXPECT_EQ(Row(*s->sp, 4, 1, 3), (QStringList{"2024-05-05", "", ""}));
  EXPECT_EQ(Row(*s->sp, 5, 2, 3), (QStringList{"", "현금손님"}));
  EXPECT_EQ(Row(*s->sp, 6, 2, 3), (QStringList{"현금손님", ""}));
  EXPECT_EQ(Row(*s->spb, 1, 4, 5), (QStringList{"149,000", "53,000"}));

  QTest::mouseClick((*s->조회구분)[1], Qt::LeftButton);  // 입금: the option searches at once
  EXPECT_EQ(Memos(), (QStringList{"운송료", "선입금", "환불", "말일"}));
  EXPECT_EQ(Row(*s->spb, 1, 4, 5), (QStringList{"149,000", ""}));
  QTest::mouseClick((*s->조회구분)[2], Qt::LeftButton);
  EXPECT_EQ(Memos(), (QStringList{"기사 지급", "잡비"}));
  QTest::mouseClick((*s->조회구분)[0], Qt::LeftButton);

  struct Case {
    const char* name;
    QStringList memos;
  } cases[] = {
      {"서울12가3456", {"기사 지급", "환불"}},
      {"O'Neil 상사", {"선입금"}},  // a quote is a character of the name
      {"대한", {}},                 // the filter is exact
      {"현금손님", {}},             // neither a client nor a vehicle
  };
  for (const Case& c : cases) {
    TypeName(QString::fromUtf8(c.name));
    ASSERT_EQ(s->업체명->TextVal(), QString::fromUtf8(c.name));
    Search();
    EXPECT_EQ(Memos(), c.memos) << c.name;
  }
  EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->Texts().join(" | ").toStdString();
}

TEST_P(Inquiry, TheNameListUnderThePartyBox) {
  QLineEdit* box = s->업체명->MyText1;
  box->setFocus();
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_TRUE(s->lstCode->isVisible());
  QStringList all;
  for (int i = 0; i < s->lstCode->count(); ++i) all << s->lstCode->item(i)->text();
  EXPECT_EQ(all, (QStringList{"O'Neil 상사", "대한상사", "서울12가3456", "한빛상사"}));  // 한빛상사: the company's own

  // Vehicle numbers match anywhere, client names from their start.
  testing_support::TypeText(box, "12");
  ASSERT_TRUE(s->lstCode->isVisible());
  EXPECT_EQ(s->lstCode->count(), 1);
  QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box, Qt::Key_Down);  // stays on the last row
  EXPECT_EQ(s->lstCode->currentRow(), 0);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_FALSE(s->lstCode->isVisible());
  EXPECT_EQ(s->업체명->Text(), "12");

  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_TRUE(s->lstCode->isVisible());
  QTest::keyClick(box, Qt::Key_Return);  // no row chosen: the first
  EXPECT_FALSE(s->lstCode->isVisible());
  EXPECT_EQ(s->업체명->Text(), "O'Neil 상사");
  EXPECT_NE(QApplication::focusWidget(), box);  // Enter moved on

  // Enter while the list is hidden does nothing.
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(s->업체명->Text(), "O'Neil 상사");
  EXPECT_EQ(s->sp->MaxRows(), 0);
}

TEST_P(Inquiry, TheLastColumnTakesTheSpareWidthAndTheTotalsFollowTheList) {
  Search();
  const int before = s->sp->ColWidth(6);
  const int listBefore = s->sp->width();
  main->resize(main->width() + 200, main->height());
  QCoreApplication::processEvents();
  main->RelayoutScreens();
  const int grown = s->sp->width() - listBefore;
  ASSERT_GT(grown, 100);
  EXPECT_NEAR(s->sp->ColWidth(6) - before, ui::Twips(grown), 15);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(s->spb->ColWidth(c), s->sp->ColWidth(c)) << c;
  EXPECT_EQ(s->spb->y(), s->sp->y() + s->sp->height());

  // A column wider than the window: the list scrolls sideways, and the totals with it.
  s->sp->SetColWidthUnits(2, 250);
  emit s->sp->ColWidthChange(2, 2);
  EXPECT_EQ(s->spb->ColWidth(2), s->sp->ColWidth(2));
  EXPECT_EQ(s->spb->GetText(4, 1), "149,000");  // the sums stay
  s->sp->SetLeftCol(3);
  QCoreApplication::processEvents();
  EXPECT_GT(s->sp->LeftCol(), 1);
  EXPECT_EQ(s->spb->LeftCol(), s->sp->LeftCol());
}

TEST_P(Inquiry, PrintsTheTitleBlockAndTheTotalsRow) {
  Click(s->버튼배열[1]);
  EXPECT_EQ(dialogs->LastText(), "인쇄할 자료가 없습니다.");

  Search();
  auto recording = print::Printer::Recording();
  QString header;
  double memoWidth = 0;
  WhileModal([&] {
    auto* p = ui::Forms::FindLoaded<pop인쇄미리보기>();
    ASSERT_NE(p, nullptr);
    header = gPrintGrid->Print().header;
    memoWidth = gPrintGrid->ColWidthUnits(6);
    print::PrintSheet(*gPrintGrid, *recording);
    p->Unload();
  });
  Click(s->버튼배열[1]);
  EXPECT_EQ(header,
            "/c/fn\"굴림체\"/fz\"20\"/n/n/n/n/n/c/fb0거래대금조회/fz\"12\"/n/c====================================/n/c"
            "(2024-05-01 - 2024-05-31)/n/n/l2024.05.31    ");
  EXPECT_DOUBLE_EQ(memoWidth, 10);
  const QStringList texts = PrintedTexts(*recording);
  EXPECT_TRUE(texts.contains("거래대금조회")) << texts.join("|").toStdString();
  EXPECT_TRUE(texts.contains("(2024-05-01 - 2024-05-31)"));
  EXPECT_TRUE(texts.contains("2024.05.31    "));
  EXPECT_TRUE(texts.contains("합  계"));
  EXPECT_TRUE(texts.contains("149,000"));
  EXPECT_EQ(s->sp->MaxRows(), 6);  // the list itself is not touched
}

TEST_P(Inquiry, ExportsUnderTheTitleWordAndThePeriod) {
  Search();
  SetPeriod(s, QDate(2024, 1, 1), QDate(2024, 12, 31));
  dialogs->inputAnswers = {""};
  Click(s->버튼배열[2]);
  ASSERT_FALSE(dialogs->shown.isEmpty());
  EXPECT_TRUE(dialogs->shown.last().text.contains("거래대금조회_20240101~20241231.csv")) << dialogs->LastText().toStdString();
  EXPECT_EQ(dialogs->shown.last().title, "엑셀저장");

  dialogs->inputAnswers = {"거래대금조회_20240101~20241231"};
  Click(s->버튼배열[2]);
  EXPECT_EQ(dialogs->LastText(), "엑셀화일을 만들었습니다.");
  QFile csv(QDir(home.path()).filePath("excel/거래대금조회_20240101~20241231.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.contains("O'Neil 상사"));
  EXPECT_TRUE(text.contains("\"110,000\""));

  // Without the right to print nothing is asked.
  gCompanyDb->Execute("update 메뉴권한설정 set 출력 = 0 where 메뉴아이디 = 'frm거래대금조회'");
  const int shown = dialogs->shown.size();
  Click(s->버튼배열[2]);
  Click(s->버튼배열[1]);
  EXPECT_EQ(dialogs->shown.size(), shown);
}

TEST_P(Inquiry, CloseUnloadsAndTheNextCommandStartsAfresh) {
  Search();
  Click(s->버튼배열[3]);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui::Forms::FindLoaded<frm거래대금조회>(), nullptr);
  s = Open<frm거래대금조회>(1402);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->sp->MaxRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Inquiry,
                         ::testing::Values(testing_support::TestEngine::SQLite, testing_support::TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
