/*
 * Drives the search drop-down helpers through a small screen that wires a line edit and a list
 * widget the way the entry screens do, against a six-row table in a fresh company catalog on each
 * engine. Each user edit runs a LIKE query with the escaped text wrapped in percent signs. Key
 * presses on the input go to SearchListKeyDown first, and mouse moves and presses on the list's
 * viewport go to the hover and click helpers. SetUp points the global gCompanyDb at the test
 * catalog and clears gSearchListShown; TearDown hides the list and drops the connection.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/Form.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"
#include "support/Typing.h"

using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

// The apostrophe and percent names check that typed quotes and wildcards match literally. "상"
// matches exactly two names, and "가" matches exactly two others. By 거래처명 order, "50%할인상회" sorts
// before "가나상사".
const char* kNames[] = {"가나상사", "가나운수", "O'Neil 물류", "50%할인상회", "대한통운", "ABC Logistics"};

// A screen wired to its list the way the entry screens wire theirs.
struct Screen : QWidget {
  // The input sits at (30, 40) and is 22 pixels high, so the list is expected at the global
  // position of (30, 62) and 200 pixels wide.
  QLineEdit* input = new QLineEdit(this);
  QListWidget* list = new QListWidget(this);
  // Holds the last text passed to a choose callback, from either Enter or a click.
  QString chosen;
  // Counts the Enter presses that SearchListKeyDown consumed.
  int focusMoves = 0;

  Screen() {
    input->setGeometry(30, 40, 200, 22);
    list->hide();
    // textEdited fires only for user edits, not for setText, so filling the input after a choice
    // does not run the search again.
    QObject::connect(input, &QLineEdit::textEdited, input, [this](const QString& t) {
      // A copy is passed because ShowSearchList takes the text by reference and may rewrite it,
      // for example "ALLCOMP" to "" or "z" to "Z".
      QString text = t;
      // Passing the input's height and width in twips places the list right under the input and
      // makes it as wide, as the geometry checks expect.
      ShowSearchList(text, input, list, 0, ui::Twips(input->height()), ui::Twips(input->width()),
                     "select 거래처명 as vName from 검색시험 where 거래처명 like ? escape '\\' order by 거래처명",
                     {"%" + db::LikeEscape(t) + "%"});
    });
    // Filters go on the input for keys and focus-out, and on the list's viewport because that
    // widget receives the list's mouse events.
    input->installEventFilter(this);
    list->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == input && e->type() == QEvent::KeyPress) {
      int key = ui::KeyCodeOf(static_cast<QKeyEvent*>(e));
      // A key that KeyCodeOf maps to 0 goes on to the line edit untouched.
      if (!key) return false;
      // When the list takes the key, returning true keeps it from the line edit.
      bool listKey = SearchListKeyDown(list, key, [this](const QString& s) { input->setText(s); chosen = s; });
      // 13 is the code for Enter, which the tests press as Key_Return.
      if (listKey && key == 13) ++focusMoves;
      return listKey;
    }
    // Losing focus hides the list. The event still goes on, because false is returned below.
    if (o == input && e->type() == QEvent::FocusOut) HideSearchList(list);
    // The viewport y is converted to twips before the hover helper picks a row. That helper sets
    // gSearchListIndex.
    if (o == list->viewport() && e->type() == QEvent::MouseMove)
      SearchListMouseMove(list, ui::Twips(static_cast<QMouseEvent*>(e)->position().y()));
    if (o == list->viewport() && e->type() == QEvent::MouseButtonPress) {
      SearchListClick(list, [this](const QString& s) { input->setText(s); chosen = s; });
      // Consuming the press keeps it from the list widget itself. The click test expects the input
      // to keep the focus.
      return true;
    }
    return false;
  }
  QStringList Rows() const {
    QStringList r;
    for (int i = 0; i < list->count(); ++i) r << list->item(i)->text();
    return r;
  }
};

class SearchList : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "VEROTAN_TEST_PG not set";
    dbs = std::make_unique<TestDatabases>(GetParam());
    // ShowSearchList gets no connection argument, so the global company connection is pointed at
    // this test's catalog.
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    gCompanyDb->Execute("CREATE TABLE 검색시험 (거래처명 VARCHAR(50))");
    for (const char* n : kNames) gCompanyDb->Execute("INSERT INTO 검색시험 VALUES (?)", {QString::fromUtf8(n)});
    // The screen is shown and made active so that the focus and visibility checks hold.
    screen.show();
    QApplication::setActiveWindow(&screen);
    screen.input->setFocus();
    // The global flag survives between tests, so each test starts with it cleared.
    gSearchListShown = false;
  }
  void TearDown() override {
    // The list is hidden before the connection is dropped, so the global shown state does not leak
    // into the next test.
    HideSearchList(screen.list);
    gCompanyDb.reset();
  }
  std::unique_ptr<TestDatabases> dbs;
  // Captures message boxes in dialogs.shown, so error paths can be checked without a blocking
  // dialog.
  testing_support::ScriptedDialogs dialogs;
  Screen screen;
};

TEST_P(SearchList, TypingFiltersAndApostropheAndWildcardsAreLiteral) {
  testing_support::TypeText(screen.input, QStringLiteral("가나"));
  EXPECT_EQ(screen.Rows(), (QStringList{QStringLiteral("가나상사"), QStringLiteral("가나운수")}));
  EXPECT_TRUE(screen.list->isVisible());
  EXPECT_TRUE(gSearchListShown);
  // Two matching rows give an inner height of two rows of 210 twips, converted to pixels.
  EXPECT_EQ(screen.list->height() - 2 * screen.list->frameWidth(), ui::Px(2 * 210));
  // The list sits right under the input, as wide as it.
  EXPECT_EQ(screen.list->geometry().topLeft(), screen.mapToGlobal(QPoint(30, 62)));
  EXPECT_EQ(screen.list->width(), 200);

  screen.input->clear();
  // keyClicks emits textEdited for each character. The apostrophe and the percent sign must reach
  // the query as literal text and raise no error dialog.
  QTest::keyClicks(screen.input, "O'N");
  EXPECT_EQ(screen.Rows(), QStringList{QStringLiteral("O'Neil 물류")});
  screen.input->clear();
  QTest::keyClicks(screen.input, "50%");
  EXPECT_EQ(screen.Rows(), QStringList{QStringLiteral("50%할인상회")});
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_P(SearchList, KeysWalkChooseAndEscapeHides) {
  testing_support::TypeText(screen.input, QStringLiteral("상"));
  ASSERT_EQ(screen.list->count(), 2);
  QTest::keyClick(screen.input, Qt::Key_Down);
  QTest::keyClick(screen.input, Qt::Key_Down);
  // The list holds two rows, so the third Down press cannot go past row 1.
  QTest::keyClick(screen.input, Qt::Key_Down);  // stays on the last row
  EXPECT_EQ(screen.list->currentRow(), 1);
  QTest::keyClick(screen.input, Qt::Key_Up);
  EXPECT_EQ(screen.list->currentRow(), 0);
  // Row 0 is "50%할인상회". Enter chooses it, hides the list, clears the flag and counts one focus
  // move.
  QTest::keyClick(screen.input, Qt::Key_Return);
  EXPECT_EQ(screen.chosen, QStringLiteral("50%할인상회"));
  EXPECT_EQ(screen.input->text(), QStringLiteral("50%할인상회"));
  EXPECT_FALSE(screen.list->isVisible());
  EXPECT_FALSE(gSearchListShown);
  EXPECT_EQ(screen.focusMoves, 1);

  screen.input->clear();
  testing_support::TypeText(screen.input, QStringLiteral("가"));
  ASSERT_TRUE(screen.list->isVisible());
  // Escape hides the list without choosing anything.
  QTest::keyClick(screen.input, Qt::Key_Escape);
  EXPECT_FALSE(screen.list->isVisible());
}

TEST_P(SearchList, HoverAndClickChooseWithoutTakingTheFocus) {
  testing_support::TypeText(screen.input, QStringLiteral("가"));
  ASSERT_EQ(screen.list->count(), 2);
  QRect second = screen.list->visualItemRect(screen.list->item(1));
  // A MouseMove event is also sent straight to the viewport, so the filter's hover path runs at
  // the second row's centre.
  QTest::mouseMove(screen.list->viewport(), second.center());
  QMouseEvent move(QEvent::MouseMove, QPointF(second.center()), screen.list->viewport()->mapToGlobal(QPointF(second.center())),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(screen.list->viewport(), &move);
  EXPECT_EQ(gSearchListIndex, 1);
  // The click chooses the hovered row "가나운수" and hides the list, while the input keeps the focus.
  QTest::mouseClick(screen.list->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(screen.chosen, QStringLiteral("가나운수"));
  EXPECT_FALSE(screen.list->isVisible());
  EXPECT_TRUE(screen.input->hasFocus());
}

TEST_P(SearchList, EmptyTextJamoAndNoRows) {
  testing_support::TypeText(screen.input, QStringLiteral("가"));
  ASSERT_TRUE(screen.list->isVisible());
  QString jamo = QStringLiteral("ㄱ");
  // The query names a missing table, so a run would show an error dialog. The empty dialogs list
  // shows that the query never ran.
  ShowSearchList(jamo, screen.input, screen.list, 0, 0, 3000, "select 1 as vName from 없는테이블");
  EXPECT_TRUE(screen.list->isVisible());  // a bare consonant leaves the list untouched
  EXPECT_EQ(screen.list->count(), 2);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  QString none = "zzz";
  // A query that returns no rows hides the list and clears the flag.
  ShowSearchList(none, screen.input, screen.list, 0, 0, 3000, "select 거래처명 as vName from 검색시험 where 거래처명 = ?", {"zzz"});
  EXPECT_FALSE(screen.list->isVisible());
  EXPECT_FALSE(gSearchListShown);
  // "ALLCOMP" is rewritten to the empty string, and the list shows every row. Its height is six of
  // seven rows: the pixel height of 7 × 210 twips, times 6 / 7.
  QString all = "ALLCOMP";
  ShowSearchList(all, screen.input, screen.list, 0, 0, 3000, "select 거래처명 as vName from 검색시험 order by 거래처명");
  EXPECT_EQ(all, "");
  EXPECT_EQ(screen.list->count(), 6);
  EXPECT_EQ(screen.list->height() - 2 * screen.list->frameWidth(), ui::Px(7 * 210) * 6 / 7);
  QString empty;
  // Empty text hides the list even though this query would return a row.
  ShowSearchList(empty, screen.input, screen.list, 0, 0, 3000, "select 1 as vName");
  EXPECT_FALSE(screen.list->isVisible());
  EXPECT_FALSE(gSearchListShown);
}

TEST_P(SearchList, LongListsScrollWithinSevenRowsAndRowAtClamps) {
  // Adds the 14 names Z00 to Z13, twice the seven visible rows.
  for (int i = 0; i < 14; ++i) gCompanyDb->Execute("INSERT INTO 검색시험 VALUES (?)", {QString("Z%1").arg(i, 2, 10, QChar('0'))});
  QString text = "z";
  // The typed "z" comes back upper-cased as "Z". The height is capped at seven rows, 7 × 210 =
  // 1470 twips, and the scroll bar is forced on.
  ShowSearchList(text, screen.input, screen.list, 0, 0, 3000,
                 "select 거래처명 as vName from 검색시험 where 거래처명 like ? order by 거래처명", {"Z%"});
  EXPECT_EQ(text, "Z");
  EXPECT_EQ(screen.list->count(), 14);
  EXPECT_EQ(screen.list->height() - 2 * screen.list->frameWidth(), ui::Px(1470));
  EXPECT_EQ(screen.list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // SearchListRowAt clamps. A y of 0 gives row 0, a y far below the end gives the last row, 13,
  // and an empty list gives -1.
  EXPECT_EQ(SearchListRowAt(screen.list, 0), 0);
  EXPECT_EQ(SearchListRowAt(screen.list, 100000), 13);
  QListWidget empty;
  EXPECT_EQ(SearchListRowAt(&empty, 0), -1);
}

TEST_P(SearchList, BrokenQueryGoesThroughTheErrorRule) {
  QString text = "a";
  // The failing query goes to a single message box whose text starts with the error-number prefix.
  ShowSearchList(text, screen.input, screen.list, 0, 0, 3000, "select vName from 없는테이블");
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("에러번호 : ")));
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchList, ::testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
