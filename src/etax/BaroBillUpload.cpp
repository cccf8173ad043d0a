#include "etax/BaroBillUpload.h"

#include <QUrl>

#include "platform/net/Ftp.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace etax {

bool UploadBaroBillFile(const QString& name, const QString& localPath) {
  net::FtpAccount account;
  account.host = ServerSetting("바로빌FTP서버").trimmed();
  // The file server stands beside the service's web services unless it is named.
  if (account.host.isEmpty()) account.host = QUrl(ServerSetting("바로빌주소").trimmed()).host();
  bool ok = false;
  account.port = ServerSetting("바로빌FTP포트").trimmed().toInt(&ok);
  if (!ok || account.port <= 0) account.port = 9030;
  account.user = gBaroUserId;
  account.password = gBaroPassword;
  return net::FtpUpload(account, "/" + name, localPath);
}

}  // namespace etax
