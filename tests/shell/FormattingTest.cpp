/*
 * Table tests for the text helpers in shell/Formatting.h: Korean amount words, grouped number
 * text, byte-limited substrings that keep two-byte Hangul whole, and the phone, postcode and
 * business-number formatters. The formatters are also compared with ui::MyText inputs of the
 * matching text type, so the helper and the typed input must give the same text. Every failure
 * prints its input.
 */
#include <gtest/gtest.h>

#include "platform/ui/MyText.h"
#include "shell/Formatting.h"

TEST(Formatting, AmountInKoreanWords) {
  // Digits are read in groups of four under 만, 억 and 조, and each nonzero place is spoken with 일
  // included. A group of all zeros adds no unit: 100000010000 splits as 1000|0001|0000 and gives
  // 일천억 then 일만. Zero alone is only 원.
  struct Case { const char* digits; const char* words; } cases[] = {
      {"0", "원"}, {"1", "일원"}, {"7", "칠원"}, {"10", "일십원"}, {"105", "일백오원"}, {"1001", "일천일원"},
      {"10000", "일만원"}, {"12345", "일만이천삼백사십오원"}, {"1000000", "일백만원"},
      {"1500000", "일백오십만원"}, {"10010000", "일천일만원"}, {"10100000", "일천일십만원"},
      {"30000000", "삼천만원"}, {"100000000", "일억원"}, {"110000000", "일억일천만원"},
      {"1000000000", "일십억원"}, {"1234567890", "일십이억삼천사백오십육만칠천팔백구십원"},
      {"9999999999", "구십구억구천구백구십구만구천구백구십구원"}, {"2000000001", "이십억일원"},
      // Leading zeros are places like any other.
      {"0010", "일십원"},
      // Up to 조, so that every amount the program takes (and its total with the VAT) has its words.
      {"14045000000", "일백사십억사천오백만원"}, {"1000000000000", "일조원"},
      {"100000010000", "일천억일만원"}, {"1000000000001", "일조일원"}, {"20300000000000", "이십조삼천억원"},
      {"999999999999999", "구백구십구조구천구백구십구억구천구백구십구만구천구백구십구원"},
      {"1100000000000000", "일천일백조원"},
      // Beyond sixteen places, with a sign or with other characters there are no words.
      {"", ""}, {"12345678901234567", ""}, {"-5", ""}, {"1,000", ""}, {" 5", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AmountInKoreanWords(QString::fromUtf8(c.digits)), QString::fromUtf8(c.words)) << c.digits;
}

TEST(Formatting, NumberText) {
  // Judging by the table, a positive decimals value truncates without rounding (1234.5678 with 2
  // gives 1,234.56), and 0 or a negative value keeps up to three places. Parsing stops at the
  // first character that is not part of a number, so "1,234" reads as 1. With 0 decimals a zero
  // value gives empty text, while "0.0" with 1 place stays "0.0".
  struct Case { const char* number; short decimals; const char* out; } cases[] = {
      {"1234567", 0, "1,234,567"}, {"0", 0, ""}, {"", 0, ""}, {"1234.5678", 2, "1,234.56"},
      {"1234.5678", 0, "1,234.567"}, {"1234.", 0, "1,234"}, {"1234.", 2, "1,234."}, {"0.5", 1, "0.5"},
      {"0.0", 1, "0.0"}, {"-1234", 0, "-1,234"}, {"1,234", 0, "1"}, {"12.3456", -1, "12.345"},
      {"0.", 0, ""}, {"abc", 0, ""}, {"-1234567.891", 3, "-1,234,567.891"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumberText(QString::fromUtf8(c.number), c.decimals), QString::fromUtf8(c.out))
        << c.number << " / " << c.decimals;
}

TEST(Formatting, MidBytesNeverCutsAHangulCharacter) {
  // count is passed to MidBytes as a variable and copied out afterwards, so the test sees the
  // character count MidBytes writes back: 80 bytes of 가 give 40.
  auto cut = [](const QString& s, short start, short count, short* countOut = nullptr) {
    QString r = MidBytes(s, start, count);
    if (countOut) *countOut = count;
    return r;
  };
  const QString forty(40, QChar(0xAC00));  // 가 x 40 = 80 bytes
  short n = 0;
  EXPECT_EQ(cut(forty, 1, 80, &n), forty);
  EXPECT_EQ(n, 40);
  // A 41st syllable would need bytes 81 and 82, past the limit, so it is dropped whole.
  EXPECT_EQ(cut(forty + QChar(0xB098), 1, 80, &n), forty);
  EXPECT_EQ(n, 40);
  const QString letters(79, QLatin1Char('a'));
  // 79 ASCII bytes leave one byte, too few for the two-byte 가.
  EXPECT_EQ(cut(letters + QStringLiteral("가"), 1, 80, &n), letters);
  EXPECT_EQ(n, 79);
  // The byte limit falls in the middle of the second syllable: only the first fits.
  EXPECT_EQ(cut(QStringLiteral("A가나"), 1, 4, &n), QStringLiteral("A가"));
  EXPECT_EQ(cut(QStringLiteral("A가나"), 1, 2, &n), QStringLiteral("A"));
  EXPECT_EQ(n, 1);
  // start counts bytes from 1. Byte 3 is where 나 begins, and 4 bytes cover 나다.
  EXPECT_EQ(cut(QStringLiteral("가나다"), 3, 4), QStringLiteral("나다"));
  // Bytes 2 to 5 hold the second half of 가, all of 나, and the first half of 다. Only 나 is whole.
  EXPECT_EQ(cut(QStringLiteral("가나다"), 2, 4), QStringLiteral("나"));  // the half at the start is left out
  // Empty text gives empty text and a count of 0.
  EXPECT_EQ(cut(QString(), 1, 80, &n), QString());
  EXPECT_EQ(n, 0);
}

// The helpers give what a typed input of the same type shows for the same text.
TEST(Formatting, HelpersAndTheTypedInputsAgree) {
  // Each helper keeps only the digits, so "서울 1234" is read as 1234, then groups them. The
  // business number is grouped 3-2 and then up to five digits, with anything past ten digits cut.
  // The postcode is grouped 3-3 from the first six digits, but five digits stay as typed. The
  // phone number is grouped by its length and a leading 02: nine digits starting 02 give
  // 02-123-4567, other nine give 12-345-6789, and fewer than seven stay ungrouped.
  struct Case { const char* in; const char* phone; const char* postcode; const char* business; } cases[] = {
      {"(02)1234-5678", "02-1234-5678", "021-234", "021-23-45678"},
      {"031 123 4567", "031-123-4567", "031-123", "031-12-34567"},
      {"1234567", "123-4567", "123-456", "123-45-67"},
      {"12345678901", "123-4567-8901", "123-456", "123-45-67890"},
      {"abc", "", "", ""},
      {"", "", "", ""},
      {"02-123-4567", "02-123-4567", "021-234", "021-23-4567"},
      {"01012345678", "010-1234-5678", "010-123", "010-12-34567"},
      {"114", "114", "114", "114"},
      {"123456", "123456", "123-456", "123-45-6"},
      {"12345", "12345", "12345", "123-45"},
      {"135-080", "135080", "135-080", "135-08-0"},
      {"123-45-67890", "123-456-7890", "123-456", "123-45-67890"},
      {" 123 - 456 ", "123456", "123-456", "123-45-6"},
      {"서울 1234", "1234", "123-4", "123-4"},
      // Written nearly as a business number is: formatted all the same.
      {"1234", "1234", "123-4", "123-4"},
      {"123-456", "123456", "123-456", "123-45-6"},
      {"123-4567", "123-4567", "123-456", "123-45-67"},
      {"12-345-67890", "123-456-7890", "123-456", "123-45-67890"},
      {"123-45-678901", "123-4567-8901", "123-456", "123-45-67890"},
      {"123-45-6789", "12-345-6789", "123-456", "123-45-6789"},
  };
  ui::MyText phone, postcode, business;
  phone.SetTextType(ui::kTextPhone);
  postcode.SetTextType(ui::kTextPostcode);
  postcode.SetMaxlength(8);
  business.SetTextType(ui::kTextBusinessNumber);
  business.SetMaxlength(13);
  for (const auto& c : cases) {
    const QString in = QString::fromUtf8(c.in);
    phone.SetText(in);
    postcode.SetText(in);
    business.SetText(in);
    // Each case is checked against the table and then against what the typed input made of the
    // same text, so a change to only one side fails.
    EXPECT_EQ(FormatPhoneNumber(in), QString::fromUtf8(c.phone)) << c.in;
    EXPECT_EQ(FormatPostcode(in), QString::fromUtf8(c.postcode)) << c.in;
    EXPECT_EQ(FormatBusinessNumber(in), QString::fromUtf8(c.business)) << c.in;
    EXPECT_EQ(phone.Text(), FormatPhoneNumber(in)) << c.in;
    EXPECT_EQ(postcode.Text(), FormatPostcode(in)) << c.in;
    EXPECT_EQ(business.Text(), FormatBusinessNumber(in)) << c.in;
  }
}
