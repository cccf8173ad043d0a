#include "shell/Admin.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "platform/db/Db.h"
#include "shell/CompanyAccount.h"
#include "shell/Database.h"
#include "shell/Password.h"
#include "shell/Provision.h"

QString AdminUsage() {
  return QStringLiteral(
      "사용법: verotan-admin <명령> [옵션]\n"
      "\n"
      "PostgreSQL 서버에 베로탄 도르벤의 카탈로그와 회원사를 만들고, 중앙 카탈로그에 우편번호를 넣습니다.\n"
      "\n"
      "명령:\n"
      "  create-catalogs   중앙 카탈로그와 가상계좌 카탈로그(데이터베이스)를 만들고 테이블을 만듭니다.\n"
      "                    중앙 카탈로그에 등록된 회원사 데이터베이스도 이 버전의 단계로 올립니다:\n"
      "                    프로그램을 업데이트하면 사용자가 로그인하기 전에 이 명령을 실행합니다.\n"
      "  add-company       회원사를 등록합니다: 회사 데이터베이스를 만들고, 중앙 거래처 행,\n"
      "                    기본 자사 정보, 첫 화주 계정과 모든 권한을 가진 사용자를 씁니다.\n"
      "  set-account       등록된 회원사의 가상계좌와 계좌 정보를 바꿉니다 (주지 않은 것은 그대로 둡니다).\n"
      "  load-postcodes <중앙 카탈로그> <우편번호 파일>\n"
      "                    중앙 카탈로그의 우편번호를 파일의 것으로 모두 바꿉니다. 중앙 카탈로그는\n"
      "                    sqlite:<파일> (이미 있는 카탈로그 파일) 또는 postgresql://사용자[:비밀번호]@호스트[:포트]/verotan,\n"
      "                    파일은 첫 줄에 ZIPCODE,SIDO,GUGUN,DONG,RI,BLDG,BUNJI,SEQ 열 이름이 있는 CSV 또는 탭 구분 파일.\n"
      "\n"
      "공통 옵션:\n"
      "  --server URL         postgresql://사용자[:비밀번호]@호스트[:포트] (비밀번호는 PGPASSWORD로도 줄 수 있음)\n"
      "  --central NAME       중앙 카탈로그 데이터베이스 이름 (기본 verotan)\n"
      "  --vacs NAME          가상계좌 카탈로그 데이터베이스 이름 (기본 vacs)\n"
      "\n"
      "add-company 옵션:\n"
      "  --company-id ID      회사아이디 (필수; 영문 소문자, 숫자, _ 로 40자까지)\n"
      "  --company-name NAME  회사 이름 (필수; 100자까지)\n"
      "  --account ID         첫 화주 계정 아이디 (필수; 글자, 숫자, . _ - @ 로 50자까지)\n"
      "  --password PW        그 계정의 비밀번호 (4자 이상; 없으면 임의의 비밀번호를 만들어 한 번만 보여 줌)\n"
      "  --client NAME        그 계정의 거래처명 (기본: 회사 이름)\n"
      "  --address TEXT       거래처의 사업장주소\n"
      "  --company-db NAME    회사 데이터베이스 이름 (기본 verotan_<회사아이디>)\n"
      "  --db-user USER       회사 데이터베이스 전용 로그인 (기본: 회사 데이터베이스 이름)\n"
      "  --db-host HOST:PORT  프로그램이 회사 데이터베이스에 접속할 주소 (기본: --server의 호스트). 옵션이 따로\n"
      "                       필요하면 postgresql://호스트:포트?sslmode=... 로 줍니다. 주지 않은 옵션은\n"
      "                       각 작업장의 Setting.ini 중앙DB 주소의 옵션을 따르고, 인증서 파일\n"
      "                       (sslrootcert, sslcert, sslkey, sslcrl)은 늘 중앙DB 주소의 것을 씁니다.\n"
      "\n"
      "add-company, set-account 의 계좌 옵션:\n"
      "  --virtual-account N       회사의 가상계좌 번호 (화물오더 저장과 출금에 씁니다)\n"
      "  --virtual-account-bank B  가상계좌의 은행\n"
      "  --bank \"은행/예금주\"      회사의 출금 계좌 은행과 예금주\n"
      "  --account-number N        회사의 출금 계좌 번호\n"
      "\n"
      "create-catalogs 옵션:\n"
      "  --app-user USER      프로그램이 중앙·가상계좌 카탈로그에 쓰는 로그인 (기본 verotan_app)\n"
      "\n"
      "첫 화주 계정의 비밀번호는 해시로만 저장됩니다. 만들어진 비밀번호는 다시 볼 수 없으니 바로 전해 주십시오.\n"
      "이미 등록된 회원사를 다시 등록하면 빠진 것만 채우고, 다른 이름을 주면 이름을 바꿉니다.\n"
      "다른 회원사의 데이터베이스나 화주 계정은 쓰지 않으며, 도중에 실패하면 새로 만든 데이터베이스를 지웁니다.\n"
      "서버가 멈추는 등으로 등록을 마치지 못했으면 같은 명령을 다시 실행하십시오. 빠진 것을 채워 등록을 마칩니다.\n"
      "\n"
      "create-catalogs는 중앙·가상계좌 테이블에만 권한이 있는 프로그램용 로그인을 만들고, 그 로그인을 쓰는\n"
      "Setting.ini [서버] 줄을 출력합니다. add-company는 그 회사 데이터베이스에만 권한이 있는 로그인을\n"
      "만들어 비밀번호와 함께 중앙 거래처 행에 적습니다. 다시 실행하면 카탈로그를 최신 단계로 올리고\n"
      "권한을 다시 주며, 이미 있는 로그인의 비밀번호는 바꾸지 않습니다.\n"
      "\n"
      "add-company는 첫 화주 계정을 --password 의 비밀번호로 만들고, 그 옵션이 없으면 임의의 비밀번호를 만들어\n"
      "한 번만 출력합니다. 이미 있는 화주 계정의 비밀번호는 바꾸지 않습니다.\n");
}

