/*
 * Keeps a list grid's column arrangement in the settings file under three sections keyed by layout
 * name, each a comma list by column position. Every column's key sits in its header-cell tag, so
 * after the user moves columns the tags record which design column stands where. LoadGridLayout
 * checks all three stored lists together before changing anything but the tags. SaveGridLayout
 * writes them back from the current positions. ResetGridLayout empties them and restores a design
 * grid, so the next load finds nothing stored.
 */
#include "shell/GridLayout.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

namespace {
const QString kWidths = QStringLiteral("컬럼폭");
const QString kTitles = QStringLiteral("컬럼제목");
const QString kOrder = QStringLiteral("컬럼순서");

QString Read(const QString& section, const QString& key) { return ReadIni(section, key, gSettingsPath); }

// A stored list fits when it is empty (nothing stored) or has exactly one entry per column.
bool Fits(const QStringList& list, int columns) { return list.isEmpty() || list.size() == columns; }

// An empty value must give an empty list, because splitting it would give one empty entry, which
// no grid of several columns would fit.
QStringList Split(const QString& v) { return v.isEmpty() ? QStringList() : v.split(','); }

bool IsNumber(const QString& s) {
  bool ok = false;
  s.trimmed().toDouble(&ok);
  return ok;
}
}  // namespace

QString GridWidthText(double units) {
  QString t = QString::number(units, 'f', 2);
  while (t.contains('.') && (t.endsWith('0') || t.endsWith('.'))) t.chop(1);
  return t;
}

void TagGridColumns(grid::Spread& sp) {
  for (int c = 1; c <= sp.MaxCols(); ++c) sp.SetCellTag(c, 0, QString::number(c));
}

bool LoadGridLayout(grid::Spread& sp, const QString& layoutName, const ColumnKeyFormats& formats) {
  const int n = sp.MaxCols();
  const QStringList widths = Split(Read(kWidths, layoutName));
  const QStringList titles = Split(Read(kTitles, layoutName));
  const QStringList order = Split(Read(kOrder, layoutName));
  // Keys are reset to 1..N before any check, so even a rejected or missing arrangement leaves the
  // tags in design order.
  TagGridColumns(sp);
  if (widths.isEmpty() && titles.isEmpty() && order.isEmpty()) return false;
  bool fits = Fits(widths, n) && Fits(titles, n) && Fits(order, n);
  for (const QString& w : widths) fits = fits && IsNumber(w);
  if (!order.isEmpty()) {
    QSet<QString> seen;
    for (const QString& k : order) {
      const int v = k.toInt();
      // A key must be written exactly as its number ("01" fails), lie in 1..N and occur once;
      // together with the length check this makes the order a permutation.
      fits = fits && QString::number(v) == k && v >= 1 && v <= n && !seen.contains(k);
      seen.insert(k);
    }
  }
  if (!fits) return false;
  // A column hidden by design stays hidden under its key wherever the stored order puts it.
  QSet<QString> hidden;
  // Read before any stored order is applied, while position c still holds key c, so the hidden set
  // is by design key.
  for (int c = 1; c <= n; ++c)
    if (sp.ColHidden(c)) hidden.insert(QString::number(c));
  for (int i = 0; i < widths.size(); ++i) sp.SetColWidthUnits(i + 1, widths[i].trimmed().toDouble());
  for (int i = 0; i < titles.size(); ++i) sp.SetText(i + 1, 0, titles[i]);
  for (int i = 0; i < order.size(); ++i) {
    const int col = i + 1;
    sp.SetCellTag(col, 0, order[i]);
    sp.SetColHidden(col, hidden.contains(order[i]));
    auto f = formats.constFind(order[i]);
    if (f == formats.constEnd()) continue;
    // Row -1 addresses the whole column, so the format follows the key into every row.
    grid::BlockRef block = sp.Block(col, -1, col, -1);
    block.TypeVAlign(grid::VAlign::Center);
    if (f->kind == ColumnKeyFormat::Number) {
      block.CellType(grid::CellType::Number).TypeNumberDecimals(0).TypeNumberSeparator(true);
    } else {
      block.CellType(grid::CellType::Edit);
    }
    if (f->align) block.TypeHAlign(*f->align);
  }
  return true;
}

void SaveGridWidths(const grid::Spread& sp, const QString& layoutName) {
  QStringList widths;
  for (int c = 1; c <= sp.MaxCols(); ++c) widths << GridWidthText(sp.ColWidthUnits(c));
  WriteIni(kWidths, layoutName, widths.join(','), gSettingsPath);
}

void SaveGridLayout(const grid::Spread& sp, const QString& layoutName) {
  SaveGridWidths(sp, layoutName);
  QStringList titles, keys;
  for (int c = 1; c <= sp.MaxCols(); ++c) {
    titles << sp.GetText(c, 0);
    keys << sp.CellTag(c, 0);
  }
  WriteIni(kTitles, layoutName, titles.join(','), gSettingsPath);
  WriteIni(kOrder, layoutName, keys.join(','), gSettingsPath);
}

bool ResetGridLayout(QWidget* window, grid::Spread& sp, const grid::Spread& design, const QString& layoutName) {
  if (ui::MsgBox(QStringLiteral("표의 내용을 초기 상태로 설정하시겠습니까?"), ui::vbYesNo | ui::vbQuestion, ui::kTitle) !=
      ui::vbYes)
    return false;
  for (const QString& section : {kWidths, kTitles, kOrder}) WriteIni(section, layoutName, QString(), gSettingsPath);
  if (window) window->setUpdatesEnabled(false);
  CopyGridLayout(design, sp);
  sp.SetMaxRows(0);
  sp.SetUserColMove(true);
  TagGridColumns(sp);
  sp.SetReDraw(false);
  sp.SetRowHeightUnits(-1, 16);
  sp.Block(1, -1, sp.MaxCols(), -1).FontBold(false);
  sp.SetReDraw(true);
  if (window) window->setUpdatesEnabled(true);
  ui::DoEvents();
  return true;
}
