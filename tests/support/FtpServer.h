#pragma once
// A throw-away FTP server (Debian's pyftpdlib) on a free port of 127.0.0.1 serving `root`, with one account
// that may write; `up` tells whether it answers.
#include <QProcess>
#include <QString>

namespace testing_support {

class FtpServer {
 public:
  FtpServer(const QString& root, const QString& user, const QString& password);
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  QProcess process;
  int port = 0;
  bool up = false;
};

// A port of 127.0.0.1 on which nothing listens.
int UnusedPort();

}  // namespace testing_support
