#pragma once
// The company's virtual account in the virtual-account catalog (VACS): its movements in 뷰_거래내역.
#include <QString>

#include "platform/db/Db.h"

namespace vacs {

// What the account received minus what it sent, over every movement of 뷰_거래내역 in which it is the
// sender or the receiver; a movement from the account to itself counts as sent. before ('yyyymmdd'):
// only the movements dated before that day. 0 when there are none.
qint64 Balance(db::Connection& c, const QString& account, const QString& before = {});

// The balance of the company's account (gVirtualAccount) as the order screens show it: plain decimal
// text, empty when the company has no account, the balance is 0 or the catalog cannot be read.
QString BalanceText();

// Opens the ledger screen of the company's account over the main window's client area (or at the
// top-left corner with the given size in twips, without a main window) and lists it; without an account
// only says "등록된 가상계좌가 없습니다.".
void OpenLedger(int widthTwips, int heightTwips);

}  // namespace vacs
