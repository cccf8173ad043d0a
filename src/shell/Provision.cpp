#include "shell/Provision.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

#include "platform/sys/Sys.h"
#include "platform/text/Clipped.h"
#include "shell/Database.h"
#include "shell/Password.h"
#include "shell/Rights.h"

namespace {

// How much a TLS mode checks, weakest first; an unknown mode is left for the driver to refuse.
int SslModeRank(const QString& mode) {
  static const QStringList kModes = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
  return kModes.indexOf(mode);
}

}  // namespace

QString CompanyDatabaseDescription(const QString& dbAddress, const QString& dbName, const QString& foundThrough) {
  QString address = dbAddress.trimmed();
  QString name = dbName.trimmed();
  if (address.startsWith("sqlite:")) {
    QString folder = address.mid(7);
    return ResolveDescription("sqlite:" + (folder.isEmpty() ? name + ".db" : QDir(folder).filePath(name + ".db")));
  }
  // Rows hold "host[:port]", or a whole address whose options follow the host.
  QUrl url(db::IsPostgresAddress(address) ? address : "postgresql://" + address);
  url.setPath("/" + name);
  const auto refusal = [&](const QString& why) {
    return db::ConnectionLost(
        QString("회사 데이터베이스 %1 (%2)의 %3\r\n관리자에게 문의하세요.")
            .arg(text::Clipped(name),
                 text::Clipped(url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery)), why));
  };
  // The row is read from the central catalog, which others can write to: an option it names twice could
  // pass the checks below with one value and reach the driver with the other.
  if (const QString twice = db::RepeatedOption(url); !twice.isEmpty())
    throw refusal(QString("주소에 연결 옵션 %1 이(가) 두 번 있습니다.").arg(text::Clipped(twice)));
  // The certificates the workstation checks servers (and shows itself) with stay its own.
  QUrlQuery own(url);
  for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
    if (db::IsCertificateOption(key)) own.removeAllQueryItems(key);
  url.setQuery(own);
  if (!db::IsPostgresAddress(foundThrough)) return url.toString();
  // The row may add options and ask for more, but the company's data never travels less protected than
  // this workstation's own central address asks (the driver's default, prefer, where it asks nothing).
  const QUrlQuery central{QUrl(foundThrough)};
  const QString floor = central.hasQueryItem("sslmode") ? central.queryItemValue("sslmode", QUrl::FullyDecoded)
                                                         : QStringLiteral("prefer");
  const QString asked = own.queryItemValue("sslmode", QUrl::FullyDecoded);
  if (own.hasQueryItem("sslmode") && SslModeRank(asked) >= 0 && SslModeRank(asked) < SslModeRank(floor))
    throw refusal(QString("주소가 sslmode=%1 을(를) 요구해, 이 작업장의 중앙DB 주소가 요구하는 sslmode=%2 보다 "
                          "약하게 연결됩니다.")
                      .arg(asked, floor));
  for (const auto& [key, value] : central.queryItems(QUrl::FullyEncoded))
    if (!own.hasQueryItem(key)) own.addQueryItem(key, value);
  url.setQuery(own);
  return url.toString();
}

namespace {
// A text bound as '' rather than NULL.
QString Text(const QString& s) { return s.isNull() ? QString("") : s; }

bool Exists(db::Connection& c, const QString& sql, const QVariantList& params) { return !c.Query(sql, params).IsEOF(); }
}  // namespace

QString RegistrationRefusal(db::Connection& central, const MemberCompany& m) {
  db::Recordset own = central.Query("select 디비명 from 거래처 where 회사아이디 = ?", {m.companyId});
  if (!own.IsEOF() && own["디비명"].text().trimmed() != m.dbName)
    return QString("회원사 %1 은(는) 이미 데이터베이스 %2 로 등록되어 있습니다.").arg(m.companyId, own["디비명"].text().trimmed());
  db::Recordset other =
      central.Query("select 회사아이디 from 거래처 where 디비명 = ? and 회사아이디 <> ?", {m.dbName, m.companyId});
  if (!other.IsEOF()) return QString("데이터베이스 %1 은(는) 회원사 %2 의 것입니다.").arg(m.dbName, other["회사아이디"].text());
  db::Recordset account = central.Query("select 회사아이디 from 화주아이디 where 화주아이디 = ?", {m.accountId});
  if (!account.IsEOF() && account["회사아이디"].text() != m.companyId)
    return QString("화주 계정 %1 은(는) 다른 회원사(%2)의 계정입니다.").arg(m.accountId, account["회사아이디"].text());
  return {};
}

