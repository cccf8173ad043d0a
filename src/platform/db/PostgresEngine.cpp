// PostgreSQL through the libpq connection the driver opened: the connection options, the values sent
// with each statement, the rows as they come, and the server's failures as the driver reports them.
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QUrl>
#include <QUrlQuery>
#include <cstdlib>

#include <dlfcn.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/db/Internal.h"
#include "platform/db/RecordStore.h"
#include "platform/sys/Sys.h"
#include "platform/text/Clipped.h"

namespace db {

// Statements on PostgreSQL go straight through the libpq connection the driver opened: each is sent with
// its values in one message (an unnamed statement, parsed and run at once), so it costs one round trip
// where the driver would prepare, execute and deallocate a named one. The wait is bounded by the server's
// silence, not by the statement's length: a server that sends nothing for the statement time-out and a
// grace second (no first row, or nothing more while rows are coming: a stopped process, a proxy that
// swallows the traffic, a statement that works that long before it answers) is given up, and the
// connection opens again on the next statement. A long list whose rows keep coming is read to its end.
namespace {

// The client gives up this long after the server's own time-out would have answered.
constexpr int kGraceSeconds = 1;


struct Libpq {
  decltype(&PQsendQuery) sendQuery;
  decltype(&PQsendQueryParams) sendQueryParams;
  decltype(&PQsetSingleRowMode) setSingleRowMode;
  decltype(&PQsetnonblocking) setnonblocking;
  decltype(&PQflush) flush;
  decltype(&PQconsumeInput) consumeInput;
  decltype(&PQisBusy) isBusy;
  decltype(&PQgetResult) getResult;
  decltype(&PQresultStatus) resultStatus;
  decltype(&PQresultErrorField) resultErrorField;
  decltype(&PQresultErrorMessage) resultErrorMessage;
  decltype(&PQerrorMessage) errorMessage;
  decltype(&PQstatus) status;
  decltype(&PQsocket) socket;
  decltype(&PQclear) clear;
  decltype(&PQntuples) ntuples;
  decltype(&PQnfields) nfields;
  decltype(&PQfname) fname;
  decltype(&PQftype) ftype;
  decltype(&PQgetvalue) getvalue;
  decltype(&PQgetlength) getlength;
  decltype(&PQgetisnull) getisnull;
  decltype(&PQcmdTuples) cmdTuples;
  decltype(&PQunescapeBytea) unescapeBytea;
  decltype(&PQfreemem) freemem;
  decltype(&PQserverVersion) serverVersion;
  decltype(&PQparameterStatus) parameterStatus;
  decltype(&PQtransactionStatus) transactionStatus;
  // Pipelines (libpq 14 and later); null with an older library.
  decltype(&PQenterPipelineMode) enterPipelineMode;
  decltype(&PQexitPipelineMode) exitPipelineMode;
  decltype(&PQpipelineSync) pipelineSync;
  decltype(&PQsendPrepare) sendPrepare;
  decltype(&PQsendQueryPrepared) sendQueryPrepared;
};

// The functions of libpq, from the copy the PostgreSQL driver has loaded (the program does not link libpq,
// so a start on SQLite alone never loads it), or null when the library or one of them is missing.
const Libpq* LoadedLibpq() {
  static const Libpq* const pq = []() -> const Libpq* {
    static Libpq l;
    // Asked only once a driver handle is in hand, so the library is there; the reference taken here is
    // kept, so the functions stay valid however the driver is later released.
    LibraryFunctions get(dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD));
    get(l.sendQuery, "PQsendQuery");
    get(l.sendQueryParams, "PQsendQueryParams");
    get(l.setSingleRowMode, "PQsetSingleRowMode");
    get(l.setnonblocking, "PQsetnonblocking");
    get(l.flush, "PQflush");
    get(l.consumeInput, "PQconsumeInput");
    get(l.isBusy, "PQisBusy");
    get(l.getResult, "PQgetResult");
    get(l.resultStatus, "PQresultStatus");
    get(l.resultErrorField, "PQresultErrorField");
    get(l.resultErrorMessage, "PQresultErrorMessage");
    get(l.errorMessage, "PQerrorMessage");
    get(l.status, "PQstatus");
    get(l.socket, "PQsocket");
    get(l.clear, "PQclear");
    get(l.ntuples, "PQntuples");
    get(l.nfields, "PQnfields");
    get(l.fname, "PQfname");
    get(l.ftype, "PQftype");
    get(l.getvalue, "PQgetvalue");
    get(l.getlength, "PQgetlength");
    get(l.getisnull, "PQgetisnull");
    get(l.cmdTuples, "PQcmdTuples");
    get(l.unescapeBytea, "PQunescapeBytea");
    get(l.freemem, "PQfreemem");
    get(l.serverVersion, "PQserverVersion");
    get(l.parameterStatus, "PQparameterStatus");
    get(l.transactionStatus, "PQtransactionStatus");
    const bool required = get.all();
    get(l.enterPipelineMode, "PQenterPipelineMode");
    get(l.exitPipelineMode, "PQexitPipelineMode");
    get(l.pipelineSync, "PQpipelineSync");
    get(l.sendPrepare, "PQsendPrepare");
    get(l.sendQueryPrepared, "PQsendQueryPrepared");
    if (!get.all()) l.enterPipelineMode = nullptr;
    return required ? &l : nullptr;
  }();
  return pq;
}

// The statements a connection keeps prepared at most, and the name of one: its text's digest.
constexpr qsizetype kKeptPlans = 64;
QByteArray PlanName(const QByteArray& numbered) {
  return "vt_" + QCryptographicHash::hash(numbered, QCryptographicHash::Sha1).toHex().left(32);
}

// A kept statement the server could no longer run as prepared: a column it returns changed its type since
// it was prepared (0A000, "cached plan must not change result type"), or the session no longer holds it
// (26000). Nothing of it ran.
struct PlanLost {
  QString description;
};
bool LostPlan(const QString& sqlState) { return sqlState == u"0A000" || sqlState == u"26000"; }

// The libpq connection behind a driver, or null.
PGconn* PgConnection(const QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  QVariant handle = db.driver()->handle();
  // The driver names the handle's type after the struct behind libpq's PGconn.
  if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0) return nullptr;
  return *static_cast<PGconn* const*>(handle.data());
}

