#pragma once
// What the receipt history and the forwarding ledger share: a row of square buttons, the search bar,
// the list grid with its totals row under it, and the layout that fills the main window's client area
// and gives the grid's spare width to some of its columns.
#include <QFrame>
#include <QList>
#include <QMap>

#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class rButton;

class ConsignmentListScreen : public ui::Form {
 public:
  void Form_Resize() override;
  virtual void 버튼배열_Click(int index) = 0;

  QFrame* backPanel = nullptr;
  QFrame* SSPanel4 = nullptr;
  QFrame* SSPanel2 = nullptr;
  QMap<int, rButton*> 버튼배열;
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;

 protected:
  struct Layout {
    QString name, caption;
    QList<QPair<int, QString>> buttons;  // index, caption; placed left to right
    QStringList headers;
    QList<double> widths;
    QList<int> stretched;  // the columns that share the spare width
  };
  explicit ConsignmentListScreen(const Layout& layout);
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  // After a fill: the totals of the amount columns, none under the last column.
  void Totals();

 private:
  QList<int> stretched_;
};
