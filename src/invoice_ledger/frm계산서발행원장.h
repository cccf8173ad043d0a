#pragma once
// The invoice ledger: the tax invoices of a period from formain, narrowed to an own company and a
// counterparty on the sides the two boxes tick, with their sums; printed as a list, exported as CSV, and
// the per-counterparty VAT summary tables printed from the same conditions.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <array>
#include <functional>

#include "controls/rButton.h"
#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"

class frm계산서발행원장 : public ui::Form {
 public:
  frm계산서발행원장();

  void Form_Resize() override;
  void 버튼배열_Click(int index);
  void S_Button_Click();

  // The screen's conditions after a fixed "where": the period, then the own company, then the
  // counterparty, each value bound.
  struct Where {
    QString sql;
    QVariantList params;
  };
  Where BuildLedgerWhere() const;
  void LoadLedger();
  void PrintLedger();
  void ExportLedger();
  void PrintSummaryTables();

  // Set by the kind choice: print the sales table, the purchase table.
  bool s_IN = false;
  bool s_OUT = false;

  // The printer the summary tables go to (the program's current printer); tests record instead.
  std::function<print::Printer&()> printer;

  QFrame* backPanel = nullptr;
  std::array<rButton*, 5> 버튼배열{};
  QFrame* SSPanel2 = nullptr;
  std::array<ui::DTPicker*, 2> fndEday{};
  ui::MyText* username = nullptr;
  ui::MyText* compname = nullptr;
  std::array<QCheckBox*, 2> chk구분{};
  QLabel* S_Button = nullptr;
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;
  QListWidget* lstCode = nullptr;
  QListWidget* lstUser = nullptr;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void ConnectSearch(ui::MyText* input, QListWidget* list, const QString& table);
};

// The choice of the summary tables to print, answered into the ledger's s_IN and s_OUT. Its close box
// answers neither table.
class popFsourceSelect : public ui::Form {
 public:
  popFsourceSelect();
  void Command1_Click(int index);

  std::array<QCheckBox*, 2> Check1{};
  std::array<QPushButton*, 2> Command1{};

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  bool answered_ = false;
};