// The statement with its '?' placeholders numbered as the server wants them ($1, $2, ...); a '?' inside a
// quoted text, a quoted name or a comment stays.
QByteArray PgNumbered(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  int n = 0;
  QChar quote;
  bool lineComment = false, blockComment = false;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar ch = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (lineComment) {
      lineComment = ch != u'\n';
    } else if (blockComment) {
      if (ch == u'*' && next == u'/') {
        out += ch;
        out += next;
        ++i;
        blockComment = false;
        continue;
      }
    } else if (!quote.isNull()) {
      if (ch == quote) quote = QChar();
    } else if (ch == u'\'' || ch == u'"') {
      quote = ch;
    } else if (ch == u'-' && next == u'-') {
      lineComment = true;
    } else if (ch == u'/' && next == u'*') {
      blockComment = true;
    } else if (ch == u'?') {
      out += u'$' + QString::number(++n);
      continue;
    }
    out += ch;
  }
  return out.toUtf8();
}

// A bound value as the server reads it in text form, the way the driver wrote it into its statements.
QByteArray PgValueText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QByteArray: return "\\x" + static_cast<const QByteArray*>(v.constData())->toHex();
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return v.toTime().toString(u"hh:mm:ss.zzz").toLatin1();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::Double:
    case QMetaType::Float: return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return v.toString().toUtf8();
  }
}

// The type a column's values take, as the driver decodes the server's type numbers.
QMetaType::Type PgMetaType(Oid type) {
  switch (type) {
    case 16: return QMetaType::Bool;                                       // bool
    case 20: return QMetaType::LongLong;                                   // int8
    case 21: case 23: case 24: case 26: case 28: case 29: return QMetaType::Int;  // int2 int4 regproc oid xid cid
    case 700: case 701: case 1700: return QMetaType::Double;               // float4 float8 numeric
    case 702: case 703: case 1082: return QMetaType::QDate;                // abstime reltime date
    case 1083: case 1266: return QMetaType::QTime;                         // time timetz
    case 1114: case 1184: return QMetaType::QDateTime;                     // timestamp timestamptz
    case 17: return QMetaType::QByteArray;                                 // bytea
    default: return QMetaType::QString;
  }
}

