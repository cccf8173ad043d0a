#pragma once
// The item model the grid's view reads: the grid's cells as Qt item data, with the grid driving the
// model's notifications itself.
#include <QAbstractTableModel>

#include "platform/grid/Spread.h"
#include "platform/grid/SpreadState.h"

namespace grid::detail {

class SpreadModel : public QAbstractTableModel {
 public:
  explicit SpreadModel(Spread* sp) : QAbstractTableModel(sp), sp_(sp) {}
  const SpreadState& S() const { return *sp_->s_; }

  // The rows the view has been told of: rows added to the grid reach the view once per turn of the event
  // loop, or as soon as something asks the view about rows (Spread::SyncRows).
  int shownRows = 0;
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shownRows; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : S().maxCols; }
  QVariant data(const QModelIndex& idx, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& idx) const override;
  bool setData(const QModelIndex& idx, const QVariant& v, int role) override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  // The grid drives the notifications itself.
  using QAbstractTableModel::beginInsertColumns;
  using QAbstractTableModel::beginInsertRows;
  using QAbstractTableModel::beginRemoveColumns;
  using QAbstractTableModel::beginRemoveRows;
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::endInsertColumns;
  using QAbstractTableModel::endInsertRows;
  using QAbstractTableModel::endRemoveColumns;
  using QAbstractTableModel::endRemoveRows;
  using QAbstractTableModel::endResetModel;

 private:
  Spread* sp_;
};

}  // namespace grid::detail
