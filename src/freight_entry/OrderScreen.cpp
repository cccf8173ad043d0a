// What the broker's order entry and the shipper's order screen do alike: list, load, copy, cancel, the
// common entry steps and save checks, the keys.
#include "freight_entry/OrderScreen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <optional>

#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/OrderActions.h"
#include "freight_entry/RegionPicker.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/GridLayout.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "virtual_accounts/VirtualAccount.h"

namespace freight {

// layout_ is the name under which the list's columns are saved, reset and re-widthed by
// SaveGridLayout, ResetGridLayout and the width handler in WireSharedListEvents.
OrderScreen::OrderScreen(const QString& name, const QString& caption, const QString& layout)
    : ui::Form(name, caption), layout_(layout) {}

OrderScreen::~OrderScreen() = default;

// Every caller's step runs under RunWithErrorRule with ErrorTrap::Always, and the bool it returns
// tells the caller whether the step finished, as 불러오기 uses it to stop before refocusing.
bool OrderScreen::Rule(const std::function<void()>& procedure) {
  return RunWithErrorRule(procedure, ErrorTrap::Always);
}

void OrderScreen::Form_Activate() { gFormLoading = false; }

void OrderScreen::Form_KeyDown(int& keyCode, int) {
  // The key goes on to the focused control as well.
  switch (keyCode) {
    case 113: 버튼배열_Click(1); break;  // F2
    case 115: 버튼배열_Click(0); break;  // F4
    case 116: 버튼배열_Click(3); break;  // F5
    default: break;
  }
}

// The Escape is handled on release (code 27), not on press as the F keys above are.
void OrderScreen::Form_KeyUp(int& keyCode, int) {
  if (keyCode == 27) Escape();
}

// ---- the list ----

void OrderScreen::불러오기(bool keepEntry) {
  // The rows are emptied before the read, so a failed read leaves an empty list rather than the
  // previous period's orders.
  sp->SetMaxRows(0);
  // Kept in an optional so that redrawing comes back on at the reset below, before the focus moves
  // to the list and a new entry is started.
  std::optional<RedrawOff> redraw(std::in_place, *sp);
  const bool done = Rule([&] {
    db::Connection& c = Db(gCentralDb);
    // Boards 0 and 1 count vehicles, all of them and then those of gCompanyId; boards 2 to 5 take
    // the order counts of FillList.
    ShowCount(상태판[0], c.Scalar("select count(*) as vCnt from 차량관리").toInt64(), false);
    ShowCount(상태판[1], c.Scalar("select count(*) as vCnt from 차량관리 where 소속회사 = ?", {gCompanyId}).toInt64(),
              false);
    // The screen's own FillList fills the rows; its open count appears only in the 일반오더 caption,
    // not on a board.
    const StatusCounts n = FillList();
    ShowCount(상태판[2], n.all, true);
    ShowCount(상태판[3], n.dispatched, true);
    ShowCount(상태판[4], n.held, true);
    ShowCount(상태판[5], n.cancelled, true);
    일반오더상태->setText(QString("일반오더 (%1)건").arg(n.open));
    배차완료상태->setText(QString("배차완료 (%1)건").arg(n.dispatched));
    화물취소상태->setText(QString("화물취소 (%1)건").arg(n.cancelled));
    오더보류상태->setText(QString("오더보류 (%1)건").arg(n.held));
    전체오더상태->setText(QString("전체오더 (%1)건").arg(n.all));
  });
  redraw.reset();
  // When the error rule caught a failure, neither the focus nor the entry panel is touched.
  if (!done) return;
  if (isVisible()) sp->setFocus();
  // noFocus true: the panel is cleared for a new order while the focus stays on the list just
  // focused.
  if (!keepEntry) Rule([this] { 신규(false, true); });
}

// The leading :: calls the shared helper, not this member of the same name.
void OrderScreen::SaveGridLayout() { ::SaveGridLayout(*sp, layout_); }

void OrderScreen::ResetGridLayout() {
  // The hidden design copy sp_org serves the reset; the list is read again only when the reset
  // went through.
  if (!::ResetGridLayout(this, *sp, *sp_org, layout_)) return;
  불러오기(false);
}

void OrderScreen::BuildListGrids(QWidget* parent, int l, int t, int w, int h,
                                 const std::function<void(grid::Spread&)>& build) {
  // The list and its hidden twin get the same columns from one build call, so the twin always
  // holds the design to reset to.
  sp = Put(Named(new grid::Spread(parent), "sp"), l, t, w, h);
  build(*sp);
  sp_org = Named(new grid::Spread(this), "sp_org");
  build(*sp_org);
  sp_org->hide();
}

void OrderScreen::BuildRegionPicker() {
  // Each Target gives a place field, its region field and the fields focused after a pick from the
  // list or after a new registration.
  regions = std::make_unique<RegionPicker>(SSPanel7, SSPanel4[3], RegionPicker::Target{상차지, 상차권역, 하차지, 하차지},
                                           RegionPicker::Target{하차지, 하차권역, 후불, 상차희망일});
  // The picker's register button is taken over as 버튼(2), so its clicks go through the screen's own
  // 버튼_Click(2).
  버튼[2] = regions->등록버튼;
  Named(버튼[2], "버튼(2)");
  connect(버튼[2], &QPushButton::clicked, this, [this] { 버튼_Click(2); });
}

void OrderScreen::WireSharedListEvents() {
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { LoadOrder(col, row); });
  connect(sp, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    if (sp->MaxRows() < 1) return;
    const int row = sp->ActiveRow();
    // Down (40) loads the next row while there is one and keeps the focus on the list; up (38)
    // loads the previous row only from row 2 on, so at row 1 nothing is loaded.
    if (keyCode == 40) {
      if (row + 1 <= sp->MaxRows()) LoadOrder(1, row + 1);
      sp->setFocus();
    } else if (keyCode == 38 && row >= 2) {
      LoadOrder(1, row - 1);
    }
  });
  // A mouse release saves the whole layout (column order included); a width change saves the
  // widths only.
  connect(sp, &grid::Spread::MouseUp, this, [this](int, int, int, int) { SaveGridLayout(); });
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveGridWidths(*sp, layout_); });
}

