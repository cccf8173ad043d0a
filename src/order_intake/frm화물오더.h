#pragma once
// The order intake log ("오더접수"): the entry panel for one intake record on the left, the records of a
// period in the user's column layout on the right, the user's memo of the day and the command buttons.
#include <QMap>
#include <QVector>
#include <functional>

#include "dispatch/EntryLookupFields.h"
#include "order_intake/IntakeRecord.h"
#include "order_intake/IntakeTransfers.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class DatePicker;
class QCalendarWidget;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class rButton;
class rComboBox;
class rTextBox;

class frm화물오더 : public ui::Form, public EntryLookupFields {
 public:
  frm화물오더();

  // The text of intake item 1 to 25 of the working record ("" for any other number).
  QString 배차추가항목(int item) const { return intake::ItemText(record, item); }
  int 배차항목번호(const QString& caption) const { return intake::ItemNumber(caption); }

  QFrame* backPanel = nullptr;
  QMap<int, QFrame*> SSPanel4;
  QMap<int, rButton*> 버튼;
  QMap<int, DatePicker*> 조회기간;
  QLineEdit* txtSel = nullptr;
  DatePicker *날짜 = nullptr, *상차희망일 = nullptr, *하차희망일 = nullptr;
  // The look-up fields and their lists are EntryLookupFields'.
  rTextBox *중량 = nullptr, *비고 = nullptr, *차량연락처 = nullptr, *운송료 = nullptr,
           *매출금액 = nullptr, *매입금액 = nullptr, *착불금 = nullptr, *수수료 = nullptr, *메모 = nullptr,
           *입력자 = nullptr, *입력자전화 = nullptr, *처리자 = nullptr, *처리자전화 = nullptr;
  rComboBox *차량톤수 = nullptr, *차종 = nullptr, *차량대수 = nullptr;
  QComboBox *상차시각 = nullptr, *상차분 = nullptr, *하차시각 = nullptr, *하차분 = nullptr;
  QPlainTextEdit* 하루메모 = nullptr;
  grid::Spread* sp = nullptr;

  IntakeRecord record;  // the working record
  bool fillingEntry = false;

  // ---- entry look-ups and field events (EntryLookups.cpp) ----
  // Kept off screen: the VAT of the two amounts, and the settlement panel SSPanel4(3).
  rTextBox *매출부가세 = nullptr, *매입부가세 = nullptr, *입금액 = nullptr, *출금액 = nullptr, *예금주 = nullptr;
  DatePicker *인수증 = nullptr, *입금일 = nullptr, *출금일 = nullptr;
  QCalendarWidget *EdayCal = nullptr, *EdayCal1 = nullptr, *EdayCal2 = nullptr;
  // Whether the chosen 매출처, and the chosen 매입처 or vehicle, bill with VAT.
  bool salesVat = false, purchaseVat = false;

  void LookupChange(Lookup l);
  void LookupKeyDown(Lookup l, int& keyCode);
  void LookupLostFocus(Lookup l);
  // The panel fills no amount from the rate table.
  void LookupRate() {}
  void HandleEnterKey(int& keyCode);
  void IntakeDateChange();
  void AmountChange(bool sales);
  void SettlementDateChange(bool deposit);
  void ToggleCalendar();
  void ToggleCalendar1();
  void ToggleCalendar2();
  void CalendarDateClick(int index);
  void HideCalendars();

  void Form_Resize() override;
  void 버튼_Click(int index);

  void ClearEntry();
  void ClearEntryFields();
  void CaptureEntry();
  void LoadSelectedIntake();
  void SetUpGridColumns();
  void LoadDayList();
  void RefreshIntakeList();
  void OpenLayoutEditor();
  void SaveIntake();
  void CancelIntake();
  void SaveDailyMemo();
  void TransferToDispatch();
  void UndoTransferToDispatch();
  void TransferToFreightInfo();
  void PrintConsignmentReceipt();
  // The pick of a data row: loads its record into the panel.
  void PickIntakeRow(int row);

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void FillEntryLists();
  void BuildEntryLookups();
  void PickParty(Lookup l, int& keyCode);
  void PickPlace(Lookup l, int& keyCode);
  void PickVehicle(int& keyCode);
  void FillRow(int row, const QStringList& items);
  void SaveLayoutWidths();
  void SaveLayoutOrder();
  void Relayout();
  // The data rows whose check box is ticked, top to bottom.
  QVector<int> TickedRows() const;
  // The frame of the transfers: the ticked rows' keys handed to `transfer` after the question, and the
  // rows it processed unticked and marked.
  void RunTransfer(const QString& none, const QString& question, int markColumn, const QString& mark,
                   const std::function<intake::TransferRun(const QStringList&)>& transfer);
};
