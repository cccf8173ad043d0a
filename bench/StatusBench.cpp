// The receipts and payments status of one month for a company with 1,000,000 dispatch records, 200,000
// money rows and 500 parties: the screen's search (its worker, connection and list) beside the same
// statement run in this process through libsqlite3 or libpq with every value of its rows made a QString,
// on the embedded engine and, when VEROTAN_TEST_PG names a server, on PostgreSQL. Wall time (the
// screen's worker and the server do part of the work); memory is each side's own peak.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "BenchCommon.h"
#include "platform/grid/Spread.h"
#include "platform/ui/DTPicker.h"
#include "receipts_payments/StatusQuery.h"
#include "receipts_payments/frm수불현황.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {

constexpr int kDispatch = 1000000;
constexpr int kMoney = 200000;
const QDate kFirst(2024, 3, 1), kLast(2024, 3, 31);

// 300 shippers, 100 forwarders, 80 registered and 20 other vehicles; dispatch dates over 2009 to 2024; a
// fifth of the trips bought from a forwarder, the rest from a vehicle; money rows for every party.
void Fill(db::Connection& c) {
  CreateCatalog(c, "company");
  const bool pg = c.IsPostgres();
  const QString rows = pg ? "from generate_series(0, %1) as n(i)" : "from n";
  const QString series = pg ? QString() : "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ";
  const auto pad = [pg](const QString& v, int w) {
    const QString width = QString::number(w);
    return pg ? "lpad((" + v + ")::text, " + width + ", '0')" : "printf('%0" + width + "d', " + v + ")";
  };
  const QString date = pad("2009 + i % 16", 4) + " || '-' || " + pad("1 + (i / 16) % 12", 2) + " || '-' || " +
                       pad("1 + (i / 192) % 28", 2);
  auto run = [&](const QString& insert, const QString& select, int count) {
    const QString n = QString::number(count - 1);
    c.Execute(series.arg(n) + insert + " " + select + " " + rows.arg(n));
  };
  run("insert into 거래처정보 (거래처명, 거래처구분)",
      "select case when i < 300 then '화주' || " + pad("i", 3) + " else '주선' || " + pad("i - 300", 3) +
          " end, case when i < 300 then 0 else 1 end",
      400);
  run("insert into 차량정보 (차량번호, 차량구분)",
      "select case when i < 80 then '차량' || " + pad("i", 3) + " else '기타' || " + pad("i - 80", 3) +
          " end, case when i < 80 then 0 else 1 end",
      100);
  run("insert into 배차일보 (일련번호, 날짜, 매출처, 매입처, 차량번호, 매출금액, 매입금액, 수수료, 보관료)",
      "select " + pad("i", 8) + ", " + date + ", '화주' || " + pad("i % 300", 3) +
          ", case when i % 5 = 0 then '주선' || " + pad("i % 100", 3) + " else '' end, case when i % 5 = 0 then '기타' || " +
          pad("i % 20", 3) + " else '차량' || " + pad("i % 80", 3) + " end, 100000 + i % 1000, 80000, 2000, 500",
      kDispatch);
  run("insert into 수불자료 (날짜, 배차월, 구분, 거래처명, 금액)",
      "select " + date + ", substr(" + date + ", 1, 7), i % 2, case when i % 5 < 3 then '화주' || " + pad("i % 300", 3) +
          " when i % 5 = 3 then '주선' || " + pad("i % 100", 3) + " else '차량' || " + pad("i % 80", 3) +
          " end, 50000 + i % 777",
      kMoney);
  run("insert into 거래처원장 (날짜, 거래처명, 차변, 대변)", "select '1900-01-01', '화주' || " + pad("i", 3) + ", 100000, 0",
      300);
  if (pg) c.Execute("analyze");
}

struct Engine {
  QString description;
  QString file;  // the SQLite file, for the shell
  db::ConnectionPtr connection;
};

Engine& SQLite() {
  static QTemporaryDir dir;
  static Engine e = [] {
    Engine e;
    e.file = dir.filePath("company.db");
    e.description = "sqlite:" + e.file;
    e.connection = db::Connection::Open(e.description);
    Fill(*e.connection);
    return e;
  }();
  return e;
}

