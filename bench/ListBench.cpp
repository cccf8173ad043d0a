// The list screens' own refresh at a forwarder's volumes, beside a floor: the same SELECT through
// libsqlite3 or libpq, every shown cell as a QString behind a QTableView of the grid's size, then the same
// paint. On the embedded engine, and on PostgreSQL when VEROTAN_TEST_PG names a server (scripts/bench
// starts one). Beside the lists, the client screen's whole open over as many clients (made, loaded and
// shown), against a plain read of the statements the open runs, each once, into a table view made and
// shown for it ("client screen open").
//
// BENCH_LIST_ROWS lists the row counts (10000,100000 unless set); BENCH_BIG=1 adds the transport list at
// 1,000,000 rows and the broker's list over one month of 1,000,000 orders. BENCH_LISTS (words of the lists'
// names, comma-separated) runs a part of them; BENCH_PG=0 leaves PostgreSQL out (it runs the statements
// seen on the embedded engine, which therefore always runs); BENCH_SIDE=screen or floor runs only that side
// (for a profile). The time is the refresh's processor time on the embedded engine and its wall time on
// PostgreSQL (the server's share included); the memory is each side's own peak: the rise of the resident
// set above what it was when the side began, with the screen already open on both sides. A list that shows
// no rows, or a side that fails, makes the program end with a failure.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QSqlDriver>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <limits>
#include <optional>

#include "BenchCommon.h"
#include "ListFloor.h"
#include "PrintedDialogs.h"
#include "clients_vehicles/frm거래처등록.h"
#include "dispatch/frm배차일보.h"
#include "freight_entry/frm화물정보입력.h"
#include "invoice_ledger/frm계산서발행원장.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/WebEngine.h"
#include "shipper_orders/frm화주오더등록.h"
#include "transport/frm운송현황.h"

namespace {

const QDate kToday(2026, 3, 15);

// A central and a company catalog on one engine.
class Catalogs {
 public:
  explicit Catalogs(bool pg) : pg_(pg) {
    central = db::Connection::Open(Create("central"));
    CreateCatalog(*central, "central");
    company = db::Connection::Open(Create("company"));
    CreateCatalog(*company, "company");
  }
  ~Catalogs() {
    central.reset();
    company.reset();
    if (names_.isEmpty()) return;
    auto admin = db::Connection::Open(bench::PostgresUrl());
    for (const QString& n : names_) admin->Execute("DROP DATABASE IF EXISTS " + n + " WITH (FORCE)");
  }
  QString Describe(const QString& label) const { return descriptions_.value(label); }
  bool pg() const { return pg_; }

  db::ConnectionPtr central, company;

