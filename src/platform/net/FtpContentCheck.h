#pragma once
// The content check of an upload that goes straight onto its name. Where the server offers one in its FEAT
// (HASH, XSHA256, XSHA1, XMD5 or XCRC), the bytes are digested on their way out and the server's digest of
// the file it now holds is compared with theirs: two uploads mixed onto one name can leave a file of the right
// size that is neither. What is learnt of a server's checks holds for the program's run.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

class QCryptographicHash;

namespace net {

// What a server did with one ask on its control connection.
struct CheckReply {
  enum class Kind {
    Answered,  // a reply that is no refusal
    Passing,   // refused for the moment (4xx), also when asked again
    Refused,   // refused for good (5xx)
    Silent,    // nothing came back within the wait
    Lost,      // the connection failed
  };
  Kind kind = Kind::Lost;
  QStringList lines;  // every line the server answered
  int code = 0;       // the transfer library's result
  QString said;       // why it is no answer: the server's refusal, or the connection's failure
};

class ContentCheck {
 public:
  // Seconds a server is given to tell its digest of a file of `size` bytes.
  static int WaitSeconds(qint64 size);
  // Whether a server (host:port) is still asked: not one that left a check unanswered and never answered one.
  static bool Asked(const QString& server);

  // The checks that `features`, the server's FEAT lines, offer.
  ContentCheck(const QString& server, const QStringList& features);
  ~ContentCheck();
  ContentCheck(const ContentCheck&) = delete;
  ContentCheck& operator=(const ContentCheck&) = delete;

  // Whether the server offers any check.
  bool Offered() const { return !algorithms_.empty(); }
  // Takes in the bytes sent.
  void Add(const char* data, qint64 size);

  // Sends `commands` on the control connection and waits at most `waitSeconds` for each answer.
  using Ask = std::function<CheckReply(const QStringList& commands, int waitSeconds)>;
  struct Result {
    enum class Verdict { Same, Differs, Untold } verdict = Verdict::Same;
    int code = 0;  // for Untold, the result of the ask that failed
    QString why;   // when not Same
  };
  // Whether the server's digest of `remote`, `size` bytes, is the one of the bytes sent. Same also where none
  // of the checks it offers tells one: each refused for good, or one left unanswered (the size judged it).
  // Untold where the server kept refusing for the moment or the connection failed.
  Result Judge(const QString& remote, qint64 size, const Ask& ask);

 private:
  QString Hex(const QString& algorithm) const;

  QString server_;
  QStringList features_;
  QStringList algorithms_;  // as HASH names them, strongest first
  std::map<QString, std::unique_ptr<QCryptographicHash>> hashes_;
  bool crc_ = false;
  quint32 crcValue_ = 0;
};

}  // namespace net
