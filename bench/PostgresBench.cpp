// A list query on a PostgreSQL server into a Recordset, beside a C loop on libpq that keeps the same
// values in memory. The server is VEROTAN_TEST_PG (scripts/bench starts one).
#include <libpq-fe.h>

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "BenchCommon.h"

namespace {


void BM_Recordset(benchmark::State& state) { bench::TimeRecordset(state, bench::PostgresUrl()); }

void BM_CLoop(benchmark::State& state) {
  PGconn* conn = PQconnectdb(bench::PostgresUrl().toUtf8().constData());
  bench::TimeHeld(state, [&] {
    auto rows = std::make_unique<bench::PlainRows>();
    PGresult* res = PQexec(conn, bench::kListQuery);
    const int n = PQnfields(res), count = PQntuples(res);
    std::vector<bool> integer(size_t(n), false);
    for (int i = 0; i < n; ++i) integer[size_t(i)] = PQftype(res, i) == 20 || PQftype(res, i) == 23;  // int8, int4
    for (int r = 0; r < count; ++r)
      for (int i = 0; i < n; ++i) {
        if (PQgetisnull(res, r, i)) rows->Null();
        else if (integer[size_t(i)]) rows->Integer(std::strtoll(PQgetvalue(res, r, i), nullptr, 10));
        else rows->Text(PQgetvalue(res, r, i), PQgetlength(res, r, i));
      }
    PQclear(res);
    return rows;
  });
  PQfinish(conn);
}

BENCHMARK(BM_Recordset)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (bench::PostgresUrl().isEmpty()) {
    std::fprintf(stderr, "PostgresBench: VEROTAN_TEST_PG names no server; nothing measured\n");
    return 0;
  }
  {
    auto c = db::Connection::Open(bench::PostgresUrl());
    bench::CreateListTable(*c, bench::Rows());
  }
  return bench::RunAndReport(
      argc, argv, {{"PostgreSQL query into a `Recordset`", "BM_Recordset", "BM_CLoop", "a C loop on libpq"}});
}
