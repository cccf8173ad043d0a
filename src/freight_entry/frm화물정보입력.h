#pragma once
// The broker's order entry screen (command 1801 "오더등록"): enters freight orders (central 화물오더) for
// the company's shippers, lists the orders of a period with their status and counts, and keeps the list's
// column arrangement. A child of the main window, one instance per run.
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "freight_entry/FreightOrder.h"
#include "platform/ui/Form.h"
#include "shell/GridLayout.h"

class QComboBox;
class QDomNodeList;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWebEngineView;
class OptionArray;
class rButton;
class rLabel;
class rTextBox;
namespace grid {
class Spread;
}
namespace ui {
class DTPicker;
}
namespace freight {
class MapSearch;
class MessageSocket;
class RegionPicker;
}

class frm화물정보입력 : public ui::Form {
 public:
  frm화물정보입력();
  ~frm화물정보입력() override;

  // ---- public members ----
  // Reads the order list of the period; keepEntry false then starts a new entry without moving the focus.
  void 불러오기(bool keepEntry);
  // Clears the entry panel for a new order (keepEntry true keeps the order's own fields).
  void 신규(bool keepEntry = false, bool noFocus = false);
  // Picks the half-hour entry of a time list for "hh:mm"; other texts leave it.
  void cTimeSet(QComboBox* combo, const QString& time);
  // Fills the hour list of the loading (1) or unloading (other) time with " ", "00:00".."23:00".
  void FillHourList(int which);
  void Form_Resize() override;

  // ---- commands ----
  void 버튼_Click(int index);
  void 버튼배열_Click(int index);
  void cmdArr_Click(int index);
  void TabChanged(int tab);
  // Escape released: closes the region list and panel and the map results.
  void Escape();

  // ---- operations of the screen ----
  // Puts the order of the list row into the entry panel (the header row loads nothing).
  void LoadOrder(int col, int row);
  // Checks the panel, writes it (a new order numbered, the loaded one updated while no vehicle has it),
  // then lists again and starts a new entry; a write that failed keeps the panel.
  void SaveOrder();
  // Inserts the panel as a new order and numbers it; false (after telling the user) when nothing was saved.
  bool 화물정보전송_직접();
  // Updates the loaded order unless a vehicle has it (the user is told); false when the write failed.
  bool 화물정보갱신_직접();
  // Reads the two places and keeps nothing.
  void 스피드검색저장();
  void CopyOrder();
  void CancelOrder();
  void CancelDispatch();
  void OpenWithdrawal();
  void ShowVirtualAccountBalance();
  void SearchPlace();
  void ShowMapPage(const QString& x, const QString& y);
  void ResetGridLayout();
  void SaveGridLayout();
  void ComposeCargoSummary();
  void SetArrivalOptions();
  void ArrivalOptionClicked(int i);
  bool OrderLoading() const { return orderLoading_; }
  QString RegionTarget() const;

  // ---- controls ----
  QFrame* SSPanel7 = nullptr;
  QVector<QPushButton*> 버튼;    // 0..9 (no 5, 7)
  QVector<rButton*> 버튼배열;    // 2 and 4
  QVector<QPushButton*> cmdArr;  // 0..4
  QVector<QFrame*> SSPanel4;     // 3: the entry panel
  QFrame *SSPanel1 = nullptr, *SSPanel2 = nullptr, *SSPanel6 = nullptr, *SSPanel8 = nullptr,
         *SSPanel10 = nullptr, *SSPanel11 = nullptr, *legend = nullptr;

  rTextBox *상차권역 = nullptr, *상차지 = nullptr, *하차권역 = nullptr, *하차지 = nullptr, *후불 = nullptr,
           *수수료 = nullptr, *화물정보1 = nullptr, *메모 = nullptr, *거래처명 = nullptr, *입력자 = nullptr,
           *연락처 = nullptr, *가상계좌잔액 = nullptr, *지도검색 = nullptr, *통화수 = nullptr;
  QVector<rTextBox*> 상태판;  // 0..5
  QComboBox *상차시각 = nullptr, *상차분 = nullptr, *하차시각 = nullptr, *하차분 = nullptr, *하차기준 = nullptr;
  OptionArray *톤수배열 = nullptr, *차종배열 = nullptr, *상하차배열 = nullptr, *적재구분 = nullptr,
              *당착구분 = nullptr, *결제구분 = nullptr;
  ui::DTPicker *상차희망일 = nullptr, *하차희망일 = nullptr;
  QVector<ui::DTPicker*> 조회기간;  // 0 first day, 1 last day
  QLineEdit *일련번호 = nullptr, *txtFocus = nullptr, *txtIME = nullptr;
  grid::Spread *sp = nullptr, *sp_org = nullptr, *sp1 = nullptr, *aSp = nullptr;
  QTabWidget* SSTab1 = nullptr;
  QWidget* 지도 = nullptr;  // the map's web view
  QWebEngineView* mapView_ = nullptr;  // 지도 as the engine's view; nullptr without the engine library
  QLabel *일반오더상태 = nullptr, *배차완료상태 = nullptr, *화물취소상태 = nullptr, *오더보류상태 = nullptr,
         *전체오더상태 = nullptr;
  rLabel *rLabel6 = nullptr, *rLabel9 = nullptr, *rLabel10 = nullptr;
  QVector<rLabel*> rLabel7;  // 0..6
  std::unique_ptr<freight::RegionPicker> regions;

  // ---- map and caller-id tab (frm화물정보입력_Tabs.cpp) ----
  // Appends the text values of a geocoding reply's nodes to the map search's result text.
  void DisplayAddressNode(const QDomNodeList& nodes, short indent);
  // A click on the caller-id list: an unregistered caller opens the registration popup.
  void CallerIdClicked(int col, int row);
  freight::MapSearch* map = nullptr;
  freight::MessageSocket* msgSock = nullptr;  // nothing connects it

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void Form_KeyUp(int& keyCode, int shift) override;

 private:
  void BuildCommandBar();
  void BuildEntryPanel();
  void BuildListArea();
  void BuildTabArea();
  void BuildOutside();
  static void BuildListGrid(grid::Spread& g);
  static const ColumnKeyFormats& ListFormats();
  void WireEntryEvents();
  void WireListEvents();
  void WireTabs();
  void FillEntryLists();
  // The order's columns from the panel: those of a new order, or those an update changes.
  freight::OrderValues PanelValues(bool forInsert) const;
  // The older delete of the order's cargo-link rows, and the service's socket-call page: nothing calls them.
  void 화물연동삭제();
  void 소켓호출();
  // The error rule, also while error trapping is switched off (an error must not end the program).
  static bool Rule(const std::function<void()>& procedure);

  bool orderLoading_ = false;
};
