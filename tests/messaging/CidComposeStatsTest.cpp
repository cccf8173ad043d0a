// The caller-id console's composer and message statistics, in the console a signed-in user opens from
// the main window's command: the 80-byte counter, the template box, the buttons without action, and the
// daily, monthly and yearly counts with their CSV export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>

#include "app/ProgramScreens.h"
#include "controls/OptionArray.h"
#include "controls/SkinButton.h"
#include "messaging/CidComposeStats.h"
#include "messaging/popCID큰창.h"
#include "platform/db/Db.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "shell/MainWindowFixture.h"
#include "support/DemoSignIn.h"
#include "support/LoadedMachine.h"
#include "support/Typing.h"

using mainwin_test::MainWindowFixture;
using messaging::CidComposeStats;
using testing_support::TestEngine;

namespace {

// The composer's and statistics' controls, found in the open console by their names.
struct ConsoleControls {
  // Find fills only slots 5 to 10, 12, 17 and 18, so every other slot stays null and a test must
  // not click it.
  std::array<controls::SkinButton*, 21> 버튼{};
  QPlainTextEdit* 문자내용 = nullptr;
  QLabel* 라벨 = nullptr;
  grid::Spread* 발송리스트 = nullptr;
  QLineEdit* 개별번호 = nullptr;
  QLineEdit* 회신번호 = nullptr;
  // One slot per card position on a template page: the card itself, its text and its delete
  // button. Find fills all of them by index.
  std::array<QWidget*, CidComposeStats::kCards> 서식함{};
  std::array<QPlainTextEdit*, CidComposeStats::kCards> 서식문자{};
  std::array<QPushButton*, CidComposeStats::kCards> 서식삭제{};
  std::array<QPushButton*, 2> 서식함화살표{};
  QLabel* 페이지 = nullptr;
  QComboBox* 통계구분 = nullptr;
  // Six slots, of which Find fills only 4 and 5, the statistics period's first and last day.
  std::array<ui::DTPicker*, 6> fndEday{};
  grid::Spread* 실적리스트 = nullptr;
};

// The fixture signs in, opens the console from the main window's command, finds the composer and
// statistics controls by name, puts the composer panel in front, and only then starts counting
// grouped statements. Counts taken before that point, from the load, are never seen by the tests.
class CidComposeStatsTest : public testing::TestWithParam<TestEngine>, public MainWindowFixture {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_ENGINE(GetParam());
    RegisterProgramScreens();
    SetUpMain(GetParam());
    GrantAll();
    // Set before the main window opens, so the composer's reply box shows it when the console
    // loads. TearDown clears it for the next test.
    gOwnPhoneNumber = "0212345678";
    OpenMain();
    main->메뉴설정신형();
    main->CommandBars_Execute(1502);
    QApplication::processEvents();
    window = ui::Forms::FindLoaded<popCID큰창>();
    ASSERT_NE(window, nullptr);
    // The console must be the active window: otherwise setFocus does not make a control
    // QApplication's focus widget, and the focus checks in TypeMessage and ChooseKind would fail.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, testing_support::kPatienceMs));
    Find();
    // The load fills the kind list without running the statistics: the address book stays in front.
    EXPECT_TRUE(window->주소록판넬->isVisible());
    EXPECT_FALSE(window->문자실적판넬->isVisible());
    // The composer's panel in front, as a click on its menu option shows it.
    QTest::mouseClick((*window->메뉴선택)[3], Qt::LeftButton);
    ASSERT_TRUE(window->문자발송판넬->isVisible());
    // Each run of the statistics is one grouped statement.
    db::SetStatementHook([this](const QString& sql) {
      if (sql.contains("group by")) ++statisticsRuns;
    });
  }
  void TearDown() override {
    // Cleared first, because the hook's lambda holds this fixture and must not be called once the
    // fixture is gone.
    db::SetStatementHook({});
    gOwnPhoneNumber.clear();
    if (main) TearDownMain();
  }

