#pragma once
// Spread: the spreadsheet grid of the list screens, the totals grids and the hidden print sheet.
//
// Addressing: rows and columns count from 1; row 0 is the column-header row and column 0 the
// row-header column (both hold texts and tags like any cell). -1 in a row or column means "all".
//
// Two ways to format:
//  - stateful, as the screens are written: SetRow/SetCol (and SetRow2/SetCol2 with SetBlockMode(true)),
//    then SetBackColor(...), SetLock(...), SetCellType(...) apply to that cell or block;
//  - direct: sp.Block(col, row, col2, row2).BackColor(c).FontBold(true), or sp.Cell(col, row)....
// Formatting a whole column (rows -1) or a whole row (columns -1) is kept as that column's or row's
// format, so rows added later take it; between overlapping formats the one set last wins.
//
// Units: widths and heights in twips (15 a pixel). The *Units forms take the grid's normal units:
// a column-width unit is one average character (kTwipsPerWidthUnit), a row-height unit one point.
//
// Events are Qt signals and fire for the user's actions (SetText raises nothing; TopLeftChange also
// comes when the program scrolls). While events
// are switched off (SetEventEnabled(false)) no signal fires. By-reference arguments go back to the grid:
// a KeyDown handler that sets keyCode to 0 swallows the key, a LeaveCell handler that sets cancel keeps
// the active cell where it was. Mouse positions are in twips of the grid; CellAtTwips is the hit test.
//
// The control's save/load file is replaced by an in-memory copy: CopyTo(target) (or Save()/Load())
// gives the target exactly the layout, formatting and data of this grid.
#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <set>
#include <vector>

class QTableView;

namespace grid {

// Cell types, numbered as the screens name them (1 edit, 4 picture, 10 check box). A picture cell takes
// the digits of its mask's "9" places ("999-99-99999", "99") and shows them laid into the mask.
enum class CellType : int { Edit = 1, Pic = 4, StaticText = 5, Button = 7, CheckBox = 10, Number = 13 };
// What Enter does in a cell once the KeyDown handlers let it through: nothing (the edit is committed),
// or move to the next cell a user can type in (to the right, then on the next row).
enum class EnterAction : int { None = 0, Next = 5 };
enum class HAlign : int { Left = 0, Right = 1, Center = 2 };
enum class VAlign : int { Top = 0, Bottom = 1, Center = 2 };
// 0 normal cell work (edit, one active cell), 1 read only, 2 row mode (rows highlighted, cells
// editable), 3 single row selection, 4 multiple rows (each click toggles), 5 extended row selection
// (Shift and Ctrl); modes 1, 3, 4 and 5 edit nothing.
enum class OperationMode : int { Normal = 0, ReadOnly = 1, Row = 2, SingleSelect = 3, MultiSelect = 4, ExtendedSelect = 5 };
enum class ScrollBars : int { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
// Automatic header texts shown where a header cell holds no text.
enum class HeaderAutoText : int { Blank = 0, Letters = 1, Numbers = 2 };

// Colours as the screens write them: 0x00BBGGRR (&HC0F0FF is red FF, green F0, blue C0).
QColor VbColor(quint32 bgr);
quint32 ToVbColor(const QColor& c);

constexpr int kTwipsPerWidthUnit = 105;  // one average character of the grid font (7 px)
constexpr int kTwipsPerHeightUnit = 20;  // one point

// The resolved format of one cell.
struct CellFormat {
  QColor backColor;
  QColor foreColor;
  bool fontBold = false;
  bool lock = false;
  CellType cellType = CellType::Edit;
  QString checkText;   // caption of a check box
  QString buttonText;  // caption of a button (the cell text when empty)
  int decimals = 0;    // number cells
  bool separator = false;  // number cells: thousands separators
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Center;
  QString picMask;     // picture cells
  int maxLength = 0;   // edit cells: most characters typed; 0 no limit
  bool multiLine = false;  // edit cells: the text wraps
  bool operator==(const CellFormat&) const = default;
};

// A rectangle of cells (selection blocks, spans).
struct CellBlock {
  int col = 0, row = 0, col2 = 0, row2 = 0;
  bool operator==(const CellBlock&) const = default;
};

struct SortKey {
  int col = 1;
  bool ascending = true;
};

// How the grid's sort orders two cell texts (negative, 0 or positive): empty or blank cells first, then
// numbers (separators allowed) by value, then texts without regard to letter case or surrounding blanks.
// Texts that compare 0 are one key: grouping by a column goes by the same comparison.
int CompareCellTexts(const QString& a, const QString& b);

// What printing needs of a grid; kept and copied with the grid. Pagination and the print itself
// belong to the printing module, which reads these together with the grid's cells and widths.
struct PrintSettings {
  QString header;  // in the header/footer codes: /c /l /r /fn"name" /fz"size" /fb0 /fb1 /n /p /pc //
  QString footer;
  bool useDataMax = true;  // print only as far as the last row and column holding data
  int smartPrint = 0;      // the numeric print option the screens set to 1
  int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;  // twips
  int printType = 0;  // 0 all pages, 3 a page range
  int pageStart = 1, pageEnd = 1;
  bool operator==(const PrintSettings&) const = default;
};

class Spread;
namespace detail {
struct SpreadState;
class SpreadModel;
class SpreadView;
class SpreadDelegate;
class SpreadHeader;
}  // namespace detail

// A fluent handle on a block of cells (see Spread::Block). -1 for all rows or all columns.
class BlockRef {
 public:
  BlockRef& BackColor(const QColor& c);
  BlockRef& ForeColor(const QColor& c);
  BlockRef& FontBold(bool b);
  BlockRef& Lock(bool b);
  BlockRef& CellType(grid::CellType t);
  BlockRef& TypeCheckText(const QString& s);
  BlockRef& TypeButtonText(const QString& s);
  BlockRef& TypeNumberDecimals(int n);
  BlockRef& TypeNumberSeparator(bool b);
  BlockRef& TypeHAlign(HAlign a);
  BlockRef& TypeVAlign(VAlign a);
  BlockRef& TypePicMask(const QString& mask);
  BlockRef& TypeMaxLength(int n);
  BlockRef& TypeEditMultiLine(bool on);

