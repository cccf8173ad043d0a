// A list query on the embedded engine read as the list screens read it: the rows into a Recordset, then
// every field of every row as a QString (the texts a grid takes), beside a C loop on libsqlite3 that makes
// the same QStrings straight from the statement. Both keep the texts until the end.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "BenchCommon.h"

namespace {

QString gFile;

struct Texts {
  std::vector<QString> cells;
};

void BM_Recordset(benchmark::State& state) {
  auto c = db::Connection::Open("sqlite:" + gFile);
  bench::TimeHeld(state, [&] {
    auto texts = std::make_unique<Texts>();
    db::Recordset rs = c->Query(bench::kListQuery);
    rs.SetForwardOnly();
    const int n = rs.FieldCount();
    texts->cells.reserve(size_t(rs.RecordCount()) * size_t(n));
    for (; !rs.IsEOF(); rs.MoveNext())
      for (int i = 0; i < n; ++i) texts->cells.push_back(rs.Text(i));
    return texts;
  });
}

void BM_CLoop(benchmark::State& state) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(gFile.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
  const QByteArray sql = QByteArray(bench::kListQuery);
  bench::TimeHeld(state, [&] {
    auto texts = std::make_unique<Texts>();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < n; ++i) {
        if (sqlite3_column_type(st, i) == SQLITE_NULL) texts->cells.emplace_back();
        else texts->cells.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                      sqlite3_column_bytes(st, i)));
      }
    }
    sqlite3_finalize(st);
    return texts;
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
                             {{"SQLite query read as a list reads it, every field a `QString`", "BM_Recordset", "BM_CLoop",
                               "a C loop on libsqlite3 making the same `QString`s", false, true}});
}
