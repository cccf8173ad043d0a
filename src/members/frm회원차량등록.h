#pragma once
// The member vehicle screen (회원모집): the company's member drivers of the central service with their
// search, status buttons and counts, the edit panel of one member whose recorded values can be completed
// but not changed, and the save and delete of a member.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

#include "controls/rButton.h"
#include "freight_entry/RegionPicker.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "members/Members.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class frm회원차량등록 : public ui::Form {
 public:
  frm회원차량등록();

  void Form_Resize() override;

  // ---- buttons, search and status ----
  QMap<int, rButton*> 버튼배열;  // 0 신규, 1 저장, 2 삭제 (hidden), 3 닫기, 7 조회, 8 엑셀로, 9 푸시발송, 11 예치금 (hidden)
  QMap<int, rButton*> 버튼;      // the notes: 0 추가, 1 삭제
  rComboBox* 검색구분 = nullptr;
  rTextBox* 검색어 = nullptr;
  QMap<int, rButton*> 차량구분;   // the status buttons 0 to 5
  QMap<int, QLabel*> 구분텍스트;  // the count under each status button
  grid::Spread* sp = nullptr;     // the members; column 1 ticks a member for a push message
  QCheckBox* chkAll = nullptr;
  grid::Spread* sp1 = nullptr;  // the consultation notes of the member

  // ---- edit panel ----
  rTextBox *차량번호, *기사명, *전화번호, *톤수1, *차종1, *주민번호, *사업자번호, *사업자명, *대표성명, *업태, *종목,
      *차고지권역, *차고지, *우편물우편번호, *사업장주소, *이메일주소, *입력자명, *활동상태;
  rComboBox* 톤수 = nullptr;
  rComboBox* 차종 = nullptr;
  rTextBox *은행명, *계좌번호, *본인과관계, *예금주주민번호, *소속주선사;
  QMap<int, QCheckBox*> 구비서류;  // the six documents
  // Hidden: nothing on the screen shows them.
  rTextBox *CMS출금일자, *CID번호, *추천주선사, *추천기사;
  QWidget* backPanel = nullptr;
  QLineEdit* txtSel = nullptr;      // the selected member's number, empty on a new entry
  QLineEdit* txtMemoKey = nullptr;  // the selected note's key
  QString 변수푸시메시지;              // what the push popup hands back

  // The garage region list fSP and the new-region panel noPanel under 차고지.
  freight::RegionPicker* regions = nullptr;

  // ---- actions ----
  // Enter in 차고지: one match fills the garage at once, several are listed, none opens the panel.
  void SearchGarageRegions();
  // Enter in 사업장주소: the address finder for this screen.
  void FindAddress();
  // The label action: the label print dialog for the selected rows of the list, when there are any.
  void OpenDirectMailLabels();
  void 버튼배열_Click(int index);
  void 차량구분_Click(int index);
  void FillMemberLookups();
  // Lists the company's members of a status (empty or "전체회원": every status), with the search when
  // `search` is set; the counts follow a run with the empty status.
  void ListMembers(const QString& status, bool search = true);
  void NewMember();
  void ClearMemberPanel();
  void LoadMember();
  void LockFilledFields();
  void UnlockFields();
  void CheckBusinessNumber();
  void UpdateCheckAllState(int col);
  void ColourMemberRows();
  void chkAll_Click();
  void SelectMemberRow(int col, int row);
  void SaveMember();
  void DeleteMember();
  // "푸시발송": the message to every ticked member; a member whose notice failed stays ticked.
  void SendPushToTicked();
  // "엑셀로": the list to a CSV file.
  void ExportMembers();
  // The notes: "추가" opens the popup on a new note, a double click on a row edits it, "삭제" removes the
  // selected one.
  void AddNote();
  void EditNote(int row);
  void DeleteNote();
  // Reloads the notes of the selected member.
  void 상담내역불러오기();

  QString CompanyName() const { return companyName_; }
  int ListRowOf(const QString& phone) const;
  bool ListBusy() const { return listBusy_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  QList<rTextBox*> LockableFields() const;
  members::MemberRecord PanelRecord() const;
  void FillListRow(int row, const members::MemberRecord& r, const QString& company, const QString& day,
                   const QString& by);
  void BuildLayout();
  void SetupGrids();
  QString companyName_;
  bool listBusy_ = false;
};