 private:
  friend class Spread;
  BlockRef(Spread* s, int c1, int r1, int c2, int r2) : s_(s), c1_(c1), r1_(r1), c2_(c2), r2_(r2) {}
  Spread* s_;
  int c1_, r1_, c2_, r2_;
};

// An exact snapshot of a grid (layout, formatting, data), or of its data only.
class SpreadSnapshot {
 public:
  SpreadSnapshot();
  SpreadSnapshot(const SpreadSnapshot&);
  SpreadSnapshot& operator=(const SpreadSnapshot&);
  ~SpreadSnapshot();

 private:
  friend class Spread;
  std::unique_ptr<detail::SpreadState> state_;
};

class Spread : public QWidget {
  Q_OBJECT

 public:
  explicit Spread(QWidget* parent = nullptr);
  ~Spread() override;

  // --- size and cells ---
  int MaxRows() const;
  void SetMaxRows(int n);  // rows added are empty; rows cut off are lost
  int MaxCols() const;
  void SetMaxCols(int n);

  void SetText(int col, int row, const QString& text);  // outside the grid: ignored
  void SetText(int col, int row, QString&& text);       // the same, the text moved into the cell
  // What the cell shows: number cells with their separators and decimals, check boxes "1" or "0".
  QString GetText(int col, int row) const;
  // The value behind the text: number cells without separators; otherwise as GetText.
  QString Value(int col, int row) const;
  // The text of a cell while the user types it: the open editor's text for the cell being edited,
  // GetText otherwise.
  QString EditingText(int col, int row) const;
  QString CellTag(int col, int row) const;
  void SetCellTag(int col, int row, const QString& tag);
  CellFormat Format(int col, int row) const;
  // One attribute of Format, without looking up the others.
  HAlign CellHAlign(int col, int row) const;
  QColor CellBackColor(int col, int row) const;

