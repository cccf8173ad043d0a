#pragma once
// One intake record (a row of 화주배차일보) as the screen holds it: the twenty-five text fields of the
// intake items, the item texts of the day list and the item numbers of the captions.
#include <QString>

#include "platform/db/Db.h"

struct IntakeRecord {
  QString 날짜, 매출처, 매입처, 차량번호, 상차지, 상차일, 하차지, 하차일, 차량톤수, 차종, 중량, 품목, 비고,
      차량연락처, 운송료, 매출금액, 매입금액, 착불금, 수수료, 메모, 차량대수, 입력자, 입력자전화, 처리자, 처리자전화;

  // The field of item 1 to 25; nullptr for any other number.
  QString* Item(int item);
  const QString* Item(int item) const;
};

namespace intake {

constexpr int kItemCount = 25;
// The caption of item 1 to 25 (the panel's label); "" for any other number.
QString ItemCaption(int item);
// The number of the item whose caption equals the text exactly; 0 when none does.
int ItemNumber(const QString& caption);
// The list text of an item: dates and times of items 6 and 8 as 'yyyy-mm-dd hh:mm', item 14 as a phone
// number, the field itself otherwise; "" for a number outside 1 to 25.
QString ItemText(const IntakeRecord& r, int item);
// Copies the current row of a recordset on 화주배차일보 into the record; NULL reads as empty text.
void ReadIntakeRow(const db::Recordset& rs, IntakeRecord& r);

}  // namespace intake
