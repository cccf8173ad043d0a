// Passing intake records on: to the dispatch report and back, to freight information on the central
// catalog, and the consignment receipt of the record on the panel; the store on both engines and the
// screen's buttons as a user presses them.
#include <QCoreApplication>
#include <QTimer>

#include "consignment/pop수탁증.h"
#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "dispatch/DatePicker.h"
#include "dispatch/DispatchStore.h"
#include "order_intake/IntakeTransfers.h"
#include "order_intake/frm화물오더.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "transport/Settlement.h"
#include "IntakeFixture.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

using intake_testing::kProvisional;
const QString kNow = QStringLiteral("2024-03-15 10:00:00");

TEST(FreightInfoValues, RequestTimesAndCargoSummary) {
  EXPECT_EQ(intake::RequestTime("2024-03-05,09,30"), "2024-03-05 09:30");
  EXPECT_EQ(intake::RequestTime(" 2024-03-05,09,30 "), "2024-03-05 09:30");
  for (const char* bad : {"", "  ", "2024-03-05,09", "2024-03-05,09,30,1"})
    EXPECT_TRUE(intake::RequestTime(QString::fromUtf8(bad)).isNull()) << bad;
  EXPECT_EQ(intake::CargoSummary("X", "", "Y"), "X,Y");
  EXPECT_EQ(intake::CargoSummary("", "", ""), "");
  EXPECT_EQ(intake::CargoSummary("철근", "10t", "카고"), "철근,10t,카고");
}

class Transfers : public intake_testing::IntakeFixture {
 protected:
  void SetUp() override {
    IntakeFixture::SetUp();
    ctx = intake::TransferContext::Current();
  }
  // An intake record of 2024-03-15 from 부산 to 대구; the columns given override the defaults.
  void Intake(const QString& key, const QVariantMap& values = {}) {
    QVariantMap row{{"일련번호", key},   {"날짜", "2024-03-15"}, {"매출처", "대한물류"}, {"상차지", "부산"},
                    {"하차지", "대구"},  {"상차일", "2024-03-15,09,30"}, {"하차일", "2024-03-16,14,00"},
                    {"차량톤수", "5t"}, {"차종", "카고"},       {"품목", "철근"},     {"매출금액", 85000},
                    {"매입금액", 70000}, {"수수료", 5000},        {"입력자", "박입력"}};
    for (auto it = values.begin(); it != values.end(); ++it) row[it.key()] = it.value();
    QStringList marks;
    for (int i = 0; i < row.size(); ++i) marks << "?";
    gCompanyDb->Execute("insert into 화주배차일보 (" + row.keys().join(", ") + ") values (" + marks.join(", ") + ")",
                        row.values());
  }
  QString Company(const QString& sql, const QVariantList& p = {}) { return gCompanyDb->Scalar(sql, p).text(); }
  QString Central(const QString& sql, const QVariantList& p = {}) { return gCentralDb->Scalar(sql, p).text(); }
  int RowOf(const QString& key) {
    for (int row = 1; row <= f->sp->MaxRows(); ++row)
      if (f->sp->CellTag(1, row) == key) return row;
    return 0;
  }
  void Tick(const QStringList& keys) {
    for (const QString& k : keys) f->sp->SetText(1, RowOf(k), "1");
  }
  // The check and the two marks of a list row.
  QStringList Marks(const QString& key) {
    const int row = RowOf(key);
    return {f->sp->GetText(1, row), f->sp->GetText(2, row), f->sp->GetText(3, row)};
  }

  intake::TransferContext ctx;
};

