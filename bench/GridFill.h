#pragma once
// Filling a list grid from the list query the way the screens do, and the plain Qt table that the
// grid benchmarks compare it with.
#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include "BenchCommon.h"
#include "platform/grid/Spread.h"

namespace bench {

// The list query of Rows() rows, read once from a fresh embedded catalog.
inline db::Recordset& ListRows(int rows = Rows()) {
  static std::map<int, db::Recordset> cache;
  auto it = cache.find(rows);
  if (it != cache.end()) return it->second;
  static QString file = QDir::temp().filePath(QStringLiteral("verotan-bench-%1.db").arg(QCoreApplication::applicationPid()));
  QFile::remove(file);
  auto c = db::Connection::Open("sqlite:" + file);
  CreateListTable(*c, rows);
  db::Recordset rs = c->Query(kListQuery);
  c.reset();
  QFile::remove(file);
  return cache.emplace(rows, std::move(rs)).first->second;
}

// Size, captions and column formats of the list.
inline void PrepareListGrid(grid::Spread& sp) {
  const QStringList& names = ListColumns();
  sp.SetMaxRows(0);
  sp.SetMaxCols(int(names.size()));
  for (int c = 1; c <= names.size(); ++c) {
    sp.SetText(c, 0, names[c - 1]);
    sp.SetColWidthUnits(c, IsNumberColumn(c - 1) ? 10 : 14);
    if (IsNumberColumn(c - 1))
      sp.Block(c, -1, c, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  }
}

// One record into a row: every field read by its name, and the row's colour.
inline void WriteListRow(grid::Spread& sp, db::Recordset& rs, int row) {
  const QStringList& names = ListColumns();
  for (int c = 1; c <= names.size(); ++c) sp.SetText(c, row, rs[names[c - 1]].text());
  sp.Block(1, row, int(names.size()), row).ForeColor(rs.AbsolutePosition() % 3 ? QColor(Qt::black) : QColor(Qt::red));
}

// The grid sized once, then SetText cell by cell.
inline void FillLikeScreens(grid::Spread& sp, db::Recordset& rs) {
  PrepareListGrid(sp);
  sp.SetMaxRows(rs.RecordCount());
  int row = 0;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) WriteListRow(sp, rs, ++row);
  QApplication::processEvents();
}

// As the order lists read row by row: the grid grows by one row and each record goes on top.
inline void FillOnTop(grid::Spread& sp, db::Recordset& rs) {
  PrepareListGrid(sp);
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    sp.SetMaxRows(sp.MaxRows() + 1);
    sp.InsertRows(1, 1);
    WriteListRow(sp, rs, 1);
  }
  QApplication::processEvents();
}

// The floor: texts in one vector behind a QTableView, and the row's colour in a vector beside them.
class VectorModel : public QAbstractTableModel {
 public:
  int cols = 0;
  std::vector<QString> cells;
  std::vector<bool> red;  // the row's colour, as WriteListRow gives it
  QStringList captions;
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() || !cols ? 0 : int(cells.size()) / cols; }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : cols; }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role == Qt::DisplayRole) return cells[size_t(i.row()) * size_t(cols) + size_t(i.column())];
    if (role == Qt::TextAlignmentRole && IsNumberColumn(i.column())) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole) return QColor(red[size_t(i.row())] ? Qt::red : Qt::black);
    return {};
  }
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (role == Qt::DisplayRole && o == Qt::Horizontal) return captions.value(s);
    return QAbstractTableModel::headerData(s, o, role);
  }
  void Fill(db::Recordset& rs) {
    beginResetModel();
    captions = ListColumns();
    cols = int(captions.size());
    cells.clear();
    cells.reserve(size_t(rs.RecordCount()) * size_t(cols));
    red.clear();
    red.reserve(size_t(rs.RecordCount()));
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      for (int c = 0; c < cols; ++c) cells.push_back(rs.Field(c).text());
      red.push_back(rs.AbsolutePosition() % 3 == 0);
    }
    endResetModel();
  }
};

// The floor's view shows the cells the grid shows: its row height, header sizes and, once the model has
// its columns, the column widths PrepareListGrid gives (in pixels, 15 twips each).
inline void ShapeLikeGrid(QTableView& view) {
  QHeaderView* hh = view.horizontalHeader();
  QHeaderView* vh = view.verticalHeader();
  hh->setMinimumSectionSize(0);
  vh->setMinimumSectionSize(0);
  vh->setSectionResizeMode(QHeaderView::Fixed);
  vh->setDefaultSectionSize(360 / 15);  // the grid's default row height, 360 twips
  vh->setFixedWidth(600 / 15);          // its row-header column
  hh->setFixedHeight(360 / 15);         // its header row
}
inline void SizeColumnsLikeGrid(QTableView& view) {
  for (int c = 0; c < view.model()->columnCount(); ++c)
    view.horizontalHeader()->resizeSection(c, (IsNumberColumn(c) ? 10 : 14) * grid::kTwipsPerWidthUnit / 15);
}

}  // namespace bench