namespace {

bool ValidDatabaseName(const QString& name) {
  static const QRegularExpression re("^[a-z_][a-z0-9_]{0,62}$");
  return re.match(name).hasMatch();
}

// A company id becomes part of its database's name, so it is kept to what a database name may hold, in
// the case it is given: "ACME" is refused rather than quietly made "acme" (another company's, maybe).
bool ValidCompanyId(const QString& id) {
  static const QRegularExpression re("^[a-z0-9][a-z0-9_]{0,39}$");
  return re.match(id).hasMatch();
}

// An account id is typed at the sign-in: letters (Hangul too), digits and . _ - @, at most 50.
bool ValidAccountId(const QString& id) {
  static const QRegularExpression re(R"(^[\w.@-]{1,50}$)", QRegularExpression::UseUnicodePropertiesOption);
  return re.match(id).hasMatch();
}

// What stands against a company database's address, or "". The sign-in reads it as naming a server, never
// a login or a database, and each option once; it takes the certificate files from the workstation alone.
QString CompanyAddressRefusal(const QString& address) {
  const QUrl url(db::IsPostgresAddress(address) ? address : "postgresql://" + address, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !(url.path().isEmpty() || url.path() == "/"))
    return "--db-host 는 호스트[:포트] 나 postgresql://호스트[:포트][?옵션] 으로 주고, 로그인과 데이터베이스 이름은 "
           "넣지 않습니다: " +
           address;
  if (const QString twice = db::RepeatedOption(url); !twice.isEmpty())
    return "--db-host 에 연결 옵션 " + twice + " 이(가) 두 번 있습니다.";
  for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
    if (db::IsCertificateOption(key))
      return "--db-host 에는 " + key + " 을(를) 넣지 않습니다: 인증서 파일은 각 작업장의 중앙DB 주소의 것을 씁니다.";
  return {};
}

// The address of one database of the server; the server's options (sslmode, ...) go with it.
QString Database(const QString& server, const QString& name) {
  QUrl url(server.trimmed());
  url.setPath("/" + name);
  return url.toString();
}

// A password of 24 letters and digits (safe to write into a statement as it stands).
QString GeneratedPassword() {
  static const QString kChars = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  QString out;
  for (int i = 0; i < 24; ++i) out += kChars[QRandomGenerator::system()->bounded(static_cast<int>(kChars.size()))];
  return out;
}

// Makes the login when the server has none of that name; the new password, or "" for a login that
// was there (its password is left alone).
QString EnsureLogin(const QString& server, const QString& login) {
  auto admin = db::Connection::Open(Database(server, "postgres"));
  if (!admin->Query("select 1 from pg_roles where rolname = ?", {login}).IsEOF()) return {};
  const QString password = GeneratedPassword();
  admin->Execute("CREATE ROLE " + login + " LOGIN PASSWORD '" + password + "'");
  return password;
}

// Only `login` (and the administrators) may open the database, and it may read and write its tables,
// also those later steps add; the record of schema steps it may only read.
void GrantDatabase(const QString& server, const QString& name, const QString& login) {
  auto c = db::Connection::Open(Database(server, name));
  for (const QString& sql :
       {"REVOKE ALL ON DATABASE " + name + " FROM PUBLIC", "GRANT CONNECT, TEMPORARY ON DATABASE " + name + " TO " + login,
        // Version 15 gives every login only the use of the schema; an older server lets every login make
        // tables in it as well.
        QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"), "GRANT USAGE ON SCHEMA public TO " + login,
        "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + login,
        "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO " + login,
        "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO " + login,
        "ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT ON SEQUENCES TO " + login,
        "REVOKE INSERT, UPDATE, DELETE ON schema_steps FROM " + login})
    c->Execute(sql);
}

// The [서버] lines of Setting.ini that point the program at the catalogs through the application login.
QString SettingLines(const QString& server, const QString& central, const QString& vacs, const QString& login,
                     const QString& password) {
  QUrl base(server.trimmed());
  base.setUserInfo(QString());
  QString out = "[서버]\n";
  for (const auto& [key, name] : {std::pair{QStringLiteral("중앙DB"), central}, std::pair{QStringLiteral("VACSDB"), vacs}})
    out += key + "=" + Database(base.toString(), name) + "\n" + key + "사용자=" + login + "\n" + key + "비밀번호=" +
           password + "\n";
  return out;
}

// Creates the database when the server has none of that name; true when it made it.
bool EnsureDatabase(const QString& server, const QString& name) {
  auto admin = db::Connection::Open(Database(server, "postgres"));
  if (!admin->Query("select 1 from pg_database where datname = ?", {name}).IsEOF()) return false;
  admin->Execute("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
  return true;
}

void DropDatabase(const QString& server, const QString& name) {
  auto admin = db::Connection::Open(Database(server, "postgres"));
  admin->Execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

// The databases of the member companies that the central catalog registers come to the program's steps,
// and their logins get their rights again: after an update of the program this is all the server needs
// before the workstations sign in. One that fails, or is not on this server, is named and does not stop
// the others. False when any could not be brought up: its company could not sign in.
bool UpdateCompanyDatabases(const QString& server, const QString& central, QTextStream& out, QTextStream& err) {
  auto centralDb = db::Connection::Open(Database(server, central));
  auto admin = db::Connection::Open(Database(server, "postgres"));
  const QString adminLogin = QUrl(server).userName();
  bool all = true;
  for (db::Recordset rs = centralDb->Query("select 회사아이디, 디비명, 디비아이디 from 거래처 where 디비명 <> '' "
                                           "order by 회사아이디");
       !rs.IsEOF(); rs.MoveNext()) {
    const QString company = rs["회사아이디"].text(), name = rs["디비명"].text().trimmed(),
                  login = rs["디비아이디"].text().trimmed();
    const char* const missing = !ValidDatabaseName(name) ? "이름이 올바르지 않습니다."
                                : admin->Query("select 1 from pg_database where datname = ?", {name}).IsEOF()
                                    ? "이 서버에 없습니다."
                                    : nullptr;
    if (missing) {
      err << "회원사 " << company << " 의 데이터베이스 " << name << " 를 올리지 못했습니다: " << missing << "\n";
      all = false;
      continue;
    }
    try {
      CreateCatalog(*db::Connection::Open(Database(server, name)), "company");
      if (ValidDatabaseName(login) && login != adminLogin) GrantDatabase(server, name, login);
      out << "회원사 " << company << " 의 데이터베이스: " << name << "\n";
    } catch (const db::Error& e) {
      err << "회원사 " << company << " 의 데이터베이스 " << name << " 를 올리지 못했습니다: " << e.description() << "\n";
      all = false;
    }
  }
  return all;
}

struct Options {
  QString command;
  QHash<QString, QString> values;
  QString error;
};

const QStringList kCommands = {"create-catalogs", "add-company", "set-account"};
const QStringList kCommonOptions = {"server", "central", "vacs"};
const QStringList kCatalogOptions = {"app-user"};
const QStringList kCompanyOptions = {"company-id", "company-name", "account", "password",    "client",
                                     "address",    "company-db",   "db-user", "db-password", "db-host"};
const QStringList kAccountOptions = {"virtual-account", "virtual-account-bank", "bank", "account-number"};

Options Parse(const QStringList& args) {
  Options o;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--help" || a == "-h") {
      o.command = "help";
      return o;
    }
    if (a.startsWith("-")) {
      const QString name = a.mid(2);
      if (!a.startsWith("--") || !(kCommonOptions.contains(name) || kCatalogOptions.contains(name) ||
                                   kCompanyOptions.contains(name) || kAccountOptions.contains(name))) {
        o.error = "알 수 없는 옵션입니다: " + a;
        return o;
      }
      if (i + 1 >= args.size()) {
        o.error = a + " 옵션에 값이 없습니다.";
        return o;
      }
      o.values[name] = args[++i];
    } else if (o.command.isEmpty()) {
      o.command = a;
    } else {
      o.error = "알 수 없는 인수입니다: " + a;
      return o;
    }
  }
  if (o.error.isEmpty() && !o.command.isEmpty() && !kCommands.contains(o.command))
    o.error = "알 수 없는 명령입니다: " + o.command;
  if (o.error.isEmpty() && o.command == "create-catalogs")
    for (const QString& name : kCompanyOptions + kAccountOptions)
      if (o.values.contains(name)) o.error = "--" + name + " 옵션은 add-company 에만 씁니다.";
  if (o.error.isEmpty() && (o.command == "add-company" || o.command == "set-account"))
    for (const QString& name : kCatalogOptions)
      if (o.values.contains(name)) o.error = "--" + name + " 옵션은 create-catalogs 에만 씁니다.";
  if (o.error.isEmpty() && o.command == "set-account")
    for (const QString& name : kCompanyOptions)
      if (name != "company-id" && o.values.contains(name)) o.error = "--" + name + " 옵션은 add-company 에만 씁니다.";
  return o;
}

// The account options given, over `account`; an error text when one is too long for its column.
QString TakeAccountOptions(const Options& o, CompanyAccount& account) {
  const struct {
    const char* option;
    QString* value;
  } fields[] = {{"virtual-account", &account.virtualAccount},
                {"virtual-account-bank", &account.virtualAccountBank},
                {"bank", &account.bank},
                {"account-number", &account.accountNumber}};
  for (const auto& f : fields) {
    const QString name = QString::fromLatin1(f.option);
    if (!o.values.contains(name)) continue;
    const QString value = o.values.value(name).trimmed();
    if (value.size() > 100) return "--" + name + " 는 100자까지 씁니다.";
    *f.value = value;
  }
  return {};
}

// set-account: the accounts of a registered company, in its registry row and, for the bank details, in
// its default entity too (the own-company screen copies that entity into the row at every save).
int SetAccount(const Options& o, const QString& server, const QString& central, QTextStream& out, QTextStream& err) {
  const QString companyId = o.values.value("company-id").trimmed();
  if (companyId.isEmpty()) {
    err << "--company-id 는 꼭 주어야 합니다.\n";
    return 2;
  }
  if (!std::any_of(kAccountOptions.begin(), kAccountOptions.end(), [&](const QString& n) { return o.values.contains(n); })) {
    err << "바꿀 계좌 옵션(--virtual-account, --virtual-account-bank, --bank, --account-number)을 주십시오.\n";
    return 2;
  }
  auto centralDb = db::Connection::Open(Database(server, central));
  CreateCatalog(*centralDb, "central");
  std::optional<CompanyAccount> account = ReadCompanyAccount(*centralDb, companyId);
  if (!account) {
    err << "등록되지 않은 회원사입니다: " << companyId << "\n";
    return 1;
  }
  const QString tooLong = TakeAccountOptions(o, *account);
  if (!tooLong.isEmpty()) {
    err << tooLong << "\n";
    return 2;
  }
  if (o.values.contains("bank") || o.values.contains("account-number")) {
    const QString dbName = centralDb->Scalar("select 디비명 from 거래처 where 회사아이디 = ?", {companyId}).text().trimmed();
    if (!ValidDatabaseName(dbName)) {
      err << "회원사의 데이터베이스 이름이 올바르지 않습니다: " << dbName << "\n";
      return 1;
    }
    auto companyDb = db::Connection::Open(Database(server, dbName));
    CreateCatalog(*companyDb, "company");
    companyDb->Execute("update 주선사정보 set 은행 = ?, 계좌번호 = ? where 기본사용자 = 1",
                       {account->bank, account->accountNumber});
  }
  WriteCompanyAccount(*centralDb, companyId, *account);
  out << "회원사 " << companyId << " 의 계좌: 가상계좌 " << (account->virtualAccount.isEmpty() ? "(없음)" : account->virtualAccount)
      << (account->virtualAccountBank.isEmpty() ? "" : " (" + account->virtualAccountBank + ")") << ", 출금 계좌 "
      << (account->bank.isEmpty() && account->accountNumber.isEmpty() ? "(없음)" : account->bank + " " + account->accountNumber)
      << "\n";
  return 0;
}

}  // namespace

