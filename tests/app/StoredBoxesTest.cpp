// Every box a screen stores keeps to the length of the column it is stored into, on both engines alike:
// a text longer than the column, put in as a paste puts it, stays at the column's length (the shortest one
// where a box goes into two columns). Stored grid cells hold the same, also where assistive technology
// writes a cell without its editor.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include "app/ProgramScreens.h"
#include "etax/pop바로빌신규가입.h"
#include "etax/pop전자세금계산서관리.h"
#include "freight_entry/pop발지착지.h"
#include "freight_entry/popCID추가.h"
#include "members/frm회원차량등록.h"
#include "members/pop상담입력.h"
#include "platform/grid/Spread.h"
#include "printing/pop출력폼추가.h"
#include "receipts_payments/frm수불관리.h"
#include "shell/frmMain.h"
#include "support/ShownMainWindow.h"
#include "tax_invoices/PaperForm.h"
#include "users_company/CompanyFixture.h"
#include "users_company/frm단가표관리.h"
#include "users_company/pop새로운사용자등록.h"

namespace app_test {
namespace {

using testing_support::TestEngine;

// The boxes each screen stores, by table; "box:column" where the box is named otherwise than its column.
struct Stored {
  const char* screen;
  bool central;
  const char* table;
  const char* boxes;
};
const Stored kStoredBoxes[] = {
    {"frm배차일보", false, "배차일보",
     "매출처 매입처 차량번호 상차지 하차지 차량톤수 차종 중량 길이 품목 비고 입력자 메모 은행명 예금주 계좌번호"},
    {"frm거래처등록", false, "거래처정보",
     "거래처명 사업자명 대표자명 업태 종목 상차지 품목 주소번:사업장주소1 이메일주소 담당자:담당자명 배차담당자 은행명 "
     "예금주 계좌번호"},
    {"frm차량등록", false, "차량정보",
     "차량번호 기사명 사업자명 대표자명 톤수 업태 차종 종목 차고지 주소번 이메일주소 경리담당자 차량담당자 은행명 예금주 "
     "계좌번호"},
    {"frm화물오더", false, "화주배차일보",
     "매출처 매입처 차량번호 상차지 하차지 차량톤수 차종 중량 품목 비고 차량대수 입력자 처리자"},
    {"frm거래대금처리", false, "수불자료", "compname:거래처명"},
    {"frm주선사등록", false, "주선사정보",
     "사용자상호 사업자명 대표자명 업태 종목 주소1 주소동 이메일주소 담당자 은행 계좌번호 가상계좌은행 가상계좌"},
    {"frm사용자등록", false, "로그인", "txtID:아이디 txtName:사용자명 txtMemo:비고"},
    {"frm화물정보입력", true, "화물오더", "상차권역 상차지 하차권역 하차지 화물정보1 메모 거래처명 입력자:입력자명 연락처"},
    {"frm화주오더등록", true, "화물오더",
     "거래처명 상차권역 상차지 상차지주소 하차권역 하차지 하차지주소 화물중량:중량 길이 품목 화물정보1 메모 메모2 "
     "입력자:입력자명 연락처"},
    {"frm회원차량등록", true, "차량관리",
     "차량번호 기사명 사업자명 대표성명 톤수1 톤수 업태 차종1 차종 종목 주민번호 차고지권역 차고지 활동상태 사업장주소 "
     "이메일주소 은행명 본인과관계 계좌번호 예금주주민번호 CMS출금일자 추천주선사 추천기사"},
    {"pop전자세금계산서관리", true, "거래처", "관리자아이디:바로빌아이디 관리자비밀번호:바로빌비밀번호 이메일주소:email"},
    {"pop바로빌신규가입", true, "거래처", "아이디:바로빌아이디 비밀번호:바로빌비밀번호 비밀번호확인:바로빌비밀번호 이메일:email"},
    {"pop상담입력", false, "화물정보_상담", "입력자"},
    {"popCID추가", false, "cid사용자리스트", "업체명 담당자"},
    {"popCID추가", false, "cid번호리스트", "업체명 담당자"},
    {"pop새로운지역추가", true, "발지착지사용자", "지역명:DONG"},
    {"frm단가표관리", false, "codeprice", "거래처명:outcomp 발지:startpos 착지:endpos 품목:item"},
    {"pop출력폼추가", false, "출력폼", "출력폼명칭:제목"},
    {"pop새로운사용자등록", false, "로그인", "아이디 사용자명"},
    {"popCID큰창", false, "cid사용자리스트",
     "회사명:업체명 대표자명:담당자 차량번호 차종 차량톤수:톤수 활동상태 차고지 주소 이메일 추천"},
};

// Stored cells of the grids: the grid, its column and row, the table and column.
struct StoredCell {
  const char* screen;
  const char* grid;
  int col, row;
  const char* table;
  const char* column;
};
using namespace tax::form;
const StoredCell kStoredCells[] = {
    {"frm세금계산서", "tsp", kLineItemCol, LineRow(1), "세금계산서", "item1"},
    {"frm세금계산서", "tsp", kLineItemCol, LineRow(4), "세금계산서", "item4"},
    {"frm세금계산서", "tsp", kPerson.col, kPerson.row, "세금계산서", "계산서담당"},
    {"frm세금계산서", "tsp", kEmail.col, kEmail.row, "세금계산서", "담당이메일"},
    {"frm세금계산서", "tsp", kRemark.col, kRemark.row, "세금계산서", "비고"},
    {"frm세금계산서", "tsp", kSupplier.name.col, kSupplier.name.row, "세금계산서", "leftCompname"},
    {"frm세금계산서", "tsp", kBuyer.address.col, kBuyer.address.row, "세금계산서", "rightAddr"},
    {"frm수불관리", "sp2", 1, 1, "subul", "compname"},
    {"frm수불관리", "sp2", 6, 1, "subul", "vetc"},
};

class StoredBoxes : public users_test::CompanyFixture {
 protected:
  void SetUp() override {
    CompanyFixture::SetUp();
    if (IsSkipped()) return;
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = QDir(home.path()).filePath("Setting.ini");
    gUserName = "김사장";
    RegisterProgramScreens();
    main = testing_support::ShowMainWindow(1500, 950);
    gFormLoading = false;
  }
  void TearDown() override {
    if (main) testing_support::CloseMainWindow(main);
    qunsetenv("VEROTAN_HOME");
    CompanyFixture::TearDown();
  }
  // The screen as a user reaches it: by its menu command, or the popup as its opener makes it.
  ui::Form* Screen(const QString& name) {
    if (ui::Form* open = ui::Forms::Find(name)) return open;
    static const QMap<QString, int> commands = {
        {"frm배차일보", 1001},    {"frm거래처등록", 1002},   {"frm차량등록", 1003},      {"frm화물오더", 1004},
        {"frm세금계산서", 1301},  {"frm거래대금처리", 1401}, {"frm주선사등록", 1701},    {"frm사용자등록", 1702},
        {"frm화물정보입력", 1801}, {"frm회원차량등록", 1802}, {"frm화주오더등록", 1806}, {"popCID큰창", 1502}};
    if (commands.contains(name)) {
      main->CommandBars_Execute(commands.value(name));
      QCoreApplication::processEvents();
      return ui::Forms::Find(name);
    }
    ui::Form* f = nullptr;
    if (name == "pop전자세금계산서관리") f = new pop전자세금계산서관리();
    if (name == "pop바로빌신규가입") f = new pop바로빌신규가입();
    if (name == "pop상담입력") f = new pop상담입력(dynamic_cast<frm회원차량등록*>(Screen("frm회원차량등록")));
    if (name == "popCID추가") f = new popCID추가(main);
    if (name == "pop새로운지역추가") f = new pop새로운지역추가(main);
    if (name == "frm단가표관리") f = new frm단가표관리();
    if (name == "pop출력폼추가") f = new pop출력폼추가(main);
    if (name == "pop새로운사용자등록") f = new pop새로운사용자등록();
    if (name == "frm수불관리") f = new frm수불관리();
    if (f) f->Load();
    return f;
  }
  // The declared length (PostgreSQL names unquoted columns in small letters).
  int Length(bool central, const QString& table, const QString& column) {
    const QHash<QString, int> lengths = (central ? gCentralDb : gCompanyDb)->TextColumnLengths(table);
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
      if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
    return 0;
  }
  static QLineEdit* EditOf(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box)) return e;
    if (auto* c = qobject_cast<QComboBox*>(box)) return c->lineEdit();
    return box ? box->findChild<QLineEdit*>("MyText1", Qt::FindDirectChildrenOnly) : nullptr;
  }

