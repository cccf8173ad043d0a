/*
 * Builds and drives the dispatch entry panel used both by the day screen and, with popup_ set, by
 * the record editor. The panel holds three framed groups of labelled rTextBox and DatePicker
 * inputs, hidden VAT boxes, look-up lists and a tab order. Writing a key into the hidden txtSel
 * loads that 배차일보 row into the panel, and an empty key clears the panel. Amount and date reactions
 * fill the VAT and settlement amounts; noEvents keeps program fills from triggering them.
 * SaveDispatch and DeleteDispatch check rights, validate the input and hand the record to the
 * dispatch module, together with the loaded receipt and payment numbers and a snapshot of the
 * panel as it was loaded.
 */
#include "dispatch/DispatchEntryForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include "controls/rButton.h"
#include "dispatch/FollowUpWriter.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

namespace {

const ScreenRightsKey kScreenKey("frm배차일보");
// The smallest row pitch, in twips, used when spreading a group's rows.
constexpr int kRowPitchMin = 330;

}  // namespace

qint64 InputAmount(const rTextBox* box) { return dispatch::Amount(box->TextVal()); }

qint64 VatOf(qint64 amount) {
  // Takes a tenth and rounds halves up. For example, 1234 gives 123.4 + 0.5, truncated to 123, and
  // 1235 gives 124. For negative amounts the truncation toward zero rounds up: −1236 gives −123.1,
  // which becomes −123.
  return static_cast<qint64>(text::TruncateTowardZero(static_cast<double>(amount) / 10.0 + 0.5));
}

DispatchEntryForm::DispatchEntryForm(const QString& name, const QString& caption, bool popup)
    : ui::Form(name, caption), popup_(popup) {
  KeyPreview = true;
  txtSel = new QLineEdit(this);
  txtSel->setObjectName("txtSel");
  txtSel->setAccessibleName("txtSel");
  // txtSel only carries the selected key, hidden off-screen and never focused. Every change to its
  // text, clearing included, runs LoadRecord.
  txtSel->setGeometry(-2000, -2000, 100, 20);  // outside the visible area
  txtSel->setFocusPolicy(Qt::NoFocus);
  connect(txtSel, &QLineEdit::textChanged, this, [this] { LoadRecord(); });
}

// Only lists that are windows are deleted here; the others stay children of their parent and are
// destroyed with it.
DispatchEntryForm::~DispatchEntryForm() {
  // A shown list floats as a window of its own, outside this screen: it goes with the screen.
  for (QListWidget* list : {lst매출처, lst매입처, lst차량번호, lst상차지, lst하차지, lst품목})
    if (list && list->isWindow()) delete list;
}

rButton* DispatchEntryForm::AddButton(QWidget* parent, const QString& array, int index, const QString& caption,
                                     const QRect& twips, const std::function<void(int)>& click) {
  auto* b = new rButton(parent);
  b->InitProperties();
  b->SetCaption(caption);
  // The object name takes the form array(index); for example, array "X" with index 2 gives "X(2)".
  const QString name = QString("%1(%2)").arg(array).arg(index);
  b->setObjectName(name);
  b->setAccessibleName(name);
  b->setGeometry(ui::Px(twips.x()), ui::Px(twips.y()), ui::Px(twips.width()), ui::Px(twips.height()));
  // The index is captured by value, so buttons sharing one handler each report their own index.
  connect(b, &rButton::Click, this, [click, index] { click(index); });
  return b;
}

rTextBox* DispatchEntryForm::AddText(QWidget* group, const QString& name) {
  auto* t = new rTextBox(group);
  t->setObjectName(name);
  t->setAccessibleName(name);
  // The inner edit, which is the widget that takes the focus, carries the field's name as well.
  t->MyText1->setAccessibleName(name);
  return t;
}

