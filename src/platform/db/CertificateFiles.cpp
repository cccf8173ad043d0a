// The files a server address names to check the server by, read as the driver reads them: it takes a
// revocation list or root certificates only in PEM form, and passes over a revocation list it cannot read
// without a word (a revoked server certificate would then pass), or, asked only to prefer encryption,
// goes on unencrypted past root certificates it cannot read.
#include <QFile>
#include <QFileInfo>
#include <string>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/opensslv.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "platform/db/Internal.h"

namespace db {

namespace {

// OpenSSL's functions from the library the driver loads (libpq links it): the program does not link it,
// so that a start on SQLite alone never loads it. Null when the library or a function is missing.
struct Crypto {
  decltype(&BIO_new_mem_buf) bioNewMemBuf;
  decltype(&BIO_free) bioFree;
  decltype(&PEM_X509_INFO_read_bio) readPemItems;
  decltype(&OPENSSL_sk_num) stackSize;
  decltype(&OPENSSL_sk_value) stackItem;
  decltype(&OPENSSL_sk_free) stackFree;
  decltype(&X509_INFO_free) itemFree;
  decltype(&d2i_X509_CRL) derList;
  decltype(&X509_CRL_free) listFree;
  decltype(&d2i_X509) derCertificate;
  decltype(&X509_free) certificateFree;
  decltype(&ERR_clear_error) clearErrors;
};

const Crypto* LoadedCrypto() {
  static const Crypto* const crypto = []() -> const Crypto* {
    static Crypto c;
    // The library of the headers' version, the one libpq loads (its reference is kept for the run).
    LibraryFunctions get(dlopen(("libcrypto.so." + std::to_string(OPENSSL_SHLIB_VERSION)).c_str(), RTLD_LAZY));
    get(c.bioNewMemBuf, "BIO_new_mem_buf");
    get(c.bioFree, "BIO_free");
    get(c.readPemItems, "PEM_X509_INFO_read_bio");
    get(c.stackSize, "OPENSSL_sk_num");
    get(c.stackItem, "OPENSSL_sk_value");
    get(c.stackFree, "OPENSSL_sk_free");
    get(c.itemFree, "X509_INFO_free");
    get(c.derList, "d2i_X509_CRL");
    get(c.listFree, "X509_CRL_free");
    get(c.derCertificate, "d2i_X509");
    get(c.certificateFree, "X509_free");
    get(c.clearErrors, "ERR_clear_error");
    return get.all() ? &c : nullptr;
  }();
  return crypto;
}

// A file that asks for a passphrase is not prompted for one.
int NoPassphrase(char*, int, int, void*) { return 0; }

// How many revocation lists (or certificates) the PEM blocks of the bytes hold, as the driver's own reading
// finds them: none when a block cannot be read.
int PemItems(const Crypto& c, const QByteArray& bytes, bool lists) {
  BIO* bio = c.bioNewMemBuf(bytes.constData(), int(bytes.size()));
  if (!bio) return 0;
  auto* stack = reinterpret_cast<OPENSSL_STACK*>(c.readPemItems(bio, nullptr, NoPassphrase, nullptr));
  int found = 0;
  for (int i = 0, n = stack ? c.stackSize(stack) : 0; i < n; ++i) {
    auto* item = static_cast<X509_INFO*>(c.stackItem(stack, i));
    if (lists ? item->crl != nullptr : item->x509 != nullptr) ++found;
    c.itemFree(item);
  }
  if (stack) c.stackFree(stack);
  c.bioFree(bio);
  return found;
}

// True when the bytes are one revocation list (or certificate) in DER form, which the driver cannot read.
bool IsDer(const Crypto& c, const QByteArray& bytes, bool list) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (list) {
    X509_CRL* crl = c.derList(nullptr, &p, long(bytes.size()));
    if (crl) c.listFree(crl);
    return crl != nullptr;
  }
  X509* certificate = c.derCertificate(nullptr, &p, long(bytes.size()));
  if (certificate) c.certificateFree(certificate);
  return certificate != nullptr;
}

}  // namespace

QString CertificateFileFault(const QString& key, const QString& file) {
  const bool list = key == u"sslcrl";
  if (!list && key != u"sslrootcert") return {};
  if (QFileInfo(file).isDir()) return QStringLiteral("이 폴더입니다");
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("을 읽을 수 없습니다");
  const QByteArray bytes = f.readAll();
  const Crypto* c = LoadedCrypto();
  // Without the library the driver reads no certificate file either.
  if (!c) return QStringLiteral("을 읽을 OpenSSL 라이브러리가 없습니다");
  const int found = PemItems(*c, bytes, list);
  const bool der = found == 0 && IsDer(*c, bytes, list);
  c->clearErrors();
  if (found > 0) return {};
  if (der) return QStringLiteral("이 DER 형식입니다. PEM 형식으로 바꿔 주십시오");
  return list ? QStringLiteral("에 인증서 폐기 목록(CRL)이 없습니다") : QStringLiteral("에 인증서가 없습니다");
}

}  // namespace db