int RunAdmin(const QStringList& args, QTextStream& out, QTextStream& err) {
  Options o = Parse(args);
  if (o.command == "help") {
    out << AdminUsage();
    return 0;
  }
  if (!o.error.isEmpty() || o.command.isEmpty()) {
    if (!o.error.isEmpty()) err << o.error << "\n\n";
    err << AdminUsage();
    return 2;
  }
  const QString server = o.values.value("server");
  if (!db::IsPostgresAddress(server)) {
    err << "--server 에 postgresql:// 주소를 주십시오.\n";
    return 2;
  }
  if (const QString twice = db::RepeatedOption(QUrl(server)); !twice.isEmpty()) {
    err << "--server 에 연결 옵션 " << twice << " 이(가) 두 번 있습니다.\n";
    return 2;
  }
  const QString central = o.values.value("central", "verotan");
  const QString vacs = o.values.value("vacs", "vacs");
  if (!ValidDatabaseName(central) || !ValidDatabaseName(vacs)) {
    err << "데이터베이스 이름은 영문 소문자, 숫자, _ 로만 씁니다.\n";
    return 2;
  }
  // Creating catalogs and applying their tables may take longer than a screen's statement.
  db::SetTimeouts({db::CurrentTimeouts().connectSeconds, 600});
  try {
    if (o.command == "create-catalogs") {
      const QString appUser = o.values.value("app-user", "verotan_app");
      if (!ValidDatabaseName(appUser)) {
        err << "로그인 이름은 영문 소문자, 숫자, _ 로만 씁니다: " << appUser << "\n";
        return 2;
      }
      const struct {
        QString name, catalog, said;  // the database, its schema, what the help text calls it
      } catalogs[] = {{central, "central", QStringLiteral("중앙 카탈로그")}, {vacs, "vacs", QStringLiteral("가상계좌 카탈로그")}};
      for (const auto& c : catalogs) {
        EnsureDatabase(server, c.name);
        auto connection = db::Connection::Open(Database(server, c.name));
        CreateCatalog(*connection, c.catalog);
        out << c.said << ": " << c.name << "\n";
      }
      const QString password = EnsureLogin(server, appUser);
      for (const QString& name : {central, vacs}) GrantDatabase(server, name, appUser);
      const bool companiesDone = UpdateCompanyDatabases(server, central, out, err);
      // Run again, nothing of the logins changed: printing the lines again would invite pasting a
      // placeholder over the real password.
      if (password.isEmpty())
        out << "프로그램용 로그인 " << appUser
            << " (이미 있음): 로그인과 비밀번호는 그대로입니다(회원사의 로그인도). Setting.ini는 고칠 것이 없습니다.\n";
      else
        out << "프로그램용 로그인 " << appUser << " (새로 만듦). Setting.ini에 다음을 씁니다:\n"
            << SettingLines(server, central, vacs, appUser, password);
      return companiesDone ? 0 : 1;
    }
    if (o.command == "set-account") return SetAccount(o, server, central, out, err);
    // add-company: everything is checked before anything is made.
    MemberCompany m;
    if (const QString tooLong = TakeAccountOptions(o, m.account); !tooLong.isEmpty()) {
      err << tooLong << "\n";
      return 2;
    }
    m.companyId = o.values.value("company-id").trimmed();
    m.companyName = o.values.value("company-name").trimmed();
    m.accountId = o.values.value("account").trimmed();
    if (m.companyId.isEmpty() || m.companyName.isEmpty() || m.accountId.isEmpty()) {
      err << "--company-id, --company-name, --account 는 꼭 주어야 합니다.\n";
      return 2;
    }
    if (!ValidCompanyId(m.companyId)) {
      err << "회사아이디는 영문 소문자와 숫자로 시작해 영문 소문자, 숫자, _ 로 40자까지 씁니다: " << m.companyId << "\n";
      return 2;
    }
    if (!ValidAccountId(m.accountId)) {
      err << "화주 계정 아이디는 글자, 숫자, . _ - @ 로 50자까지 씁니다: " << m.accountId << "\n";
      return 2;
    }
    // The account is never left without a password: whoever knew its id would claim it at the first
    // sign-in. Only the embedded demo account keeps that rule.
    const bool passwordGiven = o.values.contains("password");
    m.accountPassword = passwordGiven ? o.values.value("password") : password::Generate();
    if (!password::IsAcceptableNew(m.accountPassword)) {
      err << "--password 는 공백만이 아닌 4자 이상이어야 합니다.\n";
      return 2;
    }
    m.clientName = o.values.value("client", m.companyName).trimmed();
    m.businessAddress = o.values.value("address").trimmed();
    if (m.companyName.size() > 100 || m.clientName.size() > 100 || m.businessAddress.size() > 300) {
      err << "회사 이름과 거래처명은 100자, 주소는 300자까지 씁니다.\n";
      return 2;
    }
    m.dbName = o.values.value("company-db", "verotan_" + m.companyId);
    if (!ValidDatabaseName(m.dbName)) {
      err << "회사 데이터베이스 이름은 영문 소문자, 숫자, _ 로만 씁니다: " << m.dbName << "\n";
      return 2;
    }
    if (m.dbName == central || m.dbName == vacs || m.dbName == "postgres" || m.dbName.startsWith("template")) {
      err << "회사 데이터베이스 이름으로 쓸 수 없습니다: " << m.dbName << "\n";
      return 2;
    }
    QUrl url(server);
    m.dbAddress = o.values.value("db-host", url.port() > 0 ? url.host() + ":" + QString::number(url.port()) : url.host());
    if (m.dbAddress.size() > 200) {
      err << "--db-host 는 200자까지 씁니다.\n";
      return 2;
    }
    if (const QString refusal = CompanyAddressRefusal(m.dbAddress); !refusal.isEmpty()) {
      err << refusal << "\n";
      return 2;
    }

    auto centralDb = db::Connection::Open(Database(server, central));
    CreateCatalog(*centralDb, "central");
    const QString refusal = RegistrationRefusal(*centralDb, m);
    if (!refusal.isEmpty()) {
      err << "등록하지 않았습니다: " << refusal << "\n";
      return 1;
    }
    db::Recordset registered =
        centralDb->Query("select 디비명, 디비아이디 from 거래처 where 회사아이디 = ?", {m.companyId});
    // A new company, or one registered with the administrator's own login, gets a login of its own.
    bool newLogin = true;
    if (!registered.IsEOF()) {
      m.dbName = registered["디비명"].text();
      const QString stored = registered["디비아이디"].text();
      newLogin = stored.isEmpty() || stored == url.userName();
      if (!newLogin) m.dbUser = stored;
    }
    if (newLogin) m.dbUser = o.values.value("db-user", m.dbName);
    if (!ValidDatabaseName(m.dbName) || !ValidDatabaseName(m.dbUser) || m.dbUser == url.userName()) {
      err << "회사 데이터베이스와 그 로그인의 이름은 영문 소문자, 숫자, _ 로 쓰고 로그인은 관리자 로그인과 달라야 "
             "합니다: "
          << m.dbName << ", " << m.dbUser << "\n";
      return 2;
    }
    // A database made here goes again when anything fails before the central row names it. What the
    // server keeps of a run it could not finish (it stopped, or cannot drop) is picked up by the next run:
    // every step below finds what is there and adds only what is missing.
    bool created = false;
    bool registeredNow = false;
    Registration done;
    try {
      created = EnsureDatabase(server, m.dbName);
      m.dbPassword = EnsureLogin(server, m.dbUser);
      if (newLogin && m.dbPassword.isEmpty()) {
        // A login of that name was there: the row gets a fresh password that it can really use.
        m.dbPassword = GeneratedPassword();
        db::Connection::Open(Database(server, "postgres"))
            ->Execute("ALTER ROLE " + m.dbUser + " LOGIN PASSWORD '" + m.dbPassword + "'");
      }
      auto companyDb = db::Connection::Open(Database(server, m.dbName));
      CreateCatalog(*companyDb, "company");
      GrantDatabase(server, m.dbName, m.dbUser);
      done = RegisterMemberCompany(*centralDb, *companyDb, m);
      registeredNow = true;
      if (!registered.IsEOF() && !m.dbPassword.isEmpty())  // the row named no login of its own, or a lost one
        centralDb->Execute("update 거래처 set 디비아이디 = ?, 디비비밀번호 = ? where 회사아이디 = ?",
                           {m.dbUser, m.dbPassword, m.companyId});
    } catch (const db::Error& e) {
      err << "실패: " << e.description() << "\n";
      if (created && !registeredNow) {
        try {
          DropDatabase(server, m.dbName);
        } catch (const db::Error& dropped) {
          err << "만든 데이터베이스 " << m.dbName << " 를 지우지 못했습니다: " << dropped.description() << "\n";
        }
      }
      err << "회원사 " << m.companyId << " 의 등록을 마치지 못했습니다. 서버가 다시 응답하면 같은 명령을 다시 "
             "실행하십시오: 이미 만들어진 것은 그대로 두고 빠진 것을 채워 등록을 마칩니다.\n";
      return 1;
    }
    out << "회원사 " << m.companyId << " (" << m.companyName << ") " << (done.companyAdded ? "등록" : "이미 등록됨")
        << ": 회사 데이터베이스 " << m.dbName << (created ? " (새로 만듦)" : "") << " (전용 로그인 " << m.dbUser
        << ")\n";
    if (!done.renamedFrom.isEmpty())
      out << "회원사 이름을 바꿨습니다: " << done.renamedFrom << " → " << m.companyName << "\n";
    out << "화주 계정 " << m.accountId << "\n";
    if (!done.accountAdded)
      out << "화주 계정 " << m.accountId << " 은(는) 이미 있어 비밀번호를 바꾸지 않았습니다.\n";
    else if (!passwordGiven)
      out << "화주 계정의 비밀번호: " << m.accountPassword << "\n(이 비밀번호는 다시 표시되지 않습니다.)\n";
    if (!done.companyAdded &&
        std::any_of(kAccountOptions.begin(), kAccountOptions.end(), [&](const QString& n) { return o.values.contains(n); }))
      out << "이미 등록된 회원사의 계좌는 바꾸지 않았습니다: set-account 로 바꿉니다.\n";
    return 0;
  } catch (const db::Error& e) {
    err << "실패: " << e.description() << "\n";
    return 1;
  }
}
