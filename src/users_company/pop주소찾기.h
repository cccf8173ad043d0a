#pragma once
// The address finder: looks a region word or a postcode up in the central postal-code table and hands
// the picked postcode and area to the screen that opened it.
#include <QStringList>
#include <functional>

#include "users_company/AddressSearchWindow.h"

// The address kinds of the screens that open the finder: "1" and "2" the own-company screen's business
// and mail addresses, "3" the client screen, "5" the e-tax sign-up form, "6" the vehicle screen, "8" the
// member vehicle screen. Any other code receives no pick.
inline const QStringList kAddressTargetCodes = {"1", "2", "3", "5", "6", "8"};

class pop주소찾기 : public AddressSearchWindow {
 public:
  pop주소찾기();

  // The opener's address kind (AddressTargetCode).
  QString 주소구분;
  // Receives the pick (postcode as listed, area text) when 주소구분 is a known code.
  std::function<void(const QString& postcode, const QString& area)> Picked;

  void PickAddress(int row) { Pick(row); }

 protected:
  pop주소찾기(const QString& name, const QString& caption);
  void Form_Activate() override;
  void SetupGrid() override;
  void FillRow(int row, const postcodes::PostcodeRow& r) override;
  void PickRow(int row) override;
  void Place() override;
};

// The same finder under the caption "검색어 설명"; nothing in the program opens it.
class pop검색어설명 : public pop주소찾기 {
 public:
  pop검색어설명();
};

class QWidget;
namespace ui {
class MyText;
}

// The callers' sequence on Enter in an address box: when the box holds exactly one word, the finder
// opens with its matches; a pick writes the postcode into postcodeBox and the area into areaBox.
// Afterwards the box gets one blank appended and the caret at its end. False when nothing opened.
bool FindAddress(const QString& code, ui::MyText* areaBox, ui::MyText* postcodeBox);
// The e-tax sign-up form's variant (code "5"): any non-empty text opens the finder; afterwards the
// focus moves to nextBox and nothing is appended.
bool FindAddressForSignUp(ui::MyText* areaBox, ui::MyText* postcodeBox, QWidget* nextBox);
