/*
 * Reads and writes a company's account columns of its central 거래처 row and copies them into the
 * shared state. Read values come back trimmed; the write never touches 사업자명.
 */
#include "shell/CompanyAccount.h"

#include "shell/SharedState.h"

namespace {
// Turns a null string into an empty one, so a blank field is bound as empty text.
QString Text(const QString& s) { return s.isNull() ? QString("") : s; }
}  // namespace

std::optional<CompanyAccount> ReadCompanyAccount(db::Connection& central, const QString& companyId) {
  db::Recordset rs = central.Query(
      "select 가상계좌, 가상계좌은행, 은행, 계좌번호, 사업자명 from 거래처 where 회사아이디 = ?", {companyId});
  if (rs.IsEOF()) return std::nullopt;
  CompanyAccount a;
  a.virtualAccount = rs["가상계좌"].text().trimmed();
  a.virtualAccountBank = rs["가상계좌은행"].text().trimmed();
  a.bank = rs["은행"].text().trimmed();
  a.accountNumber = rs["계좌번호"].text().trimmed();
  a.businessName = rs["사업자명"].text().trimmed();
  return a;
}

bool WriteCompanyAccount(db::Connection& central, const QString& companyId, const CompanyAccount& a) {
  return central.Execute("update 거래처 set 가상계좌 = ?, 가상계좌은행 = ?, 은행 = ?, 계좌번호 = ? where 회사아이디 = ?",
                         {Text(a.virtualAccount.trimmed()), Text(a.virtualAccountBank.trimmed()),
                          Text(a.bank.trimmed()), Text(a.accountNumber.trimmed()), companyId}) > 0;
}

void UseCompanyAccount(const CompanyAccount& a) {
  gVirtualAccount = a.virtualAccount;
  gOwnBankName = a.bank.section('/', 0, 0).trimmed();
  // Example: "A/B" gives bank A and holder B; "A" alone gives bank A and 사업자명 as holder.
  gOwnAccountHolder = a.bank.contains('/') ? a.bank.section('/', 1).trimmed() : a.businessName;
  gOwnAccountNumber = a.accountNumber;
}
