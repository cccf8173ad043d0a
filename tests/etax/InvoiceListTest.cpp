// The electronic tax-invoice screen as command 1302 opens it: the period's invoices with their hidden
// values and row marks, the totals, the live states asked of the service ten at a time, the select-all
// box and the ticks, the balance, the print view and the name search.
#include <QDateEdit>

#include "EtaxScreenFixture.h"
#include "etax/popWeb.h"
#include "shell/SearchList.h"

using testing_support::EngineName;
using testing_support::TestEngine;
using testing_support::WhenShown;
namespace col = etax_col;

namespace {

// The marks the screen paints: pink for an unregistered row, grey text on a row without a box, the
// ticked colour across a ticked row, pale blue and blue for the state column, and red or teal
// state text.
const QColor kPink(255, 224, 224), kGrey(195, 195, 195), kRed(255, 0, 0), kTeal(0, 128, 128), kBlue(0, 0, 255),
    kPaleBlue(224, 240, 255), kTicked(255, 224, 128);

// INSTANTIATE_TEST_SUITE_P at the end runs each test once on SQLite and once on PostgreSQL.
class InvoiceList : public etax_test::EtaxScreenFixture {};

TEST_P(InvoiceList, APeriodsInvoicesWithTheirHiddenValuesMarksAndTotals) {
  // Four invoices fall inside the default period of 1 to 15 March. The 29 February and 16 March
  // ones test both edges of the period.
  const int unregistered = Invoice({{"eday", "240305"}});
  const int registered = Invoice({{"eday", "240312"},
                                  {"rightCompname", "한결운수"},
                                  {"stotal", 1234500},
                                  {"svat", 123450},
                                  {"spart", "영수"},
                                  {"바로빌코드", "VRT2024031209053301"},
                                  {"연동일자", "2024-03-12 09:05:33"}});
  // A null QVariant writes NULL, not an empty string, for the address and the contact.
  const int noMail = Invoice({{"eday", "240312"}, {"담당이메일", QVariant()}, {"계산서담당", QVariant()}});
  const int purchase = Invoice({{"eday", "240310"}, {"gubun", "매입"}});
  Invoice({{"eday", "240229"}});  // before the period
  Invoice({{"eday", "240316"}});  // after it

  frm전자세금계산서* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "전자세금계산서");
  EXPECT_EQ(w->fndEday[0]->Value(), QDate(2024, 3, 1));
  EXPECT_EQ(w->fndEday[1]->Value(), QDate(2024, 3, 15));
  grid::Spread& sp = *w->sp;
  EXPECT_EQ(sp.MaxCols(), 58);
  // Four rows: 240229 and 240316 fall outside the period.
  ASSERT_EQ(sp.MaxRows(), 4);
  // Newest date first, one date's invoices in the order they were written.
  EXPECT_EQ(RowOf(w, registered), 1);
  EXPECT_EQ(RowOf(w, noMail), 2);
  EXPECT_EQ(RowOf(w, purchase), 3);
  EXPECT_EQ(RowOf(w, unregistered), 4);

  QStringList shown;
  // Columns 2 to 13 are the visible ones. "240312" becomes "2024-03-12", the total is 1,234,500 +
  // 123,450 = 1,357,950, the link time is cut to "03-12 09:05", and the state is empty because no
  // member is set.
  for (int c = 2; c <= 13; ++c) shown << sp.GetText(c, 1);
  EXPECT_EQ(shown, QStringList({"2024-03-12", "한결운수", "한결운수", "123-45-67890", "이담당", "tax@daesung.kr", "운송료",
                                "1,234,500", "123,450", "1,357,950", "03-12 09:05", ""}));
  EXPECT_EQ(sp.GetText(col::영수청구, 1), "영수");
  EXPECT_EQ(sp.GetText(col::받는자사업자번호, 1), "123-45-67890");
  EXPECT_EQ(sp.GetText(col::공급자명, 1), "한빛물류");
  // The hidden columns keep raw values: price1 is "150000" without the separators the visible
  // amounts get.
  EXPECT_EQ(sp.GetText(col::price1, 1), "150000");
  EXPECT_EQ(sp.GetText(col::Item1 + 1, 1), "");
  EXPECT_EQ(sp.GetText(col::Num, 1), QString::number(registered));
  EXPECT_EQ(sp.GetText(col::등록번호, 1), "VRT2024031209053301");
  // 45 columns, 14 through 58, are hidden.
  for (int c = 14; c <= 58; ++c) EXPECT_TRUE(sp.ColHidden(c)) << c;

