#pragma once
// A PostgreSQL server of one test's own, for the tests that stop, freeze or restart the server: the
// shared server of scripts/test serves other tests at the same time and is never touched that way.
// Made like scripts/with-postgres makes that one (as the postgres user when run as root, 127.0.0.1, a
// reserved port, the same major's binaries); the server goes with the object, and its port stays its own
// while it is stopped, so that no other test's server is met there.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/Ports.h"

namespace testing_support {

class OwnPostgres {
 public:
  // With tls the server also offers TLS (a self-signed certificate made for it); it takes plain
  // connections all the same.
  explicit OwnPostgres(bool tls = false);
  // settings: server settings beyond the usual ones ("max_connections=4").
  explicit OwnPostgres(const QStringList& settings, bool tls = false);
  ~OwnPostgres();
  OwnPostgres(const OwnPostgres&) = delete;
  OwnPostgres& operator=(const OwnPostgres&) = delete;

  // Whether the server binaries are there (Debian's, or those VEROTAN_TEST_PG_BIN names, which must be);
  // a test skips without them.
  static bool Installed();
  // False when the binaries are missing or the server did not start (within a minute); Failure() says
  // why, and what the last Start or Stop that failed said.
  bool Running() const { return running_; }
  const QString& Failure() const { return failure_; }
  // The administrator's address of one database ("postgres" for the server's own).
  QString Uri(const QString& database = QStringLiteral("postgres")) const;
  // The certificate a server with tls shows: self-signed for 127.0.0.1, so it is also the root to check it by.
  QString Certificate() const { return dir_.filePath("data/server.crt"); }
  // A list of revoked certificates for a server with tls, issued by its certificate and revoking none, or
  // that certificate itself; its path, or "" when it could not be made.
  QString RevocationList(bool revokingItsOwn = false);
  // A new empty database; its address.
  QString Create(const QString& name);
  // Stops the server ("immediate" cuts every session as a crash would; "fast" ends them in order).
  bool Stop(const QString& mode = QStringLiteral("fast"));
  bool Start();
  // The server's main process (for freezing it with SIGSTOP), or 0.
  qint64 ServerPid() const;

 private:
  bool Ctl(const QStringList& args);
  QTemporaryDir dir_;
  QStringList settings_;
  ReservedPort port_;
  bool tls_ = false;
  bool running_ = false;
  QString failure_;
};

}  // namespace testing_support
