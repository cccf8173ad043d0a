#pragma once
// The region list and the new-place panel of the order entry screens: Enter in a place field searches
// the central regions (vw_우편주소) and lists them under the field; a pick writes the province and the
// place; when nothing matches, the panel under the field registers a new place (우편주소) or takes the
// typed text by its province. The region table serves every company: a user deletes only the places
// that the own company added.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class rButton;
class rComboBox;
class rTextBox;
namespace grid {
class Spread;
}

namespace freight {

// The fixed province list of the panel (an empty entry first).
const QStringList& ProvinceList();

class RegionPicker : public QObject {
 public:
  // The place fields the list serves, the province field beside each, and where the focus goes after a
  // pick and after a registration.
  struct Target {
    rTextBox* place = nullptr;
    rTextBox* province = nullptr;
    QWidget* focusAfterPick = nullptr;
    QWidget* focusAfterAdd = nullptr;
  };
  // The list and the panel are made in `container`; `entryPanel` (a child of it) holds the fields.
  RegionPicker(QWidget* container, QWidget* entryPanel, Target loading, Target unloading);

  grid::Spread* fSP = nullptr;
  QFrame* noPanel = nullptr;
  rComboBox* 권역 = nullptr;
  rComboBox* 시 = nullptr;
  rTextBox* 지역명 = nullptr;
  QPushButton* 등록버튼 = nullptr;  // "새로운 지역으로 등록" (the screens' 버튼(2))
  // "상차지" or anything else (하차지): the field the last search served.
  QString 지역검색대상;
  // The broker's screen refuses a registration without a place name; the others register the city alone.
  bool requirePlaceName = false;

  // Enter in a place field.
  void SearchRegions(rTextBox* field);
  void PickRegion(int col, int row);
  void AddRegionRow(int row);
  void DeleteRegionRow(int row);
  // The broker's screen names the list's handlers so.
  void TakeListedRegion(int col, int row) { PickRegion(col, row); }
  void AddUserPlace(int row) { AddRegionRow(row); }
  void DeleteUserPlace(int row) { DeleteRegionRow(row); }
  void FillCityList();
  void AddRegion();
  void CheckRegion();
  // Escape: empties and hides the list, hides the panel.
  void CloseAll();
  // The place field that 지역검색대상 names.
  rTextBox* TargetField() const;

 private:
  const Target& Current() const;
  void WireEvents();
  void PlaceUnder(QWidget* w, rTextBox* field);
  void ShowPanel(rTextBox* field);
  QWidget* container_;
  QWidget* entryPanel_;
  Target loading_, unloading_;
};

}  // namespace freight