void DispatchEntryForm::BuildEntryPanel(QWidget* parent, const QRect (&groups)[3], const int (&frameIndex)[3]) {
  struct Field {
    QString name, caption;
    enum Kind { Text, Amount, Phone, Date, OptionalDate } kind;
  };
  using F = Field;
  const QString phoneCaption = popup_ ? "차량연락처" : "차량전화";
  // Each group: the left column, then the right column.
  const QList<QList<Field>> columns[3] = {
      {{{"날짜", "날짜", F::Date}, {"매출처", "매출업체", F::Text}, {"매입처", "매입업체", F::Text},
        {"차량번호", "매입차량", F::Text}, {"상차지", "상차지", F::Text}, {"하차지", "하차지", F::Text},
        {"인수증", "인수증", F::OptionalDate}},
       {{"차량톤수", "차량톤수", F::Text}, {"차종", "차종", F::Text}, {"중량", "중량", F::Text},
        {"길이", "길이", F::Text}, {"품목", "품목", F::Text}, {"비고", "차량번호", F::Text},
        {"차량연락처", phoneCaption, F::Phone}}},
      {{{"매출금액", "매출금액", F::Amount}, {"착불금", "선,착불액", F::Amount}, {"입력자", "입력자", F::Text}},
       {{"매입금액", "매입금액", F::Amount}, {"수수료", "수수료", F::Amount}, {"보관료", "보관료", F::Amount}}},
      {{{"입금일", "입금일", F::OptionalDate}, {"입금액", "입금액", F::Amount}, {"메모", "거래선", F::Text},
        {"은행명", "비고", F::Text}, {"상차일자", "상차일자", F::OptionalDate}},
       {{"출금일", "출금일", F::OptionalDate}, {"출금액", "출금액", F::Amount}, {"예금주", "은행/예금주", F::Text},
        {"계좌번호", "계좌번호", F::Text}, {"하차일자", "하차일자", F::OptionalDate}}},
  };
  QMap<QString, QWidget*> made;
  for (int g = 0; g < 3; ++g) {
    auto* frame = new QFrame(parent);
    const QString frameName = QString("SSPanel4(%1)").arg(frameIndex[g]);
    frame->setObjectName(frameName);
    frame->setAccessibleName(frameName);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(ui::Px(groups[g].x()), ui::Px(groups[g].y()), ui::Px(groups[g].width()),
                       ui::Px(groups[g].height()));
    SSPanel4[frameIndex[g]] = frame;
    // The pitch spreads the longer column over the group's height, less 120 twips. For example, 7
    // rows in 2400 twips give (2400 − 120) / 7 = 325, raised to 330; 3 rows in 1200 twips give
    // 360.
    const int rows = static_cast<int>(std::max(columns[g][0].size(), columns[g][1].size()));
    const int pitch = std::max(kRowPitchMin, (groups[g].height() - 120) / rows);
    for (int side = 0; side < 2; ++side) {
      // Each label is 900 twips wide and its input starts 930 twips in and is 2400 wide. The left
      // column therefore ends at 120 + 930 + 2400 = 3450, just before the right column starts at
      // 3540.
      const int x = side == 0 ? 120 : 3540;
      for (int r = 0; r < columns[g][side].size(); ++r) {
        const Field& f = columns[g][side][r];
        const int y = 90 + r * pitch;
        auto* label = new QLabel(f.caption, frame);
        label->setObjectName("lbl" + f.name);
        label->setGeometry(ui::Px(x), ui::Px(y), ui::Px(900), ui::Px(300));
        QWidget* input;
        if (f.kind == F::Date || f.kind == F::OptionalDate) {
          // Only OptionalDate fields get the check box that can leave the date unset.
          input = new DatePicker(frame, f.name, f.kind == F::OptionalDate);
        } else {
          rTextBox* t = AddText(frame, f.name);
          if (f.kind == F::Amount) t->SetTextType(ui::kTextAmount);
          if (f.kind == F::Phone) t->SetTextType(ui::kTextPhone);
          input = t;
        }
        label->setBuddy(input);
        input->setGeometry(ui::Px(x + 930), ui::Px(y), ui::Px(2400), ui::Px(300));
        // The inputs are keyed by field name. The text and date lambdas below cast by name, so
        // each name they ask for must have the matching kind in the table; a name absent from it
        // yields null.
        made[f.name] = input;
      }
    }
  }
  auto text = [&](const char* n) { return static_cast<rTextBox*>(made.value(QString::fromUtf8(n))); };
  auto date = [&](const char* n) { return static_cast<DatePicker*>(made.value(QString::fromUtf8(n))); };
  날짜 = date("날짜");
  인수증 = date("인수증");
  입금일 = date("입금일");
  출금일 = date("출금일");
  상차일자 = date("상차일자");
  하차일자 = date("하차일자");
  매출처 = text("매출처");
  매입처 = text("매입처");
  차량번호 = text("차량번호");
  상차지 = text("상차지");
  하차지 = text("하차지");
  차량톤수 = text("차량톤수");
  차종 = text("차종");
  중량 = text("중량");
  길이 = text("길이");
  품목 = text("품목");
  비고 = text("비고");
  차량연락처 = text("차량연락처");
  매출금액 = text("매출금액");
  매입금액 = text("매입금액");
  착불금 = text("착불금");
  수수료 = text("수수료");
  보관료 = text("보관료");
  입력자 = text("입력자");
  입금액 = text("입금액");
  출금액 = text("출금액");
  메모 = text("메모");
  예금주 = text("예금주");
  은행명 = text("은행명");
  계좌번호 = text("계좌번호");
  // Working values of the amount reactions, never shown.
  매출부가세 = AddText(parent, "매출부가세");
  매입부가세 = AddText(parent, "매입부가세");
  for (rTextBox* v : {매출부가세, 매입부가세}) {
    v->SetTextType(ui::kTextAmount);
    v->hide();
  }
  for (rTextBox* t : {매출처, 매입처, 차량번호, 품목}) t->SetAutoMove(1);
  // Korean inputs switch the input method to Hangul.
  const QList<rTextBox*> hangul =
      popup_ ? QList<rTextBox*>{차량톤수, 차종}
             : QList<rTextBox*>{매출처, 매입처, 차량번호, 상차지, 하차지, 차량톤수, 차종, 중량, 길이, 품목, 비고,
                                입력자, 메모, 예금주, 은행명};
  for (rTextBox* t : hangul) t->SetIMEMode(10);

  // Tab order.
  QList<QWidget*> order;
  // The chain links each box's inner edit, because that is what takes the focus. Date pickers
  // enter as themselves, and their focus proxy passes the focus to the date edit.
  auto in = [](rTextBox* t) -> QWidget* { return t->MyText1; };
  if (popup_) {
    order = {날짜, in(매출처), in(매입처), in(차량번호), in(상차지), in(하차지), 인수증, in(차량톤수), in(차종),
             in(중량), in(길이), in(품목), in(비고), in(차량연락처), in(매출금액), in(매입금액), in(착불금),
             in(수수료), in(입력자), in(보관료), 입금일, 출금일, in(입금액), in(출금액), in(메모), in(예금주),
             in(은행명), in(계좌번호), 상차일자, 하차일자};
  } else {
    order = {in(매출처), in(매입처), in(차량번호), in(상차지), in(하차지), in(차량톤수), in(차종), in(중량),
             in(길이), in(품목), in(비고), in(차량연락처), in(매출금액), in(착불금), in(매입금액), in(수수료),
             in(보관료), in(메모), in(은행명), in(입금액), in(출금액), in(예금주), in(계좌번호)};
    // The dates and 입력자 are no tab stops here.
    for (DatePicker* d : {날짜, 인수증, 입금일, 출금일, 상차일자, 하차일자}) {
      // Click focus keeps these inputs reachable by mouse but takes them out of the Tab sequence.
      d->edit()->setFocusPolicy(Qt::ClickFocus);
      if (d->check()) d->check()->setFocusPolicy(Qt::ClickFocus);
    }
    입력자->MyText1->setFocusPolicy(Qt::ClickFocus);
  }
  // Links each entry to the one after it. A list with one entry or none sets nothing.
  for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  // The look-up lists: plain lists that float under their input while it is typed.
  QListWidget** lists[] = {&lst매출처, &lst매입처, &lst차량번호, &lst상차지, &lst하차지, &lst품목};
  const char* listNames[] = {"lst매출처", "lst매입처", "lst차량번호", "lst상차지", "lst하차지", "lst품목"};
  // The lists start hidden and are shown only while a look-up is being typed.
  for (int i = 0; i < 6; ++i) {
    *lists[i] = new QListWidget(parent);
    (*lists[i])->setObjectName(QString::fromUtf8(listNames[i]));
    (*lists[i])->setAccessibleName(QString::fromUtf8(listNames[i]));
    (*lists[i])->hide();
  }
  // The reactions are connected only after every input they refer to exists.
  ConnectReactions();
  ColourBoxes(this);
}

