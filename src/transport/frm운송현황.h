#pragma once
// The transport status screen: the dispatch records of a period in one of five views (all, one client,
// one forwarder, one registered vehicle, the other vehicles), in the columns of a user-named layout, with
// the column totals under the list and the party's totals beside it. One window per opening.
#include <QColor>
#include <QMap>
#include <QPoint>

#include "dispatch/DispatchRecord.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"
#include "shell/TransportView.h"
#include "transport/SearchConditions.h"
#include "transport/TransportList.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QRadioButton;
class rButton;
class rTextBox;
namespace ui {
class DTPicker;
}

class frm운송현황 : public ui::Form, public TransportViewWindow {
 public:
  frm운송현황();

  // Public members the openers and popups use.
  bool noEvents = false;
  QString 선택된날짜;
  QString 선택된출력폼;

  QFrame* backPanel = nullptr;
  QFrame* SSPanel2 = nullptr;
  QFrame* SSPanel1 = nullptr;
  QMap<int, rButton*> 버튼배열;
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;
  grid::Spread* sp1 = nullptr;
  QListWidget* lstCode = nullptr;
  QLabel* rLabel1 = nullptr;
  QLabel* rLabel5 = nullptr;
  QLabel* rLabel8 = nullptr;
  rTextBox* compname = nullptr;
  QCheckBox* chk전체 = nullptr;
  QComboBox* 배차월 = nullptr;
  ui::DTPicker* fndEday[2] = {nullptr, nullptr};
  QRadioButton* 기간옵션[2] = {nullptr, nullptr};
  QComboBox* 간편조회 = nullptr;
  rTextBox* txtFind = nullptr;
  QComboBox* 작성자 = nullptr;
  QRadioButton* 조회구분[3] = {nullptr, nullptr, nullptr};
  QComboBox* cboReport = nullptr;

  transport::View View() const { return view_; }
  const transport::ViewInfo& ViewInfo() const { return transport::Info(view_); }
  // The printed trade balance of the last list.
  double listBalance = 0;
  QString sortDirection = "ASC";

  QString 배차추가항목(int item) const { return DispatchItemText(row_, item); }
  int 배차항목번호(const QString& caption) const { return DispatchItemNumber(caption); }
  void 조회(const QString& unused, const QString& sortCaption) override;
  void 하단조회() override;
  // An opener's party and period, filled under noEvents.
  void SetPartyAndPeriod(const QString& party, const QDate& from, const QDate& to) override;
  void SetQuickSearch(const QString& text) override;
  void Form_Resize() override;
  void 버튼배열_Click(int index);

  // Opens a new window of a view as every opener does (shell::OpenTransportWindow); the period as
  // 'yyyy-mm-dd' texts.
  static frm운송현황* OpenView(const QString& caption, const QString& party = {}, const QString& from = {},
                              const QString& to = {});

  // Layouts.
  void FillLayoutList(const QString& title);
  void LayoutChosen();
  void OpenLayoutEditor();
  void AddLayout();
  void DeleteLayout();
  void SaveColumnWidths();
  void SaveLayoutFromGrid();

  // The party look-up.
  void LookupAsYouType();
  void LookupAll();
  // The party box's keys while its look-up list is shown; Enter (also a press on the list) takes the
  // row, moves on to the next input and lists the party.
  void PartyKeyDown(int& keyCode);
  void ChooseLookupRow(const QString& text);

  // The period bounds of the inputs, as the list and the totals read them.
  void PeriodBounds(QString& from, QString& to) const;

  // Moves the selected records to a date picked in pop날짜선택 (DateMove.cpp).
  void MoveRecordsToDate();

  // The record editor and the in-grid edits (RecordEdits.cpp). 배차항목수정 writes one cell back and
  // tells whether the caption let it write.
  bool 배차항목수정(const QString& key, const QString& caption, const QString& value);
  void EditListRecord(int col, int row);
  void StartCellEdit(int col, int row);
  void MarkCellChanged();
  void SaveEditedCell(int col, int row);
  void FollowListScroll();
  bool cellChanged = false;

  // The condition search (SearchConditions.cpp): this window's own conditions, which its list queries
  // add until its search button or a new condition search empties them.
  transport::SearchConditions searchConditions;
  void OpenConditionSearch();

  // The list out of the program (ListOutput.cpp): 인쇄 "fax" prints straight to the current printer,
  // any other mode through the preview.
  void 인쇄(const QString& mode);
  void ExportListToCsv();
  void MailListAsCsv();
  void FaxList();
  QString PrintHeader();

  // Sorting, grouping and subtotal rows (Grouping.cpp).
  void SortByHeaderClick(int x, int y);
  void 스프레드그룹화(int col);
  void 스프레드그룹화_추가(int col);
  void 스프레드정렬(int col);
  void 스프레드정렬_추가(int col);
  void 집계줄추가(int row);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void BuildControls();
  void SetUpView();
  void SetUpGridColumns(const QStringList& order, const QStringList& widths);
  QString WidthList() const;
  void MonthChosen();
  bool PartyIsVehicle(const QString& party) const;

  void ConnectListEvents();

  transport::View view_ = transport::View::All;
  QString editOriginal_;     // the text of the cell being edited, put back when the edit is not written
  QPoint editCell_{-1, -1};  // the cell being edited and its colour before
  QColor editBack_;
  int lastGroupColumn_ = 0;  // the column of the last grouping
  DispatchRecord row_;
  bool activatedOnce_ = false;
};
