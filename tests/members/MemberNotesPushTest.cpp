// The member screen's consultation notes, push notices to ticked members and the list export.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <thread>

#include "clients_vehicles/ClientFixture.h"
#include "members/Notes.h"
#include "members/frm회원차량등록.h"
#include "members/pop상담입력.h"
#include "messaging/Push.h"
#include "messaging/pop푸시메시지.h"
#include "platform/ui/Dialogs.h"
#include "shell/Helpers.h"
#include "support/FakeHttpServer.h"
#include "users_company/pop주소찾기.h"

using testing_support::ClientFixture;
using testing_support::FakeHttpServer;
using testing_support::HttpResponse;
using testing_support::TestEngine;

namespace {

// Fixture for the member screen: each test gets three members of company acme with a push token,
// phone numbers 01011110001 to 01011110003 in that order, which the notes, push and export checks
// below refer to.
class MemberExtras : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    // A skipped engine returns before any database or global state is touched, so TearDown must
    // cope with a half-built fixture.
    if (IsSkipped()) return;
    // The note popup proposes this name as the writer, as the first notes test expects.
    gUserName = "김담당";
    for (int i = 1; i <= 3; ++i)
      gCentralDb->Execute("insert into 차량관리 (전화번호, 차량번호, 소속회사, C2DM) values (?, ?, 'acme', 'token')",
                          {QString("0101111000%1").arg(i), QString("차%1").arg(i)});
  }
  void TearDown() override {
    // Cleared before the base teardown so the writer name does not leak into the next test.
    gUserName.clear();
    ClientFixture::TearDown();
  }
  frm회원차량등록* Open() {
    auto* s = ui::Forms::Get<frm회원차량등록>();
    s->resize(1600, 900);
    s->Show();
    QCoreApplication::processEvents();
    // If the form still reports loading after the event pass, the member list is filled directly
    // so the grid has rows before a test clicks them.
    if (gFormLoading) s->ListMembers(QString());
    return s;
  }
  // Fills and saves the note popup once it opens.
  static void WhenNoteOpens(std::function<void(pop상담입력*)> act) {
    // A zero-delay timer runs once the popup's modal loop is spinning, so the popup is already
    // loaded when looked up; the ASSERT only leaves this lambda, not the test.
    QTimer::singleShot(0, [act] {
      auto* p = ui::Forms::FindLoaded<pop상담입력>();
      ASSERT_NE(p, nullptr);
      act(p);
    });
  }
};

