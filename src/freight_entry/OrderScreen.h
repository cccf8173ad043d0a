#pragma once
// The core of the two order screens, the broker's order entry and the shipper's own order screen: the
// controls both have under the same names, and the list fill, entry rules and save steps they share.
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "freight_entry/OrderListRows.h"
#include "platform/ui/Form.h"

class QComboBox;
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
namespace db {
class Recordset;
}
namespace grid {
class Spread;
}
namespace ui {
class DTPicker;
}

namespace freight {

class RegionPicker;

class OrderScreen : public ui::Form {
 public:
  // `layout` names the list's column layout in Setting.ini.
  OrderScreen(const QString& name, const QString& caption, const QString& layout);
  ~OrderScreen() override;

  // ---- public members ----
  // Reads the order list of the period with its counts; keepEntry false then starts a new entry without
  // moving the focus.
  void 불러오기(bool keepEntry);
  // Clears the entry panel for a new order (keepEntry true keeps the order's own fields).
  virtual void 신규(bool keepEntry = false, bool noFocus = false) = 0;
  // Picks the half-hour entry of a time list (" ", "00:00", "00:30", ... "23:30") for "hh:mm"; other
  // texts leave it.
  void cTimeSet(QComboBox* combo, const QString& time);
  // Inserts the panel as a new order and has it numbered; false when it was not saved.
  virtual bool 화물정보전송_직접() = 0;
  // Updates the loaded order as the screen allows; false when the write failed.
  virtual bool 화물정보갱신_직접() = 0;
  virtual void 스피드검색저장() = 0;

  // ---- commands ----
  virtual void 버튼_Click(int index) = 0;
  virtual void 버튼배열_Click(int index) = 0;
  // Escape released: closes the region list and panel and the place results.
  virtual void Escape() = 0;

  // ---- operations of the screen ----
  // Puts the order of the list row into the entry panel (the header row loads nothing).
  void LoadOrder(int col, int row);
  virtual void SaveOrder() = 0;
  // Loads the order of the list row to copy as a new one, and saves it.
  void CopyOrder();
  void CancelOrder();
  void OpenWithdrawal();
  void ShowVirtualAccountBalance();
  void ResetGridLayout();
  void SaveGridLayout();
  // The summary line of the dates, times and loading methods.
  void ComposeCargoSummary();

  // ---- controls both screens have ----
  QFrame* SSPanel7 = nullptr;
  QVector<QPushButton*> 버튼;
  QVector<rButton*> 버튼배열;  // 2 and 4
  QVector<QPushButton*> cmdArr;
  QVector<QFrame*> SSPanel4;  // 3: the entry panel (the shipper's 0: its status captions)
  QFrame *SSPanel1 = nullptr, *SSPanel2 = nullptr, *SSPanel6 = nullptr, *SSPanel8 = nullptr,
         *SSPanel10 = nullptr, *SSPanel11 = nullptr;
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
  rLabel *rLabel6 = nullptr, *rLabel10 = nullptr;
  QVector<rLabel*> rLabel7;
  std::unique_ptr<RegionPicker> regions;

 protected:
  void Form_Activate() override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void Form_KeyUp(int& keyCode, int shift) override;

  // The list of the period: reads the orders, fills the rows (FillOrderRows) and gives their counts.
  virtual StatusCounts FillList() = 0;
  // Shows the loaded order's record in the entry panel (inside the error rule, while loading).
  virtual void ShowOrder(db::Recordset& rs) = 0;
  // Before and after an order of the list is loaded (the loading flag is set in both).
  virtual void BeforeLoad(int row) {}
  virtual void AfterLoad() {}

  // The order list `sp` at its place in `parent`, and its hidden design copy `sp_org`, each given its
  // columns by `build`.
  void BuildListGrids(QWidget* parent, int l, int t, int w, int h, const std::function<void(grid::Spread&)>& build);
  // The region list and the new-place panel over the main panel, serving the two place fields; its
  // register button is 버튼(2).
  void BuildRegionPicker();
  // The fields of a loaded record both panels show: places, requested dates, tonnage, vehicle type,
  // handling, load kind, payment kind, summary line, charge and fee, memo, client and contact. `number`
  // reads a stored number as the screen reads it.
  void ShowSharedFields(db::Recordset& rs, const std::function<double(const QString&)>& number);
  // Clears what both panels clear for a new order: the times, the key, the loading date (today) and,
  // unless keepEntry, the places, the arrival, load and payment kinds, the summary line, charge and fee.
  void ClearSharedEntry(bool keepEntry);
  // The memo's placeholder in grey, and the signed-in user's phone and name.
  void ShowEntryDefaults();
  // The save's checks both screens make, each telling the user and moving the focus when it fails: the
  // two places, and the four option groups.
  bool PlacesGiven();
  bool ChoicesMade();
  // Tells the user, and moves the focus to `focus` when there is one.
  static void Refuse(const QString& message, QWidget* focus);
  // Writes the panel (a new order numbered, the loaded one updated), then lists again and starts a new
  // entry; a write that failed keeps the panel as typed, so that nothing entered is lost.
  void WriteOrder();
  // The reactions of the entry fields both panels have; `unloadingDateChanged` follows a new unloading date.
  void WireSharedEntryEvents(const std::function<void()>& unloadingDateChanged);
  // Clicks, arrow keys and layout changes of the order list.
  void WireSharedListEvents();
  // The error rule, also while error trapping is switched off (an error must not end the program).
  static bool Rule(const std::function<void()>& procedure);

  bool loading_ = false;  // an order is being loaded into the panel
  const QString layout_;
};

}  // namespace freight
