#include "shell/Database.h"

#include <map>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QTimer>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QUrl>

#include "platform/net/Soap.h"
#include "platform/sys/Sys.h"
#include "platform/text/Clipped.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

namespace {

int gAttempts = 0;
ConnectFailure gLastFailure;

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
    // Seconds a connection may take to open, and a statement (or another program's lock) to answer.
    {"DB접속제한시간", "5"},
    {"DB응답제한시간", "15"},
    // The program's key for the geocoding service of the order entry screen's map.
    {"지오코딩키", "9a1e7d40b2c85f6e13d097ab4c62e8f1"},
    // The service's mail account on its mail server (FTP), and the seal account on its FTP server.
    {"메일FTP포트", "21"},
    {"메일FTP아이디", "Morvik2004_mail_user"},
    {"메일FTP비밀번호", "plumtreebox"},
    {"도장FTP포트", "21"},
    {"도장FTP아이디", "Morvik2004_stampuser"},
    {"도장FTP비밀번호", "plumtreebox"},
    // The e-tax-invoice service's FTP port for invoice attachments.
    {"바로빌FTP포트", "9030"},
    // The backup file server's port, and who to call when it does not answer.
    {"백업포트", "586"},
    {"고객지원전화", "고객센터"},
    // The message gate's domain and the access address its account queries carry.
    {"크로샷도메인", "xroshot.com"},
    {"크로샷접속IP", "0.0.0.0"},
    // The electronic tax-invoice and text-message service: its web-service host, the program's
    // certificate key there, the proxy its calls take, the seconds a call may wait, and the business
    // number under which the program asks the service as its partner.
    {"바로빌주소", "http://ws.baroservice.com"},
    {"바로빌인증키", "5E2C9B04-7A61-4F38-B2D9-86E0C3A1F754"},
    {"바로빌프록시", "<CURRENT_USER>"},
    {"바로빌제한시간", "30"},
    {"바로빌파트너사업자", "6150287394"},
    // The service's web site, where a company not yet a member signs up.
    {"바로빌사이트", "https://www.baroservice.com"},
    // The bank-transfer relay of the withdrawals: its host (none until one is set), its port, the
    // service's eight-digit institution code there, the seconds a request waits for the reply, and the
    // sender number of the text message that tells of an accepted withdrawal.
    {"이체중계서버", ""},
    {"이체중계포트", "30136"},
    {"이체기관코드", ""},
    {"이체응답제한시간", "30"},
    {"이체알림발신번호", ""},
};

int SecondsSetting(const QString& key) {
  bool ok = false;
  int v = ServerSetting(key).trimmed().toInt(&ok);
  if (ok && v > 0) return v;
  return DefaultServerSetting(key).toInt();
}

QString ProgramRelative(const QString& path) {
  if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
  return QDir(sys::ProgramFolder()).filePath(path);
}

}  // namespace

QString DefaultServerSetting(const QString& key) {
  for (const auto& d : kServerDefaults)
    if (key == QString::fromUtf8(d.key)) return QString::fromUtf8(d.value);
  return {};
}

QString ServerSetting(const QString& key) {
  QString v = gSettingsPath.isEmpty() ? QString() : ReadIni("서버", key, gSettingsPath);
  if (!v.isEmpty()) return v;
  return DefaultServerSetting(key);
}

QString ResolveDescription(const QString& description) {
  if (!description.startsWith("sqlite:")) return description;
  return "sqlite:" + ProgramRelative(description.mid(7));
}

CatalogLocation CentralCatalog() {
  return {ResolveDescription(ServerSetting("중앙DB")), ServerSetting("중앙DB사용자"), ServerSetting("중앙DB비밀번호"),
          QStringLiteral("중앙 카탈로그(VEROTAN)")};
}

CatalogLocation VacsCatalog() {
  return {ResolveDescription(ServerSetting("VACSDB")), ServerSetting("VACSDB사용자"), ServerSetting("VACSDB비밀번호"),
          QStringLiteral("가상계좌 카탈로그(VACS)")};
}

QString ShownLocation(const QString& description) {
  if (description.startsWith("sqlite:")) return text::Clipped(QDir::toNativeSeparators(description.mid(7)));
  QUrl url(description);
  if (!url.isValid()) return text::Clipped(description.section(':', 0, 0));
  return text::Clipped(url.toString(QUrl::RemovePassword | QUrl::RemoveQuery));
}

