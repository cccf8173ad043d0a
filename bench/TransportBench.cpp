// Listing one month (10,000 records) of a company with 1,000,000 dispatch records into the transport
// status grid, on the embedded engine, beside the list's floor: the statement the screen ran, read
// through libsqlite3 with every shown cell a QString behind a QTableView of the grid's size, and the
// same paint. Processor time; memory is each side's own peak.
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <optional>

#include "BenchCommon.h"
#include "ListFloor.h"
#include "platform/ui/DTPicker.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "transport/frm운송현황.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kMonths = 100;  // 10,000 records a month

struct Company {
  QTemporaryDir dir;
  QString file;
  Company() {
    file = dir.filePath("company.db");
    gCompanyDb = db::Connection::Open("sqlite:" + file);
    CreateCatalog(*gCompanyDb, "company");
    gLoginId = "kim";
    // Month m (0..99) from 2016-01; the record's day and sequence from its number.
    gCompanyDb->Execute(
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < ?) "
        "insert into 배차일보 (일련번호, 날짜, 매출처, 매입처, 차량번호, 상차지, 하차지, 매출금액, 매입금액, 수수료) "
        "select printf('%04d%02d%02d-%05d', 2016 + (i % ?) / 12, 1 + (i % ?) % 12, 1 + (i / ?) % 28, i / ?), "
        "printf('%04d-%02d-%02d', 2016 + (i % ?) / 12, 1 + (i % ?) % 12, 1 + (i / ?) % 28), "
        "'화주' || (i % 50), '주선' || (i % 20), '차' || (i % 300), '부산', '서울', 100000 + i % 1000, 80000, 2000 from n",
        {kRecords - 1, kMonths, kMonths, kMonths, kMonths, kMonths, kMonths, kMonths});
    gCompanyDb->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values ('kim', '운송현황', '기본출력폼', "
                        "'1,2,3,4,5,6,15,16,18,', '1200,1500,1500,1200,1500,1500,1100,1100,900,')");
  }
  ~Company() { gCompanyDb.reset(); }
};

struct Screen {
  Company company;
  frm운송현황 w;
  QByteArray sql;  // the list's statement as the engine ran it
  int shown = 0;
  Screen() {
    gTransportViewTitle = "전체운송내역조회";
    w.Load();
    w.resize(1280, 900);
    w.show();
    w.fndEday[0]->SetValue(QDate(2016, 1, 1));
    w.fndEday[1]->SetValue(QDate(2016, 1, 31));
    {
      bench::StatementCapture capture(*gCompanyDb);
      w.조회("", "");
      sql = capture.sql;
    }
    shown = bench::ShownColumns(*w.sp);
    w.sp->SetMaxRows(0);
    QApplication::processEvents();
  }
};

std::unique_ptr<Screen> gScreen;  // goes before the application does
Screen& Fixture() {
  if (!gScreen) gScreen = std::make_unique<Screen>();
  return *gScreen;
}

void BM_ListMonthIntoGrid(benchmark::State& state) {
  Screen& s = Fixture();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<bench::OwnPeak> peak(std::in_place);
    state.ResumeTiming();
    s.w.조회("", "");
    QApplication::processEvents();
    s.w.sp->repaint();
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    state.counters["rows"] = s.w.sp->MaxRows();
    if (s.w.sp->MaxRows() == 0) state.SkipWithError("nothing listed");
    s.w.sp->SetMaxRows(0);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_PlainList(benchmark::State& state) {
  Screen& s = Fixture();
  bench::TimeFloor(state, s.w.sp->size(), s.shown, [&] { return bench::SqliteCells(s.company.file, s.sql, s.shown); });
}

BENCHMARK(BM_ListMonthIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainList)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Fixture();
  const int r = bench::RunAndReport(
      argc, argv,
      {{"transport status, one month (10,000 of 1,000,000 records) into the grid", "BM_ListMonthIntoGrid", "BM_PlainList",
        "the same SELECT on libsqlite3, QStrings behind a `QTableView`", false, true}});
  gScreen.reset();
  return r;
}
