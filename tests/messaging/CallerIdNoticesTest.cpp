// The call and text-message notices: the memo stored on the record the notice is about, the messages of
// each twin, Escape from the memo box, the size at load, and the way to the order entry screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "messaging/CallerIdNotices.h"
#include "platform/ui/MyText.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using testing_support::TestDatabases;
using testing_support::TestEngine;

namespace {

class CallerIdNotices : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs = std::make_unique<TestDatabases>(GetParam());
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    gCompanyDb->Execute("insert into cid번호리스트 (일련번호, 수신시각, 발신번호, 메모) values ('C1', '2026-03-15 09:00:00', "
                        "'010-1111-2222', '먼저')");
    gCompanyDb->Execute("insert into sms수발신내역 (일련번호, 수신시각, 구분, 발신번호, 수신번호, 문자내용, 메모) values "
                        "('S1', '2026-03-15 09:01', '수신', '01011112222', '0212345678', '배차 부탁', '먼저')");
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    gCompanyDb.reset();
    dbs.reset();
  }
  QString Memo(const char* table, const QString& key) {
    return gCompanyDb->Scalar(QStringLiteral("select 메모 from %1 where 일련번호 = ?").arg(table), {key}).text();
  }

  std::unique_ptr<TestDatabases> dbs;
  testing_support::ScriptedDialogs dialogs;
};

TEST_P(CallerIdNotices, TheMemoGoesOntoTheNoticesRecord) {
  struct Case {
    std::function<CallerIdNotice*()> make;
    const char* table;
    const char* key;
    const char* confirmation;  // "" when the notice confirms nothing
  };
  const Case cases[] = {
      {[] { return new popCID알림(); }, "cid번호리스트", "C1", "메모를 저장하였습니다."},
      {[] { return new popSMS알림(); }, "sms수발신내역", "S1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    CallerIdNotice* n = c.make();
    n->변수일련번호 = c.key;
    n->Show();
    dialogs.shown.clear();
    // No memo: asked for one, the focus goes to the memo box, nothing is stored.
    n->cmdArr[0]->setFocus();
    QTest::mouseClick(n->cmdArr[0], Qt::LeftButton);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("메모할 내용을 입력하세요."));
    EXPECT_EQ(n->focusWidget(), n->통화메모);
    EXPECT_EQ(Memo(c.table, c.key), QStringLiteral("먼저"));
    // A second save replaces the first; a quote in the memo is kept as typed.
    for (const QString& memo : {QStringLiteral("오후에 다시 전화"), QStringLiteral("기사님's 확인")}) {
      dialogs.shown.clear();
      n->통화메모->setText(memo);
      QTest::mouseClick(n->cmdArr[0], Qt::LeftButton);
      EXPECT_EQ(Memo(c.table, c.key), memo);
      EXPECT_EQ(dialogs.LastText(), QString::fromUtf8(c.confirmation));
    }
    EXPECT_EQ(ui::Forms::FindLoaded<CallerIdNotice>(), n) << "the notice stays open";
    // A key without a record: nothing stored, and the notice says so instead of confirming.
    n->변수일련번호 = "없음";
    QTest::mouseClick(n->cmdArr[0], Qt::LeftButton);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("메모를 저장할 기록이 없습니다."));
    n->Unload();
    QCoreApplication::processEvents();
  }
}

TEST_P(CallerIdNotices, EscapeInTheMemoBoxClosesWithoutStoring) {
  for (CallerIdNotice* n : std::initializer_list<CallerIdNotice*>{new popCID알림(), new popSMS알림()}) {
    n->변수일련번호 = n->objectName() == "popCID알림" ? "C1" : "S1";
    n->Show();
    // Sized at load to the title strip's width and 3000 twips, and kept above other windows.
    EXPECT_EQ(n->size(), QSize(n->GradientLabel1->width(), ui::Px(3000)));
    EXPECT_TRUE(n->windowFlags() & Qt::WindowStaysOnTopHint);
    n->통화메모->setFocus();
    QTest::keyClicks(n->통화메모, "later");
    QTest::keyClick(n->통화메모, Qt::Key_Escape);
    EXPECT_EQ(ui::Forms::Find(n->objectName()), nullptr) << n->objectName().toStdString();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Memo("cid번호리스트", "C1"), QStringLiteral("먼저"));
  EXPECT_EQ(Memo("sms수발신내역", "S1"), QStringLiteral("먼저"));
}

TEST_P(CallerIdNotices, TheCallNoticeLeadsToTheOrderEntryScreen) {
  auto* n = new popCID알림();
  n->Show();
  EXPECT_EQ(n->cmdArr[1]->text(), QStringLiteral("화물오더입력창 가기"));
  QTest::mouseClick(n->cmdArr[1], Qt::LeftButton);
  EXPECT_EQ(ui::Forms::Find("popCID알림"), nullptr);
  ui::Form* entry = ui::Forms::Find("frm화물정보입력");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, CallerIdNotices, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