db::ConnectionPtr OpenExistingCatalog(const CatalogLocation& where) {
  if (where.description.startsWith("sqlite:")) {
    const QFileInfo file(where.description.mid(7));
    // Opening a file that is not there would make a new, empty one.
    if (!file.exists()) throw db::ConnectionLost(QStringLiteral("데이터베이스 파일이 없습니다."));
    if (!file.isFile()) throw db::ConnectionLost(QStringLiteral("데이터베이스 파일이 아닙니다."));
    if (file.size() == 0) throw db::ConnectionLost(QStringLiteral("데이터베이스 파일이 비어 있습니다."));
    auto c = db::Connection::Open(where.description, where.user, where.password);
    if (c->Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt64() == 0)
      throw db::ConnectionLost(QStringLiteral("데이터베이스 파일에 테이블이 없습니다."));
    return c;
  }
  return db::Connection::Open(where.description, where.user, where.password);
}

ConnectFailure LastConnectFailure() { return gLastFailure; }

QString ConnectFailureText(const ConnectFailure& f) {
  if (f.catalog.isEmpty()) return {};
  return f.catalog + " " + f.location + "\r\n" + f.reason;
}

QString CannotConnectMessage() {
  QString text = QStringLiteral("데이터베이스에 접속할 수 없습니다.\r\n접속상태를 확인해보세요.");
  const QString why = ConnectFailureText(gLastFailure);
  if (!why.isEmpty()) text += "\r\n\r\n" + why;
  return text;
}

void ApplyDatabaseSettings() {
  db::SetTimeouts({SecondsSetting("DB접속제한시간"), SecondsSetting("DB응답제한시간")});
  static bool hooked = false;
  if (hooked || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  hooked = true;
  // The window cannot paint while a statement holds it; the cursor shows that it waits.
  db::SetBusyHook([](bool busy) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (busy) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else QGuiApplication::restoreOverrideCursor();
  });
  // Told once the action has ended, after what it says itself, and from whichever thread committed.
  db::SetNotOnDiskHook([](const QString& message) {
    QTimer::singleShot(0, QCoreApplication::instance(), [message] { ui::MsgBox(message, ui::vbExclamation); });
  });
}

int ReconnectAttempts() { return gAttempts; }

namespace {

std::map<QString, db::ConnectionPtr>& PreparedConnections() {
  static std::map<QString, db::ConnectionPtr> kept;
  return kept;
}

// The kept connection to exactly this place, or a new one.
db::ConnectionPtr TakeOrOpenCatalog(const CatalogLocation& where) {
  auto& kept = PreparedConnections();
  const auto it = kept.find(where.description);
  if (it == kept.end()) return OpenExistingCatalog(where);
  db::ConnectionPtr c = std::move(it->second);
  kept.erase(it);
  return c;
}

// Drops the kept connections however the attempt ends.
struct DropPrepared {
  ~DropPrepared() { PreparedConnections().clear(); }
};

}  // namespace

void KeepPreparedConnection(const CatalogLocation& where, db::ConnectionPtr c) {
  if (c) PreparedConnections()[where.description] = std::move(c);
}

void ReconnectDatabase(short& counter) {
  DropPrepared drop;
  ApplyDatabaseSettings();
  for (;;) {
    ++gAttempts;
    CatalogLocation central = CentralCatalog();
    CatalogLocation vacs = VacsCatalog();
    const CatalogLocation* current = &central;
    try {
      // The connections in use stay until both new ones are open: no caller ever finds none.
      db::ConnectionPtr newCentral = TakeOrOpenCatalog(central);
      current = &vacs;
      db::ConnectionPtr newVacs = TakeOrOpenCatalog(vacs);
      current = &central;
      db::Recordset rs = newCentral->Query("select * from 올레인증키 where 사용여부 = 1");
      if (!rs.IsEOF()) {
        QString key = rs["인증키"].text();
        QString flag = rs["플래그"].text();
        Q_UNUSED(key);
        Q_UNUSED(flag);
      }
      gCentralDb = newCentral;
      gVacsDb = newVacs;
      gRs = db::Recordset();
      gRs2 = db::Recordset();
      gRs4 = db::Recordset();
      gConnected = true;
      gLastFailure = {};
      ui::DoEvents();
      return;
    } catch (const std::exception& e) {
      const auto* dbError = dynamic_cast<const db::Error*>(&e);
      const auto* timeout = dynamic_cast<const db::Timeout*>(&e);
      QString reason = dbError ? dbError->description().trimmed() : QString::fromUtf8(e.what());
      if (timeout) reason = QStringLiteral("%1초 안에 응답이 없습니다. (%2)").arg(timeout->seconds()).arg(reason);
      gLastFailure = {current->name, ShownLocation(current->description), reason, timeout != nullptr};
      gConnected = false;
      ++counter;
      if (counter > 2) return;
      // The windows repaint between attempts; what the user does waits until the attempts are over.
      ui::DoEvents(QEventLoop::ExcludeUserInputEvents);
    }
  }
}

