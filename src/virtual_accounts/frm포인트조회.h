#pragma once
// The point ledger ("포인트조회", command 1808): one shipper account's points over a period from the
// central vw_포인트, newest first, each row with the account's balance after it. The client is picked
// from a search list, then one of its accounts.
#include "virtual_accounts/PointList.h"

class QComboBox;
class QListWidget;
class rTextBox;

class frm포인트조회 : public vacs::PointList {
 public:
  frm포인트조회();

  void menu_find() override;
  // Enter on the client's search list: the client, then its accounts.
  void PickClient();

  rTextBox* 거래처명 = nullptr;
  QComboBox* 아이디 = nullptr;
  QComboBox* 휴대폰 = nullptr;
  rTextBox* rTextBox1 = nullptr;  // 포인트합계
  QListWidget* lstCode = nullptr;

 protected:
  void Form_Activate() override;
  void cmdArr_Click(int index) override;
  QVector<int> SpareColumns() const override { return {2}; }

 private:
  void ClientChanged();
  void ShowClients(const QString& typed);
};
