#pragma once
// A publisher's Ed25519 key pair for the update tests: signs checksum files as the release step does.
#include <sodium.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

class UpdateSigner {
 public:
  UpdateSigner() : public_(crypto_sign_PUBLICKEYBYTES, '\0'), secret_(crypto_sign_SECRETKEYBYTES, '\0') {
    if (sodium_init() < 0) return;
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(public_.data()), reinterpret_cast<unsigned char*>(secret_.data()));
  }
  // What [서버] 업데이트서명키 holds.
  QString PublicKeyText() const { return QString::fromLatin1(public_.toBase64()); }
  QString PublicKeyHex() const { return QString::fromLatin1(public_.toHex()); }
  // The 64-byte detached signature of a checksum file.
  QByteArray Sign(const QByteArray& message) const {
    QByteArray sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(secret_.constData()));
    return sig;
  }
  // The checksum file of a program as the release step writes it.
  static QByteArray ChecksumFile(const QByteArray& program, const QByteArray& name) {
    return QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex() + "  " + name + "\n";
  }

 private:
  QByteArray public_;
  QByteArray secret_;
};
