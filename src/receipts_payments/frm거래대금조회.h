#pragma once
// The receipts and payments inquiry ("거래대금조회"): the money rows of a period in entry order, of all
// parties or one, receipts, payments or both, with the totals received and paid under the list.
#include "receipts_payments/ReportFrame.h"

class frm거래대금조회 : public PeriodReportScreen {
 public:
  frm거래대금조회();
  // The search: button 0 and every 조회구분 choice.
  void LoadReceiptsPayments();

 protected:
  void Search() override { LoadReceiptsPayments(); }
  QString NameListSql(const QString& text, QVariantList& params) const override;
  void AdjustPrintSheet(grid::Spread& sheet) override;
};
