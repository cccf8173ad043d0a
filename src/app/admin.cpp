// verotan-admin: the server set-up command.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "platform/db/Db.h"
#include "shell/Admin.h"
#include "shell/Database.h"
#include "users_company/Postcodes.h"

namespace {

// load-postcodes <catalog> <file>: replaces the central postal codes with those of a postcode file.
int LoadPostcodes(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.size() != 3) {
    err << "사용법: verotan-admin load-postcodes <중앙 카탈로그> <우편번호 파일>\n"
           "  중앙 카탈로그: sqlite:<파일> 또는 postgresql://사용자[:비밀번호]@호스트[:포트]/verotan\n"
           "  우편번호 파일: 첫 줄에 ZIPCODE,SIDO,GUGUN,DONG,RI,BLDG,BUNJI,SEQ 열 이름이 있는 CSV 또는 탭 구분 파일\n";
    return 2;
  }
  const CatalogLocation where{args[1], {}, {}, QStringLiteral("중앙 카탈로그")};
  db::ConnectionPtr central;
  try {
    // A mistyped catalog file is reported, never made as a new empty one.
    central = OpenExistingCatalog(where);
  } catch (const db::Error& e) {
    err << "실패: " << where.name << " " << ShownLocation(where.description) << ": " << e.description() << "\n";
    return 1;
  }
  try {
    const int n = postcodes::LoadPostcodeFile(*central, args[2]);
    out << "우편번호 " << n << "건을 넣었습니다.\n";
    return 0;
  } catch (const db::Error& e) {
    err << "실패: " << e.description() << "\n";
    return 1;
  }
}

// The command speaks only through its own lines: the drivers' warnings are no news to an operator.
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(Quiet);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("베로탄전국화물"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = app.arguments();
  args.removeFirst();
  int rc = !args.isEmpty() && args.first() == "load-postcodes" ? LoadPostcodes(args, out, err) : RunAdmin(args, out, err);
  out.flush();
  err.flush();
  return rc;
}
