// The broker's order entry screen around its entry panel: the region list and add panel behind the place
// fields, the map search with the geocoding service and the map page, the caller-id list with its
// registration popup, and the message socket's protocol.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "freight_entry/MapSearch.h"
#include "freight_entry/MessageSocket.h"
#include "freight_entry/RegionPicker.h"
#include "freight_entry/frm화물정보입력.h"
#include "freight_entry/popCID추가.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "support/AnotherWorkstation.h"
#include "support/FakeHttpServer.h"
#include "support/LoadedMachine.h"
#include "support/OrderCatalogs.h"
#include "support/Ports.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownMainWindow.h"
#include "support/Typing.h"

using testing_support::EngineName;
using testing_support::FakeHttpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;
using testing_support::TestEngine;

namespace {

// Fixture shared by every screen suite below: it hands OrderCatalogs one fixed QDateTime, so each
// test starts from the same moment, and it holds the scripted dialogs and the screen under test.
class EntryTabs : public testing_support::OrderCatalogs {
 protected:
  EntryTabs() : OrderCatalogs(QDateTime(QDate(2026, 3, 15), QTime(14, 7, 30))) {}
  // Creates, loads and shows the screen in that order; screen stays nullptr until a test calls
  // Open, so R() and every screen access must come after it.
  void Open() {
    screen = new frm화물정보입력();
    screen->Load();
    screen->Show();
  }
  // Dereferences screen->regions without a check, so it is only usable after Open.
  freight::RegionPicker& R() { return *screen->regions; }
  // Sets the text first and then sends key code 13, the carriage return, with no shift, so the
  // field runs the same handler as a user pressing Enter after typing.
  void Enter(rTextBox* field, const QString& text) {
    field->SetText(text);
    int key = 13, shift = 0;
    field->KeyDown(key, shift);
  }
  // Reads rows 1 to MaxRows and skips row 0, the header; each row becomes its first cols cells
  // joined by '/'. Empty cells stay as adjacent slashes, so a row with only a middle value of 31
  // reads "/31/".
  QStringList Listed(grid::Spread& g, int cols) {
    QStringList l;
    for (int r = 1; r <= g.MaxRows(); ++r) {
      QStringList cells;
      for (int c = 1; c <= cols; ++c) cells << g.GetText(c, r);
      l << cells.join('/');
    }
    return l;
  }
  // Returns the single scalar of the query as a 64-bit count; params defaults to none for queries
  // without placeholders.
  qint64 Count(db::ConnectionPtr& c, const QString& sql, const QVariantList& params = {}) {
    return c->Scalar(sql, params).toInt64();
  }

  // Answers and records the screen's message and input boxes: msgAnswers and inputAnswers are used
  // up in order, one per dialog, and LastText or Texts show what was displayed.
  testing_support::ScriptedDialogs dialogs;
  frm화물정보입력* screen = nullptr;
};

// ---- regions ----

class Regions : public EntryTabs {
 protected:
  // The base SetUp runs first; when it has marked the test skipped, nothing is inserted and the
  // test body does not run.
  void SetUp() override {
    EntryTabs::SetUp();
    if (IsSkipped()) return;
    // Only 역삼동 has a non-zero 정렬순서, which is what puts it ahead of 삼성동 in the first listing; 세종
    // has an empty city to cover a place taken alone.
    const QList<std::tuple<const char*, const char*, const char*, int>> rows{
        {"서울", "강남구", "역삼동", 3}, {"서울", "강남구", "삼성동", 0}, {"서울", "금천구", "독산동", 0},
        {"광주", "북구", "운암동", 0},   {"경기", "광주시", "오포읍", 0}, {"세종", "", "조치원읍", 0}};
    // The literals are UTF-8 byte strings, so each is turned into a QString with fromUtf8 before
    // binding.
    for (const auto& [s, g, d, rank] : rows)
      gCentralDb->Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 정렬순서) values (?, ?, ?, ?)",
                          {QString::fromUtf8(s), QString::fromUtf8(g), QString::fromUtf8(d), rank});
  }
  // Counts rows with exactly this province, city and place, so a registration can be shown to have
  // inserted once or not at all.
  qint64 Places(const char* s, const char* g, const char* d) {
    return Count(gCentralDb, "select count(*) from 우편주소 where SIDO = ? and GUGUN = ? and DONG = ?",
                 {QString::fromUtf8(s), QString::fromUtf8(g), QString::fromUtf8(d)});
  }
};

TEST_P(Regions, EnterListsTheMatchesAndARowFillsPlaceAndProvince) {
  Open();
  // An empty search opens neither the list nor the add panel.
  Enter(screen->하차지, QString());
  EXPECT_FALSE(R().fSP->isVisible());
  EXPECT_FALSE(R().noPanel->isVisible());
  // "강남" matches both 강남구 rows; RegionTarget records that 상차지 is the field the chosen row will
  // fill.
  Enter(screen->상차지, QStringLiteral("강남"));
  EXPECT_EQ(screen->RegionTarget(), "상차지");
  ASSERT_TRUE(R().fSP->isVisible());
  // Higher rank first, then by province, city and place.
  EXPECT_EQ(Listed(*R().fSP, 3), (QStringList{"서울/강남구/역삼동", "서울/강남구/삼성동"}));
  // The first listed row is made active, so Enter in the grid would take it.
  EXPECT_EQ(R().fSP->ActiveRow(), 1);
  // The second argument is the row: row 0 is the header and changes nothing, while row 2 below
  // takes 삼성동.
  R().TakeListedRegion(1, 0);
  EXPECT_TRUE(R().fSP->isVisible());
  R().TakeListedRegion(1, 2);
  // The province goes in without a trailing blank.
  EXPECT_EQ(screen->상차권역->Text(), "서울");
  // The place field gets the city and the place joined by one blank.
  EXPECT_EQ(screen->상차지->Text(), "강남구 삼성동");
  EXPECT_FALSE(R().fSP->isVisible());
  // Taking a row hides the list and empties it as well.
  EXPECT_EQ(R().fSP->MaxRows(), 0);
  // "전광주" is searched as 광주; a place without a city is taken alone.
  Enter(screen->하차지, QStringLiteral("전광주"));
  // Both rows have rank 0, so the province order puts 경기 before 광주.
  EXPECT_EQ(Listed(*R().fSP, 3), (QStringList{"경기/광주시/오포읍", "광주/북구/운암동"}));
  Enter(screen->하차지, QStringLiteral("조치원"));
  // Double-clicking the only row takes it like TakeListedRegion; with an empty city the place is
  // written alone, with no leading blank.
  emit R().fSP->DblClick(2, 1);
  EXPECT_EQ(screen->하차권역->Text(), "세종");
  EXPECT_EQ(screen->하차지->Text(), "조치원읍");
  // Nothing found: the add panel with the typed name, province and city empty.
  Enter(screen->하차지, QStringLiteral("가산동"));
  EXPECT_FALSE(R().fSP->isVisible());
  ASSERT_TRUE(R().noPanel->isVisible());
  EXPECT_EQ(R().지역명->Text(), "가산동");
  EXPECT_EQ(R().권역->Text(), "");
  EXPECT_EQ(R().시->Text(), "");
  // Escape closes the add panel as well as the list.
  screen->Escape();
  EXPECT_FALSE(R().noPanel->isVisible());
}

