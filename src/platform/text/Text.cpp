/*
 * Implements the shared text helpers: CP949 conversion through iconv, widths where any non-ASCII
 * character counts two bytes, thousands grouping built on AppendGroupedThousands, the
 * leading-number parse Val, rounding by rule and the stored date form. FormatThousands rounds with
 * RoundHalfUp before it prints, and ParseAmount reads with Val, then bounds and rounds the same
 * way, so a typed amount and its display agree.
 */
#include "platform/text/Text.h"

#include <iconv.h>

#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <string_view>

namespace text {
namespace {

QByteArray Convert(const char* to, const char* from, const QByteArray& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  QByteArray out;
  // Sized once, at four output bytes per input byte plus 16; the loop never grows it, and the
  // resize at the end cuts off the unused tail.
  out.resize(in.size() * 4 + 16);
  char* inPtr = const_cast<char*>(in.constData());
  size_t inLeft = static_cast<size_t>(in.size());
  char* outPtr = out.data();
  size_t outLeft = static_cast<size_t>(out.size());
  while (inLeft > 0) {
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // A return other than -1 means iconv consumed all remaining input.
    if (r != static_cast<size_t>(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      // A byte or character that the other side cannot hold becomes '?', as the ANSI APIs did.
      if (outLeft == 0) break;
      *outPtr++ = '?';
      --outLeft;
      // Skip one input unit: one UTF-8 character, or one byte of CP949.
      int skip = 1;
      if (std::string_view(from) == "UTF-8") {
        unsigned char c = static_cast<unsigned char>(*inPtr);
        // The lead byte gives the length of the sequence: 0xEA skips 3 bytes, 0xF0 skips 4, and a
        // stray continuation byte (0x80 to 0xBF) skips 1.
        skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      }
      skip = std::min<int>(skip, static_cast<int>(inLeft));
      inPtr += skip;
      inLeft -= static_cast<size_t>(skip);
      // EINVAL marks an incomplete sequence at the end of the input, so nothing after its '?' is
      // read.
      if (errno == EINVAL) break;
    } else {
      break;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - static_cast<int>(outLeft));
  return out;
}

}  // namespace

QByteArray ToCp949(const QString& s) { return Convert("CP949", "UTF-8", s.toUtf8()); }

QString FromCp949(const QByteArray& bytes) { return QString::fromUtf8(Convert("UTF-8", "CP949", bytes)); }

int ByteWidth(const QString& s) {
  int n = 0;
  for (QChar c : s) n += c.unicode() < 0x80 ? 1 : 2;
  return n;
}

QString LeftBytes(const QString& s, int bytes) {
  QString out;
  int n = 0;
  for (QChar c : s) {
    int w = c.unicode() < 0x80 ? 1 : 2;
    // A character that would pass the width stops the cut: LeftBytes("가나", 3) gives "가", since the
    // second syllable would bring the width to 4.
    if (n + w > bytes) break;
    out += c;
    n += w;
  }
  return out;
}

QString GroupThousands(QStringView digits, bool negative) {
  QString out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  AppendGroupedThousands(out, digits, negative);
  return out;
}

QString FormatThousands(double value, int decimals) {
  // Rounding comes before the sign test: -0.4 rounds to -0, which is not below 0, so it prints "0"
  // without a minus.
  double rounded = RoundHalfUp(value, decimals);
  return GroupThousands(QString::number(std::fabs(rounded), 'f', decimals), rounded < 0 && rounded != 0);
}

QString FormatThousands(double value) { return FormatThousands(value, 0); }

QString FormatThousands(qint64 value) {
  return GroupThousands(QString::number(value < 0 ? -value : value), value < 0);
}

double Val(const QString& input) {
  // A plain whole number (an amount, a flag: what lists read on every row) is read at once; its value is
  // exact in a double, as the parse below would give it.
  {
    // Fast path: an optional sign and at most 15 ASCII digits filling the whole text; a sixteenth
    // digit, a blank or any other character leaves i short of n, and the full parse below runs.
    const QChar* p = input.constData();
    const qsizetype n = input.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == u'-';
    if (n > 0 && (p[0] == u'-' || p[0] == u'+')) ++i;
    const qsizetype first = i;
    qint64 v = 0;
    while (i < n && i - first < 15 && p[i] >= u'0' && p[i] <= u'9') v = v * 10 + (p[i++].unicode() - u'0');
    if (i == n && i > first) return negative ? -static_cast<double>(v) : static_cast<double>(v);
  }
  QString s;
  for (QChar c : input)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
  // "&H" and "&O" read hexadecimal and octal digits up to the first one outside the base: "&H1FZ"
  // reads 31, "&O78" reads 7.
  if (s.startsWith("&H", Qt::CaseInsensitive) || s.startsWith("&O", Qt::CaseInsensitive)) {
    int base = s[1].toUpper() == 'H' ? 16 : 8;
    qint64 v = 0;
    for (int i = 2; i < s.size(); ++i) {
      int d = s[i].isDigit() ? s[i].digitValue() : (base == 16 && s[i].toUpper() >= 'A' && s[i].toUpper() <= 'F')
                                                       ? s[i].toUpper().unicode() - 'A' + 10
                                                       : -1;
      if (d < 0 || d >= base) break;
      v = v * base + d;
    }
    return static_cast<double>(v);
  }
  QString num;
  int i = 0;
  // A sign, then ASCII digits with at most one '.', so "1.2.3" reads 1.2.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) num += s[i++];
  bool dot = false, digits = false;
  while (i < s.size()) {
    if (s[i].isDigit() && s[i].unicode() < 0x80) {
      num += s[i++];
      digits = true;
    } else if (s[i] == '.' && !dot) {
      num += s[i++];
      dot = true;
    } else {
      break;
    }
  }
  // An exponent, marked E or D, counts only when digits follow its optional sign: "2E" and "2E+"
  // read 2, "2D3" reads 2000.
  if (digits && i < s.size() && (s[i].toUpper() == 'E' || s[i].toUpper() == 'D')) {
    int j = i + 1;
    QString e = "e";
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) e += s[j++];
    int k = j;
    while (k < s.size() && s[k].isDigit() && s[k].unicode() < 0x80) e += s[k++];
    if (k > j) num += e;
  }
  // A sign or a '.' without any digit reads 0.
  if (!digits) return 0;
  return num.toDouble();
}

namespace {
double Scale(int digits) { return std::pow(10.0, digits); }
// Removes the binary noise of a scaled value (2.675*100 = 267.49999...) before a rule looks at its half.
double Clean(double scaled) { return std::round(scaled * 1e6) / 1e6; }
}  // namespace

double RoundHalfUp(double value, int digits) {
  double f = Scale(digits);
  // Clean drops the noise below a millionth: 2.675 times 100 is 267.49999..., cleaned to 267.5,
  // and floor(267.5 + 0.5) gives 268, so 2.68; the sign is put back after rounding the magnitude,
  // so -2.5 gives -3.
  double s = Clean(value * f);
  double r = std::floor(std::fabs(s) + 0.5);
  return std::copysign(r, s) / f;
}

double RoundHalfEven(double value, int digits) {
  double f = Scale(digits);
  double s = Clean(value * f);
  double fl = std::floor(s);
  double diff = s - fl;
  double r;
  // Only an exact half after cleaning goes to the even neighbour: 2.5 has fl 2 and stays 2; 3.5
  // has fl 3 and goes to 4; -2.5 has fl -3, fmod -1, so it goes to -2.
  if (diff > 0.5) r = fl + 1;
  else if (diff < 0.5) r = fl;
  else r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
  return r / f;
}

double TruncateTowardZero(double value, int digits) {
  double f = Scale(digits);
  return std::trunc(Clean(value * f)) / f;
}

qint64 RoundHalfUpToInt(double value) { return static_cast<qint64>(RoundHalfUp(value, 0)); }

std::optional<qint64> ParseAmount(const QString& typed, bool* number) {
  QString s;
  for (QChar c : typed)
    if (c != u',' && !c.isSpace()) s += c;
  // After dropping commas and blanks, the text must begin with an optional sign and either a digit
  // or a '.' followed by a digit; "-.5" matches, ".x" does not.
  static const QRegularExpression leading(QStringLiteral(R"(^[+-]?(\d|\.\d))"));
  const bool found = leading.match(s).hasMatch();
  if (number) *number = found;
  if (!found) return 0;
  const double v = Val(s);
  // The bound is checked before the conversion: a double beyond the 64-bit range has no whole value.
  if (!std::isfinite(v) || std::fabs(RoundHalfUp(v, 0)) > static_cast<double>(kAmountLimit)) return std::nullopt;
  return RoundHalfUpToInt(v);
}

qint64 FieldAmount(const QString& typed) {
  if (const std::optional<qint64> v = ParseAmount(typed)) return *v;
  // ParseAmount gave nullopt, so the sign of the comma-stripped number picks the bound:
  // "-2,000,000,000,000,000" gives -kAmountLimit. A text that is no number reads 0 above and never
  // gets here.
  return Val(QString(typed).remove(u',')) < 0 ? -kAmountLimit : kAmountLimit;
}

QString AmountTooLargeMessage() {
  return QStringLiteral("금액이 너무 큽니다.\r\n금액은 %1원까지 입력할 수 있습니다.").arg(FormatThousands(kAmountLimit));
}

QString DateText(const QDate& d) { return d.toString("yyyy-MM-dd"); }

QDate ParseDate(const QString& s) {
  // Only the first ten characters after trimming are read, so anything after the date part is
  // ignored.
  const QString t = s.trimmed().left(10);
  // The stored form, digit for digit, is read at once (lists read it on every row); any other text goes to
  // Qt's parser.
  if (t.size() == 10 && t[4] == u'-' && t[7] == u'-') {
    int n[3] = {0, 0, 0};
    bool digits = true;
    for (int i = 0, part = 0; i < 10 && digits; ++i) {
      if (i == 4 || i == 7) {
        ++part;
        continue;
      }
      const char16_t c = t[i].unicode();
      digits = c >= u'0' && c <= u'9';
      n[part] = n[part] * 10 + (c - u'0');
    }
    // Month and day are not checked here: a month of 13 or a day past the month's end builds an
    // invalid QDate without reaching fromString.
    if (digits) return QDate(n[0], n[1], n[2]);
  }
  return QDate::fromString(t, "yyyy-MM-dd");
}

}  // namespace text
