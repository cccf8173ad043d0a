#pragma once
// The origin and destination picker: lists the base regions and the company's own places
// (vw_발지착지정보) that match a typed name and writes the one taken into the loading or unloading place
// of the order entry screen. A button column adds a place of the company under a listed province and
// city (pop새로운지역추가, into 발지착지사용자); another deletes a place of the company.
#include <QString>
#include <functional>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QWidget;
namespace grid {
class Spread;
}

namespace freight {
// The search word of the picker: "경기도" is searched as "경기", Seoul under its full name
// ("서울", "서울시", "SEOUL" and "서울특별시" all become "서울특별시").
QString PickerSearchWord(const QString& typed);
// The place a listed row stands for: the province alone, the province and a one-word rest, or a rest
// of two or more words alone.
QString PickedPlaceText(const QString& province, const QString& rest);
}  // namespace freight

class pop발지착지 : public ui::Form {
 public:
  explicit pop발지착지(QWidget* owner = nullptr);

  // "발지": the choice goes into the loading place 상차지; anything else into the unloading place 하차지.
  QString vGubun;
  QLineEdit* 지역명 = nullptr;
  QPushButton* 조회 = nullptr;  // cmdArr(1)
  grid::Spread* sp = nullptr;

  // The entry screen's field of that name (상차지, 하차지, 상차희망일); by default the field of the
  // order entry screen, loaded when it is not open. Tests and other openers may point it elsewhere.
  static std::function<QWidget*(const QString& name)> EntryField;

  void SearchPickerPlaces(bool silent);
  void TakePickedPlace(int row);
  void AddCompanyPlace(int row);
  void DeleteCompanyPlace(int row);
  // Escape: empties the target field and closes.
  void EscapePressed();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QString TargetName() const;
  void EmptyTargetAndClose();
  bool placeChosen = false;
  bool closing_ = false;
};

class pop새로운지역추가 : public ui::Form {
 public:
  explicit pop새로운지역추가(QWidget* owner = nullptr);
  QString 시도, 구군;
  QLineEdit* 지역명 = nullptr;
  QPushButton* cmdVrr = nullptr;  // "저장하기"
  // Stores the typed place (blanks removed) under 시도 and 구군 for the company and closes; true when
  // it was stored.
  bool SaveCompanyPlace();

 protected:
  void Form_Load() override;
};
