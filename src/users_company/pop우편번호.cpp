/*
 * A postcode search built on AddressSearchWindow. It fills three columns, the third hidden and
 * holding the delivery text. A pick copies column 1 and the hidden column 3 into PickedPostcode
 * and PickedAddress, then closes. On activation it searches at once when the area box already has
 * text.
 */
#include "users_company/pop우편번호.h"

#include <QGuiApplication>
#include <QScreen>

pop우편번호::pop우편번호() : AddressSearchWindow("pop우편번호", "우편번호검색", "우 편 번 호", "   검  색") {}

void pop우편번호::Form_Load() {
  // Cleared on each load so that a close without a pick leaves both empty.
  PickedPostcode.clear();
  PickedAddress.clear();
  AddressSearchWindow::Form_Load();
}

void pop우편번호::SetupGrid() {
  sp->SetMaxCols(3);
  sp->SetText(1, 0, "우편번호");
  sp->SetText(2, 0, "지역명");
  sp->SetText(3, 0, "_배달처");
  sp->SetColWidthUnits(1, 8.58);
  sp->SetColWidthUnits(2, 51.63);
  sp->SetColWidthUnits(3, 41.35);
  sp->SetColHidden(3, true);
  sp->SetRowHeightUnits(-1, 12);
  sp->SetRowHeightUnits(0, 17.73);
}

void pop우편번호::FillRow(int row, const postcodes::PostcodeRow& r) {
  sp->SetText(1, row, r.zipcode);
  sp->SetText(2, row, postcodes::AddressWithParts(r));
  sp->SetText(3, row, postcodes::DeliveryText(r));
}

void pop우편번호::PickRow(int row) {
  PickedPostcode = sp->GetText(1, row).trimmed();
  // The address comes from the hidden column 3, not from the 지역명 text shown in column 2.
  PickedAddress = sp->GetText(3, row).trimmed();
  Unload();
}

void pop우편번호::AfterSearch() { sp->setFocus(); }

void pop우편번호::Place() {
  // 360 twips of room under the panel, centred on the screen.
  setFixedSize(width(), height() + ui::Px(360));
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void pop우편번호::Form_Activate() {
  if (!지역명->TextVal().isEmpty())
    찾아보기();
  else
    지역명->setFocus();
}