TEST_P(MemberExtras, NotesAreAddedEditedListedAndDeleted) {
  auto* s = Open();
  // Both note buttons are refused until a member is selected and a note row is picked.
  s->버튼[0]->Click();
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("차량을 선택하세요."));
  s->SelectMemberRow(2, 1);
  s->버튼[1]->Click();
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("삭제할 내용을 선택하세요."));

  QString proposedDay, proposedWriter;
  // The popup is saved three times: empty text and the unpadded date "2026-3-1" are each refused
  // with a message, and only the third save stores the note.
  WhenNoteOpens([&](pop상담입력* p) {
    proposedDay = p->입력일자->Text();
    proposedWriter = p->입력자->Text();
    p->상담내용->setPlainText("");
    p->menuButton[0]->click();  // refused: nothing to store
    p->입력일자->SetText("2026-3-1");
    p->상담내용->setPlainText("첫 상담");
    p->menuButton[0]->click();  // refused: a short date
    p->입력일자->SetText("2026-03-01");
    p->menuButton[0]->click();
  });
  s->AddNote();
  EXPECT_EQ(proposedDay, "2026-03-15");
  EXPECT_EQ(proposedWriter, QStringLiteral("김담당"));
  EXPECT_TRUE(dialogs.Texts().contains(QStringLiteral("저장할 내용을 입력하지 않으셨습니다.")));
  EXPECT_TRUE(dialogs.Texts().contains(QStringLiteral("날짜를 잘못 입력하셨습니다.")));
  // With the day left as proposed, this second note gets number 2; the list shows the highest
  // number first, so the first note lands in row 2.
  WhenNoteOpens([](pop상담입력* p) {
    p->상담내용->setPlainText("둘째 줄\n셋째 줄");
    p->menuButton[0]->click();
  });
  s->AddNote();
  ASSERT_EQ(s->sp1->MaxRows(), 2);
  EXPECT_EQ(s->sp1->CellTag(1, 1), "2") << "the highest number first";
  EXPECT_EQ(s->sp1->GetText(1, 2), "2026-03-01");
  EXPECT_EQ(s->sp1->GetText(3, 2), QStringLiteral("첫 상담"));
  EXPECT_GT(s->sp1->RowHeightUnits(1), s->sp1->RowHeightUnits(2)) << "a note of two lines stands taller";

  // A double click edits the note of its row.
  WhenNoteOpens([](pop상담입력* p) {
    EXPECT_EQ(p->상담내용->toPlainText(), QStringLiteral("첫 상담"));
    p->상담내용->setPlainText("고친 상담");
    p->menuButton[0]->click();
  });
  // Row 2 holds note 1, so the edit must land on 순서 = 1 and keep the first member's phone number
  // as its serial.
  emit s->sp1->DblClick(1, 2);
  EXPECT_EQ(Scalar("select 상담내용 from 화물정보_상담 where 순서 = 1"), QStringLiteral("고친 상담"));
  EXPECT_EQ(Scalar("select 일련번호 from 화물정보_상담 where 순서 = 1"), "01011110001");

  // The highest note deleted frees its number for the next note.
  s->sp1->Click(1, 1);
  // vbYes answers the delete confirmation; removing number 2 leaves 1 as the highest, so the next
  // Add returns 2 again.
  dialogs.msgAnswers = {ui::vbYes};
  s->버튼[1]->Click();
  EXPECT_EQ(s->sp1->MaxRows(), 1);
  EXPECT_EQ(notes::Add(*gCompanyDb, "01011110001", "2026-03-02", "a", "b"), 2);
}

TEST_P(MemberExtras, NotesWrittenAtOnceByTwoWorkstationsGetDistinctNumbers) {
  constexpr int kEach = 8;
  // Each thread opens its own connection from companyDescription, so the two writers race at the
  // database; 16 rows with 16 distinct numbers and a maximum of 16 mean the numbers run 1 to 16
  // with no gap or duplicate.
  auto write = [this](const QString& writer) {
    db::ConnectionPtr c = db::Connection::Open(companyDescription);
    for (int i = 0; i < kEach; ++i) notes::Add(*c, "01011110001", "2026-03-01", writer, QString::number(i));
  };
  std::thread a(write, "A"), b(write, "B");
  a.join();
  b.join();
  EXPECT_EQ(Scalar("select count(*) from 화물정보_상담"), QString::number(2 * kEach));
  EXPECT_EQ(Scalar("select count(distinct 순서) from 화물정보_상담"), QString::number(2 * kEach));
  EXPECT_EQ(Scalar("select max(순서) from 화물정보_상담"), QString::number(2 * kEach));
}