// One value of a row into the recordset, as the driver reads it.
void AppendPgValue(const Libpq& pq, const PGresult* r, int row, int col, QMetaType::Type type, Recordset::Data& d) {
  if (pq.getisnull(r, row, col)) {
    d.AppendNull(quint16(type));
    return;
  }
  const char* v = pq.getvalue(r, row, col);
  const int len = pq.getlength(r, row, col);
  switch (type) {
    case QMetaType::QString: d.AppendUtf8(v, size_t(len)); return;
    case QMetaType::LongLong:
      // The driver hands back a value that is not negative as an unsigned one.
      if (v[0] == '-') d.AppendInt64(std::strtoll(v, nullptr, 10));
      else d.Append(QVariant(qulonglong(std::strtoull(v, nullptr, 10))));
      return;
    case QMetaType::Int: d.Append(QVariant(int(std::strtol(v, nullptr, 10)))); return;
    case QMetaType::Bool: d.Append(QVariant(v[0] == 't')); return;
    case QMetaType::Double: {
      bool ok = false;
      double x = QByteArrayView(v, len).toDouble(&ok);
      if (!ok) {
        if (qstricmp(v, "NaN") == 0) x = qQNaN();
        else if (qstricmp(v, "Infinity") == 0) x = qInf();
        else if (qstricmp(v, "-Infinity") == 0) x = -qInf();
        else return d.Append(QVariant());
      }
      d.AppendDouble(x);
      return;
    }
    case QMetaType::QDate: d.Append(QVariant(QDate::fromString(QString::fromLatin1(v, len), Qt::ISODate))); return;
    case QMetaType::QTime: d.Append(QVariant(QTime::fromString(QString::fromLatin1(v, len), Qt::ISODate))); return;
    case QMetaType::QDateTime: {
      QString t = QString::fromLatin1(v, len);
      t.replace(u' ', u'T');
      d.Append(QVariant(QDateTime::fromString(t, Qt::ISODate)));
      return;
    }
    case QMetaType::QByteArray: {
      size_t n = 0;
      unsigned char* b = pq.unescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
      d.Append(QVariant(QByteArray(reinterpret_cast<const char*>(b), qsizetype(n))));
      pq.freemem(b);
      return;
    }
    default: d.AppendUtf8(v, size_t(len));
  }
}

// The failure as the driver reports it: its own words, the server's message with its code, the code.
QSqlError PgError(const Libpq& pq, PGconn* pg, const PGresult* r) {
  QString message = QString::fromUtf8(r ? pq.resultErrorMessage(r) : pq.errorMessage(pg));
  QString code;
  if (const char* s = r ? pq.resultErrorField(r, PG_DIAG_SQLSTATE) : nullptr) code = QString::fromLatin1(s);
  if (!code.isEmpty()) message += "(" + code + ")";
  const bool broken = !r || pq.status(pg) == CONNECTION_BAD;
  return QSqlError(QStringLiteral("QPSQL: Unable to create query"), message,
                   broken ? QSqlError::ConnectionError : QSqlError::StatementError, code);
}

}  // namespace

bool IsPostgresAddress(const QString& address) {
  return address.startsWith(u"postgresql://") || address.startsWith(u"postgres://");
}

QString RepeatedOption(const QUrl& address) {
  QStringList seen;
  for (const auto& [key, value] : QUrlQuery(address).queryItems(QUrl::FullyDecoded)) {
    if (seen.contains(key)) return key;
    seen << key;
  }
  return {};
}

bool IsCertificateOption(const QString& key) {
  return key == u"sslrootcert" || key == u"sslcert" || key == u"sslkey" || key == u"sslcrl";
}

