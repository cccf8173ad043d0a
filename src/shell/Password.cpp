#include "shell/Password.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>

namespace password {

namespace {

constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QString kPrefix = QStringLiteral("pbkdf2-sha256");

// HMAC-SHA256 with the key's pads made once and reused for every iteration.
class Hmac {
 public:
  explicit Hmac(QByteArray key) : ipad_(64, '\0'), opad_(64, '\0') {
    if (key.size() > 64) key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    key.resize(64, '\0');
    for (int i = 0; i < 64; ++i) {
      ipad_[i] = static_cast<char>(key[i] ^ 0x36);
      opad_[i] = static_cast<char>(key[i] ^ 0x5c);
    }
  }
  QByteArray operator()(const QByteArray& message) const {
    QCryptographicHash in(QCryptographicHash::Sha256);
    in.addData(ipad_);
    in.addData(message);
    QCryptographicHash out(QCryptographicHash::Sha256);
    out.addData(opad_);
    out.addData(in.resultView());
    return out.result();
  }

 private:
  QByteArray ipad_;
  QByteArray opad_;
};

bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
  const Hmac prf(password);
  QByteArray out;
  for (quint32 block = 1; out.size() < keyLength; ++block) {
    QByteArray counter(4, '\0');
    counter[0] = static_cast<char>((block >> 24) & 0xff);
    counter[1] = static_cast<char>((block >> 16) & 0xff);
    counter[2] = static_cast<char>((block >> 8) & 0xff);
    counter[3] = static_cast<char>(block & 0xff);
    QByteArray u = prf(salt + counter);
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
      u = prf(u);
      for (int j = 0; j < t.size(); ++j) t[j] = static_cast<char>(t[j] ^ u[j]);
    }
    out += t;
  }
  return out.left(keyLength);
}

QString Hash(const QString& plain) {
  QByteArray salt(kSaltBytes, '\0');
  for (int i = 0; i < kSaltBytes; ++i) salt[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
  QByteArray key = Pbkdf2Sha256(plain.toUtf8(), salt, kIterations, kKeyBytes);
  return QStringList{kPrefix, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                     QString::fromLatin1(key.toBase64())}
      .join('$');
}

bool IsHash(const QString& stored) {
  QStringList p = stored.trimmed().split('$');
  return p.size() == 4 && p[0] == kPrefix && p[1].toInt() > 0 && !p[2].isEmpty() && !p[3].isEmpty();
}

bool Verify(const QString& typed, const QString& stored) {
  if (typed.isEmpty()) return false;
  if (!IsHash(stored)) return !stored.isEmpty() && typed == stored.trimmed();
  QStringList p = stored.trimmed().split('$');
  QByteArray salt = QByteArray::fromBase64(p[2].toLatin1());
  QByteArray key = QByteArray::fromBase64(p[3].toLatin1());
  if (key.isEmpty()) return false;
  return ConstantTimeEqual(Pbkdf2Sha256(typed.toUtf8(), salt, p[1].toInt(), static_cast<int>(key.size())), key);
}

}  // namespace password
