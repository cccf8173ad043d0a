#pragma once
// Running the updater program that the update server publishes. It runs only when
// - Setting.ini [서버] 업데이트서명키 holds the publisher's Ed25519 public key (32 bytes, base64 or hex),
// - <file>.sha256.sig is a valid detached Ed25519 signature of the published <file>.sha256 by that key,
// - and the downloaded file's SHA-256 equals the first word of that checksum file.
// One routine serves the start-up check and the main window's update command.
#include <QString>
#include <QStringList>
#include <functional>

struct UpdaterLaunch {
  QString folderUrl;        // the update folder on the server, ending in "/"
  QString fileName;         // the updater's file name as the version page gave it (a plain name only)
  QStringList arguments;    // what the updater is started with
  QString targetFolder;     // where it is saved (the program folder)
  int pauseMs = 1000;       // the pause between saving and starting it
  std::function<bool(const QString&, const QStringList&)> start;  // empty: sys::StartProcess
};

enum class UpdaterOutcome { Started, BadName, NoKey, DownloadFailed, Refused, SaveFailed, StartFailed };

// Fetches the checksum file and its signature, checks the signature, downloads the updater, checks its
// checksum, keeps it under its name in the target folder and starts it. On any failure nothing is
// started, no partial file is left, and `message` holds what the user is told.
UpdaterOutcome RunVerifiedUpdater(const UpdaterLaunch& launch, QString* message);

// The update signing key of Setting.ini [서버] 업데이트서명키 as 32 raw bytes; empty when it is missing
// or not a key.
QByteArray UpdateSigningKey();

// The service's home page ([서버] 홈페이지; none unless one is set, like the update server).
QString ServiceHomePage();
