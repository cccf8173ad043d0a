/*
 * Reads one client's balance from the company database with a single parameterised sum, binding
 * the client name and today's date as text so that today's rows are left out.
 */
#include "shell/Ledger.h"

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "shell/SharedState.h"

double ClientBalance(const QString& clientName) {
  if (!gCompanyDb) return 0;
  try {
    db::Recordset rs = gCompanyDb->Query(
        QStringLiteral("select sum(차변-대변) as 금액 from 거래처원장 where 1=1 and 거래처명 = ?"
                       " and ((날짜 >= '2009-01-01' and 날짜 < ?) or 날짜 = '1900-01-01')"),
        {clientName, text::DateText(sys::Today())});
    if (!rs.IsEOF()) return rs[QStringLiteral("금액")].num();
  } catch (const std::exception&) {
    // The balance is informative only: a failed read shows 0.
  }
  return 0;
}
