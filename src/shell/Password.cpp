#include "shell/Password.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <optional>

namespace password {

namespace {

// Bounds on what a stored value may ask of the machine; outside them the value is refused, so a
// tampered row cannot make a sign-in spend minutes or gigabytes.
constexpr unsigned long long kMaxArgonMemoryKiB = 1024ULL * 1024;  // 1 GiB
constexpr unsigned long long kMinArgonMemoryKiB = 8;
constexpr unsigned long long kMaxArgonPasses = 16;
constexpr int kMinPbkdf2Iterations = 1000;
constexpr int kMaxPbkdf2Iterations = 2000000;
constexpr int kMinSaltBytes = 1, kMaxSaltBytes = 64;
constexpr int kMinKeyBytes = 16, kMaxKeyBytes = 64;

const QString kPbkdf2Prefix = QStringLiteral("pbkdf2-sha256$");

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

struct ArgonParams {
  unsigned long long memoryKiB = 0;
  unsigned long long passes = 0;
};

// The parameters of an Argon2id string, or nothing when it is not one we accept.
std::optional<ArgonParams> ArgonParamsOf(const QString& stored) {
  static const QRegularExpression re(
      QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=1\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"));
  const QRegularExpressionMatch m = re.match(stored);
  if (!m.hasMatch()) return std::nullopt;
  ArgonParams p{m.captured(1).toULongLong(), m.captured(2).toULongLong()};
  if (p.memoryKiB < kMinArgonMemoryKiB || p.memoryKiB > kMaxArgonMemoryKiB || p.passes < 1 ||
      p.passes > kMaxArgonPasses)
    return std::nullopt;
  return p;
}

bool IsArgonLike(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool VerifyPbkdf2(const QString& typed, const QString& stored) {
  const QStringList p = stored.split('$');
  if (p.size() != 4) return false;
  bool ok = false;
  const int iterations = p[1].toInt(&ok);
  if (!ok || iterations < kMinPbkdf2Iterations || iterations > kMaxPbkdf2Iterations) return false;
  const auto salt = QByteArray::fromBase64Encoding(p[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto key = QByteArray::fromBase64Encoding(p[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!salt || !key || salt.decoded.size() < kMinSaltBytes || salt.decoded.size() > kMaxSaltBytes || key.decoded.size() < kMinKeyBytes ||
      key.decoded.size() > kMaxKeyBytes)
    return false;
  const QByteArray derived = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, typed.toUtf8(), salt.decoded,
                                                                iterations, static_cast<quint64>(key.decoded.size()));
  return derived.size() == key.decoded.size() && SodiumReady() &&
         sodium_memcmp(derived.constData(), key.decoded.constData(), static_cast<size_t>(key.decoded.size())) == 0;
}

}  // namespace

QString Hash(const QString& plain) {
  if (!SodiumReady()) return {};
  const QByteArray utf8 = plain.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return QString::fromLatin1(out);
}

bool IsHash(const QString& stored) { return ArgonParamsOf(stored.trimmed()).has_value(); }

bool Verify(const QString& typed, const QString& stored) {
  if (typed.isEmpty()) return false;
  const QString s = stored.trimmed();
  if (IsArgonLike(s)) {
    if (!ArgonParamsOf(s) || !SodiumReady()) return false;
    const QByteArray utf8 = typed.toUtf8();
    const QByteArray str = s.toLatin1();
    return crypto_pwhash_str_verify(str.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) ==
           0;
  }
  if (s.startsWith(kPbkdf2Prefix)) return VerifyPbkdf2(typed, s);
  return !stored.isEmpty() && typed == s;
}

bool NeedsRehash(const QString& stored) {
  const std::optional<ArgonParams> p = ArgonParamsOf(stored.trimmed());
  if (!p) return true;
  return p->passes < crypto_pwhash_OPSLIMIT_INTERACTIVE || p->memoryKiB * 1024 < crypto_pwhash_MEMLIMIT_INTERACTIVE;
}

bool IsAcceptableNew(const QString& plain) {
  if (plain.trimmed().isEmpty()) return false;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, plain);
  int count = 0;
  while (graphemes.toNextBoundary() > 0) ++count;
  return count >= 4;
}

QString Generate() {
  static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  const uint32_t size = sizeof(kAlphabet) - 1;
  QString out;
  if (!SodiumReady()) return out;
  for (int i = 0; i < 16; ++i) out += QLatin1Char(kAlphabet[randombytes_uniform(size)]);
  return out;
}

}  // namespace password