QString PostgresOptions(const QUrl& url, int connectSeconds, int statementSeconds) {
  static const QStringList kPassed = {"sslmode", "sslrootcert", "sslcert", "sslkey", "sslcrl", "connect_timeout",
                                      "application_name"};
  if (const QString twice = RepeatedOption(url); !twice.isEmpty())
    throw ConnectionLost("연결 옵션이 주소에 두 번 있습니다: " + text::Clipped(twice));
  QStringList options;
  bool timeout = false;
  for (const auto& [key, given] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
    if (!kPassed.contains(key)) throw ConnectionLost("알 수 없는 연결 옵션입니다: " + text::Clipped(key));
    // The driver joins options with ';', so a value cannot hold one.
    if (given.contains(';')) throw ConnectionLost("연결 옵션 값에 ';'를 쓸 수 없습니다: " + key);
    // A certificate named without its folder lies in the program folder, as the catalog files do, whatever
    // folder the program was started from.
    const bool file = IsCertificateOption(key) && !given.isEmpty();
    const QString value = file && QDir::isRelativePath(given) ? QDir(sys::ProgramFolder()).filePath(given) : given;
    // The driver goes on without a missing file where it can: without the revocation list a revoked
    // server certificate would pass, without the root one a server would go unchecked.
    const QString shown = text::Clipped(QDir::toNativeSeparators(value));
    if (file && !QFileInfo::exists(value)) throw ConnectionLost(QString("연결 옵션 %1 의 파일이 없습니다: %2").arg(key, shown));
    // Nor does it say when it cannot read a revocation list, or, asked only to prefer encryption, root
    // certificates.
    if (const QString fault = file ? CertificateFileFault(key, value) : QString(); !fault.isEmpty())
      throw ConnectionLost(QString("연결 옵션 %1 의 파일%2: %3").arg(key, fault, shown));
    QString quoted = value;
    quoted.replace('\\', "\\\\").replace('\'', "\\'");
    options << key + "='" + quoted + "'";
    timeout = timeout || key == "connect_timeout";
  }
  if (!timeout) options << QString("connect_timeout=%1").arg(std::max(2, connectSeconds));
  // Keepalives find a server host that went away while the connection was idle or waiting; the
  // user time-out one that stopped acknowledging what was sent.
  const int s = statementSeconds;
  options << "keepalives=1" << QString("keepalives_idle=%1").arg(std::max(1, s / 3))
          << QString("keepalives_interval=%1").arg(std::max(1, s / 6)) << "keepalives_count=3"
          << QString("tcp_user_timeout=%1").arg(s * 1000);
  return options.join(';');
}

bool PgPipelinesAvailable() {
  const Libpq* pq = LoadedLibpq();
  return pq && pq->enterPipelineMode;
}

QString PgServerTooOld(const QSqlDatabase& db) {
  // Servers from version 14 end a statement whose client went away (client_connection_check_interval):
  // on an older one a statement the client gave up on would run on, holding its locks.
  constexpr int kLowest = 140000;
  const Libpq* pq = LoadedLibpq();
  PGconn* pg = PgConnection(db);
  if (!pq || !pg) return {};
  const int version = pq->serverVersion(pg);
  if (version == 0 || version >= kLowest) return {};
  const char* text = pq->parameterStatus(pg, "server_version");
  const QString shown = text ? QString::fromUtf8(text).section(' ', 0, 0) : QString::number(version);
  return QString("데이터베이스 서버가 PostgreSQL %1입니다. 이 프로그램은 PostgreSQL %2 이상의 서버에서만 쓸 수 있습니다.")
      .arg(text::Clipped(shown))
      .arg(kLowest / 10000);
}

Connection::PgAnswer Connection::PgRun(const QString& sql, const QVariantList& params, PgRows rows,
                                      const QStringList& after, int toldFrom) {
  if (dropPlans_) DropPlans();
  try {
    return PgSend(sql, params, rows, after, toldFrom);
  } catch (const PlanLost& lost) {
    // A unit's transaction is spoiled by the failure: the unit as a whole is what can run again.
    if (!units_.empty()) throw Error(kErrDeadlock, lost.description);
    DropPlans();
    return PgSend(sql, params, rows, after, toldFrom);
  }
}

void Connection::DropPlans() {
  const Libpq* pq = LoadedLibpq();
  PGconn* pg = PgConnection(db_);
  // A transaction that failed refuses every statement, and one still open is the unit's own: neither is
  // spoiled by this. Nothing is kept meanwhile.
  if (lost_ || !pq || !pg || pq->transactionStatus(pg) != PQTRANS_IDLE) return;
  dropPlans_ = false;
  try {
    PgSend(QStringLiteral("DEALLOCATE ALL"), {}, PgRows::None, {}, std::numeric_limits<int>::max());
  } catch (const Error&) {
    if (lost_) throw;
    dropPlans_ = true;
  }
}

