// The entry panel of the broker's order entry screen: its lists, the arrival rule, the field reactions,
// a new order and the summary line.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "controls/OptionArray.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/RegionPicker.h"
#include "freight_entry/frm화물정보입력.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

namespace {
const QColor kSilver(192, 192, 192);
}  // namespace

void frm화물정보입력::FillEntryLists() {
  Rule([this] {
    freight::FillHourList(상차시각, true);
    freight::FillMinuteList(상차분);
    freight::FillHourList(하차시각, true);
    freight::FillMinuteList(하차분);
    const QDate today = sys::Today();
    상차희망일->SetValue(today);
    하차희망일->SetValue(today.addDays(1));
    하차기준->addItems({QStringLiteral("당일착"), QStringLiteral("내일착")});
    하차기준->setCurrentIndex(1);
    하차희망일->SetValue(상차희망일->Value().addDays(1));
    const QStringList& provinces = freight::ProvinceList();
    for (int i = 0; i < provinces.size(); ++i) regions->권역->AddItem(provinces[i], i);
    regions->권역->SetListIndex(-1);
  });
}

void frm화물정보입력::FillHourList(int which) {
  QComboBox* c = which == 1 ? 상차시각 : 하차시각;
  c->clear();
  c->addItem(QStringLiteral(" "));
  for (int h = 0; h < 24; ++h) c->addItem(QString("%1:00").arg(h, 2, 10, QChar('0')));
  c->setCurrentIndex(1);
}

void frm화물정보입력::cTimeSet(QComboBox* combo, const QString& time) {
  const int position = freight::HalfHourPosition(time);
  if (combo && position >= 0 && position < combo->count()) combo->setCurrentIndex(position);
}

void frm화물정보입력::SetArrivalOptions() {
  const int option = freight::ArrivalOption(상차희망일->Value(), 하차희망일->HasDate() ? 하차희망일->Value() : QDate());
  for (int i = 0; i < 3; ++i) 당착구분->SetValue(i, i == option);
}

void frm화물정보입력::ArrivalOptionClicked(int i) {
  if (orderLoading_) return;
  const QDate loading = 상차희망일->Value();
  if (i >= 0 && i <= 2) 하차희망일->SetValue(loading.addDays(i));
  상차지->setFocus();
  ComposeCargoSummary();
}

void frm화물정보입력::ComposeCargoSummary() {
  freight::CargoSummaryInput in{상차희망일->ShownDate(), 상차시각->currentText(), 상차분->currentText(), {},
                                하차희망일->ShownDate(), 하차시각->currentText(), 하차분->currentText()};
  for (int i = 0; i < 상하차배열->Count(); ++i)
    if (상하차배열->Value(i)) in.handling << (*상하차배열)[i]->text();
  화물정보1->SetText(freight::CargoSummary(in));
}

void frm화물정보입력::신규(bool keepEntry, bool noFocus) {
  for (QComboBox* c : {상차시각, 상차분, 하차시각, 하차분}) freight::SelectText(c, "00");
  일련번호->clear();
  상차희망일->SetValue(sys::Today());
  if (!keepEntry) {
    상차지->SetText(QString());
    하차지->SetText(QString());
    당착구분->ClearAll();
    적재구분->SetValue(0, true);
    결제구분->SetValue(0, true);
    for (rTextBox* b : {화물정보1, 후불, 수수료}) b->SetText(QString());
  }
  메모->SetText(freight::kMemoHint);
  메모->SetForeColor(kSilver);
  거래처명->SetText(gCompanyName);
  연락처->SetText(gUserPhone);
  입력자->SetText(gUserName);
  SetArrivalOptions();
  ComposeCargoSummary();
  sp->ClearSelection();
  sp1->ClearSelection();
  if (!noFocus && isVisible()) 상차지->setFocus();
}

void frm화물정보입력::WireEntryEvents() {
  for (QComboBox* c : {상차시각, 상차분, 하차시각, 하차분}) {
    c->setEditable(true);
    connect(c, &QComboBox::activated, this, [this] { ComposeCargoSummary(); });
  }
  하차기준->setEditable(false);
  상차희망일->Change = [this] { ComposeCargoSummary(); };
  하차희망일->Change = [this] {
    SetArrivalOptions();
    ComposeCargoSummary();
  };
  for (ui::DTPicker* d : {상차희망일, 하차희망일}) {
    // The editing position moves on from the year to the day.
    d->GotFocus = [d] { d->edit()->setSelectedSection(QDateTimeEdit::DaySection); };
    d->KeyDown = [](int& keyCode, int) { EnterToTab(keyCode); };
  }
  당착구분->Click = [this](int i) { ArrivalOptionClicked(i); };
  connect(하차기준, &QComboBox::activated, this, [this](int i) {
    if (i == 1) 하차희망일->SetValue(상차희망일->Value().addDays(1));
    else if (i == 0) 하차희망일->SetValue(상차희망일->Value());
  });
  // The option groups light up while they hold the focus.
  freight::WireGroupHighlight(톤수배열, {SSPanel8});
  freight::WireGroupHighlight(차종배열, {SSPanel10});
  freight::WireGroupHighlight(상하차배열, {SSPanel11});
  for (OptionArray* a : {톤수배열, 차종배열, 적재구분})
    a->KeyDown = [](int, int& keyCode, int) { EnterToTab(keyCode); };
  상하차배열->KeyDown = [this](int, int& keyCode, int) {
    if (keyCode == 13) {
      keyCode = 0;
      메모->setFocus();
    }
  };
  상하차배열->Click = [this](int) { ComposeCargoSummary(); };
  freight::WireFeeDecidesPayment(수수료, 결제구분);
  freight::WireMemoPlaceholder(메모);
  화물정보1->GotFocus = [this] { 화물정보1->SetSelStart(화물정보1->Text().size()); };
  for (rTextBox* b : 상태판) b->GotFocus = [this] { txtFocus->setFocus(); };
  // Enter in a place field searches the regions; emptying it by hand empties its province.
  for (auto [field, province] : {std::pair{상차지, 상차권역}, std::pair{하차지, 하차권역}}) {
    field->SetIMEMode(10);
    field->GotFocus = [field = field] { field->SetIMEMode(10); };
    field->KeyDown = [this, field = field](int& keyCode, int&) {
      if (keyCode != 13 || field->TextVal().isEmpty()) return;
      keyCode = 0;
      regions->지역검색대상 = field == 상차지 ? QStringLiteral("상차지") : QStringLiteral("하차지");
      Rule([this, field] { regions->SearchRegions(field); });
    };
    connect(field->MyText1, &QLineEdit::textEdited, this, [field = field, province = province] {
      if (field->TextVal().isEmpty()) province->SetText(QString());
    });
  }
  for (rTextBox* b : {메모, 거래처명, 입력자, 연락처}) b->SetIMEMode(10);
}
