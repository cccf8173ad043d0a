#pragma once
// What the files of the database layer share and its callers never see: the busy and statement reports
// that every statement makes, and what each engine's file lends the connection and the units of work.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <QTime>
#include <chrono>
#include <functional>

#include <dlfcn.h>

#include "platform/db/Db.h"

class QUrl;
struct sqlite3;

namespace db {

// ---- the busy and statement hooks (set in Watchdog.cpp); inline, as every statement passes them ----

// Heap objects that are never destroyed: they must outlive every static that may close a connection.
inline std::function<void(bool)>& BusyHook() {
  static auto* h = new std::function<void(bool)>;
  return *h;
}

inline int gBusyDepth = 0;

inline std::function<void(const QString&)>& StatementHook() {
  static auto* h = new std::function<void(const QString&)>;
  return *h;
}

inline std::function<void(const QString&)>& NotOnDiskHook() {
  static auto* h = new std::function<void(const QString&)>;
  return *h;
}

// The statements the hook itself runs are not reported to it again.
inline void BeforeStatement(const QString& sql) {
  thread_local bool inHook = false;
  if (inHook || !StatementHook()) return;
  QScopedValueRollback<bool> guard(inHook, true);
  StatementHook()(sql);
}

inline bool OnApplicationThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

// Reports the outermost wait of the application's thread on a database to the busy hook.
class BusyScope {
 public:
  BusyScope() : reported_(OnApplicationThread()) {
    if (reported_ && gBusyDepth++ == 0 && BusyHook()) BusyHook()(true);
  }
  ~BusyScope() {
    if (reported_ && --gBusyDepth == 0 && BusyHook()) BusyHook()(false);
  }

 private:
  bool reported_;
};

// ---- libraries the driver loads ----

// Takes functions from a library that a driver loads (libpq, OpenSSL's libcrypto) rather than linking it,
// so that a start on SQLite alone never loads it: each call fills a function pointer by name; all() is false
// once the library or one of the functions was missing.
class LibraryFunctions {
 public:
  explicit LibraryFunctions(void* library) : library_(library) {}
  template <class F>
  void operator()(F& function, const char* name) {
    function = library_ ? reinterpret_cast<F>(dlsym(library_, name)) : nullptr;
    all_ = all_ && function;
  }
  bool all() const { return all_; }

 private:
  void* library_;
  bool all_ = true;
};

// ---- the watchdog (Watchdog.cpp) ----

using Clock = std::chrono::steady_clock;
// Waits until the socket can be used; false once the deadline has passed.
bool WaitForSocket(int fd, short events, Clock::time_point deadline);

// ---- failures (Errors.cpp) ----

// A wait of the program's that ran out: a lock held too long (SQLite busy or locked, PostgreSQL's
// lock_timeout the program sets), or a connection that could not be made in time.
bool LooksLikeTimeout(Engine engine, const QSqlError& e);
// A connection that could not be opened, told by why.
[[noreturn]] void ThrowOpenFailure(Engine engine, const QSqlError& e, int connectSeconds);

// ---- both engines ----

// A bound value is NULL as the drivers count it: no value, or a null text, date or byte array.
inline bool BindsNull(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    default: return false;
  }
}

// ---- PostgreSQL (PostgresEngine.cpp) ----

// The libpq options of a PostgreSQL address ("?sslmode=require&..."), for the driver; an option we do
// not pass on, or one named twice, is refused by name rather than silently dropped. Certificate files
// given without a folder are those of the program folder; a file that is not there, or a revocation list
// or root certificate file the driver cannot read (CertificateFileFault), is refused by name.
QString PostgresOptions(const QUrl& url, int connectSeconds, int statementSeconds);
// What keeps the driver from reading a certificate option's file as it must, as the end of a sentence
// about the file ("에 인증서가 없습니다"), or "": the revocation list (sslcrl) and the root certificates
// (sslrootcert) must be there in PEM form. The other options' files are not looked into.
QString CertificateFileFault(const QString& key, const QString& file);
// Why the server of an open connection is too old for the program (its version and the lowest one it
// needs), or empty text.
QString PgServerTooOld(const QSqlDatabase& db);
// True when the loaded libpq sends pipelines (libpq 14 and later).
bool PgPipelinesAvailable();

// ---- SQLite (SqliteEngine.cpp) ----

// The engine's handle behind a driver, or null.
sqlite3* SqliteHandle(const QSqlDatabase& db);

// ---- units of work (Transaction.cpp) ----

// How many ResumableStatements live on this thread.
extern thread_local constinit int gResumable;

}  // namespace db