TEST_P(Transfers, ToTheDispatchReportNewAndLinkedRecordsSkippingCancelledAndMissingOnes) {
  Intake("20240315-0001", {{"차량여부", 1}, {"매입처", "서울12가3456"}, {"메모", "안 넘어감"}});
  Intake("20240315-0002", {{"배차전표", "20240315-0007"}, {"매출처", "바뀐물류"}, {"비고", "야간"}});
  Intake("20240315-0003", {{"삭제", 1}});
  gCompanyDb->Execute(
      "insert into 배차일보 (일련번호, 날짜, 매출처, 매출부가세, 보관료, 입금일, 메모, 입금일련번호, 작성자, 작성시각) "
      "values ('20240315-0007', '2024-03-14', '옛물류', 8500, 300, '2024-03-20', '정산메모', 4, 'lee', '2024-03-14 08:00:00')");

  const intake::TransferRun run = intake::TransferToDispatch(
      *gCompanyDb, {"20240315-0001", "없는키", "20240315-0003", "20240315-0002"}, ctx);
  EXPECT_EQ(run.done, (QStringList{"20240315-0001", "20240315-0002"}));
  EXPECT_EQ(run.cancelled, 1);
  EXPECT_TRUE(run.refusal.isEmpty());

  // The new record: numbered after the date's last one, the copied values, nothing settled, written by
  // the user now.
  EXPECT_EQ(Company("select 배차전표 from 화주배차일보 where 일련번호 = '20240315-0001'"), "20240315-0008");
  db::Recordset d = gCompanyDb->Query("select * from 배차일보 where 일련번호 = '20240315-0008'");
  ASSERT_FALSE(d.IsEOF());
  EXPECT_EQ(d["매출처"].text(), "대한물류");
  EXPECT_EQ(d["매입처"].text(), "서울12가3456");
  EXPECT_EQ(d["차량여부"].num(), 1);
  EXPECT_EQ(d["매출금액"].num(), 85000);
  EXPECT_EQ(d["착불금"].num(), 0);
  EXPECT_EQ(d["수수료"].num(), 5000);
  EXPECT_EQ(d["입력자"].text(), "박입력");
  EXPECT_EQ(d["메모"].text(), "");
  EXPECT_EQ(d["매출부가세"].num(), 0);
  EXPECT_EQ(d["입금일"].text(), "");
  EXPECT_TRUE(d["입금일련번호"].isNull());
  EXPECT_EQ(d["작성자"].text(), "kim");
  EXPECT_EQ(d["작성시각"].text(), kNow);
  EXPECT_EQ(Count("select count(*) from 배차일보 where 일련번호 = ?", {kProvisional}), 0);

  // The linked record takes the copied values and keeps its own settlement, VAT, memo and author.
  d = gCompanyDb->Query("select * from 배차일보 where 일련번호 = '20240315-0007'");
  EXPECT_EQ(d["날짜"].text(), "2024-03-15");
  EXPECT_EQ(d["매출처"].text(), "바뀐물류");
  EXPECT_EQ(d["비고"].text(), "야간");
  EXPECT_EQ(d["매입금액"].num(), 70000);
  EXPECT_EQ(d["매출부가세"].num(), 8500);
  EXPECT_EQ(d["보관료"].num(), 300);
  EXPECT_EQ(d["입금일"].text(), "2024-03-20");
  EXPECT_EQ(d["메모"].text(), "정산메모");
  EXPECT_EQ(d["입금일련번호"].num(), 4);
  EXPECT_EQ(d["작성자"].text(), "lee");
  EXPECT_EQ(d["수정자"].text(), "kim");
  EXPECT_EQ(d["수정시각"].text(), kNow);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 2);
  EXPECT_EQ(Company("select 배차전표 from 화주배차일보 where 일련번호 = '20240315-0003'"), "");

  // Again: no second record, the link kept.
  intake::TransferToDispatch(*gCompanyDb, {"20240315-0001"}, ctx);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 2);

  // The other way: the dispatch report's save of the record carries its values back into the intake row.
  dispatch::SaveInput in;
  in.key = "20240315-0008";
  in.record.날짜 = "2024-03-15";
  in.record.매출처 = "보고서에서고침";
  dispatch::SaveDispatchRecord(*gCompanyDb, in, {kProvisional, "kim", "김접수", kNow});
  EXPECT_EQ(Company("select 매출처 from 화주배차일보 where 일련번호 = '20240315-0001'"), "보고서에서고침");
}