QString DispatchEntryForm::배차추가항목(int item) const { return DispatchItemText(record, item); }

int DispatchEntryForm::배차항목번호(const QString& caption) const {
  return DispatchItemNumber(caption, popup_ ? CaptionSet::Popup : CaptionSet::Screen);
}

// ---- reset, clear, load ----

void DispatchEntryForm::ResetEntryPanel() {
  for (rTextBox* t : {매출처, 매입처, 차량번호, 상차지, 하차지}) t->SetText("");
  인수증->SetValue("");
  for (rTextBox* t : {차량톤수, 차종, 중량, 길이, 품목, 비고, 차량연락처, 매출금액, 매입금액, 착불금, 수수료, 보관료, 입력자})
    t->SetText("");
  입금일->SetValue("");
  출금일->SetValue("");
  for (rTextBox* t : {입금액, 출금액, 메모, 예금주, 은행명, 계좌번호}) t->SetText("");
  상차일자->SetValue("");
  하차일자->SetValue("");
  if (!popup_) {
    // On the day screen the settlement fields follow the right to save in frm거래대금처리, and both VAT
    // flags start switched on.
    const bool settle = HasRight("frm거래대금처리", "저장", true);
    for (QWidget* w : std::initializer_list<QWidget*>{입금일, 출금일, 입금액, 출금액}) w->setEnabled(settle);
    매출부가세사용 = true;
    매입부가세사용 = true;
  }
  // A record's VAT never carries over into the next one.
  SetTextQuiet(매출부가세, "");
  SetTextQuiet(매입부가세, "");
  LoadedReceiptNo = 0;
  LoadedPaymentNo = 0;
  loadedPanel.reset();
  // Only the day screen refills 입력자 with the current user.
  if (!popup_) 입력자->SetText(gUserName);
}

