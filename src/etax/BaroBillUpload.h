#pragma once
// The upload of an invoice attachment to the tax-invoice service's file server, where the service's
// AttachFileByFTP then finds it.
#include <QString>

namespace etax {

// Uploads the local file by FTP (passive, binary) into the server's root as "/" + name, logged in with
// the company's account at the service ([서버] 바로빌FTP서버, the host of 바로빌주소 by default, and
// 바로빌FTP포트, 9030 by default); true when the transfer succeeded.
bool UploadBaroBillFile(const QString& name, const QString& localPath);

}  // namespace etax
