#pragma once
// The layout editor of the order intake log (화주출력폼): its 25 intake items in one column, after the
// intake list's three fixed columns "S", "오더상태" and "배차상태".
#include "printing/LayoutEditor.h"

class pop양식변경ZUK : public layouts::LayoutEditor {
 public:
  explicit pop양식변경ZUK(QWidget* parent = nullptr);
  static constexpr int kFixedColumns = 3;

 protected:
  void BuildItemPanels(QVBoxLayout* body) override;
};