TEST_P(MemberExtras, PushGoesToEveryTickedMemberAndAFailureKeepsItsTick) {
  // Only the second member's request fails with status 500; every other request gets the default
  // response.
  FakeHttpServer server([](const testing_support::HttpRequest& r) {
    HttpResponse out;
    if (r.path.contains("UserID=01011110002")) out.status = 500;
    return out;
  });
  QTemporaryDir dir;
  // The push server's address is read from a settings file in a temporary directory, so the
  // requests reach the fake server.
  gSettingsPath = dir.filePath("Setting.ini");
  WriteIni("서버", "푸시서버", server.Url(""), gSettingsPath);
  // The company name is sent as each request's CompName, encoded as the expected path shows.
  gCompanyName = "대한";
  auto* s = Open();
  s->버튼배열_Click(9);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("선택된 차량이 없습니다."));

  s->chkAll->click();
  // Schedules the push popup's answer: fill the text, then either close the popup or press send.
  auto answer = [](const char* text, bool close) {
    QTimer::singleShot(0, [=] {
      auto* p = ui::Forms::FindLoaded<pop푸시메시지>();
      ASSERT_NE(p, nullptr);
      p->메시지->setPlainText(QString::fromUtf8(text));
      if (close) {
        p->close();
        return;
      }
      p->버튼->click();
    });
  };
  answer("  ", false);  // blank: told, stays open; then closed by the user
  // The blank text keeps the popup open after its warning, so this later timer closes it and lets
  // the button call return with no request sent.
  QTimer::singleShot(10, [] {
    if (auto* p = ui::Forms::FindLoaded<pop푸시메시지>()) p->close();
  });
  s->버튼배열_Click(9);
  EXPECT_TRUE(dialogs.Texts().contains(QStringLiteral("발송할 내용을 입력하세요.")));
  EXPECT_TRUE(server.Requests().isEmpty()) << "nothing sent without a confirmed text";

  dialogs.shown.clear();
  // vbYes answers the send confirmation; the surrounding spaces are expected to be trimmed before
  // encoding.
  dialogs.msgAnswers = {ui::vbYes};
  answer(" 내일 배차 있습니다 ", false);
  s->버튼배열_Click(9);
  ASSERT_EQ(server.Requests().size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(server.Requests()[i].path.startsWith(
        QString("/web.push/push.asmx/send_push_private?UserID=0101111000%1&Cont=%2&badgeCnt=0&CompName=%B4%EB%C7%D1")
            .arg(i + 1)
            .arg(messaging::UrlEncodeAnsi("내일 배차 있습니다"))
            .toLatin1()))
        << server.Requests()[i].path.toStdString();
  // A member whose send succeeded is unticked; the failed second member stays ticked so a retry
  // reaches only them.
  EXPECT_EQ(s->sp->GetText(1, 1), "0");
  EXPECT_EQ(s->sp->GetText(1, 2), "1") << "the failed member stays ticked";
  EXPECT_EQ(s->sp->GetText(1, 3), "0");
  EXPECT_EQ(dialogs.LastText(),
            QStringLiteral("푸시메시지 발송 중 오류가 발생했습니다.\r\n아직 체크 되어있는 사용자에게 다시 보내십시오."));
  gCompanyName.clear();
  gSettingsPath.clear();
}