TEST_P(Transfers, APostAgainOverASettledRecordKeepsThePartyAndAmountsOfTheSettledSide) {
  Intake("20240315-0001");
  Open();
  Tick({"20240315-0001"});
  dialogs.msgAnswers = {ui::vbYes};
  emit f->버튼[4]->Click();
  const QString key = Company("select 배차전표 from 화주배차일보 where 일련번호 = '20240315-0001'");
  ASSERT_FALSE(key.isEmpty());
  // The client's side is settled in the transport status.
  transport::Settle(*gCompanyDb, "대한물류", {key}, {"2024-03-15", 85000, "", ""}, "kim", "김접수");
  ASSERT_GT(gCompanyDb->Scalar("select 입금결제번호 from 배차일보 where 일련번호 = ?", {key}).toInt64(), 0);

  // The intake record changes its client, its amounts and its route, and is passed on again.
  gCompanyDb->Execute("update 화주배차일보 set 매출처 = '바뀐물류', 매출금액 = 99000, 매입금액 = 1, 상차지 = '울산' "
                      "where 일련번호 = '20240315-0001'");
  Tick({"20240315-0001"});
  dialogs.shown.clear();
  emit f->버튼[4]->Click();
  EXPECT_EQ(dialogs.LastText(), "운송료결제 처리된 배차일보 1개는 거래처와 금액을 바꾸지 않았습니다.\r\n"
                                "바꾸시려면 운송현황에서 결제취소를 먼저 하세요.");
  db::Recordset d = gCompanyDb->Query("select * from 배차일보 where 일련번호 = ?", {key});
  EXPECT_EQ(d["매출처"].text(), "대한물류");
  EXPECT_EQ(d["매출금액"].num(), 85000);
  EXPECT_EQ(d["입금일"].text(), "2024-03-15");
  // The unsettled side and the route follow the intake record.
  EXPECT_EQ(d["매입금액"].num(), 1);
  EXPECT_EQ(d["상차지"].text(), "울산");
  EXPECT_EQ(Count("select count(*) from 수불자료 where 금액 = 85000"), 1);

  // Passed on again unchanged, nothing is said.
  gCompanyDb->Execute("update 화주배차일보 set 매출처 = '대한물류', 매출금액 = 85000 where 일련번호 = '20240315-0001'");
  EXPECT_TRUE(intake::TransferToDispatch(*gCompanyDb, {"20240315-0001"}, ctx).keptSettled.isEmpty());
}

