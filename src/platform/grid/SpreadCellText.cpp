// The colder half of what a cell shows: picture masks, header captions, and whether the user may change
// a cell.
#include "platform/grid/SpreadCellText.h"

namespace grid::detail {

namespace {

// No letter stands for zero, so n is lowered before each digit: 28 gives 27, the letter B (27 % 26
// = 1), then n = 1 gives 0, the letter A, so "AB". 0 or less gives an empty text.
QString Letters(int n) {  // 1 -> A, 27 -> AA
  QString s;
  while (n > 0) {
    --n;
    s.prepend(QChar('A' + n % 26));
    n /= 26;
  }
  return s;
}

}  // namespace

int MaskDigits(const QString& mask) { return int(mask.count(QLatin1Char('9'))); }

// Each character must be a digit or a mask character other than '9'; an empty text fits.
bool FitsMask(QStringView t, const QString& mask) {
  for (QChar c : t)
    if (!c.isDigit() && (c == u'9' || !mask.contains(c))) return false;
  return true;
}

QString DigitsOf(QStringView t) {
  QString d;
  for (QChar c : t)
    if (c.isDigit()) d += c;
  return d;
}

// Stops at the first mask place once the digits run out: "12" into "999-99" gives "12", and
// "12345" gives "123-45".
QString LayIntoMask(const QString& digits, const QString& mask) {
  QString out;
  qsizetype next = 0;
  for (QChar m : mask) {
    if (next >= digits.size()) break;
    if (m == u'9') out += digits[next++];
    else out += m;
  }
  out += QStringView(digits).mid(next);
  return out;
}

QString HeaderShown(const SpreadState& s, Qt::Orientation o, int n) {
  const QString& t = o == Qt::Horizontal ? s.Text(n, 0) : s.Text(0, n);
  if (!t.isEmpty()) return t;
  switch (o == Qt::Horizontal ? s.options.colAutoText : s.options.rowAutoText) {
    case HeaderAutoText::Letters: return Letters(n);
    case HeaderAutoText::Numbers: return QString::number(n);
    default: return {};
  }
}

bool UserMayChange(const SpreadState& s, int col, int row) {
  const auto m = s.options.operationMode;
  // Only Normal and Row modes let the user change a cell; then the cell's resolved lock decides.
  if (m != OperationMode::Normal && m != OperationMode::Row) return false;
  return !s.Resolve(&FormatLayer::lock, col, row);
}

}  // namespace grid::detail