  // Registered: no mark. Unregistered: pink. Without an address, or a purchase invoice: grey, no box.
  EXPECT_TRUE(HasCheckBox(w, 1));
  // A registered row stays white except for the state column, which is pale blue with blue text.
  EXPECT_EQ(sp.Format(3, 1).backColor, QColor(Qt::white));
  EXPECT_EQ(sp.Format(col::발행상태, 1).backColor, kPaleBlue);
  EXPECT_EQ(sp.Format(col::발행상태, 1).foreColor, kBlue);
  EXPECT_TRUE(HasCheckBox(w, 4));
  // Columns 1, 3, 13 and 58 sample the first, a middle, the last visible and the last hidden
  // column.
  for (int c : {1, 3, 13, 58}) EXPECT_EQ(sp.Format(c, 4).backColor, kPink) << c;
  // Row 2 has no address and row 3 is a purchase. Both are unregistered, so grey wins over pink.
  for (int row : {2, 3}) {
    EXPECT_FALSE(HasCheckBox(w, row));
    EXPECT_TRUE(sp.Format(col::선택, row).lock);
    EXPECT_EQ(sp.GetText(col::선택, row), "");
    for (int c : {1, 3, 13, 58}) EXPECT_EQ(sp.Format(c, row).foreColor, kGrey) << row << " " << c;
    EXPECT_NE(sp.Format(3, row).backColor, kPink) << "grey rows are not pink even when unregistered";
  }
  // Supply, tax and total of the four invoices, in the totals row under the list.
  EXPECT_EQ(w->spb->Value(9, 1), "1684500");
  EXPECT_EQ(w->spb->Value(10, 1), "168450");
  EXPECT_EQ(w->spb->Value(11, 1), "1852950");
  // Not a member: neither the service nor a message.
  EXPECT_TRUE(service.Calls().isEmpty());
  EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_P(InvoiceList, TheLinkStartDateBoundsThePeriodAndTheNameNarrowsIt) {
  gCentralDb->Execute("update 거래처 set 연동개시일자 = '2024-03-08' where 회사아이디 = 'c1'");
  // The 7th falls before the link start date and is dropped. The 8th is kept because the bound is
  // inclusive.
  Invoice({{"eday", "240307"}});
  const int kept = Invoice({{"eday", "240308"}});
  const int other = Invoice({{"eday", "240309"}, {"rightCompname", "O'Neil 상회"}});
  frm전자세금계산서* w = Open();
  ASSERT_NE(w, nullptr);
  // The 1 March start is raised to 8 March, which leaves the 8th and the 9th: two rows.
  EXPECT_EQ(w->fndEday[0]->Value(), QDate(2024, 3, 8)) << "raised to the link start date";
  EXPECT_EQ(w->sp->MaxRows(), 2);

  // A start on or after the link start date stays; the name box narrows to the buyers containing it.
  w->fndEday[0]->SetValue(QDate(2024, 3, 9));
  // "대성" matches the default buyer of the 8th invoice, but the start of the 9th excludes that
  // invoice, so both conditions together leave no row.
  Type(w->검색거래처, "대성");
  HideSearchList(w->lstCode);
  ClickButton(w, 4);
  EXPECT_EQ(w->fndEday[0]->Value(), QDate(2024, 3, 9));
  EXPECT_EQ(w->sp->MaxRows(), 0);
  // An earlier start is raised again on each search, not only when the screen opens.
  w->fndEday[0]->SetValue(QDate(2024, 3, 1));
  ClickButton(w, 4);
  EXPECT_EQ(w->fndEday[0]->Value(), QDate(2024, 3, 8));
  ASSERT_EQ(w->sp->MaxRows(), 1);
  EXPECT_EQ(RowOf(w, kept), 1);
  // A quote in the typed text still finds the buyer whose name holds it, and no message is shown.
  Type(w->검색거래처, "'Neil");
  HideSearchList(w->lstCode);
  ClickButton(w, 4);
  ASSERT_EQ(w->sp->MaxRows(), 1);
  EXPECT_EQ(RowOf(w, other), 1);
  EXPECT_TRUE(dialogs->shown.isEmpty());

  // A link start date that is not ten characters long leaves the period alone.
  gCentralDb->Execute("update 거래처 set 연동개시일자 = '2024-3-8' where 회사아이디 = 'c1'");
  w->Unload();
  // Deferred deletions are flushed so the unloaded form is gone before Open looks for a loaded
  // one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w = Open();
  EXPECT_EQ(w->LinkStartDate(), "2024-3-8");
  EXPECT_EQ(w->fndEday[0]->Value(), QDate(2024, 3, 1));
  // All three invoices, the 7th through the 9th, because the start stays at 1 March.
  EXPECT_EQ(w->sp->MaxRows(), 3);
}

TEST_P(InvoiceList, StatesAreAskedTenKeysAtATimeEachCallWithItsOwnKeys) {
  Member();
  service.Answer("GetBalanceCostAmount", "0");
  QMap<QString, QPair<int, int>> states;
  // Keys K01 to K23 are zero-padded to two digits. The service reports 3011 for each, which the
  // state column shows as "발행완료".
  for (int i = 1; i <= 23; ++i) states.insert(QString("K%1").arg(i, 2, 10, QChar('0')), {0, 3011});
  States(states);
  frm전자세금계산서* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->txtMoney2->Text(), "0") << "a zero balance is shown as 0";

