// The entry panel of the shipper order screen: a new order, loading an order, saving it with the memo
// of the day, and the reactions of its fields.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "controls/OptionArray.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/OrderActions.h"
#include "freight_entry/RegionPicker.h"
#include "freight_entry/CallerIdList.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shipper_orders/frm화주오더등록.h"

namespace {

using freight::kMemoHint;

// The number a text begins with (0 when none).
qint64 Number(const QString& s) { return text::FieldAmount(s); }

}  // namespace

// ---- the fields' reactions ----

void frm화주오더등록::WireEntryEvents() {
  // WireSharedEntryEvents is handed SyncArrivalKind to call back, so the shared fields can bring
  // the arrival kind back in line with the dates.
  WireSharedEntryEvents([this] { SyncArrivalKind(); });
  톤수배열->Click = [this](int i) {
    // While an order is being loaded this handler does nothing, so showing a stored order never
    // triggers a postpaid lookup.
    if (loading_) return;
    // Every other tonnage option is cleared, leaving at most the clicked one set; the lookup that
    // follows then matches on the new tonnage.
    for (int k = 0; k < 톤수배열->Count(); ++k)
      if (k != i) 톤수배열->SetValue(k, false);
    Rule([this] { LookupLastPostpaid(); });
  };
  당착구분->Click = [this](int i) {
    // The same loading guard keeps a stored order's unloading date from being recomputed from its
    // arrival kind.
    if (!loading_) ApplyArrivalKind(i, true);
  };
  // The tonnage lights up in both its panels.
  freight::WireGroupHighlight(톤수배열, {SSPanel8, SSPanel9});
  // ShowOrder adds each account and its phone together, after one shared empty entry, so the same
  // index names the same account in both lists.
  connect(아이디, &QComboBox::activated, this, [this](int i) { 휴대폰->setCurrentIndex(i); });
  connect(휴대폰, &QComboBox::activated, this, [this](int i) { 아이디->setCurrentIndex(i); });
  connect(sp1, &grid::Spread::Click, this, [this](int col, int row) { CallerIdClicked(col, row); });
  // Emptying a place field empties its province.
  for (auto [field, province] : {std::pair{상차지, 상차권역}, std::pair{하차지, 하차권역}}) {
    field->Change = [field = field, province = province] {
      if (field->TextVal().isEmpty()) province->SetText(QString());
    };
  }
}

void frm화주오더등록::ApplyArrivalKind(int option, bool moveFocus) {
  // Options 0 to 2 put the unloading date that many days after the loading date; for example,
  // option 2 with loading on the 10th gives the 12th. Any other option leaves the date alone but
  // still refreshes the summary.
  const QDate loading = 상차희망일->Value();
  if (option >= 0 && option <= 2) 하차희망일->SetValue(loading.addDays(option));
  if (moveFocus) 상차지->setFocus();
  ComposeCargoSummary();
}

void frm화주오더등록::SyncArrivalKind() {
  // An unloading picker with no date passes an invalid QDate; a negative option clears all three
  // choices, otherwise exactly the matching one of the three is set.
  const int option = freight::ArrivalOption(상차희망일->Value(), 하차희망일->HasDate() ? 하차희망일->Value() : QDate());
  if (option < 0) {
    당착구분->ClearAll();
    return;
  }
  for (int i = 0; i < 3; ++i) 당착구분->SetValue(i, i == option);
}

void frm화주오더등록::LookupLastPostpaid() {
  // Without a client, a loading place and an unloading place nothing is looked up, and the
  // postpaid field keeps its value.
  if (거래처명->TextVal().isEmpty() || 상차지->TextVal().isEmpty() || 하차지->TextVal().isEmpty()) return;
  const QString tonnage = 톤수배열->SelectedCaption(0, 10);
  // The client's last order of the route and tonnage, among this company's orders: the one changed last,
  // a never-changed order counting from when it was recorded.
  db::Recordset rs = freight::Db(gCentralDb).Query(
      "select 후불 from 화물오더 where 작성회사아이디 = ? and 거래처명 = ? and 상차지 = ? and 하차지 = ?"
      " and coalesce(차량톤수,'') = ? order by coalesce(수정일시, 기록시간) desc nulls last, 일련번호 desc LIMIT 1",
      {gCompanyId, 거래처명->TextVal(), 상차지->TextVal(), 하차지->TextVal(), tonnage});
  // When no earlier order matches, the postpaid field is emptied.
  후불->SetText(rs.IsEOF() ? QString() : rs["후불"].text());
}

