// Cell formulas of the A1 form: read and computed, and computed again when a cell they name changes.
#include <QPoint>
#include <algorithm>
#include <cmath>

#include "platform/grid/Spread.h"
#include "platform/grid/SpreadCellText.h"
#include "platform/grid/SpreadState.h"

namespace grid {

using detail::ParseNumber;
using detail::SpreadState;

namespace {

// Reads a formula of the A1 form; with a state it computes the value, and it lists the cells named.
class FormulaReader {
 public:
  // The reader keeps only a view of the text, so the text must outlive it; with a null state every
  // cell reads as 0, which lets SetFormula check the form and collect the cells named without
  // computing anything.
  FormulaReader(QStringView text, const SpreadState* state) : t_(text), s_(state) {}
  // False when the text is no formula of this form (the value is then not to be used).
  bool Read(double* value) {
    // The whole text must be taken: after the expression and trailing spaces any character left
    // sets the failure, e.g. "A1 B2" reads A1 and stops before B2. Nothing resets the position, so
    // each reader reads once.
    const double v = Expr();
    Skip();
    if (i_ != t_.size()) ok_ = false;
    if (value) *value = v;
    return ok_;
  }
  // Every cell or block named, in the order read, with corners ordered low to high; a cell named
  // twice is listed twice.
  std::vector<CellBlock> refs;
  // Set when any divisor is zero; the quotient counts as 0 so reading goes on, and FormulaResult
  // then gives an empty result.
  bool divided_by_zero = false;

 private:
  void Skip() {
    while (i_ < t_.size() && t_[i_].isSpace()) ++i_;
  }
  bool Take(QChar c) {
    Skip();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Letters A to Z in either case count in base 26 from 1, so "AB" gives 1*26+2 = 28; the digits
  // after them give the row. On failure the position stays just past the spaces, so a number can
  // be tried next.
  bool Cell(int* col, int* row) {
    Skip();
    qsizetype j = i_;
    int c = 0;
    while (j < t_.size() && t_[j].isLetter() && t_[j].toUpper() >= u'A' && t_[j].toUpper() <= u'Z')
      c = c * 26 + (t_[j++].toUpper().unicode() - 'A' + 1);
    if (c == 0 || j >= t_.size() || !t_[j].isDigit()) return false;
    int r = 0;
    while (j < t_.size() && t_[j].isDigit()) r = r * 10 + t_[j++].digitValue();
    i_ = j;
    *col = c;
    *row = r;
    return true;
  }
  double CellValue(int col, int row) const {
    // Out-of-range cells, header cells and text that is no number all count as 0.
    if (!s_ || !s_->InRange(col, row) || col < 1 || row < 1) return 0;
    // The value as stored, not as a number cell rounds it for showing.
    double v = 0;
    return ParseNumber(s_->Text(col, row), &v) ? v : 0;
  }
  double Block(int c1, int r1, int c2, int r2) {
    // The block is recorded before it is summed, so "B3:A1" lists columns 1 to 2, rows 1 to 3, and
    // adds all six cells.
    refs.push_back({std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)});
    double sum = 0;
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
      for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) sum += CellValue(c, r);
    return sum;
  }
  double Factor() {
    Skip();
    // Signs nest, so "--A1" is A1.
    if (Take(u'-')) return -Factor();
    if (Take(u'+')) return Factor();
    if (Take(u'(')) {
      const double v = Expr();
      if (!Take(u')')) ok_ = false;
      return v;
    }
    // SUM takes only cells or ranges split by commas: "SUM(A1:B2, C3)" works, while "SUM(A1, 2)"
    // fails the whole formula.
    if (t_.mid(i_).startsWith(u"SUM(", Qt::CaseInsensitive)) {
      i_ += 4;
      double sum = 0;
      do {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        if (!Cell(&c1, &r1)) {
          ok_ = false;
          return 0;
        }
        c2 = c1, r2 = r1;
        // A colon with no cell after it fails the formula rather than falling back to one cell.
        if (Take(u':') && !Cell(&c2, &r2)) {
          ok_ = false;
          return 0;
        }
        sum += Block(c1, r1, c2, r2);
      } while (Take(u','));
      if (!Take(u')')) ok_ = false;
      return sum;
    }
    int col = 0, row = 0;
    // A single cell is recorded as a 1x1 block so that CellValueChanged finds formulas that name
    // it.
    if (Cell(&col, &row)) return Block(col, row, col, row);
    qsizetype j = i_;
    while (j < t_.size() && (t_[j].isDigit() || t_[j] == u'.')) ++j;
    bool ok = false;
    const double v = t_.mid(i_, j - i_).toDouble(&ok);
    if (!ok) {
      ok_ = false;
      return 0;
    }
    i_ = j;
    return v;
  }
  double Term() {
    double v = Factor();
    for (;;) {
      if (Take(u'*')) {
        v *= Factor();
      } else if (Take(u'/')) {
        const double d = Factor();
        if (d == 0) divided_by_zero = true;
        v = d == 0 ? 0 : v / d;
      } else {
        return v;
      }
    }
  }
  // Term binds * and / tighter than + and -, each read left to right: "8-2-1" is 5 and "2+3*4" is
  // 14.
  double Expr() {
    double v = Term();
    for (;;) {
      if (Take(u'+')) v += Term();
      else if (Take(u'-')) v -= Term();
      else return v;
    }
  }

