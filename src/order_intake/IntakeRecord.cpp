/*
 * Maps the numbered items of an intake record, counting from 1, to a caption, a member field and a
 * database column, through two parallel tables indexed by item minus one. ItemText formats the
 * date-time and phone items for display, and ReadIntakeRow fills every field from a recordset row.
 */
#include "order_intake/IntakeRecord.h"

#include "shell/Formatting.h"

namespace {

struct ItemDef {
  const char* caption;
  QString IntakeRecord::*field;
};

// Captions need not match the field: "매입차량" reads 차량번호, while the caption "차량번호" reads 비고.
const ItemDef kItems[intake::kItemCount] = {
    {"날짜", &IntakeRecord::날짜},           {"거래처명", &IntakeRecord::매출처},
    {"매입업체", &IntakeRecord::매입처},     {"매입차량", &IntakeRecord::차량번호},
    {"상차지", &IntakeRecord::상차지},       {"상차일시", &IntakeRecord::상차일},
    {"하차지", &IntakeRecord::하차지},       {"하차일시", &IntakeRecord::하차일},
    {"차량톤수", &IntakeRecord::차량톤수},   {"차종", &IntakeRecord::차종},
    {"중량/길이", &IntakeRecord::중량},      {"품목", &IntakeRecord::품목},
    {"차량번호", &IntakeRecord::비고},       {"차량연락처", &IntakeRecord::차량연락처},
    {"운송료", &IntakeRecord::운송료},       {"매출금액", &IntakeRecord::매출금액},
    {"매입금액", &IntakeRecord::매입금액},   {"선,착불금", &IntakeRecord::착불금},
    {"수수료", &IntakeRecord::수수료},       {"비고(화물정보)", &IntakeRecord::메모},
    {"차량대수", &IntakeRecord::차량대수},   {"입력자", &IntakeRecord::입력자},
    {"입력자전화", &IntakeRecord::입력자전화}, {"처리자", &IntakeRecord::처리자},
    {"처리자전화", &IntakeRecord::처리자전화},
};

// The columns of the record, in item order: the item's field is the column of the same name.
const char* const kColumns[intake::kItemCount] = {
    "날짜", "매출처", "매입처", "차량번호", "상차지", "상차일", "하차지", "하차일", "차량톤수",
    "차종", "중량", "품목", "비고", "차량연락처", "운송료", "매출금액", "매입금액", "착불금",
    "수수료", "메모", "차량대수", "입력자", "입력자전화", "처리자", "처리자전화"};

// 'yyyy-mm-dd,hh,mm' as 'yyyy-mm-dd hh:mm', taken by position.
QString DateTimeText(const QString& v) { return v.left(10) + " " + v.right(5).left(2) + ":" + v.right(2); }

}  // namespace

// Item numbers run from 1; 0 or anything past kItemCount gives nullptr.
QString* IntakeRecord::Item(int item) {
  return item >= 1 && item <= intake::kItemCount ? &(this->*kItems[item - 1].field) : nullptr;
}

const QString* IntakeRecord::Item(int item) const { return const_cast<IntakeRecord*>(this)->Item(item); }

namespace intake {

QString ItemCaption(int item) {
  return item >= 1 && item <= kItemCount ? QString::fromUtf8(kItems[item - 1].caption) : QString();
}

// Gives 0 when no caption matches exactly.
int ItemNumber(const QString& caption) {
  for (int n = 1; n <= kItemCount; ++n)
    if (caption == QString::fromUtf8(kItems[n - 1].caption)) return n;
  return 0;
}

QString ItemText(const IntakeRecord& r, int item) {
  const QString* f = r.Item(item);
  if (!f) return {};
  // Items 6 and 8 are the loading and unloading date-times. The text is cut by position, so a
  // value of another shape is cut the same way.
  if (item == 6 || item == 8) return DateTimeText(*f);
  if (item == 14) return FormatPhoneNumber(*f);
  return *f;
}

void ReadIntakeRow(const db::Recordset& rs, IntakeRecord& r) {
  // Column and field come from the same index, so the two tables must stay in the same order.
  for (int n = 1; n <= kItemCount; ++n) *r.Item(n) = rs[QString::fromUtf8(kColumns[n - 1])].text();
}

}  // namespace intake
