/*
 * Turns a typed telephone number into its dashed display form: FormatPhoneByLength strips dashes,
 * outer blanks and closing parentheses, then picks a pattern by the cleaned length, and
 * FillPattern copies the digits into the pattern's '0' places in order.
 */
#include "platform/text/Phone.h"

namespace text {

namespace {
// Digits fill the pattern's '0' places; the pattern always has as many places as there are digits.
QString FillPattern(const QString& digits, const char* pattern) {
  QString out;
  int i = 0;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '0') out += digits.at(i++);
    else out += QChar::fromLatin1(*p);
  }
  return out;
}

bool AllDigits(const QString& s) {
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}
}  // namespace

QString FormatPhoneByLength(const QString& phone) {
  QString s = phone;
  s.remove(u'-');
  s = s.trimmed();
  s.remove(u')');
  const int n = static_cast<int>(s.size());
  if (n <= 6) return s;
  if (n >= 12) return {};
  if (!AllDigits(s)) return s;
  switch (n) {
    case 7: return FillPattern(s, "000-0000");
    case 8: return FillPattern(s, "0000-0000");
    case 9: return FillPattern(s, "00-000-0000");
    // Ten digits: "0212345678" starts with "02" and gives "02-1234-5678"; "0311234567" gives
    // "031-123-4567".
    case 10: return s.startsWith(QLatin1String("02")) ? FillPattern(s, "00-0000-0000") : FillPattern(s, "000-000-0000");
    default: return FillPattern(s, "000-0000-0000");
  }
}

}  // namespace text
