#pragma once
// Opening the catalogs, and the error rule that the database procedures of every screen carry.
#include <QString>
#include <functional>

#include "platform/db/Db.h"

// Opens the central and virtual-account catalogs again (the company database is left alone) and
// renews the shared recordsets. counter: pass a variable holding 0; after three failed attempts it is 3
// and gConnected stays false.
void ReconnectDatabase(short& counter);

// Releases every connection of the shared state and closes any other still open: the program's end
// calls it while Qt's SQL layer is still there.
void CloseDatabases();

// Called by the error rule right after a reconnect; it has nothing to do.
void DatabaseErrorHook(short code, const QString& text);

// A file of Setting.ini [데이타] (파일위치, 우편번호); a value beginning with "." is taken from the program folder.
QString LocalDataFile(const QString& key);

// Puts the local database file of [데이타] 파일위치 in the company database's place (a restored backup)
// and opens the [데이타] 우편번호 file beside it. gConnected tells the outcome.
void OpenLocalDatabase();

// Where the catalogs are: "sqlite:<file>" or a PostgreSQL URI, from Setting.ini [서버].
struct CatalogLocation {
  QString description;
  QString user;
  QString password;
  QString name;  // how messages name the catalog
};
CatalogLocation CentralCatalog();
CatalogLocation VacsCatalog();
// The catalog's place as messages show it: the file, or the server and database without a password.
QString ShownLocation(const QString& description);

// Opens a catalog that must already be there: an embedded file that is missing, empty or holds no
// tables is refused (db::ConnectionLost naming it) instead of being created.
db::ConnectionPtr OpenExistingCatalog(const CatalogLocation& where);
// A connection that has just brought a catalog up to date at the start, kept for the next
// ReconnectDatabase to use rather than open the same file again; that call drops what it does not use.
void KeepPreparedConnection(const CatalogLocation& where, db::ConnectionPtr c);

// Why the last attempt of ReconnectDatabase failed: the catalog and the engine's reason.
struct ConnectFailure {
  QString catalog;   // e.g. "중앙 카탈로그(VEROTAN)"
  QString location;  // ShownLocation of its description
  QString reason;
  bool timedOut = false;
};
ConnectFailure LastConnectFailure();
// "중앙 카탈로그(VEROTAN) <location>" CR LF the reason.
QString ConnectFailureText(const ConnectFailure& f);
// The message when the catalogs cannot be opened: the two lines, then the catalog and the reason.
QString CannotConnectMessage();

// The time-outs of [서버] DB접속제한시간 and DB응답제한시간 (seconds) for the connections opened from now
// on, the busy cursor while the program waits on a database, and the message after an action whose save
// the server could not confirm on its disk (db::SetNotOnDiskHook).
void ApplyDatabaseSettings();
// A [서버] setting, or its default when Setting.ini has none.
QString ServerSetting(const QString& key);
// The built-in default of a [서버] setting.
QString DefaultServerSetting(const QString& key);
// A sqlite description whose file is relative is taken inside the program folder.
QString ResolveDescription(const QString& description);

// Brings one catalog ("central", "company" or "vacs") to the program's schema steps (db::ApplySchemaFolder):
// an empty one gets every table, view and index; an older one the steps it lacks; running it again
// changes nothing. Throws db::SchemaError when a step fails, and db::SchemaTooNew (having written
// nothing) for a catalog of a newer program.
void CreateCatalog(db::Connection& c, const QString& catalog);
// The steps of a catalog made before the catalogs recorded their steps.
QList<int> BaselineSteps(const QString& catalog);

// A new embedded catalog file, opened and brought to the program's steps. It is made to be put in place
// as a whole afterwards (the caller syncs and renames it), so its transactions neither journal to disk
// nor wait for it. With a prepared template its bytes start the file and only the steps the template
// lacks run; without one every step runs, as verotan-catalog-templates does to make the templates.
db::ConnectionPtr OpenNewCatalogFile(const QString& file, const QString& catalog, const QByteArray& prepared = {},
                                     const QString& user = {}, const QString& password = {});
// The catalog file the build prepared with OpenNewCatalogFile (the catalog_templates library); empty when
// the program carries none.
QByteArray CatalogTemplate(const QString& catalog);

// How many connection attempts ReconnectDatabase has made in this run (for the start-up report).
int ReconnectAttempts();

// ---- the database error rule ----
//
// A database procedure runs its body through RunWithErrorRule:
// - a broken connection or a time-out (E_FAIL) reopens the central and virtual-account catalogs, tells
//   the user that the action was not done (and why, when the catalogs stay unreachable, or the company
//   database cannot be opened again) and leaves the procedure; the connection that broke opens again on
//   its next statement. A time-out that broke no connection (another program's lock, or a time limit of
//   the server's own, told as such) reopens nothing;
// - a unit of work the server undid to break a deadlock with another workstation says so
//   (ConcurrentWorkMessage) and leaves the procedure, without reopening anything;
// - the resumable errors (still connecting, object closed, object open, item not found) leave only the
//   statement wrapped in ResumeNext; the platform reads a missing field or a closed recordset as empty,
//   so a procedure meets them rarely;
// - any other error shows "에러번호 : n" CR LF "에러내용 : text" and leaves the procedure.
// Nothing already written is undone. The rule is not armed while gNoErrorTrap is set (unless the
// procedure arms it always): the error then goes to the caller.
enum class ErrorTrap { UnlessSwitchedOff, Always };

bool IsResumableError(long number);
// Runs a procedure; true when it ran to its end.
bool RunWithErrorRule(const std::function<void()>& procedure, ErrorTrap trap = ErrorTrap::UnlessSwitchedOff);
// The same for a procedure with a result: the default value when it was left through the rule.
template <class R>
R RunWithErrorRule(const std::function<R()>& procedure, R defaultResult,
                   ErrorTrap trap = ErrorTrap::UnlessSwitchedOff) {
  R result = defaultResult;
  if (!RunWithErrorRule([&] { result = procedure(); }, trap)) return defaultResult;
  return result;
}
// One statement whose resumable error lets the procedure go on with the next one.
// Inside a transaction the statement runs under its own savepoint, so a resumed error leaves the
// transaction usable on both engines.
template <class F>
void ResumeNext(F&& statement) {
  try {
    db::ResumableStatements savepoints;
    statement();
  } catch (const db::Error& e) {
    if (!IsResumableError(e.number())) throw;
  }
}
// The rule's message after a broken connection or a time-out (timeoutSeconds > 0), once the catalogs
// were reopened or not (gConnected).
QString LostConnectionMessage(int timeoutSeconds);
// The rule's message after the server ended a statement by a limit of its own (db::ServerTimeLimit), or
// the one of the catalogs that cannot be opened (gConnected false).
QString ServerTimeLimitMessage();
// A company database that cannot be opened, as sign-in and the rule tell it: its place and the reason.
QString CompanyDatabaseMessage(const QString& description, const QString& reason);
// A catalog whose login may not take the steps this version needs (db::SchemaNeedsAdministrator): what
// the administrator runs on its server first, and what the user does then (again: "다시 로그인하십시오").
// catalog names it as messages do, reason is the database layer's text.
QString CatalogUpdateNeededMessage(const QString& catalog, const QString& description, const QString& reason,
                                   const QString& again);
// The verotan-admin command that brings the catalogs of the server of `description` to this version.
QString CatalogUpdateCommand(const QString& description);
// The rule's message after another workstation's save made the server undo this action.
QString ConcurrentWorkMessage();
// The text of the rule's message box for an error.
QString ErrorRuleMessage(long number, const QString& description);
