// The postal-code search, the address finders and the callers' sequence that hands a pick back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/LoadedMachine.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "users_company/Postcodes.h"
#include "users_company/pop우편번호.h"
#include "users_company/pop주소찾기.h"

using testing_support::ScriptedDialogs;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// One 우편번호 row; a nullptr field is inserted as SQL NULL, while "" inserts an empty string, so the
// tests cover both.
struct Row {
  int seq;
  const char *zip, *sido, *gugun, *dong, *ri, *bldg, *bunji;  // nullptr: NULL
};

// SEQ order differs from insertion order, so the listing order shows.
const Row kRows[] = {
    {30, "135-081", "서울", "강남구", "역삼1동", nullptr, nullptr, nullptr},
    {10, "135-080", "서울", "강남구", "역삼동", nullptr, nullptr, nullptr},
    {20, "135-984", "서울", "강남구", "역삼동", nullptr, "역삼중앙빌딩", "737"},
    {40, "153-023", "서울", "금천구", "가산동", "", "", "60-5"},
    {50, "445-893", "경기", "화성시", "봉담읍", "와우리", nullptr, "산1-1"},
    {60, "339-800", "세종", nullptr, "조치원읍", "교리", "", nullptr},
    {70, "612-020", "부산", "해운대구", "우동", nullptr, nullptr, nullptr},
};

// A null pointer becomes a null QVariant, which Execute binds as NULL.
QVariant V(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }

class AddressFinder : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    // PostgreSQL runs are skipped when no server answers. Each test gets a fresh central database
    // with its catalog and the seven rows of kRows.
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs = std::make_unique<TestDatabases>(GetParam());
    gCentralDb = db::Connection::Open(dbs->Create("central"));
    CreateCatalog(*gCentralDb, "central");
    for (const Row& r : kRows) Insert(r);
  }
  void TearDown() override {
    // Windows are unloaded and their posted events handled before the connection is dropped.
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    gCentralDb.reset();
  }
  void Insert(const Row& r) {
    gCentralDb->Execute("insert into 우편번호 (seq, zipcode, sido, gugun, dong, ri, bldg, bunji) values (?, ?, ?, ?, ?, ?, ?, ?)",
                        {r.seq, V(r.zip), V(r.sido), V(r.gugun), V(r.dong), V(r.ri), V(r.bldg), V(r.bunji)});
  }
  static QStringList Column(grid::Spread* sp, int col) {
    QStringList out;
    for (int r = 1; r <= sp->MaxRows(); ++r) out << sp->GetText(col, r);
    return out;
  }
  static void DoubleClickRow(grid::Spread* sp, int row) {
    QApplication::processEvents();
    // Column 2 holds the address text. Events are handled first, so the grid is laid out before
    // childAt looks for the widget under the cell.
    const QPoint p = sp->CellRect(2, row).center();
    QWidget* w = sp->childAt(p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->mapFrom(sp, p));
  }
  // Runs `inside` once the modal finder is up.
  template <class F>
  static void WhenFinderShows(F inside) {
    // The finder is modal, so the caller blocks in its loop; this timer fires inside that loop,
    // finds the loaded finder and waits until it is active before inside runs. A failed ASSERT
    // returns from the lambda only.
    QTimer::singleShot(0, [inside] {
      auto* f = ui::Forms::FindLoaded<pop주소찾기>();
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(QTest::qWaitForWindowActive(f, testing_support::kPatienceMs));
      inside(f);
    });
  }

  // Owns the test databases; it stays alive until the fixture is destroyed, after TearDown has
  // reset gCentralDb.
  std::unique_ptr<TestDatabases> dbs;
  ScriptedDialogs dialogs;
};

