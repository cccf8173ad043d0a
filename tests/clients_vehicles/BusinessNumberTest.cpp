#include <gtest/gtest.h>

#include "clients_vehicles/BusinessNumber.h"

TEST(BusinessNumber, ShapeOfBusinessAndResidentNumbers) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* shown;    // the box afterwards when accepted
    const char* message;  // when refused
  };
  const Case cases[] = {
      {"123-45-67890", true, "123-45-67890", ""},
      {"1234567890", true, "123-45-67890", ""},
      {"0123456789", true, "012-34-56789", ""},  // a leading zero is a digit like any other
      // Only the shape is checked: a number whose check digit is wrong passes.
      {"123-45-67891", true, "123-45-67891", ""},
      {"12-345-67890", false, "", "사업자번호 앞부분이 잘못입력되었습니다."},
      {"123-4-567890", false, "", "사업자번호 중간부분이 잘못입력되었습니다."},
      {"123-45-6789", false, "", "사업자번호 뒷부분이 잘못입력되었습니다."},
      {"123-4567890", false, "", "사업자번호 입력형식이 잘못되었습니다."},
      {"12345", false, "", "사업자번호 입력형식이 잘못되었습니다."},
      {"12a4567890", false, "", "사업자번호 입력형식이 잘못되었습니다."},
      {"1-2-3-4", true, "1-2-3-4", ""},
      {"", true, "", ""},
      {"   ", true, "   ", ""},
      {"800101-1234567", true, "800101-1234567", ""},
      {"0001011234567", true, "000101-1234567", ""},  // leading zeros of a resident number kept
      {"80010-11234567", false, "", "주민등록번호 앞부분이 잘못입력되었습니다."},
      {"800101-123456", false, "", "주민등록번호 뒷부분이 잘못입력되었습니다."},
      {"80010112345678", false, "", "주민등록번호 입력형식이 잘못되었습니다."},
      {"8001011234x67", false, "", "주민등록번호 입력형식이 잘못되었습니다."},
      {"800-101-1234567", true, "800-101-1234567", ""},
  };
  for (const Case& c : cases) {
    const BusinessNumberCheck r = CheckBusinessNumber(QString::fromUtf8(c.typed));
    EXPECT_EQ(r.accepted, c.accepted) << c.typed;
    if (c.accepted)
      EXPECT_EQ(r.text, QString::fromUtf8(c.shown)) << c.typed;
    else
      EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.typed;
  }
}