TEST_P(Regions, TheAddPanelRegistersOnceAndTheTypedNameIsTakenByItsProvince) {
  Open();
  Enter(screen->하차지, QStringLiteral("가산동"));
  // The name is cleared so the third step below finds it empty.
  R().지역명->SetText(QString());
  struct Step {
    const char* province;
    const char* city;
    const char* message;
  };
  // Each step fills one more field, proving the checks run in the order province, city, name and
  // stop at the first empty one.
  for (const Step& s : {Step{"", "", "권역이 선택되지 않았습니다."}, Step{"서울", "", "시가 선택되지 않았습니다."},
                        Step{"서울", "금천구", "지역명이 입력되지 않았습니다."}}) {
    R().권역->SetText(QString::fromUtf8(s.province));
    R().시->SetText(QString::fromUtf8(s.city));
    // With a field missing, only the warning is shown and nothing is inserted.
    screen->버튼_Click(2);
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8(s.message));
  }
  R().권역->SetText(QStringLiteral("서울"));
  // FillCityList fills the city box from the province now in 권역.
  R().FillCityList();
  EXPECT_EQ(R().시->ListCount(), 3);  // the empty entry, 강남구, 금천구
  R().시->SetText(QStringLiteral("금천구"));
  R().지역명->SetText(QStringLiteral("가산동"));
  // The first confirmation is answered No, which leaves the table untouched; the second click gets
  // Yes and inserts.
  dialogs.msgAnswers = {ui::vbNo, ui::vbYes};
  screen->버튼_Click(2);
  EXPECT_EQ(dialogs.LastText(), "가산동 을(를) 서울 금천구로 등록하시겠습니까?");
  EXPECT_EQ(Places("서울", "금천구", "가산동"), 0);
  screen->버튼_Click(2);
  // After Yes the place exists exactly once and is written back into the 하차권역 and 하차지 fields.
  EXPECT_EQ(Places("서울", "금천구", "가산동"), 1);
  EXPECT_EQ(screen->하차권역->Text(), "서울");
  EXPECT_EQ(screen->하차지->Text(), "금천구 가산동");
  EXPECT_FALSE(R().noPanel->isVisible());
  // The same place again is refused and the panel stays.
  Enter(screen->하차지, QStringLiteral("없는곳"));
  R().권역->SetText(QStringLiteral("서울"));
  R().시->SetText(QStringLiteral("금천구"));
  R().지역명->SetText(QStringLiteral("가산동"));
  // Earlier dialogs are dropped so Texts holds only what this click shows.
  dialogs.shown.clear();
  screen->버튼배열_Click(2);
  // The duplicate is refused with a single message, before any confirmation is asked.
  EXPECT_EQ(dialogs.Texts(), QStringList{"이미 존재하는 지역입니다."});
  EXPECT_EQ(Places("서울", "금천구", "가산동"), 1);
  EXPECT_TRUE(R().noPanel->isVisible());
  // "입력한 명칭 사용": the first two characters as the province, when they name one.
  struct Check {
    const char* typed;
    const char* province;
    const char* place;
  };
  // "서울가산동" starts with a seeded province and is split; "가산동" starts with 가산, which names no
  // province, and "서" has fewer than two characters, so both keep the whole text as the place and
  // warn.
  for (const Check& c : {Check{"서울가산동", "서울", "가산동"}, Check{"가산동", "", "가산동"}, Check{"서", "", "서"}}) {
    screen->하차권역->SetText(QString());
    screen->하차지->SetText(QString::fromUtf8(c.typed));
    dialogs.shown.clear();
    screen->버튼배열_Click(4);
    EXPECT_EQ(screen->하차권역->Text(), QString::fromUtf8(c.province)) << c.typed;
    EXPECT_EQ(screen->하차지->Text(), QString::fromUtf8(c.place)) << c.typed;
    // A non-empty expected province means the split worked and no dialog may appear.
    EXPECT_EQ(dialogs.Texts(), *c.province ? QStringList{} : QStringList{"존재하지 않는 권역입니다."}) << c.typed;
  }
}

