// Many workstations saving at once on one PostgreSQL server: the broker's orders (central 화물오더, one
// counter a day for the whole service) and dispatch records (the company's 배차일보, one counter a date),
// by 1, 4, 16 and 64 workstations, each a process of its own holding its three connections (central,
// VACS, company) and saving through the program's own code; beside it, the floor, the same number of
// processes doing the same saves' minimal plain durable work through plain libpq: the order ended with a
// plain COMMIT, which returns once the commit is on disk; the dispatch record with its names, its vehicle,
// its rate and its money rows in one transaction ended by one such COMMIT, then its member copy, which
// writes nothing where the member lacks nothing. The workstations share what a busy office shares: the
// dispatch records name a few clients, routes and goods and the office's regular vehicles, so several
// workstations update the same rates and vehicles at once. Each workstation has made one save, untimed,
// before its slice begins, as one signed in before the busy hour has: the first save of a session is
// the day's, not the office's steady work. Slices of the two alternate. Each count's line gives
// saves/s, p50 and p99 of both, the failed saves, the server's disk flushes of its log a save (all its
// processes', over the slice), whether the numbering held (no duplicate, lost, gapped or provisional key)
// and, for dispatch records, the share of the program's saves told that something is not written yet
// and the follow-ups left unwritten once its workstations had tried for a while after their slice; its
// ratio, the program's saves/s over the floor's, says beside it whether the program's commits shared disk
// flushes, by how many flushes a save each side took. A second line gives the sessions' first saves, left
// out of the first: the median and the worst of the workstations' of every slice, where the program's
// prepares the statements it keeps on its connections.
//
// The server is one of the benchmark's own, started with fsync and synchronous_commit on (it prints
// what the server reports) on a free port, and again on another should a program take that one before
// the server binds it. A COMMIT there is durable unless the client turns that off for its transaction,
// so the floor's figures are those of durable commits and the program's show what its own commit does.
// BENCH_SERVER=shared uses VEROTAN_TEST_PG instead (scripts/bench's server, fsync off).
// BENCH_SLICE_SECONDS (5) is the length of a slice, BENCH_REPS (2) the slices of each,
// BENCH_WORKSTATIONS ("1,4,16,64") the counts.
#include <libpq-fe.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "dispatch/DispatchStore.h"
#include "freight_entry/FreightOrder.h"
#include "platform/db/Db.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/DayNumbers.h"

namespace {

using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok && v > 0 ? v : fallback;
}

// ---- the server ----

const QString kPgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

