#pragma once
// The broker's order entry screen (command 1801 "오더등록"): enters freight orders (central 화물오더) for
// the company's shippers, lists the orders of a period with their status and counts, and keeps the list's
// column arrangement. A child of the main window, one instance per run.
#include "freight_entry/FreightOrder.h"
#include "freight_entry/OrderScreen.h"
#include "shell/GridLayout.h"

class QDomNodeList;
namespace freight {
class MapSearch;
class MessageSocket;
}  // namespace freight

class frm화물정보입력 : public freight::OrderScreen {
 public:
  frm화물정보입력();
  ~frm화물정보입력() override;

  // ---- public members ----
  void 신규(bool keepEntry = false, bool noFocus = false) override;
  // Fills the hour list of the loading (1) or unloading (other) time with " ", "00:00".."23:00".
  void FillHourList(int which);
  void Form_Resize() override;

  // ---- commands ----
  void 버튼_Click(int index) override;
  void 버튼배열_Click(int index) override;
  void cmdArr_Click(int index);
  void TabChanged(int tab);
  void Escape() override;

  // ---- operations of the screen ----
  // Checks the panel, writes it (a new order numbered, the loaded one updated while no vehicle has it),
  // then lists again and starts a new entry; a write that failed keeps the panel.
  void SaveOrder() override;
  // Inserts the panel as a new order and numbers it; false (after telling the user) when nothing was saved.
  bool 화물정보전송_직접() override;
  // Updates the loaded order unless a vehicle has it (the user is told); false when the write failed.
  bool 화물정보갱신_직접() override;
  // Reads the two places and keeps nothing.
  void 스피드검색저장() override;
  void CancelDispatch();
  void SearchPlace();
  void ShowMapPage(const QString& x, const QString& y);
  void SetArrivalOptions();
  void ArrivalOptionClicked(int i);
  bool OrderLoading() const { return loading_; }
  QString RegionTarget() const;

  // ---- controls of this screen alone ----
  QFrame* legend = nullptr;
  rLabel* rLabel9 = nullptr;

  // ---- map and caller-id tab (frm화물정보입력_Tabs.cpp) ----
  // Appends the text values of a geocoding reply's nodes to the map search's result text.
  void DisplayAddressNode(const QDomNodeList& nodes, short indent);
  // A click on the caller-id list: an unregistered caller opens the registration popup.
  void CallerIdClicked(int col, int row);
  freight::MapSearch* map = nullptr;
  freight::MessageSocket* msgSock = nullptr;  // nothing connects it

 protected:
  void Form_Load() override;
  void showEvent(QShowEvent* e) override;
  freight::StatusCounts FillList() override;
  void ShowOrder(db::Recordset& rs) override;
  void AfterLoad() override;

 private:
  void BuildCommandBar();
  void BuildEntryPanel();
  void BuildListArea();
  void BuildTabArea();
  void BuildOutside();
  static void BuildListGrid(grid::Spread& g);
  static const ColumnKeyFormats& ListFormats();
  void WireEntryEvents();
  void WireTabs();
  void FillEntryLists();
  // The order's columns from the panel: those of a new order, or those an update changes.
  freight::OrderValues PanelValues(bool forInsert) const;
  // The older delete of the order's cargo-link rows, and the service's socket-call page: nothing calls them.
  void 화물연동삭제();
  void 소켓호출();

  bool shownOnce_ = false;
};
