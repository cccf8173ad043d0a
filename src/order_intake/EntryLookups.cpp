// The entry panel's look-ups and field events: the search lists of the parties, places, goods and the
// vehicle, what a pick brings in (the client's place, goods and VAT, the vehicle's tonnage, body and
// phone), the VAT of the amounts, the intake date, the settlement dates, the day memo and the calendars.
#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <cmath>

#include "clients_vehicles/Clients.h"
#include "clients_vehicles/Vehicles.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "dispatch/DatePicker.h"
#include "freight_entry/pop매출처별품목.h"
#include "order_intake/frm화물오더.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

namespace {

const QColor kMemoFocused(192, 255, 255);
const QColor kMemoResting(255, 255, 213);

// A statement of a pick whose failure is passed over: the pick goes on with its next step.
template <class F>
void PassOver(F&& statement) {
  try {
    statement();
  } catch (const std::exception&) {
  }
}

bool UsesVat(const db::Recordset& rs) { return text::Val(rs["부가세사용"].text()) == 1; }

// Runs a handler on the mouse presses of a widget, or on its focus coming and going.
class EventHook : public QObject {
 public:
  EventHook(QObject* owner, std::function<void(QEvent::Type)> onEvent) : QObject(owner), onEvent_(std::move(onEvent)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::FocusIn || t == QEvent::FocusOut) onEvent_(t);
    return false;
  }

 private:
  std::function<void(QEvent::Type)> onEvent_;
};

void SetBase(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, c);
  w->setPalette(p);
}

}  // namespace

void frm화물오더::BuildEntryLookups() {
  QFrame* panel = SSPanel4[1];
  const struct {
    Lookup lookup;
    QListWidget** list;
    const char* name;
  } lists[] = {{Lookup::매출처, &lst매출처, "lst매출처"}, {Lookup::매입처, &lst매입처, "lst매입처"},
               {Lookup::차량번호, &lst차량번호, "lst차량번호"}, {Lookup::상차지, &lst상차지, "lst상차지"},
               {Lookup::하차지, &lst하차지, "lst하차지"},     {Lookup::품목, &lst품목, "lst품목"}};
  for (const auto& entry : lists) {
    const Lookup l = entry.lookup;
    auto* list = new QListWidget(panel);
    list->setObjectName(QString::fromUtf8(entry.name));
    list->hide();
    // A shown list floats as a window of its own, outside this screen: it goes with the screen.
    connect(this, &QObject::destroyed, list, [list] {
      if (list->isWindow()) delete list;
    });
    *entry.list = list;
    rTextBox* input = InputOf(l);
    input->Change = [this, l] { LookupChange(l); };
    input->KeyDown = [this, l](int& keyCode, int&) { LookupKeyDown(l, keyCode); };
    input->LostFocus = [this, l] { LookupLostFocus(l); };
    ConnectSearchListMouse(list, this, [this, l] {
      int enter = 13;
      LookupKeyDown(l, enter);
    });
  }
  매출금액->Change = [this] { AmountChange(true); };
  매입금액->Change = [this] { AmountChange(false); };
  for (rComboBox* c : {차량톤수, 차종}) c->LostFocus = [c] { c->closePanel(); };

  // Kept off screen like the rest of the settlement fields; their handlers stand all the same.
  auto hidden = [this](const QString& name) {
    auto* t = new rTextBox(backPanel);
    t->setObjectName(name);
    t->SetTextType(ui::kTextAmount);
    t->hide();
    return t;
  };
  매출부가세 = hidden("매출부가세");
  매입부가세 = hidden("매입부가세");
  auto* settlement = new QFrame(backPanel);
  settlement->setObjectName("SSPanel4(3)");
  settlement->hide();
  SSPanel4[3] = settlement;
  인수증 = new DatePicker(settlement, "인수증", false);
  입금일 = new DatePicker(settlement, "입금일", true);
  출금일 = new DatePicker(settlement, "출금일", true);
  입금액 = new rTextBox(settlement);
  출금액 = new rTextBox(settlement);
  예금주 = new rTextBox(settlement);
  for (auto [box, name] : {std::pair{입금액, "입금액"}, {출금액, "출금액"}, {예금주, "예금주"}}) box->setObjectName(name);
  입금액->SetTextType(ui::kTextAmount);
  출금액->SetTextType(ui::kTextAmount);
  인수증->KeyDown = [](int& keyCode) { EnterToTab(keyCode); };
  입금일->Change = [this] { SettlementDateChange(true); };
  출금일->Change = [this] { SettlementDateChange(false); };
  날짜->Change = [this] { IntakeDateChange(); };

  SetBase(하루메모, kMemoResting);
  하루메모->installEventFilter(new EventHook(this, [this](QEvent::Type t) {
    if (t != QEvent::MouseButtonPress) SetBase(하루메모, t == QEvent::FocusIn ? kMemoFocused : kMemoResting);
  }));

  QCalendarWidget** calendars[] = {&EdayCal, &EdayCal1, &EdayCal2};
  for (int i = 0; i < 3; ++i) {
    auto* cal = new QCalendarWidget(backPanel);
    cal->setObjectName(i == 0 ? QString("EdayCal") : QString("EdayCal%1").arg(i));
    cal->move(ui::Px(4500), ui::Px(i == 0 ? 1535 : 2850));
    cal->hide();
    connect(cal, &QCalendarWidget::clicked, this, [this, i] { CalendarDateClick(i); });
    *calendars[i] = cal;
  }
  // A click on the background or on a panel puts the calendars away.
  for (QWidget* w : {static_cast<QWidget*>(backPanel), static_cast<QWidget*>(SSPanel4[1]), static_cast<QWidget*>(SSPanel4[2])})
    w->installEventFilter(new EventHook(this, [this](QEvent::Type t) {
      if (t == QEvent::MouseButtonPress) HideCalendars();
    }));
}

