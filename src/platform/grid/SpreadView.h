#pragma once
// The grid's view on screen: the table view with the grid's own moves of the active cell, the column
// header that draws spans of the header row, and the delegate that edits, draws and toggles cells.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/grid/Spread.h"

namespace grid::detail {

// Column header with spans: a span of the header row is drawn as one section across its columns.
class SpreadHeader : public QHeaderView {
 public:
  SpreadHeader(Spread* sp, Qt::Orientation o) : QHeaderView(o), sp_(sp) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

 private:
  Spread* sp_;
};

class SpreadView : public QTableView {
 public:
  explicit SpreadView(Spread* sp) : QTableView(sp), sp_(sp) {}
  bool guard = false;

  // Brings the scroll ranges up to date with sizes changed since the last layout pass.
  void Sync() {
    executeDelayedItemsLayout();
    updateGeometries();
  }
  void EndEdit(QWidget* editor) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  bool Editing() const { return state() == EditingState; }
  void SetCurrentQuietly(const QModelIndex& idx) {
    guard = true;
    if (selectionModel()) selectionModel()->setCurrentIndex(idx, SelectionFlags());
    guard = false;
  }
  QItemSelectionModel::SelectionFlags SelectionFlags() const {
    QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == SelectRows) f |= QItemSelectionModel::Rows;
    return f;
  }

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void RestoreAfterCancel();
  Spread* sp_;
  bool cancelled_ = false;
};

class SpreadDelegate : public QStyledItemDelegate {
 public:
  explicit SpreadDelegate(Spread* sp) : QStyledItemDelegate(sp), sp_(sp) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& idx) const override;
  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& idx) const override;
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
  // The editor's keys go to the grid's KeyDown first, Escape and Tab included, then to the delegate.
  bool eventFilter(QObject* obj, QEvent* ev) override;
  bool editorEvent(QEvent* ev, QAbstractItemModel* m, const QStyleOptionViewItem& opt, const QModelIndex& idx) override;

 private:
  Spread* sp_;
};

}  // namespace grid::detail