void frm화주오더등록::SaveClientMemo() {
  // Without a client, the check for rights is skipped and nothing is saved.
  if (거래처명->Text().isEmpty()) {
    ui::MsgBox(QStringLiteral("거래처를 선택후 입력해주세요."), ui::vbQuestion, ui::kTitle);
    거래처명->setFocus();
    return;
  }
  if (!HasRight(objectName(), "저장")) return;
  int changed = 0;
  if (!Rule([&] {
        // The text of 하루메모 is saved; the count of changed rows tells a saved memo apart from a
        // client missing in 거래처정보 (0 rows).
        changed = freight::Db(gCompanyDb).Execute("update 거래처정보 set 메모 = ? where 거래처명 = ?",
                                                  {하루메모->toPlainText().trimmed(), 거래처명->TextVal()});
      }))
    return;
  ui::MsgBox(changed > 0 ? QStringLiteral("저장 되었습니다.") : QStringLiteral("거래처 정보가 없어 저장하지 못했습니다."),
             ui::vbQuestion, ui::kTitle);
}

void frm화주오더등록::CallerIdClicked(int col, int row) { freight::OpenCallerIdPopup(this, *sp1, row); }

// ---- a new order ----

void frm화주오더등록::LookupPaymentOfLastOrder() {
  // The latest order of this client within this company, taken by key, decides the payment choice.
  db::Recordset rs = freight::Db(gCentralDb).Query(
      "select 인수 from 화물오더 where 작성회사아이디 = ? and 거래처명 = ? order by 일련번호 desc LIMIT 1",
      {gCompanyId, 거래처명->TextVal()});
  if (rs.IsEOF()) return;
  // 인수 of 1 selects option 0; any other value, including text with no number (read as 0), selects
  // option 1.
  결제구분->SetValue(Number(rs["인수"].text()) == 1 ? 0 : 1, true);
}

void frm화주오더등록::LookupDayMemo() {
  // The memo is looked up for the account currently chosen, so 신규 selects the account before it
  // calls this.
  db::Recordset rs = freight::Db(gCentralDb).Query("select 메모 from 하루메모 where 날짜 = ? and 화주아이디 = ?",
                                                   {sys::Today().toString("yyyy-MM-dd"), 아이디->currentText().trimmed()});
  메모2->SetText(rs.IsEOF() ? QString() : rs["메모"].text().trimmed());
}

void frm화주오더등록::SelectAccount(int index) {
  아이디->setCurrentIndex(index);
  휴대폰->setCurrentIndex(index);
}

void frm화주오더등록::신규(bool keepEntries, bool) {
  // The fee goes also when the entries stay.
  수수료->SetText(QString());
  날짜->SetValue(sys::Today());
  ClearSharedEntry(keepEntries);
  if (!keepEntries) {
    for (rTextBox* b : {착불, 화물중량, 차량번호, 차주연락처, 차량톤수, 상차지주소, 하차지주소, 길이, 품목})
      b->SetText(QString());
    // The second entry (the signed-in account, or the loaded client's first account); the empty one
    // when the list holds nothing else.
    SelectAccount(아이디->count() > 1 ? 1 : 0);
    for (ui::DTPicker* d : {결제일, 계산서발행일}) {
      d->SetValue(sys::Today());
      d->SetNoDate();
    }
    톤수배열->ClearAll();
  }
  // Both dates stay disabled for a new order; only ShowOrder enables them, and only for an order
  // that has a vehicle.
  결제일->setEnabled(false);
  계산서발행일->setEnabled(false);
  ShowEntryDefaults();
  메모2->SetText(QString());
  // The arrival kind follows the dates, and the unloading date follows the kind.
  SyncArrivalKind();
  // With the kind found from the dates, the unloading date is reset from the loading date without
  // moving focus.
  if (당착구분->Selected() >= 0) ApplyArrivalKind(당착구분->Selected(), false);
  ComposeCargoSummary();
  // The loading address starts as the business address even when the other entries are kept.
  상차지주소->SetText(gBusinessAddress);
  // This runs after the client is settled, so the payment choice follows that client's latest
  // order; when the client has no order, the choice is left unchanged.
  LookupPaymentOfLastOrder();
  LookupDayMemo();
  sp->ClearSelection();
  sp1->ClearSelection();
  // Focus moves to the loading place only while the screen is visible.
  if (Visible()) 상차지->setFocus();
}

// ---- loading an order ----

void frm화주오더등록::BeforeLoad(int row) {
  // The list's current position moves to the row, at column 1, before the order is loaded.
  sp->SetRow(row);
  sp->SetCol(1);
}

