#pragma once
// The daily dispatch report: the entry panel for one dispatch record, the list of one day's records
// in the user's column layout, the day's memo and the command buttons.
#include <QMap>

#include "dispatch/DispatchEntryForm.h"
#include "platform/grid/Spread.h"

class QFrame;
class QPlainTextEdit;
class rButton;

class frm배차일보 : public DispatchEntryForm {
 public:
  frm배차일보();

  QFrame* backPanel = nullptr;
  QMap<int, rButton*> 버튼;
  QPlainTextEdit* 하루메모 = nullptr;
  grid::Spread* sp = nullptr;

  // Shows the day in 날짜 again with an empty entry panel.
  void 조회();
  void Form_Resize() override;

  void 버튼_Click(int index);
  void SetUpGridColumns();
  void LoadDayList(const QString& date);
  void OpenLayoutEditor();
  void SaveDailyMemo();
  // Page Up / Page Down: the next or the previous day.
  void MoveDay(int days);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& keyCode, int shift) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  void RecordSaved(const dispatch::SaveResult& saved) override;
  void RecordDeleted(const QString& key) override;
  void ClearListSelection() override;
  void RecordDateChanged() override;

 private:
  void FillRow(int row, const QStringList& items);
  void WriteLayoutBack();
  void Relayout();
};

// The day list's layout: the user's own 출력폼 row of kind and title "배차일보", else the first such row
// of any user (by user id); not found when there is none.
struct DayListLayout {
  bool found = false;
  QStringList items;   // item numbers as text, in column order
  QStringList widths;  // twips, in the same order (may be shorter)
};
DayListLayout ReadDayListLayout(db::Connection& c, const QString& user);
// The entries of a comma list: every entry is followed by a comma, the text after the last one is none.
QStringList ListEntries(const QString& list);