TEST_P(Transfers, UndoDeletesThroughTheDispatchReportAndStopsAtASettledRecord) {
  gCompanyDb->Execute("insert into 수불자료 (날짜, 구분, 거래처명, 금액) values ('', 0, '대한물류', 85000)");
  const qint64 receipt = gCompanyDb->Scalar("select max(일련번호) from 수불자료").toInt64();
  Intake("20240315-0001", {{"배차전표", "20240315-0011"}});
  Intake("20240315-0002");  // not passed on
  Intake("20240315-0003", {{"배차전표", "20240315-0013"}});
  Intake("20240315-0004", {{"배차전표", "20240315-0014"}});
  gCompanyDb->Execute("insert into 배차일보 (일련번호, 날짜, 입금액, 입금일련번호) values ('20240315-0011', '2024-03-15', 85000, ?)",
                      {receipt});
  gCompanyDb->Execute("insert into 배차일보 (일련번호, 날짜, 출금일) values ('20240315-0013', '2024-03-15', '2024-03-31')");
  gCompanyDb->Execute("insert into 배차일보 (일련번호, 날짜) values ('20240315-0014', '2024-03-15')");

  const intake::TransferRun run = intake::UndoTransferToDispatch(
      *gCompanyDb, {"20240315-0001", "20240315-0002", "20240315-0003", "20240315-0004"}, ctx);
  EXPECT_EQ(run.done, QStringList{"20240315-0001"});
  EXPECT_EQ(run.refusal, "입금 또는 출금이 처리된 배차일보(20240315-0013)입니다.\n배차일보취소를 하실 수 없습니다.");
  // The undone one: record and its receipt row gone, the link cleared.
  EXPECT_EQ(Count("select count(*) from 배차일보 where 일련번호 = '20240315-0011'"), 0);
  EXPECT_EQ(Count("select count(*) from 수불자료"), 0);
  EXPECT_TRUE(gCompanyDb->Scalar("select 배차전표 from 화주배차일보 where 일련번호 = '20240315-0001'").isNull());
  // The settled one and the rest after it are untouched.
  EXPECT_EQ(Company("select 배차전표 from 화주배차일보 where 일련번호 = '20240315-0003'"), "20240315-0013");
  EXPECT_EQ(Company("select 배차전표 from 화주배차일보 where 일련번호 = '20240315-0004'"), "20240315-0014");
  EXPECT_EQ(Count("select count(*) from 배차일보"), 2);

  // A link to a record deleted meanwhile is cleared all the same.
  gCompanyDb->Execute("delete from 배차일보 where 일련번호 = '20240315-0014'");
  EXPECT_EQ(intake::UndoTransferToDispatch(*gCompanyDb, {"20240315-0004"}, ctx).done, QStringList{"20240315-0004"});
  EXPECT_TRUE(gCompanyDb->Scalar("select 배차전표 from 화주배차일보 where 일련번호 = '20240315-0004'").isNull());
}

TEST_P(Transfers, AFailedTransferWritesNothing) {
  Intake("20240315-0001");
  Intake("20240315-0002", {{"날짜", "bad"}});  // cannot be numbered
  EXPECT_THROW(intake::TransferToDispatch(*gCompanyDb, {"20240315-0001", "20240315-0002"}, ctx), db::Error);
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(Company("select 배차전표 from 화주배차일보 where 일련번호 = '20240315-0001'"), "");
}

