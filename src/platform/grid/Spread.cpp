// The grid as a widget: its view, model and delegate put together, and its look and behaviour (modes,
// headers, scroll bars, redraw). The rest of the grid stands in the Spread*.cpp files beside this one.
#include "platform/grid/Spread.h"

#include <QAbstractButton>
#include <QVBoxLayout>

#include "platform/grid/SpreadModel.h"
#include "platform/grid/SpreadState.h"
#include "platform/grid/SpreadView.h"

namespace grid {

using detail::SpreadState;

// The low byte is red, the next green, the third blue; the top byte is dropped, so 0x01FF0000 and
// 0x00FF0000 both give pure blue.
QColor VbColor(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
// The inverse of VbColor: the alpha of c is lost, and the top byte is always 0.
quint32 ToVbColor(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

// s_ is built in the initializer list, so the grid's state exists before the view, header, model
// and delegate below are handed this grid.
Spread::Spread(QWidget* parent) : QWidget(parent), s_(std::make_unique<SpreadState>()) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  view_ = new detail::SpreadView(this);
  // The custom header is set before the model, so the sections it makes are the header's own from
  // the start.
  view_->setHorizontalHeader(new detail::SpreadHeader(this, Qt::Horizontal));
  model_ = new detail::SpreadModel(this);
  view_->setModel(model_);
  view_->setItemDelegate(new detail::SpreadDelegate(this));
  lay->addWidget(view_);
  // Focus given to the grid passes on to the table, where keys and editing happen.
  setFocusProxy(view_);

  view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A single click opens no editor: only a double click, the platform's edit key or typing a key
  // does.
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  view_->setWordWrap(false);
  auto* hh = view_->horizontalHeader();
  auto* vh = view_->verticalHeader();
  // Both headers: clicks select no row or column, nothing is highlighted, and sections may shrink
  // to 0 so a 0-twip width can hide a column; their mouse events come to eventFilter.
  for (QHeaderView* h : {hh, vh}) {
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setMinimumSectionSize(0);
    h->viewport()->installEventFilter(this);
  }
  // Users cannot drag row heights; only the program sets them.
  vh->setSectionResizeMode(QHeaderView::Fixed);
  hh->setDefaultAlignment(Qt::AlignCenter);
  view_->viewport()->installEventFilter(this);
  view_->viewport()->setMouseTracking(true);  // MouseMove without a button held, as the screens expect
  hh->viewport()->setMouseTracking(true);
  vh->viewport()->setMouseTracking(true);
  view_->installEventFilter(this);
  // The first button child of the view is taken as the table's corner button; when there is none,
  // nothing is filtered.
  if (auto* corner = view_->findChild<QAbstractButton*>()) corner->installEventFilter(this);
  // User drags of borders and headers reach the grid here.
  connect(hh, &QHeaderView::sectionResized, this, &Spread::OnSectionResized);
  connect(hh, &QHeaderView::sectionMoved, this, &Spread::OnSectionMoved);

  // Run last, once the view and both headers exist, since both touch them.
  ApplyLook();
  ApplyGeometry();
}

// The view goes before the model it shows; s_ is destroyed only after this body, so both can still
// read it while they are deleted.
Spread::~Spread() {
  // The view and the model read the grid's data while they go: they go first.
  delete view_;
  view_ = nullptr;
  delete model_;
  model_ = nullptr;
}

// Rows added since the view last heard are announced before anyone outside gets the view.
QTableView* Spread::view() const {
  SyncRows();  // whoever reaches the view sees every row
  return view_;
}

// --- look and behaviour ----------------------------------------------------------------------------
OperationMode Spread::OperationMode() const { return s_->options.operationMode; }
// Each look setter stores the option and calls ApplyLook, which sets every look option again, not
// only the one changed.
void Spread::SetOperationMode(grid::OperationMode m) {
  s_->options.operationMode = m;
  ApplyLook();
}
bool Spread::ColHeadersShow() const { return s_->options.colHeadersShow; }
void Spread::SetColHeadersShow(bool show) {
  s_->options.colHeadersShow = show;
  ApplyLook();
}
bool Spread::RowHeadersShow() const { return s_->options.rowHeadersShow; }
void Spread::SetRowHeadersShow(bool show) {
  s_->options.rowHeadersShow = show;
  ApplyLook();
}
HeaderAutoText Spread::ColHeadersAutoText() const { return s_->options.colAutoText; }
// Auto texts change only header captions, so only a header refresh is queued, gathered with the
// rest of this turn of the event loop.
void Spread::SetColHeadersAutoText(HeaderAutoText t) {
  s_->options.colAutoText = t;
  HeadersChanged();
}
HeaderAutoText Spread::RowHeadersAutoText() const { return s_->options.rowAutoText; }
void Spread::SetRowHeadersAutoText(HeaderAutoText t) {
  s_->options.rowAutoText = t;
  HeadersChanged();
}
ScrollBars Spread::ScrollBars() const { return s_->options.scrollBars; }
void Spread::SetScrollBars(grid::ScrollBars s) {
  s_->options.scrollBars = s;
  ApplyLook();
}
bool Spread::UserColResize() const { return s_->options.userColResize; }
void Spread::SetUserColResize(bool on) {
  s_->options.userColResize = on;
  ApplyLook();
}
bool Spread::UserColMove() const { return s_->options.userColMove; }
void Spread::SetUserColMove(bool on) {
  s_->options.userColMove = on;
  ApplyLook();
}
int Spread::ActiveCellHighlightStyle() const { return s_->options.activeCellHighlightStyle; }
void Spread::SetActiveCellHighlightStyle(int v) { s_->options.activeCellHighlightStyle = v; }
int Spread::BackColorStyle() const { return s_->options.backColorStyle; }
void Spread::SetBackColorStyle(int v) { s_->options.backColorStyle = v; }

// A repeated value changes nothing. Switching on with dirty_ set refreshes all data once, instead
// of each change made while drawing was off.
void Spread::SetReDraw(bool on) {
  if (redraw_ == on) return;
  redraw_ = on;
  view_->setUpdatesEnabled(on);
  if (on && dirty_) {
    dirty_ = false;
    AllDataChanged();
  }
}

// Fire() reads this flag before any signal is raised.
void Spread::SetEventEnabled(bool on) { eventsOn_ = on; }

EnterAction Spread::EditEnterAction() const { return s_->options.enterAction; }
void Spread::SetEditEnterAction(grid::EnterAction a) { s_->options.enterAction = a; }
bool Spread::EditModePermanent() const { return s_->options.editPermanent; }
void Spread::SetEditModePermanent(bool on) {
  s_->options.editPermanent = on;
  // Switching on opens the active cell's editor at once; switching off leaves an open editor as it
  // is.
  if (on) KeepEditorOpen();
}

PrintSettings& Spread::Print() { return s_->print; }
const PrintSettings& Spread::Print() const { return s_->print; }

// Normal and ReadOnly select single cells, every other mode whole rows; MultiSelect toggles a row
// per click, ExtendedSelect uses Shift and Ctrl. Editing rights are not set here: UserMayChange
// decides them.
void Spread::ApplyLook() {
  const auto& o = s_->options;
  using V = QAbstractItemView;
  switch (o.operationMode) {
    case grid::OperationMode::Normal:
    case grid::OperationMode::ReadOnly:
      view_->setSelectionMode(V::SingleSelection);
      view_->setSelectionBehavior(V::SelectItems);
      break;
    case grid::OperationMode::Row:
    case grid::OperationMode::SingleSelect:
      view_->setSelectionMode(V::SingleSelection);
      view_->setSelectionBehavior(V::SelectRows);
      break;
    case grid::OperationMode::MultiSelect:
      view_->setSelectionMode(V::MultiSelection);
      view_->setSelectionBehavior(V::SelectRows);
      break;
    case grid::OperationMode::ExtendedSelect:
      view_->setSelectionMode(V::ExtendedSelection);
      view_->setSelectionBehavior(V::SelectRows);
      break;
  }
  auto* hh = view_->horizontalHeader();
  hh->setVisible(o.colHeadersShow);
  view_->verticalHeader()->setVisible(o.rowHeadersShow);
  // Both turns on both bars and None neither; an enabled bar shows only when the content
  // overflows.
  const bool h = o.scrollBars == grid::ScrollBars::Horizontal || o.scrollBars == grid::ScrollBars::Both;
  const bool v = o.scrollBars == grid::ScrollBars::Vertical || o.scrollBars == grid::ScrollBars::Both;
  view_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  view_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Fixed keeps users from dragging column borders; the program can still set widths.
  hh->setSectionResizeMode(o.userColResize ? QHeaderView::Interactive : QHeaderView::Fixed);
  hh->setSectionsMovable(o.userColMove);
}

}  // namespace grid
