#include <gtest/gtest.h>

#include "platform/text/Phone.h"

using text::FormatPhoneByLength;

TEST(FormatPhoneByLength, PatternByLength) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"", ""},
      {" - ", ""},                       // empty once cleaned
      {"114", "114"},
      {"123456", "123456"},
      {"1234567", "123-4567"},
      {"12345678", "1234-5678"},
      {"021234567", "02-123-4567"},
      {"031234567", "03-123-4567"},     // nine characters split 2-3-4 whatever the start
      {"0212345678", "02-1234-5678"},
      {"0311234567", "031-123-4567"},
      {"0111234567", "011-123-4567"},
      {"01012345678", "010-1234-5678"},
      {"01098765432", "010-9876-5432"},
      {"02-123-4567", "02-123-4567"},   // already dashed: unchanged
      {"  010-1234-5678 ", "010-1234-5678"},
      {"0001234", "000-1234"},          // leading zeros kept
      {"031 123 4567", ""},             // inner blanks stay: twelve characters
      {"012345678901", ""},
      {"0123456789012", ""},            // too long gives empty, not the input
      {"(02)1234-5678", "(0212345678"}, // "(" stays; not a digit string, returned cleaned
      {"02)123", "02123"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatPhoneByLength(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(FormatPhoneByLength, FormattingTwiceChangesNothing) {
  for (const char* n : {"1234567", "12345678", "021234567", "0212345678", "0311234567", "01012345678"}) {
    QString once = FormatPhoneByLength(n);
    EXPECT_EQ(FormatPhoneByLength(once), once) << n;
  }
}