TEST_P(Transfers, ToFreightInformationPostsUpdatesWhileOpenAndRefuses) {
  gCompanyDb->Execute("insert into 주선사정보 (사용자상호, 전화번호, 기본사용자) values (' 베로탄물류 ', '02-555-1234', 1)");
  Intake("20240315-0001", {{"상차일", "2024-03-05,09,30"}, {"하차일", ""}, {"매입금액", 152500}, {"중량", ""},
                           {"메모", "지게차 있음"}});
  Intake("20240315-0002", {{"비고", "서울12가3456"}});
  Intake("20240315-0003");
  Intake("20240315-0004", {{"삭제", 1}});

  intake::TransferRun run =
      intake::TransferToFreightInfo(*gCentralDb, *gCompanyDb, {"20240315-0004", "20240315-0001", "20240315-0002",
                                                               "20240315-0003"}, ctx);
  EXPECT_EQ(run.done, QStringList{"20240315-0001"});
  EXPECT_EQ(run.cancelled, 1);
  EXPECT_EQ(run.refusal, "이미 차량이 지정된 내용이므로 화물오더로 등록 하실 수 없습니다.");
  EXPECT_EQ(Company("select 화물전표 from 화주배차일보 where 일련번호 = '20240315-0001'"), "20240315-0001");
  EXPECT_EQ(Company("select 화물전표 from 화주배차일보 where 일련번호 = '20240315-0003'"), "");
  db::Recordset p = gCentralDb->Query("select * from 화물정보 where 일련번호 = '20240315-0001'");
  ASSERT_FALSE(p.IsEOF());
  const std::pair<const char*, QString> expected[] = {
      {"작성회사아이디", "veroco"}, {"작성회사명", "베로탄물류"},      {"작성아이디", "kim"},
      {"작성회사연락처", "02-555-1234"}, {"주선사아이디", "veroco"}, {"주선사명", "베로탄물류"},
      {"상차지", "부산"},           {"하차지", "대구"},              {"상차요청일시", "2024-03-05 09:30"},
      {"하차요청일시", ""},         {"차량톤수", "5t"},              {"화물정보1", "철근,카고"},
      {"화물정보2", "지게차 있음"}, {"후불", "152500"},              {"착불", "0"},
      {"수수료", "5000"},           {"수신번호", "010-1234-5678"},   {"수신자명", "김접수"},
      {"입력자명", "김접수"},       {"입력자전화번호", "010-1234-5678"}, {"수정자명", ""}};
  for (const auto& [col, value] : expected) EXPECT_EQ(p[QString::fromUtf8(col)].text(), value) << col;
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 화물정보").num(), 1);

  // Posted again after a change: the posting is rewritten in place.
  gCompanyDb->Execute("update 화주배차일보 set 메모 = '오전 상차', 하차일 = '2024-03-06,18,00' where 일련번호 = '20240315-0001'");
  gCentralDb->Execute("update 화물정보 set 상차권역 = '영남' where 일련번호 = '20240315-0001'");
  sys::SetClock([] { return QDateTime(QDate(2024, 3, 16), QTime(8, 30)); });
  run = intake::TransferToFreightInfo(*gCentralDb, *gCompanyDb, {"20240315-0001"}, intake::TransferContext::Current());
  EXPECT_EQ(run.done, QStringList{"20240315-0001"});
  p = gCentralDb->Query("select * from 화물정보 where 일련번호 = '20240315-0001'");
  EXPECT_EQ(p["화물정보2"].text(), "오전 상차");
  EXPECT_EQ(p["하차요청일시"].text(), "2024-03-06 18:00");
  EXPECT_EQ(p["상차권역"].text(), "");
  EXPECT_EQ(p["수정자명"].text(), "김접수");
  EXPECT_EQ(p["수정일시"].text(), "2024-03-16 08:30:00");
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 화물정보").num(), 1);

  // Once a vehicle is dispatched to it, the posting is no longer changed.
  gCentralDb->Execute("update 화물정보 set 배차차량번호 = '경기11바2222' where 일련번호 = '20240315-0001'");
  gCompanyDb->Execute("update 화주배차일보 set 메모 = '늦은 변경' where 일련번호 = '20240315-0001'");
  run = intake::TransferToFreightInfo(*gCentralDb, *gCompanyDb, {"20240315-0001"}, ctx);
  EXPECT_TRUE(run.done.isEmpty());
  EXPECT_EQ(run.refusal, "이미 차량이 지정된 내용이므로 수정하실 수 없습니다.");
  EXPECT_EQ(Central("select 화물정보2 from 화물정보 where 일련번호 = '20240315-0001'"), "오전 상차");

  // Without a default entity the company's name and phone stay empty; the next posting of the day
  // takes the next number.
  gCompanyDb->Execute("delete from 주선사정보");
  run = intake::TransferToFreightInfo(*gCentralDb, *gCompanyDb, {"20240315-0003"}, ctx);
  EXPECT_EQ(Company("select 화물전표 from 화주배차일보 where 일련번호 = '20240315-0003'"), "20240315-0002");
  EXPECT_EQ(Central("select 작성회사명 || '/' || 작성회사연락처 || '/' || 주선사명 from 화물정보 where 일련번호 = '20240315-0002'"),
            "//");
}

TEST_P(Transfers, AFailedPostingKeepsNeitherThePostingNorTheLink) {
  Intake("20240315-0001");
  // The day's numbers used up: the numbering fails after the posting was written.
  gCentralDb->Execute("insert into 화물정보번호 (날짜, 마지막번호) values ('2024-03-15', 9999)");
  EXPECT_THROW(intake::TransferToFreightInfo(*gCentralDb, *gCompanyDb, {"20240315-0001"}, ctx), db::Error);
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 화물정보").num(), 0);
  EXPECT_EQ(Company("select 화물전표 from 화주배차일보 where 일련번호 = '20240315-0001'"), "");
}

