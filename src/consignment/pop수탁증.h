#pragma once
// The consignment receipt form "화물운송위ㆍ수탁증": its input grid tsp, which the dispatch screens fill
// cell by cell (column, row) before they show the form modally. Closing unloads it, so every caller
// starts from a freshly loaded form whose issue date (6, 1) is today.
#include <QMap>

#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class rButton;
namespace print { class Printer; }

class pop수탁증 : public ui::Form {
 public:
  pop수탁증();

  grid::Spread* tsp = nullptr;
  QMap<int, rButton*> 버튼배열;

  void 버튼배열_Click(int index);
  // Two copies of the receipt side by side on one landscape sheet, from the cells of tsp.
  void DrawReceipt(print::Printer& surface) const;

 protected:
  void Form_Load() override;
};
