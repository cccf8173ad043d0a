#pragma once
// The point payout screen ("포인트관리", command 1807): the payout requests of a period from the central
// 포인트 with each account's client name; the payout date and the note are written in the list (their
// rows marked as changed) and saved into the requests.
#include "virtual_accounts/PointList.h"

class frm적립금관리 : public vacs::PointList {
 public:
  frm적립금관리();

  void menu_find() override;
  // Writes the payout date and note of every marked row.
  void Save();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void cmdArr_Click(int index) override;
  QVector<int> SpareColumns() const override { return {2, 3, 8}; }

 private:
  void MarkChanged(int col, int row);
  void EditingSwitch(int x, int y);
  void ApplyEditableColumns();
};
