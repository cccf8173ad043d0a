#pragma once
// The own business entities screen: the trade names the company works under; the default one issues the
// documents and is copied into the company's central registry row after every save.
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <array>
#include <functional>

#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class frm주선사등록 : public ui::Form {
 public:
  frm주선사등록();
  void Form_Resize() override;

  void 버튼_Click(int index);
  void sp_Click(int col, int row);

  // Opens the address finder for an address box (code "1" business, "2" mail); tests replace it.
  std::function<bool(const QString& code, ui::MyText* areaBox, ui::MyText* postcodeBox)> findAddress;

  QFrame* backPanel = nullptr;
  QFrame* SSPanel2 = nullptr;
  std::array<rButton*, 4> 버튼{};
  QMap<QString, rTextBox*> fields;  // the entry fields by their column name, and 가상계좌
  rTextBox* 사용자상호 = nullptr;
  rTextBox* 주소1 = nullptr;
  rTextBox* 주소동 = nullptr;
  rTextBox* 사업장우편번호 = nullptr;
  rTextBox* 우편물우편번호 = nullptr;
  rTextBox* 가상계좌 = nullptr;
  rComboBox* 가상계좌은행 = nullptr;
  QCheckBox* chk기본사용자 = nullptr;
  std::array<QRadioButton*, 3> 거래처구분{};
  QCheckBox* chk설치일자 = nullptr;  // the date picker's own check box: unchecked means no date
  QDateEdit* 설치일자 = nullptr;
  QLineEdit* txtSel = nullptr;
  grid::Spread* sp = nullptr;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void StartNewEntity();
  void ClearEntityFields();
  void LoadEntityList();
  void SaveEntity();
  void DeleteEntity();
  void LoadSelectedEntity();
  void AddressKeyDown(const QString& code, rTextBox* areaBox, rTextBox* postcodeBox, int& keyCode);
  void SetInstallDate(const QString& date);
  QString InstallDate() const;

  bool registryAccountShown_ = false;  // the virtual account fields show the company's (registry) account
};