void frm화주오더등록::ShowOrder(db::Recordset& rs) {
  QString author;
  // With no record, the fields keep what they held; only the memo colour, the account lists and
  // the arrival kind are refreshed.
  if (!rs.IsEOF()) {
    auto t = [&rs](const char* c) { return rs[QString::fromUtf8(c)].text(); };
    // A time that does not parse in this exact format leaves 날짜 unchanged.
    const QDateTime recorded = QDateTime::fromString(t("기록시간"), "yyyy-MM-dd HH:mm:ss");
    if (recorded.isValid()) 날짜->SetValue(recorded.date());
    ShowSharedFields(rs, [](const QString& v) { return double(Number(v)); });
    상차지주소->SetText(t("상차지주소"));
    하차지주소->SetText(t("하차지주소"));
    author = t("작성아이디");
    // A 착불 of zero, or one with no number, is shown as an empty field rather than as 0.
    착불->SetText(Number(t("착불")) != 0 ? t("착불") : QString());
    화물중량->SetText(t("중량"));
    메모2->SetText(t("메모2"));
    차량번호->SetText(t("배차차량번호"));
    차주연락처->SetText(t("배차차주연락번호"));
    차량톤수->SetText(t("배차차량톤수"));
    for (auto [picker, column] : {std::pair{결제일, "결제일"}, std::pair{계산서발행일, "계산서발행일"}}) {
      const QDate d = text::ParseDate(t(column).trimmed());
      if (d.isValid()) picker->SetValue(d);
      else picker->SetNoDate();
    }
    // An order counts as dispatched when its vehicle number is not blank; only then can its
    // payment and invoice dates be edited, and these are the only fields 화물정보갱신_직접 still writes
    // for such an order.
    const bool dispatched = !t("배차차량번호").trimmed().isEmpty();
    결제일->setEnabled(dispatched);
    계산서발행일->setEnabled(dispatched);
    품목->SetText(t("품목"));
    길이->SetText(t("길이"));
  }
  메모->SetForeColor(Qt::black);
  // The client's shipper accounts, the order's author chosen.
  아이디->clear();
  휴대폰->clear();
  // Index 0 is an empty entry in both lists, so accounts start at index 1 and the indexes of 아이디
  // and 휴대폰 stay aligned.
  아이디->addItem(QString());
  휴대폰->addItem(QString());
  db::Recordset accounts = freight::Db(gCentralDb).Query(
      "select 화주아이디, 휴대폰 from 화주아이디 where 회사아이디 = ? and 거래처명 = ? order by 화주아이디",
      {gCompanyId, 거래처명->TextVal()});
  for (; !accounts.IsEOF(); accounts.MoveNext()) {
    아이디->addItem(accounts["화주아이디"].text());
    휴대폰->addItem(accounts["휴대폰"].text());
  }
  // An author who is not among the client's accounts, or an order with no author, selects the
  // empty entry.
  const int at = 아이디->findText(author, Qt::MatchExactly);
  SelectAccount(author.isEmpty() || at < 0 ? 0 : at);
  SyncArrivalKind();
}

// ---- saving ----

QString frm화주오더등록::RequestDateTime(const ui::DTPicker* date, const QComboBox* hour, const QComboBox* minute) const {
  // The shown date is combined with the hour and minute as displayed; for example, hour "09" and
  // minute "30" give the date followed by " 09:30".
  return date->ShownDate().toString("yyyy-MM-dd") + " " + hour->currentText() + ":" + minute->currentText();
}