// ---- loading an order ----

void OrderScreen::LoadOrder(int, int row) {
  // The header row carries column keys, not orders: it loads nothing.
  if (row < 1 || row > sp->MaxRows()) return;
  BeforeLoad(row);
  // FillOrderRows puts each order's trimmed key in the tag of the row's first cell; the query
  // below reads it back from 일련번호.
  일련번호->setText(sp->CellTag(1, row).trimmed());
  // Set after BeforeLoad, and cleared by Done only when LoadOrder returns, so it is still true
  // during ShowOrder and AfterLoad.
  loading_ = true;
  // Cleared however the load ends, so that the arrival options work again afterwards.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};
  Rule([this] {
    db::Recordset rs = Db(gCentralDb).Query("select * from 화물오더 where 일련번호 = ?", {일련번호->text().trimmed()});
    ShowOrder(rs);
  });
  // AfterLoad runs even when the read or ShowOrder failed inside the error rule.
  AfterLoad();
}

void OrderScreen::ShowSharedFields(db::Recordset& rs, const std::function<double(const QString&)>& number) {
  auto t = [&rs](const char* c) { return rs[QString::fromUtf8(c)].text(); };
  상차권역->SetText(t("상차권역"));
  상차지->SetText(t("상차지"));
  하차권역->SetText(t("하차권역"));
  하차지->SetText(t("하차지"));
  SetRequestDateTime(t("상차요청일시"), 상차희망일, 상차시각, 상차분);
  SetRequestDateTime(t("하차요청일시"), 하차희망일, 하차시각, 하차분);
  // A value outside a group's captions clears the group: the previous order's choice must not be saved
  // into this one.
  for (auto [group, column] : {std::pair{톤수배열, "차량톤수"}, std::pair{차종배열, "차종"}, std::pair{상하차배열, "상하차방법"}})
    if (!group->SelectCaption(t(column))) group->ClearAll();
  // The stored load kind is cut to its whole number: 2.0 gives 2, and 3 or a non-number gives 0,
  // the first option.
  const double kind = std::trunc(number(t("적재구분")));
  적재구분->SetValue(kind == 1 || kind == 2 ? int(kind) : 0, true);
  // The two payment options are set one by one, each checked only when its field reads exactly 1.
  결제구분->SetValue(0, number(t("인수")) == 1);
  결제구분->SetValue(1, number(t("선착")) == 1);
  화물정보1->SetText(t("화물정보1"));
  // A charge or fee that reads 0 is shown empty; any other value is shown as stored.
  for (auto [box, column] : {std::pair{후불, "후불"}, std::pair{수수료, "수수료"}})
    box->SetText(number(t(column)) != 0 ? t(column) : QString());
  메모->SetText(t("메모"));
  // Black undoes the grey that ShowEntryDefaults gives the memo's placeholder.
  메모->SetForeColor(Qt::black);
  거래처명->SetText(t("거래처명"));
  연락처->SetText(t("연락처"));
}

