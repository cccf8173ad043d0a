#pragma once
// What the address finders share: the region and postcode boxes, the search button, the result grid
// over the central postal-code table, and the keys that search and pick.
#include <QFrame>
#include <QLabel>

#include "controls/rButton.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"
#include "users_company/Postcodes.h"

class AddressSearchWindow : public ui::Form {
 public:
  AddressSearchWindow(const QString& name, const QString& caption, const QString& postcodeLabel,
                      const QString& buttonCaption);

  QFrame* SSPanel7 = nullptr;
  QFrame* SSPanel4 = nullptr;
  ui::MyText* 지역명 = nullptr;
  ui::MyText* 우편번호 = nullptr;
  rButton* 버튼 = nullptr;
  grid::Spread* sp = nullptr;
  QLabel* 안내 = nullptr;

  // Searches the table by the region word, or else by the postcode, and lists the rows.
  void 찾아보기();
  // The pick of a grid row (1 = the first); rows outside the list are ignored.
  void Pick(int row);

 protected:
  void Form_Load() override;
  // The grid's columns; one row of the result.
  virtual void SetupGrid() = 0;
  virtual void FillRow(int row, const postcodes::PostcodeRow& r) = 0;
  // What a pick of an existing row does.
  virtual void PickRow(int row) = 0;
  virtual void AfterSearch() {}
  // The window's place once loaded.
  virtual void Place() = 0;

 private:
  QLabel* 지역명Label = nullptr;
  QLabel* 우편번호Label = nullptr;
};
