#include "support/OwnPostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

#include "platform/db/Db.h"

namespace testing_support {
namespace {

// The server binaries: those of the major the test program's shared server runs (scripts/test names
// their folder for each major it tests), else Debian's.
QString Bin() {
  const QString given = qEnvironmentVariable("VEROTAN_TEST_PG_BIN");
  return given.isEmpty() ? QStringLiteral("/usr/lib/postgresql/15/bin/") : QDir(given).absolutePath() + '/';
}

// How long pg_ctl waits for the server to start or stop: a busy machine may take its time.
constexpr int kServerSeconds = 60;

// initdb and the server refuse to run as root: they run as the postgres user then. A step that fails
// leaves what it said in `failure`.
bool RunAsServerUser(const QString& program, const QStringList& args, QString* failure) {
  const QString path = program.startsWith('/') ? program : Bin() + program;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (::geteuid() == 0)
    p.start(QStringLiteral("runuser"), QStringList{"-u", "postgres", "--", path} + args);
  else
    p.start(path, args);
  // Beyond pg_ctl's own wait, so that pg_ctl is the one to say the server did not come up.
  const int limitMs = 2 * kServerSeconds * 1000;
  if (!p.waitForFinished(limitMs)) {
    p.kill();
    p.waitForFinished();
    *failure = QString("%1 did not finish within %2 s").arg(program).arg(limitMs / 1000);
    return false;
  }
  if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
  *failure = QString("%1 %2 failed: %3").arg(program, args.join(' '), QString::fromLocal8Bit(p.readAll()).trimmed());
  return false;
}

}  // namespace

OwnPostgres::OwnPostgres(bool tls) : OwnPostgres(QStringList{}, tls) {}

// A folder that was named must hold them: its tests fail rather than skip.
bool OwnPostgres::Installed() { return qEnvironmentVariableIsSet("VEROTAN_TEST_PG_BIN") || QFile::exists(Bin() + "initdb"); }

OwnPostgres::OwnPostgres(const QStringList& settings, bool tls) : settings_(settings), tls_(tls) {
  if (!Installed()) return;
  if (!QFile::exists(Bin() + "initdb")) {
    failure_ = "no PostgreSQL server binaries in " + Bin();
    return;
  }
  if (!dir_.isValid()) {
    failure_ = "no temporary folder for the server: " + dir_.errorString();
    return;
  }
  const QString data = dir_.filePath("data"), sock = dir_.filePath("sock");
  QDir().mkpath(sock);
  if (::geteuid() == 0) {
    QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) | QFile::ReadOther | QFile::ExeOther);
    QProcess::execute("chown", {"-R", "postgres:postgres", dir_.path()});
  }
  if (port_.port() == 0) {
    failure_ = "no port for the server: none outside the system's own range could be reserved";
    return;
  }
  if (!RunAsServerUser("initdb", {"-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--locale=C.UTF-8"},
                       &failure_))
    return;
  // The server reads server.crt and server.key from its data folder; the key must be its own alone.
  if (tls_ && !RunAsServerUser("/usr/bin/openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                                     "/CN=127.0.0.1", "-keyout", data + "/server.key", "-out",
                                                     data + "/server.crt"},
                                    &failure_))
    return;
  if (tls_) QFile::setPermissions(data + "/server.key", QFile::ReadOwner | QFile::WriteOwner);
  // The port is the suite's own, but a program outside it may listen there: then another port.
  for (int tries = 0; !(running_ = Start()) && failure_.contains("Address already in use") && tries < 5; ++tries)
    port_.Next();
}

OwnPostgres::~OwnPostgres() {
  if (QFile::exists(dir_.filePath("data/postmaster.pid"))) Stop("immediate");
}

bool OwnPostgres::Ctl(const QStringList& args) {
  failure_.clear();
  if (RunAsServerUser("pg_ctl", QStringList{"-D", dir_.filePath("data"), "-t", QString::number(kServerSeconds)} + args,
                      &failure_))
    return true;
  QFile log(dir_.filePath("server.log"));
  if (log.open(QIODevice::ReadOnly)) failure_ += "\nserver log:\n" + QString::fromLocal8Bit(log.readAll().right(4000));
  return false;
}

bool OwnPostgres::Start() {
  QString options =
      QString("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off -c synchronous_commit=off -c ssl=%3")
          .arg(port_.port())
          .arg(dir_.filePath("sock"))
          .arg(tls_ ? "on" : "off");
  for (const QString& s : settings_) options += " -c " + s;
  return Ctl({"-l", dir_.filePath("server.log"), "-w", "-o", options, "start"});
}

bool OwnPostgres::Stop(const QString& mode) { return Ctl({"-m", mode, "-w", "stop"}); }

qint64 OwnPostgres::ServerPid() const {
  QFile f(dir_.filePath("data/postmaster.pid"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readLine().trimmed().toLongLong();
}

QString OwnPostgres::RevocationList(bool revokingItsOwn) {
  const QString name = revokingItsOwn ? "revoked-own" : "revoked";
  const QString out = dir_.filePath(name + ".crl");
  QFile index(dir_.filePath(name + ".txt")), config(dir_.filePath(name + ".cnf"));
  if (!index.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly)) return {};
  config.write("[ca]\ndefault_ca = own\n[own]\ndatabase = " + index.fileName().toUtf8() +
               "\ndefault_md = sha256\ndefault_crl_days = 2\n");
  index.close();
  config.close();
  // The server's key is readable by its user alone.
  const QString openssl = QStringLiteral("/usr/bin/openssl");
  const QStringList ca = {"ca", "-config", config.fileName(), "-keyfile", dir_.filePath("data/server.key"), "-cert",
                          Certificate()};
  if (revokingItsOwn && !RunAsServerUser(openssl, ca + QStringList{"-revoke", Certificate()}, &failure_)) return {};
  if (!RunAsServerUser(openssl, ca + QStringList{"-gencrl", "-out", out}, &failure_)) return {};
  return out;
}

QString OwnPostgres::Uri(const QString& database) const {
  return QString("postgresql://postgres@127.0.0.1:%1/%2").arg(port_.port()).arg(database);
}

QString OwnPostgres::Create(const QString& name) {
  db::Connection::Open(Uri())->Execute("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
  return Uri(name);
}

}  // namespace testing_support
