#include "shell/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

namespace {

int gAttempts = 0;

struct ServerDefault {
  const char* key;
  const char* value;
};
// The built-in logins of the service, kept as settings with the same values.
constexpr ServerDefault kServerDefaults[] = {
    {"중앙DB", "sqlite:data/VEROTAN.db"},
    {"중앙DB사용자", "verotan"},
    {"중앙DB비밀번호", "wenk7316"},
    {"VACSDB", "sqlite:data/VACS.db"},
    {"VACSDB사용자", "mtte_qadf"},
    {"VACSDB비밀번호", "tarpo2861"},
    {"로컬DB비밀번호", "vortensquibs"},
};

QString ProgramRelative(const QString& path) {
  if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
  return QDir(sys::ProgramFolder()).filePath(path);
}

}  // namespace

QString ServerSetting(const QString& key) {
  QString v = gSettingsPath.isEmpty() ? QString() : ReadIni("서버", key, gSettingsPath);
  if (!v.isEmpty()) return v;
  for (const auto& d : kServerDefaults)
    if (key == QString::fromUtf8(d.key)) return QString::fromUtf8(d.value);
  return {};
}

QString ResolveDescription(const QString& description) {
  if (!description.startsWith("sqlite:")) return description;
  return "sqlite:" + ProgramRelative(description.mid(7));
}

CatalogLocation CentralCatalog() {
  return {ResolveDescription(ServerSetting("중앙DB")), ServerSetting("중앙DB사용자"), ServerSetting("중앙DB비밀번호")};
}

CatalogLocation VacsCatalog() {
  return {ResolveDescription(ServerSetting("VACSDB")), ServerSetting("VACSDB사용자"), ServerSetting("VACSDB비밀번호")};
}

int ReconnectAttempts() { return gAttempts; }

void ReconnectDatabase(short& counter) {
  for (;;) {
    ++gAttempts;
    try {
      // The previous objects are released before the new ones are made.
      gVacsDb.reset();
      gCentralDb.reset();
      gRs = db::Recordset();
      gRs2 = db::Recordset();
      gRs4 = db::Recordset();
      CatalogLocation central = CentralCatalog();
      CatalogLocation vacs = VacsCatalog();
      gCentralDb = db::Connection::Open(central.description, central.user, central.password);
      gVacsDb = db::Connection::Open(vacs.description, vacs.user, vacs.password);
      db::Recordset rs = gCentralDb->Query("select * from 올레인증키 where 사용여부 = 1");
      if (!rs.IsEOF()) {
        QString key = rs["인증키"].text();
        QString flag = rs["플래그"].text();
        Q_UNUSED(key);
        Q_UNUSED(flag);
      }
      gConnected = true;
      QCoreApplication::processEvents();
      return;
    } catch (const std::exception&) {
      gConnected = false;
      ++counter;
      if (counter > 2) return;
    }
  }
}

void DatabaseErrorHook(short code, const QString& text) {
  Q_UNUSED(code);
  Q_UNUSED(text);
}

void OpenLocalDatabase() {
  if (gCompanyDb) gCompanyDb->Close();
  gCompanyDb.reset();
  auto localPath = [](const QString& stored) {
    QString p = stored;
    if (p.startsWith('.')) p = sys::ProgramFolder() + p.mid(1);
    p.replace('\\', '/');
    return p;
  };
  QString companyFile = localPath(ReadIni("데이타", "파일위치", gSettingsPath));
  QString postcodeFile = localPath(ReadIni("데이타", "우편번호", gSettingsPath));
  gRs = db::Recordset();
  gRs2 = db::Recordset();
  try {
    // A restored backup must be there: opening a missing file would create an empty database.
    if (!QFileInfo::exists(companyFile))
      throw db::ConnectionLost(QString("파일을 찾을 수 없습니다: %1").arg(companyFile));
    gCompanyDb = db::Connection::Open("sqlite:" + companyFile, {}, ServerSetting("로컬DB비밀번호"));
    if (!QFileInfo::exists(postcodeFile))
      throw db::ConnectionLost(QString("파일을 찾을 수 없습니다: %1").arg(postcodeFile));
    gLocalDb = db::Connection::Open("sqlite:" + postcodeFile);
    gConnected = true;
  } catch (const db::Error& e) {
    ui::MsgBox(e.description(), ui::vbOKOnly, ui::AppTitle());
    gConnected = false;
    ui::MsgBox("DB접속 실패입니다.", ui::vbQuestion, ui::kTitle);
  }
}

QList<int> BaselineSteps(const QString& catalog) {
  // The steps every catalog made before steps were recorded holds.
  if (catalog == "central") return {0, 10};
  if (catalog == "company") return {8, 10, 30, 110, 111};
  return {};
}

void CreateCatalog(db::Connection& c, const QString& catalog) {
  db::ApplySchemaFolder(c, ":/schema/" + catalog, BaselineSteps(catalog));
}

// ---- the error rule ----

bool IsResumableError(long number) {
  return number == db::kErrStillConnecting || number == db::kErrObjectClosed || number == db::kErrObjectOpen ||
         number == db::kErrItemNotFound;
}

QString ErrorRuleMessage(long number, const QString& description) {
  return "에러번호 : " + QString::number(number) + "\r\n" + "에러내용 : " + description;
}

bool RunWithErrorRule(const std::function<void()>& procedure, ErrorTrap trap) {
  if (gNoErrorTrap && trap == ErrorTrap::UnlessSwitchedOff) {
    procedure();
    return true;
  }
  try {
    procedure();
    return true;
  } catch (const db::Error& e) {
    if (e.number() == db::kEFail) {
      short counter = 0;
      ReconnectDatabase(counter);
      DatabaseErrorHook(0, QString());
      return false;
    }
    // A resumable error outside ResumeNext cannot resume inside a C++ procedure: it just ends it.
    if (IsResumableError(e.number())) return false;
    ui::MsgBox(ErrorRuleMessage(e.number(), e.description()), ui::vbQuestion, ui::kTitle);
    return false;
  } catch (const std::exception& e) {
    ui::MsgBox(ErrorRuleMessage(0, QString::fromUtf8(e.what())), ui::vbQuestion, ui::kTitle);
    return false;
  }
}
