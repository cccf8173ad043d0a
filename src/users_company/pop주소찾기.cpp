/*
 * An AddressSearchWindow that shows the formatted postcode and full address and keeps the area
 * text in column 1's cell tag. A pick passes the postcode and that area to Picked, but only when
 * 주소구분 is in kAddressTargetCodes. RunFinder configures the shared finder, pre-fills the area,
 * searches and shows it. QPointer guards detect boxes destroyed meanwhile; FindAddress then
 * appends a space to the area box.
 */
#include "users_company/pop주소찾기.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "shell/Formatting.h"
#include "shell/frmMain.h"

pop주소찾기::pop주소찾기() : pop주소찾기("pop주소찾기", "주소찾기") {}

pop주소찾기::pop주소찾기(const QString& name, const QString& caption)
    : AddressSearchWindow(name, caption, "우편번호", "검색") {}

void pop주소찾기::SetupGrid() {
  sp->SetMaxCols(2);
  sp->SetText(1, 0, "우편번호");
  sp->SetText(2, 0, "지역명");
  sp->SetColWidthUnits(1, 9.5);
  sp->SetColWidthUnits(2, 51);
  sp->SetRowHeightUnits(-1, 14);
  sp->SetRowHeightUnits(0, 18.2);
}

void pop주소찾기::FillRow(int row, const postcodes::PostcodeRow& r) {
  sp->SetText(1, row, FormatPostcode(r.zipcode));
  sp->SetText(2, row, postcodes::FullAddress(r));
  // The tag holds the area text handed to Picked, which differs from the full address shown in
  // column 2.
  sp->SetCellTag(1, row, postcodes::AreaText(r));
}

void pop주소찾기::PickRow(int row) {
  const QString postcode = sp->GetText(1, row).trimmed();
  const QString area = sp->CellTag(1, row).trimmed();
  // Picked may be unset, so the call is guarded.
  if (kAddressTargetCodes.contains(주소구분) && Picked) Picked(postcode, area);
  Unload();
}

void pop주소찾기::Place() {
  if (frmMain* main = frmMain::Instance()) {
    const QPoint origin = main->frameGeometry().topLeft();
    move(origin.x() + ui::Px(1320), origin.y() + ui::Px(3090));
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    move(s->availableGeometry().center() - rect().center());
  }
}

void pop주소찾기::Form_Activate() {
  if (!지역명->TextVal().isEmpty())
    sp->setFocus();
  else
    지역명->setFocus();
}

pop검색어설명::pop검색어설명() : pop주소찾기("pop검색어설명", "검색어 설명") {}

namespace {

bool RunFinder(const QString& code, ui::MyText* areaBox, ui::MyText* postcodeBox) {
  QPointer<ui::MyText> area = areaBox;
  QPointer<ui::MyText> postcode = postcodeBox;
  auto* finder = ui::Forms::Get<pop주소찾기>();
  finder->주소구분 = code;
  finder->Load();
  finder->지역명->SetText(areaBox->Text());
  finder->Picked = [area, postcode](const QString& pc, const QString& picked) {
    if (postcode) postcode->SetText(pc);
    if (area) area->SetText(picked);
  };
  finder->찾아보기();
  finder->Show(true);
  // False when the area box was destroyed before Show returned.
  return !area.isNull();
}

}  // namespace

bool FindAddress(const QString& code, ui::MyText* areaBox, ui::MyText* postcodeBox) {
  const QString text = areaBox->Text();
  if (text.isEmpty() || text.contains(' ')) return false;
  QPointer<ui::MyText> area = areaBox;
  if (!RunFinder(code, areaBox, postcodeBox)) return true;
  // The trailing space makes the next Enter skip the search, both here and in AddressKeyDown.
  area->SetText(area->Text() + ' ');
  area->setCursorPosition(static_cast<int>(area->Text().size()));
  return true;
}

bool FindAddressForSignUp(ui::MyText* areaBox, ui::MyText* postcodeBox, QWidget* nextBox) {
  if (areaBox->TextVal().isEmpty()) return false;
  QPointer<QWidget> next = nextBox;
  RunFinder("5", areaBox, postcodeBox);
  // Focus moves on only if the next box still exists.
  if (next) next->setFocus();
  return true;
}
