#pragma once
// One dispatch record (a row of 배차일보) as text, one field for each of the thirty dispatch items, and
// the three operations around it that the daily report, its record editor and the transport status
// share: loading a row, the display text of an item, and an item's number from its caption.
#include <QString>
#include <vector>

#include "platform/db/Db.h"

struct DispatchRecord {
  QString 날짜, 매출처, 매입처, 차량번호, 상차지, 하차지, 인수증, 차량톤수, 차종, 중량, 길이, 품목, 비고,
      차량연락처, 매출금액, 매입금액, 착불금, 수수료, 입력자, 보관료, 입금일, 출금일, 입금액, 출금액, 메모,
      예금주, 은행명, 계좌번호, 상차일자, 하차일자;

  // The field of item 1 to 30 (the column the item stands for); nullptr for any other number.
  QString* Item(int item);
  const QString* Item(int item) const;
};

// Copies the current row of a recordset on 배차일보 (or vw_배차일보) into the record: each of the thirty
// columns as text, amounts in plain decimal form; a NULL, or a column the row lacks, reads as empty.
void LoadDispatchRow(const db::Recordset& rs, DispatchRecord& record);
// The same for the rows of a list that shows some items only: the columns of the items found once
// (DispatchColumns) for all its rows, the other items marked kItemNotRead and their fields left as they
// were. `items` holds item numbers (1 to 30; others are ignored); empty, it stands for all thirty.
std::vector<int> DispatchColumns(const db::Recordset& rs, const std::vector<int>& items = {});
constexpr int kItemNotRead = -2;
void LoadDispatchRow(const db::Recordset& rs, const std::vector<int>& columns, DispatchRecord& record);
// The select list of a list's statement: the key 일련번호 and the columns of `items` (as above).
QString DispatchSelectList(const std::vector<int>& items);

// The display text of an item (배차추가항목): the field as loaded, item 14 formatted as a phone number;
// "" for a number outside 1 to 30.
QString DispatchItemText(const DispatchRecord& record, int item);

// The number of the item whose caption equals the text exactly (배차항목번호); 0 when none does. The
// record editor popup names items 25 and 27 "비고1" and "비고2".
enum class CaptionSet { Screen, Popup };
int DispatchItemNumber(const QString& caption, CaptionSet set = CaptionSet::Screen);
