#pragma once
// The older day sheet of receipts (수금) and payments (지불) on subul: the day's rows of one kind with
// each client's balance, a one-row entry grid for a new or picked row, and deposit receipts.
#include <QDateEdit>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <memory>

#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/ui/Form.h"

class frm수불관리 : public ui::Form {
 public:
  frm수불관리();
  void Form_Resize() override;

  void 버튼잠그기() {}
  void spread_Clear();
  void data_load();
  void ss_total();

  void ClearSubulEntry();
  void SaveSubulRow();
  void DeleteSubulRow();
  void PrintSubulDepositReceipts();
  void LoadSubulListRow(int col, int row);
  // A code typed into column 3 of the entry row.
  void CodeEntered();

  std::function<std::shared_ptr<print::Printer>()> makePrinter;

  QFrame* backPanel = nullptr;
  QDateEdit* fndEday = nullptr;
  std::array<QRadioButton*, 2> 작업구분{};
  grid::Spread* sp = nullptr;
  grid::Spread* sp1 = nullptr;
  grid::Spread* sp2 = nullptr;
  QListWidget* lstCode = nullptr;
  QPushButton* btn불러오기 = nullptr;
  QPushButton* btn저장 = nullptr;
  QPushButton* btn취소 = nullptr;
  QPushButton* btn입금표 = nullptr;
  QPushButton* btn종료 = nullptr;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void Form_KeyUp(int& keyCode, int shift) override;

 private:
  void EmptyEntryRow(bool withHeader);
  void SearchCodecompNames();
  void TakeSearchPick(const QString& name);
};
