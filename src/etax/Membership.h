#pragma once
// The company's membership of the electronic tax-invoice service, as the settings and sign-up windows
// keep it: in the company's central registry row, and in memory for the screens that call the service.
#include <QString>

#include "platform/db/Db.h"

struct ServiceMembership {
  QString corpNum;    // 바로빌사업자
  QString userId;     // 바로빌아이디
  QString password;   // 바로빌비밀번호
  QString startDate;  // 연동개시일자, 'yyyy-mm-dd'
  QString email;
};

// Writes it into the company's row of the central 거래처; the rows changed (0: the company has no row).
int WriteMembership(db::Connection& central, const QString& companyId, const ServiceMembership& m);
// Makes it the membership the program works with from now on (gBaroCorpNum, gBaroUserId, gBaroPassword).
void UseMembership(const ServiceMembership& m);
