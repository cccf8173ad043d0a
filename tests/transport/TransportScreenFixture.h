/*
 * Fixture for the transport status window tests, run once per database engine. SetUp starts from
 * TransportDb's signed-in database with the transport view rights. It adds the logins kim and lee,
 * three clients, two vehicles, four dispatch records and one default layout for each of the five
 * view kinds. The helpers insert rows straight into their tables. Open sets f to a window on a
 * fixed March 2024 period, and Keys, Row, Search and SelectRows read or drive that window, so each
 * of them needs Open first. TearDown unloads every window and clears the holders through
 * TearDownTransportDb.
 */
#pragma once
// The transport status window on a fixture of clients, a forwarder, a registered vehicle, another
// vehicle and one whose vehicle is not registered at all; signed in as kim with every right.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QItemSelectionModel>
#include <QTableView>

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "dispatch/DispatchFixture.h"
#include "platform/ui/DTPicker.h"
#include "shell/Helpers.h"
#include "shell/Screens.h"
#include "shell/SearchList.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "transport/TransportFixture.h"
#include "transport/frm운송현황.h"

namespace transport_test {

using testing_support::EngineName;
using testing_support::ScriptedDialogs;
using testing_support::TestEngine;

class TransportScreen : public testing::TestWithParam<TestEngine>, public TransportDb {
 protected:
  void SetUp() override {
    // A false return skips the test with this message, so an engine whose server is missing
    // reports skipped instead of failing.
    if (!SetUpTransportDb(GetParam())) GTEST_SKIP() << "no PostgreSQL server";
    // kim and lee are the writers of the records below; lee wrote only 20240320-0001, which is
    // what the writer filter narrows to.
    for (const char* id : {"kim", "lee"}) gCompanyDb->Execute("insert into 로그인 (아이디) values (?)", {QString::fromUtf8(id)});
    Client("대한물산", 0);
    Client("대성상사", 0);
    // Kind 1 sets 한빛주선 apart from the two kind 0 clients; the 주선사 view lists it and its lookup
    // offers it alone.
    Client("한빛주선", 1);
    Vehicle("서울12가3456", 0);
    // 경기99나1234 has kind 1, and 미등록1 has no 차량정보 row at all; together they are the two vehicles
    // the 기타차량 view lists.
    Vehicle("경기99나1234", 1);
    // key, date, sales, purchase, vehicle, sales amt, purchase amt, fee, storage, 입금일, 출금일, 인수증, 상차지, writer
    Record("20240301-0001", "2024-03-01", "대한물산", "한빛주선", "서울12가3456", 100000, 80000, 5000, 2000, "2024-03-10", "",
           "12-34", "부산항", "kim");
    Record("20240305-0001", "2024-03-05", "대성상사", "대한물산", "경기99나1234", 50000, 30000, 1000, 0, "", "2024-03-12",
           "", "인천", "kim");
    Record("20240320-0001", "2024-03-20", "대한물산", "", "미등록1", 70000, 60000, 0, 0, "", "", "", "대전", "lee");
    // Dated April, outside the March period that Open sets, so it is listed only once the 배차월 is
    // switched to 2024-04.
    Record("20240410-0001", "2024-04-10", "대한물산", "한빛주선", "서울12가3456", 9, 9, 0, 0, "", "", "", "", "kim");
    // Each kind gets a 기본출력폼 layout for kim with seven column numbers and seven widths, each list
    // ending in a comma; a test that adds a layout sees two entries in cboReport.
    for (const char* kind : {"운송현황", "거래처운송내역", "주선사운송내역", "차량운송내역", "기타운송내역"})
      Layout("kim", QString::fromUtf8(kind), "기본출력폼", "1,2,3,15,16,18,20,", "1200,1500,1500,1100,1100,900,900,");
  }
  void TearDown() override { TearDownTransportDb(); }
  void Client(const QString& name, int kind) {
    gCompanyDb->Execute("insert into 거래처정보 (거래처명, 거래처구분) values (?, ?)", {name, kind});
  }
  void Vehicle(const QString& plate, int kind) {
    gCompanyDb->Execute("insert into 차량정보 (차량번호, 차량구분) values (?, ?)", {plate, kind});
  }
  void Record(const QString& key, const QString& date, const QString& sales, const QString& purchase,
              const QString& plate, qint64 sa, qint64 pa, qint64 fee, qint64 storage, const QString& in,
              const QString& out, const QString& receipt, const QString& from, const QString& writer) {
    gCompanyDb->Execute(
        "insert into 배차일보 (일련번호, 날짜, 매출처, 매입처, 차량번호, 매출금액, 매입금액, 수수료, 보관료, 입금일, 출금일, "
        "인수증, 상차지, 작성자) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {key, date, sales, purchase, plate, sa, pa, fee, storage, in, out, receipt, from, writer});
  }
  void Layout(const QString& user, const QString& kind, const QString& title, const QString& order,
              const QString& widths) {
    gCompanyDb->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values (?, ?, ?, ?, ?)",
                        {user, kind, title, order, widths});
  }
  void Money(const QString& date, const QString& month, int kind, const QString& party, qint64 amount,
             const QString& memo, const QString& memo2) {
    gCompanyDb->Execute("insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 금액, 메모, 메모2) values (?, ?, ?, ?, ?, ?, ?)",
                        {date, month, kind, party, amount, memo, memo2});
  }
  frm운송현황* Open(const QString& caption, const QString& party = {}) {
    // With March as the period, 0301, 0305 and 0320 fall inside it and 0410 falls outside. f is
    // replaced on every call, so a test that needs an earlier window must keep its own pointer.
    f = frm운송현황::OpenView(caption, party, "2024-03-01", "2024-03-31");
    f->resize(1600, 900);
    // Lets queued work of the new window run before the test reads its grid.
    QCoreApplication::processEvents();
    return f;
  }
  QStringList Keys() const {
    QStringList keys;
    // Grid rows start at 1 (row 0 holds the headers), and the tag of column 1 carries each
    // record's key, which is what Keys collects.
    for (int r = 1; r <= f->sp->MaxRows(); ++r) keys << f->sp->CellTag(1, r);
    return keys;
  }
  QStringList Row(int row) const {
    QStringList cells;
    for (int c = 1; c <= f->sp->MaxCols(); ++c) cells << f->sp->GetText(c, row);
    return cells;
  }
  // Button 0 of 버튼배열 runs the search. Party-less views list nothing until shown and searched.
  void Search() { f->버튼배열_Click(0); }
  // Selects whole rows of the list one by one, as the user does with Ctrl held: a block each.
  void SelectRows(std::initializer_list<int> rows) {
    // ClearSelection first, so only the rows given here stay selected.
    f->sp->ClearSelection();
    auto* m = f->sp->view()->model();
    for (int r : rows)
      f->sp->view()->selectionModel()->select(m->index(r - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Runs the steps inside the modal window that the next call opens, then lets the call return.
  template <class Steps>
  void WhileModal(Steps steps) {
    // A zero-delay timer fires only when an event loop runs, and that loop is the one the modal
    // window starts, so the steps act inside it. The steps are copied into the lambda and must not
    // refer to locals that are gone by then.
    QTimer::singleShot(0, [steps] { steps(); });
  }

  // Records the messages shown and answers confirmations from msgAnswers; the tests read LastText
  // and shown.
  ScriptedDialogs dialogs;
  // Null until Open is called.
  frm운송현황* f = nullptr;
};

}  // namespace transport_test