Connection::PgAnswer Connection::PgSend(const QString& sql, const QVariantList& params, PgRows rows,
                                       const QStringList& after, int toldFrom) {
  const Libpq* pq = LoadedLibpq();
  PGconn* pg = PgConnection(db_);
  if (lost_ || !pq || !pg) {
    lost_ = true;
    throw ConnectionLost(QStringLiteral("데이터베이스 연결이 끊어졌습니다."));
  }
  BusyScope busy;
  const auto silence = std::chrono::seconds(statementSeconds_ + kGraceSeconds);
  // When the server was last heard from (or the statement began); the program's own handling of the rows
  // in between is no silence of the server's.
  auto heard = Clock::now();
  const int fd = pq->socket(pg);
  // The server did not answer in time: the socket is cut, the connection opens again on the next
  // statement, and what the server held for it ends when it notices.
  const auto giveUp = [&] {
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    lost_ = true;
    throw Timeout(QString("데이터베이스가 %1초 안에 응답하지 않았습니다.").arg(statementSeconds_), statementSeconds_);
  };
  const auto waitFor = [&](short events) {
    if (!WaitForSocket(fd, events, heard + silence)) giveUp();
    heard = Clock::now();
  };
  const QByteArray numbered = params.isEmpty() && after.isEmpty() ? QByteArray() : PgNumbered(sql);
  // A statement kept prepared is named after its text; the first run prepares it in the same round trip.
  const QByteArray name = keepPlans_ && !params.isEmpty() && !dropPlans_ ? PlanName(numbered) : QByteArray();
  const bool keep = !name.isEmpty() && pq->enterPipelineMode && !unkeptOnce_.remove(name) &&
                    (prepared_.size() < kKeptPlans || prepared_.contains(name));
  const bool preparing = keep && !prepared_.contains(name);
  const int first = preparing ? 1 : 0;  // the statement's own answer comes after its preparation's
  if (toldFrom != std::numeric_limits<int>::max()) toldFrom += first;
  const bool pipeline = !after.isEmpty() || preparing;
  pq->setnonblocking(pg, 1);
  struct Mode {
    const Libpq* pq;
    PGconn* pg;
    bool pipeline;
    ~Mode() {
      if (pipeline) pq->exitPipelineMode(pg);
      pq->setnonblocking(pg, 0);
    }
  } mode{pq, pg, false};
  if (pipeline) {
    if (!pq->enterPipelineMode || !pq->enterPipelineMode(pg)) Fail(PgError(*pq, pg, nullptr));
    mode.pipeline = true;
  }
  std::vector<QByteArray> texts(size_t(params.size()));
  std::vector<const char*> values(size_t(params.size()), nullptr);
  for (qsizetype i = 0; i < params.size(); ++i) {
    if (BindsNull(params[i])) continue;
    texts[size_t(i)] = PgValueText(params[i]);
    values[size_t(i)] = texts[size_t(i)].constData();
  }
  // A statement without values goes as plain text, as the driver sent it (DDL, several statements),
  // unless it is part of a pipeline; one with values goes with them, the types left to the server, which
  // reads them from where each value stands.
  int sent = 0;
  if (preparing) sent = pq->sendPrepare(pg, name.constData(), numbered.constData(), int(params.size()), nullptr);
  if (keep && (sent || !preparing))
    sent = pq->sendQueryPrepared(pg, name.constData(), int(params.size()), values.data(), nullptr, nullptr, 0);
  else if (!keep)
    sent = params.isEmpty() && !pipeline ? pq->sendQuery(pg, sql.toUtf8().constData())
                                         : pq->sendQueryParams(pg, numbered.constData(), int(params.size()), nullptr,
                                                               values.data(), nullptr, nullptr, 0);
  for (const QString& next : after)
    sent = sent && pq->sendQueryParams(pg, next.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
  if (sent && pipeline) sent = pq->pipelineSync(pg);
  if (!sent) Fail(PgError(*pq, pg, nullptr));
  // Rows come one at a time and go straight into the recordset, as the driver read them.
  if (rows == PgRows::OneByOne && !pipeline) pq->setSingleRowMode(pg);
  for (int f; (f = pq->flush(pg)) != 0;) {
    if (f < 0) Fail(PgError(*pq, pg, nullptr));
    waitFor(POLLIN | POLLOUT);
    if (!pq->consumeInput(pg)) Fail(PgError(*pq, pg, nullptr));
  }
  PgAnswer answer;
  PGresult* failure = nullptr;
  std::vector<QMetaType::Type> types;
  bool inSet = false;  // rows of a result set are coming one at a time
  // A pipeline answers each statement with its results and an end, then the sync; only the first
  // statement's rows are kept. The statements answered whole so far, and the one that failed.
  int answered = 0, failedAt = 0;
  for (;;) {
    for (bool first = true; pq->isBusy(pg); first = false) {
      // The rows taken out since the last wait were the program's time, not the server's silence.
      if (first) heard = Clock::now();
      waitFor(POLLIN);
      if (!pq->consumeInput(pg)) break;  // the next result tells what failed
    }
    PGresult* r = pq->getResult(pg);
    if (!r) {
      if (pipeline && pq->status(pg) != CONNECTION_BAD) {
        ++answered;
        continue;
      }
      break;
    }
    const ExecStatusType status = pq->resultStatus(r);
    if (status == PGRES_PIPELINE_SYNC) {
      pq->clear(r);
      break;
    }
    const bool kept = !pipeline || answered == first;
    if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
      if (kept && !inSet && rows != PgRows::None) {
        // A new result set: the last one of the text is the one kept, as the driver kept it.
        const int cols = pq->nfields(r);
        answer.names.clear();
        types.clear();
        for (int i = 0; i < cols; ++i) {
          answer.names << QString::fromUtf8(pq->fname(r, i));
          types.push_back(PgMetaType(pq->ftype(r, i)));
        }
        answer.rows = std::make_shared<Recordset::Data>();
        answer.rows->cols = cols;
      }
      if (kept && answer.rows)
        for (int row = 0, n = pq->ntuples(r); row < n; ++row)
          for (int i = 0; i < answer.rows->cols; ++i) AppendPgValue(*pq, r, row, i, types[size_t(i)], *answer.rows);
      inSet = status == PGRES_SINGLE_TUPLE;
      if (kept && status == PGRES_TUPLES_OK) answer.affected = std::atoi(pq->cmdTuples(r));
      if (!pipeline && status == PGRES_TUPLES_OK) ++answered;
    } else if (status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) {
      if (kept) answer.affected = std::atoi(pq->cmdTuples(r));
      if (!pipeline) ++answered;
    } else if (status == PGRES_PIPELINE_ABORTED) {
      // skipped after the failure kept below
    } else if (!failure) {
      failure = r;  // kept until the connection is ready for the next statement
      failedAt = answered;
      continue;
    }
    pq->clear(r);
  }
  // Prepared unless its preparation failed (the statement's own failure then, told below).
  if (preparing && pq->status(pg) != CONNECTION_BAD && !(failure && failedAt == 0)) prepared_.insert(name);
  if (failure) {
    const QSqlError e = PgError(*pq, pg, failure);
    pq->clear(failure);
    if (keep && !preparing && failedAt == 0 && pq->status(pg) != CONNECTION_BAD && LostPlan(e.nativeErrorCode())) {
      // After a schema change every kept statement may be stale: all are forgotten, and the session lets
      // go of them before any is prepared again.
      prepared_.clear();
      dropPlans_ = true;
      unkeptOnce_.insert(name);
      throw PlanLost{e.databaseText().trimmed()};
    }
    if (failedAt < toldFrom || pq->status(pg) == CONNECTION_BAD) Fail(e);
    answer.failedLater = e.databaseText().trimmed();
  }
  if (pq->status(pg) == CONNECTION_BAD) Fail(PgError(*pq, pg, nullptr));
  if (answer.rows) answer.rows->Finish(answer.names);
  return answer;
}

}  // namespace db