// ---- entry ----

void OrderScreen::cTimeSet(QComboBox* combo, const QString& time) {
  // A position below 0 or past the list's end leaves the combo as it was.
  const int position = HalfHourPosition(time);
  if (combo && position >= 0 && position < combo->count()) combo->setCurrentIndex(position);
}

void OrderScreen::ComposeCargoSummary() {
  CargoSummaryInput in{상차희망일->ShownDate(), 상차시각->currentText(), 상차분->currentText(), {},
                       하차희망일->ShownDate(), 하차시각->currentText(), 하차분->currentText()};
  // The caption of each checked handling option is added in the group's order.
  for (int i = 0; i < 상하차배열->Count(); ++i)
    if (상하차배열->Value(i)) in.handling << (*상하차배열)[i]->text();
  화물정보1->SetText(CargoSummary(in));
}

void OrderScreen::WireSharedEntryEvents(const std::function<void()>& unloadingDateChanged) {
  for (QComboBox* c : {상차시각, 상차분, 하차시각, 하차분}) {
    c->setEditable(true);
    connect(c, &QComboBox::activated, this, [this] { ComposeCargoSummary(); });
  }
  상차희망일->Change = [this] { ComposeCargoSummary(); };
  // The screen's own reaction to the new unloading date runs before the summary is composed again.
  하차희망일->Change = [this, unloadingDateChanged] {
    unloadingDateChanged();
    ComposeCargoSummary();
  };
  for (ui::DTPicker* d : {상차희망일, 하차희망일}) {
    // The editing position moves on from the year to the day.
    d->GotFocus = [d] { d->edit()->setSelectedSection(QDateTimeEdit::DaySection); };
    d->KeyDown = [](int& keyCode, int) { EnterToTab(keyCode); };
  }
  // Index 1 sets the unloading date to the day after the loading date, index 0 to the same day;
  // other indexes leave it.
  connect(하차기준, &QComboBox::activated, this, [this](int i) {
    if (i == 1) 하차희망일->SetValue(상차희망일->Value().addDays(1));
    else if (i == 0) 하차희망일->SetValue(상차희망일->Value());
  });
  // The option groups light up while they hold the focus.
  WireGroupHighlight(차종배열, {SSPanel10});
  WireGroupHighlight(상하차배열, {SSPanel11});
  for (OptionArray* a : {톤수배열, 차종배열, 적재구분})
    a->KeyDown = [](int, int& keyCode, int) { EnterToTab(keyCode); };
  // Enter in the handling group is swallowed and jumps to the memo instead of tabbing.
  상하차배열->KeyDown = [this](int, int& keyCode, int) {
    if (keyCode == 13) {
      keyCode = 0;
      메모->setFocus();
    }
  };
  상하차배열->Click = [this](int) { ComposeCargoSummary(); };
  WireFeeDecidesPayment(수수료, 결제구분);
  WireMemoPlaceholder(메모);
  화물정보1->GotFocus = [this] { 화물정보1->SetSelStart(화물정보1->Text().size()); };
  // Enter in a place field searches the regions.
  for (rTextBox* field : {상차지, 하차지}) {
    field->GotFocus = [field] { field->SetIMEMode(10); };
    field->KeyDown = [this, field](int& keyCode, int&) {
      // Enter in an empty field passes on; otherwise the key is swallowed and the picker is told
      // which field searches, since its Current() chooses the target by 지역검색대상.
      if (keyCode != 13 || field->TextVal().isEmpty()) return;
      keyCode = 0;
      regions->지역검색대상 = field == 상차지 ? QStringLiteral("상차지") : QStringLiteral("하차지");
      Rule([this, field] { regions->SearchRegions(field); });
    };
  }
}

