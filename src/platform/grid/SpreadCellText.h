#pragma once
// What a cell shows and what it holds: number cells laid out with separators and decimals, picture cells
// in their masks, check boxes as "1"/"0", header captions. Inline where the view and the export read cells.
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include "platform/grid/SpreadState.h"
#include "platform/text/Text.h"

namespace grid::detail {

// A number in a cell's text, thousands separators allowed; false when the text is none.
inline bool ParseNumber(const QString& s, double* v) {
  if (!s.contains(QLatin1Char(','))) {  // most cells: read in place
    const QStringView t = QStringView(s).trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) *v = d;
    return ok;
  }
  QString t = s;
  t.remove(QLatin1Char(','));
  t = t.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  double d = t.toDouble(&ok);
  if (ok) *v = d;
  return ok;
}

inline bool IsChecked(const QString& s) {
  const QString t = s.trimmed();
  return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

inline QString NumberText(double v, int decimals, bool separator) {
  const double r = text::RoundHalfUp(v, decimals);
  return separator ? text::FormatThousands(r, decimals) : QString::number(r, 'f', decimals);
}

// What a number cell holding this text shows; the text as it stands when it is no number. Whole numbers
// of up to 15 digits (amounts, counts) are laid out from their digits: the same as through a double,
// which holds them exactly, without the conversions, and into a buffer on the stack.
struct NumberLayout {
  QVarLengthArray<QChar, 48> digits;  // a whole number laid out from its digits
  QString text;                       // any other number, through a double
};

// A cell's text, as a view that lasts while the cell and the layout it was made in stand unchanged;
// `whole` is the string viewed when there is one (the stored text, a number made through a double).
struct CellText {
  QStringView view;
  const QString* whole = nullptr;
  QString ToString() const { return whole ? *whole : view.toString(); }
};

inline CellText LayOutNumber(const QString& t, int decimals, bool separator, NumberLayout& out) {
  QStringView v = QStringView(t).trimmed();
  const bool negative = !v.isEmpty() && v.front() == u'-';
  if (negative) v = v.mid(1);
  bool whole = !v.isEmpty() && v.size() <= 15;
  bool zero = true;
  for (QChar c : v) {
    if (c < u'0' || c > u'9') {
      whole = false;
      break;
    }
    if (c != u'0') zero = false;
  }
  if (whole && !(negative && zero)) {
    while (v.size() > 1 && v.front() == u'0') v = v.mid(1);
    auto& d = out.digits;
    d.clear();
    if (separator) {
      text::AppendGroupedThousands(d, v, negative);
    } else {
      if (negative) d.append(QChar(u'-'));
      d.append(v.data(), v.size());
    }
    if (decimals > 0) {
      d.append(QChar(u'.'));
      for (int i = 0; i < decimals; ++i) d.append(QChar(u'0'));
    }
    return {QStringView(d.constData(), d.size())};
  }
  double d = 0;
  if (!ParseNumber(t, &d)) return {t, &t};
  out.text = NumberText(d, decimals, separator);
  return {out.text, &out.text};
}

// The digit places of a picture mask.
int MaskDigits(const QString& mask);
// A text made of digits and the mask's other characters only: a picture cell's own kind of text.
bool FitsMask(QStringView t, const QString& mask);
QString DigitsOf(QStringView t);
// A picture cell's digits laid into the mask's digit places, as far as they go (more digits than places
// follow at the end).
QString LayIntoMask(const QString& digits, const QString& mask);

inline const QString kChecked = QStringLiteral("1");
inline const QString kUnchecked = QStringLiteral("0");

// A cell's text as shown, or its value when not `shown` (numbers without separators).
inline CellText CellView(const SpreadState& s, int col, int row, bool shown, NumberLayout& n) {
  const QString& t = s.Text(col, row);
  if (row == 0 || col == 0) return {t, &t};
  switch (s.Resolve(&FormatLayer::type, col, row)) {
    case grid::CellType::Number:
      return LayOutNumber(t, s.Resolve(&FormatLayer::decimals, col, row),
                          shown && s.Resolve(&FormatLayer::separator, col, row), n);
    case grid::CellType::CheckBox: {
      const QString& v = IsChecked(t) ? kChecked : kUnchecked;
      return {v, &v};
    }
    case grid::CellType::Pic: {
      // Shown laid into the mask; the value (what the editor takes) is the digits. A text of another
      // kind (a minus sign in a digit box) stands as it is.
      const QString& mask = s.Resolve(&FormatLayer::picMask, col, row);
      if (mask.isEmpty() || !FitsMask(t, mask)) return {t, &t};
      n.text = shown ? LayIntoMask(DigitsOf(t), mask) : DigitsOf(t);
      return {n.text, &n.text};
    }
    default:
      return {t, &t};
  }
}

inline QString Shown(const SpreadState& s, int col, int row) {
  NumberLayout n;
  return CellView(s, col, row, true, n).ToString();
}

inline QString Raw(const SpreadState& s, int col, int row) {
  NumberLayout n;
  return CellView(s, col, row, false, n).ToString();
}

// A header's caption: its text, or the automatic letters or numbers where it has none.
QString HeaderShown(const SpreadState& s, Qt::Orientation o, int n);
// Whether the user may change a cell's value (the grid's mode and the cell's lock).
bool UserMayChange(const SpreadState& s, int col, int row);

}  // namespace grid::detail
