#pragma once
// The layout editor of the dispatch list screens (출력폼): 30 dispatch items in three panels.
#include "printing/LayoutEditor.h"

class pop양식변경 : public layouts::LayoutEditor {
 public:
  explicit pop양식변경(QWidget* parent = nullptr);

 protected:
  void BuildItemPanels(QVBoxLayout* body) override;
};
