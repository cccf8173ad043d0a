/*
 * Stores a membership in two separate steps: WriteMembership updates the central registry row, and
 * UseMembership sets the program-wide globals.
 */
#include "etax/Membership.h"

#include "shell/SharedState.h"

int WriteMembership(db::Connection& central, const QString& companyId, const ServiceMembership& m) {
  return central.Execute(
      "update 거래처 set 바로빌사업자 = ?, 바로빌아이디 = ?, 바로빌비밀번호 = ?, 연동개시일자 = ?, email = ? "
      "where 회사아이디 = ?",
      {m.corpNum, m.userId, m.password, m.startDate, m.email, companyId});
}

void UseMembership(const ServiceMembership& m) {
  gBaroCorpNum = m.corpNum;
  gBaroUserId = m.userId;
  gBaroPassword = m.password;
}