TEST_P(Regions, ListedPlacesAreAddedOnceAndDeletedOnlyWhenTheOwnCompanyAddedThem) {
  Open();
  Enter(screen->상차지, QStringLiteral("금천"));
  ASSERT_EQ(Listed(*R().fSP, 3), QStringList{"서울/금천구/독산동"});
  // The three answers are used by the three clicks: an empty answer adds nothing, 독산동 already
  // exists and stays single, and 시흥동 is added.
  dialogs.inputAnswers = {QString(), QStringLiteral("독산동"), QStringLiteral("시흥동")};
  // Column 4 of row 1 is the row's 추가 button; the new place is added under that row's province and
  // city.
  for (int i = 0; i < 3; ++i) emit R().fSP->ButtonClicked(4, 1, 0);
  EXPECT_EQ(dialogs.LastText(), "추가될 지역명을 입력하세요");
  EXPECT_EQ(Places("서울", "금천구", "독산동"), 1);
  EXPECT_EQ(Places("서울", "금천구", "시흥동"), 1);
  EXPECT_EQ(Listed(*R().fSP, 3), (QStringList{"서울/금천구/독산동", "서울/금천구/시흥동"}));
  // The newly added row becomes the active row, here row 2.
  EXPECT_EQ(R().fSP->ActiveRow(), 2);
  // Another company's place looks the same in the list.
  gCentralDb->Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 삭제가능) values ('서울', '금천구', '가산동', 1)");
  gCentralDb->Execute("insert into 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디) values ('서울', '금천구', '가산동', 'other')");
  Enter(screen->상차지, QStringLiteral("금천"));
  ASSERT_EQ(Listed(*R().fSP, 3), (QStringList{"서울/금천구/가산동", "서울/금천구/독산동", "서울/금천구/시흥동"}));
  // Row 1 carries another company's note and row 2 is a seeded place with no note; both are
  // refused with the same message.
  for (int row : {1, 2}) {
    R().DeleteUserPlace(row);
    EXPECT_EQ(dialogs.LastText(), "삭제하실 수 없습니다.\r\n사용자가 추가한 지역만 삭제 가능합니다.") << row;
  }
  dialogs.msgAnswers = {ui::vbNo, ui::vbYes};
  // Column 5 of row 3 deletes 시흥동: the first confirmation gets No and keeps it, the second gets
  // Yes.
  emit R().fSP->ButtonClicked(5, 3, 0);
  EXPECT_EQ(dialogs.LastText(), "정말로 삭제하시겠습니까?");
  EXPECT_EQ(Places("서울", "금천구", "시흥동"), 1);
  emit R().fSP->ButtonClicked(5, 3, 0);
  EXPECT_EQ(Places("서울", "금천구", "시흥동"), 0);
  EXPECT_EQ(Places("서울", "금천구", "가산동"), 1);
  EXPECT_EQ(Listed(*R().fSP, 3), (QStringList{"서울/금천구/가산동", "서울/금천구/독산동"}));
  // After a delete the list is refreshed in place and stays open.
  EXPECT_TRUE(R().fSP->isVisible());
}

TEST_P(Regions, APlaceTwoWorkstationsRegisterIsOneRowAndADeleteTakesOnlyTheOwnCompanysNote) {
  Open();
  // Another company's workstation registers 가산동 just as this one's registration begins.
  Enter(screen->하차지, QStringLiteral("없는곳"));
  R().권역->SetText(QStringLiteral("서울"));
  R().시->SetText(QStringLiteral("금천구"));
  R().지역명->SetText(QStringLiteral("가산동"));
  dialogs.msgAnswers = {ui::vbYes};
  {
    // The first lambda picks out statements beginning with BEGIN; the second runs the other
    // company's inserts on its own connection, so its row lands after this screen's registration
    // has begun.
    testing_support::AnotherWorkstation other(
        gCentralDb, [](const QString& sql) { return sql.startsWith("BEGIN"); },
        [](db::Connection& c) {
          c.Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 삭제가능) values ('서울', '금천구', '가산동', 1)");
          c.Execute("insert into 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디) values ('서울', '금천구', '가산동', 'other')");
        });
    screen->버튼_Click(2);
    // Acted proves the interleaving happened; without it the refusal below would not show the
    // concurrent case.
    ASSERT_TRUE(other.Acted());
  }
  EXPECT_EQ(dialogs.LastText(), "이미 존재하는 지역입니다.");
  EXPECT_EQ(Places("서울", "금천구", "가산동"), 1);
  // The refused registration leaves no 우편주소등록 note under 'acme' behind.
  EXPECT_EQ(Count(gCentralDb, "select count(*) from 우편주소등록 where 회사아이디 = 'acme'"), 0);
  // The same through a listed row's 추가 button.
  Enter(screen->상차지, QStringLiteral("금천"));
  ASSERT_EQ(Listed(*R().fSP, 3), (QStringList{"서울/금천구/가산동", "서울/금천구/독산동"}));
  dialogs.inputAnswers = {QStringLiteral("시흥동")};
  {
    testing_support::AnotherWorkstation other(
        gCentralDb, [](const QString& sql) { return sql.startsWith("BEGIN"); },
        [](db::Connection& c) {
          c.Execute("insert into 우편주소 (SIDO, GUGUN, DONG, 삭제가능) values ('서울', '금천구', '시흥동', 1)");
          c.Execute("insert into 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디) values ('서울', '금천구', '시흥동', 'other')");
        });
    // The same interleaving through row 2's 추가 button with 시흥동 as the typed name.
    emit R().fSP->ButtonClicked(4, 2, 0);
  }
  EXPECT_EQ(dialogs.LastText(), "이미 존재하는 지역입니다.");
  EXPECT_EQ(Places("서울", "금천구", "시흥동"), 1);
  // The refused add does not grow the list, which keeps its two rows.
  EXPECT_EQ(R().fSP->MaxRows(), 2);

  // A place this company and another both noted (an older program let two workstations register it):
  // deleting it here takes this company's note; the place stays for the other company.
  dialogs.inputAnswers = {QStringLiteral("독산1동")};
  // 독산1동 is added from row 2, so it is registered with 서울 and 금천구 and noted under this company.
  emit R().fSP->ButtonClicked(4, 2, 0);
  ASSERT_EQ(Places("서울", "금천구", "독산1동"), 1);
  // A second note by 'other' for the same place gives the shared case the deletion must handle.
  gCentralDb->Execute("insert into 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디) values ('서울', '금천구', '독산1동', 'other')");
  // The new place sorts into row 3, which the delete button click below relies on.
  ASSERT_EQ(R().fSP->GetText(3, 3), QStringLiteral("독산1동"));
  dialogs.msgAnswers = {ui::vbYes};
  // With Yes, the delete removes only the 'acme' note; the place row and the other company's note
  // remain.
  emit R().fSP->ButtonClicked(5, 3, 0);
  EXPECT_EQ(Places("서울", "금천구", "독산1동"), 1);
  EXPECT_EQ(Count(gCentralDb, "select count(*) from 우편주소등록 where DONG = ? and 회사아이디 = 'other'", {QStringLiteral("독산1동")}), 1);
  EXPECT_EQ(Count(gCentralDb, "select count(*) from 우편주소등록 where DONG = ? and 회사아이디 = 'acme'", {QStringLiteral("독산1동")}), 0);
}

