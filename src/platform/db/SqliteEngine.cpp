// The embedded engine straight on libsqlite3: statements kept prepared, values bound as the driver binds
// them, and rows read into the recordset as they come.
#include <QSqlDriver>

#include <sqlite3.h>

#include "platform/db/Internal.h"
#include "platform/db/RecordStore.h"

namespace db {

sqlite3* SqliteHandle(const QSqlDatabase& db) {
  if (!db.driver()) return nullptr;
  const QVariant h = db.driver()->handle();
  if (qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.data());
}

namespace {

// The failure as the SQLite driver reports it: its own words, the engine's message and the result code.
QSqlError SqliteError(sqlite3* h, const char* what, QSqlError::ErrorType type, int code) {
  return QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(h)), type, QString::number(code));
}

// Binds the values as the SQLite driver does; the result code of the first that fails, or SQLITE_OK.
int SqliteBind(sqlite3_stmt* st, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    int res = SQLITE_OK;
    if (BindsNull(v)) {
      res = sqlite3_bind_null(st, i + 1);
    } else {
      switch (v.typeId()) {
        case QMetaType::QByteArray: {
          const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
          res = sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::Int:
        case QMetaType::Bool: res = sqlite3_bind_int(st, i + 1, v.toInt()); break;
        case QMetaType::Double: res = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
        case QMetaType::UInt:
        case QMetaType::LongLong: res = sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
        default: {
          const QString t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                            : v.typeId() == QMetaType::QTime   ? v.toTime().toString(u"hh:mm:ss.zzz")
                                                               : v.toString();
          res = sqlite3_bind_text16(st, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
        }
      }
    }
    if (res != SQLITE_OK) return res;
  }
  return SQLITE_OK;
}

// The statements with values a connection keeps prepared; past this many they are prepared afresh.
constexpr qsizetype kKeptStatements = 200;

}  // namespace

void Connection::ForgetStatements() {
  for (sqlite3_stmt* st : std::as_const(statements_)) sqlite3_finalize(st);
  statements_.clear();
}

// The embedded engine's statements run straight on libsqlite3. One with values is prepared once and kept
// for the next call of the same text (the engine prepares it again by itself when the schema changes);
// its rows are read into the recordset as they come: each text copied once, as UTF-8, each number kept
// as it is (the driver would make a QVariant of every value and a UTF-16 copy of every text first).
// Names, types, NULLs and failures are those the driver gives.
int Connection::SqliteRun(const QString& sql, const QVariantList& params, Recordset* rows) {
  sqlite3* h = SqliteHandle(db_);
  if (!h) throw Error(kErrObjectClosed, "연결이 닫혀 있습니다.");
  BusyScope busy;
  sqlite3_stmt* st = params.isEmpty() ? nullptr : statements_.value(sql);
  bool kept = st != nullptr;
  if (!st) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int res = sqlite3_prepare_v3(h, text.constData(), int(text.size()) + 1,
                                       params.isEmpty() ? 0 : SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (res != SQLITE_OK) {
      sqlite3_finalize(st);
      Fail(SqliteError(h, "Unable to execute statement", QSqlError::StatementError, res));
    }
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty()) {
      sqlite3_finalize(st);
      Fail(SqliteError(h, "Unable to execute multiple statements at a time", QSqlError::StatementError, SQLITE_MISUSE));
    }
    if (!st) {
      // Only a comment or white space: no statement, no rows.
      if (rows) {
        auto data = std::make_shared<Recordset::Data>();
        data->Finish({});
        *rows = Recordset(QStringList(), std::move(data));
      }
      return 0;
    }
    if (!params.isEmpty()) {
      if (statements_.size() >= kKeptStatements) ForgetStatements();
      statements_.insert(sql, st);
      kept = true;
    }
  }
  // However the statement ends, it is left reset (kept) or finalised, holding no lock.
  struct Done {
    sqlite3_stmt* st;
    bool kept;
    ~Done() {
      if (!kept) {
        sqlite3_finalize(st);
        return;
      }
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  } done{st, kept};
  if (sqlite3_bind_parameter_count(st) != params.size())
    Fail(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
  int res = SqliteBind(st, params);
  if (res != SQLITE_OK) Fail(SqliteError(h, "Unable to bind parameters", QSqlError::StatementError, res));
  int cols = 0;
  QStringList names;
  std::shared_ptr<Recordset::Data> data;
  for (;;) {
    res = sqlite3_step(st);
    if (res != SQLITE_DONE && res != SQLITE_ROW) {
      if (res == SQLITE_ERROR) res = sqlite3_reset(st);
      Fail(SqliteError(h, "Unable to fetch row", QSqlError::ConnectionError, res));
    }
    // The columns are known once the first step has run: a kept statement is prepared again there when
    // the schema changed since.
    if (rows && !data) {
      cols = sqlite3_column_count(st);
      for (int i = 0; i < cols; ++i) names << QString::fromUtf8(sqlite3_column_name(st, i)).remove(u'"');
      data = std::make_shared<Recordset::Data>();
      data->cols = cols;
    }
    if (res == SQLITE_DONE) break;
    if (!data) continue;
    for (int i = 0; i < cols; ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: data->AppendInt64(sqlite3_column_int64(st, i)); break;
        case SQLITE_FLOAT: data->AppendDouble(sqlite3_column_double(st, i)); break;
        case SQLITE_NULL: data->AppendNull(quint16(QMetaType::QString)); break;
        case SQLITE_BLOB: {
          const void* p = sqlite3_column_blob(st, i);
          data->AppendOther(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, i)));
          break;
        }
        default: {
          const unsigned char* t = sqlite3_column_text(st, i);
          data->AppendUtf8(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, i)));
        }
      }
    }
  }
  if (data) {
    data->Finish(names);
    *rows = Recordset(std::move(names), std::move(data));
  }
  return sqlite3_changes(h);
}

}  // namespace db