  // Each case gives the invoices with a key, those without, and the sizes of the state requests
  // expected. For example, 23 keys give 10, 10, 3, keyless rows are never asked about, and no key
  // means no call.
  const struct {
    int keyed, keyless;
    QList<int> batches;
  } cases[] = {{10, 0, {10}}, {23, 0, {10, 10, 3}}, {10, 3, {10}}, {0, 2, {}}, {1, 0, {1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 keyed, %2 without a key").arg(c.keyed).arg(c.keyless).toStdString());
    // Each case starts from an empty table. The screen stays open, and button 4 reads the list
    // again.
    gCompanyDb->Execute("delete from 세금계산서");
    QStringList keys;
    for (int i = 1; i <= c.keyed; ++i) {
      keys << QString("K%1").arg(i, 2, 10, QChar('0'));
      Invoice({{"바로빌코드", keys.last()}});
    }
    for (int i = 0; i < c.keyless; ++i) Invoice();
    // Only the requests made by this search are counted.
    const int before = StateRequests().size();
    ClickButton(w, 4);
    const QList<QStringList> asked = StateRequests().mid(before);
    QList<int> sizes;
    QStringList all;
    for (const QStringList& a : asked) {
      sizes << int(a.size());
      all += a;
    }
    EXPECT_EQ(sizes, c.batches);
    EXPECT_EQ(all, keys) << "every key once, in the list's order";
    // All invoices share one date, so they keep their write order: the keyed rows come first, as
    // rows 1 to keyed.
    for (int r = 1; r <= w->sp->MaxRows(); ++r)
      EXPECT_EQ(w->sp->GetText(col::발행상태, r), r <= c.keyed ? "발행완료" : "") << r;
  }
  EXPECT_TRUE(dialogs->shown.isEmpty());

  // An answer shorter than the keys asked fills what it holds; the list stands, without a message.
  gCompanyDb->Execute("delete from 세금계산서");
  for (const char* k : {"K01", "K02", "K03"}) Invoice({{"바로빌코드", k}});
  // With the answer cut to two entries, only K01 and K02 come back: row 2 is filled and row 3
  // stays empty.
  States(states, 2);
  ClickButton(w, 4);
  EXPECT_EQ(w->sp->GetText(col::발행상태, 2), "발행완료");
  EXPECT_EQ(w->sp->GetText(col::발행상태, 3), "");
  EXPECT_TRUE(dialogs->shown.isEmpty());
  EXPECT_TRUE(w->sp->hasFocus());

  // A fault of the state request ends the load through the error rule; the rows stay.
  service.Fault("GetTaxInvoiceStates", "상태 조회 불가");
  ClickButton(w, 4);
  EXPECT_EQ(dialogs->LastText(), "에러번호 : -2147221504\r\n에러내용 : 상태 조회 불가");
  EXPECT_EQ(w->sp->MaxRows(), 3);
  // A second search runs: the first one is over.
  dialogs->shown.clear();
  States(states);
  ClickButton(w, 4);
  EXPECT_EQ(w->sp->GetText(col::발행상태, 3), "발행완료");
}

TEST_P(InvoiceList, TheTransmissionStateComesFirstThenTheHandWrittenMarkThenTheServiceState) {
  Member();
  service.Answer("GetBalanceCostAmount", "15000");
  // Transmission states 4 and 5 give red text and 3 blue text, whatever the service state. The key
  // "수기작성" gives teal. Otherwise the service state's text applies. Only rows in neither of the
  // first two groups keep a box.
  const struct {
    const char* key;
    int nts, state;
    const char* text;
    QColor colour;  // invalid: the column's own blue
    bool box;
  } cases[] = {
      {"A1", 4, 3011, "국세청 전송완료", kRed, false}, {"A2", 5, 3011, "국세청 전송실패", kRed, false},
      {"A3", 3, 3011, "국세청 전송중", {}, false},     {"수기작성", 0, 3011, "바로빌 직접작성", kTeal, false},
      {"A5", 0, 3011, "발행완료", {}, true},          {"A6", 0, 9999, "", {}, true},
      {"A7", 0, 2010, "미개봉", {}, true},            {"A8", 0, 5031, "발행취소", {}, true},
  };
  QMap<QString, QPair<int, int>> states;
  for (const auto& c : cases) {
    states.insert(c.key, {c.nts, c.state});
    // One date for all, so row i shows case i.
    Invoice({{"바로빌코드", c.key}});
  }
  // A row without an address still gets its state.
  Invoice({{"바로빌코드", "A9"}, {"담당이메일", ""}});
  // State 3033 shows "발행후 자체취소" and leaves the row without a box, as checked after the loop.
  states.insert("A9", {0, 3033});
  States(states);
  frm전자세금계산서* w = Open();
  ASSERT_NE(w, nullptr);
  // The balance is shown with a separator.
  EXPECT_EQ(w->txtMoney2->Text(), "15,000");
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ++row;
    EXPECT_EQ(w->sp->GetText(col::발행상태, row), c.text);
    EXPECT_EQ(w->sp->Format(col::발행상태, row).foreColor, c.colour.isValid() ? c.colour : kBlue);
    EXPECT_EQ(w->sp->Format(col::발생일자, row).foreColor, kBlue) << "only the state cell takes the colour";
    EXPECT_EQ(HasCheckBox(w, row), c.box);
  }
  EXPECT_EQ(w->sp->GetText(col::발행상태, 9), "발행후 자체취소");
  testing_support::KeepScreenshot(main, "etax-invoice-screen.png");
  EXPECT_FALSE(HasCheckBox(w, 9));

  const QMap<QString, QString> texts = {{"2012", "승인완료"},       {"3040", "발행취소중"}, {"3042", "취소거부"},
                                        {"4012", "승인거부"},       {"5013", "자체취소"},   {"5041", "발행취소"},
                                        {"1000", ""},             {"", ""}};
  // Codes that no row shows are checked directly. The unknown "1000" and the empty code both give
  // empty text.
  for (auto it = texts.begin(); it != texts.end(); ++it)
    EXPECT_EQ(frm전자세금계산서::BaroStateText(it.key()), it.value()) << it.key().toStdString();

  // Registered means a state above 1000.
  service.AnswerXml("GetTaxInvoiceStates", "<TaxInvoiceState><BaroBillState>1000</BaroBillState></TaxInvoiceState>");
  // Row 5 holds A5, so the request carries that one key, as the last state request shows. 1000 is
  // not above 1000, so the result is false.
  EXPECT_FALSE(w->IsAlreadyRegistered(5));
  service.AnswerXml("GetTaxInvoiceStates", "<TaxInvoiceState><BaroBillState>2010</BaroBillState></TaxInvoiceState>");
  EXPECT_TRUE(w->IsAlreadyRegistered(5));
  EXPECT_EQ(StateRequests().last(), QStringList{"A5"});
}

TEST_P(InvoiceList, SelectAllTicksTheRowsThatHaveABoxAndTickingColoursARow) {
  Member();
  service.Answer("GetBalanceCostAmount", "-10000");
  States({});
  // Same date again, so the rows are in write order: unregistered, registered, then the one
  // without an address, which has no box.
  const int unregistered = Invoice();
  const int registered = Invoice({{"바로빌코드", "K1"}});
  Invoice({{"담당이메일", ""}});
  frm전자세금계산서* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->txtMoney2->Text(), "") << "a negative balance is an error code and changes nothing";
  EXPECT_FALSE(w->CountCheckedRows());

