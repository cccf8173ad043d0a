// The user at the grid: keys and the Enter action, the cell editor kept open or closed, mouse events in
// twips, edits and toggles made by the user, and columns resized or dragged by the user.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "platform/grid/Spread.h"
#include "platform/grid/SpreadCellText.h"
#include "platform/grid/SpreadModel.h"
#include "platform/grid/SpreadState.h"
#include "platform/grid/SpreadView.h"
#include "platform/ui/Form.h"

namespace grid {

using detail::FormatLayer;
using detail::IsChecked;
using detail::ParseNumber;
using ui::Twips;

namespace {

int ClassicButton(Qt::MouseButtons b) {
  int v = 0;
  if (b & Qt::LeftButton) v |= 1;
  if (b & Qt::RightButton) v |= 2;
  if (b & Qt::MiddleButton) v |= 4;
  return v;
}

int ClassicShift(Qt::KeyboardModifiers m) {
  int v = 0;
  if (m & Qt::ShiftModifier) v |= ui::vbShiftMask;
  if (m & Qt::ControlModifier) v |= ui::vbCtrlMask;
  if (m & Qt::AltModifier) v |= ui::vbAltMask;
  return v;
}

}  // namespace

void Spread::KeepEditorOpen() {
  // Once the event that moved the cell or closed the editor is through, the active cell opens again
  // for typing, as long as the grid has the focus and the cell may be typed in.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!view_ || !s_->options.editPermanent || view_->Editing() || !isEnabled() || !isVisible()) return;
        QWidget* f = QApplication::focusWidget();
        if (!f || (f != view_ && !view_->isAncestorOf(f))) return;
        const QModelIndex i = view_->currentIndex();
        if (i.isValid() && (model_->flags(i) & Qt::ItemIsEditable)) view_->edit(i);
      },
      Qt::QueuedConnection);
}

bool Spread::EnterNext() {
  const QModelIndex cur = view_->currentIndex();
  if (!cur.isValid()) return false;
  if (view_->Editing() && editor_) view_->EndEdit(editor_);
  auto spanOf = [this](int c, int r) -> const CellBlock* {
    for (const CellBlock& b : s_->spans)
      if (c >= b.col && c <= b.col2 && r >= b.row && r <= b.row2) return &b;
    return nullptr;
  };
  int col = cur.column() + 1, row = cur.row() + 1;
  for (int steps = 0; steps < s_->maxCols * std::max(1, s_->maxRows); ++steps) {
    const CellBlock* here = spanOf(col, row);
    col = (here ? here->col2 : col) + 1;
    if (col > s_->maxCols) {
      col = 1;
      if (++row > s_->maxRows) return false;
    }
    const CellBlock* there = spanOf(col, row);
    if (there && (there->col != col || there->row != row)) continue;  // inside a merged field
    if (ColHidden(col) || RowHidden(row)) continue;
    const QModelIndex next = model_->index(row - 1, col - 1);
    if (!(model_->flags(next) & Qt::ItemIsEditable)) continue;
    view_->setCurrentIndex(next);  // the user's move: LeaveCell may refuse it
    return true;
  }
  return false;
}

bool Spread::EditMode() const { return view_->Editing(); }

void Spread::SetEditMode(bool on) {
  if (on) {
    const QModelIndex i = view_->currentIndex();
    if (i.isValid() && !view_->Editing()) view_->edit(i);
  } else if (view_->Editing() && editor_) {
    view_->EndEdit(editor_);
  }
}

void Spread::UserEdited(int col, int row, const QString& text) {
  if (!s_->InRange(col, row) || row == 0 || col == 0) return;
  QString value = text;
  const auto type = s_->Resolve(&FormatLayer::type, col, row);
  if (type == grid::CellType::Number) {
    double v = 0;
    if (!value.trimmed().isEmpty() && !ParseNumber(value, &v)) return;  // not a number: the old value stays
    value.remove(QLatin1Char(','));
    value = value.trimmed();
  } else if (type == grid::CellType::Pic) {
    const int places = detail::MaskDigits(s_->Resolve(&FormatLayer::picMask, col, row));
    value = detail::DigitsOf(value);
    if (places > 0) value = value.left(places);
  } else if (const int most = s_->Resolve(&FormatLayer::maxLength, col, row); most > 0) {
    // The cell's limit holds for an edit that reaches the cell without its editor (assistive technology).
    value.truncate(most);
  }
  QString& cur = s_->Touch(col, row).text;
  if (cur == value) return;
  cur = value;
  CellsChanged(col, row, col, row);
  CellValueChanged(col, row);
  if (Fire()) emit Change(col, row);
}

