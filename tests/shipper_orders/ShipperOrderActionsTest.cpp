// The shipper order screen's order actions, regions, place search and export.
#include "ShipperOrderFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "controls/OptionArray.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "freight_entry/RegionPicker.h"
#include "messaging/Push.h"
#include "platform/ui/DTPicker.h"
#include "platform/sys/Sys.h"
#include "shell/Helpers.h"
#include "support/FakeHttpServer.h"
#include "support/LoadedMachine.h"

using testing_support::EngineName;
using testing_support::FakeHttpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::TestEngine;

namespace shipper_test {
namespace {

using Actions = ShipperScreen;

// An order complete enough to be copied, with a fare of 40000 to show that values carry over.
freight::OrderValues Complete() {
  return {{"차량톤수", "1t"}, {"차종", "카고"}, {"상하차방법", "지게차"}, {"후불", 40000}};
}

// Button 8 copies the selected order with the next serial number: the copy keeps the fare and the
// loading time, and a dispatched source is copied without its vehicle while the source keeps it.
TEST_P(Actions, CopySavesTheSelectedOrderAgainUnderANewKey) {
  ClientOrder("20260315-0001", "2026-03-15 09:00:00", "2026-03-15 16:00", Complete());
  ClientOrder("20260315-0002", "2026-03-15 10:00:00", "2026-03-15 17:00",
              {{"차량톤수", "1t"}, {"차종", "카고"}, {"상하차방법", "지게차"}, {"배차차량번호", "12가3456"}});
  Open();
  // Nothing selected, so the first click must only show the message.
  screen->sp->ClearSelection();
  screen->버튼_Click(8);
  EXPECT_EQ(dialogs.LastText(), "선택된 내용이 없습니다.");
  const int row = RowOf("20260315-0001");
  screen->sp->SetActiveCell(1, row);
  screen->버튼_Click(8);
  // On failure every message shown is printed.
  ASSERT_EQ(ListedKeys().size(), 3) << dialogs.Texts().join('|').toStdString();
  const QString copy = "20260315-0003";
  EXPECT_EQ(gCentralDb->Scalar("select 후불 from 화물오더 where 일련번호 = ?", {copy}).toInt64(), 40000);
  EXPECT_EQ(gCentralDb->Scalar("select 상차요청일시 from 화물오더 where 일련번호 = ?", {copy}).text(), "2026-03-15 16:00");
  // A dispatched order is copied as a new open order; the source keeps its vehicle.
  screen->sp->SetActiveCell(1, RowOf("20260315-0002"));
  screen->버튼_Click(8);
  EXPECT_TRUE(gCentralDb->Scalar("select 배차차량번호 from 화물오더 where 일련번호 = '20260315-0004'").text().isEmpty());
  EXPECT_EQ(gCentralDb->Scalar("select 배차차량번호 from 화물오더 where 일련번호 = '20260315-0002'").text(), "12가3456");
}

// Button 9 refuses a dispatched order; on an open order a No answer leaves it unchanged, and the
// next click, with the scripted No used up, marks it cancelled, shows "취소" in grid column 2 and
// empties the serial field.
TEST_P(Actions, CancelRefusesADispatchedOrderAndMarksAnOpenOne) {
  ClientOrder("OPEN", "2026-03-15 09:00:00", "2026-03-15 16:00");
  ClientOrder("GONE", "2026-03-15 10:00:00", "2026-03-15 16:00", {{"배차차량번호", "12가3456"}});
  Open();
  screen->버튼_Click(9);
  EXPECT_EQ(dialogs.LastText(), "화물취소하려는 자료가 선택되지 않았습니다.");
  // LoadOrder puts the row into the edit fields, which is what the cancel acts on.
  screen->LoadOrder(1, RowOf("GONE"));
  screen->버튼_Click(9);
  EXPECT_EQ(dialogs.LastText(), "이미 배차완료 되었습니다.\r\n배차취소를 먼저 하신 후 다시 시도해보세요.");
  screen->LoadOrder(1, RowOf("OPEN"));
  dialogs.msgAnswers = {ui::vbNo};
  screen->버튼_Click(9);
  EXPECT_EQ(gCentralDb->Scalar("select 화물취소 from 화물오더 where 일련번호 = 'OPEN'").toInt64(), 0);
  screen->버튼_Click(9);
  EXPECT_EQ(dialogs.LastText(), "선택하신 내용을 화물취소하시겠습니까?");
  EXPECT_EQ(gCentralDb->Scalar("select 화물취소 from 화물오더 where 일련번호 = 'OPEN'").toInt64(), 1);
  EXPECT_EQ(Cell(RowOf("OPEN"), 2), "취소");
  EXPECT_EQ(screen->일련번호->text(), "");
  // The dispatch cancel does nothing on this screen.
  dialogs.shown.clear();
  screen->버튼_Click(6);
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Edits to columns 28 and 29 mark their rows; cmdArr 5 asks once with the count of marked rows and
// saves them together. Names are trimmed, blank edits are saved as empty strings rather than NULL,
// and rows that were not edited are left alone.
TEST_P(Actions, OwnerDetailsOfEditedRowsAreSavedTogether) {
  for (const char* k : {"A", "B", "C"}) ClientOrder(k, "2026-03-15 09:00:00", "2026-03-15 16:00");
  Open();
  screen->cmdArr_Click(5);
  EXPECT_EQ(dialogs.LastText(), "저장할 내용이 없습니다.");
  const QList<QPair<QString, QPair<QString, QString>>> edits{{"A", {" 김기사 ", "국민 111"}}, {"C", {"", ""}}};
  for (const auto& [key, owner] : edits) {
    const int r = RowOf(key);
    screen->sp->SetText(28, r, owner.first);
    screen->sp->SetText(29, r, owner.second);
    // Emitting EditChange is what marks the row here, as the grid would after typing.
    emit screen->sp->EditChange(28, r);
  }
  // Set after the edit so that saving row C is seen to overwrite these values with empty strings.
  gCentralDb->Execute("update 화물오더 set 차주명 = 'x', 은행계좌 = 'y' where 일련번호 = 'C'");
  dialogs.msgAnswers = {ui::vbYes};
  screen->cmdArr_Click(5);
  // mid(1) skips the first message, the earlier "nothing to save".
  EXPECT_EQ(dialogs.Texts().mid(1), (QStringList{"2개의 정보를 수정하시겠습니까?", "저장되었습니다."}));
  auto owner = [](const char* key) {
    db::Recordset r = gCentralDb->Query("select 차주명, 은행계좌 from 화물오더 where 일련번호 = ?", {QString(key)});
    // The third field tells a NULL name from an empty one.
    return r["차주명"].text() + "|" + r["은행계좌"].text() + "|" + (r["차주명"].isNull() ? "null" : "");
  };
  EXPECT_EQ(owner("A"), "김기사|국민 111|");
  EXPECT_EQ(owner("B"), "||null");
  EXPECT_EQ(owner("C"), "||");
  // The marks are cleared: a second save finds nothing.
  screen->cmdArr_Click(5);
  EXPECT_EQ(dialogs.LastText(), "저장할 내용이 없습니다.");
}

// The balance of V1 is what came in less what went out, 7000 + 2500 - 4000 = 5500, shown as
// "5,500"; transfers of other accounts are ignored, an unknown account shows an empty field, and
// with no account cmdArr 4 reports that none is registered.
TEST_P(Actions, TheBalanceOfTheCompanysVirtualAccount) {
  gVacsDb = db::Connection::Open(dbs_->Create("vacs"));
  CreateCatalog(*gVacsDb, "vacs");
  for (auto [from, to, amount] : {std::tuple{"X", "V1", 7000}, std::tuple{"Y", "V1", 2500}, std::tuple{"V1", "Z", 4000},
                                  std::tuple{"X", "V2", 99999}})
    gVacsDb->Execute("insert into vacs_transfer (tr_il, tr_si, iacct_from, iacct_to, tr_amt) values ('20260301', '090000', ?, ?, ?)",
                     {from, to, amount});
  gVirtualAccount = "V1";
  Open();
  EXPECT_EQ(screen->가상계좌잔액->Text(), "5,500");
  gVirtualAccount = "V9";
  screen->ShowVirtualAccountBalance();
  EXPECT_EQ(screen->가상계좌잔액->Text(), "");
  gVirtualAccount.clear();
  screen->cmdArr_Click(4);
  EXPECT_EQ(dialogs.LastText(), "등록된 가상계좌가 없습니다.");
}

// Button 5 reports an empty list; with an order listed it asks for a name in an input box and
// writes excel/<name>.csv under home, with a header row and quoted fields.
TEST_P(Actions, TheExportOffersThePeriodAsItsNameAndWritesTheList) {
  qputenv("VEROTAN_HOME", home_.path().toUtf8());
  Open();
  screen->버튼_Click(5);
  EXPECT_EQ(dialogs.LastText(), "변환할 내용이 없습니다.");
  ClientOrder("20260315-0001", "2026-03-15 09:00:00", "2026-03-15 16:00", {{"후불", 1234567}, {"상차지", "서울, 강남"}});
  // The period now starts before the order's entry day.
  screen->조회기간[0]->SetValue(QDate(2026, 3, 1));
  dialogs.inputAnswers = {"주문목록"};
  screen->버튼_Click(5);
  ASSERT_GE(dialogs.shown.size(), 2);
  // shown[0] is the earlier empty-list message.
  EXPECT_EQ(dialogs.shown[1].kind, "inputbox");
  EXPECT_EQ(dialogs.LastText(), "엑셀화일을 만들었습니다.");
  QFile f(QDir(home_.path()).filePath("excel/주문목록.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString csv = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(csv.contains("입력일시,운행상태,")) << csv.toStdString();
  // A value with a comma must be quoted.
  EXPECT_TRUE(csv.contains("\"서울, 강남\"")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("20260315") || csv.contains("2026-03-15 09:00:00")) << csv.toStdString();
  qunsetenv("VEROTAN_HOME");
}

// DeleteCargoLinks needs a loaded order and a confirmation; it then removes the phoneless
// CARGO_INFO_ZUK row, the CARGO_INFO row named by its CSID and the maincar_tbl row named by its
// slip, while keeping the order and the link that has a phone. A second attempt on the same order
// is refused.
TEST_P(Actions, CargoLinksOfTheLoadedOrderAreRemovedUntilAVehiclePhoneIsAssigned) {
  ClientOrder("20260315-0001", "2026-03-15 09:00:00", "2026-03-15 16:00");
  gCentralDb->Execute("insert into CARGO_INFO (SID) values (55)");
  // The link without a phone points to CARGO_INFO 55 and slip M1; the next one has a phone.
  gCentralDb->Execute("insert into CARGO_INFO_ZUK (SENDERID, SID, PHONEID, CSID, 배차전표) values ('acme', 20260315, NULL, 55, 'M1')");
  gCentralDb->Execute("insert into CARGO_INFO_ZUK (SENDERID, SID, PHONEID, CSID, 배차전표) values ('acme', 20260316, '010', 56, 'M2')");
  gCompanyDb->Execute("insert into maincar_tbl (number) values ('M1')");
  Open();
  screen->DeleteCargoLinks();
  EXPECT_EQ(dialogs.LastText(), "삭제하려는 자료가 선택되지 않았습니다.");
  screen->LoadOrder(1, RowOf("20260315-0001"));
  dialogs.msgAnswers = {ui::vbYes};
  screen->DeleteCargoLinks();
  EXPECT_EQ(dialogs.LastText(), "정말로 삭제 하시겠습니까?");
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from CARGO_INFO_ZUK").toInt64(), 1);
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from CARGO_INFO").toInt64(), 0);
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from maincar_tbl").toInt64(), 0);
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 화물오더").toInt64(), 1);
  screen->LoadOrder(1, RowOf("20260315-0001"));
  screen->DeleteCargoLinks();
  EXPECT_EQ(dialogs.LastText(), "이미 배차되어 차량지정된 내용입니다.\r\n삭제 하실수 없습니다.");
}

// ---- regions ----

class Regions : public ShipperScreen {
 protected:
  // Seeds five places; the base SetUp may skip the test, and then no data is written.
  void SetUp() override {
    ShipperScreen::SetUp();
    if (IsSkipped()) return;
    // Fields are province, district, place, deletable flag and sort rank; 광주 occurs both as a
    // province and inside a city name of 경기.
    const QList<std::tuple<const char*, const char*, const char*, int, int>> rows{
        {"서울", "강남구", "역삼동", 0, 5}, {"서울", "강남구", "", 0, 9}, {"광주", "북구", "운암동", 0, 0},
        {"경기", "광주시", "오포읍", 0, 0}, {"부산", "해운대구", "우동", 0, 0}};
    for (const auto& [s, g, d, del, rank] : rows)
      gCentralDb->Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 삭제가능, 정렬순서) values (?, ?, ?, ?, ?)",
                          {QString::fromUtf8(s), QString::fromUtf8(g), QString::fromUtf8(d), del, rank});
  }
  freight::RegionPicker& R() { return *screen->regions; }
  // Each grid row as province/district/place from columns 1 to 3.
  QStringList Listed() {
    QStringList l;
    for (int r = 1; r <= R().fSP->MaxRows(); ++r)
      l << (R().fSP->GetText(1, r) + "/" + R().fSP->GetText(2, r) + "/" + R().fSP->GetText(3, r));
    return l;
  }
  void Enter(rTextBox* field, const QString& text) {
    field->SetText(text);
    // 13 is the Enter key.
    int key = 13, shift = 0;
    field->KeyDown(key, shift);
  }
  // Counts places matching a raw SQL condition.
  int Places(const char* where) {
    return gCentralDb->Scalar(QString("select count(*) from 우편주소 where ") + QString::fromUtf8(where)).toInt64();
  }
};

// A search lists the matching places, and a pick fills the province field and the place as
// "district place".
TEST_P(Regions, EnterListsTheMatchingRegionsAndAPickFillsPlaceAndProvince) {
  Open();
  screen->Show();
  Enter(screen->상차지, QStringLiteral("강남"));
  EXPECT_TRUE(R().fSP->isVisible());
  EXPECT_EQ(Listed(), (QStringList{"서울/강남구/", "서울/강남구/역삼동"}));
  R().PickRegion(1, 2);
  EXPECT_EQ(screen->상차권역->Text(), "서울");
  EXPECT_EQ(screen->상차지->Text(), "강남구 역삼동");
  EXPECT_FALSE(R().fSP->isVisible());
  // "전광주" is searched as 광주; a pattern character is taken as typed.
  Enter(screen->하차지, QStringLiteral("전광주"));
  EXPECT_EQ(Listed(), (QStringList{"경기/광주시/오포읍", "광주/북구/운암동"}));
  R().PickRegion(1, 2);
  EXPECT_EQ(screen->하차권역->Text(), "광주");
  // A "%" finds nothing, so the new-place panel opens with the text as typed.
  Enter(screen->하차지, QStringLiteral("%"));
  EXPECT_TRUE(R().noPanel->isVisible());
  EXPECT_EQ(R().지역명->Text(), "%");
}

// An unknown place opens the new-place panel; button 2 needs a province, then registers the place
// as deletable after confirmation and fills both fields. Button 4 takes the first two characters
// as the province and keeps the rest, leading space included; an unknown province leaves the text
// as it was.
TEST_P(Regions, ANewPlaceIsRegisteredOrTakenByItsProvince) {
  Open();
  screen->Show();
  Enter(screen->하차지, QStringLiteral("오송읍"));
  EXPECT_TRUE(R().noPanel->isVisible());
  EXPECT_EQ(R().지역명->Text(), "오송읍");
  screen->버튼_Click(2);
  EXPECT_EQ(dialogs.LastText(), "권역이 선택되지 않았습니다.");
  R().권역->SetText(QStringLiteral("충북"));
  // The city list is filled for the chosen province before the city is set.
  R().FillCityList();
  R().시->SetText(QStringLiteral("청주시"));
  dialogs.msgAnswers = {ui::vbYes};
  screen->버튼_Click(2);
  EXPECT_EQ(dialogs.LastText(), "오송읍 을(를) 충북 청주시로 등록하시겠습니까?");
  EXPECT_EQ(Places("SIDO = '충북' and GUGUN = '청주시' and DONG = '오송읍' and 삭제가능 = 1"), 1);
  EXPECT_EQ(screen->하차권역->Text(), "충북");
  EXPECT_EQ(screen->하차지->Text(), "청주시 오송읍");
  EXPECT_FALSE(R().noPanel->isVisible());
  // "입력한 명칭 사용": the first two characters as the province.
  screen->하차지->SetText(QStringLiteral("부산 기장군"));
  screen->버튼배열_Click(4);
  EXPECT_EQ(screen->하차권역->Text(), "부산");
  EXPECT_EQ(screen->하차지->Text(), " 기장군");
  screen->하차지->SetText(QStringLiteral("화성 송산면"));
  screen->버튼배열_Click(4);
  EXPECT_EQ(dialogs.LastText(), "존재하지 않는 권역입니다.");
  EXPECT_EQ(screen->하차지->Text(), "화성 송산면");
}

// AddRegionRow asks for a name and adds it under row 1's province and district, refusing a name
// that exists. Only places this company added can be deleted: row 1 is seeded as not deletable and
// row 3 was registered by another company.
TEST_P(Regions, OnlyPlacesTheOwnCompanyAddedCanBeDeleted) {
  Open();
  screen->Show();
  Enter(screen->상차지, QStringLiteral("해운대"));
  ASSERT_EQ(Listed(), (QStringList{"부산/해운대구/우동"}));
  dialogs.inputAnswers = {QStringLiteral("우동"), QStringLiteral("좌동")};
  R().AddRegionRow(1);
  EXPECT_EQ(dialogs.LastText(), "이미 존재하는 지역입니다.");
  R().AddRegionRow(1);
  EXPECT_EQ(Listed(), (QStringList{"부산/해운대구/우동", "부산/해운대구/좌동"}));
  // A place another company added looks the same but is not this company's to delete.
  gCentralDb->Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 삭제가능) values ('부산', '해운대구', '중동', 1)");
  gCentralDb->Execute("insert into 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디) values ('부산', '해운대구', '중동', 'other')");
  Enter(screen->상차지, QStringLiteral("해운대"));
  ASSERT_EQ(Listed(), (QStringList{"부산/해운대구/우동", "부산/해운대구/좌동", "부산/해운대구/중동"}));
  for (int row : {1, 3}) {
    R().DeleteRegionRow(row);
    EXPECT_EQ(dialogs.LastText(), "삭제하실 수 없습니다.\r\n사용자가 추가한 지역만 삭제 가능합니다.") << row;
  }
  dialogs.msgAnswers = {ui::vbYes};
  R().DeleteRegionRow(2);
  EXPECT_EQ(dialogs.LastText(), "정말로 삭제하시겠습니까?");
  EXPECT_EQ(Places("DONG = '좌동'"), 0);
  EXPECT_EQ(Places("DONG = '중동'"), 1);
  EXPECT_EQ(Listed(), (QStringList{"부산/해운대구/우동", "부산/해운대구/중동"}));
}

// The action and region tests run on both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, Actions, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Regions, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// ---- the place search ----

class PlaceSearch : public ShipperScreen {
 protected:
  // The server is kept in a member so that it lives for the whole test; the settings point the map
  // search at it with a key.
  void Serve(std::function<HttpResponse(const HttpRequest&)> handler) {
    server = std::make_unique<FakeHttpServer>(std::move(handler));
    WriteIni("서버", "지도검색서버", server->Url(""), gSettingsPath);
    WriteIni("서버", "지도검색키", "ABCDEF01-2345-6789-ABCD-EF0123456789", gSettingsPath);
  }
  // Wraps items in a reply with status OK.
  static HttpResponse Xml(const QString& items) {
    HttpResponse r;
    r.contentType = "text/xml";
    r.body = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><status>OK</status><result><items>" + items +
              "</items></result></response>")
                 .toUtf8();
    return r;
  }
  // One result with a parcel address and a point, x being longitude and y latitude.
  static QString Item(const char* parcel, const char* x, const char* y) {
    return QString("<item><address><road>도로</road><parcel>%1</parcel></address><point><x>%2</x><y>%3</y></point></item>")
        .arg(QString::fromUtf8(parcel), x, y);
  }
  std::unique_ptr<FakeHttpServer> server;
};

// The map starts at a fixed centre. Enter posts one search with the key, size 50, page 1 and the
// percent-encoded query; the grid shows parcel, y and x, and a double-click moves the map there
// and hides the list. A second search lists three results, the third without a road address.
TEST_P(PlaceSearch, OneOrManyPlacesAreListedOverTheMapAndAPickMovesTheMap) {
  Serve([](const HttpRequest& r) {
    // Only the encoded query of "서울역" gets the single result.
    if (r.path.contains("query=%EC%84%9C%EC%9A%B8%EC%97%AD"))
      return Xml(Item("서울 중구 봉래동2가 122", "126.9706", "37.5547"));
    return Xml(Item("가", "127.0", "37.5") + Item("나", "127.1", "37.6") +
               "<item><address><parcel>다</parcel></address><point><x>1</x><y>2</y></point></item>");
  });
  Open();
  EXPECT_EQ(screen->MapPostData(), "x=126.722643&y=37.350784&zoom=5");
  screen->Show();
  screen->지도검색->SetText(QStringLiteral("서울역"));
  int key = 13, shift = 0;
  screen->지도검색->KeyDown(key, shift);
  ASSERT_EQ(server->Requests().size(), 1);
  const HttpRequest req = server->Requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.path, "/req/search?service=search&version=2.0&request=search&key=ABCDEF01-2345-6789-ABCD-EF0123456789"
                      "&format=xml&size=50&page=1&query=%EC%84%9C%EC%9A%B8%EC%97%AD&type=place&crs=epsg:4326");
  EXPECT_EQ(req.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_TRUE(screen->aSp->isVisible());
  ASSERT_EQ(screen->aSp->MaxRows(), 1);
  EXPECT_EQ(screen->aSp->GetText(1, 1), "서울 중구 봉래동2가 122");
  EXPECT_EQ(screen->aSp->GetText(2, 1), "37.5547");
  EXPECT_EQ(screen->aSp->GetText(3, 1), "126.9706");
  emit screen->aSp->DblClick(1, 1);
  EXPECT_EQ(screen->MapPostData(), "x=126.9706&y=37.5547&zoom=5");
  EXPECT_FALSE(screen->aSp->isVisible());
  screen->지도검색->SetText("A 1");
  screen->cmdArr_Click(1);
  EXPECT_TRUE(server->Requests()[1].path.contains("query=%41%20%31&"));
  EXPECT_EQ(screen->aSp->MaxRows(), 3);
  EXPECT_EQ(screen->aSp->GetText(1, 3), "다");
  // Escape hides the results again.
  screen->Escape();
  EXPECT_FALSE(screen->aSp->isVisible());
}

// An empty search sends nothing. B fails with status 500, C with a body that is not XML, and D
// answers after 2500 ms; each shows one failure message and keeps the earlier single row.
TEST_P(PlaceSearch, ErrorsAndSilenceAreReportedAndTheListKept) {
  Serve([](const HttpRequest& r) {
    HttpResponse resp;
    if (r.path.contains("query=%41")) return Xml(Item("가", "1", "2"));
    if (r.path.contains("query=%42")) resp.status = 500;
    if (r.path.contains("query=%43")) resp.body = "<html>not xml";
    if (r.path.contains("query=%44")) {
      resp = Xml(Item("라", "3", "4"));
      resp.delayMs = 2500;
      return resp;
    }
    // Any other query gets a default reply with a body of "x".
    resp.body += "x";
    return resp;
  });
  Open();
  screen->cmdArr_Click(1);
  EXPECT_EQ(dialogs.LastText(), "검색어를 입력하세요.");
  EXPECT_TRUE(server->Requests().isEmpty());
  screen->지도검색->SetText("A");
  screen->cmdArr_Click(1);
  ASSERT_EQ(screen->aSp->MaxRows(), 1);
  // The service that keeps silent (D) is given up at a limit of a second, before its late answer; what B
  // and C answer fails however late. They answer at once: the same search without the wait, as the
  // machine runs it now.
  WriteIni("서버", "지도검색제한시간", "1", gSettingsPath);
  // The longest time B and C took, allowed on top of D's one-second limit.
  qint64 answered = 0;
  for (const char* words : {"B", "C", "D"}) {
    dialogs.shown.clear();
    screen->지도검색->SetText(words);
    const qint64 took = testing_support::MsOf([&] { screen->cmdArr_Click(1); });
    EXPECT_EQ(dialogs.Texts(), QStringList{"결과 조회 실패"}) << words;
    EXPECT_EQ(screen->aSp->MaxRows(), 1) << words;
    if (*words == 'D') EXPECT_TRUE(testing_support::EndedInTime(took, 1000, answered));
    else answered = std::max(answered, took);
  }
}

// The place search runs on SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, PlaceSearch, testing::Values(TestEngine::SQLite), EngineName);

// Every byte is encoded, ASCII letters and digits included, so "A" becomes %41; an empty string
// stays empty.
TEST(PercentEncoding, EveryByteOfTheUtf8Form) {
  EXPECT_EQ(messaging::PercentEncodeUtf8("서울역", true), "%EC%84%9C%EC%9A%B8%EC%97%AD");
  EXPECT_EQ(messaging::PercentEncodeUtf8("A 1", true), "%41%20%31");
  EXPECT_EQ(messaging::PercentEncodeUtf8("   ", true), "%20%20%20");
  EXPECT_EQ(messaging::PercentEncodeUtf8("", true), "");
}

}  // namespace
}  // namespace shipper_test
