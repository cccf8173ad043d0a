#pragma once
// "수탁증발행내역": the consignment receipts kept in Sutag whose day lies in a period; selected ones are
// deleted, and a double-click reopens one in the receipt popup for correction and reprint.
#include <QLabel>
#include <array>

#include "consignment/ConsignmentListScreen.h"
#include "platform/ui/DTPicker.h"

class frm수탁증내역 : public ConsignmentListScreen {
 public:
  frm수탁증내역();
  void 버튼배열_Click(int index) override;
  void Form_Resize() override;

  void LoadReceiptHistory();
  void DeleteSelectedReceipts();
  void ReprintReceipt(int row);

  std::array<ui::DTPicker*, 2> fndEday{};
  std::array<QLabel*, 2> Label1{};

 protected:
  void Form_Load() override;
};