void DispatchEntryForm::ClearEntry() {
  // If txtSel held a key and no fill is running, this clearing reaches LoadRecord. LoadRecord
  // finds the key empty and runs a nested ClearEntry before this call goes on.
  txtSel->setText("");
  ResetEntryPanel();
  // A new record starts without a list left open from the last one.
  for (QListWidget* list : {lst매출처, lst매입처, lst차량번호, lst상차지, lst하차지, lst품목})
    if (list->isVisible()) HideSearchList(list);
  ClearListSelection();
  // The focus is moved only while the screen is shown.
  if (isVisible()) 매출처->MyText1->setFocus();
}

void DispatchEntryForm::ReadRecordFromRow(const db::Recordset& rs) { LoadDispatchRow(rs, record); }

void DispatchEntryForm::ReadRecordFromPanel() { record = PanelRecord(); }

// Dates give their Value, which is empty when unset, and 차량톤수 and 차종 give Text(). Every other box
// gives TextVal().
DispatchRecord DispatchEntryForm::PanelRecord() const {
  DispatchRecord r;
  r.날짜 = 날짜->Value();
  r.인수증 = 인수증->Value();
  r.입금일 = 입금일->Value();
  r.출금일 = 출금일->Value();
  r.상차일자 = 상차일자->Value();
  r.하차일자 = 하차일자->Value();
  r.차량톤수 = 차량톤수->Text();
  r.차종 = 차종->Text();
  const std::pair<QString*, rTextBox*> values[] = {
      {&r.매출처, 매출처}, {&r.매입처, 매입처},   {&r.차량번호, 차량번호}, {&r.상차지, 상차지},
      {&r.하차지, 하차지}, {&r.중량, 중량},       {&r.길이, 길이},         {&r.품목, 품목},
      {&r.비고, 비고},     {&r.차량연락처, 차량연락처}, {&r.매출금액, 매출금액}, {&r.매입금액, 매입금액},
      {&r.착불금, 착불금}, {&r.수수료, 수수료},   {&r.보관료, 보관료},     {&r.입력자, 입력자},
      {&r.입금액, 입금액}, {&r.출금액, 출금액},   {&r.메모, 메모},         {&r.예금주, 예금주},
      {&r.은행명, 은행명}, {&r.계좌번호, 계좌번호}};
  for (const auto& [field, box] : values) *field = box->TextVal();
  return r;
}