void frm화물오더::LookupChange(Lookup l) {
  if (fillingEntry) return;
  rTextBox* input = InputOf(l);
  QString v = input->TextVal();
  // The party paid is either a forwarder or a vehicle: typing one empties the other.
  if (l == Lookup::매입처 && !v.isEmpty()) 차량번호->SetText("");
  if (l == Lookup::차량번호 && !v.isEmpty()) 매입처->SetText("");
  const QString contains = "%" + db::LikeEscape(v) + "%";
  QString sql;
  switch (l) {
    case Lookup::매출처:
      sql = "select 거래처명 as vName from 거래처정보 where 거래처명 like ? ESCAPE '\\' order by 거래처명";
      break;
    case Lookup::매입처:
      sql = "select 거래처명 as vName from 거래처정보 where 거래처명 like ? ESCAPE '\\' and 거래처구분 = 1 "
            "order by 거래처명";
      break;
    case Lookup::차량번호:
      sql = "select 차량번호 as vName from 차량정보 where 차량번호 like ? ESCAPE '\\' order by 차량번호";
      break;
    case Lookup::상차지:
    case Lookup::하차지:
    case Lookup::품목: {
      const short kind = l == Lookup::상차지   ? freight::kLoadingPlaceName
                         : l == Lookup::하차지 ? freight::kUnloadingPlaceName
                                               : freight::kGoodsName;
      freight::ShowGoodsNameList(input, v, kind, ListOf(l));
      return;
    }
  }
  const QPoint at = SSPanel4[1]->mapTo(window(), QPoint(0, 0));
  ShowSearchList(v, input, ListOf(l), ui::Twips(at.x()), ui::Twips(at.y() + input->height()),
                 ui::Twips(input->width()), sql, {contains});
  if (l == Lookup::매출처) LookupRate();
}

