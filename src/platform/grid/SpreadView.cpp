// The grid's view on screen: the active cell's moves that LeaveCell may refuse, the permanent editor, the
// header row's spans, and the cells' editors, buttons and check boxes.
#include "platform/grid/SpreadView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "platform/grid/SpreadCellText.h"
#include "platform/grid/SpreadState.h"

namespace grid::detail {

// Header sections count from 0 and grid columns from 1, so section `logical` is column `logical +
// 1`. When a span of row 0 covers that column, one rect is painted from the left edge of the
// span's first column to the right edge of its last, labelled with the first section. For example,
// a span of columns 2 to 4 asked for section 2 gives x1 at section 1 and x2 at the end of section
// 3. Every section inside the span paints the same wide rect.
void SpreadHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  if (orientation() == Qt::Horizontal) {
    const int col = logical + 1;
    for (const auto& b : sp_->s_->spans) {
      if (b.row != 0 || col < b.col || col > b.col2) continue;
      const int x1 = sectionViewportPosition(b.col - 1);
      // A span may run past the grid's last column, so its end is clipped to maxCols before the
      // edge is measured.
      const int last = std::min(b.col2, sp_->s_->maxCols) - 1;
      const int x2 = sectionViewportPosition(last) + sectionSize(last);
      QHeaderView::paintSection(painter, QRect(x1, rect.y(), x2 - x1, rect.height()), b.col - 1);
      return;
    }
  }
  // Vertical headers, and columns outside every span, paint as plain sections.
  QHeaderView::paintSection(painter, rect, logical);
}

// LeaveCell is asked only for a real move between two valid cells, outside a guarded change, and
// when Fire() allows it. Its positions are 1-based column and row, old then new.
void SpreadView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!guard && previous.isValid() && current.isValid() && current != previous && sp_->Fire()) {
    bool cancel = false;
    emit sp_->LeaveCell(previous.column() + 1, previous.row() + 1, current.column() + 1, current.row() + 1, cancel);
    // On a refusal the current index is put back under the guard, so this override does not ask
    // again. It returns before col_/row_ change and before the base class sees the move.
    if (cancel) {
      // Stays set until the next press or key. It blocks drag-selection and makes
      // RestoreAfterCancel reselect the cell that was kept.
      cancelled_ = true;
      SetCurrentQuietly(previous);
      return;
    }
  }
  if (current.isValid()) {
    sp_->col_ = current.column() + 1;
    sp_->row_ = current.row() + 1;
  }
  QTableView::currentChanged(current, previous);
  // With editPermanent, the editor is reopened on every new current cell. It is also reopened
  // after each close and on each focus-in below.
  if (current.isValid() && sp_->s_->options.editPermanent) sp_->KeepEditorOpen();
}

void SpreadView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  if (sp_->s_->options.editPermanent) sp_->KeepEditorOpen();
}

void SpreadView::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  if (sp_->s_->options.editPermanent) sp_->KeepEditorOpen();
}

// The flag is cleared first, so only a refusal raised by this press counts. After the base handler
// has moved or changed the selection, the selection is restored.
void SpreadView::mousePressEvent(QMouseEvent* e) {
  cancelled_ = false;
  QTableView::mousePressEvent(e);
  RestoreAfterCancel();
}

void SpreadView::mouseMoveEvent(QMouseEvent* e) {
  if (cancelled_ && (e->buttons() & Qt::LeftButton)) return;  // no drag-selection away from a refused move
  QTableView::mouseMoveEvent(e);
}

void SpreadView::keyPressEvent(QKeyEvent* e) {
  cancelled_ = false;
  QTableView::keyPressEvent(e);
  RestoreAfterCancel();
}

// Each scroll lets the grid run CheckTopLeft once the viewport has moved.
void SpreadView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  sp_->CheckTopLeft();
}

// The base handler may already have selected the clicked cell although the current index went
// back. This reselects the current cell alone (its whole row in row mode), with the guard held so
// currentChanged stays quiet.
void SpreadView::RestoreAfterCancel() {
  if (!cancelled_ || !selectionModel()) return;
  guard = true;
  selectionModel()->select(currentIndex(), SelectionFlags());
  guard = false;
}

