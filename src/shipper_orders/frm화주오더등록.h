#pragma once
// The shipper order registration screen: the first window after the sign-in, a top-level window of its
// own. It lists the signed-in client's freight orders (central 화물오더 through vw_화주오더), enters,
// changes, copies and cancels them, keeps the memo of the day and the client's memo, completes places
// from the regions, looks places up on the map and keeps its own column layout of the list.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"
#include "shell/GridLayout.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class OptionArray;
class rButton;
class rLabel;
class rTextBox;
class QWebEngineView;

namespace grid {
class Spread;
}
namespace ui {
class DTPicker;
}
namespace freight {
class RegionPicker;
}

class frm화주오더등록 : public ui::Form {
 public:
  frm화주오더등록();
  ~frm화주오더등록() override;

  // ---- public members ----
  QString 전달휴대폰번호;
  // Picks the half-hour entry of a time list (" ", "00:00", "00:30", ... "23:30") for "hh:mm".
  void cTimeSet(QComboBox* combo, const QString& time);
  // Reads the order list; keepEntry false then starts a new entry.
  void 불러오기(bool keepEntry);
  // Clears the entry panel for a new order (keepEntries true skips clearing the order's fields).
  void 신규(bool keepEntries = false, bool noFocus = false);
  void 스피드검색저장();
  // Inserts the panel as a new order and has it numbered; false when it was not saved.
  bool 화물정보전송_직접();
  // Updates the loaded order (only its two dates once dispatched); false when it was not saved.
  bool 화물정보갱신_직접();
  // Collects the text nodes under the nodes, joined by ";", into the address text.
  void DisplayAddressNode(const class QDomNodeList& nodes, short indent);
  void Form_Resize() override;

  // ---- commands ----
  void 버튼_Click(int index);
  void 버튼배열_Click(int index);
  void cmdArr_Click(int index);

  // ---- operations of the screen ----
  void LoadOrder(int col, int row);
  void SaveOrder();
  void CopyOrder();
  void CancelOrder();
  void CancelDispatch() {}
  // Removes the service's cargo links of the loaded order (no control runs it).
  void DeleteCargoLinks();
  void SaveOwnerDetails();
  void OpenWithdrawal();
  void ShowVirtualAccountBalance();
  void ExportOrders();
  void ResetGridLayout();
  void SaveGridLayout();
  void ComposeCargoSummary();
  void SyncArrivalKind();
  void LookupLastPostpaid();
  void SaveClientMemo();
  void SearchPlace();
  void ShowMapPage(QString x, QString y);
  void CallerIdClicked(int col, int row);
  // Escape released: closes the region list and panel and the place results.
  void Escape();
  // The address text DisplayAddressNode collects.
  QString AddressText() const { return addressText_; }
  // The map page the screen last asked for: its address and post data.
  QString MapPageUrl() const { return mapUrl_; }
  QByteArray MapPostData() const { return mapPost_; }
  // The row height of the screen's lists (17; other screens keep their own).
  int RowHeight() const { return rowHeight_; }
  QString ClientName() const { return clientName_; }
  bool LoadingOrder() const { return loadingOrder_; }

  // ---- controls ----
  QFrame* SSPanel7 = nullptr;
  QVector<QPushButton*> 버튼;      // 0..10, no 7
  QVector<rButton*> 버튼배열;      // 2 and 4
  QVector<QPushButton*> cmdArr;    // 0..5
  QVector<QFrame*> SSPanel4;       // 0 (status captions) and 3 (entry panel)
  QFrame *SSPanel1 = nullptr, *SSPanel2 = nullptr, *SSPanel3 = nullptr, *SSPanel5 = nullptr, *SSPanel6 = nullptr,
         *SSPanel8 = nullptr, *SSPanel9 = nullptr, *SSPanel10 = nullptr, *SSPanel11 = nullptr;

  rTextBox *거래처명 = nullptr, *상차권역 = nullptr, *상차지 = nullptr, *하차권역 = nullptr, *하차지 = nullptr,
           *상차지주소 = nullptr, *하차지주소 = nullptr, *후불 = nullptr, *착불 = nullptr, *화물중량 = nullptr,
           *길이 = nullptr, *품목 = nullptr, *화물정보1 = nullptr, *메모 = nullptr, *메모2 = nullptr,
           *연락처 = nullptr, *입력자 = nullptr, *수수료 = nullptr, *차량번호 = nullptr, *차주연락처 = nullptr,
           *차량톤수 = nullptr, *가상계좌잔액 = nullptr, *운송료합계 = nullptr, *지도검색 = nullptr, *통화수 = nullptr;
  QVector<rTextBox*> 상태판;  // 0..5
  QComboBox *아이디 = nullptr, *휴대폰 = nullptr, *상차시각 = nullptr, *상차분 = nullptr, *하차시각 = nullptr,
            *하차분 = nullptr, *하차기준 = nullptr, *배차월 = nullptr;
  OptionArray *톤수배열 = nullptr, *차종배열 = nullptr, *적재구분 = nullptr, *상하차배열 = nullptr,
              *당착구분 = nullptr, *결제구분 = nullptr, *상차오전오후 = nullptr, *하차오전오후 = nullptr,
              *opt구분 = nullptr;
  ui::DTPicker *상차희망일 = nullptr, *하차희망일 = nullptr, *결제일 = nullptr, *계산서발행일 = nullptr,
               *날짜 = nullptr;
  QVector<ui::DTPicker*> 조회기간;  // 0 from, 1 to
  QLineEdit *일련번호 = nullptr, *전표번호 = nullptr, *txtIME = nullptr, *txtFocus = nullptr;
  QListWidget *lstCode = nullptr, *lstCode2 = nullptr;
  grid::Spread *sp = nullptr, *sp_org = nullptr, *sp1 = nullptr, *aSp = nullptr;
  QTabWidget* SSTab1 = nullptr;
  QWidget* 지도 = nullptr;  // the map's web view
  QPlainTextEdit* 하루메모 = nullptr;
  QLabel *일반오더상태 = nullptr, *배차완료상태 = nullptr, *화물취소상태 = nullptr, *오더보류상태 = nullptr,
         *전체오더상태 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  rLabel *rLabel6 = nullptr, *rLabel8 = nullptr, *rLabel10 = nullptr, *rLabel27 = nullptr, *rLabel30 = nullptr;
  QVector<rLabel*> rLabel7;  // 0..9
  QTimer *Timer1 = nullptr, *Timer2 = nullptr;
  std::unique_ptr<freight::RegionPicker> regions;

  // Hidden typed fields the formatting helpers write a value into and read the formatted text back from.
  ui::MyText* 전화번호필터 = nullptr;
  ui::MyText* 우편번호필터 = nullptr;
  ui::MyText* 사업자번호필터 = nullptr;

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
  // The error rule, also while error trapping is switched off (an error must not end the program).
  static bool Rule(const std::function<void()>& procedure);

  bool loadingOrder_ = false;
  // The client of the signed-in account (the main window may have put the user's name in gUserName).
  QString clientName_;
  int rowHeight_ = 17;
  QString addressText_;
  QString mapUrl_;
  QByteArray mapPost_;
  QWebEngineView* mapView_ = nullptr;  // 지도 as the engine's view; nullptr without the engine library
};
