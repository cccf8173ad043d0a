#pragma once
// A throw-away FTP server (Debian's pyftpdlib) on a free port of 127.0.0.1 serving `root`, with one account
// that may write; `up` tells whether it answers. A server may be made to behave as some real ones do.
#include <QProcess>
#include <QString>

namespace testing_support {

class FtpServer {
 public:
  struct Behaviour {
    int readBytesPerSecond = 0;      // an upload arrives at most this fast (0: as fast as it comes)
    qint64 closeSessionAfter = 0;    // the session is closed once an upload brought this many bytes (0: never)
    bool refuseRenameOntoFile = false;  // RNTO onto a name that is taken is refused, as some servers do
  };
  FtpServer(const QString& root, const QString& user, const QString& password);
  FtpServer(const QString& root, const QString& user, const QString& password, const Behaviour& behaviour);
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  QProcess process;
  int port = 0;
  bool up = false;

 private:
  void WaitUntilUp();
};

// A port of 127.0.0.1 on which nothing listens.
int UnusedPort();

}  // namespace testing_support
