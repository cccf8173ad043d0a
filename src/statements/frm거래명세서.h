#pragma once
// The transaction statement screen (command 1201): one client's unsettled sales of a period in the
// columns of the user's statement layout, optionally with a subtotal row per day, the column totals under
// the list, and the statement's print, preview, CSV, mail and fax.
#include <QMap>
#include <QString>

#include "dispatch/DispatchRecord.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QRadioButton;
class rButton;
class rTextBox;
namespace db {
class Recordset;
}
namespace ui {
class DTPicker;
}

class frm거래명세서 : public ui::Form {
 public:
  frm거래명세서();

  // Public state the layout dialogs and the statement engine use.
  bool noEvents = false;
  QString 선택된출력폼;

  QFrame* backPanel = nullptr;
  QFrame* SSPanel2 = nullptr;
  rTextBox* compname = nullptr;
  QListWidget* lstCode = nullptr;
  rTextBox* username = nullptr;
  QListWidget* lstCode2 = nullptr;
  QRadioButton* 기간옵션[2] = {nullptr, nullptr};
  ui::DTPicker* fndEday[2] = {nullptr, nullptr};
  QComboBox* 배차월 = nullptr;
  QRadioButton* optpart[2] = {nullptr, nullptr};
  QCheckBox* chk일자별합계 = nullptr;
  QLabel* rLabel8 = nullptr;
  QComboBox* cboReport = nullptr;
  QMap<int, rButton*> 버튼배열;
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;

  // Running totals of the last query: 매출금액 as read, and 중량 rounded to a whole number after each row.
  qint64 StatementTotalAmount = 0;
  qint64 StatementTotalWeight = 0;

  // The values of the current record: the summable value and the shown text of a dispatch item.
  double 배차합계항목(int item) const;
  QString 배차추가항목(int item) const { return DispatchItemText(record_, item); }

  // The print: "fax" prints every page straight on the current printer, anything else opens the preview.
  void 인쇄(const QString& mode);
  void Form_Resize() override;
  void 버튼배열_Click(int index);

  void ReadStatementRecord(const db::Recordset& rs) { LoadDispatchRow(rs, record_); }
  void QueryStatementRows();

  // Layouts (StatementLayouts.cpp).
  void LoadLayoutList(const QString& title);
  void LayoutChosen();
  void EditStatementLayout();
  void AddStatementLayout();
  void DeleteStatementLayout();

  // The outputs (StatementOutput.cpp).
  void ExportStatementCsv();
  void MailStatement();
  void FaxStatement();
  // The statement's pages as the mail's JPEG page images "print_<n>.jpg" in StatementPageFolder, their
  // names joined by ";" in StatementPageFiles.
  void WriteStatementPageImages();
  QString StatementPageFiles;
  QString StatementPageFolder;

  // The grid and supplier handlers (StatementEdits.cpp).
  void SaveColumnWidths();
  void EditRowRecord(int col, int row);
  // Reads the row's record again into its cells and sums the list again.
  void RefreshRow(int row);
  void FollowListScroll();
  void SupplierLookup();
  void SupplierKeyDown(int& keyCode);

  // The client box and its list.
  void ClientLookup(bool all);
  void ClientKeyDown(int& keyCode);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void BuildControls();
  void MonthChosen();
  // Writes the current record into a row: column p + 1 shows the item at position p; "0" shows empty.
  void WriteRecordRow(int row, const QList<int>& items);
  // False, after saying so, when the totals block cannot show the statement's amount whole.
  bool TotalsFit();
  // Turns the row into the subtotal row of the day sums.
  void WriteSubtotalRow(int row, const QList<double>& daySums, int rowHeight);

  DispatchRecord record_;
  bool supplierLoading_ = false;
};
