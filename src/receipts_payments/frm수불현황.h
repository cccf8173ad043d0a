#pragma once
// The receipts and payments status ("매출/매입현황"): per party the balance brought forward, the period's
// sales, collections, purchases and payments and the resulting balance. The database sums them while the
// window stays free; a double-click opens the party's transport view over the period.
#include <QCheckBox>

#include "receipts_payments/ReportFrame.h"
#include "receipts_payments/StatusQuery.h"

class frm수불현황 : public PeriodReportScreen {
 public:
  frm수불현황();

  // The search: button 0, every 업체구분 choice and every period kind. It returns at once; the list is
  // filled when the database has answered. A search asked for while one runs is not started.
  void LoadReceiptsPaymentsStatus();
  bool Running() const { return running_; }
  void ToggleBroughtForward();
  void OpenPartyTransportStatus(int row);

  OptionArray* 업체구분 = nullptr;
  QCheckBox* 전기이월체크 = nullptr;
  QCheckBox* chk금액있는업체 = nullptr;

 protected:
  void Search() override { LoadReceiptsPaymentsStatus(); }
  QString NameListSql(const QString& text, QVariantList& params) const override;
  void ListDoubleClicked(int col, int row) override { OpenPartyTransportStatus(row); }

 private:
  receipts::StatusRequest Request() const;
  void Fill(const QList<receipts::StatusRow>& rows, std::exception_ptr failure);
  void SetInputsEnabled(bool on);
  bool running_ = false;
};
