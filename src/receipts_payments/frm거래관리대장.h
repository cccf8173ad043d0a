#pragma once
// The transaction ledger ("거래관리대장"): for a period, per client, forwarder (its sales and purchase sides
// netted) or registered vehicle, the freight with its VAT and the amount to settle, the last tax invoice
// in the period, the money of the period's months and the bank details; other vehicles one row per
// dispatch record. A double-click opens the party's transport view.
#include "receipts_payments/ReportFrame.h"

class QComboBox;

class frm거래관리대장 : public PeriodReportScreen {
 public:
  frm거래관리대장();

  // The search: button 0, every kind and every period kind, and the Enter that takes a name.
  void LoadTransactionLedger();
  void SwitchLedgerKind();
  void OpenPartyTransportStatus(int row);
  void OpenOtherVehicleTransport(int row);

  QComboBox* 조회종별 = nullptr;
  grid::Spread* sp1 = nullptr;

  // The dispatch dates, months and invoice dates ('yymmdd') a search covers, from the pickers and the
  // period kind.
  struct Period {
    QString from, to, monthFrom, monthTo, invoiceFrom, invoiceTo;
  };
  Period PeriodValues() const;

 protected:
  void Form_Load() override;
  void Search() override { LoadTransactionLedger(); }
  QString NameListSql(const QString& text, QVariantList& params) const override;
  grid::Spread& ShownList() const override;
  QString PreviewOption() const override { return QStringLiteral("False"); }
  void PartyNameChanged() override;
  void NameTaken() override;
  void ListDoubleClicked(int, int row) override { OpenPartyTransportStatus(row); }
  void LayoutMore(int panelWidth, int panelHeight) override;

 private:
  bool OtherVehicles() const;
  bool loading_ = false;
};