  // Select-all writes "1" into every row with a box. The second click writes "0", not an empty
  // cell.
  w->allCheck->click();
  EXPECT_EQ(w->sp->GetText(col::선택, 1), "1");
  EXPECT_EQ(w->sp->GetText(col::선택, 2), "1");
  EXPECT_EQ(w->sp->GetText(col::선택, 3), "") << "a row without a box is passed over";
  EXPECT_TRUE(w->CountCheckedRows());
  EXPECT_EQ(w->sp->Format(3, 1).backColor, kPink) << "select-all colours nothing";
  w->allCheck->click();
  EXPECT_EQ(w->sp->GetText(col::선택, 1), "0");
  EXPECT_FALSE(w->CountCheckedRows());

  const int r1 = RowOf(w, unregistered), r2 = RowOf(w, registered);
  // A tick paints the whole row in the ticked colour. Unticking restores the registered look:
  // white at column 9 and pale blue at columns 10 to 12.
  Tick(w, r2);
  EXPECT_EQ(w->sp->GetText(col::선택, r2), "1");
  EXPECT_TRUE(w->CountCheckedRows());
  for (int c : {1, 5, 13, 58}) EXPECT_EQ(w->sp->Format(c, r2).backColor, kTicked);
  Tick(w, r2);
  EXPECT_EQ(w->sp->Format(9, r2).backColor, QColor(Qt::white));
  for (int c : {10, 11, 12}) EXPECT_EQ(w->sp->Format(c, r2).backColor, kPaleBlue);
  // Tick and untick bring an unregistered row back to pink.
  Tick(w, r1);
  Tick(w, r1);
  for (int c : {1, 10, 58}) EXPECT_EQ(w->sp->Format(c, r1).backColor, kPink);

