// The goods-name popup and search list, and the origin and destination picker with its add popup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "freight_entry/pop매출처별품목.h"
#include "freight_entry/pop발지착지.h"
#include "platform/grid/Spread.h"
#include "shell/Database.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "support/AnotherWorkstation.h"
#include "support/LoadedMachine.h"
#include "support/OrderCatalogs.h"
#include "support/ScriptedDialogs.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

// Runs the goods-name popup, the goods search list and the origin and destination picker against
// the catalogs OrderCatalogs provides, once for each database engine. Each test gets its own entry
// widget holding 상차지, 하차지 and 상차희망일 line edits preset to "old", and the picker finds its target
// field through the EntryField hook pointed at that widget. Helpers seed goods into the company
// database and base regions and company places into the central database, then count what remains.
// ScriptedDialogs records each message shown and answers confirmations from msgAnswers. Row and
// column numbers passed to the helpers are 1-based, as the Spread counts them.
class GoodsAndPlaces : public testing_support::OrderCatalogs {
 protected:
  void SetUp() override {
    OrderCatalogs::SetUp();
    // When the base class skipped the test, nothing is built: entry_ stays null and the hook stays
    // unset, which TearDown still handles.
    if (IsSkipped()) return;
    entry_ = new QWidget();
    for (const char* n : {"상차지", "하차지", "상차희망일"}) {
      auto* e = new QLineEdit(entry_);
      e->setObjectName(QString::fromUtf8(n));
      e->setText("old");
    }
    // The picker writes into these fields by object name; a name other than the three finds
    // nothing and yields null.
    pop발지착지::EntryField = [this](const QString& n) { return entry_->findChild<QWidget*>(n); };
  }
  void TearDown() override {
    // Forms are unloaded and their deferred deletes flushed while entry_ and the hook still exist,
    // because unloading a picker without a choice empties its target field (see
    // PickerListsBaseAndOwnPlacesAndTakesOne).
    ui::Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete entry_;
    pop발지착지::EntryField = {};
    OrderCatalogs::TearDown();
  }
  // Kind 3 is what the goods popup and search list show; kind-1 rows share the table and must stay
  // out of both, as the tests check.
  void Goods(const QString& name, const QString& client, short kind = 3) {
    gCompanyDb->Execute("insert into 발지착지품목 (구분, 명칭, 거래처명) values (?, ?, ?)", {kind, name, client});
  }
  QStringList Column(grid::Spread* sp, int col) const {
    QStringList out;
    for (int r = 1; r <= sp->MaxRows(); ++r) out << sp->GetText(col, r);
    return out;
  }
  // Adds whole rows to the view's own selection model after clearing it, so several rows form one
  // block; r is 1-based, so row 1 is model index 0.
  static void SelectRows(grid::Spread* sp, std::initializer_list<int> rows) {
    sp->ClearSelection();
    auto* m = sp->view()->model();
    for (int r : rows)
      sp->view()->selectionModel()->select(m->index(r - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QString Field(const char* n) const { return entry_->findChild<QLineEdit*>(QString::fromUtf8(n))->text(); }
  void Region(const QString& sido, const QString& gugun, const QString& dong) {
    gCentralDb->Execute("insert into 우편주소 (SIDO, GUGUN, DONG) values (?, ?, ?)", {sido, gugun, dong});
  }
  void CompanyPlace(const QString& comp, const QString& sido, const QString& gugun, const QString& dong) {
    gCentralDb->Execute("insert into 발지착지사용자 (COMPID, SIDO, GUGUN, DONG) values (?, ?, ?, ?)",
                        {comp, sido, gugun, dong});
  }
  // Side 발지 fills 상차지 and 착지 fills 하차지; the quiet search run here lists nothing and shows no
  // message when the typed text is empty.
  pop발지착지* OpenPicker(const QString& side, const QString& typed) {
    auto* p = new pop발지착지();
    p->vGubun = side;
    p->Load();
    p->지역명->setText(typed);
    p->SearchPickerPlaces(true);
    return p;
  }
  int Places(const QString& where = "1=1") {
    return static_cast<int>(gCentralDb->Scalar("select count(*) from 발지착지사용자 where " + where).toInt64());
  }

  testing_support::ScriptedDialogs dialogs;
  QWidget* entry_ = nullptr;
};

TEST_P(GoodsAndPlaces, GoodsPopupListsAndDeletesEverySelectedNameOfItsOwnClient) {
  Goods("철근", "가상사");
  Goods("철근", "나상사");
  Goods("냉동식품", "가상사");
  Goods("박스", "다상사");
  Goods("서울 강남구", "가상사", 1);
  auto* pop = new pop매출처별품목();
  pop->Load();
  // Only kind-3 rows are listed, sorted by name; the kind-1 row of 가상사 is left out, and the 철근 of
  // both clients appear.
  ASSERT_EQ(Column(pop->sp, 1), (QStringList{"냉동식품", "박스", "철근", "철근"}));

  pop->sp->ClearSelection();
  pop->cmdArr_Click(2);
  EXPECT_EQ(dialogs.LastText(), "삭제할 자료를 선택하세요.");

  // A block of several rows deletes every one of them; 철근 only for the client of its line (가상사).
  SelectRows(pop->sp, {1, 2, 3});
  // Row 3 is 가상사's 철근, since 나상사's is the one left afterwards. The first confirmation is answered
  // No and deletes nothing; the second is not refused, so the three rows go.
  dialogs.msgAnswers = {ui::vbNo};
  pop->cmdArr_Click(2);
  EXPECT_EQ(dialogs.LastText(), "선택하신 3개의 품목을 삭제하시겠습니까?");
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from 발지착지품목").toInt64(), 5);
  pop->cmdArr_Click(2);
  EXPECT_EQ(dialogs.LastText(), "삭제 되었습니다.");
  EXPECT_EQ(Column(pop->sp, 1), QStringList{"철근"});
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from 발지착지품목 where 구분 = 3").toInt64(), 1);
  EXPECT_EQ(gCompanyDb->Scalar("select 거래처명 from 발지착지품목 where 구분 = 3").text(), "나상사");
  // The kind-1 row of 가상사 survives the deletion of that client's goods.
  EXPECT_EQ(gCompanyDb->Scalar("select count(*) from 발지착지품목 where 구분 = 1").toInt64(), 1);
}

TEST_P(GoodsAndPlaces, GoodsSearchListFindsTypedTextOfItsKind) {
  for (int i = 1; i <= 8; ++i) Goods(QString("BOX %1").arg(i), "가상사");
  Goods("50%할인", "가상사");
  Goods("BOXER", "가상사", 1);
  QWidget window;
  auto* input = new QLineEdit(&window);
  auto* list = new QListWidget(&window);
  // Matching ignores case: "box" finds the eight "BOX n" rows, while BOXER is of kind 1 and is not
  // listed.
  freight::ShowGoodsNameList(input, "box", freight::kGoodsName, list);
  EXPECT_EQ(list->count(), 8);
  EXPECT_TRUE(gSearchListShown);
  freight::ShowGoodsNameList(input, "ㄱ", freight::kGoodsName, list);
  EXPECT_EQ(list->count(), 8);  // a syllable still being composed leaves the list alone
  freight::ShowGoodsNameList(input, "0%", freight::kGoodsName, list);  // % is typed text, not a pattern
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "50%할인");
  // Empty text hides the list and clears the shared gSearchListShown flag.
  freight::ShowGoodsNameList(input, "", freight::kGoodsName, list);
  EXPECT_FALSE(gSearchListShown);
  EXPECT_TRUE(list->isHidden());
}

TEST(PickerWords, ProvinceNamesAreReplacedOnce) {
  const QList<QPair<QString, QString>> cases{
      {"경기도", "경기"},           {"서울", "서울특별시"},         {"서울시", "서울특별시"},
      {"SEOUL", "서울특별시"},      {"서울특별시", "서울특별시"},   {" 서울특별시강남구 ", "서울특별시강남구"},
      {"경기도수원시", "경기수원시"}, {"부산광역시", "부산광역시"},
  };
  // 서울, 서울시 and SEOUL all become 서울특별시, and 경기도수원시 becomes 경기수원시: a province suffix is replaced
  // once, and blanks at the ends are dropped.
  for (const auto& [typed, word] : cases) EXPECT_EQ(freight::PickerSearchWord(typed), word) << typed.toStdString();
  // A gugun that already holds a space is taken alone; otherwise the sido goes in front, and an
  // empty gugun leaves the sido by itself.
  EXPECT_EQ(freight::PickedPlaceText("경기", "수원시"), "경기 수원시");
  EXPECT_EQ(freight::PickedPlaceText("경기", "수원시 권선구"), "수원시 권선구");
  EXPECT_EQ(freight::PickedPlaceText("경기", ""), "경기");
}

TEST_P(GoodsAndPlaces, PickerListsBaseAndOwnPlacesAndTakesOne) {
  Region("서울", "강남구", "역삼동");
  Region("경기", "수원시", "");
  CompanyPlace("acme", "서울", "강남구", "우리창고");
  CompanyPlace("other", "서울", "강남구", "남의창고");
  auto* p = OpenPicker("발지", "");
  EXPECT_EQ(p->sp->MaxRows(), 0);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  p->SearchPickerPlaces(false);
  EXPECT_EQ(dialogs.LastText(), "지역명을 입력해주세요.");

  p->지역명->setText("서울");
  p->SearchPickerPlaces(false);
  // The base region comes first, then acme's own place; the other company's 남의창고 is not listed.
  ASSERT_EQ(Column(p->sp, 2), (QStringList{"강남구 역삼동", "강남구 우리창고"}));
  EXPECT_EQ(p->sp->Format(4, 1).cellType, grid::CellType::StaticText);  // a base region has no delete
  EXPECT_EQ(p->sp->Format(4, 2).cellType, grid::CellType::Button);
  // Taking row 1 of a 발지 picker writes into 상차지 and unloads the picker.
  p->TakePickedPlace(1);
  EXPECT_EQ(Field("상차지"), "강남구 역삼동");
  EXPECT_FALSE(p->IsLoaded());

  // 경기도 is searched as 경기 through PickerSearchWord and matches the one base region.
  auto* q = OpenPicker("착지", "경기도");
  ASSERT_EQ(q->sp->MaxRows(), 1);
  q->TakePickedPlace(1);
  EXPECT_EQ(Field("하차지"), "경기 수원시");

  // Escape and closing without a choice empty the target field.
  auto* r = OpenPicker("착지", "경기");
  r->EscapePressed();
  EXPECT_EQ(Field("하차지"), "");
  auto* s = OpenPicker("발지", "경기");
  s->Unload();
  EXPECT_EQ(Field("상차지"), "");
}

TEST_P(GoodsAndPlaces, PlaceAddedCanBeDeletedAgain) {
  Region("경기", "", "");
  Region("서울", "강남구", "역삼동");
  pop새로운지역추가 add;
  add.시도 = "경기";
  add.구군 = "";
  add.지역명->setText("  ");
  EXPECT_FALSE(add.SaveCompanyPlace());
  EXPECT_EQ(dialogs.LastText(), "지역명을 입력하세요.");
  // Inner blanks are removed as well, so the stored DONG is 우리물류센터; the No answer below refuses
  // the save, and nothing is stored until the next call.
  add.지역명->setText(" 우리 물류센터 ");
  dialogs.msgAnswers = {ui::vbNo};
  EXPECT_FALSE(add.SaveCompanyPlace());
  EXPECT_EQ(Places(), 0);
  EXPECT_TRUE(add.SaveCompanyPlace());
  EXPECT_EQ(Places("COMPID = 'acme' and SIDO = '경기' and GUGUN = '' and DONG = '우리물류센터'"), 1);
  // The same name with other blanks is the same place.
  add.지역명->setText("우리물류 센터");
  // The duplicate check compares names with their blanks removed.
  EXPECT_FALSE(add.SaveCompanyPlace());
  EXPECT_EQ(dialogs.LastText(), "중복된 지역입니다.");

  auto* p = OpenPicker("발지", "경기");
  // The base region 경기, whose GUGUN and DONG are empty, shows as an empty text.
  ASSERT_EQ(Column(p->sp, 2), (QStringList{"", "우리물류센터"}));
  p->DeleteCompanyPlace(1);
  EXPECT_EQ(dialogs.LastText(), "삭제하실 수 없는 기본지역입니다.");
  dialogs.msgAnswers = {ui::vbNo};
  // The first confirmation is answered No; the second deletes the row, and the reloaded list keeps
  // only the base region.
  p->DeleteCompanyPlace(2);
  EXPECT_EQ(Places(), 1);
  p->DeleteCompanyPlace(2);
  EXPECT_EQ(dialogs.LastText(), "선택하신 지역을 삭제하시겠습니까?");
  EXPECT_EQ(Places(), 0);
  EXPECT_EQ(p->sp->MaxRows(), 1);
  // Another company's place of the same names stays.
  CompanyPlace("other", "서울", "강남구", "창고");
  CompanyPlace("acme", "서울", "강남구", "창고");
  // Typed as one word, the name still finds only acme's place, so deleting it leaves the other
  // company's row of the same names.
  p->지역명->setText("서울특별시강남구창고");
  p->SearchPickerPlaces(true);
  ASSERT_EQ(p->sp->MaxRows(), 1);
  p->DeleteCompanyPlace(1);
  EXPECT_EQ(Places(), 1);
  EXPECT_EQ(Places("COMPID = 'other'"), 1);
}

TEST_P(GoodsAndPlaces, APlaceTwoWorkstationsAddIsStoredOnce) {
  Region("경기", "", "");
  pop새로운지역추가 add;
  add.시도 = "경기";
  add.구군 = "";
  add.지역명->setText(QStringLiteral("우리창고"));
  dialogs.msgAnswers = {ui::vbYes};
  // Another workstation of the company stores the same place after this one looked for it.
  testing_support::AnotherWorkstation other(
      gCentralDb, [](const QString& sql) { return sql.startsWith("insert into 발지착지사용자"); },
      [](db::Connection& c) {
        c.Execute("insert into 발지착지사용자 (COMPID, SIDO, GUGUN, DONG) values ('acme', '경기', '', '우리창고')");
      });
  EXPECT_FALSE(add.SaveCompanyPlace());
  EXPECT_TRUE(other.Acted());
  EXPECT_EQ(dialogs.LastText(), "중복된 지역입니다.");
  EXPECT_EQ(Places(), 1);
}

TEST_P(GoodsAndPlaces, ThePickersNameBoxSelectsItsTextWhenItGetsTheFocus) {
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "no database in it";
  auto* p = OpenPicker("발지", QStringLiteral("강남"));
  p->show();
  QApplication::setActiveWindow(p);
  ASSERT_TRUE(QTest::qWaitForWindowActive(p, testing_support::kPatienceMs));
  p->sp->setFocus();
  // The click lands at x=5 inside the box, which by itself would only place the cursor there; the
  // box must still select all of its text when it takes the focus.
  QTest::mouseClick(p->지역명, Qt::LeftButton, {}, QPoint(5, p->지역명->height() / 2));
  QCoreApplication::processEvents();
  EXPECT_TRUE(p->지역명->hasFocus());
  EXPECT_EQ(p->지역명->selectedText(), QStringLiteral("강남"));
}

// Every TEST_P above runs once on SQLite and once on PostgreSQL; OrderCatalogs' SetUp can skip a
// run, which SetUp checks through IsSkipped.
INSTANTIATE_TEST_SUITE_P(Engines, GoodsAndPlaces,
                         testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
