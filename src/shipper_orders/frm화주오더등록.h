#pragma once
// The shipper order registration screen: the first window after the sign-in, a top-level window of its
// own. It lists the signed-in client's freight orders (central 화물오더 through vw_화주오더), enters,
// changes, copies and cancels them, keeps the memo of the day and the client's memo, completes places
// from the regions, looks places up on the map and keeps its own column layout of the list.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "freight_entry/OrderScreen.h"
#include "platform/ui/MyText.h"
#include "shell/GridLayout.h"

class QListWidget;
class QPlainTextEdit;
class QTimer;

class frm화주오더등록 : public freight::OrderScreen {
 public:
  frm화주오더등록();
  ~frm화주오더등록() override;

  // ---- public members ----
  QString 전달휴대폰번호;
  // Clears the entry panel for a new order (keepEntries true skips clearing the order's fields).
  void 신규(bool keepEntries = false, bool noFocus = false) override;
  void 스피드검색저장() override;
  bool 화물정보전송_직접() override;
  // Updates the loaded order (only its two dates once dispatched); false when it was not saved.
  bool 화물정보갱신_직접() override;
  // Collects the text nodes under the nodes, joined by ";", into the address text.
  void DisplayAddressNode(const class QDomNodeList& nodes, short indent);
  void Form_Resize() override;

  // ---- commands ----
  void 버튼_Click(int index) override;
  void 버튼배열_Click(int index) override;
  void cmdArr_Click(int index);

  // ---- operations of the screen ----
  void SaveOrder() override;
  void CancelDispatch() {}
  // Removes the service's cargo links of the loaded order (no control runs it).
  void DeleteCargoLinks();
  void SaveOwnerDetails();
  void ExportOrders();
  void SyncArrivalKind();
  void LookupLastPostpaid();
  void SaveClientMemo();
  void SearchPlace();
  void ShowMapPage(QString x, QString y);
  void CallerIdClicked(int col, int row);
  void Escape() override;
  // The address text DisplayAddressNode collects.
  QString AddressText() const { return addressText_; }
  // The map page the screen last asked for: its address and post data.
  QString MapPageUrl() const { return mapUrl_; }
  QByteArray MapPostData() const { return mapPost_; }
  // The row height of the screen's lists (17; other screens keep their own).
  int RowHeight() const { return rowHeight_; }
  QString ClientName() const { return clientName_; }
  bool LoadingOrder() const { return loading_; }

  // ---- controls of this screen alone ----
  QFrame *SSPanel3 = nullptr, *SSPanel5 = nullptr, *SSPanel9 = nullptr;
  rTextBox *상차지주소 = nullptr, *하차지주소 = nullptr, *착불 = nullptr, *화물중량 = nullptr, *길이 = nullptr,
           *품목 = nullptr, *메모2 = nullptr, *차량번호 = nullptr, *차주연락처 = nullptr, *차량톤수 = nullptr,
           *운송료합계 = nullptr;
  QComboBox *아이디 = nullptr, *휴대폰 = nullptr, *배차월 = nullptr;
  OptionArray *상차오전오후 = nullptr, *하차오전오후 = nullptr, *opt구분 = nullptr;
  ui::DTPicker *결제일 = nullptr, *계산서발행일 = nullptr, *날짜 = nullptr;
  QLineEdit* 전표번호 = nullptr;
  QListWidget *lstCode = nullptr, *lstCode2 = nullptr;
  QPlainTextEdit* 하루메모 = nullptr;
  QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  rLabel *rLabel8 = nullptr, *rLabel27 = nullptr, *rLabel30 = nullptr;
  QTimer *Timer1 = nullptr, *Timer2 = nullptr;

  // Hidden typed fields the formatting helpers write a value into and read the formatted text back from.
  ui::MyText* 전화번호필터 = nullptr;
  ui::MyText* 우편번호필터 = nullptr;
  ui::MyText* 사업자번호필터 = nullptr;

 protected:
  void Form_Load() override;
  freight::StatusCounts FillList() override;
  void ShowOrder(db::Recordset& rs) override;
  void BeforeLoad(int row) override;

 private:
  void BuildCommandBar();
  void BuildEntryPanel();
  void BuildListArea();
  void BuildTabArea();
  void BuildStrip();
  void BuildOutside();
  void BuildListGrid(grid::Spread& g);
  static const ColumnKeyFormats& ListFormats();
  void WireEntryEvents();
  void WireListEvents();
  void WireMapEvents();
  void PlaceByTaskbar();
  void FillEntryLists();
  void TabChanged(int tab);
  // Lays the place results exactly over the map.
  void PlaceResultsOverMap();
  void LookupPaymentOfLastOrder();
  void LookupDayMemo();
  void ApplyArrivalKind(int option, bool moveFocus);
  void SaveDayMemo();
  void OpenGoodsNames();
  void MapSearchKeyDown(int& keyCode);
  void PickPlace(int row);
  // The panel's order columns as the insert and the full update write them.
  QList<QPair<QString, QVariant>> OrderValues(bool forInsert) const;
  QString RequestDateTime(const ui::DTPicker* date, const QComboBox* hour, const QComboBox* minute) const;
  void SelectAccount(int index);
  bool Visible() const;

  // The client of the signed-in account (the main window may have put the user's name in gUserName).
  QString clientName_;
  int rowHeight_ = 17;
  QString addressText_;
  QString mapUrl_;
  QByteArray mapPost_;
};