// The region suites run once per database engine, so the ordering, the LIKE matching and the
// concurrent inserts are checked on SQLite and on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, Regions, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// ---- map search ----

class MapSearch : public EntryTabs {
 protected:
  // Starts a local HTTP server with the handler and writes its URL and a key into the settings
  // file; the tests call it before Open.
  void Serve(std::function<HttpResponse(const HttpRequest&)> handler) {
    server = std::make_unique<FakeHttpServer>(std::move(handler));
    WriteIni("서버", "지오코딩서버", server->Url(""), gSettingsPath);
    WriteIni("서버", "지오코딩키", "0123456789abcdef0123456789abcdef", gSettingsPath);
  }
  // A reply with the given text values after its leading status value.
  static HttpResponse Reply(const QStringList& values) {
    QString items;
    // Each complete group of three values becomes an item with x, y and address; for six values
    // that is two items.
    for (int i = 0; i + 2 < values.size(); i += 3)
      items += "<item><point><x>" + values[i] + "</x><y>" + values[i + 1] + "</y></point><address>" +
               values[i + 2] + "</address></item>";
    // One or two leftover values become bare <v> elements: {"31"} gives one, {"41", "42"} gives
    // two, and a multiple of three gives none.
    for (int i = values.size() / 3 * 3; i < values.size(); ++i) items += "<v>" + values[i] + "</v>";
    HttpResponse r;
    r.contentType = "text/xml; charset=utf-8";
    // The fixed head adds a comment, an attribute and a CDATA section that must not count, and a
    // <total> whose text "n" is always the first value read; {"1", "2", "A"} therefore reads as
    // n;1;2;A, four values.
    r.body = ("<?xml version=\"1.0\" encoding=\"utf-8\"?><geocode><!-- hits --><total>n</total>"
              "<extra a=\"attr\"><![CDATA[skip]]></extra>" + items + "</geocode>")
                 .toUtf8();
    return r;
  }
  // Same as Enter in the fixture, but on the map search box.
  void Search(const QString& word) {
    screen->지도검색->SetText(word);
    int key = 13, shift = 0;
    screen->지도검색->KeyDown(key, shift);
  }
  std::unique_ptr<FakeHttpServer> server;
};

TEST_P(MapSearch, OneHitMovesTheMapAndSeveralAreListedToPick) {
  Serve([](const HttpRequest& r) {
    // The handler keys on the end of the request path, which carries the query.
    if (r.path.endsWith("query=A")) return Reply({"1", "2", "A"});
    if (r.path.endsWith("query=B")) return Reply({"11", "12", "B1", "21", "22", "B2"});
    if (r.path.endsWith("query=C")) return Reply({"31"});
    if (r.path.endsWith("query=D")) return Reply({"41", "42"});
    return Reply({});
  });
  Open();
  // No 지도서버 is configured here, so the page URL stays empty while the post data already holds the
  // default centre.
  EXPECT_EQ(screen->map->MapPageUrl(), "");  // no map server set
  EXPECT_EQ(screen->map->MapPostData(), "x=287502&y=527934&zoom=5");
  // Blanks go as "+", Hangul as its UTF-8 bytes; letters and digits stay.
  Search(QStringLiteral("서울 역1"));
  // Exactly one request per search, with the key and the words in the path.
  ASSERT_EQ(server->Requests().size(), 1);
  const HttpRequest req = server->Requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.path, "/api/geocode.php?key=0123456789abcdef0123456789abcdef&encoding=utf-8&coord=tm128"
                      "&query=%EC%84%9C%EC%9A%B8+%EC%97%AD1");
  EXPECT_EQ(req.Header("Content-Type"), "application/x-www-form-urlencoded");
  // Although sent as a form POST, the body is empty; every parameter travels in the query string.
  EXPECT_TRUE(req.body.isEmpty());
  // The result text is the first value, the <total> text "n"; with nothing after it no list opens
  // and the map does not move.
  EXPECT_EQ(screen->map->ResultText(), "n");
  EXPECT_FALSE(screen->aSp->isVisible());
  // Four values: the map moves, the list is left alone.
  Search("A");
  EXPECT_EQ(screen->map->MapPostData(), "x=1&y=2&zoom=5");
  EXPECT_FALSE(screen->aSp->isVisible());
  // Seven values: two rows of address, X and Y.
  Search("B");
  ASSERT_TRUE(screen->aSp->isVisible());
  EXPECT_EQ(Listed(*screen->aSp, 3), (QStringList{"B1/11/12", "B2/21/22"}));
  // Row 0 is the header: double-clicking it takes nothing and the list stays.
  emit screen->aSp->DblClick(1, 0);
  EXPECT_TRUE(screen->aSp->isVisible());
  screen->aSp->SetActiveCell(1, 2);
  int key = 13;
  // Enter on the active row 2 takes B2's coordinates and closes the list.
  emit screen->aSp->KeyDown(key, 0);
  EXPECT_EQ(screen->map->MapPostData(), "x=21&y=22&zoom=5");
  EXPECT_FALSE(screen->aSp->isVisible());
  // Two or three values: one row with what there is.
  Search("C");
  // C reads as n;31, so 31 fills the X column and the address and Y cells stay empty; D reads as
  // n;41;42 and fills both coordinates.
  EXPECT_EQ(Listed(*screen->aSp, 3), QStringList{"/31/"});
  Search("D");
  EXPECT_EQ(Listed(*screen->aSp, 3), QStringList{"/41/42"});
  screen->Escape();
  EXPECT_FALSE(screen->aSp->isVisible());
  // Only two empty coordinates mean the default centre.
  screen->ShowMapPage("7", "");
  EXPECT_EQ(screen->map->MapPostData(), "x=7&y=&zoom=5");
  // The search button and Enter search only while the map tab is shown.
  screen->SSTab1->setCurrentIndex(1);
  screen->cmdArr_Click(1);
  Search("A");
  EXPECT_EQ(server->Requests().size(), 5);
}

