#pragma once
// The user's arrangement of a list grid's columns, kept in Setting.ini: sections 컬럼폭 (widths in the
// grid's width units), 컬럼제목 (header texts) and 컬럼순서 (column keys), each with one key per screen
// (거래처등록, 차량등록, 화물정보입력, 화주오더조회, 화주오더등록양식, 적립금관리, 포인트조회), every value a comma list
// by column position. Every column carries its key ("1" to N in design order) in its header cell's tag.
#include <QHash>
#include <QString>
#include <optional>

#include "platform/grid/Spread.h"

class QWidget;

// How a column is formatted by the key that stands in it once a stored order is applied.
struct ColumnKeyFormat {
  enum Kind { Text, Number } kind = Text;
  std::optional<grid::HAlign> align;  // a number column keeps its alignment when none is given
};
using ColumnKeyFormats = QHash<QString, ColumnKeyFormat>;

// Gives every column i its key i in the header tag.
void TagGridColumns(grid::Spread& sp);

// Restores the stored arrangement: widths, keys ("1".."N" first), titles, and the stored order with each
// column formatted by its key. A stored arrangement that does not fit the grid (an order that is not a
// permutation of 1..N, a list of another length, as a title with a comma gives, a width that is not a
// number) is ignored as a whole: the grid keeps its design layout. A column the design hides stays hidden
// under its key, wherever the stored order puts it. True when a stored one was applied.
bool LoadGridLayout(grid::Spread& sp, const QString& layoutName, const ColumnKeyFormats& formats);

// Writes the widths, the titles and the keys of columns 1..N.
void SaveGridLayout(const grid::Spread& sp, const QString& layoutName);
// Writes the widths alone (after the user dragged a column border).
void SaveGridWidths(const grid::Spread& sp, const QString& layoutName);

// Asks "표의 내용을 초기 상태로 설정하시겠습니까?"; on yes empties the three stored values and gives the grid
// the design layout of `design` again: no rows, columns movable, keys 1..N, rows 16 high, nothing bold.
// False when the user said no (nothing changed). The caller reads its list again afterwards.
bool ResetGridLayout(QWidget* window, grid::Spread& sp, const grid::Spread& design, const QString& layoutName);

// The width text of a column as it is stored (shortest decimal, at most two places: 19.12, 12).
QString GridWidthText(double units);
