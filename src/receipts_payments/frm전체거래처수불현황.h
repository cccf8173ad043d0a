#pragma once
// Every client's older status of a period on one line each: brought forward, the period's sales,
// receipts, purchases and payments, and the closing balance.
#include "receipts_payments/OlderStatusScreen.h"

class frm전체거래처수불현황 : public OlderStatusScreen {
 public:
  frm전체거래처수불현황();
  QString PrintHeader() const override;

 protected:
  void Search() override;
};
