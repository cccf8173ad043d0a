#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

#include "platform/net/Http.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Provision.h"
#include "shell/RegionSample.h"
#include "shell/SharedState.h"
#include "shell/Updater.h"
#include "shell/Workstation.h"
#include "shell/frmLogin.h"

namespace {
const QString kUpdateFolder = QStringLiteral("/autoup/ZUK/");
// The service's web server, where the version page and the updater are published.
// No update server unless Setting.ini names one: the embedded default runs without the service.
const QString kDefaultUpdateServer;
constexpr int kVersionTimeoutSeconds = 10;

}  // namespace

void EnsureSettingsFile(const QString& path) {
  if (QFileInfo::exists(path)) return;
  sys::WriteIniValues(path, {{"로그인", "아이디", ""},
                             {"로그인", "정보저장", "아니오"},
                             {"옵션", "표높이설정", "18"},
                             {"출력폼", "운송현황출력폼", ""},
                             {"출력폼", "명세서출력폼", ""}});
}

// ---- the update check ----

VersionReply ParseVersionReply(const QString& reply) {
  VersionReply r;
  QStringList parts = reply.split('$');
  if (parts.size() < 3 || !parts[0].startsWith("version")) return r;
  auto valueOf = [](const QString& part) { return part.mid(part.indexOf('=') + 1); };
  r.version = valueOf(parts[0]);
  r.fileName = valueOf(parts[1]);
  r.argument = valueOf(parts[2]);
  r.ok = true;
  return r;
}

bool IsServerNewer(const QString& serverVersion, const QString& runningVersion) {
  QStringList s = serverVersion.trimmed().split('.');
  QStringList r = runningVersion.trimmed().split('.');
  // Numbers are read only as far as the comparison needs them; a missing or bad one ends the check.
  for (int i = 0; i < 3; ++i) {
    bool ok1 = false, ok2 = false;
    int a = i < s.size() ? s[i].trimmed().toInt(&ok1) : 0;
    int b = i < r.size() ? r[i].trimmed().toInt(&ok2) : 0;
    if (!ok1 || !ok2) return false;
    if (a != b) return a > b;
  }
  return false;
}

QString UpdateServer() {
  QString v = gSettingsPath.isEmpty() ? QString() : ReadIni("서버", "업데이트서버", gSettingsPath);
  if (v.isEmpty()) v = kDefaultUpdateServer;
  while (v.endsWith('/')) v.chop(1);
  return v;
}

UpdateOutcome CheckForUpdate(const UpdateOptions& options) {
  const QString base = UpdateServer();
  if (base.isEmpty()) return UpdateOutcome::NothingToDo;
  QString page = net::HttpGetText(base + kUpdateFolder + "ver.asp", kVersionTimeoutSeconds);
  VersionReply reply = ParseVersionReply(page);
  if (!reply.ok) return UpdateOutcome::NothingToDo;
  gServerVersion = reply.version;
  gUpdaterFileName = reply.fileName;
  gUpdaterArgument = reply.argument;
  if (!IsServerNewer(gServerVersion, options.runningVersion)) return UpdateOutcome::NothingToDo;

  UpdaterLaunch launch;
  launch.folderUrl = base + kUpdateFolder;
  launch.fileName = gUpdaterFileName;
  launch.arguments = QStringList{base + kUpdateFolder + gUpdaterArgument, kProgramExeName};
  launch.targetFolder = sys::ProgramFolder();
  launch.pauseMs = options.pauseMs;
  launch.start = options.start;
  QString message;
  switch (RunVerifiedUpdater(launch, &message)) {
    case UpdaterOutcome::Started:
      return UpdateOutcome::Started;
    case UpdaterOutcome::NoKey:
    case UpdaterOutcome::Refused:
      // An update that cannot be trusted is worth a word; the other failures pass quietly.
      ui::MsgBox(message, ui::vbExclamation, ui::kTitle);
      return UpdateOutcome::Refused;
    default:
      return UpdateOutcome::NothingToDo;
  }
}

void CloseWindowsByTitle(QString& titlePart) {
  if (titlePart.isEmpty()) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle().contains(titlePart, Qt::CaseSensitive)) w->close();
}

void InstallImeHook() {
  static bool installed = false;
  if (installed || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  installed = true;
  // Only the plain text boxes; the typed edit controls handle their own composition.
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget*) {
    if (!old) return;
    const char* cls = old->metaObject()->className();
    if (qstrcmp(cls, "QLineEdit") == 0 || qstrcmp(cls, "QTextEdit") == 0 || qstrcmp(cls, "QPlainTextEdit") == 0)
      QGuiApplication::inputMethod()->commit();
  });
}

// ---- the embedded default ----

