// Listing one month (10,000 records) of a company with 1,000,000 dispatch records into the transport
// status grid, beside the same statement read alone, on the embedded engine.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/ui/DTPicker.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "transport/frm운송현황.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kMonths = 100;  // 10,000 records a month

struct Company {
  QTemporaryDir dir;
  Company() {
    gCompanyDb = db::Connection::Open("sqlite:" + dir.filePath("company.db"));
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

Company& Fixture() {
  static Company c;
  return c;
}

}  // namespace

static void BM_ListMonthIntoGrid(benchmark::State& state) {
  Fixture();
  gTransportViewTitle = "전체운송내역조회";
  frm운송현황 w;
  w.Load();
  w.fndEday[0]->SetValue(QDate(2016, 1, 1));
  w.fndEday[1]->SetValue(QDate(2016, 1, 31));
  for (auto _ : state) {
    w.조회("", "");
    if (w.sp->MaxRows() == 0) state.SkipWithError("nothing listed");
  }
  state.counters["rows"] = w.sp->MaxRows();
}

static void BM_MonthStatementAlone(benchmark::State& state) {
  Fixture();
  transport::ListFilter f;
  f.from = "2016-01-01";
  f.to = "2016-01-31";
  const transport::Statement s = transport::ListStatement(f);
  for (auto _ : state) {
    int rows = 0;
    DispatchRecord r;
    for (db::Recordset rs = gCompanyDb->Query(s.sql, s.params); !rs.IsEOF(); rs.MoveNext()) {
      LoadDispatchRow(rs, r);
      ++rows;
    }
    state.counters["rows"] = rows;
  }
}

BENCHMARK(BM_MonthStatementAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListMonthIntoGrid)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
