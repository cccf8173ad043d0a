#pragma once
// A throw-away FTP server (Debian's pyftpdlib) on a free port of 127.0.0.1 serving `root`, with one account
// that may write; `up` tells whether it answers. A server may be made to behave as some real ones do. Names
// are kept as the bytes the client sent, as vsftpd keeps them (the program sends code page 949).
// Without python3-pyftpdlib `up` stays false and nothing is reported (the tests skip); a server that is
// there but does not answer within kStartSeconds, or ends on its own, stops the running test as failed
// with a message naming the server and the time waited.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/LoadedMachine.h"

namespace testing_support {

class FtpServer {
 public:
  // A start or an end is not what a test checks: a loaded machine may take this long for either.
  static constexpr int kStartSeconds = kPatienceMs / 1000;

  struct Behaviour {
    int readBytesPerSecond = 0;      // an upload arrives at most this fast (0: as fast as it comes)
    qint64 closeSessionAfter = 0;    // the session is closed once an upload brought this many bytes (0: never)
    bool refuseRenameOntoFile = false;  // RNTO onto a name that is taken is refused, as some servers do
    int exitAfterRenames = 0;        // the server ends, unanswered, right after this many renames (0: never)
    QString permissions = "elradfmwMT";  // pyftpdlib's rights of the account ("elrw": store, no rename or delete)
    int busyRenames = 0;             // the first this many RNFR are answered "450 File busy." (a scanner holds the file)
    QStringList refusedCommands;     // commands answered "502 Command not implemented." (SIZE, MLST)
    QStringList deniedCommands;      // commands answered "550 Permission denied.", as vsftpd's cmds_denied does
    // A content check the server offers in its FEAT and answers as ProFTPD's mod_digest does: "HASH" (with
    // OPTS HASH; SHA-1 until the client chooses), "XSHA256", "XMD5", "XCRC" (250, upper case), or "XSHA1"
    // (a single 213 line, lower case). Empty: none.
    QString digest;
    // How it answers that check otherwise: after each file it receives, the first `busyDigests` asks with
    // "450 File busy." (a scanner holds the new file); never, with `silentDigest`; XCRC without the number's
    // leading zeros, with `crcWithoutLeadingZeros`; the answers numbered in `lateDigests` (from 1, over the
    // server's run) only `lateDigestSeconds` after the ask, as a server digesting a large file on a slow disk.
    int busyDigests = 0;
    bool silentDigest = false;
    bool crcWithoutLeadingZeros = false;
    QList<int> lateDigests;
    int lateDigestSeconds = 0;
  };
  FtpServer(const QString& root, const QString& user, const QString& password);
  FtpServer(const QString& root, const QString& user, const QString& password, const Behaviour& behaviour);
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  // Ends the server at once (as a crash would) and waits until it is gone.
  void Kill();

  QProcess process;
  int port = 0;
  bool up = false;

 private:
  enum class Outcome { Up, Missing, Ended, TimedOut };
  // What the server wrote to its error output when it ended goes to *said.
  Outcome WaitUntilUp(QString* said);
};

// Files as the server keeps them under `root`: each name as the bytes the program sent for it (code page 949),
// which Qt's file classes cannot name (they take names as UTF-8).
QByteArray StoredAsSent(const QString& root, const QString& path);  // "<missing>" when there is none
void PutAsSent(const QString& root, const QString& path, const QByteArray& bytes);
QStringList NamesAsSent(const QString& root, const QString& folder);  // sorted
void RemoveAsSent(const QString& root, const QString& path);  // a folder with all it holds

}  // namespace testing_support
