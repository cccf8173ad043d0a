#pragma once
// What the two point screens share: the period bar, the list whose columns name their data item by the
// header tag (so a stored column order moves the data with the columns), the layout kept in Setting.ini
// under the screen's key, the hidden footer grid and search input, the relayout, and the socket of a
// point transfer.
#include <QMap>
#include <QVector>

#include "platform/db/Db.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QPushButton;
class rTextBox;
namespace ui {
class DTPicker;
}
namespace vacs {
class TransferDesk;
}

namespace vacs {

struct PointItem {
  const char* header;
  double width;  // grid character units; 0: the grid's default
  bool number;
  grid::HAlign align;
};

class PointList : public ui::Form {
 public:
  PointList(const QString& name, const QString& caption, const QString& layoutKey, QVector<PointItem> items);

  // Reads the list of the period again.
  virtual void menu_find() = 0;
  void Form_Resize() override;

  QFrame* SSPanel7 = nullptr;
  QFrame* SSPanel4 = nullptr;  // the top bar, SSPanel4(3)
  QMap<int, QLabel*> MyLabel1;
  QVector<ui::DTPicker*> mskeday;  // 0 start, 1 end of the period
  QLabel* Label1 = nullptr;
  QMap<int, QPushButton*> cmdArr;
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;
  rTextBox* 검색품목 = nullptr;
  vacs::TransferDesk* Winsock1 = nullptr;

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  QPushButton* AddButton(int index, const QString& caption, int left, bool shown);
  virtual void cmdArr_Click(int index) = 0;
  // The columns whose width takes the spare width, and the share each takes (1/3 or all).
  virtual QVector<int> SpareColumns() const = 0;
  virtual int SpareMargin() const { return 450; }
  // The item a column shows (its header tag), 0 when the tag names none.
  int ItemOf(int col) const;
  int ColumnOf(int item) const;
  // Appends a row for the record: each column gets its item's value, the first cell the record's ID.
  void AppendRow(const db::Recordset& rs, const std::function<QString(int item)>& value);
  QString PeriodStart() const;
  QString PeriodEnd() const;

  const QString layoutKey_;
  const QVector<PointItem> items_;
};

}  // namespace vacs