void Spread::UserToggled(int col, int row) {
  if (!detail::UserMayChange(*s_, col, row)) return;
  QString& cur = s_->Touch(col, row).text;
  const bool now = !IsChecked(cur);
  cur = now ? QStringLiteral("1") : QStringLiteral("0");
  CellsChanged(col, row, col, row);
  if (Fire()) {
    emit ButtonClicked(col, row, now ? 1 : 0);
    emit Change(col, row);
  }
}

void Spread::UserPressedButton(int col, int row) {
  if (Fire()) emit ButtonClicked(col, row, 0);
}

void Spread::OnSectionResized(int logical, int, int newSize) {
  if (programmatic_) return;
  const int col = logical + 1;
  if (col < 1 || col > s_->maxCols) return;
  s_->cols[col].width = Twips(newSize);
  resizedCols_.push_back(col);
}

void Spread::OnSectionMoved(int, int oldVisual, int newVisual) {
  if (programmatic_) return;
  // The header only reorders what it shows; the grid moves the column itself so that column numbers
  // always run left to right as the user sees them.
  programmatic_ = true;
  view_->horizontalHeader()->moveSection(newVisual, oldVisual);
  programmatic_ = false;
  MoveCol(oldVisual + 1, newVisual + 1);
  if (Fire()) emit ColumnMoved(oldVisual + 1, newVisual + 1);
}

bool Spread::ReportKey(QKeyEvent* ke, bool inEditor) {
  int code = ui::KeyCodeOf(ke);
  if (code == 0) return false;
  if (Fire()) {
    emit KeyDown(code, ui::ShiftOf(ke));
    if (code == 0) return true;  // the handler swallowed the key
  }
  if (code != 13) return false;
  if (s_->options.enterAction == EnterAction::Next) {
    QMetaObject::invokeMethod(this, [this] { EnterNext(); }, Qt::QueuedConnection);
    return true;
  }
  if (!inEditor) return false;
  // Enter in the cell editor commits what was typed and closes it, once the key is through.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (view_ && view_->Editing() && editor_) view_->EndEdit(editor_);
      },
      Qt::QueuedConnection);
  return true;
}

bool Spread::eventFilter(QObject* obj, QEvent* ev) {
  if (!view_) return false;
  switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::FocusIn:
      SyncRows();  // the user acts on every row, those added in this turn of the event loop too
      break;
    default: break;
  }
  switch (ev->type()) {
    case QEvent::KeyPress: {
      // The cell editor's keys are reported by the delegate, before it acts on them (EditorKey).
      if (obj != view_) return false;
      // A key the cell editor did not take travels on to the view: it was reported already.
      if (view_->Editing() && editor_ && editor_->isVisible()) return false;
      if (QWidget* fw = QApplication::focusWidget(); fw && fw != view_ && view_->isAncestorOf(fw)) return false;
      return ReportKey(static_cast<QKeyEvent*>(ev), false);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* w = qobject_cast<QWidget*>(obj);
      if (!w) return false;
      auto* me = static_cast<QMouseEvent*>(ev);
      const QPoint p = w->mapTo(this, me->position().toPoint());
      const QPoint cell = CellAt(p);
      const int shift = ClassicShift(me->modifiers());
      const bool onHeader = w == view_->horizontalHeader()->viewport();
      if (ev->type() == QEvent::MouseButtonPress) {
        pressCell_ = cell;
        if (Fire()) emit MouseDown(ClassicButton(me->button()), shift, Twips(p.x()), Twips(p.y()));
      } else if (ev->type() == QEvent::MouseButtonRelease) {
        if (Fire()) emit MouseUp(ClassicButton(me->button()), shift, Twips(p.x()), Twips(p.y()));
        if (onHeader && !resizedCols_.empty()) {
          const auto [lo, hi] = std::minmax_element(resizedCols_.begin(), resizedCols_.end());
          const int c1 = *lo, c2 = *hi;
          resizedCols_.clear();
          if (Fire()) emit ColWidthChange(c1, c2);
        } else if (cell == pressCell_ && cell.x() >= 0 && cell.y() >= 0 && Fire()) {
          emit Click(cell.x(), cell.y());
        }
        pressCell_ = {-1, -1};
      } else if (ev->type() == QEvent::MouseButtonDblClick) {
        if (cell.x() >= 0 && cell.y() >= 0 && Fire()) emit DblClick(cell.x(), cell.y());
      } else {
        if (Fire()) emit MouseMove(ClassicButton(me->buttons()), shift, Twips(p.x()), Twips(p.y()));
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace grid