TEST_P(MapSearch, FailuresAreReportedAndTheScreenStaysAsItWas) {
  Serve([](const HttpRequest& r) {
    HttpResponse resp;
    resp.status = 200;
    if (r.path.endsWith("query=A")) return Reply({"1", "2", "A1", "3", "4", "A2"});
    // B keeps the empty body with status 500, C has a non-XML body, and every other query falls
    // through to a body of "x".
    if (r.path.endsWith("query=B")) resp.status = 500;
    if (r.path.endsWith("query=C")) resp.body = "<html>not xml";
    if (r.path.endsWith("query=D")) {
      resp = Reply({"5", "6", "D1"});
      // D answers correctly, but only after 2500 ms, well past the 1 second limit set below.
      resp.delayMs = 2500;
      return resp;
    }
    resp.body += "x";
    return resp;
  });
  Open();
  // An empty search box warns before any request is made.
  screen->cmdArr_Click(1);
  EXPECT_EQ(dialogs.Texts(), QStringList{"검색어를 입력하세요."});
  EXPECT_TRUE(server->Requests().isEmpty());
  Search("A");
  ASSERT_EQ(screen->aSp->MaxRows(), 2);
  // Snapshot of the map position that no failed search may change.
  const QByteArray shown = screen->map->MapPostData();
  // The service that keeps silent (D) is given up at a limit of a second, before its late answer; what B
  // and C answer fails however late. They answer at once: the same search without the wait, as the
  // machine runs it now.
  WriteIni("서버", "지도검색제한시간", "1", gSettingsPath);
  // B and C run before D, so answered already holds their longest time when D's time is checked
  // against the 1000 ms limit.
  qint64 answered = 0;
  for (const char* word : {"B", "C", "D"}) {
    dialogs.shown.clear();
    const qint64 took = testing_support::MsOf([&] { Search(word); });
    // Each failure shows the same message, leaves both listed rows and keeps the map where it was.
    EXPECT_EQ(dialogs.Texts(), QStringList{"결과 조회 실패"}) << word;
    EXPECT_EQ(screen->aSp->MaxRows(), 2) << word;
    EXPECT_EQ(screen->map->MapPostData(), shown) << word;
    if (*word == 'D') EXPECT_TRUE(testing_support::EndedInTime(took, 1000, answered));
    else answered = std::max(answered, took);
  }
}

// Wherever the caret is when a looked-up place moves the map, it stays there while the map's page loads,
// also when the page asks for the focus for itself.
TEST_P(MapSearch, TheMapMovesWithoutTakingTheCaret) {
  Serve([](const HttpRequest& r) {
    // Geocode requests answer x 1 for query A and 3 otherwise, so the two searches below move the
    // map to different points; every /map/ path gets a page that asks for the focus twice.
    if (!r.path.startsWith("/map/")) return Reply({r.path.endsWith("query=A") ? "1" : "3", "2", "A"});
    HttpResponse page;
    page.body = "<html><body><input autofocus><script>document.querySelector('input').focus();</script></body></html>";
    return page;
  });
  // The map page is served by the same local server as the geocoding service.
  WriteIni("서버", "지도서버", server->Url(""), gSettingsPath);
  SignIn("broker1", QStringLiteral("김주선"), "010-2222-3333");
  GrantEveryRight(*gCompanyDb, gLoginId);
  qputenv("VEROTAN_HOME", home_.path().toUtf8());
  // The screen is registered by name with a factory returning the single loaded instance, so the
  // main window can open it.
  shell::RegisterScreen("frm화물정보입력", [] { return ui::Forms::Get<frm화물정보입력>(); });
  // The destructor tears down forms, the main window, the screen registration and the environment
  // variable even when an ASSERT ends the test early.
  struct Shown {
    frmMain* main = testing_support::ShowMainWindow();
    ~Shown() {
      ui::Forms::UnloadAll();
      delete main;
      shell::UnregisterScreen("frm화물정보입력");
      qunsetenv("VEROTAN_HOME");
    }
  } shown;
  // The screen is opened through the main window command and then looked up among the loaded forms
  // instead of being created here.
  shown.main->CommandBars_Execute(1801);
  screen = ui::Forms::FindLoaded<frm화물정보입력>();
  ASSERT_NE(screen, nullptr);
  // Only a real web view runs the page's focus script, which is what this test is about.
  ASSERT_TRUE(screen->지도->inherits("QWebEngineView"));
  QSignalSpy loaded(screen->지도, SIGNAL(loadFinished(bool)));
  // Waits for one loadFinished signal, removes it from the spy and reports whether that load
  // succeeded.
  const auto pageLoaded = [&] {
    return QTest::qWaitFor([&] { return !loaded.isEmpty(); }, testing_support::kPatienceMs) &&
           loaded.takeFirst().at(0).toBool();
  };
  ASSERT_TRUE(pageLoaded()) << "the map page";
  // Before any search, the caret starts in the 상차지 text box.
  ASSERT_EQ(QApplication::focusWidget(), screen->상차지->MyText1);

  // Clicks the centre of the widget with the left button and no modifier keys.
  const auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
  const struct {
    const char* how;
    QWidget* caret;
    std::function<void()> search;
  } searches[] = {
      {"Enter in the search box", screen->지도검색->MyText1,
       [&] {
         click(screen->지도검색->MyText1);
         testing_support::TypeText(QApplication::focusWidget(), "A");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       }},
      // The button takes no focus from a click: the caret stays where the user went back to.
      {"the search button clicked from 상차지", screen->상차지->MyText1,
       [&] {
         click(screen->지도검색->MyText1);
         testing_support::TypeText(QApplication::focusWidget(), "B");
         click(screen->상차지->MyText1);
         click(screen->cmdArr[1]);
       }},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(s.how);
    // Loads left from the previous search are dropped so pageLoaded waits for this one.
    loaded.clear();
    const QByteArray before = screen->map->MapPostData();
    s.search();
    EXPECT_NE(screen->map->MapPostData(), before) << "the map did not move";
    ASSERT_TRUE(pageLoaded()) << "the map page";
    // Lets any focus change queued by the page's script take effect before the focus is checked.
    QApplication::processEvents();
    QWidget* f = QApplication::focusWidget();
    // On failure, names the focused widget's parent and class to show where the caret went.
    EXPECT_EQ(f, s.caret) << (f && f->parentWidget() ? f->parentWidget()->objectName().toStdString() : "")
                          << " " << (f ? f->metaObject()->className() : "no focus");
  }
}

