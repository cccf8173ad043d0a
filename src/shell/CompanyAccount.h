#pragma once
// The company's accounts as its central registry row (거래처) keeps them: the virtual account that orders
// are paid through, with its bank, and the company's own bank account that withdrawals pay into. The
// own-company screen and verotan-admin set them; the sign-in loads them into the shared state.
#include <QString>
#include <optional>

#include "platform/db/Db.h"

struct CompanyAccount {
  QString virtualAccount;      // 가상계좌
  QString virtualAccountBank;  // 가상계좌은행
  QString bank;                // 은행: "bank/holder", as the own-company screen labels it
  QString accountNumber;       // 계좌번호
  QString businessName;        // 사업자명: the holder when 은행 names none
};

// The company's row, or nothing when the company has none.
std::optional<CompanyAccount> ReadCompanyAccount(db::Connection& central, const QString& companyId);

// Writes the virtual account, its bank, the bank and the account number into the company's row; false
// when the company has no row.
bool WriteCompanyAccount(db::Connection& central, const QString& companyId, const CompanyAccount& account);

// Puts the accounts into the shared state: gVirtualAccount, gOwnBankName, gOwnAccountHolder and
// gOwnAccountNumber.
void UseCompanyAccount(const CompanyAccount& account);