void CloseDatabases() {
  PreparedConnections().clear();
  gRs = db::Recordset();
  gRs2 = db::Recordset();
  gRs4 = db::Recordset();
  gStampRs = db::Recordset();
  for (db::ConnectionPtr* c : {&gCentralDb, &gVacsDb, &gCompanyDb, &gLocalDb, &gStampDb}) c->reset();
  gConnected = false;
  db::CloseAllConnections();
}

void DatabaseErrorHook(short code, const QString& text) {
  Q_UNUSED(code);
  Q_UNUSED(text);
}

QString LocalDataFile(const QString& key) {
  QString p = ReadIni("데이타", key, gSettingsPath);
  if (p.startsWith('.')) p = sys::ProgramFolder() + p.mid(1);
  p.replace('\\', '/');
  return p;
}

void OpenLocalDatabase() {
  if (gCompanyDb) gCompanyDb->Close();
  gCompanyDb.reset();
  const QString companyFile = LocalDataFile("파일위치");
  const QString postcodeFile = LocalDataFile("우편번호");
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

db::ConnectionPtr OpenNewCatalogFile(const QString& file, const QString& catalog, const QByteArray& prepared,
                                     const QString& user, const QString& password) {
  if (!prepared.isEmpty()) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(prepared) != prepared.size())
      throw db::Error(db::kErrCommand, QStringLiteral("데이터베이스 파일을 만들 수 없습니다: %1").arg(file));
  }
  auto c = db::Connection::Open("sqlite:" + file, user, password);
  c->Execute("PRAGMA journal_mode = MEMORY");
  c->Execute("PRAGMA synchronous = OFF");
  // The template's steps carry the build's time: this catalog got them now.
  if (!prepared.isEmpty())
    c->Execute("UPDATE schema_steps SET applied_at = ?", {sys::Now().toString("yyyy-MM-dd HH:mm:ss")});
  CreateCatalog(*c, catalog);
  return c;
}

QByteArray CatalogTemplate(const QString& catalog) {
  // Kept uncompressed, the bytes are handed out from where they lie, without a copy.
  const QResource r(":/catalog_templates/" + catalog + ".db");
  return r.isValid() ? r.uncompressedData() : QByteArray();
}

// ---- the error rule ----

QString LostConnectionMessage(int timeoutSeconds) {
  if (!gConnected) return CannotConnectMessage();
  if (timeoutSeconds > 0)
    return QStringLiteral("데이터베이스가 %1초 안에 응답하지 않아 작업을 멈췄습니다.\r\n잠시 후 다시 해 주십시오.")
        .arg(timeoutSeconds);
  return QStringLiteral("데이터베이스 연결이 끊어졌다가 다시 연결되었습니다.\r\n방금 작업은 처리되지 않았으니 다시 해 주십시오.");
}

QString ServerTimeLimitMessage() {
  if (!gConnected) return CannotConnectMessage();
  return QStringLiteral("데이터베이스 서버가 정한 제한시간이 지나 작업을 멈췄습니다.\r\n"
                        "잠시 후 다시 해 주시고, 되풀이되면 서버 관리자에게 알려 주십시오.");
}

QString CompanyDatabaseMessage(const QString& description, const QString& reason) {
  return QStringLiteral("회사 데이터베이스를 열 수 없습니다.\r\n%1\r\n%2").arg(ShownLocation(description), reason.trimmed());
}

QString CatalogUpdateCommand(const QString& description) {
  const QUrl url(description);
  const QString server = url.host() + (url.port() > 0 ? ":" + QString::number(url.port()) : QString());
  return "verotan-admin create-catalogs --server postgresql://<관리자>@" + text::Clipped(server);
}

