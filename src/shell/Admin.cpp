#include "shell/Admin.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include "platform/db/Db.h"
#include "shell/Database.h"
#include "shell/Password.h"
#include "shell/Provision.h"

QString AdminUsage() {
  return QStringLiteral(
      "사용법: verotan-admin <명령> [옵션]\n"
      "\n"
      "PostgreSQL 서버에 베로탄 도르벤의 카탈로그와 회원사를 만듭니다.\n"
      "\n"
      "명령:\n"
      "  create-catalogs   중앙 카탈로그와 가상계좌 카탈로그(데이터베이스)를 만들고 테이블을 만듭니다.\n"
      "  add-company       회원사를 등록합니다: 회사 데이터베이스를 만들고, 중앙 거래처 행,\n"
      "                    기본 자사 정보, 첫 화주 계정과 모든 권한을 가진 사용자를 씁니다.\n"
      "\n"
      "공통 옵션:\n"
      "  --server URL         postgresql://사용자[:비밀번호]@호스트[:포트] (비밀번호는 PGPASSWORD로도 줄 수 있음)\n"
      "  --central NAME       중앙 카탈로그 데이터베이스 이름 (기본 verotan)\n"
      "  --vacs NAME          가상계좌 카탈로그 데이터베이스 이름 (기본 vacs)\n"
      "\n"
      "add-company 옵션:\n"
      "  --company-id ID      회사아이디 (필수)\n"
      "  --company-name NAME  회사 이름 (필수)\n"
      "  --account ID         첫 화주 계정 아이디 (필수)\n"
      "  --password PW        그 계정의 비밀번호 (4자 이상; 없으면 임의의 비밀번호를 만들어 한 번만 보여 줌)\n"
      "  --client NAME        그 계정의 거래처명 (기본: 회사 이름)\n"
      "  --address TEXT       거래처의 사업장주소\n"
      "  --company-db NAME    회사 데이터베이스 이름 (기본 verotan_<회사아이디>)\n"
      "  --db-user USER       회사 데이터베이스 로그인 (기본: --server의 사용자)\n"
      "  --db-password PW     회사 데이터베이스 비밀번호 (기본: --server의 비밀번호)\n"
      "  --db-host HOST:PORT  프로그램이 회사 데이터베이스에 접속할 주소 (기본: --server의 호스트)\n"
      "\n"
      "첫 화주 계정의 비밀번호는 해시로만 저장됩니다. 만들어진 비밀번호는 다시 볼 수 없으니 바로 전해 주십시오.\n"
      "\n"
      "프로그램을 이 서버로 향하게 하려면 Setting.ini에 다음을 씁니다:\n"
      "  [서버]\n"
      "  중앙DB=postgresql://호스트:포트/verotan\n"
      "  중앙DB사용자=...\n"
      "  중앙DB비밀번호=...\n"
      "  VACSDB=postgresql://호스트:포트/vacs\n"
      "  VACSDB사용자=...\n"
      "  VACSDB비밀번호=...\n");
}

namespace {

bool ValidDatabaseName(const QString& name) {
  static const QRegularExpression re("^[a-z_][a-z0-9_]{0,62}$");
  return re.match(name).hasMatch();
}

QString ServerBase(const QString& server) {
  QString s = server.trimmed();
  QUrl url(s);
  url.setPath(QString());
  url.setQuery(QString());
  return url.toString();
}

QString Database(const QString& server, const QString& name) { return ServerBase(server) + "/" + name; }

// Creates the database when the server has none of that name.
void EnsureDatabase(const QString& server, const QString& name) {
  auto admin = db::Connection::Open(Database(server, "postgres"));
  if (admin->Query("select 1 from pg_database where datname = ?", {name}).IsEOF())
    admin->Execute("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'");
}

struct Options {
  QString command;
  QHash<QString, QString> values;
  QString error;
};

Options Parse(const QStringList& args) {
  Options o;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--help" || a == "-h") {
      o.command = "help";
      return o;
    }
    if (a.startsWith("--")) {
      if (i + 1 >= args.size()) {
        o.error = a + " 옵션에 값이 없습니다.";
        return o;
      }
      o.values[a.mid(2)] = args[++i];
    } else if (o.command.isEmpty()) {
      o.command = a;
    } else {
      o.error = "알 수 없는 인수입니다: " + a;
      return o;
    }
  }
  return o;
}

}  // namespace

