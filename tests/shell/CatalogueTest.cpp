/*
 * Checks the catalogue's two mappings: item numbers 1 to 30 to captions, and captions to the
 * column a list is ordered by. FieldCaption takes an int, a double or decimal text. It trims text
 * but otherwise needs the exact digits, so a leading zero, a fraction, a sign or a number outside
 * 1 to 30 gives an empty string. CaptionToColumnName does no trimming, and any caption it does not
 * know falls back to 날짜.
 */
#include <gtest/gtest.h>

#include "shell/Catalogue.h"

TEST(Catalogue, EveryItemHasItsCaptionAndColumn) {
  // Captions and columns are not always equal, and a column can be another item's caption. Item
  // 13's column is 비고, while the caption 비고 belongs to item 27, so CaptionToColumnName("비고") gives
  // 은행명.
  struct Row { int no; const char* caption; const char* column; } rows[] = {
      {1, "날짜", "날짜"},         {2, "매출업체", "매출처"},     {3, "매입업체", "매입처"},
      {4, "매입차량", "차량번호"}, {5, "상차지", "상차지"},       {6, "하차지", "하차지"},
      {7, "인수증", "인수증"},     {8, "차량톤수", "차량톤수"},   {9, "차종", "차종"},
      {10, "중량", "중량"},        {11, "길이", "길이"},          {12, "품목", "품목"},
      {13, "차량번호", "비고"},    {14, "차량전화", "차량연락처"}, {15, "매출금액", "매출금액"},
      {16, "매입금액", "매입금액"}, {17, "선,착불액", "착불금"},  {18, "수수료", "수수료"},
      {19, "입력자", "입력자"},    {20, "보관료", "보관료"},      {21, "입금일", "입금일"},
      {22, "출금일", "출금일"},    {23, "입금액", "입금액"},      {24, "출금액", "출금액"},
      {25, "거래선", "메모"},      {26, "은행/예금주", "예금주"}, {27, "비고", "은행명"},
      {28, "계좌번호", "계좌번호"}, {29, "상차일자", "상차일자"}, {30, "하차일자", "하차일자"},
  };
  for (const Row& r : rows) {
    const QString caption = QString::fromUtf8(r.caption);
    EXPECT_EQ(FieldCaption(r.no), caption) << r.no;
    // The same number is also looked up as its decimal text, which must give the same caption.
    EXPECT_EQ(FieldCaption(QString::number(r.no)), caption) << r.no;
    EXPECT_EQ(CaptionToColumnName(caption), QString::fromUtf8(r.column)) << r.caption;
  }
}

TEST(Catalogue, FieldCaptionTrimsButComparesAsText) {
  EXPECT_EQ(FieldCaption(QStringLiteral(" 5 ")), "상차지");
  EXPECT_EQ(FieldCaption(5.0), "상차지");
  for (const char* other : {"05", "0", "31", "", "5.5", "abc", "-1"})
    EXPECT_EQ(FieldCaption(QString::fromUtf8(other)), QString()) << other;
  EXPECT_EQ(FieldCaption(QVariant()), QString());
}

TEST(Catalogue, UnknownCaptionOrdersByDate) {
  EXPECT_EQ(CaptionToColumnName(QStringLiteral(" 날짜")), "날짜");
  EXPECT_EQ(CaptionToColumnName(QString()), "날짜");
  // With the trailing blank the caption is unknown and falls back to 날짜. Trimmed, it would have
  // matched item 13 and given 비고.
  EXPECT_EQ(CaptionToColumnName(QStringLiteral("차량번호 ")), "날짜");  // no trimming
  EXPECT_EQ(CaptionToColumnName(QStringLiteral("비고")), "은행명");
}