QString CatalogUpdateNeededMessage(const QString& catalog, const QString& description, const QString& reason,
                                   const QString& again) {
  return QStringLiteral("데이터베이스를 이 버전의 프로그램에 맞게 먼저 올려야 합니다.\r\n"
                        "관리자에게 서버에서 다음 명령을 실행해 달라고 한 뒤 %1:\r\n%2\r\n\r\n%3 %4\r\n%5")
      .arg(again, CatalogUpdateCommand(description), catalog, ShownLocation(description), reason.trimmed());
}

namespace {

// A company connection that broke is opened again here, so that the user hears whether it came back:
// a company database dropped, renamed or no longer letting its login in would otherwise be told as
// reconnected on every action. The message naming it when it cannot be opened; empty otherwise.
QString CompanyDatabaseDown() {
  if (!gCompanyDb || !gCompanyDb->IsLost()) return {};
  try {
    gCompanyDb->Scalar("SELECT 1");
    return {};
  } catch (const db::Error& e) {
    return CompanyDatabaseMessage(gCompanyDb->description(), e.description());
  }
}

// A shared connection that a statement found broken.
bool AnyCatalogLost() {
  for (const db::ConnectionPtr* c : {&gCentralDb, &gVacsDb, &gCompanyDb, &gLocalDb, &gStampDb})
    if (*c && (*c)->IsLost()) return true;
  return false;
}

}  // namespace

QString ConcurrentWorkMessage() {
  return QStringLiteral("다른 작업자가 같은 때에 같은 자료를 저장하고 있어 방금 작업은 처리되지 않았습니다.\r\n다시 해 주십시오.");
}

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
    // The server undid this action to let another workstation's go on: the connection is sound, and
    // doing it again will do.
    if (e.number() == db::kErrDeadlock) {
      ui::MsgBox(ConcurrentWorkMessage(), ui::vbQuestion, ui::kTitle);
      return false;
    }
    if (e.number() == db::kEFail || e.number() == db::kErrTimeout) {
      const auto* timeout = dynamic_cast<const db::Timeout*>(&e);
      // The server ended the statement by its own limit: not the program's seconds, and the connection
      // is sound.
      const bool serverLimit = dynamic_cast<const db::ServerTimeLimit*>(&e) != nullptr;
      const int seconds = timeout                                         ? timeout->seconds()
                          : e.number() == db::kErrTimeout && !serverLimit ? db::CurrentTimeouts().statementSeconds
                                                                          : 0;
      const bool timedOut = seconds > 0 || serverLimit;
      // Another program's lock held past the limit leaves every connection sound: opening the catalogs
      // again would only wait on the same lock, once for each attempt, with the window frozen.
      if (!timedOut || AnyCatalogLost()) {
        short counter = 0;
        ReconnectDatabase(counter);
        DatabaseErrorHook(0, QString());
      }
      // The action was not done, or (the answer to its COMMIT lost) whether it was is not known: the user
      // is told which, whether the catalogs came back or not.
      const bool unknown = dynamic_cast<const db::CommitOutcomeUnknown*>(&e) != nullptr;
      const QString companyDown = !unknown && gConnected && !timedOut ? CompanyDatabaseDown() : QString();
      ui::MsgBox(unknown                ? e.description()
                 : !companyDown.isEmpty() ? companyDown
                 : serverLimit            ? ServerTimeLimitMessage()
                                          : LostConnectionMessage(seconds),
                 ui::vbQuestion, ui::kTitle);
      return false;
    }
    // A resumable error outside ResumeNext cannot resume inside a C++ procedure: it just ends it.
    if (IsResumableError(e.number())) return false;
    ui::MsgBox(ErrorRuleMessage(e.number(), e.description()), ui::vbQuestion, ui::kTitle);
    return false;
  } catch (const net::SoapFault& f) {
    // An outside service's fault carries its own number and text.
    ui::MsgBox(ErrorRuleMessage(f.number(), f.description()), ui::vbQuestion, ui::kTitle);
    return false;
  } catch (const std::exception& e) {
    ui::MsgBox(ErrorRuleMessage(0, QString::fromUtf8(e.what())), ui::vbQuestion, ui::kTitle);
    return false;
  }
}
