#include "shell/Catalogue.h"

#include "shell/SharedState.h"

namespace {

// Items 13 and 27 stand for other columns than their captions: the transport status screen shows the
// columns 비고 and 은행명 under those captions, so ordering by the caption orders by the shown column.
const DispatchItem kItems[kDispatchItemCount] = {
    {1, "날짜", "날짜"},           {2, "매출업체", "매출처"},      {3, "매입업체", "매입처"},
    {4, "매입차량", "차량번호"},   {5, "상차지", "상차지"},        {6, "하차지", "하차지"},
    {7, "인수증", "인수증"},       {8, "차량톤수", "차량톤수"},    {9, "차종", "차종"},
    {10, "중량", "중량"},          {11, "길이", "길이"},           {12, "품목", "품목"},
    {13, "차량번호", "비고"},      {14, "차량전화", "차량연락처"}, {15, "매출금액", "매출금액"},
    {16, "매입금액", "매입금액"},  {17, "선,착불액", "착불금"},    {18, "수수료", "수수료"},
    {19, "입력자", "입력자"},      {20, "보관료", "보관료"},       {21, "입금일", "입금일"},
    {22, "출금일", "출금일"},      {23, "입금액", "입금액"},       {24, "출금액", "출금액"},
    {25, "거래선", "메모"},        {26, "은행/예금주", "예금주"},  {27, "비고", "은행명"},
    {28, "계좌번호", "계좌번호"},  {29, "상차일자", "상차일자"},   {30, "하차일자", "하차일자"},
};

bool IsColumnNumber(const QString& s) {
  if (s.isEmpty() || s.size() > 4) return false;
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

const DispatchItem* DispatchItems() { return kItems; }

QString FieldCaption(const QVariant& item) {
  const QString key = item.toString().trimmed();
  // Compared as text: "05" or "5.0" is no item number.
  for (const DispatchItem& d : kItems)
    if (key == QString::number(d.number)) return QString::fromUtf8(d.caption);
  return {};
}

QString CaptionToColumnName(const QString& caption) {
  for (const DispatchItem& d : kItems)
    if (caption == QString::fromUtf8(d.caption)) return QString::fromUtf8(d.column);
  return QStringLiteral("날짜");
}

QString UserColumnTitle(const QVariant& n) {
  const QString number = n.toString().trimmed();
  // The number becomes part of a column name, so nothing but digits may reach the statement.
  if (!IsColumnNumber(number) || !gCompanyDb) return {};
  try {
    db::Recordset rs =
        gCompanyDb->Query(QStringLiteral("select T%1 as vResult from 주선사타이틀 LIMIT 1").arg(number));
    if (!rs.IsEOF()) return rs[QStringLiteral("vResult")].text();
  } catch (const std::exception&) {
    // A missing table or column reads as no title.
  }
  return {};
}
