#pragma once
// Start-up: the settings file, the update check, the embedded default catalogs
// and the hand-over to the sign-in window.
#include <QString>
#include <QStringList>
#include <functional>

// The version this program reports to the update check (major.minor.revision).
inline constexpr const char* kProgramVersion = "1.0.0";
// The executable name handed to the updater so that it knows which file to replace.
inline const QString kProgramExeName = QStringLiteral("베로탄전국화물.exe");

// Runs start-up; true when the sign-in window is shown and the event loop should run, false when the
// program ends (updater started, catalogs unreachable).
bool Main();
// The program's exit status when Main returned false: 0 after handing over to the updater, 1 when the
// catalogs could not be opened.
int StartupExitCode();

// Writes the five default keys into a missing Setting.ini; an existing file is left alone.
void EnsureSettingsFile(const QString& path);

// ---- the update check ----
struct VersionReply {
  bool ok = false;
  QString version, fileName, argument;
};
VersionReply ParseVersionReply(const QString& reply);
// True only when the server's version is numerically newer than the running one.
bool IsServerNewer(const QString& serverVersion, const QString& runningVersion);
// The base URL of the update server ([서버] 업데이트서버); empty when none is set.
QString UpdateServer();

enum class UpdateOutcome { NothingToDo, Refused, Started };
struct UpdateOptions {
  QString runningVersion = QString::fromLatin1(kProgramVersion);
  std::function<bool(const QString&, const QStringList&)> start;  // empty: sys::StartProcess
  int pauseMs = 1000;
};
UpdateOutcome CheckForUpdate(const UpdateOptions& options = {});

// Closes our own top-level windows whose title contains the text (an updater window of this program).
void CloseWindowsByTitle(QString& titlePart);
// Commits a pending Hangul composition when a plain text box loses the focus.
void InstallImeHook();

// On the embedded default: creates data/ and the catalogs missing at their default places, brings the
// embedded catalogs that exist up to date, and with a brand-new central catalog registers the demo member
// company. Nothing is created anywhere else, and an empty or damaged catalog is never made anew. The
// message of a failure (naming the catalog, its place and the reason; a catalog of a newer program says
// so and is left alone), or empty.
QString PrepareEmbeddedDefault();