namespace {
// The panel fills itself quietly and unpainted; its events and painting come back however the fill ends,
// an error that the rule lets through (trapping switched off) included.
class QuietFill {
 public:
  // The destructor clears noEvents instead of restoring it. LoadRecord returns early while
  // noEvents is set, which keeps two fills from nesting.
  QuietFill(QWidget* panel, bool& noEvents) : panel_(panel), noEvents_(noEvents) {
    noEvents_ = true;
    panel_->setUpdatesEnabled(false);
  }
  ~QuietFill() {
    noEvents_ = false;
    panel_->setUpdatesEnabled(true);
  }
  QuietFill(const QuietFill&) = delete;
  QuietFill& operator=(const QuietFill&) = delete;

 private:
  QWidget* panel_;
  bool& noEvents_;
};
}  // namespace

void DispatchEntryForm::LoadRecord() {
  // This check also stops the setText on txtSel inside a fill from starting a second load.
  if (noEvents) return;
  QuietFill quiet(this, noEvents);
  RunWithErrorRule([&] {
    const QString key = txtSel->text().trimmed();
    if (key.isEmpty()) {
      ClearEntry();
      return;
    }
    db::Recordset rs = gCompanyDb->Query("select * from 배차일보 where 일련번호 = ?", {key});
    // A query with no row means the key has no record; the panel keeps its contents.
    if (rs.IsEOF()) {
      // A key without a record is dropped, so that the next save cannot write the panel over it.
      txtSel->setText("");
      if (!popup_) SetVatFlagsFromPanel();
      return;
    }
    ResetEntryPanel();
    ReadRecordFromRow(rs);
    // These numbers are kept for the next SaveDispatch or DeleteDispatch of this record.
    LoadedReceiptNo = rs["입금일련번호"].toInt64();
    LoadedPaymentNo = rs["출금일련번호"].toInt64();
    const DispatchRecord& r = record;
    // Only non-zero amounts are written, so a zero amount stays as the empty text left by
    // ResetEntryPanel.
    auto amount = [](rTextBox* box, const QString& v) {
      if (dispatch::Amount(v) != 0) box->SetText(v);
    };
    날짜->SetValue(r.날짜);
    매출처->SetText(r.매출처);
    매입처->SetText(r.매입처);
    차량번호->SetText(r.차량번호);
    상차지->SetText(r.상차지);
    하차지->SetText(r.하차지);
    인수증->SetValue(r.인수증);
    차량톤수->SetText(r.차량톤수);
    차종->SetText(r.차종);
    중량->SetText(r.중량);
    길이->SetText(r.길이);
    품목->SetText(r.품목);
    비고->SetText(r.비고);
    차량연락처->SetText(r.차량연락처);
    amount(매출금액, r.매출금액);
    amount(매입금액, r.매입금액);
    amount(착불금, r.착불금);
    amount(수수료, r.수수료);
    입력자->SetText(r.입력자);
    amount(보관료, r.보관료);
    입금일->SetValue(r.입금일);
    출금일->SetValue(r.출금일);
    amount(입금액, r.입금액);
    amount(출금액, r.출금액);
    메모->SetText(r.메모);
    예금주->SetText(r.예금주);
    은행명->SetText(r.은행명);
    계좌번호->SetText(r.계좌번호);
    상차일자->SetValue(r.상차일자);
    하차일자->SetValue(r.하차일자);
    if (!popup_) SetVatFlagsFromPanel();
    // This snapshot is passed to the save as loadedPanel.
    loadedPanel = PanelRecord();
  });
}