  template <class T>
  T* Named(const QString& name) {
    T* w = dynamic_cast<T*>(window->findChild<QWidget*>(name));
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  void Find() {
    found.문자내용 = Named<QPlainTextEdit>("문자내용");
    found.라벨 = Named<QLabel>("라벨");
    found.발송리스트 = Named<grid::Spread>("발송리스트");
    found.개별번호 = Named<QLineEdit>("개별번호");
    found.회신번호 = Named<QLineEdit>("회신번호");
    // The names carry the index in parentheses, such as "버튼(6)".
    for (int i : {5, 6, 7, 8, 9, 10, 12, 17, 18}) found.버튼[i] = Named<controls::SkinButton>(QString("버튼(%1)").arg(i));
    for (int i = 0; i < CidComposeStats::kCards; ++i) {
      found.서식함[i] = Named<QWidget>(QString("서식함(%1)").arg(i));
      found.서식문자[i] = Named<QPlainTextEdit>(QString("서식문자(%1)").arg(i));
      found.서식삭제[i] = Named<QPushButton>(QString("서식삭제(%1)").arg(i));
    }
    for (int i = 0; i < 2; ++i) found.서식함화살표[i] = Named<QPushButton>(QString("서식함화살표(%1)").arg(i));
    found.페이지 = Named<QLabel>("페이지");
    found.통계구분 = Named<QComboBox>("통계구분");
    for (int i = 4; i <= 5; ++i) found.fndEday[i] = Named<ui::DTPicker>(QString("fndEday(%1)").arg(i));
    found.실적리스트 = Named<grid::Spread>("실적리스트");
  }
  // Checks the state ShowStatsPanel leaves behind: the statistics panel alone in front and none of
  // the four menu options chosen.
  bool StatsPanelShown() {
    bool optionChosen = false;
    for (int i = 0; i < 4; ++i) optionChosen = optionChosen || window->메뉴선택->Value(i);
    return window->문자실적판넬->isVisible() && !window->문자발송판넬->isVisible() && !window->주소록판넬->isVisible() &&
           !optionChosen;
  }

  // The focus is set before the click, so the widget holds the focus as it would after a real
  // click, whatever its focus policy.
  void Click(QWidget* w) {
    w->setFocus();
    QTest::mouseClick(w, Qt::LeftButton);
  }
  // Reads the stored templates in serial order, which is the order in which they were stored.
  QStringList Templates() {
    QStringList out;
    db::Recordset rs = gCompanyDb->Query("select 문자내용 from 문자서식함 order by 일련번호");
    for (; !rs.IsEOF(); rs.MoveNext()) out << rs["문자내용"].text();
    return out;
  }
  int VisibleCards() {
    int n = 0;
    for (auto* card : console->서식함) n += card->isVisible() ? 1 : 0;
    return n;
  }
  // The text typed into the composer as the user types, starting from an empty box.
  void TypeMessage(const QString& text) {
    console->문자내용->clear();
    console->문자내용->setFocus();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, console->문자내용);
    testing_support::TypeText(focused, text);
  }
  // Queues a Yes for the store question, then clicks the store button.
  void StoreTyped(const QString& text) {
    TypeMessage(text);
    dialogs->msgAnswers << ui::vbYes;
    Click(console->버튼[6]);
  }
  // The result is a QVariant so that a null result can be bound, as M7 needs.
  void AddMessage(const QString& key, const QString& time, const QVariant& result) {
    gCompanyDb->Execute("insert into sms수발신내역 (일련번호, 수신시각, 구분, 발신번호, 수신번호, 문자내용, 결과) "
                        "values (?, ?, '수신', '01011112222', '0212345678', '안녕하세요', ?)",
                        {key, time, result});
  }
  // Starts at row 1: row 0 is the header, which the tests read on their own.
  QList<QStringList> StatisticsRows() {
    QList<QStringList> rows;
    grid::Spread* g = console->실적리스트;
    for (int r = 1; r <= g->MaxRows(); ++r) {
      QStringList row;
      for (int col = 1; col <= g->MaxCols(); ++col) row << g->GetText(col, r);
      rows << row;
    }
    return rows;
  }
  // Chooses a kind with the arrow keys on the focused kind list, as the user does.
  void ChooseKind(int index) {
    console->통계구분->setFocus();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, console->통계구분);
    // Each key press moves one step. From 일별 at index 0 to index 2 takes two Down presses; from 2
    // back to 1 takes one Up.
    const int steps = index - console->통계구분->currentIndex();
    for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(focused, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  }