void OrderScreen::ClearSharedEntry(bool keepEntry) {
  // The times, the key and the loading date are reset even when keepEntry keeps the rest.
  for (QComboBox* c : {상차시각, 상차분, 하차시각, 하차분}) SelectText(c, "00");
  일련번호->clear();
  상차희망일->SetValue(sys::Today());
  if (keepEntry) return;
  상차지->SetText(QString());
  하차지->SetText(QString());
  당착구분->ClearAll();
  적재구분->SetValue(0, true);
  결제구분->SetValue(0, true);
  for (rTextBox* b : {화물정보1, 후불, 수수료}) b->SetText(QString());
}

void OrderScreen::ShowEntryDefaults() {
  메모->SetText(kMemoHint);
  메모->SetForeColor(QColor(192, 192, 192));
  연락처->SetText(gUserPhone);
  입력자->SetText(gUserName);
}

// ---- saving ----

void OrderScreen::Refuse(const QString& message, QWidget* focus) {
  ui::MsgBox(message, ui::vbQuestion, ui::kTitle);
  if (focus) focus->setFocus();
}

bool OrderScreen::PlacesGiven() {
  // The comma operator shows the message first, then returns false.
  if (상차지->Text().trimmed().isEmpty()) return Refuse(QStringLiteral("상차지를 입력해 주십시오."), 상차지), false;
  if (하차지->Text().trimmed().isEmpty()) return Refuse(QStringLiteral("하차지를 입력해 주십시오."), 하차지), false;
  return true;
}

bool OrderScreen::ChoicesMade() {
  const std::pair<OptionArray*, const char*> groups[] = {{톤수배열, "차량톤수를 선택하세요."},
                                                          {차종배열, "차종을 선택하세요."},
                                                          {상하차배열, "상,하차구분을 선택하세요."},
                                                          {적재구분, "적재구분을 선택하세요."}};
  // The first group with nothing chosen (Selected() below 0) stops the check; the focus is not
  // moved.
  for (const auto& [group, message] : groups)
    if (group->Selected() < 0) return Refuse(QString::fromUtf8(message), nullptr), false;
  return true;
}

void OrderScreen::WriteOrder() {
  // An empty key inserts a new order; a loaded key updates that order.
  const bool written = 일련번호->text().trimmed().isEmpty() ? 화물정보전송_직접() : 화물정보갱신_직접();
  // A failed write returns before the list is read again, so the panel keeps what was typed.
  if (!written) return;
  스피드검색저장();
  // The list is read keeping the entry, and only then is the panel cleared for a new order, this
  // time with the focus.
  불러오기(true);
  Rule([this] { 신규(false, false); });
}

// ---- copy, cancel, virtual account ----

void OrderScreen::CopyOrder() {
  const int row = RowToCopy(*sp);
  // Row 0 means there is nothing to copy.
  if (row == 0) return;
  LoadOrder(1, row);
  // Without the key, SaveOrder reaches the insert path, so the loaded fields are saved as a new
  // order.
  일련번호->clear();
  SaveOrder();
}

void OrderScreen::CancelOrder() {
  // When the cancel does not go through, the list and panel are left as they are.
  if (!CancelFreightOrder(일련번호->text().trimmed())) return;
  불러오기(true);
  Rule([this] { 신규(false, false); });
}

void OrderScreen::OpenWithdrawal() { vacs::OpenLedger(ScaleWidth(), ScaleHeight()); }

void OrderScreen::ShowVirtualAccountBalance() { 가상계좌잔액->SetText(vacs::BalanceText()); }

}  // namespace freight
