#include "support/FtpServer.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace testing_support {

int UnusedPort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  return port;
}

namespace {

// The server of `python3 -m pyftpdlib -w` with the behaviours of FtpServer::Behaviour.
const char kServer[] = R"(
import errno, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
root, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
limit, cut, refuse = int(sys.argv[5]), int(sys.argv[6]), sys.argv[7] == '1'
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
        return super().rename(src, dst)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmwMT')
FTPHandler.authorizer, FTPHandler.dtp_handler, FTPHandler.abstracted_fs = authorizer, Data, Files
FTPServer(('127.0.0.1', port), FTPHandler).serve_forever()
)";

// Debian's interpreter, which has the package, whatever else stands first on the PATH.
QString Python() { return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

}  // namespace

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password) {
  port = UnusedPort();
  process.start(Python(), {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-w", "-d", root, "-u",
                           user, "-P", password});
  WaitUntilUp();
}

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password, const Behaviour& behaviour) {
  port = UnusedPort();
  process.start(Python(), {"-c", kServer, root, QString::number(port), user, password,
                           QString::number(behaviour.readBytesPerSecond), QString::number(behaviour.closeSessionAfter),
                           behaviour.refuseRenameOntoFile ? "1" : "0"});
  WaitUntilUp();
}

void FtpServer::WaitUntilUp() {
  for (int i = 0; i < 100 && process.state() != QProcess::NotRunning; ++i) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (s.waitForConnected(100)) {
      up = true;
      return;
    }
    QThread::msleep(50);
  }
}

FtpServer::~FtpServer() {
  process.kill();
  process.waitForFinished(3000);
}

}  // namespace testing_support
