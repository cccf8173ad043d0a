#pragma once
// The daily dispatch report: the entry panel for one dispatch record, the list of one day's records
// in the user's column layout, the day's memo and the command buttons.
#include <QMap>
#include <QStringList>
#include <vector>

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
  void FillRow(int row, const std::vector<int>& numbers);
  static std::vector<int> ItemNumbers(const QStringList& items);
  void WriteLayoutBack();
  void Relayout();
};

// Opens the daily dispatch report on a day ('yyyy-mm-dd'; a month 'yyyy-mm' means its first day) with
// that day listed, over the main window's client area. Any other text opens nothing.
void OpenDispatchReport(const QString& day);

// Gives column col the cells of a dispatch item: amounts as right-aligned whole numbers with separators,
// dates, the receipt, the vehicle number and the writer centred, other texts left-aligned.
void FormatDispatchColumn(grid::Spread& sp, int col, int item);
// Gives the grid the columns of a layout without repainting between: the item captions as titles, the
// widths in twips (a missing or unreadable width takes a new column's), each column formatted for its
// item, every row at the shared row height and the header row as it was.
void SetUpDispatchColumns(grid::Spread& sp, const QStringList& items, const QStringList& widths);
