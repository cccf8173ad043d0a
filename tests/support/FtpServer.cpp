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

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password) {
  port = UnusedPort();
  // Debian's interpreter, which has the package, whatever else stands first on the PATH.
  process.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(port), "-w", "-d", root, "-u", user, "-P",
                 password});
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
