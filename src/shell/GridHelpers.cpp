/*
 * Exports a grid to a CSV file or to an .xls file through SaveTabFile, lays out a one-row totals
 * grid after a list grid, and sums right-aligned columns into it. GridColumnSums keeps one running
 * total per column, with index 0 unused, and Write puts them all into the totals row at once.
 * SumGridColumns fills it cell by cell and skips subtotal rows. SetTextNextColumn writes through
 * the shared gGridColumn counter.
 */
#include "shell/GridHelpers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <map>
#include <vector>

#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/SharedState.h"

namespace {

constexpr quint32 kSubtotalColour = 12644607;  // &HC0F0FF, the statement screen's subtotal rows
constexpr quint32 kTotalsColour = 0x80F8FF;
constexpr quint32 kTotalsAltColour = 0xF0F0FF;

// A whole value prints without a fraction. Any other value prints with ten places, then its
// trailing zeros and a bare dot are stripped: 2.5 becomes "2.5000000000", which becomes "2.5".
QString NumberText(double v) {
  if (v == static_cast<double>(static_cast<qint64>(v))) return QString::number(static_cast<qint64>(v));
  return QString::number(v, 'f', 10).remove(QRegularExpression("0+$")).remove(QRegularExpression("\\.$"));
}

// The totals row's texts are read before CopyGridLayout replaces the layout with the list grid's,
// then cleared and written back, so the totals survive the re-layout. Redraw stays off until the
// end.
void LayOutTotals(grid::Spread& listGrid, grid::Spread& totals, bool alt) {
  QStringList texts;
  for (int c = 1; c <= totals.MaxCols(); ++c) texts << totals.GetText(c, 1).trimmed();
  totals.SetReDraw(false);
  CopyGridLayout(listGrid, totals);
  totals.SetOperationMode(grid::OperationMode::Normal);
  totals.SetColHeadersShow(false);
  totals.SetScrollBars(grid::ScrollBars::None);
  totals.SetRowHeadersAutoText(grid::HeaderAutoText::Blank);
  totals.SetMaxRows(1);
  totals.SetRowHeightUnits(1, 17.05);
  totals.SetActiveCellHighlightStyle(alt ? 1 : 0);
  totals.SetBackColorStyle(1);
  // The plain style locks the row, and after the texts are back it colours and bolds the row.
  if (alt) {
    totals.Block(1, 1, totals.MaxCols(), 1).BackColor(grid::VbColor(kTotalsAltColour));
  } else {
    totals.Block(1, 1, totals.MaxCols(), 1).ForeColor(Qt::black).Lock(true);
  }
  for (int c = 1; c <= totals.MaxCols(); ++c) totals.SetText(c, 1, QString());
  for (int i = 0; i < texts.size(); ++i)
    if (!texts[i].isEmpty()) totals.SetText(i + 1, 1, texts[i]);
  if (!alt) totals.Block(1, 1, -1, 1).BackColor(grid::VbColor(kTotalsColour)).FontBold(true);
  totals.SetReDraw(true);
}

}  // namespace

void ExportGridToCsv(grid::Spread& grid, const QString& periodStart, const QString& periodEnd,
                     const QString& defaultName) {
  Q_UNUSED(periodStart);
  Q_UNUSED(periodEnd);
  QString folder = sys::ProgramPath("excel");
  QString prompt = "저장할 엑셀화일명을 입력하세요!!!\r\n\r\n" + QDir::toNativeSeparators(folder + "/") + defaultName +
                   ".csv화일이 생성됩니다!!\r\n\r\n";
  QString answer = ui::InputBox(prompt, "엑셀저장", defaultName);
  QDir().mkpath(folder);
  // Cancel, an empty or a blank answer ends without a message.
  if (answer.trimmed().isEmpty()) return;
  // An answer that IsPlainFileName rejects ends with a message before anything is written.
  if (!sys::IsPlainFileName(answer)) {
    ui::MsgBox("파일 이름에는 폴더나 \"..\"를 쓸 수 없습니다.", ui::vbQuestion);
    return;
  }
  bool ok = grid.ExportToTextFile(QDir(folder).filePath(answer + ".csv"), QString(), ",", "\r\n",
                                  grid::Spread::ExportColHeaders | grid::Spread::ExportFormatted,
                                  sys::ProgramPath("temp/delimiters.log"));
  ui::MsgBox(ok ? "엑셀화일을 만들었습니다." : "엑셀화일 만드는 과정에 문제가 발생했습니다.", ui::vbQuestion);
}