TEST_P(MemberExtras, TheListIsExportedToACsvFileOfTheDay) {
  // The export needs the 출력 right on this screen; VEROTAN_HOME sends the file into the temporary
  // directory's excel folder.
  Grant("출력", "frm회원차량등록");
  QTemporaryDir dir;
  qputenv("VEROTAN_HOME", dir.path().toUtf8());
  auto* s = Open();
  // The input box is answered with the proposed name, which carries the day 20260315.
  dialogs.inputAnswers = {QStringLiteral("차량목록_20260315")};
  s->버튼배열_Click(8);
  ASSERT_FALSE(dialogs.shown.isEmpty());
  EXPECT_TRUE(dialogs.shown.first().text.contains(QStringLiteral("차량목록_20260315")));
  QFile f(QDir(dir.path()).filePath(QStringLiteral("excel/차량목록_20260315.csv")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  const QString csv = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(csv.contains(QStringLiteral("이동전화번호"))) << csv.toStdString();
  EXPECT_TRUE(csv.contains("010-1111-0003"));
  qunsetenv("VEROTAN_HOME");
}


}  // namespace

namespace {

TEST_P(MemberExtras, GarageRegionsAreSearchedPickedCheckedAndAdded) {
  auto place = [](const char* s, const char* g, const char* d) {
    gCentralDb->Execute("insert into 우편주소 (SIDO, GUGUN, DONG) values (?, ?, ?)",
                        {QString::fromUtf8(s), QString::fromUtf8(g), QString::fromUtf8(d)});
  };
  place("서울", "강남구", "역삼동");
  place("경기", "수원시", "권선동");
  place("경기", "수원시", "매탄동");
  place("광주", "북구", "용봉동");
  auto* s = Open();
  // Key code 13 is Enter, which runs the garage search on the typed word.
  int enter = 13, shift = 0;
  auto search = [&](const char* word) {
    s->차고지->SetText(QString::fromUtf8(word));
    s->차고지->KeyDown(enter, shift);
  };
  // A single match fills the province and "구군 동" at once without showing the choice grid.
  search("역삼");
  EXPECT_EQ(s->차고지권역->Text(), QStringLiteral("서울"));
  EXPECT_EQ(s->차고지->Text(), QStringLiteral("강남구 역삼동")) << "one match fills at once";
  EXPECT_FALSE(s->regions->fSP->isVisible());
  search("전광주");
  EXPECT_EQ(s->차고지권역->Text(), QStringLiteral("광주")) << "전광주 is sought as 광주";
  // Two matches show the grid; double-clicking its second row picks 매탄동.
  search("수원");
  ASSERT_EQ(s->regions->fSP->MaxRows(), 2);
  emit s->regions->fSP->DblClick(1, 2);
  EXPECT_EQ(s->차고지->Text(), QStringLiteral("수원시 매탄동"));
  EXPECT_EQ(s->차고지권역->Text(), QStringLiteral("경기"));
  s->차고지->SetText("");
  EXPECT_TRUE(s->차고지권역->Text().isEmpty());

  // No match: the panel with the typed name; the typed name taken by its province, or a new place added.
  search("경기용인");
  EXPECT_FALSE(s->regions->noPanel->isHidden());
  EXPECT_EQ(s->regions->지역명->Text(), QStringLiteral("경기용인"));
  s->버튼배열_Click(6);
  EXPECT_EQ(s->차고지권역->Text(), QStringLiteral("경기"));
  EXPECT_EQ(s->차고지->Text(), QStringLiteral("용인"));
  search("제주서귀포");
  s->버튼배열_Click(6);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("존재하지 않는 권역입니다."));
  s->regions->권역->SetText("제주");
  s->regions->시->SetText("서귀포시");
  s->regions->지역명->SetText("중문동");
  dialogs.msgAnswers = {ui::vbYes};
  // After the confirmation, button 5 registers the new place under the fixture's company and fills
  // the garage field with it.
  s->버튼배열_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("중문동 을(를) 제주 서귀포시로 등록하시겠습니까?"));
  EXPECT_EQ(gCentralDb->Scalar("select 회사아이디 from 우편주소등록 where DONG = '중문동'").text(), "acme");
  EXPECT_EQ(s->차고지->Text(), QStringLiteral("서귀포시 중문동"));
  EXPECT_TRUE(s->regions->noPanel->isHidden());
}

TEST_P(MemberExtras, EnterInTheBusinessAddressOpensTheFinderForThisScreen) {
  gCentralDb->Execute("insert into 우편번호 (seq, zipcode, sido, gugun, dong) values (1, '135-080', '서울', '강남구', '역삼동')");
  auto* s = Open();
  s->사업장주소->SetText("역삼");
  QString code;
  // The finder must open for this screen's address kind "8"; picking its first row fills the zip
  // code and the address, which ends in a space.
  QTimer::singleShot(0, [&code] {
    auto* f = ui::Forms::FindLoaded<pop주소찾기>();
    ASSERT_NE(f, nullptr);
    code = f->주소구분;
    f->PickAddress(1);
  });
  int enter = 13, shift = 0;
  s->사업장주소->KeyDown(enter, shift);
  EXPECT_EQ(code, "8");
  EXPECT_EQ(s->우편물우편번호->Text(), "135-080");
  EXPECT_EQ(s->사업장주소->Text(), QStringLiteral("서울 강남구 역삼동 "));
}

}  // namespace

namespace {
// Every test of the fixture runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, MemberExtras, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);
}  // namespace
