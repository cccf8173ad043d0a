#pragma once
// A login of one test's own on a PostgreSQL server, with the rights on a database that the program's
// provisioning gives its logins, for the tests of what a login that is no administrator may do. The
// login goes with the object: its sessions are waited out, what it holds in each database is dropped,
// then the login.
#include <QString>
#include <QStringList>

namespace testing_support {

class OwnLogin {
 public:
  // adminUri: an administrator's address on the server (its database does not matter).
  explicit OwnLogin(const QString& adminUri);
  ~OwnLogin();
  OwnLogin(const OwnLogin&) = delete;
  OwnLogin& operator=(const OwnLogin&) = delete;

  const QString& name() const { return name_; }
  // Gives the login what the program's logins have on the database of the address: to connect, to make
  // temporary objects, and to read and write the rows of its tables.
  void Grant(const QString& databaseUri);
  // The address of the same database as this login.
  QString As(const QString& databaseUri) const;

 private:
  QString admin_;
  QString name_;
  QStringList granted_;
};

// An administrator's hardening of one database: no login but the administrators may write a message to
// the server's log (pg_logical_emit_message).
void RevokeLogMessages(const QString& databaseUri);
// The statements that take that right from PUBLIC (or give it back), one for each signature the server
// gives the function: version 17 added an argument, and a REVOKE naming a signature the server lacks fails.
QStringList LogMessageRights(const QString& databaseUri, bool give);

}  // namespace testing_support
