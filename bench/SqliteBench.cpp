// A list query on the embedded engine into a Recordset, beside a C loop on libsqlite3 that keeps the
// same values in memory.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstring>
#include <deque>
#include <memory>

#include "BenchCommon.h"

namespace {

QString gFile;

// What a plain C program keeps of a row set: a slot per value and one block of text.

void BM_Recordset(benchmark::State& state) { bench::TimeRecordset(state, "sqlite:" + gFile); }

void BM_CLoop(benchmark::State& state) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(gFile.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
  const QByteArray sql = QByteArray(bench::kListQuery);
  bench::TimeHeld(state, [&] {
    auto rows = std::make_unique<bench::PlainRows>();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
          case SQLITE_NULL: rows->Null(); break;
          case SQLITE_INTEGER: rows->Integer(sqlite3_column_int64(st, i)); break;
          default: rows->Text(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
        }
      }
    }
    sqlite3_finalize(st);
    return rows;
  });
  sqlite3_close(h);
}

BENCHMARK(BM_Recordset)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gFile = dir.filePath("bench.db");
  {
    auto c = db::Connection::Open("sqlite:" + gFile);
    bench::CreateListTable(*c, bench::Rows());
  }
  return bench::RunAndReport(argc, argv,
                             {{"SQLite query into a `Recordset`", "BM_Recordset", "BM_CLoop", "a C loop on libsqlite3", false, true}});
}
