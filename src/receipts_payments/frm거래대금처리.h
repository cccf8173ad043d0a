#pragma once
// The receipts and payments entry screen: the money rows of one day, entry and change of one row, a
// party's outstanding amount over a period, and deposit receipts for the selected rows.
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <memory>

#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/ui/Form.h"

class frm거래대금처리 : public ui::Form {
 public:
  frm거래대금처리();
  void Form_Resize() override;

  void 버튼잠그기() {}
  void spread_Clear();
  void data_load();
  void ss_total();

  // The printer the deposit receipts go to (the default printer); tests record instead.
  std::function<std::shared_ptr<print::Printer>()> makePrinter;

  QFrame* backPanel = nullptr;
  QFrame* SSPanel2 = nullptr;
  QDateEdit* fndEday = nullptr;
  std::array<QRadioButton*, 2> 입출금구분{};
  std::array<QDateEdit*, 2> 조회기간{};
  rTextBox* compname = nullptr;
  rTextBox* 운송료 = nullptr;
  rTextBox* 금액 = nullptr;
  rTextBox* 메모 = nullptr;
  rTextBox* 메모2 = nullptr;
  QComboBox* 배차월 = nullptr;
  QPushButton* 조회 = nullptr;  // 버튼배열(0)
  QPushButton* btn불러오기 = nullptr;
  QPushButton* btn저장 = nullptr;
  QPushButton* btn취소 = nullptr;
  QPushButton* btn입금표 = nullptr;
  QPushButton* btn종료 = nullptr;
  grid::Spread* sp = nullptr;
  grid::Spread* sp1 = nullptr;
  QListWidget* lstCode = nullptr;
  QLineEdit* txtSel = nullptr;

  void ClearReceiptEntry();
  void SaveEntry();
  void DeleteEntry();
  void ComputeOutstanding();
  void PrintDepositReceipts();
  void LoadReceiptPaymentRow(int col, int row);
  void RemoveActiveRow();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void Form_KeyUp(int& keyCode, int shift) override;

 private:
  void FillMonths(const QDate& around);
  void SelectDispatchMonth(int index);
  void ResetForDate();
  void EmptyEntryFields();
  void SearchPartyNames(bool wholeList);
  bool loadingRow_ = false;
};
