#pragma once
// The older client ledger ("매입매출현황상세"): one client's entries of 거래처원장 over whole months, headed
// by the balance brought forward, with a running balance and the period's totals. Nothing opens it.
#include <QListWidget>

#include "controls/rTextBox.h"
#include "receipts_payments/OlderStatusScreen.h"

class frm거래처원장 : public OlderStatusScreen {
 public:
  frm거래처원장();
  void 조회() { Search(); }
  void sp_DblClick(int col, int row);
  QString PrintHeader() const override;

  rTextBox* 업체명 = nullptr;
  QListWidget* lstCode = nullptr;

 protected:
  void Search() override;
  void Print() override;
  void Export() override;
  void SizeRow(int row) override;
  void Form_Unload(int& cancel) override;

 private:
  void SearchNames();
};
