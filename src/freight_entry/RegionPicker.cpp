#include "freight_entry/RegionPicker.h"

#include <QFrame>
#include <QPushButton>

#include "controls/rComboBox.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

namespace freight {

namespace {
template <class W>
W* Named(W* w, const QString& name) {
  w->setObjectName(name);
  w->setAccessibleName(name);
  return w;
}
void Put(QWidget* w, int l, int t, int width, int h) { w->setGeometry(ui::Px(l), ui::Px(t), ui::Px(width), ui::Px(h)); }
}  // namespace

const QStringList& ProvinceList() {
  static const QStringList kList = {"",     "서울", "경기", "인천", "강원", "충북", "충남", "대전", "세종",
                                    "경북", "경남", "대구", "부산", "울산", "전북", "전남", "광주", "제주"};
  return kList;
}

RegionPicker::RegionPicker(QWidget* container, QWidget* entryPanel, Target loading, Target unloading)
    : QObject(container), container_(container), entryPanel_(entryPanel), loading_(loading), unloading_(unloading) {
  fSP = Named(new grid::Spread(container), "fSP");
  Put(fSP, 0, 0, 5625, 2580);
  fSP->SetMaxCols(5);
  fSP->SetMaxRows(0);
  const char* titles[] = {"도", "시", "지역", "새로운지역", ""};
  const double widths[] = {8.08, 10.5, 15.08, 5.12, 5.12};
  for (int c = 1; c <= 5; ++c) {
    fSP->SetText(c, 0, QString::fromUtf8(titles[c - 1]));
    fSP->SetColWidthUnits(c, widths[c - 1]);
  }
  fSP->Block(4, -1, 4, -1).CellType(grid::CellType::Button).TypeButtonText(QStringLiteral("추가"));
  fSP->Block(5, -1, 5, -1).CellType(grid::CellType::Button).TypeButtonText(QStringLiteral("삭제"));
  fSP->Block(1, -1, 3, -1).Lock(true);
  fSP->SetOperationMode(grid::OperationMode::ExtendedSelect);
  fSP->hide();

  noPanel = Named(new QFrame(container), "noPanel");
  noPanel->setFrameShape(QFrame::Panel);
  noPanel->setFrameShadow(QFrame::Raised);
  noPanel->setAutoFillBackground(true);
  Put(noPanel, 0, 0, 5625, 1350);
  auto caption = [this](const char* text, int l, int t) {
    auto* c = Named(new rLabel(noPanel), QString("rLabel") + QString::fromUtf8(text));
    c->SetCaption(QString::fromUtf8(text));
    Put(c, l, t, 900, 360);
  };
  caption("권역", 90, 90);
  권역 = Named(new rComboBox(noPanel), "권역");
  Put(권역, 1050, 90, 1300, 360);
  caption("시/군", 2450, 90);
  시 = Named(new rComboBox(noPanel), "시");
  Put(시, 3410, 90, 2100, 360);
  caption("지역명", 90, 510);
  지역명 = Named(new rTextBox(noPanel), "지역명");
  Put(지역명, 1050, 510, 4460, 360);
  등록버튼 = Named(new QPushButton(QStringLiteral("새로운 지역으로 등록"), noPanel), "버튼(2)");
  Put(등록버튼, 1050, 930, 4460, 360);
  noPanel->hide();
}

rTextBox* RegionPicker::TargetField() const { return Current().place; }

const RegionPicker::Target& RegionPicker::Current() const {
  return 지역검색대상 == QStringLiteral("상차지") ? loading_ : unloading_;
}

void RegionPicker::CloseAll() {
  fSP->SetMaxRows(0);
  fSP->hide();
  noPanel->hide();
}

}  // namespace freight

namespace freight {
void RegionPicker::SearchRegions(rTextBox*) {}
void RegionPicker::PickRegion(int, int) {}
void RegionPicker::AddRegionRow(int) {}
void RegionPicker::DeleteRegionRow(int) {}
void RegionPicker::FillCityList() {}
void RegionPicker::AddRegion() {}
void RegionPicker::CheckRegion() {}
void RegionPicker::PlaceUnder(QWidget*, rTextBox*) {}
void RegionPicker::ShowPanel(rTextBox*) {}
}  // namespace freight