// The map suite needs no database variation, so it runs on SQLite alone.
INSTANTIATE_TEST_SUITE_P(Engines, MapSearch, testing::Values(TestEngine::SQLite), EngineName);

TEST(MapSearchRequest, TheBuiltInKeyTheMapPageAndTextValuesInDocumentOrder) {
  // With no key in the settings the built-in key is used, and the blank in "a b" is sent as "+".
  EXPECT_EQ(freight::GeocodeUrl("a b"),
            "/api/geocode.php?key=9a1e7d40b2c85f6e13d097ab4c62e8f1&encoding=utf-8&coord=tm128&query=a+b");
  QTemporaryDir home;
  // WriteIni and MapSearch read this temporary path; it is cleared again before the XML check so
  // later tests do not see the file.
  gSettingsPath = QDir(home.path()).filePath("Setting.ini");
  WriteIni("서버", "지도서버", "http://maps.example", gSettingsPath);
  rTextBox box;
  grid::Spread list;
  freight::MapSearch map(&box, &list, nullptr, nullptr);
  // Both coordinates empty mean the default centre; the page URL is the configured map server with
  // /map/mapindex.asp appended.
  map.ShowMapPage("", "");
  EXPECT_EQ(map.MapPageUrl(), "http://maps.example/map/mapindex.asp");
  EXPECT_EQ(map.MapPostData(), "x=287502&y=527934&zoom=5");
  gSettingsPath.clear();
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QByteArray("<a>x<b c=\"d\">y<!--z--><![CDATA[w]]></b><e/>v</a>")));
  QString out;
  // Only text nodes are taken, in document order and joined by ';': the attribute d, the comment z
  // and the CDATA w are skipped, leaving x;y;v.
  freight::AppendTextValues(doc.childNodes(), out);
  EXPECT_EQ(out, "x;y;v");
}

// ---- caller-id list ----

class CallerIds : public EntryTabs {
 protected:
  // Grows the list when needed; column 1 shows the stamp from index 11 on, its time part, with the
  // full stamp kept as the cell tag, and column 2 shows the number with the record key as its tag.
  void Call(int row, const QString& number, const QString& time, const QString& key) {
    if (screen->sp1->MaxRows() < row) screen->sp1->SetMaxRows(row);
    screen->sp1->SetText(1, row, time.mid(11));
    screen->sp1->SetCellTag(1, row, time);
    screen->sp1->SetText(2, row, number);
    screen->sp1->SetCellTag(2, row, key);
  }
  QString CallRecord(const QString& key) {
    db::Recordset rs = gCompanyDb->Query("select * from cid번호리스트 where 일련번호 = ?", {key});
    if (rs.IsEOF()) return "<none>";
    QStringList v;
    for (const char* c : {"수신시각", "발신번호", "수신번호", "업체명", "담당자", "메모", "결과"}) v << rs[c].text();
    return v.join('|');
  }
};