  popCID큰창* window = nullptr;
  ConsoleControls found;
  // Tests reach the controls through this pointer into found.
  ConsoleControls* console = &found;
  int statisticsRuns = 0;
};

TEST_P(CidComposeStatsTest, TheCounterCutsTheTextAtEightyBytes) {
  EXPECT_EQ(console->라벨->text(), QStringLiteral("0 / 80 Byte"));
  const QString a78(78, 'a');
  struct Case {
    QString typed;
    QString kept;
    const char* counter;
  };
  // 78 'a' plus one syllable of two bytes makes exactly 80.
  const Case cases[] = {
      {a78 + "가", a78 + "가", "80 / 80"},
      // The second byte of the syllable would be the 81st: the syllable goes whole.
      {a78 + "b가", a78 + "b", "79 / 80"},
      {a78 + "bc", a78 + "bc", "80 / 80"},
      {a78 + "bcd", a78 + "bc", "80 / 80"},
      {QString(40, QChar(0xD55C)) + "a", QString(40, QChar(0xD55C)), "80 / 80"},
      {"가나다라마바사아자차카타파하123456", "가나다라마바사아자차카타파하123456", "34 / 80"},
      // A character beyond the code page counts two bytes, as the cut counts it.
      {QString(77, 'a') + QString::fromUtf8("😀") + "c", QString(77, 'a') + QString::fromUtf8("😀") + "c", "80 / 80"},
      {a78 + "b" + QString::fromUtf8("😀"), a78 + "b", "79 / 80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    TypeMessage(c.typed);
    EXPECT_EQ(console->문자내용->toPlainText(), c.kept);
    EXPECT_EQ(console->라벨->text(), QString::fromUtf8(c.counter));
    // After a cut the cursor stays at the end of the kept text.
    EXPECT_EQ(console->문자내용->textCursor().position(), console->문자내용->toPlainText().size());
  }
}

TEST_P(CidComposeStatsTest, TemplatesAreStoredChosenPagedAndDeleted) {
  // No template yet: the page load leaves the cards and the page label as they are.
  EXPECT_EQ(VisibleCards(), CidComposeStats::kCards);
  EXPECT_EQ(console->페이지->text(), QStringLiteral("1 / 1"));

  // An empty text is refused and the focus goes back to it.
  TypeMessage("   ");
  Click(console->버튼[6]);
  EXPECT_EQ(dialogs->LastText(), QStringLiteral("서식함에 저장할 문자내용이 입력되지 않았습니다."));
  EXPECT_EQ(QApplication::focusWidget(), console->문자내용);
  // "No" keeps the text and stores nothing.
  TypeMessage("배차 완료");
  dialogs->msgAnswers << ui::vbNo;
  Click(console->버튼[6]);
  EXPECT_EQ(dialogs->LastText(), QStringLiteral("입력하신 문자내용을 서식함에 저장하시겠습니까?"));
  EXPECT_TRUE(Templates().isEmpty());
  EXPECT_EQ(console->문자내용->toPlainText(), QStringLiteral("배차 완료"));

  // A quote is stored as typed, trimmed; the box empties and the last page shows.
  StoreTyped("  기사님's 확인 부탁  ");
  EXPECT_EQ(Templates(), QStringList{QStringLiteral("기사님's 확인 부탁")});
  EXPECT_TRUE(console->문자내용->toPlainText().isEmpty());
  EXPECT_EQ(console->페이지->text(), QStringLiteral("1 / 1"));
  EXPECT_EQ(VisibleCards(), 1);
  EXPECT_EQ(console->서식문자[0]->toPlainText(), QStringLiteral("기사님's 확인 부탁"));

  // Choosing a card copies its text and moves the counter; the card itself never keeps the focus.
  QTest::mouseClick(console->서식문자[0]->viewport(), Qt::LeftButton);
  EXPECT_EQ(console->문자내용->toPlainText(), QStringLiteral("기사님's 확인 부탁"));
  EXPECT_EQ(console->라벨->text(), QStringLiteral("18 / 80"));
  EXPECT_EQ(QApplication::focusWidget(), window->hFocus);

  // With nine more, ten templates are stored. Page one holds nine, so page two shows the tenth
  // alone. The eleventh adds a second card to page two.
  for (int i = 2; i <= 10; ++i) StoreTyped(QString("서식 %1").arg(i));
  EXPECT_EQ(console->페이지->text(), QStringLiteral("2 / 2"));
  EXPECT_EQ(VisibleCards(), 1);
  StoreTyped("서식 11");
  EXPECT_EQ(console->페이지->text(), QStringLiteral("2 / 2"));
  EXPECT_EQ(VisibleCards(), 2);
  EXPECT_EQ(console->서식문자[1]->toPlainText(), QStringLiteral("서식 11"));
  testing_support::KeepScreenshot(window, "cid-composer.png");

  struct Step {
    int arrow;
    const char* page;
    int cards;
    const char* first;
  };
  // Arrow 0 goes back a page and arrow 1 goes forward. A second click at the first or last page
  // stays where it is.
  const Step steps[] = {
      {0, "1 / 2", 9, "기사님's 확인 부탁"}, {0, "1 / 2", 9, "기사님's 확인 부탁"},
      {1, "2 / 2", 2, "서식 10"},           {1, "2 / 2", 2, "서식 10"},
  };
  for (const Step& s : steps) {
    Click(console->서식함화살표[s.arrow]);
    EXPECT_EQ(console->페이지->text(), QString::fromUtf8(s.page));
    EXPECT_EQ(VisibleCards(), s.cards);
    EXPECT_EQ(console->서식문자[0]->toPlainText(), QString::fromUtf8(s.first));
  }

  // "No" deletes nothing; deleting both cards of page 2 lowers the page to 1.
  dialogs->msgAnswers << ui::vbNo;
  // On page two, card 1 holds "서식 11".
  Click(console->서식삭제[1]);
  EXPECT_EQ(dialogs->LastText(), QStringLiteral("삭제하시겠습니까?"));
  EXPECT_EQ(Templates().size(), 11);
  dialogs->msgAnswers << ui::vbYes;
  Click(console->서식삭제[1]);
  EXPECT_EQ(QApplication::focusWidget(), window->hFocus);
  EXPECT_EQ(console->페이지->text(), QStringLiteral("2 / 2"));
  EXPECT_EQ(VisibleCards(), 1);
  dialogs->msgAnswers << ui::vbYes;
  // Card 0 now holds "서식 10". Removing it leaves nine templates, one page, and nine visible cards.
  Click(console->서식삭제[0]);
  EXPECT_EQ(console->페이지->text(), QStringLiteral("1 / 1"));
  EXPECT_EQ(VisibleCards(), 9);
  EXPECT_EQ(Templates().size(), 9);
  EXPECT_FALSE(Templates().contains(QStringLiteral("서식 10")));
  EXPECT_FALSE(Templates().contains(QStringLiteral("서식 11")));
}

TEST_P(CidComposeStatsTest, AFailedTemplateStoreKeepsTheTypedText) {
  StoreTyped("첫 서식");
  // The hook replaces the counting hook and fails only the insert, after the question has been
  // answered Yes.
  db::SetStatementHook([](const QString& sql) {
    if (sql.contains("insert into 문자서식함")) throw db::ConnectionLost("server gone");
  });
  dialogs->shown.clear();
  StoreTyped("잃으면 안 되는 문자");
  db::SetStatementHook({});
  // Only the question is shown: the lost connection brings no further message, the typed text is
  // kept, and the page is not reloaded.
  EXPECT_EQ(dialogs->Texts(), QStringList{QStringLiteral("입력하신 문자내용을 서식함에 저장하시겠습니까?")});
  EXPECT_EQ(console->문자내용->toPlainText(), QStringLiteral("잃으면 안 되는 문자"));
  EXPECT_EQ(Templates(), QStringList{QStringLiteral("첫 서식")});
  EXPECT_EQ(console->페이지->text(), QStringLiteral("1 / 1"));
}

TEST_P(CidComposeStatsTest, TheSendButtonsAndTheNumberInputDoNothing) {
  EXPECT_EQ(console->회신번호->text(), QStringLiteral("0212345678"));
  EXPECT_EQ(console->발송리스트->MaxRows(), 0);
  TypeMessage("보낼 문자");
  console->개별번호->setText("01099998888");
  console->개별번호->setFocus();
  // Enter in the individual number box adds no row to the send list.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Buttons 5 and 7 to 10 are clicked in turn. None of them shows a message, writes a message row
  // or runs the statistics.
  for (int index : {5, 7, 8, 9, 10}) {
    SCOPED_TRACE(index);
    Click(console->버튼[index]);
  }
  EXPECT_TRUE(dialogs->shown.isEmpty());
  EXPECT_EQ(console->발송리스트->MaxRows(), 0);
  EXPECT_EQ(console->문자내용->toPlainText(), QStringLiteral("보낼 문자"));
  EXPECT_EQ(console->개별번호->text(), QStringLiteral("01099998888"));
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from sms수발신내역").toInt64(), 0);
  EXPECT_TRUE(window->문자발송판넬->isVisible());
  EXPECT_EQ(statisticsRuns, 0);
}

TEST_P(CidComposeStatsTest, StatisticsCountTheMessagesByDayMonthOrYear) {
  AddMessage("M1", "2009-12-31 23:59", "발신");
  AddMessage("M2", "2010-01-05 09:00", "발신");
  AddMessage("M3", "2010-01-05 10:00", "수신");
  AddMessage("M4", "2010-01-05 11:00", "실패");
  AddMessage("M5", "2010-01-20 08:00", "부재중");
  // Results other than 발신, 수신, 실패 and 부재중 count only in the total. On 01-05 the day has 3 in
  // total, 2 successes (발신 and 수신) and 1 failure.
  AddMessage("M6", "2010-01-20 08:30", "");        // counted in 총발송 only
  AddMessage("M7", "2010-01-31 23:59", QVariant());  // no result at all: the same
  AddMessage("M8", "2010-03-02 12:00", "기타");
  AddMessage("M9", "2010-04-01 00:00", "발신");
  AddMessage("M10", "2011-06-01 00:00", "수신");
  // The kind list is filled without running anything.
  EXPECT_EQ(console->통계구분->currentText(), QStringLiteral("일별"));
  EXPECT_EQ(console->통계구분->count(), 3);

  struct Case {
    int kind;
    QDate from, to;
    const char* header;
    const char* shownFrom;
    QList<QStringList> rows;
  };
  using L = QStringList;
  // One arrow step between the kinds: each choice runs once.
  const Case cases[] = {
      {0, {2010, 1, 1}, {2010, 1, 31}, "발송일자", "2010-01-01",
       {L{"2010-01-05", "3", "2", "1", "0", "", ""}, L{"2010-01-20", "2", "0", "0", "1", "", ""},
        L{"2010-01-31", "1", "0", "0", "0", "", ""}}},
      {1, {2010, 1, 15}, {2010, 3, 1}, "(발생월)", "2010-01",
       {L{"2010-01", "6", "2", "1", "1", "", ""}, L{"2010-03", "1", "0", "0", "0", "", ""}}},
      {2, {2010, 1, 1}, {2010, 1, 1}, "(발생연도)", "2010", {L{"2010", "8", "3", "1", "1", "", ""}}},
      {1, {2012, 1, 1}, {2012, 12, 1}, "(발생월)", "2012-01", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    console->fndEday[4]->SetValue(c.from);
    console->fndEday[5]->SetValue(c.to);
    const int before = statisticsRuns;
    // The first case's kind is already chosen, so the run button is clicked. For the later cases
    // the key step itself runs the statistics.
    if (console->통계구분->currentIndex() == c.kind) {
      Click(console->버튼[18]);
    } else {
      ChooseKind(c.kind);
    }
    EXPECT_EQ(statisticsRuns, before + 1);
    EXPECT_TRUE(StatsPanelShown());
    EXPECT_EQ(console->실적리스트->GetText(1, 0), QString::fromUtf8(c.header));
    EXPECT_EQ(console->fndEday[4]->edit()->text(), QString::fromUtf8(c.shownFrom));
    EXPECT_EQ(StatisticsRows(), c.rows);
  }
  testing_support::KeepScreenshot(window, "cid-statistics.png");
  // The menu strip's 문자전송실적 brings the panel back to the front and reads anew.
  AddMessage("M11", "2012-05-05 05:05", "발신");
  QTest::mouseClick((*window->메뉴선택)[3], Qt::LeftButton);
  Click(console->버튼[12]);
  EXPECT_TRUE(StatsPanelShown());
  EXPECT_EQ(StatisticsRows(), (QList<QStringList>{L{"2012-05", "1", "1", "0", "0", "", ""}}));
}

// The proposed file name follows the kind: yyyyMMdd for days, yyyyMM for months, yyyy for years.
// It uses the period's first and last day.
TEST_P(CidComposeStatsTest, TheExportProposesTheNameOfThePeriod) {
  AddMessage("M1", "2010-01-05 09:00", "발신");
  AddMessage("M2", "2010-02-05 09:00", "실패");
  struct Case {
    int kind;
    QDate from, to;
    const char* proposed;
  };
  const Case cases[] = {
      {0, {2010, 1, 1}, {2010, 1, 31}, "SMS실적리스트_20100101~20100131"},
      {1, {2010, 1, 1}, {2010, 3, 31}, "SMS실적리스트_201001~201003"},
      {2, {2009, 5, 1}, {2010, 3, 31}, "SMS실적리스트_2009~2010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    ChooseKind(c.kind);
    console->fndEday[4]->SetValue(c.from);
    console->fndEday[5]->SetValue(c.to);
    Click(console->버튼[18]);
    dialogs->shown.clear();
    // Answers the file-name prompt, so each export is written to excel/실적.csv under home and each
    // run overwrites it.
    dialogs->inputAnswers << "실적";
    Click(console->버튼[17]);
    // Two dialogs are shown: the prompt that proposes the name, then the done message.
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_TRUE(dialogs->shown[0].text.endsWith(QString::fromUtf8(c.proposed) + QStringLiteral(".csv화일이 생성됩니다!!\r\n\r\n")));
    EXPECT_EQ(dialogs->shown[1].text, QStringLiteral("엑셀화일을 만들었습니다."));
  }
  // The file holds the last run: the header of the kind and one row per year.
  QFile file(home.filePath("excel/실적.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The byte-order mark is removed before the lines are split.
  const QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
  // The last run was yearly from 2009 to 2010. 2009 has no messages, so there is one row: M1 sent
  // and M2 failed.
  EXPECT_EQ(lines, (QStringList{"(발생연도),총발송,성공,실패,대기,성공률,비고", "2010,2,1,1,0,,"}));
}

// Each test runs once for SQLite and once for PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, CidComposeStatsTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
