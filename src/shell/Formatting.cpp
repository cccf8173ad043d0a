/*
 * Turns digit strings and number texts into display forms. Korean amount words are built place by
 * place from fixed word tables, number texts get thousands separators and a cut fraction, and text
 * is cut by byte width, where any character wider than one byte counts as two. The typed-input
 * formats hand the text straight to the UI formatter.
 */
#include "shell/Formatting.h"

#include "platform/text/Text.h"
#include "platform/ui/MyText.h"

QString AmountInKoreanWords(const QString& digits) {
  const int n = digits.size();
  // Sixteen digits is the most for which the group index (power / 4) stays within the four group
  // words.
  if (n == 0 || n > 16) return {};
  for (QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};

  // Places come in groups of four (만, 억, 조); a group's word follows its last digit that is not 0.
  static const char* const kDigits[] = {"", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};
  static const char* const kPlaces[] = {"", "십", "백", "천"};
  static const char* const kGroups[] = {"", "만", "억", "조"};
  QString out;
  for (int i = 0; i < n; ++i) {
    const int digit = digits.at(i).unicode() - '0';
    if (digit == 0) continue;
    const int power = n - 1 - i;
    out += QString::fromUtf8(kDigits[digit]) + QString::fromUtf8(kPlaces[power % 4]);
    // A group's word is added only once, after its last non-zero digit: "20030000" gives 이천 and
    // then 삼만, so "이천삼만원", and "100000000" gives "일억원".
    bool lastOfGroup = true;
    for (int j = i + 1; j < n && (n - 1 - j) / 4 == power / 4; ++j)
      if (digits.at(j) != QLatin1Char('0')) lastOfGroup = false;
    if (lastOfGroup) out += QString::fromUtf8(kGroups[power / 4]);
  }
  return out + QStringLiteral("원");
}

QString FormatNumberText(const QString& number, short decimals) {
  QString result;
  const int dot = number.indexOf(QLatin1Char('.'));
  if (dot < 0) {
    result = text::FormatThousands(text::Val(number));
  } else {
    const QString whole = text::FormatThousands(text::Val(number.left(dot)));
    const QString fraction = number.mid(dot + 1).left(decimals > 0 ? decimals : 3);
    if (decimals > 0 || !fraction.isEmpty()) result = whole + QLatin1Char('.') + fraction;
    else result = whole;
  }
  // A result that shows a fraction contains a dot, so it is never cleared here.
  return result == QLatin1String("0") ? QString() : result;
}

QString MidBytes(const QString& text, short& startByte, short& byteCount) {
  const int first = startByte;
  const int last = startByte + byteCount - 1;
  QString out;
  int used = 0;  // bytes before the character
  for (int i = 0; i < text.size();) {
    const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString ch = text.mid(i, len);
    const int width = text::ByteWidth(ch) > 1 ? 2 : 1;
    // Bytes 2 to 4 of "가a나" give "a": 가 straddles the start byte, and 나 would pass the end byte,
    // which stops the loop.
    if (used + width > last) break;
    if (used + 1 >= first) out += ch;  // a character straddling the start byte is left out
    used += width;
    i += len;
  }
  byteCount = static_cast<short>(out.size());
  return out;
}

// What the typed inputs of these types show for the text: the one formatter both use.
QString FormatPhoneNumber(const QString& text) { return ui::FormatTyped(ui::kTextPhone, text); }
QString FormatPostcode(const QString& text) { return ui::FormatTyped(ui::kTextPostcode, text); }
QString FormatBusinessNumber(const QString& text) { return ui::FormatTyped(ui::kTextBusinessNumber, text); }