int RunAdmin(const QStringList& args, QTextStream& out, QTextStream& err) {
  Options o = Parse(args);
  if (o.command == "help" || (o.command.isEmpty() && o.error.isEmpty())) {
    out << AdminUsage();
    return o.command == "help" ? 0 : 2;
  }
  if (!o.error.isEmpty()) {
    err << o.error << "\n";
    return 2;
  }
  const QString server = o.values.value("server");
  if (!server.startsWith("postgresql://") && !server.startsWith("postgres://")) {
    err << "--server 에 postgresql:// 주소를 주십시오.\n";
    return 2;
  }
  const QString central = o.values.value("central", "verotan");
  const QString vacs = o.values.value("vacs", "vacs");
  if (!ValidDatabaseName(central) || !ValidDatabaseName(vacs)) {
    err << "데이터베이스 이름은 영문 소문자, 숫자, _ 로만 씁니다.\n";
    return 2;
  }
  try {
    if (o.command == "create-catalogs") {
      for (const auto& [name, catalog] : {std::pair{central, QStringLiteral("central")}, std::pair{vacs, QStringLiteral("vacs")}}) {
        EnsureDatabase(server, name);
        auto c = db::Connection::Open(Database(server, name));
        CreateCatalog(*c, catalog);
        out << catalog << " 카탈로그: " << name << "\n";
      }
      return 0;
    }
    if (o.command == "add-company") {
      MemberCompany m;
      m.companyId = o.values.value("company-id").trimmed();
      m.companyName = o.values.value("company-name").trimmed();
      m.accountId = o.values.value("account").trimmed();
      if (m.companyId.isEmpty() || m.companyName.isEmpty() || m.accountId.isEmpty()) {
        err << "--company-id, --company-name, --account 는 꼭 주어야 합니다.\n";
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
      m.dbName = o.values.value("company-db", "verotan_" + m.companyId.toLower());
      if (!ValidDatabaseName(m.dbName)) {
        err << "회사 데이터베이스 이름은 영문 소문자, 숫자, _ 로만 씁니다: " << m.dbName << "\n";
        return 2;
      }
      QUrl url(server);
      m.dbAddress = o.values.value("db-host", url.port() > 0 ? url.host() + ":" + QString::number(url.port()) : url.host());
      m.dbUser = o.values.value("db-user", url.userName());
      m.dbPassword = o.values.value("db-password", url.password());
      auto centralDb = db::Connection::Open(Database(server, central));
      CreateCatalog(*centralDb, "central");
      EnsureDatabase(server, m.dbName);
      auto companyDb = db::Connection::Open(Database(server, m.dbName));
      const bool accountExisted =
          !centralDb->Query("select 1 from 화주아이디 where 화주아이디 = ?", {m.accountId}).IsEOF();
      RegisterMemberCompany(*centralDb, *companyDb, m);
      out << "회원사 " << m.companyId << " (" << m.companyName << ") 등록: 회사 데이터베이스 " << m.dbName
          << ", 화주 계정 " << m.accountId << "\n";
      if (accountExisted)
        out << "화주 계정 " << m.accountId << " 은(는) 이미 있어 비밀번호를 바꾸지 않았습니다.\n";
      else if (!passwordGiven)
        out << "화주 계정의 비밀번호: " << m.accountPassword << "\n(이 비밀번호는 다시 표시되지 않습니다.)\n";
      return 0;
    }
  } catch (const db::Error& e) {
    err << "실패: " << e.description() << "\n";
    return 1;
  }
  err << "알 수 없는 명령입니다: " << o.command << "\n" << AdminUsage();
  return 2;
}