 private:
  QString Create(const QString& label) {
    QString d;
    if (!pg_) {
      d = "sqlite:" + dir_.filePath(label + ".db");
    } else {
      const QString name = QString("vtbench_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(++counter_).arg(label);
      db::Connection::Open(bench::PostgresUrl())->Execute("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
      names_ << name;
      QUrl u(bench::PostgresUrl());
      u.setPath("/" + name);
      d = u.toString();
    }
    descriptions_[label] = d;
    return d;
  }
  bool pg_;
  QTemporaryDir dir_;
  QStringList names_;
  QHash<QString, QString> descriptions_;
  static inline int counter_ = 0;
};

const char* kSeries = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ";

// Orders of client 대한상사 of company acme, recorded and loading on the 15th of `months` months from
// March on; every third dispatched, every seventeenth cancelled, every fifth unread.
void MakeOrders(db::Connection& c, int n, int months) {
  db::Transaction t(c);
  c.Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 휴대폰) values ('shipper1', 'acme', '대한상사', '01012345678')");
  const QString mm = "substr('' || (100 + m), 2, 2)", hh = "substr('' || (100 + i % 24), 2, 2)";
  c.Execute(QString(kSeries) +
                "INSERT INTO 화물오더 (일련번호, 작성회사아이디, 작성아이디, 거래처명, 기록시간, 수정일시, 상차요청일시, "
                "하차요청일시, 상차지, 하차지, 차량톤수, 차종, 중량, 화물정보1, 메모, 후불, 수수료, 인수, 선착, 적재구분, "
                "배차차량번호, 배차차주명, 배차차주연락번호, 배차차량톤수, 배차차종, 입력자명, 화물취소, 읽음) "
                "SELECT '2026' || " + mm + " || '15-' || substr('' || (10000000 + i), 2, 7), 'acme', 'shipper1', '대한상사', "
                "'2026-' || " + mm + " || '-15 ' || " + hh + " || ':' || substr('' || (100 + i % 60), 2, 2) || ':00', "
                "'2026-' || " + mm + " || '-15 ' || " + hh + " || ':' || substr('' || (100 + i % 60), 2, 2) || ':00', "
                "'2026-' || " + mm + " || '-15 ' || " + hh + " || ':00', '2026-' || " + mm + " || '-16 ' || " + hh + " || ':00', "
                "'서울 강남구 물류센터 ' || (i % 97), '부산 해운대구 ' || (i % 89) || '번지', '5톤', '카고', '' || (i % 20) || '톤', "
                "CASE i % 3 WHEN 0 THEN '잡화' WHEN 1 THEN '철강 코일' ELSE '냉동식품 팔레트' END, "
                "CASE WHEN i % 4 = 0 THEN NULL ELSE '메모 ' || i END, 50000 + (i % 1000) * 1000, (i % 50) * 500, i % 2, 0, i % 2, "
                "CASE WHEN i % 3 = 0 THEN '82가' || (1000 + i % 9000) END, CASE WHEN i % 3 = 0 THEN '김기사' END, "
                "CASE WHEN i % 3 = 0 THEN '0101234' || (1000 + i % 9000) END, CASE WHEN i % 3 = 0 THEN '5톤' END, "
                "CASE WHEN i % 3 = 0 THEN '카고' END, '박입력', CASE WHEN i % 17 = 0 THEN 1 ELSE 0 END, "
                "CASE WHEN i % 5 = 0 THEN 0 ELSE 1 END "
                "FROM (SELECT i, 1 + ((i % ?) + 2) % 12 AS m FROM n) x",
            {n, months});
  t.Commit();
}

// Dispatch records of one day (today), clients, and the list layouts of user kim.
void MakeCompanyRows(db::Connection& c, int n, int clients) {
  db::Transaction t(c);
  c.Execute(QString(kSeries) +
                "INSERT INTO 배차일보 (일련번호, 날짜, 매출처, 매입처, 차량번호, 상차지, 하차지, 품목, 매출금액, 매입금액, 수수료) "
                "SELECT '20260315-' || substr('' || (10000000 + i), 2, 7), '2026-03-15', '화주' || (i % 50), "
                "'주선' || (i % 20), '82가' || (1000 + i % 9000), '부산 강서구 ' || (i % 89), '서울 송파구 ' || (i % 97), "
                "CASE i % 3 WHEN 0 THEN '잡화' WHEN 1 THEN '철강 코일' ELSE '냉동식품' END, 100000 + i % 1000, 80000, 2000 FROM n",
            {n});
  c.Execute(QString(kSeries) +
                "INSERT INTO 거래처정보 (거래처명, 전화번호, 휴대폰번호, 상차지, 품목, 사업자번호, 대표자명, 거래처구분, 담당자명, 설치일자) "
                "SELECT '거래처' || substr('' || (10000000 + i), 2, 7), '02-555-' || (1000 + i % 9000), "
                "'010-9' || (100 + i % 900) || '-' || (1000 + i % 9000), '인천 서구 ' || (i % 50), '잡화', "
                "'1' || (10 + i % 90) || '-' || (10 + i % 90) || '-' || (10000 + i % 90000), '대표' || (i % 300), i % 2, "
                "'담당' || (i % 40), '2026-03-01' FROM n",
            {clients});
  // Tax invoices of March: sales and purchases with both parties named.
  c.Execute(QString(kSeries) +
                "INSERT INTO 세금계산서 (eday, gubun, spart, stotal, svat, leftNumber, leftCompname, rightNumber, "
                "rightCompname, 거래처명) "
                "SELECT '2603' || substr('' || (101 + i % 28), 2, 2), CASE WHEN i % 3 = 0 THEN '매입' ELSE '매출' END, "
                "'청구', 100000 + (i % 1000) * 100, 10000 + (i % 1000) * 10, '123-45-67890', '베로탄물류', "
                "'2' || (10 + i % 90) || '-81-' || (10000 + i % 90000), '거래처' || substr('' || (10000000 + i % 5000), 2, 7), "
                "'거래처' || substr('' || (10000000 + i % 5000), 2, 7) FROM n",
            {n});
  const QString order = "1,2,3,4,5,6,7,8,15,16,18,", widths = "1200,1500,1500,1200,1500,1500,1500,1200,1100,1100,900,";
  for (const char* kind : {"운송현황", "배차일보"})
    c.Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values ('kim', ?, ?, ?, ?)",
              {QString::fromUtf8(kind), QString::fromUtf8(kind) == "운송현황" ? QStringLiteral("기본출력폼") : QString::fromUtf8(kind),
               order, widths});
  t.Commit();
}

// --- the lists ---

struct List {
  const char* name;
  // Opens the screen on the catalogs (its own load reads the list once); the grid it fills.
  std::function<grid::Spread*(QWidget*&)> open;
  std::function<void(QWidget*)> refresh;
};

// A list of a screen: the screen loaded by `login` (its own load reads the list once), made ready by `setup`,
// refreshed by `refresh`.
template <class Screen>
List Listing(const char* name, const char* login, void (*refresh)(Screen&), void (*setup)(Screen&) = nullptr) {
  return {name,
          [login, setup](QWidget*& w) {
            gLoginId = QString::fromUtf8(login);
            auto* s = new Screen();
            w = s;
            s->Load();
            if (setup) setup(*s);
            return s->sp;
          },
          [refresh](QWidget* w) { refresh(*static_cast<Screen*>(w)); }};
}

const std::vector<List>& Lists() {
  gUserName = QStringLiteral("대한상사");  // the shipper's client
  static const std::vector<List> lists = {
      Listing<frm화주오더등록>("shipper order list", "shipper1", [](frm화주오더등록& s) { s.불러오기(false); }),
      Listing<frm화물정보입력>("broker's order entry list", "kim", [](frm화물정보입력& s) { s.불러오기(false); }),
      Listing<frm운송현황>(
          "transport status window (전체)", "kim", [](frm운송현황& s) { s.조회("", ""); },
          [](frm운송현황& s) {
            s.fndEday[0]->SetValue(QDate(2026, 3, 1));
            s.fndEday[1]->SetValue(QDate(2026, 3, 31));
          }),
      Listing<frm거래처등록>("client list", "kim", [](frm거래처등록& s) { s.LoadClientList(); }),
      Listing<frm배차일보>("daily dispatch report, day list", "kim", [](frm배차일보& s) { s.LoadDayList("2026-03-15"); }),
      Listing<frm계산서발행원장>(
          "invoice ledger", "kim", [](frm계산서발행원장& s) { s.LoadLedger(); },
          [](frm계산서발행원장& s) {
            s.fndEday[0]->SetValue(QDate(2026, 3, 1));
            s.fndEday[1]->SetValue(QDate(2026, 3, 31));
          }),
  };
  return lists;
}

// One list of one engine and size, open and ready: what the two benchmarks of a case use.
struct Case {
  const List* list = nullptr;
  QWidget* screen = nullptr;
  grid::Spread* grid = nullptr;
  QByteArray sql;    // the list's statement with its values written in
  QString database;  // the catalog it reads: "sqlite:<file>" or a PostgreSQL address
  int shown = 0;     // the columns the grid shows
  PGconn* pg = nullptr;
};
Case gCase;

// One timed run per iteration of `run`, which returns the grid the screen filled; `after` clears up,
// untimed. MiB is the run's own peak.
void TimeScreen(benchmark::State& state, const std::function<grid::Spread*()>& run,
                const std::function<void(grid::Spread*)>& after) {
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<bench::OwnPeak> peak(std::in_place);
    state.ResumeTiming();
    grid::Spread* grid = run();
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    state.counters["rows"] = grid->MaxRows();
    if (grid->MaxRows() == 0) state.SkipWithError("the screen listed no rows");
    after(grid);
    state.ResumeTiming();
  }
}

