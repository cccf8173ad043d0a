#pragma once
// The older rate table: per client and route either a per-ton rate (sales and purchase rate per ton) or a
// per-vehicle rate (sales and purchase amount per vehicle). Nothing in the program opens it.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <array>

#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"

class frm단가표관리 : public ui::Form {
 public:
  frm단가표관리();
  void Form_Resize() override;
  void 버튼배열_Click(int index);
  void sp_Click(int col, int row);

  QFrame* backPanel = nullptr;
  QFrame* SSPanel2 = nullptr;
  ui::MyText* 거래처명 = nullptr;
  QComboBox* 단가구분 = nullptr;
  ui::MyText* 발지 = nullptr;
  ui::MyText* 착지 = nullptr;
  ui::MyText* 품목 = nullptr;
  ui::MyText* 매출단가 = nullptr;
  ui::MyText* 매입단가 = nullptr;
  ui::MyText* 매출액 = nullptr;
  ui::MyText* 매입액 = nullptr;
  QLineEdit* txtSel = nullptr;
  QListWidget* lstCode = nullptr;
  grid::Spread* sp = nullptr;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void ListClientRates();
  void SaveRate();
  void DeleteRate();
  void LoadRate();
  void ClearRateEntry();
  void ClearRateInputs();
  void FillListRow(int row, qint64 id);
  void SearchClients();
  bool loading_ = false;
};
