// The receipts and payments status of one month for a company with 1,000,000 dispatch records, 200,000
// money rows and 500 parties: the screen's search (its worker, connection and list) beside the same
// statement run alone in the engine's own shell (sqlite3, psql), on the embedded engine and, when
// VEROTAN_TEST_PG names a server, on PostgreSQL.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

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
    w.LoadReceiptsPaymentsStatus();
    while (w.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (w.sp->MaxRows() == 0) state.SkipWithError("nothing listed");
  }
  state.counters["rows"] = w.sp->MaxRows();
  w.Unload();
  gCompanyDb.reset();
}

void Shell(benchmark::State& state, Engine& e) {
  QTemporaryFile script;
  script.open();
  script.write(Literal(receipts::StatusStatementOf(Request())).toUtf8());
  script.flush();
  const bool pg = e.file.isEmpty();
  const QString program = pg ? "psql" : "sqlite3";
  const QStringList args = pg ? QStringList{"-X", "-q", "-v", "ON_ERROR_STOP=1", e.description}
                              : QStringList{"-batch", "-bail", e.file};
  for (auto _ : state) {
    QProcess p;
    p.setStandardInputFile(script.fileName());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) state.SkipWithError(p.readAllStandardError().constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<bench::Pair> pairs;
  auto add = [&](const char* engine, Engine& (*fixture)()) {
    const std::string screen = std::string("BM_StatusScreen_") + engine, shell = std::string("BM_StatusInShell_") + engine;
    benchmark::RegisterBenchmark(screen.c_str(), [fixture](benchmark::State& s) { Screen(s, fixture()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(shell.c_str(), [fixture](benchmark::State& s) { Shell(s, fixture()); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    pairs.push_back({std::string("Receipts and payments status of a month, 1,000,000 trips, 200,000 money rows, ") +
                         engine,
                     screen, shell, std::string("the same statement alone in the ") + (fixture == SQLite ? "sqlite3" : "psql") +
                                        " shell"});
  };
  add("SQLite", SQLite);
  if (!bench::PostgresUrl().isEmpty()) add("PostgreSQL", Postgres);
  return bench::RunAndReport(argc, argv, pairs);
}