void BM_Screen(benchmark::State& state) {
  TimeScreen(
      state,
      [] {
        gCase.list->refresh(gCase.screen);
        QApplication::processEvents();
        gCase.grid->repaint();
        return gCase.grid;
      },
      [](grid::Spread* grid) {
        grid->SetMaxRows(0);
        QApplication::processEvents();
      });
}

void BM_Floor(benchmark::State& state) {
  bench::TimeFloor(state, gCase.grid->size(), gCase.shown, [] {
    return gCase.pg ? bench::PostgresCells(gCase.pg, gCase.sql, gCase.shown)
                    : bench::SqliteCells(gCase.database.mid(7), gCase.sql, gCase.shown);
  });
}

int gFailed = 0;

// The statements seen on the embedded engine, by list and size: PostgreSQL runs the same text.
std::map<std::string, std::pair<QByteArray, QString>> gStatements;

void RunCase(const List& list, Catalogs& cats, const std::string& label, const std::string& key,
             const std::function<void(QWidget*)>& prepare = {}) {
  gCentralDb = cats.central;
  gCompanyDb = cats.company;
  std::optional<bench::StatementCapture> central, company;
  if (!cats.pg()) {
    central.emplace(*cats.central);
    company.emplace(*cats.company);
  }
  gCase = Case{};
  gCase.list = &list;
  gCase.grid = list.open(gCase.screen);
  gCase.screen->resize(1280, 900);
  gCase.screen->show();
  if (prepare) prepare(gCase.screen);
  list.refresh(gCase.screen);
  QApplication::processEvents();
  if (!cats.pg()) {
    const bool fromCentral = central->rows >= company->rows;
    gStatements[key] = {fromCentral ? central->sql : company->sql,
                        cats.Describe(fromCentral ? "central" : "company")};
    central.reset();
    company.reset();
  }
  const auto& [sql, database] = gStatements[key];
  gCase.sql = sql;
  gCase.shown = bench::ShownColumns(*gCase.grid);
  if (cats.pg()) {
    // The catalog the embedded engine's statement read, on the server.
    gCase.database = cats.Describe(database.contains("central") ? "central" : "company");
    gCase.pg = PQconnectdb(gCase.database.toUtf8().constData());
  } else {
    gCase.database = database;
  }
  gCase.grid->SetMaxRows(0);
  bench::TableReporter reporter;
  const QString side = qEnvironmentVariable("BENCH_SIDE");
  benchmark::RunSpecifiedBenchmarks(&reporter, side.isEmpty() ? "^(screen|floor)/" : "^" + side.toStdString() + "/");
  // On the embedded engine all the work is this process's own: its processor time does not move with the
  // machine's load.
  if (side.isEmpty())
    gFailed += bench::PrintPairs(reporter, {{label, "screen", "floor",
                                             cats.pg() ? "the same SELECT on libpq, QStrings behind a `QTableView`"
                                                       : "the same SELECT on libsqlite3, QStrings behind a `QTableView`",
                                             false, !cats.pg()}});
  gFailed += int(reporter.failures.size());
  if (gCase.pg) PQfinish(gCase.pg);
  ui::Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  gCase = Case{};
}