// The line editor is frameless, and its validator is parented to it, so both are deleted together.
// Pic cells accept digits only, up to MaskDigits of the mask: for example, 5 places gives
// `\d{0,5}`, while 0 places allows any count. Other cells get maxLength when it is above 0.
QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& idx) const {
  auto* e = new QLineEdit(parent);
  e->setFrame(false);
  const int col = idx.column() + 1, row = idx.row() + 1;
  const SpreadState& s = *sp_->s_;
  if (s.Resolve(&FormatLayer::type, col, row) == grid::CellType::Pic) {
    const int places = MaskDigits(s.Resolve(&FormatLayer::picMask, col, row));
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(places > 0 ? QStringLiteral("\\d{0,%1}").arg(places) : QStringLiteral("\\d*")), e));
  } else if (const int most = s.Resolve(&FormatLayer::maxLength, col, row); most > 0) {
    e->setMaxLength(most);
  }
  QObject::connect(e, &QLineEdit::textEdited, sp_, [sp = sp_, col, row] {
    if (sp->Fire()) emit sp->EditChange(col, row);
  });
  e->installEventFilter(sp_);
  // The grid keeps the open editor and its 1-based cell, which the key filter below compares
  // against.
  sp_->editor_ = e;
  sp_->editCell_ = QPoint(col, row);
  return e;
}

void SpreadDelegate::initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& idx) const {
  QStyledItemDelegate::initStyleOption(opt, idx);
  const int col = idx.column() + 1, row = idx.row() + 1;
  const SpreadState& s = *sp_->s_;
  // Text wraps only when multiLine resolves true for a cell inside the grid's range.
  if (s.InRange(col, row) && s.Resolve(&FormatLayer::multiLine, col, row))
    opt->features |= QStyleOptionViewItem::WrapText;
}

void SpreadDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
  const int col = idx.column() + 1, row = idx.row() + 1;
  const SpreadState& s = *sp_->s_;
  // Button cells are filled with their back colour, then drawn as a raised push button inset by 1
  // pixel. The label is buttonText, or the cell's own text when that is empty.
  if (s.InRange(col, row) && s.Resolve(&FormatLayer::type, col, row) == grid::CellType::Button) {
    QStyleOptionButton b;
    b.rect = opt.rect.adjusted(1, 1, -1, -1);
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    b.text = s.Resolve(&FormatLayer::buttonText, col, row);
    if (b.text.isEmpty()) b.text = s.Text(col, row);
    b.fontMetrics = opt.fontMetrics;
    const QWidget* w = opt.widget;
    QStyle* st = w ? w->style() : QApplication::style();
    p->fillRect(opt.rect, s.Resolve(&FormatLayer::back, col, row));
    st->drawControl(QStyle::CE_PushButton, &b, p, w);
    return;
  }
  // Style 0 strips the selected and focus states, so the active cell paints like any other.
  if (s.options.activeCellHighlightStyle == 0) {
    // No highlight: the cell keeps its own colours when it is the active one (totals rows).
    QStyleOptionViewItem o(opt);
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(p, o, idx);
    return;
  }
  QStyledItemDelegate::paint(p, opt, idx);
}

bool SpreadDelegate::eventFilter(QObject* obj, QEvent* ev) {
  // Keys on the grid's current editor go to ReportKey first; when it returns true, the key is
  // consumed and goes no further.
  if (ev->type() == QEvent::KeyPress && obj == sp_->editor_.data() && sp_->ReportKey(static_cast<QKeyEvent*>(ev), true))
    return true;
  return QStyledItemDelegate::eventFilter(obj, ev);
}

// Only check box and button cells are handled here; other types go to the base class. A left
// release inside the cell, or Space, toggles the box or presses the button and is consumed. Any
// other event returns false unhandled.
bool SpreadDelegate::editorEvent(QEvent* ev, QAbstractItemModel* m, const QStyleOptionViewItem& opt, const QModelIndex& idx) {
  const int col = idx.column() + 1, row = idx.row() + 1;
  const SpreadState& s = *sp_->s_;
  if (!s.InRange(col, row)) return false;
  const auto type = s.Resolve(&FormatLayer::type, col, row);
  if (type != grid::CellType::CheckBox && type != grid::CellType::Button) return QStyledItemDelegate::editorEvent(ev, m, opt, idx);
  if (ev->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(ev);
    if (me->button() != Qt::LeftButton || !opt.rect.contains(me->position().toPoint())) return false;
    if (type == grid::CellType::CheckBox) sp_->UserToggled(col, row);
    else sp_->UserPressedButton(col, row);
    return true;
  }
  if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Space) {
    if (type == grid::CellType::CheckBox) sp_->UserToggled(col, row);
    else sp_->UserPressedButton(col, row);
    return true;
  }
  return false;
}

}  // namespace grid::detail
