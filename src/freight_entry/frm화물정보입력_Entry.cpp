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

// Each combo and date below is filled inside Rule. The loading date starts today and the unloading
// date a day later. 하차기준 starts at index 1, the second of its two captions. The province list is
// then left with nothing chosen.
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
    // Each province is stored with its list position as item data, so the first province carries
    // 0.
    for (int i = 0; i < provinces.size(); ++i) regions->권역->AddItem(provinces[i], i);
    regions->권역->SetListIndex(-1);
  });
}

void frm화물정보입력::FillHourList(int which) {
  // A `which` of 1 picks the loading hour list; any other value picks the unloading one.
  QComboBox* c = which == 1 ? 상차시각 : 하차시각;
  c->clear();
  // The blank item comes first, so index 1 is "00:00" and h = 7 gives "07:00" at index 8, giving
  // 25 items in all.
  c->addItem(QStringLiteral(" "));
  for (int h = 0; h < 24; ++h) c->addItem(QString("%1:00").arg(h, 2, 10, QChar('0')));
  c->setCurrentIndex(1);
}

void frm화물정보입력::SetArrivalOptions() {
  // An empty unloading date is passed as a null QDate.
  const int option = freight::ArrivalOption(상차희망일->Value(), 하차희망일->HasDate() ? 하차희망일->Value() : QDate());
  // Only the option numbered `option` is set on. A value outside 0..2 leaves all three off.
  for (int i = 0; i < 3; ++i) 당착구분->SetValue(i, i == option);
}

void frm화물정보입력::ArrivalOptionClicked(int i) {
  if (loading_) return;
  const QDate loading = 상차희망일->Value();
  // Option i puts unloading i days after loading: i = 2 gives the loading date plus two. An index
  // outside 0..2 only moves focus and recomposes.
  if (i >= 0 && i <= 2) 하차희망일->SetValue(loading.addDays(i));
  상차지->setFocus();
  ComposeCargoSummary();
}

void frm화물정보입력::신규(bool keepEntry, bool noFocus) {
  // The shared entry is cleared before the defaults are shown. The arrival options are then read
  // from the reset dates, and the summary is composed last, so it reflects them.
  ClearSharedEntry(keepEntry);
  ShowEntryDefaults();
  거래처명->SetText(gCompanyName);
  SetArrivalOptions();
  ComposeCargoSummary();
  sp->ClearSelection();
  sp1->ClearSelection();
  if (!noFocus && isVisible()) 상차지->setFocus();
}

void frm화물정보입력::WireEntryEvents() {
  // The arrival options are recomputed whenever the shared entry handler calls back.
  WireSharedEntryEvents([this] { SetArrivalOptions(); });
  하차기준->setEditable(false);
  당착구분->Click = [this](int i) { ArrivalOptionClicked(i); };
  freight::WireGroupHighlight(톤수배열, {SSPanel8});
  // The status boxes pass their focus on to txtFocus, so they cannot be typed into.
  for (rTextBox* b : 상태판) b->GotFocus = [this] { txtFocus->setFocus(); };
  // Emptying a place field by hand empties its province.
  for (auto [field, province] : {std::pair{상차지, 상차권역}, std::pair{하차지, 하차권역}}) {
    field->SetIMEMode(10);
    // textEdited fires only for the user's edits, not for SetText. Loading an order therefore
    // keeps its province.
    connect(field->MyText1, &QLineEdit::textEdited, this, [field = field, province = province] {
      if (field->TextVal().isEmpty()) province->SetText(QString());
    });
  }
  for (rTextBox* b : {메모, 거래처명, 입력자, 연락처}) b->SetIMEMode(10);
}
