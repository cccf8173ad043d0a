// Freight-charge settlement and its cancel, driven through the transport status window: rows chosen with
// the mouse, the settlement dialog answered as a user answers it, and the rows the database keeps read back.
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "platform/ui/DTPicker.h"
#include "support/ScriptedDialogs.h"
#include "transport/Settlement.h"
#include "transport/frm운송현황.h"
#include "transport/pop완결체크처리.h"
#include <QInputMethodEvent>
#include "transport/TransportFixture.h"

using testing_support::EngineName;
using testing_support::ScriptedDialogs;
using testing_support::TestEngine;

namespace {

const QString kTwoLines = QStringLiteral(
    "선택하신 내용중에 배차월이 서로 다른 내용이 있습니다.\r\n배차월이 같은 자료만 선택하여 처리하십시오.");
const QString kAlready = QStringLiteral("선택하신 내용중에서 기존에 이미 처리된 내용이 있습니다.");
const QColor kSettled(255, 224, 224);

class Settlement : public testing::TestWithParam<TestEngine>, public transport_test::TransportDb {
 protected:
  void SetUp() override {
    // Setting up the engine can fail, and then the test is skipped, not failed, so a PostgreSQL
    // run without a server reports skips.
    if (!SetUpTransportDb(GetParam())) GTEST_SKIP() << "no PostgreSQL server";
    // Only this party and this vehicle are registered; the vehicle's registration is what lets the
    // 등록차량운송내역 case list it.
    gCompanyDb->Execute("insert into 거래처정보 (거래처명, 거래처구분) values ('대한물산', 0)");
    gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values ('서울12가3456', 0)");
    // key, date, sales party, purchase party, vehicle, sales, purchase, commission, storage
    Record("20240301-0001", "2024-03-01", "대한물산", "한빛주선", "서울12가3456", 100000, 80000, 5000, 2000);
    // 대한물산 stands on the purchase side here, on both sides in the next record and on the sales
    // side alone in the last two, so one settlement touches 입금, 출금 or both.
    Record("20240305-0001", "2024-03-05", "대성상사", "대한물산", "경기99나1234", 50000, 30000, 1000, 0);
    Record("20240320-0001", "2024-03-20", "대한물산", "대한물산", "미등록1", 70000, 60000, 500, 0);
    Record("20240303-0001", "2024-03-03", "대한물산", "", "", 40000, 0, 0, 0);
    // Dated in April, this record is outside the default period ending 2024-03-31 and is listed
    // only when a test widens the end to April 30.
    Record("20240402-0001", "2024-04-02", "대한물산", "", "", 9000, 0, 0, 0);
    // Both list kinds get a print layout with seven columns, so each window has columns to show;
    // the order and width arrays end with a comma.
    for (const char* kind : {"거래처운송내역", "차량운송내역"})
      gCompanyDb->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values ('kim', ?, '기본출력폼', "
                          "'1,2,3,15,16,18,20,', '1200,1500,1500,1100,1100,900,900,')",
                          {QString::fromUtf8(kind)});
  }
  void TearDown() override { TearDownTransportDb(); }
  void Record(const QString& key, const QString& date, const QString& sales, const QString& purchase,
              const QString& plate, qint64 sa, qint64 pa, qint64 fee, qint64 storage) {
    gCompanyDb->Execute(
        "insert into 배차일보 (일련번호, 날짜, 매출처, 매입처, 차량번호, 매출금액, 매입금액, 수수료, 보관료) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {key, date, sales, purchase, plate, sa, pa, fee, storage});
  }
  // Every window starts its period on 2024-03-01. It is sized, shown and given an event pass
  // before any row is clicked with the mouse.
  void Open(const QString& caption, const QString& party, const QString& to = "2024-03-31") {
    f = frm운송현황::OpenView(caption, party, "2024-03-01", to);
    f->resize(1600, 900);
    f->show();
    QCoreApplication::processEvents();
  }
  // A plain click starts a new selection, Control adds a new block, and Control with Shift extends
  // the last block to the clicked row.
  void Click(int row, Qt::KeyboardModifiers m = {}) { transport_test::ClickRow(f->sp, row, m); }
  // Runs the steps inside the settlement dialog once the action has opened it.
  void InDialog(std::function<void(pop완결체크처리*)> steps) {
    // The settlement dialog is modal, so the button click does not return until it closes; a
    // zero-delay timer armed before the click runs inside that dialog's event loop.
    QTimer::singleShot(0, [this, steps] {
      dialog = ui::Forms::FindLoaded<pop완결체크처리>();
      // On a refusal no dialog is loaded, so nothing runs and the prefilled fields keep their
      // earlier values.
      if (!dialog) return;
      // The prefilled values are taken before the steps run, so tests can check what the window
      // proposed even when the steps change it.
      prefilledAmount = dialog->금액->TextVal();
      prefilledMemo = dialog->메모->Text();
      shownDate = dialog->날짜->Value();
      steps(dialog);
    });
  }
  // Button 1 confirms; it first asks a question, which ScriptedDialogs answers from msgAnswers.
  static void Confirm(pop완결체크처리* d) { d->버튼_Click(1); }
  // One column of a dispatch record ("" for NULL).
  QString Column(const QString& key, const QString& column) {
    // The column name is pasted into the SQL, so only names chosen by the tests go here; the key
    // is bound.
    return At("select " + column + " from 배차일보 where 일련번호 = ?", {key}).text();
  }
  int MoneyRows() { return Count("select count(*) from 수불자료"); }
  // Ordered by key, the first row is the one written when only one exists; tests index the result
  // as 2 for 구분, 3 for 거래처명 and 5 for 금액.
  QStringList MoneyRow() {
    db::Recordset rs = gCompanyDb->Query("select * from 수불자료 order by 일련번호");
    QStringList out;
    for (const char* c : {"날짜", "배차월", "구분", "거래처명", "수금구분", "금액", "메모", "메모2", "처리자아이디", "처리자명"})
      out << rs[QString::fromUtf8(c)].text();
    return out;
  }
  // The highest money key is what the settled records must carry in their 입금일련번호 or 출금일련번호.
  qint64 MoneyKey() { return static_cast<qint64>(At("select max(일련번호) from 수불자료").num()); }

  ScriptedDialogs dialogs;
  frm운송현황* f = nullptr;
  pop완결체크처리* dialog = nullptr;
  QString prefilledAmount, prefilledMemo;
  QDate shownDate;
};

TEST_P(Settlement, EveryRowOfEverySelectedBlockIsSettledOnEachSideOfTheParty) {
  Open("거래처운송내역", "대한물산");
  ASSERT_EQ(f->sp->MaxRows(), 4);
  // Rows 1, 3 and 4 in two blocks; row 2 is the record of the 3rd, left out.
  Click(1);
  Click(3, Qt::ControlModifier);
  Click(4, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(f->sp->SelectionBlocks().size(), 2u);
  ASSERT_EQ(f->sp->SelectionBlocks()[1].row2, 4);
  InDialog([](pop완결체크처리* d) {
    d->메모2->SetText("현금");
    Confirm(d);
  });
  // Button 4 opens the settlement; InDialog has to be armed before this click.
  f->버튼배열[4]->Click();
  ASSERT_NE(dialog, nullptr);
  // (100,000 − 2,000) + (1,000 − 30,000) + both sides of the third: (70,000 − 0) + (500 − 60,000)
  EXPECT_EQ(prefilledAmount, "79500");
  EXPECT_EQ(prefilledMemo, "2024-03-01~2024-03-31(거래처운송내역)");
  EXPECT_EQ(shownDate, QDate(2024, 3, 15));
  EXPECT_EQ(dialogs.LastText(), "운송료 결제처리를 하시겠습니까?");
  ASSERT_EQ(MoneyRows(), 1);
  // 구분 is "0" for this positive total; the sign test shows "1" for a negative one.
  EXPECT_EQ(MoneyRow(), (QStringList{"2024-03-15", "2024-03", "0", "대한물산", "2", "79500",
                                     "2024-03-01~2024-03-31(거래처운송내역)", "현금", "kim", "김배차"}));
  const QString k = QString::number(MoneyKey());
  // Each selected record is settled on the side where the party stands: 입금 as the sales party, 출금
  // as the purchase party, both for 20240320. The unselected 20240303 is untouched.
  struct Expect {
    const char* key;
    QString inDate, inLink, outDate, outLink, done;
  } expected[] = {
      {"20240301-0001", "2024-03-15", k, "", "", "1"},
      {"20240305-0001", "", "", "2024-03-15", k, "1"},
      {"20240320-0001", "2024-03-15", k, "2024-03-15", k, "1"},
      {"20240303-0001", "", "", "", "", "0"},
  };
  for (const Expect& e : expected) {
    const QString key = QString::fromUtf8(e.key);
    EXPECT_EQ((QStringList{Column(key, "입금일"), Column(key, "입금일련번호"), Column(key, "출금일"),
                           Column(key, "출금일련번호"), Column(key, "완결여부")}),
              (QStringList{e.inDate, e.inLink, e.outDate, e.outLink, e.done}))
        << e.key;
  }
  // The list and the totals are read again: three rows settled, the receipt beside them.
  ASSERT_EQ(f->sp->MaxRows(), 4);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(f->sp->Format(1, r).backColor == kSettled, r != 2) << r;
  // The receipt just written appears as the last row of the totals grid, its amount shown with a
  // thousands separator.
  const int last = f->sp1->MaxRows();
  EXPECT_EQ(f->sp1->GetText(1, last), "2024-03-15");
  EXPECT_EQ(f->sp1->GetText(3, last), "79,500");
}

TEST_P(Settlement, TheConfirmedAmountsSignDecidesReceiptOrPaymentAndZeroWritesNothing) {
  struct Case {
    const char* caption;
    const char* party;
    const char* key;    // the record the user selects
    const char* typed;  // nullptr: the prefilled amount stands
    QString prefilled;
    int rows;           // money rows written
    const char* kind;
    const char* amount;
    const char* side;   // the settled side's columns: 입금 or 출금
  } cases[] = {
      // A vehicle's charge is its commission less the purchase: a payment to the vehicle.
      {"등록차량운송내역", "서울12가3456", "20240301-0001", nullptr, "-75000", 1, "1", "75000", "출금"},
      // The user turns a receipt into a payment: the record still settles on its own side.
      {"거래처운송내역", "대한물산", "20240303-0001", "-5000", "40000", 1, "1", "5000", "입금"},
      {"거래처운송내역", "대한물산", "20240303-0001", "", "40000", 0, "", "", ""},
      {"거래처운송내역", "대한물산", "20240303-0001", "0", "40000", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    gCompanyDb->Execute("delete from 수불자료");
    // Each case starts from records with no settlement and an empty money table.
    gCompanyDb->Execute("update 배차일보 set 완결여부 = 0, 입금일 = NULL, 출금일 = NULL, 입금일련번호 = NULL, 출금일련번호 = NULL");
    Open(QString::fromUtf8(c.caption), QString::fromUtf8(c.party));
    const QString key = QString::fromUtf8(c.key);
    // The record is found by the key held in column 1's tag, so no list order is assumed.
    for (int r = 1; r <= f->sp->MaxRows(); ++r)
      if (f->sp->CellTag(1, r) == key) Click(r);
    // The pointer is captured by value because the lambda runs later from the queued timer.
    const char* typed = c.typed;
    InDialog([typed](pop완결체크처리* d) {
      if (typed) d->금액->SetText(QString::fromUtf8(typed));
      Confirm(d);
    });
    f->버튼배열[4]->Click();
    EXPECT_EQ(prefilledAmount, c.prefilled) << c.caption << " " << (c.typed ? c.typed : "-");
    ASSERT_EQ(MoneyRows(), c.rows) << c.caption;
    if (c.rows == 0) {
      EXPECT_EQ(Column(key, "완결여부"), "0");
      EXPECT_EQ(Column(key, "입금일") + Column(key, "출금일"), "");
    } else {
      EXPECT_EQ(MoneyRow()[2], c.kind);
      EXPECT_EQ(MoneyRow()[5], c.amount);
      EXPECT_EQ(MoneyRow()[3], QString::fromUtf8(c.party));
      const QString side = QString::fromUtf8(c.side);
      EXPECT_EQ(Column(key, side + "일"), "2024-03-15");
      EXPECT_EQ(Column(key, side + "일련번호"), QString::number(MoneyKey()));
    }
    // The window is unloaded so the next case opens a fresh one with its own caption.
    f->Unload();
  }
}

// Letters typed into the dialog's amount, as keys or as an input method's text over the whole amount, are
// refused aloud and leave the amount as it was.
TEST_P(Settlement, ANonNumericAmountIsRefusedWithAMessage) {
  Open("거래처운송내역", "대한물산");
  for (int r = 1; r <= f->sp->MaxRows(); ++r)
    if (f->sp->CellTag(1, r) == "20240303-0001") Click(r);
  QStringList kept;
  int refusals = 0;
  InDialog([&](pop완결체크처리* d) {
    QLineEdit* amount = d->금액->MyText1;
    amount->setFocus();
    QTest::keyClicks(amount, "abc");
    kept << d->금액->TextVal();
    // With the whole amount selected, the input method's committed text would replace it entirely.
    amount->selectAll();
    QInputMethodEvent committed;
    committed.setCommitString("abc");
    QApplication::sendEvent(amount, &committed);
    kept << d->금액->TextVal();
    refusals = static_cast<int>(dialogs.Texts().count("처리금액은 숫자로 입력하세요."));
    Confirm(d);
  });
  f->버튼배열[4]->Click();
  // Both attempts together must have raised six refusal messages. The amount reads 40000 after
  // each, and confirming still writes it.
  EXPECT_EQ(refusals, 6);
  EXPECT_EQ(kept, QStringList({"40000", "40000"}));
  ASSERT_EQ(MoneyRows(), 1);
  EXPECT_EQ(MoneyRow()[5], "40000");
}

TEST_P(Settlement, RefusalsWriteNothing) {
  // This marks 20240301 as already received without a settlement link, which is enough to count as
  // settled.
  gCompanyDb->Execute("update 배차일보 set 입금일 = '2024-03-10' where 일련번호 = '20240301-0001'");
  Open("거래처운송내역", "대한물산", "2024-04-30");
  // Listed by date, the rows are 0301, 0303, 0305, 0320 and 0402, so rows 4 and 5 fall in March
  // and April.
  ASSERT_EQ(f->sp->MaxRows(), 5);
  // With no row selected, the window refuses before asking anything.
  f->버튼배열[4]->Click();
  EXPECT_EQ(dialogs.LastText(), "선택하신 내용이 없습니다.");
  Click(1);
  Click(2, Qt::ControlModifier);
  f->버튼배열[4]->Click();
  EXPECT_EQ(dialogs.LastText(), kAlready);
  Click(4);
  Click(5, Qt::ControlModifier);
  f->버튼배열[4]->Click();
  EXPECT_EQ(dialogs.LastText(), kTwoLines);
  // Clearing the party must refuse even with a valid selection still in place.
  f->compname->SetText("");
  f->버튼배열[4]->Click();
  EXPECT_EQ(dialogs.LastText(), "운송료결제 처리를 위해서는 거래처를 먼저 선택하셔야 합니다.");
  EXPECT_EQ(ui::Forms::FindLoaded<pop완결체크처리>(), nullptr);
  EXPECT_EQ(MoneyRows(), 0);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 완결여부 <> 0"), 0);
}

TEST_P(Settlement, AClosedDialogOrARowSettledMeanwhileWritesNothing) {
  Open("거래처운송내역", "대한물산");
  Click(1);
  // Shift extends the selection from row 1 through row 2, the records 0301 and 0303.
  Click(2, Qt::ShiftModifier);
  // No at the question keeps the dialog open; closing it settles nothing.
  dialogs.msgAnswers = {ui::vbNo};
  InDialog([](pop완결체크처리* d) {
    Confirm(d);
    // After No the dialog stays open, and only its close ends the action.
    EXPECT_TRUE(d->isVisible());
    d->close();
  });
  f->버튼배열[4]->Click();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(MoneyRows(), 0);

  // Another workstation settles the second record while the dialog is open: the whole batch stays undone.
  InDialog([](pop완결체크처리* d) {
    // The change lands between the prefill and the confirmation, so the check has to be repeated
    // at confirm time. The unchanged first record shows that nothing in the batch is written.
    gCompanyDb->Execute("update 배차일보 set 입금일 = '2024-03-14', 입금일련번호 = 99 where 일련번호 = '20240303-0001'");
    Confirm(d);
  });
  f->버튼배열[4]->Click();
  EXPECT_EQ(dialogs.LastText(), kAlready);
  EXPECT_EQ(MoneyRows(), 0);
  EXPECT_EQ(Column("20240301-0001", "입금일"), "");
  // The other settlement's link is left as it was.
  EXPECT_EQ(Column("20240303-0001", "입금일련번호"), "99");
}

TEST_P(Settlement, CancelResetsTheWholeBatchByItsLinkAndKeepsOtherBatches) {
  const QStringList batch = {"20240301-0001", "20240305-0001", "20240320-0001"};
  struct Case {
    const char* what;
    QList<int> rows;  // list rows the user selects
  } cases[] = {{"one record of the batch", {3}}, {"the whole batch", {1, 3, 4}}};
  for (const Case& c : cases) {
    gCompanyDb->Execute("delete from 수불자료");
    gCompanyDb->Execute("update 배차일보 set 완결여부 = 0, 입금일 = NULL, 출금일 = NULL, 입금일련번호 = NULL, 출금일련번호 = NULL");
    // The record's 입금액 is not the settlement's to clear.
    gCompanyDb->Execute("update 배차일보 set 입금액 = 12345 where 일련번호 = '20240301-0001'");
    // Two batches are written directly. Cancelling any row of the first must remove its money row
    // and clear all three of its records by their shared link.
    transport::Settle(*gCompanyDb, "대한물산", batch, {"2024-03-15", 79500, "메모", ""}, "kim", "김배차");
    const qint64 first = MoneyKey();
    transport::Settle(*gCompanyDb, "대한물산", {"20240303-0001"}, {"2024-03-16", 40000, "", ""}, "kim", "김배차");
    const qint64 other = MoneyKey();
    Open("거래처운송내역", "대한물산");
    Click(c.rows.first());
    for (int r : c.rows.mid(1)) Click(r, Qt::ControlModifier);
    // The first click is answered No: the question names how many rows are selected and nothing is
    // removed.
    dialogs.msgAnswers = {ui::vbNo};
    f->버튼배열[8]->Click();
    EXPECT_EQ(dialogs.LastText(), QString("선택하신 %1건의 자료를 결제취소 하시겠습니까?\r\n"
                                          "선택하신 내용과 더불어 운송료결제 처리 당시 함께 처리했던 모든 내용들이 같이 취소됩니다.")
                                      .arg(c.rows.size()))
        << c.what;
    EXPECT_EQ(MoneyRows(), 2);
    f->버튼배열[8]->Click();  // yes
    EXPECT_EQ(Count("select count(*) from 수불자료 where 일련번호 = ?", {first}), 0) << c.what;
    EXPECT_EQ(Count("select count(*) from 수불자료 where 일련번호 = ?", {other}), 1) << c.what;
    for (const QString& key : batch)
      EXPECT_EQ((QStringList{Column(key, "완결여부"), Column(key, "입금일"), Column(key, "입금일련번호"),
                             Column(key, "출금일"), Column(key, "출금일련번호")}),
                (QStringList{"0", "", "", "", ""}))
          << c.what << " " << key.toStdString();
    EXPECT_EQ(Column("20240301-0001", "입금액"), "12345");
    EXPECT_EQ(Column("20240303-0001", "입금일련번호"), QString::number(other));
    // The list is read again: only the other batch's row stays settled.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(f->sp->Format(1, r).backColor == kSettled, r == 2) << c.what << r;
    f->Unload();
  }
}

TEST_P(Settlement, CancelRefusesWithoutPartyOrSelection) {
  Open("거래처운송내역", "대한물산");
  f->버튼배열[8]->Click();
  EXPECT_EQ(dialogs.LastText(), "선택하신 내용이 없습니다.");
  Click(1);
  f->compname->SetText("");
  f->버튼배열[8]->Click();
  EXPECT_EQ(dialogs.LastText(), "결제취소를 위해서는 거래처를 먼저 선택하셔야 합니다.");
  // Exactly two messages: each refusal comes alone, with no question after it.
  EXPECT_EQ(dialogs.shown.size(), 2);
}

TEST_P(Settlement, PeriodKindsBoundTheBalanceAndTheListedMonths) {
  // Money rows for party 병: in the expected balances kind 0 subtracts and kind 1 adds.
  auto money = [](const char* date, const char* month, int kind, qint64 amount) {
    gCompanyDb->Execute("insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 금액) values (?, ?, ?, '병', ?)",
                        {QString::fromUtf8(date), QString::fromUtf8(month), kind, amount});
  };
  Record("20231231-0001", "2023-12-31", "병", "", "", 1000, 0, 0, 0);
  Record("20240131-0001", "2024-01-31", "병", "", "", 2000, 0, 0, 0);
  money("2024-01-05", "2024-01", 0, 300);
  // Dated in March but booked to February's 배차월, this row shows that money rows are bounded by 배차월
  // while records are bounded by their date.
  money("2024-03-01", "2024-02", 1, 70);
  money("2024-03-02", "2024-03", 0, 5);
  struct Case {
    bool byMonth;
    QDate from, to;
    const char *f, *t;
    qint64 broughtForward;
    int listed;
    qint64 last;
  } cases[] = {
      {true, {2024, 1, 31}, {2024, 2, 10}, "2024-01-01", "2024-02-29", 1000, 2, 1000 + 2000 - 300 + 70},
      {false, {2024, 1, 31}, {2024, 2, 10}, "2024-01-31", "2024-02-10", 1000, 2, 1000 + 2000 - 300 + 70},
      {false, {2024, 2, 1}, {2024, 3, 31}, "2024-02-01", "2024-03-31", 3000 - 300, 2, 2700 + 70 - 5},
      {true, {2024, 3, 20}, {2024, 3, 20}, "2024-03-01", "2024-03-31", 3000 - 300 + 70, 1, 2770 - 5},
      // The end in an earlier month than the start: the totals and no money rows.
      {true, {2024, 3, 1}, {2024, 1, 1}, "2024-03-01", "2024-01-31", 2770, 0, 2770},
  };
  Open("거래처운송내역", "병");
  for (const Case& c : cases) {
    f->기간옵션[c.byMonth ? 1 : 0]->click();
    f->fndEday[0]->SetValue(c.from);
    f->fndEday[1]->SetValue(c.to);
    QString from, to;
    // PeriodBounds turns the option and both pickers into the query's dates: whole months by
    // month, the picked days otherwise.
    f->PeriodBounds(from, to);
    EXPECT_EQ(from + " " + to, QString::fromUtf8(c.f) + " " + QString::fromUtf8(c.t));
    f->하단조회();
    // The totals grid has five fixed rows plus one per listed money row. Row 1 holds the
    // brought-forward and the last row holds the closing balance in column 4.
    ASSERT_EQ(f->sp1->MaxRows(), 5 + c.listed) << c.f;
    auto shown = [this](int row) { return f->sp1->GetText(4, row).remove(',').toLongLong(); };
    EXPECT_EQ(shown(1), c.broughtForward) << c.f;
    EXPECT_EQ(shown(f->sp1->MaxRows()), c.last) << c.f;
  }
}

// Every test of this fixture runs once on SQLite and once on PostgreSQL, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, Settlement, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