TEST_P(CallerIds, AnUnregisteredCallerIsRegisteredIntoTheRowOfItsCall) {
  // The registered number is stored as "(021234567", which is "(02)123-4567" with only "-" and ")"
  // removed, so row 1's number counts as registered.
  gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 업체명) values ('(021234567', '알던곳')");
  // K3 already has a record, so its registration must update rather than insert.
  gCompanyDb->Execute("insert into cid번호리스트 (일련번호, 수신시각, 발신번호, 업체명) values "
                      "('K3', '2026-03-15 09:00:00', '031-555-0000', '옛이름')");
  Open();
  Call(1, "(02)123-4567", "2026-03-15 13:00:00", "K1");
  Call(2, "010-5555-6666", "2026-03-15 14:00:00", "K2");
  Call(3, "031-555-0000", "2026-03-15 09:00:00", "K3");
  // The header row and a registered number (only "-" and ")" dropped) open nothing.
  for (int row : {0, 1}) emit screen->sp1->Click(2, row);
  EXPECT_EQ(ui::Forms::FindLoaded<popCID추가>(), nullptr);
  emit screen->sp1->Click(2, 2);
  popCID추가* popup = ui::Forms::FindLoaded<popCID추가>();
  ASSERT_NE(popup, nullptr);
  // A popup opened from a call row is marked as a direct registration and filled from that row's
  // cells and tags.
  EXPECT_TRUE(popup->직접등록여부);
  EXPECT_EQ(popup->전화번호->text(), "010-5555-6666");
  EXPECT_EQ(popup->일련번호->text(), "K2");
  EXPECT_EQ(popup->수신시각->text(), "2026-03-15 14:00:00");
  // The user has moved on in the list before saving: the call's own row gets the names.
  screen->sp1->SetActiveCell(1, 1);
  popup->업체명->setText(QStringLiteral("새거래처"));
  popup->담당자->setText(QStringLiteral("박담당"));
  popup->메모->setText(QStringLiteral("오전 연락"));
  popup->버튼배열[5]->click();
  EXPECT_EQ(Listed(*screen->sp1, 5).mid(0, 2),
            (QStringList{"13:00:00/(02)123-4567///", "14:00:00/010-5555-6666/새거래처/박담당/오전 연락"}));
  // The number is stored with only its digits and the default 구분 '주선사'.
  EXPECT_EQ(Count(gCompanyDb, "select count(*) from cid사용자리스트 where 수신번호 = '01055556666' and 구분 = '주선사'"
                              " and 업체명 = '새거래처'"),
            1);
  // The new record keeps the call's time and number, leaves 수신번호 empty and stores 결과 0.
  EXPECT_EQ(CallRecord("K2"), "2026-03-15 14:00:00|010-5555-6666||새거래처|박담당|오전 연락|0");
  // A call already on record keeps its time and numbers; the same number and name is refused.
  emit screen->sp1->Click(1, 3);
  popup = ui::Forms::FindLoaded<popCID추가>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->전화번호->text(), "031-555-0000");
  popup->업체명->setText(QStringLiteral("새이름"));
  popup->담당자->clear();
  popup->메모->clear();
  popup->버튼배열[5]->click();
  // The existing record keeps its time and numbers and only takes the new name; the list row shows
  // it too.
  EXPECT_EQ(CallRecord("K3"), "2026-03-15 09:00:00|031-555-0000||새이름|||0");
  EXPECT_EQ(screen->sp1->GetText(3, 3), "새이름");
  emit screen->sp1->Click(1, 2);
  EXPECT_EQ(ui::Forms::FindLoaded<popCID추가>(), nullptr);  // now registered
  // Registered under the same name meanwhile: refused, the popup stays and the list is not touched.
  Call(4, "010-7777-8888", "2026-03-15 14:05:00", "K4");
  emit screen->sp1->Click(1, 4);
  popup = ui::Forms::FindLoaded<popCID추가>();
  ASSERT_NE(popup, nullptr);
  // The same number and name are registered behind the open popup, so the save must find the
  // duplicate at save time.
  gCompanyDb->Execute("insert into cid사용자리스트 (수신번호, 업체명) values ('01077778888', '같은곳')");
  popup->업체명->setText(QStringLiteral("같은곳"));
  popup->버튼배열[5]->click();
  EXPECT_EQ(dialogs.LastText(), "이미 존재하는 번호입니다.");
  EXPECT_EQ(ui::Forms::FindLoaded<popCID추가>(), popup);
  EXPECT_EQ(screen->sp1->GetText(3, 4), "");
  // A refused save writes no call record either.
  EXPECT_EQ(CallRecord("K4"), "<none>");
}

TEST_P(CallerIds, TheRegistrationPopupRefusesWhatIsNoNumberAndRelabelsByKind) {
  Open();
  Call(1, "010-5555-6666", "2026-03-15 14:00:00", "K1");
  emit screen->sp1->Click(2, 1);
  popCID추가* popup = ui::Forms::FindLoaded<popCID추가>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->windowTitle(), QStringLiteral("전화번호 추가"));
  // The number came with the call, so the caret starts in 업체명.
  EXPECT_EQ(popup->focusWidget(), popup->업체명);  // the number came with the call
  // Reads the text of the form label beside a field, or empty when the layout is not a
  // QFormLayout.
  auto label = [&](QWidget* field) {
    auto* form = qobject_cast<QFormLayout*>(popup->layout());
    auto* l = form ? qobject_cast<QLabel*>(form->labelForField(field)) : nullptr;
    return l ? l->text() : QString();
  };
  EXPECT_EQ(label(popup->업체명) + "/" + label(popup->담당자), QStringLiteral("업체명/담당자"));
  // The second kind option relabels the two fields for a vehicle and a driver.
  QTest::mouseClick(popup->구분[1], Qt::LeftButton);
  EXPECT_EQ(label(popup->업체명) + "/" + label(popup->담당자), QStringLiteral("차량번호/기사명"));
  // Blanks only are reported as no number; a number too short or containing a letter is reported
  // as wrong.
  for (auto [typed, message] : {std::pair{"  ", "전화번호를 입력하세요."}, std::pair{"010-555", "전화번호를 확인하세요."},
                                 std::pair{"010-5555-66x6", "전화번호를 확인하세요."}}) {
    popup->전화번호->setText(QString::fromUtf8(typed));
    popup->업체명->setText(QStringLiteral("서울99"));
    popup->버튼배열[5]->click();
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8(message)) << typed;
    // Each refusal keeps the popup open and stores nothing, as the checks after the loop confirm.
    EXPECT_EQ(ui::Forms::FindLoaded<popCID추가>(), popup);
  }
  EXPECT_EQ(Count(gCompanyDb, "select count(*) from cid사용자리스트"), 0);
  EXPECT_EQ(CallRecord("K1"), "<none>");
  EXPECT_EQ(screen->sp1->GetText(3, 1), "");
  // An area code in parentheses is a number; the vehicle option stores the row as a vehicle's.
  popup->전화번호->setText("(02)555-6666");
  popup->버튼배열[5]->click();
  EXPECT_EQ(ui::Forms::FindLoaded<popCID추가>(), nullptr);
  EXPECT_EQ(Count(gCompanyDb, "select count(*) from cid사용자리스트 where 수신번호 = '(025556666' and 구분 = '차량'"
                              " and 업체명 = '서울99'"),
            1);
  EXPECT_EQ(screen->sp1->GetText(3, 1), QStringLiteral("서울99"));
}

