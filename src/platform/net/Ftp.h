#pragma once
// FTP upload over libcurl: passive, binary, with a time-out; missing folders on the way are created.
#include <QString>

namespace net {

struct FtpAccount {
  QString host;
  int port = 21;
  QString user;
  QString password;
};

// Uploads the local file to the path on the server ("/folder/sub/name"); false, with the reason in
// `error`, when the connection, the log-in or the transfer failed or took longer than the time-out.
bool FtpUpload(const FtpAccount& account, const QString& remotePath, const QString& localPath, int timeoutSeconds = 120,
               QString* error = nullptr);

}  // namespace net