Engine& Postgres() {
  static Engine e = [] {
    Engine e;
    const QString server = bench::PostgresUrl();
    {
      auto admin = db::Connection::Open(server);
      admin->Execute("drop database if exists verotan_status_bench with (force)");
      admin->Execute("create database verotan_status_bench");
    }
    e.description = server.left(server.lastIndexOf('/') + 1) + "verotan_status_bench";
    e.connection = db::Connection::Open(e.description);
    Fill(*e.connection);
    return e;
  }();
  return e;
}

// The statement with its values written in, as one types it into the shell.
QString Literal(const receipts::StatusStatement& s) {
  QString out;
  int next = 0;
  for (QChar ch : s.sql) {
    if (ch == '?' && next < s.params.size()) out += "'" + s.params[next++].toString().replace("'", "''") + "'";
    else out += ch;
  }
  return out + ";\n";
}

receipts::StatusRequest Request() {
  receipts::StatusRequest r;
  r.first = kFirst.toString("yyyy-MM-dd");
  r.last = kLast.toString("yyyy-MM-dd");
  return r;
}

void Screen(benchmark::State& state, Engine& e) {
  gCompanyDb = e.connection;
  frm수불현황 w;
  w.Load();
  w.fndEday[0]->SetValue(kFirst);
  w.fndEday[1]->SetValue(kLast);
  for (auto _ : state) {
    state.PauseTiming();
    w.sp->SetMaxRows(0);
    std::optional<bench::OwnPeak> peak(std::in_place);
    state.ResumeTiming();
    w.LoadReceiptsPaymentsStatus();
    while (w.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    if (w.sp->MaxRows() == 0) state.SkipWithError("nothing listed");
    state.ResumeTiming();
  }
  state.counters["rows"] = w.sp->MaxRows();
  w.Unload();
  gCompanyDb.reset();
}

// The floor: the statement with its values written in, its rows read value by value into QStrings.
void Plain(benchmark::State& state, Engine& e) {
  const QByteArray sql = Literal(receipts::StatusStatementOf(Request())).toUtf8();
  const bool pg = e.file.isEmpty();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<bench::OwnPeak> peak(std::in_place);
    state.ResumeTiming();
    std::vector<QString> cells;
    if (pg) {
      PGconn* conn = PQconnectdb(e.description.toUtf8().constData());
      PQsendQuery(conn, sql.constData());
      PQsetSingleRowMode(conn);
      while (PGresult* res = PQgetResult(conn)) {
        if (PQresultStatus(res) == PGRES_SINGLE_TUPLE)
          for (int i = 0; i < PQnfields(res); ++i)
            cells.push_back(QString::fromUtf8(PQgetvalue(res, 0, i), PQgetlength(res, 0, i)));
        else if (PQresultStatus(res) == PGRES_FATAL_ERROR)
          state.SkipWithError(PQresultErrorMessage(res));
        PQclear(res);
      }
      PQfinish(conn);
    } else {
      sqlite3* h = nullptr;
      sqlite3_open_v2(e.file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        state.SkipWithError(sqlite3_errmsg(h));
      while (st && sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
          cells.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
      sqlite3_finalize(st);
      sqlite3_close(h);
    }
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    if (cells.empty()) state.SkipWithError("nothing read");
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Filling a million rows in one statement takes longer than a screen's statement may.
  db::SetTimeouts({5, 900});
  std::vector<bench::Pair> pairs;
  auto add = [&](const char* engine, Engine& (*fixture)()) {
    const std::string screen = std::string("BM_StatusScreen_") + engine, plain = std::string("BM_StatusPlain_") + engine;
    benchmark::RegisterBenchmark(screen.c_str(), [fixture](benchmark::State& s) { Screen(s, fixture()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(plain.c_str(), [fixture](benchmark::State& s) { Plain(s, fixture()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    pairs.push_back({std::string("Receipts and payments status of a month, 1,000,000 trips, 200,000 money rows, ") +
                         engine,
                     screen, plain,
                     std::string("the same statement on ") + (fixture == SQLite ? "libsqlite3" : "libpq") +
                         " in this process, every value a QString"});
  };
  add("SQLite", SQLite);
  if (!bench::PostgresUrl().isEmpty()) add("PostgreSQL", Postgres);
  return bench::RunAndReport(argc, argv, pairs);
}
