#include "shell/Updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/net/Http.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

namespace {

constexpr int kDownloadTimeoutSeconds = 300;
constexpr int kChecksumTimeoutSeconds = 10;

QString ServerValue(const QString& key, const QString& fallback) {
  QString v = gSettingsPath.isEmpty() ? QString() : ReadIni("서버", key, gSettingsPath).trimmed();
  return v.isEmpty() ? fallback : v;
}

}  // namespace

QString ServiceHomePage() { return ServerValue("홈페이지", QString()); }

bool DownloadVerifiedUpdater(const QString& url, const QString& folder, QString* error) {
  const QString name = QUrl::fromPercentEncoding(QUrl(url).path().section('/', -1).toUtf8());
  return DownloadVerifiedUpdater(url, folder, name, error);
}

bool DownloadVerifiedUpdater(const QString& url, const QString& folder, const QString& fileName, QString* error) {
  return FetchVerifiedUpdater(url, folder, fileName, error) == UpdaterFetch::Ok;
}

UpdaterFetch FetchVerifiedUpdater(const QString& url, const QString& folder, const QString& fileName, QString* error) {
  auto fail = [error](UpdaterFetch outcome, const QString& why) {
    if (error) *error = why;
    return outcome;
  };
  const QString name = fileName.trimmed();
  // Only a plain file name: a name from the server cannot leave the program folder.
  if (name.isEmpty() || name != QFileInfo(name).fileName() || name.contains('\\') || name == "." || name == "..")
    return fail(UpdaterFetch::BadName, QStringLiteral("업데이트 파일 이름이 올바르지 않습니다."));
  const QString target = QDir(folder).filePath(name);
  const QString download = target + ".download";
  QString why;
  if (!net::DownloadFile(url, download, kDownloadTimeoutSeconds, &why)) {
    QFile::remove(download);
    return fail(UpdaterFetch::DownloadFailed, QStringLiteral("업데이트 파일을 받지 못했습니다.") + (why.isEmpty() ? QString() : "\r\n" + why));
  }
  const net::HttpReply sum = net::HttpGet(url + ".sha256", kChecksumTimeoutSeconds);
  const QByteArray expected =
      sum.ok ? sum.body.trimmed().split(' ').value(0).split('\t').value(0).trimmed().toLower() : QByteArray();
  QByteArray actual;
  {
    QFile f(download);
    if (f.open(QIODevice::ReadOnly)) {
      QCryptographicHash h(QCryptographicHash::Sha256);
      h.addData(&f);
      actual = h.result().toHex();
    }
  }
  if (expected.size() != 64 || actual != expected) {
    QFile::remove(download);
    return fail(UpdaterFetch::ChecksumRefused, QStringLiteral("업데이트 파일을 확인할 수 없어 업데이트하지 않았습니다.\r\n관리자에게 문의하세요."));
  }
  QFile::remove(target);
  if (!QFile::rename(download, target)) {
    QFile::remove(download);
    return fail(UpdaterFetch::SaveFailed, QStringLiteral("업데이트 파일을 저장하지 못했습니다."));
  }
  QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return UpdaterFetch::Ok;
}