void frm화물오더::LookupKeyDown(Lookup l, int& keyCode) {
  QListWidget* list = ListOf(l);
  // The keys belong to the field's own list while it shows.
  if (gSearchListShown && list->isVisible()) {
    if (SearchListWalk(list, keyCode)) return;
    switch (keyCode) {
      case 13:
        if (l == Lookup::매출처 || l == Lookup::매입처)
          PickParty(l, keyCode);
        else if (l == Lookup::차량번호)
          PickVehicle(keyCode);
        else
          PickPlace(l, keyCode);
        return;
      case 27:
        HideSearchList(list);
        return;
      default:
        return;
    }
  }
  if (keyCode != 13) return;
  // A named 매입처 goes straight on to the loading place, past the vehicle.
  if (l == Lookup::매입처 && !매입처->TextVal().isEmpty()) {
    keyCode = 0;
    상차지->MyText1->setFocus();
    return;
  }
  EnterToTab(keyCode);
}

void frm화물오더::PickParty(Lookup l, int& keyCode) {
  rTextBox* input = InputOf(l);
  QListWidget* list = ListOf(l);
  PassOver([&] {
    const int row = list->currentRow() >= 0 ? list->currentRow() : (list->count() > 0 ? 0 : -1);
    input->SetText(row >= 0 ? list->item(row)->text() : QString());
  });
  LookupRate();
  HideSearchList(list);
  const QString name = input->TextVal();
  if (l == Lookup::매출처) {
    if (!name.isEmpty() && gCompanyDb) {
      PassOver([&] {
        db::Recordset rs = clients::ReadClient(*gCompanyDb, name);
        if (rs.IsEOF()) return;
        // The client's usual place and goods come in quietly: their lists are not opened for them.
        fillingEntry = true;
        상차지->SetText(rs["상차지"].text());
        품목->SetText(rs["품목"].text());
        fillingEntry = false;
        salesVat = UsesVat(rs);
      });
      fillingEntry = false;
    }
    EnterToTab(keyCode);
    return;
  }
  if (!name.isEmpty() && gCompanyDb) {
    PassOver([&] {
      db::Recordset rs = vehicles::ReadVehicle(*gCompanyDb, name);
      if (rs.IsEOF()) return;
      // Written quietly, or the vehicle's own change would empty the party just taken.
      fillingEntry = true;
      차량번호->SetText(rs["차량번호"].text());
      fillingEntry = false;
    });
    fillingEntry = false;
    PassOver([&] {
      db::Recordset rs = clients::ReadClient(*gCompanyDb, name);
      if (!rs.IsEOF()) purchaseVat = UsesVat(rs);
    });
  }
  keyCode = 0;
  상차지->MyText1->setFocus();
}

void frm화물오더::PickPlace(Lookup l, int& keyCode) {
  QListWidget* list = ListOf(l);
  PassOver([&] {
    if (list->currentRow() >= 0) InputOf(l)->SetText(list->currentItem()->text());
  });
  HideSearchList(list);
  EnterToTab(keyCode);
}

void frm화물오더::PickVehicle(int& keyCode) {
  QListWidget* list = lst차량번호;
  PassOver([&] {
    if (list->currentRow() >= 0) {
      차량번호->SetText(list->currentItem()->text());
      return;
    }
    fillingEntry = true;
    if (list->count() > 0) {
      차량번호->SetText(list->item(0)->text());
    } else {
      비고->SetText(차량번호->Text());
      차량번호->SetText("");
    }
    fillingEntry = false;
  });
  fillingEntry = false;
  const QString number = 차량번호->TextVal();
  if (!number.isEmpty() && gCompanyDb) {
    PassOver([&] {
      db::Recordset rs = vehicles::ReadVehicle(*gCompanyDb, number);
      비고->SetText(number);
      if (rs.IsEOF()) {
        // An unregistered number: nothing of a vehicle to bring in, and the VAT flag stays.
        차량톤수->SetText("");
        차종->SetText("");
        차량연락처->SetText("");
        return;
      }
      purchaseVat = UsesVat(rs);
      차량톤수->SetText(rs["톤수"].text());
      차종->SetText(rs["차종"].text());
      차량연락처->SetText(rs["전화번호"].text());
    });
  }
  HideSearchList(list);
  EnterToTab(keyCode);
}