  QStringView t_;
  const SpreadState* s_;
  qsizetype i_ = 0;
  bool ok_ = true;
};

// Integers under 1e15 in size print without a decimal part (3.0 gives "3"); others print with 15
// significant digits, so 0.1+0.2 gives "0.3". A formula that fails, divides by zero or is not
// finite gives an empty text.
QString FormulaResult(const detail::FormulaCell& f, const SpreadState& s) {
  FormulaReader r(f.text, &s);
  double v = 0;
  if (!r.Read(&v) || r.divided_by_zero || !std::isfinite(v)) return {};
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return QString::number(qint64(v));
  return QString::number(v, 'g', 15);
}

}  // namespace

void Spread::SetFormula(int col, int row, const QString& formula) {
  // Any formula already at the cell goes first, so an empty or malformed formula leaves the cell
  // with none while its text stays.
  if (!s_->InRange(col, row) || col < 1 || row < 1) return;
  std::erase_if(s_->formulas, [&](const detail::FormulaCell& f) { return f.col == col && f.row == row; });
  if (formula.trimmed().isEmpty()) return;
  FormulaReader reader(formula, nullptr);
  if (!reader.Read(nullptr)) return;
  s_->formulas.push_back({col, row, formula, reader.refs});
  // The result is written only when it differs; CellValueChanged then carries it on to the
  // formulas that name this cell.
  const QString v = FormulaResult(s_->formulas.back(), *s_);
  if (s_->Text(col, row) == v) return;
  s_->Touch(col, row).text = v;
  CellsChanged(col, row, col, row);
  CellValueChanged(col, row);
}

QString Spread::Formula(int col, int row) const {
  for (const auto& f : s_->formulas)
    if (f.col == col && f.row == row) return f.text;
  return {};
}

// Changed cells wait on a stack; each one popped recomputes every formula that names it. The
// budget of n*n+8 pops (17 for 3 formulas) ends a circle such as A1=B1+1 with B1=A1+1.
void Spread::CellValueChanged(int col, int row) {
  if (s_->formulas.empty()) return;
  std::vector<QPoint> changed{{col, row}};
  // Each formula result may change the cells of further formulas; a circle of formulas stops here.
  size_t budget = s_->formulas.size() * s_->formulas.size() + 8;
  while (!changed.empty() && budget-- > 0) {
    const QPoint p = changed.back();
    changed.pop_back();
    for (const auto& f : s_->formulas) {
      const bool names = std::any_of(f.refs.begin(), f.refs.end(), [&](const CellBlock& b) {
        return p.x() >= b.col && p.x() <= b.col2 && p.y() >= b.row && p.y() <= b.row2;
      });
      // A formula whose cell lies outside the grid is skipped.
      if (!names || !s_->InRange(f.col, f.row)) continue;
      const QString v = FormulaResult(f, *s_);
      if (s_->Text(f.col, f.row) == v) continue;
      s_->Touch(f.col, f.row).text = v;
      CellsChanged(f.col, f.row, f.col, f.row);
      changed.push_back({f.col, f.row});
    }
  }
}

}  // namespace grid