TEST_P(CallerIds, TheCompanyBoxOffersClientNames) {
  for (const char* name : {"ACME 1", "ACME 2", "ACME 3", "BETA"})
    gCompanyDb->Execute("insert into 거래처정보 (거래처명) values (?)", {QString::fromUtf8(name)});
  Open();
  Call(1, "010-5555-6666", "2026-03-15 14:00:00", "K1");
  emit screen->sp1->Click(2, 1);
  popCID추가* popup = ui::Forms::FindLoaded<popCID추가>();
  ASSERT_NE(popup, nullptr);
  popup->activateWindow();
  popup->업체명->setFocus();
  // "cm" matches the three ACME names but not BETA, so matching ignores letter case and finds the
  // text anywhere in the name.
  QTest::keyClicks(popup->업체명, "cm");
  ASSERT_TRUE(popup->lst업체명->isVisible());
  EXPECT_EQ(popup->lst업체명->count(), 3);
  QTest::keyClick(popup->업체명, Qt::Key_Down);
  QTest::keyClick(popup->업체명, Qt::Key_Down);
  // Two Down presses select the second match, and Return writes it into the box, closes the list
  // and moves focus to 담당자.
  QTest::keyClick(popup->업체명, Qt::Key_Return);
  EXPECT_EQ(popup->업체명->text(), "ACME 2");
  EXPECT_FALSE(popup->lst업체명->isVisible());
  EXPECT_EQ(popup->focusWidget(), popup->담당자);
  // Escape keeps what was typed; a name without a match shows no list.
  popup->업체명->clear();
  popup->업체명->setFocus();
  QTest::keyClicks(popup->업체명, "be");
  ASSERT_TRUE(popup->lst업체명->isVisible());
  QTest::keyClick(popup->업체명, Qt::Key_Escape);
  EXPECT_EQ(popup->업체명->text(), "be");
  EXPECT_FALSE(popup->lst업체명->isVisible());
  // With "be%" no list shows, so the percent sign is matched as itself rather than as a LIKE
  // wildcard that would find BETA.
  QTest::keyClicks(popup->업체명, "%");
  EXPECT_FALSE(popup->lst업체명->isVisible());
}

TEST_P(CallerIds, StaffIdsComeFromTheStaffViewOfTheCompany) {
  // Without the staff view the lookup returns an empty list instead of failing.
  EXPECT_EQ(freight::StaffIdsOfCompany("acme"), QStringList{});  // no such view here
  gCentralDb->Execute("create table 직원 (아이디 VARCHAR(20), compid VARCHAR(20))");
  gCentralDb->Execute("create view vw_직원정보_쿠벤도 as select 아이디, compid from 직원");
  gCentralDb->Execute("insert into 직원 values ('kim', 'acme'), ('lee', 'other'), ('Park', 'acme')");
  QStringList ids = freight::StaffIdsOfCompany("acme");
  // The order of the ids is not fixed, so they are sorted first; the case-sensitive sort puts
  // "Park" before "kim".
  ids.sort();
  EXPECT_EQ(ids, (QStringList{"Park", "kim"}));
}

// The caller-id suites run on both engines like the region suites.
INSTANTIATE_TEST_SUITE_P(Engines, CallerIds, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// ---- message socket ----

class MessagePeer : public testing::Test {
 protected:
  // Listens on a free local port that each test reads from serverPort.
  void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost)); }
  // Connects a client with the staff ids and returns the server's end once the greeting arrived.
  QTcpSocket* Accept(freight::MessageSocket& client) {
    // Connects the client, waits for the server to see the connection and reads its first bytes,
    // the greeting, into received; returns nullptr if the connection never arrives.
    client.Connect("127.0.0.1", server.serverPort(), testing_support::kPatienceMs);
    if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, testing_support::kPatienceMs)) return nullptr;
    QTcpSocket* peer = server.nextPendingConnection();
    received.clear();
    Read(peer, testing_support::kPatienceMs);
    return peer;
  }
  // What the client sent within the time (stops at the first bytes); a short time looks for silence.
  QByteArray Read(QTcpSocket* peer, int waitMs) {
    // Keeps appending whatever arrived and stops at the first non-empty read or at the time limit;
    // a result that returns empty after the wait means silence.
    static_cast<void>(QTest::qWaitFor(
        [&] {
          received += peer->readAll();
          return !received.isEmpty();
        },
        waitMs));
    return received;
  }
  QByteArray Exchange(QTcpSocket* peer, const QByteArray& text, int waitMs = testing_support::kPatienceMs) {
    // received is cleared before writing, so the answer holds only what followed this text.
    received.clear();
    peer->write(text);
    return Read(peer, waitMs);
  }
  QTcpServer server;
  QByteArray received;
};

TEST_F(MessagePeer, GreetsAnswersTheStaffIdsAndClosesOnMSG) {
  // The client asks the function for the staff ids each time it answers.
  freight::MessageSocket client(nullptr, [] { return QStringList{"kim", "Lee", "park7"}; });
  QTcpSocket* peer = Accept(client);
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(received, "001");
  // The answer is "002" followed by every id in capitals, each ended by '^'; "ONLINE?" gets the
  // same answer.
  EXPECT_EQ(Exchange(peer, "ONL"), "002KIM^LEE^PARK7^");
  EXPECT_EQ(Exchange(peer, "ONLINE?"), "002KIM^LEE^PARK7^");
  // Other texts, also "msg" in small letters, are ignored.
  for (const char* text : {"HELLO", "msg", "OK"}) EXPECT_EQ(Exchange(peer, text, 200), "") << text;
  EXPECT_TRUE(client.IsConnected());
  // A text beginning with "MSG" makes the client close, and the server end sees the disconnect.
  peer->write("MSG whatever follows");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !client.IsConnected(); }, testing_support::kPatienceMs));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return peer->state() != QAbstractSocket::ConnectedState; }, testing_support::kPatienceMs));
}

TEST_F(MessagePeer, NoStaffSendsNothingAndARefusedConnectionStaysClosed) {
  freight::MessageSocket client(nullptr, [] { return QStringList{}; });
  QTcpSocket* peer = Accept(client);
  ASSERT_NE(peer, nullptr);
  // With no staff ids even "ONL" gets no answer, yet the connection stays open.
  EXPECT_EQ(Exchange(peer, "ONL", 300), "");
  EXPECT_TRUE(client.IsConnected());
  const testing_support::PortWithNobody nobody;
  freight::MessageSocket refused(nullptr, [] { return QStringList{"a"}; });
  // Nobody listens on this port; after waiting longer than the 500 ms connect limit, the client
  // reports that it is not connected.
  refused.Connect("127.0.0.1", nobody.port(), 500);
  QTest::qWait(800);
  EXPECT_FALSE(refused.IsConnected());
}

}  // namespace