void frm화물오더::LookupLostFocus(Lookup l) {
  HideSearchList(ListOf(l));
  if (!gCompanyDb) return;
  rTextBox* input = InputOf(l);
  const QString v = input->TextVal();
  switch (l) {
    case Lookup::매출처:
    case Lookup::매입처:
      // Only a registered client stays as a party.
      fillingEntry = true;
      PassOver([&] {
        if (!clients::ClientExists(*gCompanyDb, v)) input->SetText("");
      });
      fillingEntry = false;
      break;
    case Lookup::차량번호:
      // A number that is no registered vehicle is kept as the trip's vehicle number only. An empty one
      // leaves that number alone.
      if (v.isEmpty()) break;
      fillingEntry = true;
      PassOver([&] {
        if (vehicles::VehicleExists(*gCompanyDb, v)) return;
        비고->SetText(차량번호->Text());
        차량번호->SetText("");
      });
      fillingEntry = false;
      break;
    default:
      break;
  }
}

void frm화물오더::HandleEnterKey(int& keyCode) { EnterToTab(keyCode); }

void frm화물오더::IntakeDateChange() {
  if (fillingEntry) return;
  RefreshIntakeList();
}

void frm화물오더::AmountChange(bool sales) {
  if (fillingEntry || !(sales ? salesVat : purchaseVat)) return;
  const double amount = text::Val((sales ? 매출금액 : 매입금액)->TextVal());
  const qint64 vat = static_cast<qint64>(std::trunc(amount / 10 + 0.5));
  (sales ? 매출부가세 : 매입부가세)->SetText(vat == 0 ? QString() : QString::number(vat));
}

void frm화물오더::SettlementDateChange(bool deposit) {
  DatePicker* date = deposit ? 입금일 : 출금일;
  rTextBox* amount = deposit ? 입금액 : 출금액;
  if (!date->HasDate()) {
    // Without a date the amount is free again.
    amount->SetText("");
    amount->SetLocked(false);
    return;
  }
  const double sum = deposit ? text::Val(매출금액->TextVal()) + text::Val(매출부가세->TextVal())
                             : text::Val(매입금액->TextVal()) + text::Val(매입부가세->TextVal());
  if (sum != 0) amount->SetText(QString::number(static_cast<qint64>(sum)));
  // The amount follows the date; the date itself stays open so that it can be taken back.
  amount->SetLocked(true);
}

namespace {

void Toggle(QCalendarWidget* cal, DatePicker* source) {
  if (cal->isVisible()) {
    cal->hide();
    return;
  }
  cal->setSelectedDate(source->Date());
  cal->show();
  cal->raise();
}

}  // namespace

// The calendars serve the intake date and the requested loading and unloading dates.
void frm화물오더::ToggleCalendar() { Toggle(EdayCal, 날짜); }
void frm화물오더::ToggleCalendar1() { Toggle(EdayCal1, 상차희망일); }
void frm화물오더::ToggleCalendar2() { Toggle(EdayCal2, 하차희망일); }

void frm화물오더::CalendarDateClick(int index) {
  QCalendarWidget* cal = index == 0 ? EdayCal : index == 1 ? EdayCal1 : EdayCal2;
  DatePicker* target = index == 0 ? 날짜 : index == 1 ? 상차희망일 : 하차희망일;
  cal->hide();
  target->SetValue(text::DateText(cal->selectedDate()));
  if (index != 0) return;
  ClearEntry();
  LoadDayList();
}

void frm화물오더::HideCalendars() {
  for (QCalendarWidget* cal : {EdayCal, EdayCal1, EdayCal2})
    if (cal->isVisible()) cal->hide();
}
