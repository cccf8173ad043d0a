#pragma once
// The daily finance totals ("운송료손익계산"): the dispatch records of a period summed by day, month or
// year, optionally for one party, with each row's profit and the running profit; a double-click opens
// the daily dispatch report on the row's day.
#include "receipts_payments/ReportFrame.h"

class frm일일재무현황 : public PeriodReportScreen {
 public:
  frm일일재무현황();
  // The search: button 0 and every period kind.
  void LoadFinanceTotals();
  void OpenDayDispatchReport(int row);

 protected:
  void Search() override { LoadFinanceTotals(); }
  QString NameListSql(const QString& text, QVariantList& params) const override;
  void AdjustPrintSheet(grid::Spread& sheet) override;
  void ListDoubleClicked(int, int row) override { OpenDayDispatchReport(row); }
};
