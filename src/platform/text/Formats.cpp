#include "platform/text/Formats.h"

namespace text {

namespace {

// The digits of a number as typed, or a null text when it holds something that is no part of one.
QString DigitsOnly(const QString& text) {
  QString digits;
  for (QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    else if (c != QLatin1Char('-') && c != QLatin1Char(' ')) return QString();
  }
  return digits.isNull() ? QString(QLatin1String("")) : digits;
}

}  // namespace

QString FormatPostcode(const QString& text) {
  QString d = DigitsOnly(text);
  if (d.isNull()) return text;
  if (d.size() == 6) return d.left(3) + QLatin1Char('-') + d.mid(3);
  return d;
}

QString FormatBusinessNumber(const QString& text) {
  QString d = DigitsOnly(text);
  if (d.isNull()) return text;
  if (d.size() > 10 || d.size() <= 3) return d;
  QString out = d.left(3) + QLatin1Char('-') + d.mid(3, 2);
  if (d.size() > 5) out += QLatin1Char('-') + d.mid(5);
  return out;
}

}  // namespace text
