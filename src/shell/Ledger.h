#pragma once
// A client's balance brought forward, as the older receipts and payments screen shows it.
#include <QString>

// The sum of 차변 − 대변 of the client's 거래처원장 rows on gCompanyDb dated from 2009-01-01 up to
// yesterday, plus its opening rows dated 1900-01-01. Any error gives 0; nothing is shown.
double ClientBalance(const QString& clientName);
