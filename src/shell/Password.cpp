/*
 * Hashes and checks sign-in passwords with libsodium. New hashes are Argon2id strings at
 * libsodium's interactive limits. Verify also accepts PBKDF2-HMAC-SHA256 values written as prefix,
 * iterations, salt and key in Base64, and compares any other stored value as plain text. Stored
 * parameters are bounds-checked before any work is done. NeedsRehash tells the caller when a
 * stored value is not an accepted Argon2id string at least as strong as the interactive limits, so
 * that Hash can replace it.
 */
#include "shell/Password.h"

#include <sodium.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <iterator>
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
  // A function-local static runs sodium_init once, even under concurrent first calls; if it fails,
  // every caller returns its failure value.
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

// PBKDF2-HMAC-SHA256 (RFC 8018) on libsodium's HMAC: the key's inner and outer states are made once and
// copied for every round.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyBytes) {
  crypto_auth_hmacsha256_state keyed;
  crypto_auth_hmacsha256_init(&keyed, reinterpret_cast<const unsigned char*>(password.constData()),
                              static_cast<size_t>(password.size()));
  QByteArray out;
  unsigned char u[crypto_auth_hmacsha256_BYTES], t[crypto_auth_hmacsha256_BYTES];
  // Each 32-byte block i is the HMAC of the salt and i as four big-endian bytes, XORed through the
  // iteration chain. A 48-byte key takes two blocks, 64 bytes, then is truncated to 48.
  for (quint32 block = 1; out.size() < keyBytes; ++block) {
    const unsigned char index[4] = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                                    static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
    crypto_auth_hmacsha256_state st = keyed;
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(salt.constData()),
                                  static_cast<unsigned long long>(salt.size()));
    crypto_auth_hmacsha256_update(&st, index, sizeof index);
    crypto_auth_hmacsha256_final(&st, u);
    std::copy(std::begin(u), std::end(u), std::begin(t));
    for (int i = 1; i < iterations; ++i) {
      st = keyed;
      crypto_auth_hmacsha256_update(&st, u, sizeof u);
      crypto_auth_hmacsha256_final(&st, u);
      for (size_t k = 0; k < sizeof t; ++k) t[k] ^= u[k];
    }
    out.append(reinterpret_cast<const char*>(t), static_cast<qsizetype>(sizeof t));
  }
  sodium_memzero(u, sizeof u);
  sodium_memzero(t, sizeof t);
  sodium_memzero(&keyed, sizeof keyed);
  out.truncate(keyBytes);
  return out;
}

bool IsArgonLike(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool VerifyPbkdf2(const QString& typed, const QString& stored) {
  // Splitting on $ gives the prefix, iterations, salt and key; any other count of parts is
  // refused.
  const QStringList p = stored.split('$');
  if (p.size() != 4) return false;
  bool ok = false;
  const int iterations = p[1].toInt(&ok);
  if (!ok || iterations < kMinPbkdf2Iterations || iterations > kMaxPbkdf2Iterations) return false;
  const auto salt = QByteArray::fromBase64Encoding(p[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto key = QByteArray::fromBase64Encoding(p[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The stored key's length sets the derived length, so the 16 to 64 byte bound also limits the
  // derivation to at most two blocks.
  if (!salt || !key || salt.decoded.size() < kMinSaltBytes || salt.decoded.size() > kMaxSaltBytes || key.decoded.size() < kMinKeyBytes ||
      key.decoded.size() > kMaxKeyBytes)
    return false;
  if (!SodiumReady()) return false;
  const QByteArray derived = Pbkdf2Sha256(typed.toUtf8(), salt.decoded, iterations, static_cast<int>(key.decoded.size()));
  return derived.size() == key.decoded.size() &&
         sodium_memcmp(derived.constData(), key.decoded.constData(), static_cast<size_t>(key.decoded.size())) == 0;
}

}  // namespace

QString Hash(const QString& plain) {
  if (!SodiumReady()) return {};
  const QByteArray utf8 = plain.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  // crypto_pwhash_str chooses a random salt and writes a NUL-terminated Argon2id string; on any
  // failure the result is empty.
  if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return QString::fromLatin1(out);
}

bool IsHash(const QString& stored) { return ArgonParamsOf(stored.trimmed()).has_value(); }

bool Verify(const QString& typed, const QString& stored) {
  if (typed.isEmpty()) return false;
  const QString s = stored.trimmed();
  // Every value starting with $argon2 is handled here, so an Argon2 string with refused parameters
  // fails instead of being compared as plain text.
  if (IsArgonLike(s)) {
    if (!ArgonParamsOf(s) || !SodiumReady()) return false;
    const QByteArray utf8 = typed.toUtf8();
    const QByteArray str = s.toLatin1();
    return crypto_pwhash_str_verify(str.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size())) ==
           0;
  }
  if (s.startsWith(kPbkdf2Prefix)) return VerifyPbkdf2(typed, s);
  // A stored value of only spaces trims to empty and cannot match, because the typed value is
  // never empty here.
  return !stored.isEmpty() && typed == s;
}

bool NeedsRehash(const QString& stored) {
  const std::optional<ArgonParams> p = ArgonParamsOf(stored.trimmed());
  if (!p) return true;
  // Memory is stored in KiB while the limit is in bytes, hence the factor 1024; the 1 GiB cap
  // keeps the product far from overflow.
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
  // The 57 characters leave out I, O, l, 0 and 1; randombytes_uniform draws each index without
  // modulo bias, 16 times.
  static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  const uint32_t size = sizeof(kAlphabet) - 1;
  QString out;
  if (!SodiumReady()) return out;
  for (int i = 0; i < 16; ++i) out += QLatin1Char(kAlphabet[randombytes_uniform(size)]);
  return out;
}

}  // namespace password