TEST_P(Transfers, TheScreensButtonsTickMarkAndAsk) {
  Intake("20240315-0001");
  Intake("20240315-0002");
  Intake("20240315-0003", {{"삭제", 1}});
  Open();
  ASSERT_EQ(f->sp->MaxRows(), 3);

  emit f->버튼[4]->Click();
  emit f->버튼[8]->Click();
  emit f->버튼[9]->Click();
  EXPECT_EQ(dialogs.Texts(), (QStringList{"배차일보로 넘길 내용을 선택하세요.", "배차취소할 내용을 선택하세요.",
                                          "화물오더로 넘길 내용을 선택하세요."}));

  // No at the question: nothing written, the ticks stay.
  Tick({"20240315-0001", "20240315-0002", "20240315-0003"});
  dialogs.shown.clear();
  dialogs.msgAnswers = {ui::vbNo};
  emit f->버튼[4]->Click();
  EXPECT_EQ(dialogs.LastText(), "선택하신 3개의 내용을 배차일보로 넘기시겠습니까?");
  EXPECT_EQ(Count("select count(*) from 배차일보"), 0);
  EXPECT_EQ(Marks("20240315-0001"), (QStringList{"1", "-", "-"}));

  // Yes: the two open ones go and show it; the cancelled one stays ticked and is named.
  dialogs.shown.clear();
  emit f->버튼[4]->Click();
  EXPECT_EQ(dialogs.Texts(), (QStringList{"선택하신 3개의 내용을 배차일보로 넘기시겠습니까?",
                                          "화물취소된 내용 1개는 넘기지 않았습니다."}));
  EXPECT_EQ(Marks("20240315-0001"), (QStringList{"0", "-", "배차"}));
  EXPECT_EQ(Marks("20240315-0002"), (QStringList{"0", "-", "배차"}));
  EXPECT_EQ(Marks("20240315-0003"), (QStringList{"1", "-", "-"}));
  EXPECT_EQ(Count("select count(*) from 배차일보"), 2);

  // The undo of one of them.
  f->sp->SetText(1, RowOf("20240315-0003"), "0");
  Tick({"20240315-0002"});
  dialogs.shown.clear();
  emit f->버튼[8]->Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"선택된 1개의 자료를 배차취소하시겠습니까?"});
  EXPECT_EQ(Marks("20240315-0002"), (QStringList{"0", "-", "-"}));
  EXPECT_EQ(Count("select count(*) from 배차일보"), 1);

  // Freight information of the undone one.
  Tick({"20240315-0002"});
  dialogs.shown.clear();
  emit f->버튼[9]->Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"선택하신 1개의 내용을 화물오더로 넘기시겠습니까?"});
  EXPECT_EQ(Marks("20240315-0002"), (QStringList{"0", "등록", "-"}));
  EXPECT_EQ(Company("select 화물전표 from 화주배차일보 where 일련번호 = '20240315-0002'"), "20240315-0001");

  // A refused posting is told, and the row keeps its tick.
  gCompanyDb->Execute("update 화주배차일보 set 매입처 = '대한통운' where 일련번호 = '20240315-0001'");
  Tick({"20240315-0001"});
  dialogs.shown.clear();
  emit f->버튼[9]->Click();
  EXPECT_EQ(dialogs.LastText(), "이미 차량이 지정된 내용이므로 화물오더로 등록 하실 수 없습니다.");
  EXPECT_EQ(Marks("20240315-0001"), (QStringList{"1", "-", "배차"}));
}

// The receipt's input cells, read while the form is open.
QMap<QPair<int, int>, QString> ReadReceiptAndClose() {
  QMap<QPair<int, int>, QString> cells;
  pop수탁증* r = ui::Forms::FindLoaded<pop수탁증>();
  for (int row = 1; row <= 14; ++row)
    for (int col : {3, 6}) cells[{col, row}] = r->tsp->GetText(col, row);
  r->버튼배열_Click(1);
  return cells;
}