  // The addressed cell and block of the stateful form. The user's moves of the active cell also set Row
  // and Col; setting them moves nothing on screen (SetActiveCell does).
  int Row() const { return row_; }
  void SetRow(int r) { row_ = r; }
  int Col() const { return col_; }
  void SetCol(int c) { col_ = c; }
  int Row2() const { return row2_; }
  void SetRow2(int r) { row2_ = r; }
  int Col2() const { return col2_; }
  void SetCol2(int c) { col2_ = c; }
  bool BlockMode() const { return blockMode_; }
  void SetBlockMode(bool on) { blockMode_ = on; }
  QString Text() const { return GetText(col_, row_); }
  void SetText(const QString& text) { SetText(col_, row_, text); }
  QString CellTag() const { return CellTag(col_, row_); }
  void SetCellTag(const QString& tag) { SetCellTag(col_, row_, tag); }

  // Stateful formatting: the cell Col, Row, or with BlockMode the block Col..Col2 x Row..Row2.
  // The getters read the cell Col, Row.
  QColor BackColor() const { return Format(col_, row_).backColor; }
  void SetBackColor(const QColor& c);
  QColor ForeColor() const { return Format(col_, row_).foreColor; }
  void SetForeColor(const QColor& c);
  bool FontBold() const { return Format(col_, row_).fontBold; }
  void SetFontBold(bool b);
  bool Lock() const { return Format(col_, row_).lock; }
  void SetLock(bool b);
  grid::CellType CellType() const { return Format(col_, row_).cellType; }
  void SetCellType(grid::CellType t);
  QString TypeCheckText() const { return Format(col_, row_).checkText; }
  void SetTypeCheckText(const QString& s);
  QString TypeButtonText() const { return Format(col_, row_).buttonText; }
  void SetTypeButtonText(const QString& s);
  int TypeNumberDecimals() const { return Format(col_, row_).decimals; }
  void SetTypeNumberDecimals(int n);
  bool TypeNumberSeparator() const { return Format(col_, row_).separator; }
  void SetTypeNumberSeparator(bool b);
  HAlign TypeHAlign() const { return Format(col_, row_).hAlign; }
  void SetTypeHAlign(HAlign a);
  VAlign TypeVAlign() const { return Format(col_, row_).vAlign; }
  void SetTypeVAlign(VAlign a);

  // Direct formatting without touching Row/Col/BlockMode.
  BlockRef Block(int col, int row, int col2, int row2) { return BlockRef(this, col, row, col2, row2); }
  BlockRef Cell(int col, int row) { return BlockRef(this, col, row, col, row); }

  // --- active cell, scrolling, selection ---
  int ActiveCol() const;
  int ActiveRow() const;
  void SetActiveCell(int col, int row);  // also sets Col and Row
  int LeftCol() const;   // first column shown at the left edge
  void SetLeftCol(int col);
  int TopRow() const;
  void SetTopRow(int row);
  // The selection as the user made it: one block per click, Shift range or drag, in row order.
  std::vector<CellBlock> SelectionBlocks() const;
  // Every row of the selection blocks once, in row order.
  std::vector<int> SelectedRows() const;
  void ClearSelection();

  // --- widths and heights (twips); col 0 is the row-header column, row 0 the header row ---
  int ColWidth(int col) const;
  void SetColWidth(int col, int twips);  // -1: every column; 0 twips hides the column
  double ColWidthUnits(int col) const { return ColWidth(col) / double(kTwipsPerWidthUnit); }
  void SetColWidthUnits(int col, double units);
  int RowHeight(int row) const;
  void SetRowHeight(int row, int twips);  // -1: every row
  double RowHeightUnits(int row) const { return RowHeight(row) / double(kTwipsPerHeightUnit); }
  void SetRowHeightUnits(int row, double units);
  bool ColHidden(int col) const;
  void SetColHidden(int col, bool hidden);
  bool RowHidden(int row) const;
  void SetRowHidden(int row, bool hidden);

  // Merged cells (data rows and the header row).
  void AddCellSpan(int col, int row, int numCols, int numRows);
  void RemoveCellSpan(int col, int row);
  std::vector<CellBlock> Spans() const;

