#pragma once
// "화물운송주선대장": the day's transports of the older dispatch table with their carriers, the three
// money columns and the day's totals; printed through the ledger print control or exported as CSV.
#include "consignment/ConsignmentListScreen.h"
#include "platform/ui/DTPicker.h"

class mainj;

class frm화물운송주선대장 : public ConsignmentListScreen {
 public:
  frm화물운송주선대장();
  void 버튼배열_Click(int index) override;

  void LoadForwardingLedger();
  void PrintForwardingLedger();
  void ExportForwardingLedger();

  ui::DTPicker* fndEday = nullptr;
  mainj* mainj1 = nullptr;

 protected:
  void Form_Load() override;
};
