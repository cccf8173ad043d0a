#pragma once
// The vehicle registration screen: the list of the company's vehicles with its search bar, the edit
// panel of the selected or new vehicle with its caller-id numbers, and the toolbar that saves and
// deletes vehicles.
#include <QCheckBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>

#include "clients_vehicles/Vehicles.h"
#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"

class frm차량등록 : public ui::Form {
 public:
  frm차량등록();

  void Form_Resize() override;

  // ---- toolbar and search bar ----
  QMap<int, rButton*> 버튼;      // 0 신규, 1 저장, 2 삭제, 3 닫기, 5 + and 6 - (the caller-id row)
  QMap<int, rButton*> 버튼배열;  // 0 조회, 12 표 초기화
  rComboBox* 차량조회구분 = nullptr;  // 전체, 등록차량, 기타차량
  rComboBox* 조회조건 = nullptr;      // 전체, 이동전화번호, 기사명, 차량번호
  rTextBox* 검색어 = nullptr;
  grid::Spread* sp = nullptr;
  grid::Spread* sp_org = nullptr;  // the design copy of the list, hidden
  grid::Spread* sp1 = nullptr;     // the vehicle's caller-id numbers

  // ---- edit panel ----
  rTextBox *차량번호, *기사명, *전화번호, *톤수, *차종, *주민번호, *사업자번호, *사업자명, *대표자명, *업태, *종목,
      *차고지;
  OptionArray* 운송구분 = nullptr;  // 0 직영, 1 위수탁
  OptionArray* 차량구분 = nullptr;  // 0 등록, 1 기타차량
  rTextBox *사업장우편번호, *주소번, *이메일주소, *경리담당자, *차량담당자, *은행명, *예금주, *계좌번호;
  QCheckBox* chk부가세사용 = nullptr;
  ui::DTPicker* 위수탁시작 = nullptr;
  ui::DTPicker* 위수탁종료 = nullptr;
  QPlainTextEdit* 메모 = nullptr;
  QWidget* backPanel = nullptr;
  QLineEdit* txtSel = nullptr;  // the selection key: the selected vehicle's number, empty on a new entry

  // What the caller-id popup handed back.
  QString CID전화번호, CID업체명, CID담당자, CID메모;
  bool CID추가여부 = false;

  // ---- actions ----
  void 버튼_Click(int index);
  // The label action: the label print dialog for the selected rows of the list, when there are any.
  void OpenDirectMailLabels();
  void 버튼배열_Click(int index);
  void ListVehicles();
  void NewVehicleEntry();
  void ClearVehiclePanel();
  void LoadSelectedVehicle();
  void SaveVehicle();
  void DeleteVehicle();
  void SelectVehicleRow(int col, int row);
  void FindAddress();
  void CheckBusinessNumber();
  // "표 초기화": the list's design columns again, the stored arrangement emptied.
  void ResetListLayout();
  void AddVehicleCallerNumber();
  void RemoveVehicleCallerNumber();

  // The list row of a vehicle (by its row key), 0 when the list has none.
  int ListRowOf(const QString& number) const;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  QString Key() const;
  vehicles::VehicleRecord PanelRecord() const;
  void CopyToMemberVehicles(const vehicles::VehicleRecord& r);
  // Writes the list items of a vehicle into a row, column by column by the item number in each header
  // tag, and keys the row by the number; a null `registered` keeps the row's registration date.
  void FillListRow(int row, const vehicles::VehicleRecord& r, const QString& registered);
  void BuildListGrid(grid::Spread* g);
  void BuildLayout();
};