namespace {

int gStartupExitCode = 0;

// A new embedded catalog is made under a temporary name and put in place once it is complete, so that
// a start that fails half-way never leaves a file that looks like a catalog.
struct NewCatalogFile {
  QString file;
  QString temp;
  explicit NewCatalogFile(const QString& f) : file(f), temp(f + ".new") { Remove(); }
  ~NewCatalogFile() { Remove(); }
  // A journal left by an earlier start that stopped half-way must not be applied to the new file.
  void Remove() const {
    QFile::remove(temp);
    QFile::remove(temp + "-journal");
  }
  // The catalog, made from the template the build prepared when the program carries one: nothing of it
  // counts until Commit makes it durable once, as a whole, and puts it in place.
  db::ConnectionPtr Open(const QString& catalog, const QString& user = {}, const QString& password = {}) const {
    return OpenNewCatalogFile(temp, catalog, CatalogTemplate(catalog), user, password);
  }
  void Commit() {
    QFile f(temp);
    const bool synced = f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
    f.close();
    if (!synced || !QFile::rename(temp, file))
      throw db::Error(db::kErrCommand, QStringLiteral("데이터베이스 파일을 만들 수 없습니다: %1").arg(file));
  }
};

// What the user reads when a catalog cannot be made ready at the start.
QString StartupFailure(const std::exception& e, const CatalogLocation& catalog, const QString& description) {
  const auto* dbError = dynamic_cast<const db::Error*>(&e);
  const QString where = catalog.name + " " + ShownLocation(description);
  // Working on a catalog of a newer program could damage it: it is left as it is, and says why.
  if (dynamic_cast<const db::SchemaTooNew*>(&e)) return dbError->description() + "\r\n\r\n" + where;
  if (dynamic_cast<const db::SchemaNeedsAdministrator*>(&e))
    return CatalogUpdateNeededMessage(catalog.name, description, dbError->description(),
                                      QStringLiteral("프로그램을 다시 시작하십시오"));
  return QStringLiteral("데이터베이스에 접속할 수 없습니다.\r\n접속상태를 확인해보세요.\r\n\r\n") + where + "\r\n" +
         (dbError ? dbError->description().trimmed() : QString::fromUtf8(e.what()));
}

}  // namespace

QString PrepareEmbeddedDefault() {
  ApplyDatabaseSettings();
  const CatalogLocation central = CentralCatalog();
  const CatalogLocation vacs = VacsCatalog();
  const CatalogLocation* current = &central;
  try {
    // A catalog file that is there is brought up to date; one that is empty or damaged is reported,
    // never made anew. Only the default places under data/ are created: a configured file elsewhere that
    // is missing is a mistake that ReconnectDatabase reports by its name.
    auto atDefault = [](const CatalogLocation& loc, const QString& key) {
      return loc.description == ResolveDescription(DefaultServerSetting(key));
    };
    auto update = [](const CatalogLocation& loc, const QString& catalog) {
      if (!loc.description.startsWith("sqlite:") || !QFileInfo::exists(loc.description.mid(7))) return;
      auto c = OpenExistingCatalog(loc);
      CreateCatalog(*c, catalog);
      KeepPreparedConnection(loc, c);
    };
    update(central, "central");
    current = &vacs;
    update(vacs, "vacs");
    if (atDefault(vacs, "VACSDB") && !QFileInfo::exists(vacs.description.mid(7))) {
      QDir().mkpath(QFileInfo(vacs.description.mid(7)).absolutePath());
      NewCatalogFile made(vacs.description.mid(7));
      made.Open("vacs", vacs.user, vacs.password);  // closed again before the file is put in place
      made.Commit();
    }
    current = &central;
    if (!atDefault(central, "중앙DB") || QFileInfo::exists(central.description.mid(7))) return {};
    // A brand-new central catalog at the default place gets the demo member company and a sample of regions.
    QDir().mkpath(QFileInfo(central.description.mid(7)).absolutePath());
    NewCatalogFile madeCentral(central.description.mid(7));
    MemberCompany demo = DemoCompany();
    const QString companyFile = CompanyDatabaseDescription(demo.dbAddress, demo.dbName).mid(7);
    const bool newCompany = !QFileInfo::exists(companyFile);
    NewCatalogFile madeCompany(companyFile);
    {
      auto centralDb = madeCentral.Open("central", central.user, central.password);
      auto companyDb = newCompany ? madeCompany.Open("company")
                                  : OpenExistingCatalog({"sqlite:" + companyFile, {}, {}, {}});
      RegisterMemberCompany(*centralDb, *companyDb, demo);
      LoadRegionSampleIfEmpty(*centralDb);
    }
    if (newCompany) madeCompany.Commit();
    madeCentral.Commit();
  } catch (const std::exception& e) {
    return StartupFailure(e, *current, current->description);
  }
  return {};
}

namespace {

// The catalogs on a server come to the program's steps through the connections ReconnectDatabase opened
// (the embedded ones did before it); "" when they are there, else what the user reads.
QString UpdateServerCatalogs() {
  const struct {
    const db::ConnectionPtr& c;
    CatalogLocation where;
    const char* catalog;
  } catalogs[] = {{gCentralDb, CentralCatalog(), "central"}, {gVacsDb, VacsCatalog(), "vacs"}};
  for (const auto& k : catalogs) {
    if (!k.c || !k.c->IsPostgres()) continue;
    try {
      CreateCatalog(*k.c, k.catalog);
    } catch (const db::Error& e) {
      return StartupFailure(e, k.where, k.c->description());
    }
  }
  return {};
}

}  // namespace

int StartupExitCode() { return gStartupExitCode; }

bool Main() {
  gStartupExitCode = 0;
  gSettingsPath = sys::ProgramPath("Setting.ini");
  EnsureSettingsFile(gSettingsPath);
  gCompanyId.clear();
  QString updaterTitle = QStringLiteral("온라인 업데이트");
  CloseWindowsByTitle(updaterTitle);
  if (CheckForUpdate() == UpdateOutcome::Started) return false;
  FixWorkTableNames();
  InstallImeHook();
  QString prepared = PrepareEmbeddedDefault();
  if (prepared.isEmpty()) {
    short counter = 0;
    ReconnectDatabase(counter);
    if (gConnected) prepared = UpdateServerCatalogs();
    if (gConnected && prepared.isEmpty()) {
      ShowLoginWindow();
      return true;
    }
  }
  ui::MsgBox(prepared.isEmpty() ? CannotConnectMessage() : prepared, ui::vbQuestion, ui::kTitle);
  gStartupExitCode = 1;
  return false;
}