bool AsServerUser(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (::geteuid() == 0) p.start("runuser", QStringList{"-u", "postgres", "--", kPgBin + program} + args);
  else p.start(kPgBin + program, args);
  if (!p.waitForFinished(300000)) return false;
  if (p.exitCode() != 0) std::fprintf(stderr, "%s\n", p.readAll().constData());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A server of the benchmark's own: durable commits, room for 64 workstations of three connections.
class OwnServer {
 public:
  bool Start() {
    if (!dir_.isValid()) return false;
    if (::geteuid() == 0) {
      QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
      QProcess::execute("chown", {"-R", "postgres:postgres", dir_.path()});
    }
    QDir().mkpath(dir_.filePath("sock"));
    if (::geteuid() == 0) QProcess::execute("chown", {"postgres:postgres", dir_.filePath("sock")});
    if (!AsServerUser("initdb", {"-D", dir_.filePath("data"), "-U", "postgres", "-A", "trust", "-E", "UTF8",
                                 "--locale=C.UTF-8"}))
      return false;
    // The port was free when asked, but another program may take it before the server binds it: a server
    // that found its port taken starts again on another.
    const QString log = dir_.filePath("server.log");
    for (int attempt = 1;; ++attempt) {
      QTcpServer probe;
      if (!probe.listen(QHostAddress::LocalHost)) return false;
      port_ = probe.serverPort();
      probe.close();
      QFile::remove(log);  // pg_ctl appends: the log read below is this attempt's alone
      running_ = AsServerUser(
          "pg_ctl", {"-D", dir_.filePath("data"), "-l", log, "-w", "-o",
                     QString("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c max_connections=400 -c shared_buffers=256MB "
                             "-c fsync=on -c synchronous_commit=on")
                         .arg(port_)
                         .arg(dir_.filePath("sock")),
                     "start"});
      if (running_ || attempt == 5 || !PortTaken(log)) return running_;
      std::fprintf(stderr, "WorkstationsBench: port %d was taken before the server bound it; trying another\n", port_);
    }
  }
  ~OwnServer() {
    if (running_) AsServerUser("pg_ctl", {"-D", dir_.filePath("data"), "-m", "immediate", "stop"});
  }
  QString Uri() const { return QString("postgresql://postgres@127.0.0.1:%1/postgres").arg(port_); }

 private:
  static bool PortTaken(const QString& log) {
    QFile f(log);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("Address already in use");
  }
  QTemporaryDir dir_;
  int port_ = 0;
  bool running_ = false;
};

QString WithDatabase(const QString& uri, const QString& name) {
  QUrl u(uri);
  u.setPath("/" + name);
  return u.toString();
}

// ---- what a workstation saves ----

// The day a slice numbers on (every slice its own, so that each can be checked whole).
QDate SliceDay(int slice) { return QDate(2030, 1, 1).addDays(slice * 3); }

// The dispatch records of a slice go on the slice's date until its keys run short: the workstations
// move on to the next date together, every ~4000 records, as a day's work would.
QDate DispatchDay(int slice, int workstations, qint64 saved) {
  return SliceDay(slice).addDays(qMin<qint64>(2, saved * workstations / 4000));
}

QString Provisional(int mode, int index) {
  return QString("%1%2").arg(mode + 1, 2, 10, QChar('0')).arg(index, 30, 10, QChar('0'));
}

// The broker's order as the entry screen writes it.
freight::OrderValues Order(const QString& entity, const QString& phone, const QDate& day, QRandomGenerator& rnd) {
  const QString when = day.toString("yyyy-MM-dd");
  return {{"작성회사아이디", "C01"},
          {"작성회사명", entity},
          {"작성아이디", "kim"},
          {"작성회사연락처", phone},
          {"주선사아이디", "C01"},
          {"주선사명", entity},
          {"기록시간", when + " 10:00:00"},
          {"상차권역", "서울"},
          {"상차지", QString("서울 강남구 물류센터 %1").arg(rnd.bounded(90))},
          {"하차권역", "부산"},
          {"하차지", QString("부산 강서구 %1번지").arg(rnd.bounded(90))},
          {"상차요청일시", when + " 09:00"},
          {"하차요청일시", when + " 18:00"},
          {"차량톤수", "5t"},
          {"차종", "카고"},
          {"적재구분", 0},
          {"상하차방법", "지게차"},
          {"화물정보1", "5t 카고 지게차"},
          {"화물정보2", QString()},
          {"운임구분", 0},
          {"후불", qint64(100000 + rnd.bounded(900) * 1000)},
          {"수수료", qint64(rnd.bounded(20) * 1000)},
          {"메모", QString()},
          {"인수", 1},
          {"선착", 0},
          {"거래처명", QString("화주%1").arg(rnd.bounded(40))},
          {"입력자명", "김배차"},
          {"연락처", "010-1234-5678"}};
}

// A dispatch record as a busy office's entries make them: a few clients and forwarders, the office's 20
// regular vehicles, which every workstation dispatches, each with its phone and the account its driver is
// paid to, a few routes and one goods (20 rates: 5 clients on 4 routes), both amounts, and a receipt or a
// payment in some of them. The first saves register the names, and workstations register the same new
// names at the same moments; afterwards every save updates a rate and a vehicle that other saves update too.
DispatchRecord Dispatch(const QDate& day, QRandomGenerator& rnd) {
  DispatchRecord r;
  r.날짜 = day.toString("yyyy-MM-dd");
  r.매출처 = QString("화주%1").arg(rnd.bounded(5));
  r.매입처 = QString("주선사%1").arg(rnd.bounded(5));
  const int vehicle = rnd.bounded(20);
  r.차량번호 = QString("서울%1가%2").arg(vehicle + 10).arg(vehicle + 1000);
  r.차량연락처 = QString("010-2222-%1").arg(vehicle + 1000);
  r.예금주 = QString("농협 기사%1").arg(vehicle);
  r.계좌번호 = QString("301-%1-01").arg(vehicle + 1000);
  r.상차지 = QString("상차지%1").arg(rnd.bounded(2));
  r.하차지 = QString("하차지%1").arg(rnd.bounded(2));
  r.품목 = "철강";
  r.차량톤수 = "5t";
  r.차종 = "카고";
  r.매출금액 = QString::number(100000 + rnd.bounded(50) * 1000);
  r.매입금액 = QString::number(80000 + rnd.bounded(50) * 1000);
  r.입력자 = "김배차";
  if (rnd.bounded(10) < 3) {
    r.입금일 = r.날짜;
    r.입금액 = r.매출금액;
  }
  if (rnd.bounded(10) < 3) {
    r.출금일 = r.날짜;
    r.출금액 = r.매입금액;
  }
  return r;
}

const QStringList kRecordColumns = {"날짜",     "매출처",     "매입처",       "차량번호",     "차량여부", "상차지",
                                    "하차지",   "차량톤수",   "차종",         "중량",         "품목",     "비고",
                                    "차량연락처", "매출금액",   "매입금액",     "매출부가세",   "매입부가세", "착불금",
                                    "수수료",   "보관료",     "입력자",       "입금일",       "출금일",   "입금액",
                                    "출금액",   "예금주",     "인수증",       "메모",         "완결여부", "길이",
                                    "입금일련번호", "출금일련번호", "은행명",   "계좌번호",     "상차일자", "하차일자"};

// ---- the floor: the same work by plain statements on libpq ----

class Pq {
 public:
  explicit Pq(const QString& uri) : c_(PQconnectdb(uri.toUtf8().constData())) {
    if (PQstatus(c_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c_));
    Run("SET client_min_messages = warning");
  }
  ~Pq() { PQfinish(c_); }
  // A statement without values as plain text, one with values as an unnamed statement.
  PGresult* Run(const char* sql, const std::vector<QByteArray>& values = {}) {
    std::vector<const char*> v;
    for (const QByteArray& b : values) v.push_back(b.isNull() ? nullptr : b.constData());
    PGresult* r = values.empty() ? PQexec(c_, sql)
                                 : PQexecParams(c_, sql, int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
      const std::string what = PQresultErrorMessage(r);
      const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      failedCode_ = code ? code : "";
      PQclear(r);
      throw std::runtime_error(what);
    }
    return r;
  }
  // The first value of the answer ("" for none or NULL).
  QByteArray Value(const char* sql, const std::vector<QByteArray>& values = {}) {
    PGresult* r = Run(sql, values);
    QByteArray v = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray("");
    PQclear(r);
    return v;
  }
  int Changed(const char* sql, const std::vector<QByteArray>& values = {}) {
    PGresult* r = Run(sql, values);
    const int n = std::atoi(PQcmdTuples(r));
    PQclear(r);
    return n;
  }
  void Exec(const char* sql, const std::vector<QByteArray>& values = {}) { PQclear(Run(sql, values)); }
  // A statement and the statements after it in one round trip; throws the first failure.
  void Pipeline(const QByteArray& sql, const std::vector<QByteArray>& values, const std::vector<const char*>& after) {
    std::vector<const char*> v;
    for (const QByteArray& b : values) v.push_back(b.isNull() ? nullptr : b.constData());
    PQenterPipelineMode(c_);
    PQsendQueryParams(c_, sql.constData(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    for (const char* a : after) PQsendQueryParams(c_, a, 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(c_);
    std::string failure;
    for (;;) {
      PGresult* r = PQgetResult(c_);
      if (!r) {
        if (PQstatus(c_) == CONNECTION_BAD) throw std::runtime_error(PQerrorMessage(c_));
        continue;
      }
      const ExecStatusType s = PQresultStatus(r);
      if (s == PGRES_FATAL_ERROR && failure.empty()) {
        failure = PQresultErrorMessage(r);
        const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        failedCode_ = code ? code : "";
      }
      PQclear(r);
      if (s == PGRES_PIPELINE_SYNC) break;
    }
    PQexitPipelineMode(c_);
    if (!failure.empty()) throw std::runtime_error(failure);
  }
  const std::string& FailedCode() const { return failedCode_; }

 private:
  PGconn* c_;
  std::string failedCode_;
};

// A text as the program binds it: an unset one as empty text, never NULL.
QByteArray Text(const QString& s) {
  const QByteArray b = s.toUtf8();
  return b.isNull() ? QByteArray("") : b;
}

QByteArray Number(qint64 n) { return QByteArray::number(n); }
const QByteArray kNull;

// The day's numbering: the highest stored key first, then the statement that takes the counter and
// renames the row, sent with a plain COMMIT in one round trip (a pipeline).
void FloorNumberAndCommit(Pq& c, const numbering::DayCounter& d, const QString& provisional, const QDate& day) {
  const QString prefix = day.toString("yyyyMMdd") + '-';
  const QByteArray top = c.Value(("select 일련번호 from " + QByteArray(d.table) +
                                  " where 일련번호 >= $1 and 일련번호 <= $2 and length(일련번호) = 13"
                                  " order by 일련번호 desc limit 1")
                                     .constData(),
                                 {Text(prefix + "0000"), Text(prefix + "ZZZZ")});
  const qint64 stored = numbering::SequenceOf(QString::fromUtf8(top).mid(prefix.size()));
  QString sql = numbering::PgNumberingStatement(d);
  for (int n = 1; sql.contains('?'); ++n) sql.replace(sql.indexOf('?'), 1, "$" + QString::number(n));
  c.Pipeline(sql.toUtf8(),
             {Text(provisional), Text(d.compactDate ? day.toString("yyyyMMdd") : day.toString("yyyy-MM-dd")),
              Number(stored + 1), Number(stored), Number(stored), Text(prefix), Text(provisional)},
             {"COMMIT"});
}

const numbering::DayCounter kOrders{"화물오더", "화물오더순번", "순번", true, true};

void FloorOrder(Pq& central, Pq& company, const QString& provisional, const QDate& day, QRandomGenerator& rnd) {
  PGresult* e = company.Run("select 사용자상호, 전화번호 from 주선사정보 where 기본사용자 = 1");
  const QString entity = PQntuples(e) ? QString::fromUtf8(PQgetvalue(e, 0, 0)).trimmed() : QString();
  const QString phone = PQntuples(e) ? QString::fromUtf8(PQgetvalue(e, 0, 1)).trimmed() : QString();
  PQclear(e);
  const freight::OrderValues values = Order(entity, phone, day, rnd);
  QStringList names{"일련번호"}, marks{"$1"};
  std::vector<QByteArray> params{Text(provisional)};
  for (const auto& [name, value] : values) {
    names << name;
    marks << QString("$%1").arg(marks.size() + 1);
    params.push_back(value.typeId() == QMetaType::QString ? Text(value.toString()) : Number(value.toLongLong()));
  }
  central.Exec("BEGIN");
  try {
    central.Exec("delete from 화물오더 where 일련번호 = $1", {Text(provisional)});
    central.Exec(("INSERT INTO 화물오더 (" + names.join(',') + ") VALUES (" + marks.join(',') + ")").toUtf8().constData(),
                 params);
    FloorNumberAndCommit(central, kOrders, provisional, day);
  } catch (...) {
    central.Exec("ROLLBACK");
    throw;
  }
}

// A money row of a new record and its link, as the save writes them.
void FloorMoney(Pq& c, const QString& provisional, const DispatchRecord& r, const QString& date, const QString& amount,
                int kind, const QString& party, const char* link) {
  const qint64 a = dispatch::Amount(amount);
  if (a == 0) return;
  const QByteArray id =
      c.Value("INSERT INTO 수불자료 (날짜, 배차월, 구분, 거래처명, 수금구분, 금액, 메모, 처리자아이디, 처리자명) "
              "VALUES ($1, $2, $3, $4, 2, $5, $6, $7, $8) RETURNING \"일련번호\"",
              {Text(date), Text(r.날짜.left(7)), Number(kind), Text(party), Number(a), Text(r.날짜 + "(배차일보)"),
               Text("kim"), Text("김배차")});
  c.Exec((QByteArray("UPDATE 배차일보 SET ") + link + " = $1 where 일련번호 = $2").constData(), {id, Text(provisional)});
}

// The date's number from its counter, the record renamed to it and the COMMIT, in one round trip: the
// plain form of the work, not the program's numbering statement.
void FloorNumberAndCommitDispatch(Pq& c, const QString& provisional, const QDate& day) {
  c.Pipeline("with n as (insert into 배차일보번호 (날짜, 마지막번호) values ($1, 1) on conflict (날짜) do update "
             "set 마지막번호 = 배차일보번호.마지막번호 + 1 returning 마지막번호) "
             "update 배차일보 set 일련번호 = $2 || lpad(n.마지막번호::text, 4, '0') from n where 배차일보.일련번호 = $3",
             {Text(day.toString("yyyy-MM-dd")), Text(day.toString("yyyyMMdd") + '-'), Text(provisional)}, {"COMMIT"});
}

// The record with everything it carries, in the order of the save, in one transaction with one durable
// commit: the record, its client names, its vehicle registered or brought up to date, its place and goods
// names, its rate (every row of the key, or a new one) and its money rows, then its number with the COMMIT.
void FloorDispatchOnce(Pq& c, const QString& provisional, const DispatchRecord& r) {
  const auto amount = [](const QString& s) { return Number(dispatch::Amount(s)); };
  c.Exec("BEGIN");
  try {
    c.Exec("delete from 배차일보 where 일련번호 = $1", {Text(provisional)});
    const bool vehicle = c.Value("select 차량번호 from 차량정보 where 차량번호 = $1", {Text(r.매입처)}).size() > 0;
    QStringList cols{"일련번호"}, marks{"$1"};
    for (const QString& col : kRecordColumns + QStringList{"작성자", "작성시각"}) {
      cols << col;
      marks << QString("$%1").arg(marks.size() + 1);
    }
    c.Exec(("INSERT INTO 배차일보 (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8().constData(),
           {Text(provisional), Text(r.날짜), Text(r.매출처), Text(r.매입처), Text(r.차량번호), Number(vehicle ? 1 : 0),
            Text(r.상차지), Text(r.하차지), Text(r.차량톤수), Text(r.차종), Text(r.중량), Text(r.품목), Text(r.비고),
            Text(r.차량연락처), amount(r.매출금액), amount(r.매입금액), Number(0), Number(0), amount(r.착불금),
            amount(r.수수료), amount(r.보관료), Text(r.입력자), Text(r.입금일), Text(r.출금일), amount(r.입금액),
            amount(r.출금액), Text(r.예금주), Text(r.인수증), Text(r.메모), Number(0), Text(r.길이), kNull, kNull,
            Text(r.은행명), Text(r.계좌번호), Text(r.상차일자), Text(r.하차일자), Text("kim"),
            Text("2030-01-01 10:00:00")});
    QList<QPair<QString, int>> clients{{r.매출처, 0}};
    if (r.매입처 != r.매출처) clients.append({r.매입처, 1});
    std::sort(clients.begin(), clients.end());
    for (const auto& [name, kind] : clients)
      c.Exec("insert into 거래처정보 (거래처명, 거래처구분, 부가세사용) values ($1, $2, 1) on conflict (거래처명) do nothing",
             {Text(name), Number(kind)});
    c.Exec("insert into 차량정보 (차량번호, 전화번호, 부가세사용, 차량구분, 은행명, 계좌번호) values ($1, $2, 1, 1, $3, $4) "
           "on conflict (차량번호) do update set 전화번호 = excluded.전화번호, 은행명 = excluded.은행명, "
           "계좌번호 = excluded.계좌번호",
           {Text(r.차량번호), Text(r.차량연락처), Text(r.예금주), Text(r.계좌번호)});
    const QString places[3] = {r.상차지, r.하차지, r.품목};
    for (int kind = 1; kind <= 3; ++kind) {
      const QByteArray k = QByteArray::number(kind);
      c.Exec(("insert into 발지착지품목 (구분, 명칭) select " + k + ", $1 where not exists "
              "(select 1 from 발지착지품목 where 구분 = " + k + " and 명칭 = $2)")
                 .constData(),
             {Text(places[kind - 1]), Text(places[kind - 1])});
    }
    c.Exec("with u as (update 단가표 set 매출금액 = $5, 매입금액 = $6 where 거래처명 = $1 and 상차지 = $2 and 하차지 = $3 "
           "and 품목 = $4 returning 1) insert into 단가표 (거래처명, 상차지, 하차지, 품목, 매출금액, 매입금액) "
           "select $1, $2, $3, $4, $5, $6 where not exists (select 1 from u)",
           {Text(r.매출처), Text(r.상차지), Text(r.하차지), Text(r.품목), amount(r.매출금액), amount(r.매입금액)});
    FloorMoney(c, provisional, r, r.입금일, r.입금액, 0, r.매출처, "입금일련번호");
    FloorMoney(c, provisional, r, r.출금일, r.출금액, 1, r.매입처, "출금일련번호");
    FloorNumberAndCommitDispatch(c, provisional, text::ParseDate(r.날짜));
  } catch (...) {
    c.Exec("ROLLBACK");
    throw;
  }
}

// The plain durable work of a dispatch save: the record's transaction (run again when the server ended it
// to break a deadlock, as the program's is), then on the central catalog the member copy, which writes
// only where the signed-in company's member lacks something and the entry changes it, and so nothing at
// all for a member already complete.
// Plain statements on libpq: none of the program's own, nor its bookkeeping of what follows a record.
void FloorDispatch(Pq& c, Pq& central, const QString& provisional, const DispatchRecord& r) {
  for (int run = 1;; ++run) {
    try {
      FloorDispatchOnce(c, provisional, r);
      break;
    } catch (const std::exception&) {
      if (run >= 3 || (c.FailedCode() != "40P01" && c.FailedCode() != "40001")) throw;
    }
  }
  central.Exec("with f as (update 차량관리 set 차량번호 = $2, 은행명 = $4, 계좌번호 = $5 where 전화번호 = $1 and "
               "소속회사 = $3 and (trim(coalesce(차량번호, '')) = '' or trim(coalesce(은행명, '')) = '' or "
               "trim(coalesce(계좌번호, '')) = '') and (차량번호, 은행명, 계좌번호) is distinct from ($2, $4, $5) "
               "returning 1) "
               "insert into 차량관리 (전화번호, 차량번호, 소속회사, 은행명, 계좌번호) select $1, $2, $3, $4, $5 "
               "where not exists (select 1 from 차량관리 where 전화번호 = $1) on conflict (전화번호) do nothing",
               {Text(QString(r.차량연락처).remove('-').remove(')')), Text(r.차량번호), Text("C01"), Text(r.예금주),
                Text(r.계좌번호)});
}

// ---- a workstation ----

struct Slice {
  QString kind;  // "order" or "dispatch"
  int mode;      // 0 this program, 1 the floor
  int index;
  int workstations;
  int slice;
  int seconds;
};

double PeakMiB() {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
  return 0;
}

int Workstation(const Slice& s, const QString& central, const QString& company, const QString& vacs) {
  QRandomGenerator rnd(quint32(s.index * 7919 + s.slice * 104729));
  const QString provisional = Provisional(s.mode, s.index);
  std::function<void(qint64)> save;
  // The saves told that something of theirs is not written yet, and what this workstation's program
  // still had to write when the slice ended and it had tried for a while more.
  qint64 told = 0;
  dispatch::FollowUpQueue queue;
  std::vector<db::ConnectionPtr> program;
  std::vector<std::unique_ptr<Pq>> floor;
  try {
    if (s.mode == 0) {
      // The workstation's three connections, as a signed-in program holds them.
      program = {db::Connection::Open(central), db::Connection::Open(vacs), db::Connection::Open(company)};
      if (s.kind == "order") {
        save = [&](qint64) {
          db::Recordset e = program[2]->Query("select 사용자상호, 전화번호 from 주선사정보 where 기본사용자 = 1");
          const freight::OrderValues v =
              Order(e["사용자상호"].text().trimmed(), e["전화번호"].text().trimmed(), SliceDay(s.slice), rnd);
          if (freight::InsertNumberedOrder(*program[0], provisional, v).isEmpty())
            throw std::runtime_error("no key");
        };
      } else {
        const dispatch::SaveContext ctx{provisional, "kim", "김배차", "2030-01-01 10:00:00"};
        save = [&, ctx](qint64 saved) {
          const DispatchRecord r = Dispatch(DispatchDay(s.slice, s.workstations, saved), rnd);
          dispatch::SaveInput in{r, {}, 0, 0};
          in.central = program[0].get();
          in.companyId = "C01";
          told += dispatch::SaveDispatchRecord(*program[2], in, ctx, &queue).unfinished.isEmpty() ? 0 : 1;
        };
      }
    } else {
      floor.push_back(std::make_unique<Pq>(central));
      floor.push_back(std::make_unique<Pq>(vacs));
      floor.push_back(std::make_unique<Pq>(company));
      if (s.kind == "order")
        save = [&](qint64) { FloorOrder(*floor[0], *floor[2], provisional, SliceDay(s.slice), rnd); };
      else
        save = [&](qint64 saved) {
          FloorDispatch(*floor[2], *floor[0], provisional, Dispatch(DispatchDay(s.slice, s.workstations, saved), rnd));
        };
    }
  } catch (const std::exception& e) {
    std::printf("fail %s\n", e.what());
    return 1;
  }
  // A workstation of an office at work has saved before: its first save, which prepares what the program
  // keeps on its connections and fills its server session's caches (for the floor, its session's), is made
  // before the slice, out of its figures, as the workstations come up one after another; its time is
  // reported on its own.
  qint64 warm = 0, firstMicros = 0;
  try {
    const auto t0 = Clock::now();
    save(0);
    firstMicros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count();
    warm = 1;
  } catch (const std::exception& e) {
    std::printf("fail %s\n", e.what());
    return 1;
  }
  told = 0;
  std::printf("ready\n");
  std::fflush(stdout);
  std::string go;
  std::getline(std::cin, go);
  std::vector<qint64> micros;
  QStringList failures;
  qint64 saved = 0;
  const auto end = Clock::now() + std::chrono::seconds(s.seconds);
  while (Clock::now() < end) {
    const auto t0 = Clock::now();
    try {
      save(saved);
      ++saved;
      micros.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count());
    } catch (const std::exception& e) {
      if (failures.size() < 3) failures << QString::fromUtf8(e.what()).simplified().left(160);
      else failures << QString();
    }
  }
  // As the program's timer does while it runs.
  for (const auto stop = Clock::now() + std::chrono::seconds(20); !queue.IsEmpty() && Clock::now() < stop;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(100, queue.MsUntilDue())));
    queue.Write(*program[2], program[0].get());
  }
  std::printf("done %lld %lld %.1f %lld %lld %lld\n", saved, qint64(failures.size()), PeakMiB(), told, warm,
              firstMicros);
  std::string line = "lat";
  for (qint64 m : micros) line += " " + std::to_string(m);
  std::printf("%s\n", line.c_str());
  for (const QString& f : failures)
    if (!f.isEmpty()) std::printf("err %s\n", f.toUtf8().constData());
  std::fflush(stdout);
  return 0;
}

// ---- the coordinator ----

struct Outcome {
  qint64 saved = 0, failed = 0, told = 0, pending = 0, flushes = 0, warm = 0;
  std::vector<qint64> micros, first;  // the slice's saves; the workstations' first saves before it
  double mib = 0;
  QStringList errors;
};

// `ready` runs once every workstation has made its first save and waits for the go.
Outcome RunSlice(const Slice& s, const QStringList& databases, const std::function<void()>& ready) {
  std::vector<std::unique_ptr<QProcess>> procs;
  for (int i = 0; i < s.workstations; ++i) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             QStringList{"--workstation", s.kind, QString::number(s.mode), QString::number(i),
                         QString::number(s.workstations), QString::number(s.slice), QString::number(s.seconds)} +
                 databases);
    procs.push_back(std::move(p));
  }
  Outcome out;
  // Every workstation has opened its connections before any saves.
  for (auto& p : procs) {
    while (!p->canReadLine() && p->state() != QProcess::NotRunning) p->waitForReadyRead(1000);
    const QByteArray line = p->readLine().trimmed();
    if (line != "ready") out.errors << QString::fromUtf8(line);
  }
  ready();
  for (auto& p : procs) {
    p->write("go\n");
    p->waitForBytesWritten();
  }
  for (auto& p : procs) {
    if (!p->waitForFinished(int(s.seconds) * 1000 + 120000) || p->exitStatus() != QProcess::NormalExit ||
        p->exitCode() != 0)
      out.errors << QString("a workstation ended badly (%1)").arg(p->exitStatus() == QProcess::NormalExit
                                                                      ? QString("status %1").arg(p->exitCode())
                                                                      : QString("crashed or still running"));
    for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
      if (line.startsWith("done ")) {
        const QList<QByteArray> f = line.split(' ');
        out.saved += f.value(1).toLongLong();
        out.failed += f.value(2).toLongLong();
        out.mib = std::max(out.mib, f.value(3).toDouble());
        out.told += f.value(4).toLongLong();
        out.warm += f.value(5).toLongLong();
        if (f.value(5).toLongLong()) out.first.push_back(f.value(6).toLongLong());  // a failed one timed nothing
      } else if (line.startsWith("lat")) {
        for (const QByteArray& m : line.mid(3).split(' '))
          if (!m.isEmpty()) out.micros.push_back(m.toLongLong());
      } else if (line.startsWith("err ") && out.errors.size() < 5) {
        out.errors << QString::fromUtf8(line.mid(4));
      }
    }
  }
  return out;
}

