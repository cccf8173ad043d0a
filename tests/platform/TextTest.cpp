/*
 * These tests check the text helpers against fixed tables of inputs. They cover code page 949
 * conversion and byte counts, thousands grouping with rounding, a leading-number reader, three
 * rounding rules and a date reader. The date reader must agree with Qt's strict parse of the first
 * ten trimmed characters. Each table loop streams its input into the failure message, so a failing
 * row names itself.
 */
#include <gtest/gtest.h>

#include "platform/text/Text.h"

using namespace text;

TEST(Text, Cp949RoundTripAndByteWidths) {
  QString s = QStringLiteral("베로탄 도르벤 ABC");
  QByteArray bytes = ToCp949(s);
  // The string holds six Hangul syllables at two bytes each and five one-byte characters (two
  // spaces and "ABC"), so it is 6 * 2 + 5 = 17 bytes.
  EXPECT_EQ(bytes.size(), 6 * 2 + 5);
  EXPECT_EQ(ByteWidth(s), 17);
  EXPECT_EQ(FromCp949(bytes), s);
  // "가" is B0 A1 in code page 949.
  EXPECT_EQ(ToCp949(QStringLiteral("가")), QByteArray("\xB0\xA1"));
  // A cut inside a Hangul character drops the half character.
  EXPECT_EQ(LeftBytes(QStringLiteral("A가나"), 4), QStringLiteral("A가"));
  // "A" takes byte 1 and "가" takes bytes 2 and 3, so a 2-byte limit ends inside "가" and keeps only
  // "A".
  EXPECT_EQ(LeftBytes(QStringLiteral("A가나"), 2), QStringLiteral("A"));
}

TEST(Text, ThousandsSeparators) {
  struct Case { double v; const char* out; } cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234567, "-1,234,567"},
      {1234.5, "1,235"}, {-0.4, "0"}, {1e12, "1,000,000,000,000"},
  };
  // Fractions round to whole numbers: 1234.5 gives 1,235, and -0.4 gives 0 with no minus sign.
  // 1e12 shows the grouping holds past the 32-bit range.
  for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.v), QString(c.out)) << c.v;
  EXPECT_EQ(FormatThousands(qint64(-1000)), "-1,000");
  EXPECT_EQ(FormatThousands(1234.567, 2), "1,234.57");
}

TEST(Text, LeadingNumberParse) {
  struct Case { const char* in; double out; } cases[] = {
      {"", 0}, {"abc", 0}, {"123", 123}, {"  12 3", 123}, {"12,300", 12}, {"-4.5x", -4.5},
      {"1.5e3", 1500}, {"&H1F", 31}, {"&O17", 15}, {"3.2.1", 3.2}, {"1e", 1}, {"+7", 7},
      {"-15000", -15000}, {"0042", 42}, {"-", 0}, {"+", 0}, {"999999999999999", 999999999999999},
      {"12345678901234567", 12345678901234567.0}, {"-12345678901234567", -12345678901234567.0},
  };
  // Spaces inside the digits are skipped ("  12 3" gives 123) and a comma ends the number. &H and
  // &O read hex and octal (1F is 31, 17 is 15). A lone sign gives 0 and a bare trailing "e" is
  // dropped.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << c.in;
  EXPECT_DOUBLE_EQ(Val(QStringLiteral("１２")), 0);  // full-width digits are no number
}

TEST(Text, RoundingRules) {
  struct Case { double v; int digits; double up, even, trunc; } cases[] = {
      {2.5, 0, 3, 2, 2},   {3.5, 0, 4, 4, 3},       {-2.5, 0, -3, -2, -2}, {2.4, 0, 2, 2, 2},
      {1.005, 2, 1.01, 1.0, 1.0}, {2.675, 2, 2.68, 2.68, 2.67}, {-2.9, 0, -3, -3, -2}, {15, -1, 20, 20, 10},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RoundHalfUp(c.v, c.digits), c.up) << c.v;
    EXPECT_DOUBLE_EQ(RoundHalfEven(c.v, c.digits), c.even) << c.v;
    // 2.5 gives 3 half up, 2 half even and 2 truncated, and -2.5 gives -3 half up. 1.005 is
    // expected to act as an exact half. A digits value of -1 works in tens, so 15 gives 20, 20 and
    // 10.
    EXPECT_DOUBLE_EQ(TruncateTowardZero(c.v, c.digits), c.trunc) << c.v;
  }
  // VAT on a whole-won amount: 10 %, half up.
  EXPECT_EQ(RoundHalfUpToInt(12345 * 0.1), 1235);
}

TEST(Text, DatesReadAsQtsParserReadsThem) {
  const char* cases[] = {"2026-03-15",          " 2026-03-15 10:30 ", "2024-02-29", "2026-02-29", "2026-13-01",
                         "2026-00-10",          "2026-04-31",         "0000-01-01", "9999-12-31", "2026-3-15",
                         "2026/03/15",          "2026-03-1x",         "２０２６-03-15", "",           "2026-03-15x",
                         "20260315",            "-026-03-15"};
  for (const char* c : cases) {
    const QString s = QString::fromUtf8(c);
    // Every case, including invalid days, one-digit months, slashes and full-width digits, must
    // give the same valid or invalid date as Qt does.
    EXPECT_EQ(ParseDate(s), QDate::fromString(s.trimmed().left(10), "yyyy-MM-dd")) << c;
  }
  EXPECT_EQ(ParseDate("2026-03-15 00:00"), QDate(2026, 3, 15));
}