freight::OrderValues frm화주오더등록::OrderValues(bool forInsert) const {
  const QString tonnage = 톤수배열->SelectedCaption();
  // The first of the first two load options that is set gives 0 or 1; when neither is set, the
  // value is 2.
  const int load = 적재구분->Value(0) ? 0 : 적재구분->Value(1) ? 1 : 2;
  const qint64 cod = Number(착불->TextVal());
  auto date = [](const ui::DTPicker* d) { return d->HasDate() ? QVariant(d->Value().toString("yyyy-MM-dd")) : QVariant(); };
  // A memo field that still holds the hint text is stored as empty.
  const QString memo = 메모->TextVal() == kMemoHint ? QString() : 메모->TextVal();
  const QString stamp = sys::Now().toString("yyyy-MM-dd HH:mm:ss");
  freight::OrderValues v;
  if (forInsert) {
    // Only an insert sets the authoring company, its name from clientName_ and the kind 2.
    v = {{"작성회사아이디", gCompanyId}, {"작성회사명", clientName_}, {"작성구분", 2}};
  }
  // The author is the chosen account, and empty text when the empty entry is chosen.
  v << QPair<QString, QVariant>{"작성아이디", 아이디->currentText()};
  if (forInsert)
    v += freight::OrderValues{{"작성회사연락처", gUserPhone}, {"주선사아이디", QString()}, {"주선사명", 거래처명->TextVal()}};
  v += freight::OrderValues{
      {"기록시간", stamp},
      {"상차권역", 상차권역->TextVal()},
      {"상차지", 상차지->TextVal()},
      {"상차지주소", 상차지주소->TextVal()},
      {"하차권역", 하차권역->TextVal()},
      {"하차지", 하차지->TextVal()},
      {"하차지주소", 하차지주소->TextVal()},
      {"상차요청일시", RequestDateTime(상차희망일, 상차시각, 상차분)},
      {"하차요청일시", RequestDateTime(하차희망일, 하차시각, 하차분)},
      {"차량톤수", tonnage},
      {"차종", 차종배열->SelectedCaption()},
      {"중량", 화물중량->TextVal()},
      {"적재구분", load},
      {"상하차방법", 상하차배열->SelectedCaption()},
      {"품목", 품목->TextVal()},
      {"길이", 길이->TextVal()},
      {"화물정보1", 화물정보1->TextVal()},
      {"후불", Number(후불->TextVal())},
      {"착불", cod},
      {"수수료", Number(수수료->TextVal())},
      {"포인트", freight::PointsForTonnage(tonnage)},
      {"메모", memo},
      {"메모2", 메모2->TextVal()},
      {"인수", cod == 0 ? 1 : 0},
      {"선착", cod != 0 ? 1 : 0},
      {"거래처명", 거래처명->TextVal()},
      {"연락처", 연락처->TextVal()},
      {"결제일", date(결제일)},
      {"계산서발행일", date(계산서발행일)}};
  // Both paths write 기록시간 as the current time; an insert adds its entering person, while an update
  // stamps 수정자명 and 수정일시 with that same time.
  if (forInsert) {
    v += freight::OrderValues{{"화물정보2", QString()}, {"운임구분", 0}, {"입력자명", 입력자->TextVal()}};
  } else {
    v += freight::OrderValues{{"수정자명", gUserName}, {"수정일시", stamp}};
  }
  return v;
}

// Each account keeps one memo per day: the key pair makes a later save on the same day overwrite
// the earlier one.
void frm화주오더등록::SaveDayMemo() {
  // Replaced in place: a failed write leaves the day's memo as it was.
  freight::Db(gCentralDb).Execute(
      "INSERT INTO 하루메모 (화주아이디, 날짜, 메모) VALUES (?, ?, ?) "
      "ON CONFLICT (화주아이디, 날짜) DO UPDATE SET 메모 = excluded.메모",
      {아이디->currentText().trimmed(), sys::Today().toString("yyyy-MM-dd"), 메모2->Text().trimmed()});
}

bool frm화주오더등록::화물정보전송_직접() {
  // The fee is emptied before the values are read, so a new order is always written with a fee of
  // 0.
  수수료->SetText(QString());
  // The values and the memo write are passed as callbacks, so the panel is read only when
  // SaveNewOrder calls them.
  return freight::SaveNewOrder([this] { return OrderValues(true); }, [this] { SaveDayMemo(); });
}

bool frm화주오더등록::화물정보갱신_직접() {
  // The update clears the fee first as well, so a changed order is written with a fee of 0.
  수수료->SetText(QString());
  const QString key = 일련번호->text().trimmed();
  bool datesOnly = false;
  const bool ran = Rule([&] {
    db::Connection& c = freight::Db(gCentralDb);
    db::Transaction t(c);
    const freight::OrderValues all = OrderValues(false);
    // The vehicle test is part of the update, so a vehicle assigned meanwhile is not overwritten; such an
    // order (a vehicle has taken it) changes only its payment and invoice dates.
    if (freight::UpdateOrder(c, key, all, true) == 0 && !freight::DispatchedVehicle(c, key).isEmpty()) {
      freight::OrderValues dates;
      for (const auto& v : all)
        if (v.first == "결제일" || v.first == "계산서발행일") dates << v;
      // Only the two date pairs are written here; for example, an order with a vehicle keeps its
      // places and tonnage while 결제일 and 계산서발행일 change.
      freight::UpdateOrder(c, key, dates);
      datesOnly = true;
    }
    // The day memo is written in both cases, before the commit.
    SaveDayMemo();
    t.Commit();
  });
  // The message appears only when the body finished and the order was limited to its dates.
  if (ran && datesOnly)
    ui::MsgBox(QStringLiteral("배차가 완료된 화물이므로 결제일과 계산서발행일만 변경되었습니다."), ui::vbQuestion, ui::kTitle);
  return ran;
}

void frm화주오더등록::스피드검색저장() {
  const QString loading = 상차지->TextVal();
  const QString unloading = 하차지->TextVal();
  Q_UNUSED(loading);
  Q_UNUSED(unloading);
}

void frm화주오더등록::SaveOrder() {
  // The order and the memo of the day are written together.
  if (PlacesGiven() && ChoicesMade()) WriteOrder();
}
