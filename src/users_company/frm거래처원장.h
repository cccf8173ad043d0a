#pragma once
// The older client ledger ("매입매출현황상세"): one client's entries of 거래처원장 over whole months, headed
// by the balance brought forward, with a running balance and the period's totals. Nothing opens it.
#include <QDateEdit>
#include <QFrame>
#include <QListWidget>
#include <array>

#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class frm거래처원장 : public ui::Form {
 public:
  frm거래처원장();
  void Form_Resize() override;
  void 조회();
  void 버튼배열_Click(int index);
  void sp_DblClick(int col, int row);
  QString PrintHeader() const;

  QFrame* backPanel = nullptr;
  QFrame* SSPanel2 = nullptr;
  std::array<QDateEdit*, 2> fndEday{};
  rTextBox* 업체명 = nullptr;
  QListWidget* lstCode = nullptr;
  std::array<rButton*, 4> 버튼배열{};
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  void PrintClientLedger();
  void ExportClientLedger();
  void SearchNames();
};