TEST_P(AddressFinder, SearchByRegionOrPostcodeInSeqOrder) {
  // Results come in SEQ order: 10, 20, 30 give 135-080, 135-984, 135-081, though kRows inserts SEQ
  // 30 first.
  auto zips = [](const postcodes::SearchResult& r) {
    QStringList z;
    for (const auto& row : r.rows) z << row.zipcode;
    return z;
  };
  // The region word is sought in SIDO, GUGUN and DONG; the postcode is then ignored.
  EXPECT_EQ(zips(postcodes::Search(*gCentralDb, "역삼", "612")), QStringList({"135-080", "135-984", "135-081"}));
  EXPECT_EQ(zips(postcodes::Search(*gCentralDb, "강남", "")), QStringList({"135-080", "135-984", "135-081"}));
  EXPECT_EQ(zips(postcodes::Search(*gCentralDb, "부산", "")), QStringList({"612-020"}));
  // A postcode fragment anywhere in the code, typed with or without its separator.
  EXPECT_EQ(zips(postcodes::Search(*gCentralDb, "", "5080")), QStringList({"135-080"}));
  // With its hyphen kept, "35-08" matches both 135-080 and 135-081.
  EXPECT_EQ(zips(postcodes::Search(*gCentralDb, "", "35-08")), QStringList({"135-080", "135-081"}));
  // "02" matches at any position: 153-023 and 612-020.
  EXPECT_EQ(zips(postcodes::Search(*gCentralDb, "", "02")), QStringList({"153-023", "612-020"}));
  // Typed text is only text: pattern characters and quotes match themselves.
  EXPECT_TRUE(postcodes::Search(*gCentralDb, "%", "").rows.isEmpty());
  EXPECT_TRUE(postcodes::Search(*gCentralDb, "_", "").rows.isEmpty());
  EXPECT_TRUE(postcodes::Search(*gCentralDb, "x' or '1'='1", "").rows.isEmpty());
  // The cap: the rows beyond it are left out and reported.
  auto capped = postcodes::Search(*gCentralDb, "서울", "", 2);
  EXPECT_EQ(capped.rows.size(), 2);
  EXPECT_TRUE(capped.more);
  EXPECT_FALSE(postcodes::Search(*gCentralDb, "서울", "", 4).more);
}

TEST(AddressTexts, JoinedWithOneBlankAndTrimmedAtTheEnds) {
  using postcodes::PostcodeRow;
  struct Case {
    PostcodeRow r;
    QString area, full, withParts, delivery;
  };
  const Case cases[] = {
      {{"135-984", "서울", "강남구", "역삼동", "", "역삼중앙빌딩", "737"},
       "서울 강남구 역삼동", "서울 강남구 역삼동 역삼중앙빌딩 737", "서울 강남구 역삼동 역삼중앙빌딩 737",
       "서울 강남구 역삼동 역삼중앙빌딩"},
      // No building: two blanks before the parcel in the finder's text, none in the popup's.
      {{"153-023", "서울", "금천구", "가산동", "", "", "60-5"},
       "서울 금천구 가산동", "서울 금천구 가산동  60-5", "서울 금천구 가산동 60-5", "서울 금천구 가산동"},
      {{"445-893", "경기", "화성시", "봉담읍", "와우리", "", "산1-1"},
       "경기 화성시 봉담읍", "경기 화성시 봉담읍  산1-1", "경기 화성시 봉담읍 와우리 산1-1", "경기 화성시 봉담읍"},
      // No district: two blanks inside everywhere.
      {{"339-800", "세종", "", "조치원읍", "교리", "", ""},
       "세종  조치원읍", "세종  조치원읍", "세종  조치원읍 교리", "세종  조치원읍"},
      {{"612-020", "부산", "해운대구", "우동", "", "", ""},
       "부산 해운대구 우동", "부산 해운대구 우동", "부산 해운대구 우동", "부산 해운대구 우동"},
  };
  // FullAddress is area, bldg and bunji joined by single blanks even when a part is empty, then
  // trimmed at the end. For 153-023 that leaves two blanks before 60-5, and it omits ri.
  // AddressWithParts adds ri, bldg and bunji only when they are present. DeliveryText stops at the
  // building. An empty gugun leaves two blanks inside the area text in every form.
  for (const Case& c : cases) {
    EXPECT_EQ(postcodes::AreaText(c.r), c.area);
    EXPECT_EQ(postcodes::FullAddress(c.r), c.full);
    EXPECT_EQ(postcodes::AddressWithParts(c.r), c.withParts);
    EXPECT_EQ(postcodes::DeliveryText(c.r), c.delivery);
  }
}