  // --- rows and columns ---
  // As the screens expect of the control, these keep MaxRows/MaxCols: InsertRows pushes the last rows
  // off the end, DeleteRows leaves empty rows at the end. AddRows/RemoveRows change MaxRows too.
  void InsertRows(int row, int count);
  void DeleteRows(int row, int count);
  void AddRows(int row, int count);
  void RemoveRows(int row, int count);
  void InsertCols(int col, int count);
  void DeleteCols(int col, int count);
  // Moves column from to position to (1-based), with its header, tags, format and width.
  void MoveCol(int from, int to);
  // Stable sort of rows row..row2 (-1: to MaxRows) by the keys, each column's cells compared as
  // CompareCellTexts does.
  void SortRows(const std::vector<SortKey>& keys, int row = 1, int row2 = -1);

  // --- look and behaviour ---
  grid::OperationMode OperationMode() const;
  void SetOperationMode(grid::OperationMode m);
  bool ColHeadersShow() const;
  void SetColHeadersShow(bool show);
  bool RowHeadersShow() const;
  void SetRowHeadersShow(bool show);
  HeaderAutoText ColHeadersAutoText() const;
  void SetColHeadersAutoText(HeaderAutoText t);
  HeaderAutoText RowHeadersAutoText() const;
  void SetRowHeadersAutoText(HeaderAutoText t);
  grid::ScrollBars ScrollBars() const;
  void SetScrollBars(grid::ScrollBars s);
  bool UserColResize() const;  // the user may drag column borders
  void SetUserColResize(bool on);
  bool UserColMove() const;  // the user may drag columns by their headers
  void SetUserColMove(bool on);
  // Kept for the screens that set them; the active cell is always drawn, rows in plain colours.
  int ActiveCellHighlightStyle() const;
  void SetActiveCellHighlightStyle(int v);
  int BackColorStyle() const;
  void SetBackColorStyle(int v);
  bool ReDraw() const { return redraw_; }
  void SetReDraw(bool on);  // off: nothing is repainted until it is switched on again
  bool EventEnabled() const { return eventsOn_; }
  void SetEventEnabled(bool on);  // all events
  // Edit mode of the active cell: on opens its editor (when the cell may be edited), off commits it.
  bool EditMode() const;
  void SetEditMode(bool on);

  // Enter in a cell (see EnterAction).
  grid::EnterAction EditEnterAction() const;
  void SetEditEnterAction(grid::EnterAction a);
  // Permanent edit mode: the active cell, when it may be typed in, always has its editor open.
  bool EditModePermanent() const;
  void SetEditModePermanent(bool on);

  // Cell formulas, recomputed whenever a cell they name changes (by the program or the user): cells in
  // the A1 form (column letters, row number), ranges "A1:B4" inside SUM(...), numbers, + - * / and
  // parentheses. An empty text removes the formula. The result is written into the cell as its value.
  void SetFormula(int col, int row, const QString& formula);
  QString Formula(int col, int row) const;

  PrintSettings& Print();
  const PrintSettings& Print() const;

  // --- copies and files ---
  SpreadSnapshot Save(bool dataOnly = false) const;
  // A full snapshot replaces everything; a data-only one replaces size, texts and tags and keeps this
  // grid's formatting.
  void Load(const SpreadSnapshot& snap);
  void CopyTo(Spread& target) const { target.Load(Save(false)); }

  // Text export, UTF-8 with a byte-order mark. Columns that are hidden or 0 wide are left out. A row
  // delimiter that is a line break (CR, LF or CR LF) is written as CR LF. With an empty cell delimiter a
  // cell is quoted only when it holds the column delimiter, a quote or a line break (quotes doubled);
  // otherwise every cell is enclosed in the cell delimiter. Flags: see ExportFlag. A failure is noted in
  // the log file when one is named and can be written. Returns false when the file cannot be written.
  enum ExportFlag : int {
    ExportColHeaders = 1,  // the column captions (row 0) first
    ExportRowHeaders = 2,  // the row-header column first
    ExportAppend = 4,      // append to the file (no byte-order mark when it is not empty)
    ExportFormatted = 8,   // numbers as shown (separators); otherwise their values
  };
  bool ExportToTextFile(const QString& file, const QString& cellDelim, const QString& colDelim,
                        const QString& rowDelim, int flags, const QString& logFile = {}) const;
  // Rows 1..MaxRows, every column, as shown, tab-separated, rows ended by CR LF, UTF-8 with a BOM;
  // a cell holding a tab, quote or line break is quoted.
  bool SaveTabFile(const QString& file) const;