namespace {
// A party carries VAT when the number its 부가세사용 begins with is 1; no row leaves the flag alone.
void FlagFrom(const QString& sql, const QString& name, bool& flag) {
  db::Recordset rs = gCompanyDb->Query(sql, {name});
  if (!rs.IsEOF()) flag = text::Val(rs["부가세사용"].text()) == 1;
}
}  // namespace

void DispatchEntryForm::SetVatFlagsFromPanel() {
  FlagFrom("select 부가세사용 from 거래처정보 where 거래처명 = ?", 매출처->TextVal(), 매출부가세사용);
  // The 매입 flag comes from 매입처 when it is given, otherwise from the vehicle, otherwise it stays
  // unchanged.
  if (!매입처->TextVal().isEmpty())
    FlagFrom("select 부가세사용 from 거래처정보 where 거래처명 = ?", 매입처->TextVal(), 매입부가세사용);
  else if (!차량번호->TextVal().isEmpty())
    FlagFrom("select 부가세사용 from 차량정보 where 차량번호 = ?", 차량번호->TextVal(), 매입부가세사용);
  RecomputeVat();
}

// ---- the amount and date reactions ----

void DispatchEntryForm::SetTextQuiet(rTextBox* box, const QString& text) {
  // Restoring the previous value lets this run inside a quiet fill without ending it.
  const bool was = noEvents;
  noEvents = true;
  box->SetText(text);
  noEvents = was;
}

void DispatchEntryForm::FillVat(rTextBox* amount, bool flag, rTextBox* vat) {
  // When the flag is off the VAT box keeps its text; RecomputeVat empties it beforehand.
  if (!flag) return;
  const qint64 v = VatOf(InputAmount(amount));
  // For example, an amount of 50000 gives 5000. An amount of 4 rounds to 0 and leaves the box
  // empty.
  vat->SetText(v == 0 ? QString("") : QString::number(v));
}

void DispatchEntryForm::RecomputeVat() {
  SetTextQuiet(매출부가세, "");
  SetTextQuiet(매입부가세, "");
  // In the record editor the VAT boxes always stay empty.
  if (popup_) return;
  FillVat(매출금액, 매출부가세사용, 매출부가세);
  FillVat(매입금액, 매입부가세사용, 매입부가세);
}

void DispatchEntryForm::FillSettlementAmount(DatePicker* date, rTextBox* amount, rTextBox* vat, rTextBox* target) {
  if (!date->HasDate()) {
    target->SetText("");
    return;
  }
  const qint64 sum = InputAmount(amount) + InputAmount(vat);
  // For example, an amount of 50000 with 5000 VAT writes 55000. A zero sum leaves the target's
  // text as it was.
  if (sum != 0) target->SetText(QString::number(sum));
  // In the record editor a date once set stays with its amount.
  if (popup_) {
    date->setEnabled(false);
    target->setEnabled(false);
  }
}