TEST_P(Transfers, ConsignmentReceiptOfThePanelTakesTheVehiclesKeptAddress) {
  gCompanyDb->Execute("insert into 주선사정보 (사용자상호, 사업자번호, 주소1, 기본사용자) values ('베로탄물류', '111-11-11111', '서울 본사', 1)");
  gCompanyDb->Execute("insert into 거래처정보 (거래처명, 사업자번호, 사업장주소1, 사업장주소2) values ('대한물류', '222-22-22222', '부산시', '중구')");
  gCompanyDb->Execute("insert into 거래처정보 (거래처명, 사업자번호, 사업장주소1) values ('대한통운', '333-33-33333', '서울시')");
  gCompanyDb->Execute("insert into 차량정보 (차량번호, 기사명, 사업자번호, 주소번, 주소1) values ('서울12가3456', '홍길동', '444-44-44444', '인천시 남동구', '옛주소')");
  Open();
  // Without the print right nothing is said or shown.
  f->매출처->SetText("대한물류");
  f->차량번호->SetText("서울12가3456");
  f->PrintConsignmentReceipt();
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(ui::Forms::FindLoaded<pop수탁증>(), nullptr);
  gCompanyDb->Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 출력) values ('kim', 'frm화물오더', 1)");
  emit f->버튼[0]->Click();
  f->PrintConsignmentReceipt();
  f->매출처->SetText("대한물류");
  f->PrintConsignmentReceipt();
  EXPECT_EQ(dialogs.Texts(), (QStringList{"매출처가 입력되지 않았습니다.", "매입업체나 매입차량이 입력되지 않았습니다."}));
  EXPECT_EQ(ui::Forms::FindLoaded<pop수탁증>(), nullptr);

  QMap<QPair<int, int>, QString> seen;
  f->날짜->SetValue("2024-03-01");
  f->매출처->SetText("대한물류");
  f->차량번호->SetText("서울12가3456");
  f->상차지->SetText("부산");
  f->하차지->SetText("서울");
  f->중량->SetText("10t");
  f->매입금액->SetText("48500");
  QTimer::singleShot(0, [&] { seen = ReadReceiptAndClose(); });
  f->PrintConsignmentReceipt();
  const std::pair<QPair<int, int>, QString> vehicle[] = {
      {{6, 1}, "2024-03-01"}, {{3, 3}, "베로탄물류"},   {{6, 3}, "111-11-11111"}, {{3, 4}, "서울 본사"},
      {{3, 5}, "홍길동"},     {{6, 5}, "444-44-44444"}, {{3, 6}, "인천시 남동구"}, {{3, 7}, "48500"},
      {{6, 7}, ""},           {{6, 13}, "0"},           {{6, 14}, "1"},           {{3, 8}, "부산"},
      {{6, 8}, "서울"},       {{3, 9}, "대한물류"},     {{6, 9}, "222-22-22222"}, {{3, 10}, "부산시 중구"},
      {{3, 12}, "10t"}};
  for (const auto& [cell, value] : vehicle) EXPECT_EQ(seen.value(cell), value) << cell.first << "," << cell.second;

  // A purchase party is the consignee, vehicle or not; a collect charge is the freight, paid in advance.
  f->매입처->SetText("대한통운");
  f->착불금->SetText("50000");
  QTimer::singleShot(0, [&] { seen = ReadReceiptAndClose(); });
  f->PrintConsignmentReceipt();
  EXPECT_EQ(seen.value({3, 5}), "대한통운");
  EXPECT_EQ(seen.value({3, 6}), "서울시 ");
  EXPECT_EQ(seen.value({3, 7}), "50000");
  EXPECT_EQ(seen.value({6, 13}), "1");
  EXPECT_EQ(seen.value({6, 14}), "0");  // an un-ticked box
}

INSTANTIATE_TEST_SUITE_P(Engines, Transfers, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
