/*
 * Tests the per-user print layouts and the forms that edit them, once for each database engine in
 * the instantiation at the end. Each test gets a new company database with a catalog that already
 * holds default layouts owned by the empty user, and it sets the global connection and login id
 * that the code under test reads. Storage rules are checked by calling the layouts:: functions
 * directly. The editor and naming forms are driven through their handlers. The tests then check
 * the FakeListScreen grid headers, the stored order and width strings, and the messages that
 * ScriptedDialogs records.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <functional>
#include <thread>

#include "platform/grid/Spread.h"
#include "printing/Layouts.h"
#include "printing/pop양식변경.h"
#include "printing/pop양식변경ZUK.h"
#include "printing/pop출력폼추가.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using layouts::LayoutTable;
using testing_support::ScriptedDialogs;
using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// The opener's side: its list grid, its noEvents flag and its layout list.
struct FakeListScreen {
  // Row 0 holds the column headers, and columns are numbered from 1.
  grid::Spread sp;
  // The editor receives this flag's address through SetTarget, and after opening a layout the flag
  // must be false again.
  bool noEvents = false;
  QComboBox cboReport;
  // Reads the header row for columns 1..MaxCols, so it returns an empty list when the grid has no
  // columns.
  QStringList Headers() const {
    QStringList h;
    for (int c = 1; c <= sp.MaxCols(); ++c) h << sp.GetText(c, 0);
    return h;
  }
  // Sets the column count before writing, so each SetText falls inside the grid. For example,
  // {"날짜","상차지"} gives MaxCols 2 with 날짜 in column 1.
  void SetHeaders(const QStringList& h) {
    sp.SetMaxCols(static_cast<int>(h.size()));
    for (int c = 1; c <= h.size(); ++c) sp.SetText(c, 0, h[c - 1]);
  }
};

// Each test runs once for every TestEngine value given to INSTANTIATE_TEST_SUITE_P.
class LayoutEditorTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  // PostgreSQL runs are skipped unless a server is available. gCompanyDb and gLoginId are globals
  // that the layout code and forms read instead of taking them as arguments.
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "VEROTAN_TEST_PG is not set";
    dbs = std::make_unique<TestDatabases>(GetParam());
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    gLoginId = "kim";
  }
  // Tests create forms with new and never delete them. UnloadAll closes any still open and
  // processEvents lets pending work run, and only after that is the connection dropped, so no form
  // acts on a released database.
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    gCompanyDb.reset();
    gLoginId.clear();
  }
  // The rows the users saved, beside the company's default layouts (owner '') a new company comes with.
  qint64 UsersRows() { return gCompanyDb->Scalar("select count(*) from 출력폼 where 사용자 <> ''").toInt64(); }
  // The owner defaults to the login id set in SetUp. Pass "" to read the company default row.
  layouts::StoredLayout Stored(LayoutTable t, const QString& kind, const QString& title, const QString& user = "kim") {
    return layouts::ReadLayout(*gCompanyDb, t, user, kind, title);
  }
  // The order matters: the target grid must be set before Load, and kind and title must be filled
  // in before Form_Activate, which uses them to load the stored layout or start a new one.
  template <class Editor>
  Editor* Open(const QString& kind, const QString& title) {
    auto* e = new Editor();
    e->SetTarget(&screen.sp, &screen.noEvents, &screen.cboReport);
    e->Load();
    e->txt작업대상폼->setText(kind);
    e->txtsubject->setText(title);
    e->Form_Activate();
    return e;
  }

  // Creates and owns the per-test databases for the chosen engine.
  std::unique_ptr<TestDatabases> dbs;
  // Records each message box shown and answers from msgAnswers when a test scripts the answers.
  ScriptedDialogs dialogs;
  FakeListScreen screen;
};

// Two sessions insert the same key. Ours must block on the uncommitted row and end as an update of
// that row, not as a second row or an error.
TEST_P(LayoutEditorTest, SaveThatLosesTheRaceToTheKeyUpdatesAndANullUserFailsLoudly) {
  // Another workstation of the same user is inserting the same layout and has not committed yet: ours
  // does not see the row, waits on the key, and finds it taken once the other commits.
  const QString description = gCompanyDb->description();
  // A separate connection to the same database, so its open transaction is invisible to the saving
  // thread until it commits.
  auto other = db::Connection::Open(description);
  db::Transaction theirs(*other);
  other->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values ('kim', '운송현황', '월말', '9,', '1,')");
  QString failure;
  // failure is written by the thread and read only after join, so no other synchronisation is
  // needed.
  std::thread ours([&] {
    try {
      auto c = db::Connection::Open(description);
      layouts::SaveLayout(*c, LayoutTable::출력폼, "kim", "운송현황", "월말", "1,2,", "960,960,");
    } catch (const db::Error& e) {
      failure = e.description();
    }
  });
  // Gives the saving thread time to reach the key and wait on the other transaction before that
  // transaction commits.
  QThread::msleep(700);
  theirs.Commit();
  ours.join();
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  EXPECT_EQ(UsersRows(), 1);
  EXPECT_EQ(Stored(LayoutTable::출력폼, "운송현황", "월말").order, "1,2,");

  // A null user must be rejected by the database with an integrity error and leave the single row
  // untouched.
  try {
    layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, QString(), "운송현황", "월말", "1,", "960,");
    FAIL() << "a layout without a user was saved";
  } catch (const db::Error& e) {
    EXPECT_EQ(e.number(), db::kErrIntegrity) << e.description().toStdString();
  }
  EXPECT_EQ(UsersRows(), 1);
}

// A leading or trailing space in the title is ignored when saving, reading, testing for existence
// and deleting.
TEST_P(LayoutEditorTest, StoredLayoutsAreKeyedByTrimmedTitle) {
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "운송현황", " 월말 ", "1,", "960,");
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "운송현황", "월말", "1,2,", "960,960,");
  EXPECT_EQ(UsersRows(), 1);
  EXPECT_EQ(Stored(LayoutTable::출력폼, "운송현황", "월말 ").order, "1,2,");
  EXPECT_TRUE(layouts::LayoutExists(*gCompanyDb, LayoutTable::출력폼, "kim", "운송현황", "  월말"));
  // The same key in the other table is a different layout: the two tables do not share rows.
  EXPECT_FALSE(layouts::LayoutExists(*gCompanyDb, LayoutTable::화주출력폼, "kim", "운송현황", "월말"));

  // A title with an apostrophe is only a title.
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "운송현황", "kim's", "3,", "960,");
  EXPECT_EQ(layouts::LayoutTitles(*gCompanyDb, LayoutTable::출력폼, "kim", "운송현황"),
            QStringList({"kim's", "월말"}));

  // DeleteLayout returns the number of rows removed, here the one trimmed-title match.
  EXPECT_EQ(layouts::DeleteLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "운송현황", "월말  "), 1);
  EXPECT_FALSE(Stored(LayoutTable::출력폼, "운송현황", "월말").found);

  // The key holds on both tables even for a writer that does not look first.
  for (const char* table : {"출력폼", "화주출력폼"}) {
    const QString insert = QString("insert into %1 (사용자, 구분, 제목) values ('lee', '배차일보', '배차일보')").arg(table);
    gCompanyDb->Execute(insert);
    EXPECT_THROW(gCompanyDb->Execute(insert), db::Error) << table;
  }
}

// When the user has no layout of their own, reading falls back to the company default row and then
// to another user's row.
TEST_P(LayoutEditorTest, ListScreensFallBackToTheFirstUsersLayoutOfTheirOwnTable) {
  for (LayoutTable t : {LayoutTable::출력폼, LayoutTable::화주출력폼}) {
    SCOPED_TRACE(layouts::TableName(t).toStdString());
    // A new company's default layout (owner '') stands in first; without it, the first user's.
    const layouts::LayoutEntries preset = layouts::ReadLayoutEntries(*gCompanyDb, t, "kim", "배차일보", "배차일보");
    EXPECT_TRUE(preset.found);
    EXPECT_GT(preset.items.size(), 5);
    // With only this table's defaults removed, the user has nothing to read until another user
    // saves.
    gCompanyDb->Execute("delete from " + layouts::TableName(t) + " where 사용자 = ''");
    EXPECT_FALSE(layouts::ReadLayoutEntries(*gCompanyDb, t, "kim", "배차일보", "배차일보").found);
    layouts::SaveLayout(*gCompanyDb, t, "park", "배차일보", "배차일보", "3,", "900,");
    layouts::SaveLayout(*gCompanyDb, t, "lee", "배차일보", "배차일보", "2,5,", "800,");
    // Another user's layout stands in, always the first by user id.
    layouts::LayoutEntries any = layouts::ReadLayoutEntries(*gCompanyDb, t, "kim", "배차일보", "배차일보");
    EXPECT_TRUE(any.found);
    EXPECT_EQ(any.items, QStringList({"2", "5"}));
    EXPECT_EQ(any.widths, QStringList({"800"}));
    layouts::SaveLayout(*gCompanyDb, t, "kim", "배차일보", "배차일보", "1,", "700,");
    // Once the user has a row of their own it wins over the other users' rows.
    EXPECT_EQ(layouts::ReadLayoutOrFirst(*gCompanyDb, t, "kim", "배차일보", "배차일보").order, "1,");
    // A title that no user has saved reads as not found.
    EXPECT_FALSE(layouts::ReadLayoutOrFirst(*gCompanyDb, t, "kim", "배차일보", "월말").found);
  }
}

// Each entry ends with a comma, and text after the last comma is not an entry. DropLastEntry drops
// that tail along with the last whole entry, so "1,12,5" gives "1," and "1,12" gives "".
// ListEntries also ignores the tail.
TEST(LayoutListTest, DropLastEntry) {
  const QList<QPair<QString, QString>> cases = {
      {"1,12,", "1,"}, {"1,", ""}, {"", ""}, {"1,12", ""}, {"1,12,5", "1,"}, {"960,960,960,", "960,960,"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(layouts::DropLastEntry(in), out) << in.toStdString();
  EXPECT_EQ(layouts::AppendEntry("1,", "12"), "1,12,");
  EXPECT_EQ(layouts::ListEntries("1,12,"), QStringList({"1", "12"}));
  EXPECT_EQ(layouts::ListEntries("1,12"), QStringList({"1"}));
  EXPECT_TRUE(layouts::ListEntries("").isEmpty());
}

// Item button i stands for item number i+1 and appends it once, with a width of 960. Each click
// and each removal saves at once.
TEST_P(LayoutEditorTest, NewTitleEmptiesTheGridAndItemClicksBuildTheLayout) {
  screen.SetHeaders({"날짜", "거래처", "금액"});
  auto* e = Open<pop양식변경>("운송현황", "내양식");
  EXPECT_TRUE(screen.Headers().isEmpty()) << "a new layout starts from an empty grid";
  EXPECT_FALSE(screen.noEvents);

  e->show();
  QTest::mouseClick(e->제목[0]->isButton1(), Qt::LeftButton);  // 날짜
  auto first = Stored(LayoutTable::출력폼, "운송현황", "내양식");
  EXPECT_TRUE(first.found);
  EXPECT_EQ(first.order, "1,");
  EXPECT_EQ(first.widths, "960,");
  e->제목_Click(11);  // 품목
  e->제목_Click(0);   // 날짜 again: already there
  EXPECT_EQ(screen.Headers(), QStringList({"날짜", "품목"}));
  EXPECT_EQ(e->txtValue->text(), "1,12,");
  EXPECT_EQ(e->txtLength->text(), "960,960,");
  EXPECT_EQ(Stored(LayoutTable::출력폼, "운송현황", "내양식").order, "1,12,");

  // Button 0 of the array removes the last entry from both lists and removes the grid's last
  // column.
  e->버튼배열_Click(0);  // 한칸 지우기
  EXPECT_EQ(screen.Headers(), QStringList({"날짜"}));
  EXPECT_EQ(Stored(LayoutTable::출력폼, "운송현황", "내양식").order, "1,");
  EXPECT_EQ(Stored(LayoutTable::출력폼, "운송현황", "내양식").widths, "960,");
  e->버튼배열_Click(0);
  // With nothing left, removing changes nothing, yet the row stays stored with an empty order.
  e->버튼배열_Click(0);  // nothing left to remove: saved unchanged
  EXPECT_TRUE(screen.Headers().isEmpty());
  auto empty = Stored(LayoutTable::출력폼, "운송현황", "내양식");
  EXPECT_TRUE(empty.found);
  EXPECT_EQ(empty.order, "");
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

// An existing layout is loaded into the text boxes without rebuilding the grid, and the title is
// matched trimmed.
TEST_P(LayoutEditorTest, ExistingLayoutIsLoadedAndTheGridKept) {
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "거래명세서", "기본출력폼", "1,5,", "960,1200,");
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "lee", "거래명세서", "남의것", "2,", "960,");
  screen.SetHeaders({"날짜", "상차지"});
  auto* e = Open<pop양식변경>("거래명세서", "기본출력폼 ");
  EXPECT_EQ(screen.Headers(), QStringList({"날짜", "상차지"}));
  EXPECT_EQ(e->txtValue->text(), "1,5,");
  EXPECT_EQ(e->txtLength->text(), "960,1200,");

  // So is the daily dispatch report's, once the user has one.
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "배차일보", "배차일보", "1,", "960,");
  screen.SetHeaders({"날짜"});
  auto* d = Open<pop양식변경>("배차일보", "배차일보");
  EXPECT_EQ(screen.Headers(), QStringList({"날짜"}));
  EXPECT_EQ(d->txtValue->text(), "1,");
}

// On the first open, the editor starts the user's layout from the fixed columns alone: none for
// 출력폼, three for 화주출력폼.
TEST_P(LayoutEditorTest, TheUsersFirstDayListLayoutIsExactlyWhatIsPickedOverTheDefault) {
  // The lists show the company's default (owner '') until the user has a layout of his own; the editor
  // starts the user's own from the fixed columns, and items the default held are taken like any other.
  struct Case {
    LayoutTable table;
    QStringList shown;  // the default as the list shows it
    QStringList fixed;
    std::function<layouts::LayoutEditor*()> open;
  };
  const Case cases[] = {
      {LayoutTable::출력폼, {"매출업체", "상차지", "하차지"}, {}, [this] { return Open<pop양식변경>("배차일보", "배차일보"); }},
      {LayoutTable::화주출력폼, {"S", "오더상태", "배차상태", "거래처명", "상차지"}, {"S", "오더상태", "배차상태"},
       [this] { return Open<pop양식변경ZUK>("배차일보", "배차일보"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(layouts::TableName(c.table).toStdString());
    // The company default, with owner "", must exist for the fallback the list shows.
    ASSERT_TRUE(Stored(c.table, "배차일보", "배차일보", "").found);
    screen.SetHeaders(c.shown);
    layouts::LayoutEditor* e = c.open();
    EXPECT_EQ(screen.Headers(), c.fixed);
    EXPECT_EQ(e->txtValue->text(), "");
    // Items 1 and 4 give order "2,5,". Clicking item 1 again does not add it twice, even though
    // the default it replaced held it.
    e->제목_Click(1);
    e->제목_Click(4);
    e->제목_Click(1);  // once only
    // Item captions differ between the two tables, so the same clicks yield different headers.
    const QStringList picked = {c.table == LayoutTable::출력폼 ? "매출업체" : "거래처명", "상차지"};
    EXPECT_EQ(screen.Headers(), c.fixed + picked);
    EXPECT_EQ(Stored(c.table, "배차일보", "배차일보").order, "2,5,");
    // Opened again, the user's own layout stands as it is.
    e = c.open();
    EXPECT_EQ(screen.Headers(), c.fixed + picked);
    EXPECT_EQ(e->txtValue->text(), "2,5,");
  }
}

// Button 3 (delete) refuses the titles 기본출력폼 and 배차일보 with a message. Both rows and the grid stay
// as they are, and the editor stays open.
TEST_P(LayoutEditorTest, FixedTitlesCannotBeDeleted) {
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "운송현황", "기본출력폼", "1,", "960,");
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "배차일보", "배차일보", "1,", "960,");
  screen.SetHeaders({"날짜"});
  auto* a = Open<pop양식변경>("운송현황", "기본출력폼");
  a->버튼배열_Click(3);
  auto* b = Open<pop양식변경>("배차일보", "배차일보");
  b->버튼배열_Click(3);
  EXPECT_EQ(dialogs.Texts(), QStringList({"기본출력폼은 삭제하실수 없습니다.", "배차일보폼은 삭제하실수 없습니다."}));
  EXPECT_EQ(dialogs.shown[0].style, ui::vbQuestion);
  EXPECT_EQ(dialogs.shown[0].title, "베로탄 도르벤");
  EXPECT_EQ(UsersRows(), 2);
  EXPECT_EQ(screen.Headers(), QStringList({"날짜"}));
  EXPECT_TRUE(a->IsLoaded());
}

// Delete asks first. No keeps everything. Yes removes the row, empties the grid and the combo
// text, and unloads the editor.
TEST_P(LayoutEditorTest, DeletingATransportLayoutEmptiesTheScreenAndCloses) {
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "차량운송내역", "월말", "1,2,", "960,960,");
  screen.cboReport.setEditable(true);
  screen.cboReport.addItem("월말");
  screen.cboReport.setCurrentIndex(0);
  screen.SetHeaders({"날짜", "매출업체"});
  auto* e = Open<pop양식변경>("차량운송내역", "월말");

  dialogs.msgAnswers = {ui::vbNo};
  e->버튼배열_Click(3);
  EXPECT_TRUE(Stored(LayoutTable::출력폼, "차량운송내역", "월말").found);
  EXPECT_EQ(screen.Headers().size(), 2);

  dialogs.msgAnswers = {ui::vbYes};
  // QPointer shows that unloading the editor does not destroy the object, so IsLoaded can still be
  // asked.
  QPointer<pop양식변경> alive(e);
  e->버튼배열_Click(3);
  EXPECT_EQ(dialogs.LastText(), "설정하신 출력폼의 제목을 모두 초기화 하시겠습니까?");
  EXPECT_EQ(dialogs.shown.last().style, ui::vbYesNo | ui::vbQuestion);
  EXPECT_FALSE(Stored(LayoutTable::출력폼, "차량운송내역", "월말").found);
  EXPECT_TRUE(screen.Headers().isEmpty());
  EXPECT_EQ(screen.cboReport.currentText(), "");
  ASSERT_TRUE(alive);
  EXPECT_FALSE(alive->IsLoaded()) << "the editor closes";
}

// The naming popup's button 5 checks the trimmed name against that user's titles of that kind
// only. It writes nothing itself and passes the accepted name back through 선택된출력폼.
TEST_P(LayoutEditorTest, NamingPopupRefusesADuplicateTitleOfTheSameUserAndKind) {
  layouts::SaveLayout(*gCompanyDb, LayoutTable::출력폼, "kim", "운송현황", "월말", "1,", "960,");
  struct Case {
    QString user, kind, name;
    bool accepted;
  };
  const QList<Case> cases = {
      {"kim", "운송현황", "월말", false},  {"kim", "운송현황", " 월말 ", false}, {"kim", "거래명세서", "월말", true},
      {"lee", "운송현황", "월말", true},   {"kim", "운송현황", "주간", true},
  };
  for (const Case& c : cases) {
    // Each case switches the login id, since the duplicate check is per user.
    gLoginId = c.user;
    dialogs.shown.clear();
    QString chosen;
    auto* p = new pop출력폼추가();
    p->출력폼구분 = c.kind;
    p->선택된출력폼 = &chosen;
    p->Load();
    p->출력폼명칭->SetText(c.name);
    p->버튼배열_Click(5);
    if (c.accepted) {
      EXPECT_EQ(dialogs.LastText(), c.name.trimmed() + " 으로 출력폼을 추가하시겠습니까?");
      EXPECT_EQ(chosen, c.name.trimmed());
      // On acceptance the popup unloads itself, while on refusal it stays open and the test
      // unloads it.
      EXPECT_FALSE(p->IsLoaded());
    } else {
      EXPECT_EQ(dialogs.LastText(), "이미 존재하는 출력폼입니다.\r\n다른 명칭을 사용해주세요.") << c.name.toStdString();
      EXPECT_EQ(chosen, "");
      EXPECT_TRUE(p->IsLoaded());
      p->Unload();
    }
  }
  EXPECT_EQ(UsersRows(), 1) << "the popup writes no row";
}

// A name of only spaces counts as empty. Answering No keeps the popup open, and the 배차일보 kind
// closes without giving back any title.
TEST_P(LayoutEditorTest, NamingPopupEmptyNameNoAnswerAndDispatchKind) {
  QString chosen;
  auto* p = new pop출력폼추가();
  p->출력폼구분 = "운송현황";
  p->선택된출력폼 = &chosen;
  p->Load();
  p->출력폼명칭->SetText("   ");
  p->버튼배열_Click(5);
  EXPECT_EQ(dialogs.LastText(), "출력폼으로 사용될 명칭을 입력해주세요.");
  p->출력폼명칭->SetText("주간");
  dialogs.msgAnswers = {ui::vbNo};
  p->버튼배열_Click(5);
  EXPECT_TRUE(p->IsLoaded());
  EXPECT_EQ(chosen, "");
  p->출력폼구분 = "배차일보";
  p->버튼배열_Click(5);
  EXPECT_FALSE(p->IsLoaded());
  EXPECT_EQ(chosen, "") << "the daily dispatch report takes no title";
}

// The ZUK editor writes only to 화주출력폼 and keeps its three fixed columns ahead of the picked items,
// and removal stops at them.
TEST_P(LayoutEditorTest, IntakeEditorKeepsTheFixedColumns) {
  screen.SetHeaders({"S", "오더상태", "배차상태"});
  auto* e = Open<pop양식변경ZUK>("배차일보", "배차일보");
  EXPECT_EQ(screen.Headers().size(), 3);
  e->제목_Click(0);
  e->제목_Click(0);
  EXPECT_EQ(screen.Headers(), QStringList({"S", "오더상태", "배차상태", "날짜"}));
  EXPECT_EQ(Stored(LayoutTable::화주출력폼, "배차일보", "배차일보").order, "1,");
  EXPECT_FALSE(Stored(LayoutTable::출력폼, "배차일보", "배차일보").found);
  // Item button 19 appends item 20 after item 1, giving "1,20,".
  e->제목_Click(19);  // 비고(화물정보)
  EXPECT_EQ(e->txtValue->text(), "1,20,");

  e->버튼배열_Click(0);
  e->버튼배열_Click(0);
  EXPECT_EQ(screen.Headers(), QStringList({"S", "오더상태", "배차상태"}));
  e->버튼배열_Click(0);  // only the fixed columns: nothing is removed
  EXPECT_EQ(screen.Headers(), QStringList({"S", "오더상태", "배차상태"}));
  EXPECT_EQ(Stored(LayoutTable::화주출력폼, "배차일보", "배차일보").order, "");

  // A fixed column that happens to carry an item's caption is not taken for that item.
  screen.SetHeaders({"S", "오더상태", "날짜"});
  // txtValue is cleared so that item 1 can be picked again. It must become a fourth column, not
  // match the fixed column that carries its caption.
  e->txtValue->clear();
  e->제목_Click(0);
  EXPECT_EQ(screen.Headers().size(), 4);

  // No title of the intake layouts is protected: it asks and deletes.
  dialogs.msgAnswers = {ui::vbYes};
  e->버튼배열_Click(3);
  EXPECT_EQ(dialogs.Texts(), QStringList({"설정하신 출력폼의 제목을 모두 초기화 하시겠습니까?"}));
  EXPECT_FALSE(Stored(LayoutTable::화주출력폼, "배차일보", "배차일보").found);
  EXPECT_TRUE(screen.Headers().isEmpty());
}

// For a kind this editor has no grid for, item clicks, removal and delete leave the grid alone and
// write no 화주출력폼 row, though delete still closes the form.
TEST_P(LayoutEditorTest, KindWithoutAGridChangesNothing) {
  screen.SetHeaders({"S", "오더상태", "배차상태"});
  auto* e = Open<pop양식변경ZUK>("기타운송내역", "월말");
  e->제목_Click(0);
  e->버튼배열_Click(0);
  EXPECT_EQ(screen.Headers().size(), 3);
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from 화주출력폼 where 사용자 <> ''").num(), 0);
  dialogs.msgAnswers = {ui::vbYes};
  e->버튼배열_Click(3);
  EXPECT_FALSE(e->IsLoaded());
  EXPECT_EQ(screen.Headers().size(), 3);
}

// EngineName gives each instantiation a readable suffix per engine.
INSTANTIATE_TEST_SUITE_P(Engines, LayoutEditorTest, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
