#include "platform/net/FtpContentCheck.h"

#include <zlib.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <mutex>

namespace net {

namespace {

// A server reads the whole file again to digest it: 10 seconds, and a second more for every 5 MB, since a
// disk busy with other work (a shared server's, a network share) may give that reading no more than 5 MB a
// second. Only a server that does not answer makes an upload wait all of it.
constexpr int kShortestWaitSeconds = 10;
constexpr qint64 kDigestBytesPerSecond = 5'000'000;

// The servers that left a check unanswered and have answered none in this run, which are asked no more, and
// those that have answered one, which are never taken for servers without a check (by host and port).
struct Heard {
  std::mutex lock;
  QSet<QString> silent;
  QSet<QString> answering;
};

Heard& Remembered() {
  static Heard heard;
  return heard;
}

// The content checks a server may offer in its FEAT, strongest first; at one strength the draft's HASH
// before the older X command. Each tells the digest in lower- or upper-case hexadecimal.
struct DigestMethod {
  QLatin1String algorithm;  // as HASH names it
  QLatin1String command;    // HASH, or the X command
  int digits;
};
const DigestMethod kDigestMethods[] = {
    {QLatin1String("SHA-256"), QLatin1String("HASH"), 64}, {QLatin1String("SHA-256"), QLatin1String("XSHA256"), 64},
    {QLatin1String("SHA-1"), QLatin1String("HASH"), 40},   {QLatin1String("SHA-1"), QLatin1String("XSHA1"), 40},
    {QLatin1String("MD5"), QLatin1String("HASH"), 32},     {QLatin1String("MD5"), QLatin1String("XMD5"), 32},
    {QLatin1String("CRC32"), QLatin1String("HASH"), 8},    {QLatin1String("CRC32"), QLatin1String("XCRC"), 8},
};

// Whether the FEAT lines offer `m`: the X command as a line of its own, HASH with the algorithm in its list
// ("HASH SHA-1*;SHA-256", the star marking the one in use).
bool Offers(const QStringList& features, const DigestMethod& m) {
  for (const QString& line : features) {
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0].compare(m.command, Qt::CaseInsensitive) != 0) continue;
    if (m.command != QLatin1String("HASH")) return true;
    for (QString algorithm : words.value(1).split(';', Qt::SkipEmptyParts))
      if (algorithm.remove('*').compare(m.algorithm, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// The digest the server told for `m` in its answer lines, lower case; empty when none of them tells one.
// HASH answers "213 SHA-256 0-1234 <hex> <path>" (earlier drafts without the range); an X command "250 <hex>"
// or "213 <hex>", ProFTPD's after a line "250-Computing ... digest". Only a field of the method's length in
// hexadecimal counts, so that no other answer of the call (a CWD's, say) is taken for one.
QString ToldDigest(const QStringList& replies, const DigestMethod& m) {
  static const QRegularExpression hash(QStringLiteral(R"(^213[ -](\S+)\s+(?:\d+-\d+\s+)?([0-9A-Fa-f]+)(?:\s|$))"));
  static const QRegularExpression x(QStringLiteral(R"(^2\d\d[ -]([0-9A-Fa-f]+)(?:\s|$))"));
  for (const QString& line : replies) {
    QString digest;
    if (m.command == QLatin1String("HASH")) {
      const QRegularExpressionMatch found = hash.match(line);
      if (found.hasMatch() && found.captured(1).compare(m.algorithm, Qt::CaseInsensitive) == 0) digest = found.captured(2);
    } else if (const QRegularExpressionMatch found = x.match(line); found.hasMatch()) {
      digest = found.captured(1);
    }
    // A CRC-32 is a number, which some servers tell without its leading zeros.
    if (m.algorithm == QLatin1String("CRC32") && !digest.isEmpty() && digest.size() < m.digits)
      digest = digest.rightJustified(m.digits, '0');
    if (digest.size() == m.digits) return digest.toLower();
  }
  return {};
}

QCryptographicHash::Algorithm HashOf(const QString& name) {
  if (name == QLatin1String("SHA-256")) return QCryptographicHash::Sha256;
  if (name == QLatin1String("SHA-1")) return QCryptographicHash::Sha1;
  return QCryptographicHash::Md5;
}

}  // namespace

int ContentCheck::WaitSeconds(qint64 size) {
  return kShortestWaitSeconds + int(std::max<qint64>(size, 0) / kDigestBytesPerSecond);
}

bool ContentCheck::Asked(const QString& server) {
  std::lock_guard guard(Remembered().lock);
  return !Remembered().silent.contains(server);
}

ContentCheck::ContentCheck(const QString& server, const QStringList& features)
    : server_(server), features_(features), crcValue_(quint32(crc32_z(0, nullptr, 0))) {
  for (const DigestMethod& m : kDigestMethods) {
    if (!Offers(features, m) || algorithms_.contains(m.algorithm)) continue;
    algorithms_ << m.algorithm;
    if (m.algorithm == QLatin1String("CRC32")) crc_ = true;
    else hashes_.emplace(m.algorithm, std::make_unique<QCryptographicHash>(HashOf(m.algorithm)));
  }
}

ContentCheck::~ContentCheck() = default;

void ContentCheck::Add(const char* data, qint64 size) {
  for (auto& [name, hash] : hashes_) hash->addData(QByteArrayView(data, size));
  if (crc_) crcValue_ = quint32(crc32_z(crcValue_, reinterpret_cast<const Bytef*>(data), size_t(size)));
}

QString ContentCheck::Hex(const QString& algorithm) const {
  if (algorithm == QLatin1String("CRC32")) return QString::number(crcValue_, 16).rightJustified(8, '0');
  const auto it = hashes_.find(algorithm);
  return it == hashes_.end() ? QString() : QString::fromLatin1(it->second->result().toHex());
}

ContentCheck::Result ContentCheck::Judge(const QString& remote, qint64 size, const Ask& ask) {
  using Kind = CheckReply::Kind;
  Result result;
  for (const DigestMethod& m : kDigestMethods) {
    if (!Offers(features_, m)) continue;
    const CheckReply reply = ask(m.command == QLatin1String("HASH")
                                     ? QStringList{"OPTS HASH " + m.algorithm, "HASH " + remote}
                                     : QStringList{m.command + ' ' + remote},
                                 WaitSeconds(size));
    if (reply.kind == Kind::Answered || reply.kind == Kind::Passing || reply.kind == Kind::Refused) {
      std::lock_guard guard(Remembered().lock);
      Remembered().answering << server_;
    }
    switch (reply.kind) {
      case Kind::Answered: {
        const QString told = ToldDigest(reply.lines, m);
        if (told.isEmpty()) continue;  // an answer without a digest: the next check it offers
        if (told == Hex(m.algorithm)) return result;
        result.verdict = Result::Verdict::Differs;
        result.why = QStringLiteral("서버에 있는 파일의 내용이 올린 파일과 다릅니다(%1).").arg(QString(m.algorithm));
        return result;
      }
      case Kind::Refused:
        continue;  // refused for good for this file: the next one it offers
      case Kind::Passing:
        result.verdict = Result::Verdict::Untold;
        result.code = reply.code;
        result.why = QStringLiteral("서버가 파일의 내용을 확인해 주지 않아 올린 파일이 온전한지 알 수 없습니다(%1): %2")
                         .arg(QString(m.algorithm), reply.said);
        return result;
      case Kind::Silent: {
        // The size judges this upload. A server that has never answered a check would hold up every upload
        // for nothing: for the rest of the run it counts as one that offers none. One that has answered is
        // asked again by the next upload.
        std::lock_guard guard(Remembered().lock);
        if (!Remembered().answering.contains(server_)) Remembered().silent << server_;
        return result;
      }
      case Kind::Lost:
        result.verdict = Result::Verdict::Untold;
        result.code = reply.code;
        result.why = reply.said;
        return result;
    }
  }
  // No check it offers told a digest: the size judged it, as on a server that offers none.
  return result;
}

}  // namespace net
