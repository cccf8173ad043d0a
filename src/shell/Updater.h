#pragma once
// Fetching the updater program: it is kept only when its SHA-256 matches the checksum file the update
// server publishes beside it (<file>.sha256).
#include <QString>

enum class UpdaterFetch { Ok, BadName, DownloadFailed, ChecksumRefused, SaveFailed };
// Downloads `url` into `folder` as `fileName` (a plain file name only), checks it against `url`.sha256
// and keeps it only when they match; on any failure nothing is left behind and `error` says why.
UpdaterFetch FetchVerifiedUpdater(const QString& url, const QString& folder, const QString& fileName, QString* error);

// Downloads `url` into `folder` under the file name the URL ends with, and `url`.sha256 beside it in
// memory; true when the file's SHA-256 equals the published one (the first word of the checksum file).
// On any failure nothing is left in the folder and `error` says what went wrong.
bool DownloadVerifiedUpdater(const QString& url, const QString& folder, QString* error);
// The same with the file name given (the URL's last part may be percent-encoded).
bool DownloadVerifiedUpdater(const QString& url, const QString& folder, const QString& fileName, QString* error);
// The service's home page ([서버] 홈페이지; none unless one is set, like the update server).
QString ServiceHomePage();