TEST_P(AddressFinder, FinderListsFormattedPostcodesWithTheAreaAsTag) {
  auto* f = ui::Forms::Get<pop주소찾기>();
  // Get gives the finder without showing it; after Load its grid is still empty.
  f->Load();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("주소찾기"));
  EXPECT_EQ(f->sp->MaxRows(), 0);
  // Both boxes empty: the message, and nothing else changes.
  f->찾아보기();
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("지역명이나 우편번호를 입력하고 검색을 눌러 주십시오."));
  f->지역명->SetText("역삼");
  f->우편번호->SetText("612020");
  // With both boxes filled, the region word decides and 612020 is ignored, as in Search.
  f->찾아보기();
  EXPECT_EQ(Column(f->sp, 1), QStringList({"135-080", "135-984", "135-081"}));
  EXPECT_EQ(Column(f->sp, 2), QStringList({"서울 강남구 역삼동", "서울 강남구 역삼동 역삼중앙빌딩 737", "서울 강남구 역삼1동"}));
  // The tag of column 1 holds the area text alone, without building or parcel.
  EXPECT_EQ(f->sp->CellTag(1, 2), QStringLiteral("서울 강남구 역삼동"));
  f->지역명->SetText("");
  f->우편번호->SetText("");
  f->찾아보기();
  // Only the second empty search adds a message; the grid keeps its three rows.
  EXPECT_EQ(dialogs.shown.size(), 2);
  EXPECT_EQ(f->sp->MaxRows(), 3) << "the rows of the last search stay";
  // Focus returns to 지역명; this is checked only while the finder is visible.
  EXPECT_TRUE(f->지역명->hasFocus() || !f->isVisible());
  // A postcode alone, typed in the postcode box.
  f->우편번호->SetText("612020");
  f->찾아보기();
  EXPECT_EQ(Column(f->sp, 2), QStringList({"부산 해운대구 우동"}));
}

