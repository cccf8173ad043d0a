/*
 * Item numbers 1 to 30 map to the fields of DispatchRecord through a table of member pointers kept
 * in the catalogue's order, and row loading, select lists, display text and caption look-up all go
 * through that mapping. DispatchColumns finds each wanted item's column once, and the
 * three-argument LoadDispatchRow reuses those indexes for every row. The two-argument form does
 * both steps for all thirty items. DispatchSelectList and DispatchColumns share ItemsRead, so a
 * list's statement and its column map agree on which items are read.
 */
#include "dispatch/DispatchRecord.h"

#include "platform/db/RowReader.h"
#include "shell/Catalogue.h"
#include "shell/Formatting.h"

namespace {

using Field = QString DispatchRecord::*;

// Item n is kFields[n - 1]; the order is the catalogue's, so the column of item n is its column.
constexpr Field kFields[kDispatchItemCount] = {
    &DispatchRecord::날짜,     &DispatchRecord::매출처,   &DispatchRecord::매입처,   &DispatchRecord::차량번호,
    &DispatchRecord::상차지,   &DispatchRecord::하차지,   &DispatchRecord::인수증,   &DispatchRecord::차량톤수,
    &DispatchRecord::차종,     &DispatchRecord::중량,     &DispatchRecord::길이,     &DispatchRecord::품목,
    &DispatchRecord::비고,     &DispatchRecord::차량연락처, &DispatchRecord::매출금액, &DispatchRecord::매입금액,
    &DispatchRecord::착불금,   &DispatchRecord::수수료,   &DispatchRecord::입력자,   &DispatchRecord::보관료,
    &DispatchRecord::입금일,   &DispatchRecord::출금일,   &DispatchRecord::입금액,   &DispatchRecord::출금액,
    &DispatchRecord::메모,     &DispatchRecord::예금주,   &DispatchRecord::은행명,   &DispatchRecord::계좌번호,
    &DispatchRecord::상차일자, &DispatchRecord::하차일자,
};

}  // namespace

QString* DispatchRecord::Item(int item) {
  // For example, Item(4) is kFields[3], the vehicle number field. Item(0) and Item(31) give
  // nullptr.
  if (item < 1 || item > kDispatchItemCount) return nullptr;
  return &(this->*kFields[item - 1]);
}

// Gives the same field as the non-const overload, read-only.
const QString* DispatchRecord::Item(int item) const { return const_cast<DispatchRecord*>(this)->Item(item); }

void LoadDispatchRow(const db::Recordset& rs, DispatchRecord& record) { LoadDispatchRow(rs, DispatchColumns(rs), record); }

namespace {

// Whether each item is read, by item number less one.
std::vector<bool> ItemsRead(const std::vector<int>& items) {
  // An empty list marks all thirty items read. Numbers outside 1 to 30 are dropped, so {3, 40}
  // marks index 2 only.
  std::vector<bool> read(kDispatchItemCount, items.empty());
  for (int n : items)
    if (n >= 1 && n <= kDispatchItemCount) read[size_t(n - 1)] = true;
  return read;
}

}  // namespace

std::vector<int> DispatchColumns(const db::Recordset& rs, const std::vector<int>& items) {
  const std::vector<bool> read = ItemsRead(items);
  std::vector<int> columns;
  for (int n = 1; n <= kDispatchItemCount; ++n)
    columns.push_back(read[size_t(n - 1)] ? db::ColumnOf(rs, QString::fromUtf8(DispatchItems()[n - 1].column)) : kItemNotRead);
  return columns;
}

QString DispatchSelectList(const std::vector<int>& items) {
  const std::vector<bool> read = ItemsRead(items);
  // The key always comes first, whatever items are asked for.
  QString list = QStringLiteral("일련번호");
  for (int n = 1; n <= kDispatchItemCount; ++n)
    if (read[size_t(n - 1)]) list += ", " + QString::fromUtf8(DispatchItems()[n - 1].column);
  return list;
}

void LoadDispatchRow(const db::Recordset& rs, const std::vector<int>& columns, DispatchRecord& record) {
  for (int n = 1; n <= kDispatchItemCount; ++n)
    if (columns[size_t(n - 1)] != kItemNotRead) *record.Item(n) = rs.Text(columns[size_t(n - 1)]);
}

QString DispatchItemText(const DispatchRecord& record, int item) {
  const QString* field = record.Item(item);
  if (!field) return {};
  // Item 14 is the vehicle contact, which is shown as a phone number.
  return item == 14 ? FormatPhoneNumber(*field) : *field;
}

int DispatchItemNumber(const QString& caption, CaptionSet set) {
  for (int n = 1; n <= kDispatchItemCount; ++n) {
    QString c = QString::fromUtf8(DispatchItems()[n - 1].caption);
    // Under Popup, the catalogue captions of items 25 and 27 no longer match at all.
    if (set == CaptionSet::Popup && n == 25) c = QStringLiteral("비고1");
    if (set == CaptionSet::Popup && n == 27) c = QStringLiteral("비고2");
    if (caption == c) return n;
  }
  // The first match in item order wins.
  return 0;
}
