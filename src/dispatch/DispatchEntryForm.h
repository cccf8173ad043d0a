#pragma once
// The dispatch entry panel and the record code that the daily dispatch report (frm배차일보) and its
// record editor popup (pop배차일보) share: the inputs of one dispatch record in three framed groups, the
// key box txtSel whose change loads a record, the reset, the save and delete, the look-up lists, the
// date and amount reactions and the consignment receipt. Each screen says where it differs through
// the hooks below.
#include <QMap>
#include <QString>
#include <optional>

#include "controls/rTextBox.h"
#include "dispatch/DatePicker.h"
#include "dispatch/DispatchRecord.h"
#include "dispatch/DispatchStore.h"
#include "dispatch/EntryLookupFields.h"
#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class rButton;

class DispatchEntryForm : public ui::Form, public EntryLookupFields {
 public:
  DispatchEntryForm(const QString& name, const QString& caption, bool popup);
  ~DispatchEntryForm() override;

  // The text of item 1 to 30 of the screen's record ("" for any other number).
  QString 배차추가항목(int item) const;
  // The number of the item whose caption (this screen's) equals the text; 0 when none does.
  int 배차항목번호(const QString& caption) const;

  // The entry panel.
  QLineEdit* txtSel = nullptr;
  DatePicker *날짜 = nullptr, *인수증 = nullptr, *입금일 = nullptr, *출금일 = nullptr, *상차일자 = nullptr,
             *하차일자 = nullptr;
  // The look-up fields and their lists are EntryLookupFields'.
  rTextBox *차량톤수 = nullptr, *차종 = nullptr, *중량 = nullptr, *길이 = nullptr, *비고 = nullptr, *차량연락처 = nullptr,
           *매출금액 = nullptr, *매입금액 = nullptr, *착불금 = nullptr, *수수료 = nullptr,
           *보관료 = nullptr, *입력자 = nullptr, *입금액 = nullptr, *출금액 = nullptr, *메모 = nullptr,
           *예금주 = nullptr, *은행명 = nullptr, *계좌번호 = nullptr, *매출부가세 = nullptr, *매입부가세 = nullptr;
  QMap<int, QFrame*> SSPanel4;

  // What the screen keeps about its panel.
  DispatchRecord record;
  // The panel as the loaded record filled it; none for a new record.
  std::optional<DispatchRecord> loadedPanel;
  qint64 LoadedReceiptNo = 0;
  qint64 LoadedPaymentNo = 0;
  bool noEvents = false;
  // The parties carry VAT (day screen; the popup keeps them but never reads them).
  bool 매출부가세사용 = true;
  bool 매입부가세사용 = true;

  void ClearEntry();
  void ResetEntryPanel();
  void ReadRecordFromRow(const db::Recordset& rs);
  void ReadRecordFromPanel();
  DispatchRecord PanelRecord() const;
  // The change of txtSel: loads the record whose key it holds.
  void LoadRecord();
  void SaveDispatch();
  void DeleteDispatch();
  void PrintConsignmentReceipt();

 protected:
  // Builds the three groups (record, amounts, settlement and bank) into `parent` at the given places
  // in twips, with the frame indexes this screen gives them.
  void BuildEntryPanel(QWidget* parent, const QRect (&groups)[3], const int (&frameIndex)[3]);
  bool IsPopup() const { return popup_; }
  // A command button of an array ("버튼", "버튼배열") placed in twips; a click runs `click` with its index.
  rButton* AddButton(QWidget* parent, const QString& array, int index, const QString& caption, const QRect& twips,
                     const std::function<void(int)>& click);

  // A record was saved (or deleted) to its end: the day screen shows it in its list and empties the
  // panel, the popup closes.
  virtual void RecordSaved(const dispatch::SaveResult& saved) = 0;
  virtual void RecordDeleted(const QString& key) = 0;
  // The day list's selection (day screen).
  virtual void ClearListSelection() {}
  // The user moved 날짜: a new day (day screen) or a new record (popup).
  virtual void RecordDateChanged() = 0;

 private:
  rTextBox* AddText(QWidget* group, const QString& name);
  void ConnectReactions();
  void SetVatFlagsFromPanel();
  void RecomputeVat();
  void FillVat(rTextBox* amount, bool flag, rTextBox* vat);
  void FillSettlementAmount(DatePicker* date, rTextBox* amount, rTextBox* vat, rTextBox* target);
  void SetTextQuiet(rTextBox* box, const QString& text);

  // Look-ups.
  void ConnectLookup(Lookup l);
  void LookupChange(Lookup l);
  void LookupKeyDown(Lookup l, int& keyCode);
  void LookupMouseDown(Lookup l, int button);
  void ShowList(Lookup l, QString text, bool fullList);
  void Confirm(Lookup l, int& keyCode);
  bool ListOpen(Lookup l) const;

  bool popup_;
};

// Whole-won amount of an input, and the VAT of an amount (one tenth, half up, toward zero).
qint64 InputAmount(const rTextBox* box);
qint64 VatOf(qint64 amount);