Registration RegisterMemberCompany(db::Connection& central, db::Connection& company, const MemberCompany& m) {
  const QString refusal = RegistrationRefusal(central, m);
  if (!refusal.isEmpty()) throw db::Error(db::kErrIntegrity, refusal);
  Registration done;
  CreateCatalog(company, "company");
  const QString today = sys::Today().toString("yyyy-MM-dd");
  const QString stored = m.accountPassword.isEmpty() ? QString() : password::Hash(m.accountPassword);
  {
    db::Transaction t(company);
    if (!Exists(company, "select 1 from 주선사정보 where 기본사용자 = 1", {}))
      company.Execute("insert into 주선사정보 (사용자상호, 은행, 계좌번호, 설치일자, 기본사용자) values (?, ?, ?, ?, 1)",
                      {Text(m.companyName), Text(m.account.bank), Text(m.account.accountNumber), today});
    if (!Exists(company, "select 1 from 거래처정보 where 거래처명 = ?", {m.clientName}))
      company.Execute(
          "insert into 거래처정보 (거래처명, 사업장주소1, 거래처구분, 부가세사용, 화주사용여부, 화주아이디, 설치일자) "
          "values (?, ?, 0, 1, 1, ?, ?)",
          {Text(m.clientName), Text(m.businessAddress), Text(m.accountId), today});
    if (!Exists(company, "select 1 from 로그인 where 아이디 = ?", {m.accountId}))
      company.Execute("insert into 로그인 (아이디, 비밀번호, 사용자명, 연락처, 비고) values (?, ?, ?, '', ?)",
                      {m.accountId, stored, m.clientName, QStringLiteral("초기등록 사용자")});
    // The first account of a new company holds every right on every screen of the catalogue.
    GrantEveryRight(company, m.accountId);
    t.Commit();
  }
  {
    db::Transaction t(central);
    db::Recordset row = central.Query("select 거래처명 from 거래처 where 회사아이디 = ?", {m.companyId});
    done.companyAdded = row.IsEOF();
    if (!done.companyAdded && row["거래처명"].text() != m.companyName) {
      done.renamedFrom = row["거래처명"].text();
      central.Execute("update 거래처 set 거래처명 = ? where 회사아이디 = ?", {Text(m.companyName), m.companyId});
    }
    if (done.companyAdded) {
      central.Execute("insert into 거래처 (회사아이디, 거래처명, 디비주소, 디비명, 디비아이디, 디비비밀번호) "
                      "values (?, ?, ?, ?, ?, ?)",
                      {Text(m.companyId), Text(m.companyName), Text(m.dbAddress), Text(m.dbName), Text(m.dbUser), Text(m.dbPassword)});
      WriteCompanyAccount(central, m.companyId, m.account);
    }
    done.accountAdded = !Exists(central, "select 1 from 화주아이디 where 화주아이디 = ?", {m.accountId});
    if (done.accountAdded)
      central.Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 화주비밀번호, 휴대폰, 전화번호, 등록일시) "
                      "values (?, ?, ?, ?, '', '', ?)",
                      {Text(m.accountId), Text(m.companyId), Text(m.clientName), stored,
                       sys::Now().toString("yyyy-MM-dd HH:mm:ss")});
    t.Commit();
  }
  return done;
}

MemberCompany DemoCompany() {
  MemberCompany m;
  m.companyId = "demo";
  m.companyName = QStringLiteral("베로탄 데모물류");
  m.dbAddress = "sqlite:data";
  m.dbName = "DEMO";
  m.accountId = "demo";
  m.clientName = QStringLiteral("데모화주");
  m.businessAddress = QStringLiteral("서울특별시 중구 세종대로 110");
  // A demo account, so that orders can be saved on a fresh installation; nothing is ever paid into it.
  m.account.virtualAccount = QStringLiteral("99900000000001");
  m.account.virtualAccountBank = QStringLiteral("국민은행");
  m.account.bank = QStringLiteral("국민은행/베로탄 데모물류");
  m.account.accountNumber = QStringLiteral("000-00-0000-000");
  return m;
}
