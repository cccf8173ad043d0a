#pragma once
// The postal-code search of the e-tax sign-up form: lists the matching rows with their village,
// building and parcel number, and leaves the pick in PickedPostcode and PickedAddress for its opener.
#include "users_company/AddressSearchWindow.h"

class pop우편번호 : public AddressSearchWindow {
 public:
  pop우편번호();

  // The pick, readable after the popup has closed; empty when it was closed without one.
  QString PickedPostcode;
  QString PickedAddress;

  void PickPostcode(int row) { Pick(row); }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void SetupGrid() override;
  void FillRow(int row, const postcodes::PostcodeRow& r) override;
  void PickRow(int row) override;
  void AfterSearch() override;
  void Place() override;
};