void DispatchEntryForm::ConnectReactions() {
  날짜->Change = [this] {
    if (noEvents) return;
    // Clearing the key drops the loaded record. The reset leaves 날짜 alone, so the newly chosen
    // date stays.
    txtSel->setText("");
    ResetEntryPanel();
    RecordDateChanged();
  };
  if (!popup_) {
    // Only the day screen has amount-to-VAT reactions.
    매출금액->Change = [this] {
      if (!noEvents) FillVat(매출금액, 매출부가세사용, 매출부가세);
    };
    매입금액->Change = [this] {
      if (!noEvents) FillVat(매입금액, 매입부가세사용, 매입부가세);
    };
  }
  // These reactions need no noEvents test, because a program write through SetValue raises no
  // Change.
  입금일->Change = [this] { FillSettlementAmount(입금일, 매출금액, 매출부가세, 입금액); };
  출금일->Change = [this] { FillSettlementAmount(출금일, 매입금액, 매입부가세, 출금액); };
  인수증->KeyDown = [](int& keyCode) {
    // Only Enter, code 13, is handed to EnterToTab.
    if (keyCode == 13) EnterToTab(keyCode);
  };
  for (Lookup l : {Lookup::매출처, Lookup::매입처, Lookup::차량번호, Lookup::상차지, Lookup::하차지, Lookup::품목})
    ConnectLookup(l);
}

// ---- save, delete ----

void DispatchEntryForm::SaveDispatch() {
  if (!HasRight(kScreenKey, "저장")) return;
  ReadRecordFromPanel();
  // A party of blanks alone would become a client of that name: it is refused like an empty one.
  if (record.매출처.trimmed().isEmpty()) {
    ui::MsgBox("매출처가 입력되지 않았습니다.", ui::vbQuestion);
    매출처->MyText1->setFocus();
    return;
  }
  // An empty 매입처 is allowed; one made only of blanks is refused.
  if (!record.매입처.isEmpty() && record.매입처.trimmed().isEmpty()) {
    ui::MsgBox("매입처에 공백만 입력되었습니다.", ui::vbQuestion);
    매입처->MyText1->setFocus();
    return;
  }
  dispatch::SaveResult saved;
  // The trimmed key is empty for a new record.
  dispatch::SaveInput input{record, txtSel->text().trimmed(), LoadedReceiptNo, LoadedPaymentNo, loadedPanel};
  // The day screen copies the vehicle to the central member vehicles; the record editor does not.
  if (!popup_) {
    input.central = gCentralDb.get();
    input.companyId = gCompanyId;
  }
  // When the rule reports an error, nothing after the save runs, and the panel keeps what was
  // typed.
  if (!RunWithErrorRule([&] {
        if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
        saved = dispatch::SaveDispatchRecord(*gCompanyDb, input, dispatch::SaveContext::Current(), &dispatch::PendingFollowUps());
      }))
    return;
  // The panel keeps what the user typed.
  if (!saved.refusal.isEmpty()) {
    ui::MsgBox(saved.refusal, ui::vbQuestion);
    return;
  }
  dispatch::KeepWritingFollowUps();
  // The record is saved, whatever of its follow-ups is left: the screen goes on as after any save, and
  // the user learns its key and what is not updated yet (the record editor is closed by then).
  RecordSaved(saved);
  if (!saved.unfinished.isEmpty()) ui::MsgBox(dispatch::UnfinishedFollowUpsMessage(saved), ui::vbExclamation);
}

void DispatchEntryForm::DeleteDispatch() {
  if (!HasRight(kScreenKey, "삭제")) return;
  const QString key = txtSel->text().trimmed();
  if (key.isEmpty()) {
    ui::MsgBox("삭제할 자료를 선택하세요.", ui::vbQuestion);
    return;
  }
  // Anything but Yes cancels the delete.
  if (ui::MsgBox("정말로 삭제하시겠습니까?", ui::vbQuestion | ui::vbYesNo) != ui::vbYes) return;
  if (!RunWithErrorRule([&] {
        if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
        dispatch::DeleteDispatchRecord(*gCompanyDb, key, LoadedReceiptNo, LoadedPaymentNo, dispatch::ProvisionalKey());
      }))
    return;
  // This runs only after the delete has gone through without an error.
  RecordDeleted(key);
}
