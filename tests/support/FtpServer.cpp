#include "support/FtpServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace testing_support {

int UnusedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  return port;
}

namespace {

// pyftpdlib's server with the behaviours of FtpServer::Behaviour.
const char kServer[] = R"(
import errno, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
root, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
limit, cut, refuse = int(sys.argv[5]), int(sys.argv[6]), sys.argv[7] == '1'
exit_after, perm = int(sys.argv[8]), sys.argv[9]
busy, refused = [int(sys.argv[10])], set(c for c in sys.argv[11].split(',') if c)
renames = [0]
class Data(ThrottledDTPHandler):
    read_limit = limit
    def handle_read(self):
        super().handle_read()
        if cut and self.receive and self.tot_bytes_received >= cut and self.cmd_channel:
            self.cmd_channel.close()
    handle_read_event = handle_read
class Files(AbstractedFS):
    def rename(self, src, dst):
        if refuse and os.path.exists(dst):
            raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
        done = super().rename(src, dst)
        renames[0] += 1
        if exit_after and renames[0] >= exit_after:
            os._exit(0)
        return done
class Handler(FTPHandler):
    def process_command(self, cmd, *args, **kwargs):
        if cmd in refused:
            self.respond('502 Command not implemented.')
        elif cmd == 'RNFR' and busy[0] > 0:
            busy[0] -= 1
            self.respond('450 File busy.')
        else:
            super().process_command(cmd, *args, **kwargs)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm=perm)
Handler.authorizer, Handler.dtp_handler, Handler.abstracted_fs = authorizer, Data, Files
FTPServer(('127.0.0.1', port), Handler).serve_forever()
)";

// Fatal, so that the test stops there even where its set-up goes on to skip when no server is installed.
void Fail(const QString& why) { GTEST_FAIL() << why.toStdString(); }

// Debian's interpreter, which has the package, whatever else stands first on the PATH.
QString Python() { return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

}  // namespace

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password)
    : FtpServer(root, user, password, Behaviour{}) {}

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password, const Behaviour& behaviour) {
  // A port found free may be taken by another program before the server listens on it: a server that ends
  // at once gets another port.
  QString ended;
  for (int attempt = 0; attempt < 3; ++attempt) {
    port = UnusedPort();
    process.start(Python(), {"-c", kServer, root, QString::number(port), user, password,
                             QString::number(behaviour.readBytesPerSecond),
                             QString::number(behaviour.closeSessionAfter), behaviour.refuseRenameOntoFile ? "1" : "0",
                             QString::number(behaviour.exitAfterRenames), behaviour.permissions,
                             QString::number(behaviour.busyRenames), behaviour.refusedCommands.join(',')});
    switch (WaitUntilUp(&ended)) {
      case Outcome::Up:
        up = true;
        return;
      case Outcome::Missing:
        return;
      case Outcome::TimedOut:
        Fail(QStringLiteral("The test FTP server (python3 with pyftpdlib on 127.0.0.1:%1) did not answer within %2 s; "
                            "the machine may be too busy to start it.")
                 .arg(port)
                 .arg(kStartSeconds));
        return;
      case Outcome::Ended:
        break;
    }
  }
  Fail("The test FTP server (python3 with pyftpdlib on 127.0.0.1) ended without answering:\n" + ended);
}

FtpServer::Outcome FtpServer::WaitUntilUp(QString* said) {
  const QDeadlineTimer deadline(kStartSeconds * 1000);
  if (!process.waitForStarted(int(deadline.remainingTime()))) {
    // No interpreter at all is a machine without the package.
    return process.error() == QProcess::FailedToStart ? Outcome::Missing : Outcome::TimedOut;
  }
  while (!deadline.hasExpired()) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (s.waitForConnected(int(std::min<qint64>(deadline.remainingTime(), 5000)))) return Outcome::Up;
    // Also the pause between two tries: a server that ended is seen only by waiting for it.
    if (process.waitForFinished(50) || process.state() == QProcess::NotRunning) {
      *said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
      return said->contains("No module named 'pyftpdlib'") ? Outcome::Missing : Outcome::Ended;
    }
  }
  return Outcome::TimedOut;
}

void FtpServer::Kill() {
  process.kill();
  if (!process.waitForFinished(kStartSeconds * 1000) && process.state() != QProcess::NotRunning)
    ADD_FAILURE() << "The test FTP server on 127.0.0.1:" << port << " did not end within " << kStartSeconds << " s.";
}

FtpServer::~FtpServer() { Kill(); }

}  // namespace testing_support