  // --- hit test ---
  // The cell under a point: row 0 on the column headers, column 0 on the row headers, (0, 0) the
  // corner; -1 where there is no cell (outside, or beyond the last row or column).
  QPoint CellAt(const QPoint& pixel) const;  // x = col, y = row
  QPoint CellAtTwips(int x, int y) const { return CellAt(QPoint(x / 15, y / 15)); }
  // The rectangle of a cell in the grid's pixels (for tests and pop-ups placed under a cell).
  QRect CellRect(int col, int row) const;

  QTableView* view() const;

 signals:
  void Click(int col, int row);
  void DblClick(int col, int row);
  void KeyDown(int& keyCode, int shift);        // classic key codes and shift bits (ui::KeyCodeOf)
  void MouseDown(int button, int shift, int x, int y);  // button 1 left, 2 right, 4 middle; twips
  void MouseUp(int button, int shift, int x, int y);
  void MouseMove(int button, int shift, int x, int y);
  void LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
  void Change(int col, int row);      // the user changed a cell's value (edit committed, box toggled)
  void EditChange(int col, int row);  // the user typed in a cell's editor
  void ColWidthChange(int col1, int col2);  // after the user dragged a column border
  void ColumnMoved(int from, int to);       // after the user dragged a column to a new position
  void TopLeftChange(int oldLeft, int oldTop, int newLeft, int newTop);
  void ButtonClicked(int col, int row, int buttonDown);  // buttons (0) and check boxes (new state)

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  friend class BlockRef;
  friend class detail::SpreadModel;
  friend class detail::SpreadView;
  friend class detail::SpreadDelegate;
  friend class detail::SpreadHeader;

  template <class T, class M>
  void ApplyFormat(int c1, int r1, int c2, int r2, M member, const T& value);
  template <class T, class M>
  void ApplyStateful(M member, const T& value);
  // Changes are gathered and reported to the view once per turn of the event loop.
  void CellsChanged(int c1, int r1, int c2, int r2);
  void HeadersChanged();
  void QueueFlush();
  void FlushChanges();
  // Tells the view of the rows added since it last heard (a list grown row by row is told once).
  void SyncRows() const;
  void EmitCells(const QRect& cells);
  void ApplyGeometry();
  void ApplyRowHeights();
  void ApplyRowHeight(int row);
  void ApplySpans();
  void ApplyLook();
  void AllDataChanged();
  void CheckTopLeft();
  bool Fire() const { return eventsOn_; }
  void UserEdited(int col, int row, const QString& text);
  void UserToggled(int col, int row);
  void UserPressedButton(int col, int row);
  // Formulas naming a changed cell are computed again, and those naming their results in turn.
  void CellValueChanged(int col, int row);
  bool EnterNext();
  void KeepEditorOpen();
  // Reports a key as KeyDown and carries out the Enter action; true when the key is used up.
  bool ReportKey(class QKeyEvent* ke, bool inEditor);
  void OnSectionResized(int logical, int oldSize, int newSize);
  void OnSectionMoved(int logical, int oldVisual, int newVisual);
  void ShiftCols(int col, int count, bool insert);

  std::unique_ptr<detail::SpreadState> s_;
  detail::SpreadModel* model_ = nullptr;
  detail::SpreadView* view_ = nullptr;
  int row_ = 1, col_ = 1, row2_ = 1, col2_ = 1;
  bool blockMode_ = false;
  bool redraw_ = true;
  bool dirty_ = false;
  QRect pendingCells_;  // columns x, rows y
  bool pendingHeaders_ = false;
  bool flushQueued_ = false;
  bool eventsOn_ = true;
  bool programmatic_ = false;  // geometry changes made by the grid itself, not the user
  std::vector<int> resizedCols_;
  std::set<int> shapedRows_;  // rows the view shows with another height than the default, or hidden
  bool rowsShaped_ = false;   // some row of the data may have its own height or be hidden
  bool spansShown_ = false;   // the view was given spans
  int appliedRowPx_ = -1;     // the default row height the view was given
  int lastLeft_ = 1, lastTop_ = 1;
  QPoint pressCell_{-1, -1};
  QPointer<QWidget> editor_;
  QPoint editCell_;  // the cell editor_ edits
};

}  // namespace grid
