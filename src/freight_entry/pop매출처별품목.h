#pragma once
// The goods names the dispatch screens offer while typing (company 발지착지품목, kind 3): the popup
// that lists them and deletes the selected ones, and the search-as-you-type list over the names of one
// kind.
#include "platform/ui/Form.h"

class QListWidget;
class QPushButton;
class QWidget;
namespace grid {
class Spread;
}

class pop매출처별품목 : public ui::Form {
 public:
  explicit pop매출처별품목(QWidget* owner = nullptr);

  grid::Spread* sp = nullptr;
  QPushButton* 삭제 = nullptr;  // cmdArr(2)
  QPushButton* 종료 = nullptr;  // cmdArr(3)

  // Lists every goods name, one line per row of the table; each line carries its client as cell tag.
  void data_load();
  // Deletes the names of the selected rows (every row of a block), each only for the client it was
  // listed under.
  void menu_del();
  void cmdArr_Click(int index);

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& keyCode, int shift) override;
};

namespace freight {
// Kinds of 발지착지품목.구분.
constexpr short kLoadingPlaceName = 1, kUnloadingPlaceName = 2, kGoodsName = 3;
// Shows the goods-name popup modally, created when none is loaded: element 11 of the order screens'
// button arrays.
void ShowGoodsNames();
// Fills `list` with the names of the kind that hold the input's text and shows it under the input.
void ShowGoodsNameList(QWidget* input, const QString& text, short kind, QListWidget* list);
}  // namespace freight