// The numbering of a slice's days: every save has its key, the keys of each day run from 1 without a
// gap, and no row stands under a provisional key.
QString CheckNumbering(const Slice& s, const QString& database, qint64 saved) {
  auto c = db::Connection::Open(database);
  const QString table = s.kind == "order" ? "화물오더" : "배차일보";
  qint64 rows = 0;
  QStringList faults;
  for (int d = 0; d < 3; ++d) {
    const QString prefix = SliceDay(s.slice).addDays(d).toString("yyyyMMdd") + '-';
    db::Recordset keys = c->Query("select 일련번호 from " + table + " where 일련번호 like ? order by 일련번호", {prefix + "%"});
    qint64 expected = 1;
    for (; !keys.IsEOF(); keys.MoveNext(), ++expected) {
      const qint64 n = numbering::SequenceOf(QStringView(keys[QStringLiteral("일련번호")].text()).mid(prefix.size()));
      if (n != expected) {
        faults << QString("%1 %2 where %3 was due").arg(prefix).arg(n).arg(expected);
        break;
      }
    }
    rows += keys.RecordCount();
  }
  if (rows != saved) faults << QString("%1 saved, %2 stored").arg(saved).arg(rows);
  const qint64 provisional = c->Scalar("select count(*) from " + table + " where length(일련번호) = 32").toInt64();
  if (provisional) faults << QString("%1 provisional").arg(provisional);
  return faults.isEmpty() ? QString() : faults.join("; ");
}

