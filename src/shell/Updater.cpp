/*
 * Downloads the updater the version page names, verifies it against a signed checksum, saves it in
 * the target folder and starts it. The signature and checksum are fetched after the download, and
 * the file is hashed only once the signature holds. Each failure returns its own UpdaterOutcome
 * and message through fail, and every failure from the download through the rename removes the
 * .download file.
 */
#include "shell/Updater.h"

#include <sodium.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>

#include "platform/net/Http.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

namespace {

constexpr int kDownloadTimeoutSeconds = 300;
constexpr int kChecksumTimeoutSeconds = 10;

QString ServerValue(const QString& key) {
  // Empty while gSettingsPath is unset; a blank entry counts as missing.
  return gSettingsPath.isEmpty() ? QString() : ReadIni("서버", key, gSettingsPath).trimmed();
}

// A detached signature as published: 64 raw bytes, or their base64 text.
QByteArray SignatureBytes(const QByteArray& body) {
  // 64 bytes are taken raw; base64 of 64 bytes is 88 characters, so the forms cannot overlap.
  if (body.size() == crypto_sign_BYTES) return body;
  const auto decoded = QByteArray::fromBase64Encoding(body.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
  return decoded && decoded.decoded.size() == crypto_sign_BYTES ? decoded.decoded : QByteArray();
}

bool SignatureHolds(const QByteArray& message, const QByteArray& signature, const QByteArray& key) {
  // Wrong lengths are refused before the library sees the buffers.
  if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES || key.size() != crypto_sign_PUBLICKEYBYTES)
    return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                     reinterpret_cast<const unsigned char*>(message.constData()),
                                     static_cast<unsigned long long>(message.size()),
                                     reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

QByteArray FileSha256Hex(const QString& path) {
  QFile f(path);
  // An unreadable file returns empty, which never matches a 64-character expected hash.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(&f);
  return h.result().toHex();
}

}  // namespace

QString ServiceHomePage() { return ServerValue("홈페이지"); }

QByteArray UpdateSigningKey() {
  const QByteArray text = ServerValue("업데이트서명키").toLatin1();
  // fromHex skips non-hex characters, so the size and round-trip checks admit only 64 real hex
  // digits; anything else falls through to base64.
  if (text.size() == 2 * crypto_sign_PUBLICKEYBYTES) {
    const QByteArray raw = QByteArray::fromHex(text);
    if (raw.size() == crypto_sign_PUBLICKEYBYTES && raw.toHex() == text.toLower()) return raw;
  }
  const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  return decoded && decoded.decoded.size() == crypto_sign_PUBLICKEYBYTES ? decoded.decoded : QByteArray();
}

UpdaterOutcome RunVerifiedUpdater(const UpdaterLaunch& launch, QString* message) {
  auto fail = [message](UpdaterOutcome outcome, const QString& why) {
    if (message) *message = why;
    return outcome;
  };
  const QString refused =
      QStringLiteral("업데이트 파일을 확인할 수 없어 업데이트하지 않았습니다.\r\n관리자에게 문의하세요.");
  const QString name = launch.fileName.trimmed();
  // Only a plain file name: a name from the server cannot leave the program folder.
  if (!sys::IsPlainFileName(name))
    return fail(UpdaterOutcome::BadName, QStringLiteral("업데이트 파일 이름이 올바르지 않습니다."));
  const QByteArray key = UpdateSigningKey();
  if (key.isEmpty())
    return fail(UpdaterOutcome::NoKey,
                QStringLiteral("업데이트 서명키가 설정되어 있지 않아 업데이트하지 않았습니다.\r\n관리자에게 문의하세요."));

  // The encoded name also forms the .sha256 and .sha256.sig addresses below.
  const QString url = launch.folderUrl + QString::fromLatin1(QUrl::toPercentEncoding(name));
  const QString target = QDir(launch.targetFolder).filePath(name);
  const QString download = target + ".download";
  QString why;
  if (!net::DownloadFile(url, download, kDownloadTimeoutSeconds, &why)) {
    QFile::remove(download);
    return fail(UpdaterOutcome::DownloadFailed,
                QStringLiteral("업데이트 파일을 받지 못했습니다.") + (why.isEmpty() ? QString() : "\r\n" + why));
  }
  // The checksum counts only when it carries the publisher's signature.
  const net::HttpReply sum = net::HttpGet(url + ".sha256", kChecksumTimeoutSeconds);
  const net::HttpReply sig = net::HttpGet(url + ".sha256.sig", kChecksumTimeoutSeconds);
  // The first word, split at a space or tab and lowercased, as in "<hash>  file" lines.
  const QByteArray expected = sum.body.trimmed().split(' ').value(0).split('\t').value(0).trimmed().toLower();
  // The signature covers the whole untrimmed checksum body, and the file is hashed only after
  // every earlier check passes.
  if (!sum.ok || !sig.ok || !SignatureHolds(sum.body, SignatureBytes(sig.body), key) || expected.size() != 64 ||
      FileSha256Hex(download) != expected) {
    QFile::remove(download);
    return fail(UpdaterOutcome::Refused, refused);
  }
  // QFile::rename does not overwrite, so an earlier copy is removed first.
  QFile::remove(target);
  if (!QFile::rename(download, target)) {
    QFile::remove(download);
    return fail(UpdaterOutcome::SaveFailed, QStringLiteral("업데이트 파일을 저장하지 못했습니다."));
  }
  QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser);

  // Events run on both sides of the pause; a pauseMs of zero or less skips the sleep.
  ui::DoEvents();
  if (launch.pauseMs > 0) QThread::msleep(launch.pauseMs);
  ui::DoEvents();
  // A set launch.start replaces sys::StartProcess with the same target and arguments.
  const bool started =
      launch.start ? launch.start(target, launch.arguments) : sys::StartProcess(target, launch.arguments);
  if (!started) return fail(UpdaterOutcome::StartFailed, QStringLiteral("업데이트 프로그램을 실행하지 못했습니다."));
  return UpdaterOutcome::Started;
}
