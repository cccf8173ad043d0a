// Reading a large query into a recordset on the embedded engine.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "platform/db/Db.h"

// A new temporary database file per run; setup and filling happen before the loop, so only the
// query and the walk over its rows are timed.
static void BM_Read10000Rows(benchmark::State& state) {
  QTemporaryDir dir;
  auto c = db::Connection::Open("sqlite:" + dir.filePath("bench.db"));
  c->Execute("CREATE TABLE 배차일보 (일련번호 VARCHAR(13), 날짜 VARCHAR(10), 매출업체 VARCHAR(50), 매출금액 BIGINT, 비고 VARCHAR(100))");
  {
    // One transaction around the 10,000 inserts, so they are committed once.
    db::Transaction t(*c);
    for (int i = 0; i < 10000; ++i)
      c->Execute("INSERT INTO 배차일보 VALUES (?, ?, ?, ?, ?)",
                 {QString("20230101-%1").arg(i, 4, 10, QChar('0')), "2023-01-01", QStringLiteral("거래처%1").arg(i % 50),
                  qint64(i) * 1000, QVariant()});
    t.Commit();
  }
  for (auto _ : state) {
    db::Recordset rs = c->Query("SELECT * FROM 배차일보 ORDER BY 일련번호");
    qint64 sum = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) sum += rs["매출금액"].toInt64();
    // The sum is handed to DoNotOptimize so the read loop cannot be dropped as unused.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Read10000Rows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Takes the benchmark flags out of argc and argv; this program uses the default console
  // reporter, not the pair table, and always returns 0.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