  // Pressing on the check column lets its boxes be clicked; elsewhere rows are selected.
  testing_support::ClickCell(*w->sp, 3, r1);
  // A press on a cell outside the check column switches to extended selection, and a tick brings
  // back normal mode.
  EXPECT_EQ(w->sp->OperationMode(), grid::OperationMode::ExtendedSelect);
  Tick(w, r1);
  EXPECT_EQ(w->sp->OperationMode(), grid::OperationMode::Normal);
}

TEST_P(InvoiceList, ADoubleClickOnTheAmountsShowsTheMembersPrintView) {
  const int id = Invoice({{"바로빌코드", "VRT2024031010000001"}});
  Invoice();
  frm전자세금계산서* w = Open();
  ASSERT_NE(w, nullptr);
  const int row = RowOf(w, id);
  // Not a member: the service is not asked.
  testing_support::DoubleClickCell(*w->sp, col::합계, row);
  EXPECT_EQ(dialogs->Texts(), QStringList{"바로빌 서비스에 가입되어있지 않습니다."});
  EXPECT_TRUE(service.Calls().isEmpty());

  Member();
  dialogs->shown.clear();
  // A negative answer opens no page and shows no message.
  service.Answer("GetTaxInvoicePrintURL", "-11000");
  testing_support::DoubleClickCell(*w->sp, col::합계, row);
  EXPECT_EQ(ui::Forms::FindLoaded<popWeb>(), nullptr);
  EXPECT_TRUE(dialogs->shown.isEmpty());
  // Arguments in order: certificate key, corporate number, management key, user id, password.
  EXPECT_EQ(CallsOf("GetTaxInvoicePrintURL").value(0),
            QStringList({etax::BaroCertKey(), "2208162517", "VRT2024031010000001", "hanbit01", "pw'1"}));

  service.Answer("GetTaxInvoicePrintURL", "http://127.0.0.1:9/print?k=1");
  QString caption, address;
  // The hook reads the page's caption and address, then closes it.
  WhenShown<popWeb>([&](popWeb* page) {
    caption = page->windowTitle();
    address = page->NavigatedTo();
    page->close();
  });
  testing_support::DoubleClickCell(*w->sp, col::합계, row);
  EXPECT_EQ(caption, "세금계산서 보기");
  EXPECT_EQ(address, "http://127.0.0.1:9/print?k=1");

  // The columns before the tax amount, and an invoice without a key, ask nothing.
  const int asked = int(service.Calls().size());
  testing_support::DoubleClickCell(*w->sp, col::거래처명, row);
  // id + 1 is the keyless invoice written next.
  testing_support::DoubleClickCell(*w->sp, col::합계, RowOf(w, id + 1));
  // Without the print right nothing is asked either.
  gCompanyDb->Execute("update 메뉴권한설정 set 출력 = 0 where 메뉴아이디 = 'frm전자세금계산서'");
  testing_support::DoubleClickCell(*w->sp, col::합계, row);
  EXPECT_EQ(service.Calls().size(), asked);
  EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_P(InvoiceList, TheNameBoxListsClientsThatBeginAndVehiclesThatContainTheText) {
  for (const char* name : {"대성상사", "한대상사", "대한통운"})
    gCompanyDb->Execute("insert into 거래처정보 (거래처명) values (?)", {QString::fromUtf8(name)});
  for (const char* car : {"서울12대3456", "부산99가1234"})
    gCompanyDb->Execute("insert into 차량정보 (차량번호) values (?)", {QString::fromUtf8(car)});
  frm전자세금계산서* w = Open();
  ASSERT_NE(w, nullptr);
  auto listed = [w] {
    QStringList out;
    for (int i = 0; i < w->lstCode->count(); ++i) out << w->lstCode->item(i)->text();
    return out;
  };
  // Pressed while empty: every name.
  QTest::mouseClick(w->검색거래처, Qt::LeftButton);
  EXPECT_TRUE(w->lstCode->isVisible());
  // An empty box lists every client, counted from the table, plus the two vehicles.
  EXPECT_EQ(listed().size(), Count("select count(*) from 거래처정보") + 2);

  Type(w->검색거래처, "대");
  // Clients beginning with "대" (대성상사 and 대한통운, but not 한대상사) and vehicles containing it (서울12대3456
  // only).
  EXPECT_EQ(listed(), QStringList({"대성상사", "대한통운", "서울12대3456"}));
  QTest::mouseClick(w->검색거래처, Qt::LeftButton);
  EXPECT_EQ(listed().size(), 3) << "with text in the box a press lists nothing new";

  // Down twice, Up once: the second row; Enter takes the highlighted row and moves on to the search button.
  QTest::keyClick(w->검색거래처, Qt::Key_Down);
  QTest::keyClick(w->검색거래처, Qt::Key_Down);
  QTest::keyClick(w->검색거래처, Qt::Key_Down);
  QTest::keyClick(w->검색거래처, Qt::Key_Down);
  // The list has rows 0 to 2, so four Downs stop at row 2. Up then makes row 1, 대한통운, which Enter
  // takes.
  EXPECT_EQ(w->lstCode->currentRow(), 2) << "Down stops at the last row";
  QTest::keyClick(w->검색거래처, Qt::Key_Up);
  QTest::keyClick(w->검색거래처, Qt::Key_Return);
  EXPECT_EQ(w->검색거래처->Text(), "대한통운");
  EXPECT_FALSE(w->lstCode->isVisible());
  // Focus moves to the inner button of search button 4.
  EXPECT_TRUE(w->cmdArr[4]->isButton1()->hasFocus());
  EXPECT_EQ(w->sp->MaxRows(), 0) << "picking a name reads nothing";

  // Enter with no row highlighted takes the first.
  Type(w->검색거래처, "부산");
  QTest::keyClick(w->검색거래처, Qt::Key_Return);
  EXPECT_EQ(w->검색거래처->Text(), "부산99가1234");
}

TEST_P(InvoiceList, TheScreenFillsTheMainWindowAndStretchesItsColumns) {
  frm전자세금계산서* w = Open();
  ASSERT_NE(w, nullptr);
  // B is the panel's width in twips. The buttons are placed from its right edge: cmdArr[3] 1245 to
  // the left of it and cmdArr[0] 11295.
  const int B = ui::Twips(w->SSPanel4->width());
  EXPECT_NEAR(ui::Twips(w->SSPanel4->width()), w->ScaleWidth() - 255, 15);
  EXPECT_NEAR(ui::Twips(w->cmdArr[3]->x()), B - 1245, 15);
  EXPECT_NEAR(ui::Twips(w->cmdArr[0]->x()), B - 11295, 15);
  EXPECT_NEAR(ui::Twips(w->sp->height()), w->ScaleHeight() - 2235, 15);
  // The row header, when shown, plus columns 1 to 13 fall 501 short of the grid's width, within 4.
  int sum = w->sp->RowHeadersShow() ? w->sp->ColWidth(0) : 0;
  for (int c = 1; c <= 13; ++c) sum += w->sp->ColWidth(c);
  EXPECT_NEAR(ui::Twips(w->sp->width()) - sum, 501, 4);
  // The totals grid has as many columns as the list, so its columns 9 to 11 line up with the
  // amounts.
  EXPECT_EQ(w->spb->MaxCols(), w->sp->MaxCols());
  EXPECT_EQ(w->cmdArr[0]->Caption(), "     즉시발행-익일전송");
  EXPECT_EQ(w->cmdArr[6]->toolTip(),
            "쉬프트키를 누르면서 국세청즉시전송을 누르면 발행상태와 관계없이 무조건 국세청으로 전송됩니다.");

  // A wider main window spreads the change over the four name columns (once the first window came up,
  // which ends the main window's loading).
  gFormLoading = false;
  const int before = w->sp->ColWidth(col::거래처명);
  main->resize(main->width() + 120, main->height());
  QCoreApplication::processEvents();
  // 120 × 15 / 4 = 450 added to each of the four name columns, within 20.
  EXPECT_NEAR(w->sp->ColWidth(col::거래처명) - before, 120 * 15 / 4, 20);
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceList, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
