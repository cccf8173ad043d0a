#pragma once
// Text helpers shared by every screen: code page 949, byte widths, number formats and rounding rules.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace text {

// Code page 949 (the Korean ANSI code page of the settings files and the fixed-width messages).
QByteArray ToCp949(const QString& s);
QString FromCp949(const QByteArray& bytes);

// Width of a text in code-page-949 bytes (a Hangul syllable counts 2).
int ByteWidth(const QString& s);

// Cuts a text at a byte width without splitting a double-byte character (the half character is dropped).
QString LeftBytes(const QString& s, int bytes);

// "#,##0": thousands separators, no decimals (rounded half away from zero), minus sign kept.
QString FormatThousands(double value);
QString FormatThousands(qint64 value);
// Thousands separators with a fixed number of decimals ("#,##0.00" for 2).
QString FormatThousands(double value, int decimals);
// Digits (and any fraction after a '.') with a comma between each three whole digits, '-' first when
// negative.
QString GroupThousands(QStringView digits, bool negative);
// The same, appended to any buffer of characters (a QString, or a QVarLengthArray<QChar> on the stack).
template <class Out>
void AppendGroupedThousands(Out& out, QStringView digits, bool negative) {
  qsizetype whole = digits.indexOf(u'.');
  if (whole < 0) whole = digits.size();
  if (negative) out.append(QChar(u'-'));
  for (qsizetype i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) out.append(QChar(u','));
    out.append(digits[i]);
  }
  for (qsizetype i = whole; i < digits.size(); ++i) out.append(digits[i]);
}

// The leading-number parse: blanks anywhere are skipped, reading stops at the first character that
// cannot continue a number ("12,300" reads 12, "abc" reads 0, "1.5e3" reads 1500, "&H1F" reads 31).
double Val(const QString& s);

// Amounts are whole won. Every amount a field or a grid cell takes stays within fifteen digits, so that it
// fits the 64-bit columns with room for the sums of many rows.
constexpr int kAmountDigits = 15;
constexpr qint64 kAmountLimit = 999'999'999'999'999;
// A typed amount: its leading number with the thousands separators and blanks ignored, rounded half away
// from zero to whole won. Text that does not begin with a number reads 0 and sets *number false; a
// number beyond kAmountLimit either way gives nullopt.
std::optional<qint64> ParseAmount(const QString& typed, bool* number = nullptr);
// The same for an amount field, whose digits stop at the bound already: a value that rounding takes past
// it is held at the bound.
qint64 FieldAmount(const QString& typed);
// What the user is told when a typed amount lies beyond the bound.
QString AmountTooLargeMessage();

// Rounding helpers, named by their rule.
double RoundHalfUp(double value, int digits = 0);        // 2.5 -> 3, -2.5 -> -3 (away from zero)
double RoundHalfEven(double value, int digits = 0);      // 2.5 -> 2, 3.5 -> 4 (banker's rounding)
double TruncateTowardZero(double value, int digits = 0); // 2.9 -> 2, -2.9 -> -2
qint64 RoundHalfUpToInt(double value);

// Dates as the databases keep them.
QString DateText(const QDate& d);              // yyyy-MM-dd
QDate ParseDate(const QString& yyyyMmDd);      // invalid QDate when it is no date

}  // namespace text