// --- the open of the client screen ---

const char* const kOpenName = "client screen open";

// The client screen opened as its command opens it: made, loaded (its list read), shown and painted.
frm거래처등록* OpenClientScreen() {
  gLoginId = QStringLiteral("kim");
  auto* s = new frm거래처등록();
  s->resize(1280, 900);
  s->Show();
  QApplication::processEvents();
  s->sp->repaint();
  return s;
}

void CloseScreens() {
  ui::Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the floor of the open reads: every statement an open runs, each once, on the catalog it ran on.
struct OpenCase {
  std::vector<std::pair<QByteArray, QString>> statements;  // the text with its values, and "central" or "company"
  QByteArray list;                                         // the one that reads the list
  std::map<QString, QString> databases;                    // by label: "sqlite:<file>" or a PostgreSQL address
  std::map<QString, PGconn*> pg;
  QSize size;
  int shown = 0;
};
OpenCase gOpen;

void BM_Open(benchmark::State& state) {
  TimeScreen(state, [] { return OpenClientScreen()->sp; }, [](grid::Spread*) { CloseScreens(); });
}

void BM_OpenFloor(benchmark::State& state) {
  bench::TimeFloor(
      state, gOpen.size, gOpen.shown,
      [] {
        bench::Cells cells;
        for (const auto& [sql, label] : gOpen.statements) {
          const int shown = sql == gOpen.list ? gOpen.shown : std::numeric_limits<int>::max();
          bench::Cells read = gOpen.pg.count(label) ? bench::PostgresCells(gOpen.pg[label], sql, shown)
                                                    : bench::SqliteCells(gOpen.databases[label].mid(7), sql, shown);
          if (sql == gOpen.list) cells = std::move(read);
        }
        return cells;
      },
      true);
}

// The statements of an open seen on the embedded engine, by size: PostgreSQL runs the same text.
std::map<int, OpenCase> gOpenStatements;

void RunOpenCase(Catalogs& cats, int rows) {
  gCentralDb = cats.central;
  gCompanyDb = cats.company;
  // A first open reads what a connection keeps for the next ones (the columns' lengths): the open
  // measured, and read by the floor, is the next one.
  OpenClientScreen();
  CloseScreens();
  gOpen = OpenCase{};
  if (!cats.pg()) {
    bench::StatementCapture central(*cats.central), company(*cats.company);
    frm거래처등록* s = OpenClientScreen();
    gOpen.size = s->sp->size();
    gOpen.shown = bench::ShownColumns(*s->sp);
    CloseScreens();
    for (const auto& [capture, label] : {std::pair{&central, "central"}, std::pair{&company, "company"}})
      for (const QByteArray& sql : capture->all) gOpen.statements.push_back({sql, label});
    gOpen.list = central.rows > company.rows ? central.sql : company.sql;
    gOpenStatements[rows] = gOpen;
  } else {
    gOpen = gOpenStatements[rows];
  }
  for (const char* label : {"central", "company"}) {
    gOpen.databases[label] = cats.Describe(label);
    if (cats.pg()) gOpen.pg[label] = PQconnectdb(cats.Describe(label).toUtf8().constData());
  }
  bench::TableReporter reporter;
  const QString side = qEnvironmentVariable("BENCH_SIDE");
  benchmark::RunSpecifiedBenchmarks(&reporter, side.isEmpty() ? "^(screen|floor) open/" : "^" + side.toStdString() + " open/");
  const std::string label = "client screen open, " + std::to_string(rows) + " clients, " + (cats.pg() ? "PostgreSQL" : "SQLite");
  if (side.isEmpty())
    gFailed += bench::PrintPairs(reporter, {{label, "screen open", "floor open",
                                             std::string("the open's statements, each once, on ") +
                                                 (cats.pg() ? "libpq" : "libsqlite3") + ", QStrings behind a `QTableView`",
                                             false, !cats.pg()}});
  gFailed += int(reporter.failures.size());
  for (auto& [label, conn] : gOpen.pg) PQfinish(conn);
  gOpen = OpenCase{};
}

bool Chosen(const std::string& name) {
  const QStringList words = qEnvironmentVariable("BENCH_LISTS").split(',', Qt::SkipEmptyParts);
  if (words.isEmpty()) return true;
  for (const QString& w : words)
    if (QString::fromStdString(name).contains(w.trimmed())) return true;
  return false;
}

QList<int> Sizes() {
  QList<int> sizes;
  for (const QString& n : qEnvironmentVariable("BENCH_LIST_ROWS", "10000,100000").split(',', Qt::SkipEmptyParts))
    if (n.toInt() > 0) sizes << n.toInt();
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the program starts: the order screens hold a web view.
  web::PrepareBeforeApplication();
  QApplication app(argc, argv);
  // Filling a million rows in one statement takes longer than a screen's statement may.
  db::SetTimeouts({5, 900});
  bench::PrintedDialogs dialogs;
  ui::SetDialogService(&dialogs);
  sys::SetClock([] { return QDateTime(kToday, QTime(10, 0)); });
  gCompanyId = "acme";
  gTransportViewTitle = "전체운송내역조회";
  bench::InitBenchmarks(argc, argv);
  benchmark::RegisterBenchmark("screen", BM_Screen)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("floor", BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("screen open", BM_Open)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("floor open", BM_OpenFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
  std::vector<bool> engines{false};
  if (!bench::PostgresUrl().isEmpty() && qEnvironmentVariable("BENCH_PG") != "0") engines.push_back(true);
  const bool big = qEnvironmentVariable("BENCH_BIG") == "1";
  const auto& lists = Lists();
  for (int rows : Sizes())
    for (bool pg : engines) {
      Catalogs cats(pg);
      MakeOrders(*cats.central, rows, 1);
      MakeCompanyRows(*cats.company, rows, rows);
      for (const List& list : lists)
        if (Chosen(list.name)) RunCase(list, cats, list.name + std::string(", ") + std::to_string(rows) + " rows, " + (pg ? "PostgreSQL" : "SQLite"),
                list.name + std::to_string(rows));
      if (Chosen(kOpenName)) RunOpenCase(cats, rows);
      gCentralDb.reset();
      gCompanyDb.reset();
    }
  if (big)
    for (bool pg : engines) {
      Catalogs cats(pg);
      MakeOrders(*cats.central, 1000000, 12);
      MakeCompanyRows(*cats.company, 1000000, 1000);
      const std::string engine = pg ? "PostgreSQL" : "SQLite";
      if (Chosen(lists[2].name))
        RunCase(lists[2], cats, "transport status window (전체), 1,000,000 rows, " + engine, "transport-1M");
      if (Chosen(lists[1].name))
        RunCase(lists[1], cats, "broker's order entry list, one month of 1,000,000 orders, " + engine, "broker-month",
                [](QWidget* w) {
                  auto* s = static_cast<frm화물정보입력*>(w);
                  s->조회기간[0]->SetValue(QDate(2026, 3, 1));
                  s->조회기간[1]->SetValue(QDate(2026, 3, 31));
                });
      gCentralDb.reset();
      gCompanyDb.reset();
    }
  benchmark::Shutdown();
  ui::SetDialogService(nullptr);
  gCentralDb.reset();
  gCompanyDb.reset();
  if (gFailed > 0) std::fprintf(stderr, "ListBench: %d case(s) failed\n", gFailed);
  return gFailed > 0 ? 1 : 0;
}
