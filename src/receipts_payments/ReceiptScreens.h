#pragma once
// What the two receipts and payments day screens share: deposit receipts two to an A4 sheet (the first
// of each pair on the upper half, the second on the lower half, a last odd one alone on the upper half
// of its sheet), the button bar, the save rule and the removal of a list row.
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QWidget;
namespace print { class Printer; }
namespace grid { class Spread; }

struct DepositReceiptData {
  QString party;
  QString date;  // 'yyyy-mm-dd'
  qint64 amount = 0;
  QString memo;
};

// Sets the printer to A4 portrait in millimetres, draws and fills every receipt, and ends the document.
void PrintDepositReceiptSheets(print::Printer& p, const QList<DepositReceiptData>& receipts);

// The deposit-receipt action of a list screen: every row of every selected block (the key in keyColumn),
// "선택하신 내용이 없습니다." without one, the question with the count, the rows read through `read`, the
// sheets printed on the printer `makePrinter` gives.
void PrintSelectedDepositReceipts(const grid::Spread& list, int keyColumn,
                                  const std::function<std::optional<DepositReceiptData>(qint64)>& read,
                                  const std::function<std::shared_ptr<print::Printer>()>& makePrinter);

// The keys in a hidden column of every row of every selected block of a list, in list order.
QList<qint64> SelectedRowKeys(const grid::Spread& list, int keyColumn);

// Takes the list's active row out of the grid only (the rows below move up, an empty row is left at the
// end); the database is not touched.
void RemoveActiveListRow(grid::Spread& list, int lastColumn);

// The buttons 신규, 저장, 삭제, 입금표 and the close button in a row at the top of the screen.
struct EntryButtons {
  QPushButton* newEntry = nullptr;  // btn불러오기
  QPushButton* save = nullptr;      // btn저장
  QPushButton* remove = nullptr;    // btn취소
  QPushButton* receipts = nullptr;  // btn입금표
  QPushButton* close = nullptr;     // btn종료
};
EntryButtons MakeEntryButtons(QWidget* parent, const QString& closeCaption);

// Runs a save or a delete, whose own transaction has been rolled back when it fails: the failure shows
// "자료 저장중 오류가 발생했습니다." and the error. False when it failed.
bool RunWithSaveRule(const std::function<void()>& body);