// Row 1 of the sheet takes the source's header row 0, and each source row r moves to r + 1.
// Checkbox columns become edit cells that hold the check text, so the file gets text.
void ExportGridToExcel(grid::Spread& source, const QString& defaultName, const QString& withoutHeader) {
  // A sheet of its own: nothing else sees it, so a cancelled export leaves no state behind.
  grid::Spread sheet;
  CopyGridLayout(source, sheet);
  for (int c = 1; c <= source.MaxCols(); ++c)
    if (source.Format(c, 1).cellType == grid::CellType::CheckBox) sheet.Block(c, -1, c, -1).CellType(grid::CellType::Edit);
  sheet.SetMaxRows(sheet.MaxRows() + 1);
  QList<int> dropped;
  for (int c = 1; c <= source.MaxCols(); ++c) {
    if (source.ColWidth(c) > 0 && !source.ColHidden(c)) {
      sheet.SetText(c, 1, source.GetText(c, 0).trimmed());
    } else {
      dropped << c;
      sheet.SetText(c, 1, QString());
    }
  }
  for (int r = 1; r <= source.MaxRows(); ++r)
    for (int c = 1; c <= source.MaxCols(); ++c) {
      bool shown = !dropped.contains(c);
      grid::CellFormat f = source.Format(c, r);
      QString v = !shown ? QString() : f.cellType == grid::CellType::CheckBox ? f.checkText : source.GetText(c, r);
      sheet.SetText(c, r + 1, v);
    }
  // Dropped columns are deleted from the highest index down, so each deletion leaves the lower
  // indexes still in the list valid.
  for (int i = dropped.size() - 1; i >= 0; --i) {
    sheet.DeleteCols(dropped[i], 1);
    sheet.SetMaxCols(sheet.MaxCols() - 1);
  }
  // Any non-empty withoutHeader removes the header row; its value is not read otherwise.
  if (!withoutHeader.isEmpty()) {
    sheet.DeleteRows(1, 1);
    sheet.SetMaxRows(sheet.MaxRows() - 1);
  }
  QString file = ui::Dialogs().SaveFileName(QString(), defaultName + ".xls", "Excel Files (*.xls)");
  if (file.isEmpty()) return;
  if (QFile::exists(file) &&
      ui::MsgBox("이미 존재하는 파일입니다. 덮어쓸까요?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
    return;
  if (!sheet.SaveTabFile(file)) return;
  ui::MsgBox(file + " 엑셀파일이 생성되었습니다.", ui::vbInformation);
}

void CopyGridLayout(const grid::Spread& source, grid::Spread& target) { source.CopyTo(target); }

void MatchTotalsGridLayout(grid::Spread& listGrid, grid::Spread& totalsGrid) { LayOutTotals(listGrid, totalsGrid, false); }

void MatchTotalsGridLayoutAlt(grid::Spread& listGrid, grid::Spread& totalsGrid) { LayOutTotals(listGrid, totalsGrid, true); }

// Every column starts counted. A cell is added only when it is right-aligned and not painted in
// the subtotal colour, so subtotal rows are not summed a second time.
void SumGridColumns(grid::Spread& listGrid, grid::Spread& totalsGrid) {
  listGrid.SetEventEnabled(false);
  totalsGrid.SetEventEnabled(false);
  const QColor subtotal = grid::VbColor(kSubtotalColour);
  const int cols = listGrid.MaxCols();
  GridColumnSums sums;
  sums.sums_.assign(size_t(cols) + 1, 0.0);
  sums.counted_.assign(size_t(cols) + 1, true);
  for (int r = 1; r <= listGrid.MaxRows(); ++r)
    for (int c = 1; c <= cols; ++c) {
      grid::CellFormat f = listGrid.Format(c, r);
      if (f.hAlign != grid::HAlign::Right || f.backColor == subtotal) continue;
      // An empty cell adds nothing.
      const QString t = listGrid.GetText(c, r);
      if (!t.isEmpty()) sums.Add(c, text::Val(QString(t).remove(',')));
    }
  sums.Write(totalsGrid);
  listGrid.SetEventEnabled(true);
  totalsGrid.SetEventEnabled(true);
}

// Which columns count, and the places of Number columns, come from the formats of row 1 alone. A
// decimals_ value of -1 marks a column with no number format.
GridColumnSums::GridColumnSums(const grid::Spread& listGrid) {
  const int cols = listGrid.MaxCols();
  sums_.assign(size_t(cols) + 1, 0.0);
  counted_.assign(size_t(cols) + 1, false);
  decimals_.assign(size_t(cols) + 1, -1);
  for (int c = 1; c <= cols; ++c) {
    const grid::CellFormat f = listGrid.Format(c, 1);
    counted_[size_t(c)] = f.hAlign == grid::HAlign::Right;
    if (f.cellType == grid::CellType::Number) decimals_[size_t(c)] = f.decimals;
  }
}

void GridColumnSums::Add(int col, const QString& t) {
  if (col < 1 || col >= int(sums_.size()) || !counted_[size_t(col)] || t.isEmpty()) return;
  // A whole number of a few digits, the usual amount, reads the same every way: read at once.
  if (t.size() <= 15) {
    const QChar* c = t.constData();
    const QChar* end = c + t.size();
    const bool negative = *c == u'-';
    if (negative) ++c;
    qint64 v = 0;
    const QChar* digits = c;
    for (; c < end && c->unicode() >= u'0' && c->unicode() <= u'9'; ++c) v = v * 10 + (c->unicode() - u'0');
    if (c == end && c > digits) {
      sums_[size_t(col)] += double(negative ? -v : v);
      return;
    }
  }
  QString plain = t;
  plain.remove(',');
  // A number cell shows its number rounded to its places; any other text as it stands.
  if (decimals_[size_t(col)] >= 0) {
    bool ok = false;
    const double v = QStringView(plain).trimmed().toDouble(&ok);
    if (ok) {
      sums_[size_t(col)] += text::RoundHalfUp(v, decimals_[size_t(col)]);
      return;
    }
  }
  sums_[size_t(col)] += text::Val(plain);
}

// Every total is cleared first and only non-zero sums are written, so a zero total shows as an
// empty cell. The grid's earlier event setting is put back.
void GridColumnSums::Write(grid::Spread& totalsGrid) const {
  const bool events = totalsGrid.EventEnabled();
  totalsGrid.SetEventEnabled(false);
  for (size_t c = 1; c < sums_.size(); ++c) totalsGrid.SetText(int(c), 1, QString());
  for (size_t c = 1; c < sums_.size(); ++c)
    if (sums_[c] != 0) totalsGrid.SetText(int(c), 1, NumberText(sums_[c]));
  totalsGrid.SetEventEnabled(events);
}

void SetTextNextColumn(grid::Spread& grid, int row, const QString& text) {
  // The counter moves before the write, so successive calls fill consecutive columns, starting one
  // past its current value.
  ++gGridColumn;
  grid.SetText(gGridColumn, row, text);
}