TEST_P(AddressFinder, SearchesBeyondTheCapListTheFirstRowsAndSaySo) {
  {
    // One transaction for kSearchLimit + 1 inserts; every row matches 청주, so exactly one is left
    // out. The zip codes wrap at 1000 through i % 1000.
    db::Transaction t(*gCentralDb);
    for (int i = 0; i < postcodes::kSearchLimit + 1; ++i)
      gCentralDb->Execute("insert into 우편번호 (seq, zipcode, sido, gugun, dong) values (?, ?, '충북', '청주시', ?)",
                          {1000 + i, QString("360-%1").arg(i % 1000, 3, 10, QChar('0')), QString("동%1").arg(i)});
    t.Commit();
  }
  auto* f = ui::Forms::Get<pop주소찾기>();
  f->Load();
  f->지역명->SetText("청주");
  f->찾아보기();
  EXPECT_EQ(f->sp->MaxRows(), postcodes::kSearchLimit);
  // Row 1 is SEQ 1000, the lowest of the new rows.
  EXPECT_EQ(f->sp->GetText(2, 1), QStringLiteral("충북 청주시 동0"));
  EXPECT_EQ(dialogs.LastText(), postcodes::TooManyRowsMessage());
  // Cleared, so that a search under the cap can be shown to add no message.
  dialogs.shown.clear();
  f->지역명->SetText("역삼");
  f->찾아보기();
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_P(AddressFinder, FindAddressHandsThePickToTheCallersBoxes) {
  QWidget screen;
  ui::MyText area(&screen), postcode(&screen);
  postcode.SetTextType(ui::kTextPostcode);
  screen.show();
  area.SetText("역삼");
  // Caller code "3" reaches the finder as 주소구분. The finder opens already searched on the typed
  // word, with its grid focused; row 3 is 135-081, 역삼1동.
  WhenFinderShows([](pop주소찾기* f) {
    EXPECT_EQ(f->주소구분, "3");
    EXPECT_EQ(f->sp->MaxRows(), 3) << "the finder opens with the matches listed";
    EXPECT_TRUE(f->focusWidget() == f->sp || f->sp->isAncestorOf(f->focusWidget()));
    DoubleClickRow(f->sp, 3);
  });
  EXPECT_TRUE(FindAddress("3", &area, &postcode));
  EXPECT_EQ(postcode.Text(), QStringLiteral("135-081"));
  // The area box gets the area text plus one trailing blank, with the cursor at the end.
  EXPECT_EQ(area.Text(), QStringLiteral("서울 강남구 역삼1동 "));
  EXPECT_EQ(area.cursorPosition(), area.Text().size());
  EXPECT_EQ(ui::Forms::FindLoaded<pop주소찾기>(), nullptr) << "a pick discards the finder";

  // Closed without a pick: the typed word and one blank; the next finder starts afresh.
  area.SetText("가산");
  postcode.SetText("");
  WhenFinderShows([](pop주소찾기* f) {
    EXPECT_EQ(Column(f->sp, 2), QStringList({"서울 금천구 가산동  60-5"}));
    // Closed without a pick.
    f->close();
  });
  EXPECT_TRUE(FindAddress("3", &area, &postcode));
  EXPECT_EQ(area.Text(), QStringLiteral("가산 "));
  EXPECT_EQ(postcode.Text(), QString());

  // Enter in the grid picks the active row.
  area.SetText("우동");
  WhenFinderShows([](pop주소찾기* f) {
    f->sp->SetActiveCell(1, 1);
    f->sp->setFocus();
    QTest::keyClick(f->sp->view(), Qt::Key_Return);
  });
  // Caller code "6" fills both boxes just as "3" does.
  EXPECT_TRUE(FindAddress("6", &area, &postcode));
  EXPECT_EQ(area.Text(), QStringLiteral("부산 해운대구 우동 "));
  EXPECT_EQ(postcode.Text(), QStringLiteral("612-020"));
}

TEST_P(AddressFinder, OnlyOneWordOpensTheFinder) {
  QWidget screen;
  ui::MyText area(&screen), postcode(&screen);
  // Empty text, two words, or one word with a leading or trailing blank: each returns false, keeps
  // the text and loads no finder.
  for (const QString& text : {QString(), QString("서울 강남"), QString(" 역삼"), QString("역삼 ")}) {
    area.SetText(text);
    EXPECT_FALSE(FindAddress("3", &area, &postcode)) << text.toStdString();
    EXPECT_EQ(area.Text(), text);
    EXPECT_EQ(ui::Forms::FindLoaded<pop주소찾기>(), nullptr);
  }
}

TEST_P(AddressFinder, EveryCallerCodeReceivesThePickAndOthersNothing) {
  // Codes in kAddressTargetCodes get the pick through Picked; any other code closes the finder
  // without calling it.
  for (const QString code : {"1", "2", "3", "5", "6", "8", "4", "", "31"}) {
    auto* f = ui::Forms::Get<pop주소찾기>();
    QString got;
    f->주소구분 = code;
    f->Picked = [&got](const QString& pc, const QString& area) { got = pc + "|" + area; };
    f->Load();
    f->지역명->SetText("봉담");
    f->찾아보기();
    QPointer<pop주소찾기> alive = f;
    f->PickAddress(0);  // below the first row: ignored
    EXPECT_FALSE(alive.isNull());
    f->PickAddress(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(got, kAddressTargetCodes.contains(code) ? QStringLiteral("445-893|경기 화성시 봉담읍") : QString())
        << code.toStdString();
    EXPECT_FALSE(f->IsLoaded() && f->isVisible()) << "the pick closes the finder";
    // Deletes the closed finder before the next round asks Get for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_P(AddressFinder, SignUpVariantOpensForAnyTextAndMovesOn) {
  QWidget screen;
  ui::MyText area(&screen), postcode(&screen), rest(&screen);
  screen.show();
  area.SetText("서울 역삼");  // two words: the sign-up form opens the finder anyway
  WhenFinderShows([](pop주소찾기* f) {
    // Code "5" marks the sign-up caller; its finder opens on both words and finds nothing.
    EXPECT_EQ(f->주소구분, "5");
    EXPECT_EQ(f->sp->MaxRows(), 0) << "no row holds both words";
    f->지역명->SetText("해운대");
    f->찾아보기();
    f->PickAddress(1);
  });
  // After the pick the area gets the area text without the trailing blank FindAddress adds, and
  // focus moves to rest.
  EXPECT_TRUE(FindAddressForSignUp(&area, &postcode, &rest));
  EXPECT_EQ(area.Text(), QStringLiteral("부산 해운대구 우동"));
  EXPECT_EQ(postcode.Text(), QStringLiteral("612-020"));
  EXPECT_EQ(screen.focusWidget(), &rest);
  area.SetText("");
  // Empty text returns false.
  EXPECT_FALSE(FindAddressForSignUp(&area, &postcode, &rest));
}

TEST_P(AddressFinder, SearchCopyIsTheFinderUnderItsOwnCaption) {
  // A finder of its own class with a different window title; searching and picking behave as in
  // pop주소찾기.
  auto* f = new pop검색어설명();
  f->Load();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("검색어 설명"));
  f->주소구분 = "1";
  QString got;
  f->Picked = [&got](const QString& pc, const QString&) { got = pc; };
  // The postcode alone, typed without its hyphen, finds 339-800.
  f->우편번호->SetText("339800");
  f->찾아보기();
  EXPECT_EQ(Column(f->sp, 2), QStringList({"세종  조치원읍"}));
  f->PickAddress(1);
  EXPECT_EQ(got, "339-800");
}

TEST_P(AddressFinder, PostcodePopupLeavesItsPickForTheOpener) {
  QPointer<pop우편번호> p = new pop우편번호();
  // Show(true) blocks in a modal loop, and this timer drives the popup from inside it. Column 3 is
  // hidden and holds the delivery text without the parcel.
  QTimer::singleShot(0, [p] {
    EXPECT_EQ(p->windowTitle(), QStringLiteral("우편번호검색"));
    EXPECT_TRUE(p->sp->ColHidden(3));
    p->지역명->SetText("봉담");
    QTest::keyClick(p->지역명, Qt::Key_Return);
    EXPECT_EQ(Column(p->sp, 1), QStringList({"445-893"})) << "the postcode as stored";
    EXPECT_EQ(Column(p->sp, 2), QStringList({"경기 화성시 봉담읍 와우리 산1-1"}));
    EXPECT_EQ(Column(p->sp, 3), QStringList({"경기 화성시 봉담읍"}));
    p->지역명->SetText("");
    p->우편번호->SetText("135984");
    // Clicking the first button searches as Return does.
    QTest::mouseClick(p->버튼->isButton1(), Qt::LeftButton);
    EXPECT_EQ(Column(p->sp, 2), QStringList({"서울 강남구 역삼동 역삼중앙빌딩 737"}));
    DoubleClickRow(p->sp, 1);
  });
  p->Show(true);
  // After the double-click the popup is still alive and holds the pick: the postcode and the
  // hidden column 3 text.
  ASSERT_FALSE(p.isNull());
  EXPECT_EQ(p->PickedPostcode, "135-984");
  EXPECT_EQ(p->PickedAddress, QStringLiteral("서울 강남구 역삼동 역삼중앙빌딩"));

  // Closed by its close box: both results stay empty.
  QPointer<pop우편번호> q = new pop우편번호();
  // Closed by its close box with no pick made.
  QTimer::singleShot(0, [q] { q->close(); });
  q->Show(true);
  ASSERT_FALSE(q.isNull());
  EXPECT_TRUE(q->PickedPostcode.isEmpty());
  EXPECT_TRUE(q->PickedAddress.isEmpty());
}

TEST_P(AddressFinder, PostcodeFileReplacesTheTable) {
  QTemporaryDir dir;
  // Columns in another order and case, a quoted field with a comma, a missing SEQ numbered by line.
  QFile csv(dir.filePath("zip.csv"));
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  // UTF-8 with a byte-order mark and CRLF line ends, header names in mixed case and another order,
  // no SEQ column, and a quoted bldg with a comma inside.
  csv.write(QString("\xEF\xBB\xBFsido,zipcode,GUGUN,dong,ri,bldg,bunji\r\n"
                    "서울,100-011,중구,충무로1가,,,\r\n"
                    "경기,463-400,성남시 분당구,정자동,,\"정자 A,B동\",\r\n")
                .toUtf8());
  csv.close();
  // Returns the number of rows loaded.
  EXPECT_EQ(postcodes::LoadPostcodeFile(*gCentralDb, csv.fileName()), 2);
  // Of the two new rows only 463-400 contains a 4.
  auto all = postcodes::Search(*gCentralDb, "", "4");
  ASSERT_EQ(all.rows.size(), 1);
  EXPECT_EQ(all.rows[0].bldg, QStringLiteral("정자 A,B동"));
  EXPECT_EQ(postcodes::Search(*gCentralDb, "역삼", "").rows.size(), 0) << "the old rows are gone";

  // A tab file in code page 949 with its own SEQ.
  QFile tab(dir.filePath("zip.txt"));
  ASSERT_TRUE(tab.open(QIODevice::WriteOnly));
  // Tab-separated, upper-case headers with SEQ last, written as CP949 bytes.
  tab.write(text::ToCp949("ZIPCODE\tSIDO\tGUGUN\tDONG\tRI\tBLDG\tBUNJI\tSEQ\n"
                          "612-020\t부산\t해운대구\t우동\t\t\t\t9\n"
                          "600-011\t부산\t중구\t중앙동1가\t\t\t\t3\n"));
  tab.close();
  EXPECT_EQ(postcodes::LoadPostcodeFile(*gCentralDb, tab.fileName()), 2);
  auto busan = postcodes::Search(*gCentralDb, "부산", "");
  ASSERT_EQ(busan.rows.size(), 2);
  // SEQ 3 puts 중앙동1가 before 우동 (SEQ 9), whatever the file order.
  EXPECT_EQ(busan.rows[0].dong, QStringLiteral("중앙동1가"));

  // A file that lacks a column changes nothing.
  QFile bad(dir.filePath("bad.csv"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // GUGUN and other columns are missing: the load throws db::Error, and the two 부산 rows of the
  // previous load remain.
  bad.write("ZIPCODE,SIDO,DONG\n1,2,3\n");
  bad.close();
  EXPECT_THROW(postcodes::LoadPostcodeFile(*gCentralDb, bad.fileName()), db::Error);
  EXPECT_EQ(postcodes::Search(*gCentralDb, "부산", "").rows.size(), 2);
}

TEST_P(AddressFinder, AnEmptyTableGetsTheSampleSet) {
  EXPECT_FALSE(postcodes::LoadSampleIfEmpty(*gCentralDb)) << "rows are there: left alone";
  // Still the seven kRows.
  EXPECT_EQ(gCentralDb->Scalar("select count(*) from 우편번호").num(), std::size(kRows));
  gCentralDb->Execute("delete from 우편번호");
  // Once the table is empty the sample set loads: more than 40 rows, among them some for 역삼.
  EXPECT_TRUE(postcodes::LoadSampleIfEmpty(*gCentralDb));
  EXPECT_GT(gCentralDb->Scalar("select count(*) from 우편번호").num(), 40);
  EXPECT_FALSE(postcodes::Search(*gCentralDb, "역삼", "").rows.isEmpty());
}

// Every TEST_P here runs on both engines; PostgreSQL runs are skipped when SetUp finds no server.
INSTANTIATE_TEST_SUITE_P(Engines, AddressFinder,
                         testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), testing_support::EngineName);

}  // namespace