// The follow-ups of dispatch saves that no workstation has written.
qint64 PendingFollowUps(const QString& database) {
  return db::Connection::Open(database)->Scalar("select count(*) from 배차후속 where 반영 < 순번").toInt64();
}

// How many times the server has synced its log to the disk so far, in all its processes: pg_stat_wal's
// wal_sync (versions 14 to 17), pg_stat_io's WAL fsyncs from 18 on, where pg_stat_wal no longer has them.
qint64 WalFlushes(db::Connection& admin) {
  static const bool io = admin.Scalar("select current_setting('server_version_num')::int >= 180000").num() != 0;
  return admin.Scalar(io ? "select coalesce(sum(fsyncs), 0)::bigint from pg_stat_io where object = 'wal'"
                         : "select wal_sync from pg_stat_wal")
      .toInt64();
}

qint64 Percentile(std::vector<qint64> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

int Coordinate() {
  OwnServer own;
  QString server = qEnvironmentVariable("VEROTAN_TEST_PG");
  const bool shared = qEnvironmentVariable("BENCH_SERVER") == "shared";
  if (!shared) {
    if (!own.Start()) {
      // A run that measured nothing is not one that passed: scripts/bench names it as failed.
      std::fprintf(stderr, "WorkstationsBench: the benchmark's own PostgreSQL did not start; nothing measured\n");
      return 1;
    }
    server = own.Uri();
  }
  if (server.isEmpty()) {
    std::fprintf(stderr, "WorkstationsBench: no PostgreSQL server; nothing measured\n");
    return 0;
  }
  const QString tag = QString::number(QCoreApplication::applicationPid());
  QStringList databases;
  {
    auto admin = db::Connection::Open(server);
    for (const QString& catalog : {"central", "company", "vacs"}) {
      const QString name = "vt_ws_" + tag + "_" + catalog;
      admin->Execute("DROP DATABASE IF EXISTS " + name);
      admin->Execute("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
      auto c = db::Connection::Open(WithDatabase(server, name));
      CreateCatalog(*c, catalog);
      if (catalog == "company")
        c->Execute("insert into 주선사정보 (사용자상호, 전화번호, 기본사용자) values ('대한주선', '02-123-4567', 1)");
      databases << WithDatabase(server, name);
    }
  }
  {
    auto admin = db::Connection::Open(server);
    std::fprintf(stderr, "WorkstationsBench: %s server, fsync %s, synchronous_commit %s\n",
                 shared ? "the shared" : "its own", qPrintable(admin->Scalar("show fsync").text()),
                 qPrintable(admin->Scalar("show synchronous_commit").text()));
  }
  const int seconds = EnvInt("BENCH_SLICE_SECONDS", 5), reps = EnvInt("BENCH_REPS", 2);
  const db::ConnectionPtr stats = db::Connection::Open(server);
  QList<int> counts;
  for (const QString& n : qEnvironmentVariable("BENCH_WORKSTATIONS", "1,4,16,64").split(','))
    if (n.toInt() > 0) counts << n.toInt();
  int slice = 0;
  for (const QString kind : {"order", "dispatch"}) {
    for (int n : counts) {
      Outcome both[2];
      QString numbering;
      for (int rep = 0; rep < reps; ++rep) {
        for (int k = 0; k < 2; ++k) {
          const int mode = (rep + k) % 2;  // which goes first alternates
          const Slice s{kind, mode, 0, n, ++slice, seconds};
          qint64 flushed = 0;
          Outcome o = RunSlice(s, databases, [&] { flushed = WalFlushes(*stats); });
          // The server's processes report what they synced when their sessions end, and within a second.
          std::this_thread::sleep_for(std::chrono::milliseconds(1500));
          o.flushes = WalFlushes(*stats) - flushed;
          const QString fault = CheckNumbering(s, kind == "order" ? databases[0] : databases[1], o.saved + o.warm);
          if (kind == "dispatch" && mode == 0) o.pending = PendingFollowUps(databases[1]);
          if (!fault.isEmpty()) numbering += QString(" %1: %2.").arg(mode ? "floor" : "program", fault);
          Outcome& sum = both[mode];
          sum.saved += o.saved;
          sum.failed += o.failed;
          sum.told += o.told;
          sum.pending += o.pending;
          sum.flushes += o.flushes;
          sum.mib = std::max(sum.mib, o.mib);
          sum.micros.insert(sum.micros.end(), o.micros.begin(), o.micros.end());
          sum.first.insert(sum.first.end(), o.first.begin(), o.first.end());
          for (const QString& e : o.errors)
            if (sum.errors.size() < 3) sum.errors << e;
        }
      }
      const auto flushesASave = [](const Outcome& o) { return o.saved ? double(o.flushes) / double(o.saved) : 0.0; };
      const auto figure = [&](const Outcome& o) {
        return QString("%1 saves/s, p50 %2 ms, p99 %3 ms, %4 failed, %5 disk flushes a save")
            .arg(double(o.saved) / (seconds * reps), 0, 'f', 0)
            .arg(Percentile(o.micros, 0.50) / 1000.0, 0, 'f', 1)
            .arg(Percentile(o.micros, 0.99) / 1000.0, 0, 'f', 1)
            .arg(o.failed)
            .arg(flushesASave(o), 0, 'f', 2);
      };
      // What the program's saves told of follow-ups not written yet, and what it left unwritten.
      const QString followUps =
          kind == "order" ? QString()
                          : QString(", %1 % told \"not yet\", %2 left pending")
                                .arg(both[0].saved ? 100.0 * double(both[0].told) / double(both[0].saved) : 0, 0, 'f', 1)
                                .arg(both[0].pending);
      const double ratio = both[1].saved > 0 ? double(both[0].saved) / double(both[1].saved) : 0;
      // The program's save commits without waiting for the disk, then waits for a flush of the log, and one
      // flush carries every commit written before it. Where its saves take fewer flushes each than the
      // floor's, its commits share them, and the saves a flush of the two stand beside the ratio of their
      // rates as a part of it. (A server without fsync counts no flush.)
      QString sharing;
      const double ours = flushesASave(both[0]), theirs = flushesASave(both[1]);
      if (ours > 0 && theirs > 0)
        sharing = std::lround(ours * 100) < std::lround(theirs * 100)
                     ? QString("; its commits share disk flushes: %1 a save against the floor's %2 (%3x the saves a flush)")
                           .arg(ours, 0, 'f', 2)
                           .arg(theirs, 0, 'f', 2)
                           .arg(theirs / ours, 0, 'f', 2)
                     : QString("; its commits share no more disk flushes than the floor's: %1 a save against %2")
                           .arg(ours, 0, 'f', 2)
                           .arg(theirs, 0, 'f', 2);
      const QString what = QString("%1 save, %2 workstation%3")
                               .arg(kind == "order" ? "broker's order" : "dispatch record")
                               .arg(n)
                               .arg(n == 1 ? "" : "s");
      std::printf("| %s (numbering %s) | %s | %s, its minimal plain durable work on libpq | %.2fx the floor's saves/s%s | "
                  "%.0f vs %.0f MiB |\n",
                  qPrintable(what), numbering.isEmpty() ? "correct" : qPrintable("WRONG:" + numbering),
                  qPrintable(figure(both[0]) + followUps), qPrintable(figure(both[1])), ratio, qPrintable(sharing),
                  both[0].mib, both[1].mib);
      // The first saves of the sessions, made before the slices and left out of the line above.
      const auto first = [](const Outcome& o) {
        return QString("first save p50 %1 ms, worst %2 ms (of %3)")
            .arg(Percentile(o.first, 0.50) / 1000.0, 0, 'f', 1)
            .arg(Percentile(o.first, 1.0) / 1000.0, 0, 'f', 1)
            .arg(o.first.size());
      };
      const qint64 firstFloor = Percentile(both[1].first, 0.50);
      std::printf("| %s: each session's first save | %s | %s | %.2fx the floor's time | |\n", qPrintable(what),
                  qPrintable(first(both[0])), qPrintable(first(both[1])),
                  firstFloor > 0 ? double(Percentile(both[0].first, 0.50)) / double(firstFloor) : 0.0);
      for (const Outcome& o : both)
        for (const QString& e : o.errors) std::fprintf(stderr, "  failure: %s\n", qPrintable(e));
      std::fflush(stdout);
    }
  }
  {
    auto admin = db::Connection::Open(server);
    for (const QString& catalog : {"central", "company", "vacs"})
      admin->Execute("DROP DATABASE IF EXISTS vt_ws_" + tag + "_" + catalog + " WITH (FORCE)");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 11 && args[1] == "--workstation") {
    const Slice s{args[2], args[3].toInt(), args[4].toInt(), args[5].toInt(), args[6].toInt(), args[7].toInt()};
    return Workstation(s, args[8], args[9], args[10]);
  }
  return Coordinate();
}
