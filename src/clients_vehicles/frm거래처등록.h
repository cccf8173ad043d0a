#pragma once
// The client registration screen: the list of the company's clients with its search bar, the edit panel
// of the selected or new client, and the toolbar that saves, renames and deletes clients.
#include <QCheckBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>

#include "clients_vehicles/Clients.h"
#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Form.h"

// What a rename says when the company's records took the new name and the central catalog did not.
QString RenamedOnlyInCompanyMessage(const QString& oldName, const QString& newName, const QString& why);

class frm거래처등록 : public ui::Form {
 public:
  frm거래처등록();

  void Form_Resize() override;

  // ---- toolbar and search bar ----
  QMap<int, rButton*> 버튼;      // 0 신규, 1 저장, 2 삭제, 3 닫기, 4 변경, 5 + (hidden), 6 - (hidden),
                                 // 7 비밀번호 초기화, 8 아이디등록/삭제 (hidden strip), 9 화주아이디
  QMap<int, rButton*> 버튼배열;  // 0 조회, 12 표 초기화
  rComboBox* 조회조건 = nullptr;
  rTextBox* 검색어 = nullptr;
  grid::Spread* sp = nullptr;
  grid::Spread* sp_org = nullptr;  // the design copy of the list, hidden
  grid::Spread* sp1 = nullptr;     // the client's caller-id numbers, hidden

  // ---- edit panel ----
  rTextBox *거래처명, *전화번호, *팩스번호, *휴대폰번호, *상차지, *품목;
  rTextBox *사업자번호, *사업자명, *대표자명, *업태, *종목, *법인번호;
  OptionArray* 운송구분 = nullptr;   // 0 운수, 1 1대사업
  OptionArray* 거래처구분 = nullptr;  // 0 화주, 1 주선사
  rTextBox *사업장우편번호, *주소번, *이메일주소, *담당자, *배차담당자, *은행명, *예금주, *계좌번호;
  QCheckBox* chk부가세사용 = nullptr;
  QCheckBox* chk모바일 = nullptr;
  ui::DTPicker* 계약시작 = nullptr;
  ui::DTPicker* 계약종료 = nullptr;
  QPlainTextEdit* 메모 = nullptr;
  QWidget* backPanel = nullptr;
  QWidget* SSPanel1 = nullptr;  // the shipper-account strip, hidden
  rTextBox* 화주아이디 = nullptr;
  // Hidden and never filled: the second address block and the opening amounts.
  rTextBox *우편번호, *주소동, *주소2, *하차지, *기타, *초기미수금, *초기미지급;
  QLineEdit* txtSel = nullptr;  // the selection key: the selected client's name, empty on a new entry

  // What the caller-id popup hands back.
  QString CID전화번호, CID업체명, CID담당자, CID메모;
  bool CID추가여부 = false;

  // ---- actions ----
  void 버튼_Click(int index);
  void 버튼배열_Click(int index);
  void LoadClientList();
  void NewClientEntry();
  void ClearClientFields();
  void LoadSelectedClient();
  void SaveClient();
  void RenameClient();
  void DeleteClient();
  void SelectClientRow(int col, int row);
  void OpenTransportStatus(int row);
  void FindAddress();
  void CheckBusinessNumber();
  void OpenDirectMailLabels();
  // "표 초기화": the list's design columns again, the stored arrangement emptied.
  void ResetListLayout();
  void ResetShipperPassword();
  void RegisterShipperId();
  void OpenShipperIds();
  void AddClientCallerNumber();
  void RemoveClientCallerNumber();
  void sp_KeyDown(int& keyCode, int shift);

  // The list row of a client (by its row key), 0 when the list has none.
  int ListRowOf(const QString& name) const;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  QString Key() const;
  clients::ClientRecord PanelRecord() const;
  // Writes the list items of a client into a row, column by column by the item number in each header
  // tag; a null `registered` keeps the row's registration date.
  void FillListRow(int row, const clients::ClientRecord& r, const QString& registered);
  void BuildListGrid(grid::Spread* g);
  void BuildLayout();
};