  QTemporaryDir home;
  frmMain* main = nullptr;
};

TEST_P(StoredBoxes, EveryStoredBoxKeepsToItsColumn) {
  // The shortest column each box is stored into.
  QMap<QPair<QString, QString>, int> limits;
  for (const Stored& s : kStoredBoxes)
    for (const QString& entry : QString::fromUtf8(s.boxes).split(' ', Qt::SkipEmptyParts)) {
      const QString box = entry.section(':', 0, 0), column = entry.contains(':') ? entry.section(':', 1) : box;
      const int n = Length(s.central, QString::fromUtf8(s.table), column);
      ASSERT_GT(n, 0) << s.table << "." << column.toStdString();
      const QPair<QString, QString> key{QString::fromUtf8(s.screen), box};
      limits[key] = limits.contains(key) ? std::min(limits[key], n) : n;
    }
  const QString longer(2100, QChar(0xAC00));
  for (auto it = limits.cbegin(); it != limits.cend(); ++it) {
    const std::string where = (it.key().first + " " + it.key().second).toStdString();
    ui::Form* screen = Screen(it.key().first);
    ASSERT_NE(screen, nullptr) << where;
    QLineEdit* edit = EditOf(screen->findChild<QWidget*>(it.key().second));
    ASSERT_NE(edit, nullptr) << where;
    edit->selectAll();
    edit->insert(longer);
    EXPECT_EQ(edit->text().size(), it.value()) << where;
  }
  for (const StoredCell& c : kStoredCells) {
    const std::string where = std::string(c.screen) + " " + c.table + "." + c.column;
    ui::Form* screen = Screen(QString::fromUtf8(c.screen));
    ASSERT_NE(screen, nullptr) << where;
    auto* grid = screen->findChild<grid::Spread*>(QString::fromUtf8(c.grid));
    ASSERT_NE(grid, nullptr) << where;
    // As assistive technology writes a cell: through the table's cell, without the editor, between two
    // turns of the event loop as it always comes (the screen may have grown the grid in this one).
    QCoreApplication::processEvents();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid->findChild<QAbstractItemView*>());
    ASSERT_TRUE(table && table->tableInterface()) << where;
    QAccessibleInterface* cell = table->tableInterface()->cellAt(c.row - 1, c.col - 1);
    ASSERT_NE(cell, nullptr) << where;
    cell->setText(QAccessible::Value, longer);
    const int stored = int(grid->GetText(c.col, c.row).size());
    EXPECT_GT(stored, 0) << where;
    EXPECT_LE(stored, Length(false, QString::fromUtf8(c.table), QString::fromUtf8(c.column))) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, StoredBoxes, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
}  // namespace app_test
