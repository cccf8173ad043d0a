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

// The floor reads in single-row mode, as Qt's driver reads a forward-only query: one result a row.
void BM_CLoop(benchmark::State& state) {
  PGconn* conn = PQconnectdb(bench::PostgresUrl().toUtf8().constData());
  bench::TimeHeld(state, [&] {
    auto rows = std::make_unique<bench::PlainRows>();
    PQsendQuery(conn, bench::kListQuery);
    PQsetSingleRowMode(conn);
    std::vector<bool> integer;
    while (PGresult* res = PQgetResult(conn)) {
      if (PQresultStatus(res) == PGRES_SINGLE_TUPLE) {
        const int n = PQnfields(res);
        if (integer.empty())
          for (int i = 0; i < n; ++i) integer.push_back(PQftype(res, i) == 20 || PQftype(res, i) == 23);  // int8, int4
        for (int i = 0; i < n; ++i) {
          if (PQgetisnull(res, 0, i)) rows->Null();
          else if (integer[size_t(i)]) rows->Integer(std::strtoll(PQgetvalue(res, 0, i), nullptr, 10));
          else rows->Text(PQgetvalue(res, 0, i), PQgetlength(res, 0, i));
        }
      }
      PQclear(res);
    }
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
      argc, argv, {{"PostgreSQL query into a `Recordset`", "BM_Recordset", "BM_CLoop", "a C loop on libpq in single-row mode"}});
}
