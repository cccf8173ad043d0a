// Saving a dispatch record (numbering, master data, rate, money rows in one transaction) on the
// embedded engine, with a day that already holds many records.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "dispatch/DispatchStore.h"
#include "shell/Database.h"

static void BM_SaveNewRecord(benchmark::State& state) {
  QTemporaryDir dir;
  auto c = db::Connection::Open("sqlite:" + dir.filePath("company.db"));
  CreateCatalog(*c, "company");
  DispatchRecord r;
  r.날짜 = "2024-03-15";
  r.매출처 = "대한물류";
  r.차량번호 = "서울12가3456";
  r.상차지 = "부산";
  r.하차지 = "서울";
  r.품목 = "철강";
  r.매출금액 = "150000";
  r.매입금액 = "120000";
  r.입금일 = "2024-03-15";
  r.입금액 = "150000";
  const dispatch::SaveContext ctx{"0f1e2d3c4b5a69788796a5b4c3d2e1f0", "kim", "김", "2024-03-15 10:00:00"};
  for (int i = 0; i < state.range(0); ++i) dispatch::SaveDispatchRecord(*c, {r, {}, 0, 0}, ctx);
  for (auto _ : state) {
    if (dispatch::SaveDispatchRecord(*c, {r, {}, 0, 0}, ctx).key.size() != 13) state.SkipWithError("no key");
  }
}
BENCHMARK(BM_SaveNewRecord)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
