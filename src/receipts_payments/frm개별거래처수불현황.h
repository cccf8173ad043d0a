#pragma once
// One client's older status of a period: the balance brought forward, then every trip, receipt and
// payment in date order with a running balance, and the period's totals.
#include <QListWidget>

#include "platform/ui/MyText.h"
#include "receipts_payments/OlderStatusScreen.h"

class frm개별거래처수불현황 : public OlderStatusScreen {
 public:
  frm개별거래처수불현황();
  QString PrintHeader() const override;

  ui::MyText* compname = nullptr;
  ui::MyText* txtTel = nullptr;
  QListWidget* lstCode = nullptr;

 protected:
  void Search() override;
  void Form_Unload(int& cancel) override;

 private:
  void SearchNames();
  void Pick(const QString& name);
};
