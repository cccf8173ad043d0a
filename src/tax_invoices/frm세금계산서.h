#pragma once
// The paper tax-invoice screen: the invoices of a period in a list with their sums, the period's freight
// per counterparty, and one invoice at a time on a grid laid out like the statutory form, where it is
// entered, loaded, saved, deleted and printed; and the print offsets kept in Setting.ini [계산서여백].
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>
#include <functional>
#include <memory>

#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rLabel.h"
#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"
#include "tax_invoices/TaxInvoiceRecord.h"

class frm세금계산서 : public ui::Form {
 public:
  frm세금계산서();

  void Form_Resize() override;

  // --- the frame ---
  void 버튼배열_Click(int index);
  // 0 the current month, 1 the month before the period's start, 2 the month after it.
  void SetPeriodMonth(int mode);

  // --- clear, read, check and save ---
  void NewInvoice();
  // Empties the form; an empty mode also fills the company's own side ("NOLOAD" leaves both parties).
  void ClearInvoiceGrid(const QString& mode);
  void ReadInvoiceGrid();
  // The message that stops a save (the active cell on the field concerned), empty when it may be stored.
  QString ValidateInvoice();
  void SaveInvoice();

  // --- list and delete ---
  void SearchTaxInvoices();
  void DeleteTaxInvoice();
  // Loads the invoice txtSel names onto the form, or starts a new one when it is empty.
  void txtSel_Change();

  // --- parties, typing aids and totals on the form ---
  void FillOwnParty();
  void FillCounterparty(const QString& name);
  void UpdateInvoiceTotals();
  void tsp_KeyDown(int& keyCode, int shift);
  void tsp_Click(int col, int row);

  // --- the freight summary per counterparty ---
  // Every counterparty of the period for an empty name; else that counterparty's row only.
  void LoadFreightSummary(const QString& name);
  void NewInvoiceFromSummary(int row);

  // --- printing and the print offsets ---
  void PrintSelectedTaxInvoice();
  void OpenPrintOffsetEditor();
  void SavePrintOffsets();

  // The printer the invoices go to (the program's current printer); tests record instead.
  std::function<print::Printer&()> printer;

  tax::TaxInvoiceRecord record;  // filled by ReadInvoiceGrid
  bool unsavedEdits = false;     // the form holds input not saved yet

  QFrame* backPanel = nullptr;
  grid::Spread* tsp = nullptr;
  QFrame* Picture1 = nullptr;
  QLabel* 세금계산서구분 = nullptr;
  QFrame* Picture2 = nullptr;
  QLabel* 청구여부 = nullptr;
  QFrame* SSPanel2 = nullptr;
  OptionArray* 거래처구분 = nullptr;
  grid::Spread* sp2 = nullptr;
  grid::Spread* sp2b = nullptr;
  std::array<rButton*, 10> 버튼배열{};
  rLabel* rLabel2 = nullptr;
  std::array<ui::DTPicker*, 2> fndEday{};
  QLabel* Label1 = nullptr;
  OptionArray* 조회구분 = nullptr;
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;
  QLineEdit* txtSel = nullptr;
  QListWidget* lstCode = nullptr;
  QFrame* Picture3 = nullptr;
  std::array<ui::MyText*, 15> 여백{};

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  struct Party {
    QString number, name, representative, address, type, item, person, email;
  };
  void BuildControls();
  void ConnectFormEvents();
  void SetKind(const QString& caption);
  void SetClaim(const QString& caption);
  void EnterHandedToGrid(bool on);
  void WriteListRow(int row, const QString& date, const QString& counterparty, qint64 id);
  void MoveTo(int col, int row);
  void FormEditChange(int col, int row);
  void FormLeaveCell(int col, int row, int newCol, int newRow);
  bool ConfirmDiscard();
  void PrintInvoiceNow(qint64 id);

  Party mOwnParty;
  Party mCounterparty;
  bool mEnterHandedToGrid = false;
  int badQuantityLine_ = 0;  // the first line whose quantity is no 16-bit whole number
  bool gongranFits_ = true;
  bool activatedBefore_ = false;
  bool otherScreenSince_ = false;
};
