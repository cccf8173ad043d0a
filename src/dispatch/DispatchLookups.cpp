// The search-as-you-type lists of the entry panel: clients, vehicles, places and goods.
#include <QFrame>
#include <QListWidget>

#include "dispatch/DispatchEntryForm.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

namespace {

// The typed text goes between two wildcards after db::LikeEscape, to match the ESCAPE '\\' clause
// below. With empty text the pattern is "%%", which matches every non-NULL name.
QString Contains(const QString& v) { return "%" + db::LikeEscape(v) + "%"; }

// A look-up whose failure is passed over: the confirmation goes on with its next step.
db::Recordset RowOrNothing(const QString& sql, const QString& value, bool* failed = nullptr) {
  // With no company connection, or when the query throws, the failure flag is set and an empty
  // recordset comes back. A query that succeeds leaves the flag untouched, even when it returns no
  // rows.
  try {
    if (gCompanyDb) return gCompanyDb->Query(sql, {value});
  } catch (const std::exception&) {
  }
  if (failed) *failed = true;
  return {};
}

}  // namespace

void DispatchEntryForm::ConnectLookup(Lookup l) {
  rTextBox* input = InputOf(l);
  QListWidget* list = ListOf(l);
  // The day screen's amount handlers are set already; the look-up inputs have none of their own.
  input->Change = [this, l] { LookupChange(l); };
  input->KeyDown = [this, l](int& keyCode, int&) { LookupKeyDown(l, keyCode); };
  // Leaving the input hides its list.
  input->LostFocus = [this, l] { HideSearchList(ListOf(l)); };
  // Only the day screen's client and vehicle inputs open their full list on a click. The other
  // look-ups have no MouseDown handler.
  const bool party = l == Lookup::매출처 || l == Lookup::매입처 || l == Lookup::차량번호;
  if (!IsPopup() && party)
    input->MouseDown = [this, l](int& button, int&, float&, float&) { LookupMouseDown(l, button); };
  // A pick with the mouse runs the same path as Enter, through a local key code that nothing reads
  // afterwards.
  ConnectSearchListMouse(list, this, [this, l] {
    int enter = 13;
    LookupKeyDown(l, enter);
  });
}

void DispatchEntryForm::ShowList(Lookup l, QString text, bool fullList) {
  rTextBox* input = InputOf(l);
  QWidget* group = input->parentWidget();
  // The list goes at the group's origin in window coordinates, lowered by the input's height and
  // as wide as the input.
  const QPoint at = group->mapTo(window(), QPoint(0, 0));
  const QString v = input->TextVal();
  QString sql;
  QVariantList params;
  const bool popup = IsPopup();
  switch (l) {
    case Lookup::매출처:
    case Lookup::매입처: {
      // The day screen offers only forwarders as the purchase party.
      const QString forwarders = (l == Lookup::매입처 && !popup) ? " and 거래처구분 = 1" : "";
      // Only the client and vehicle look-ups honour fullList. Places and goods always filter by
      // the typed text.
      if (fullList) {
        sql = "select 거래처명 as vName from 거래처정보 where 1=1" + forwarders + " order by 거래처명";
      } else {
        sql = "select 거래처명 as vName from 거래처정보 where 거래처명 like ? ESCAPE '\\'" + forwarders +
              " order by 거래처명";
        params << Contains(v);
      }
      break;
    }
    case Lookup::차량번호:
      if (fullList) {
        sql = "select 차량번호 as vName from 차량정보 order by 차량번호";
      } else {
        sql = "select 차량번호 as vName from 차량정보 where 차량번호 like ? ESCAPE '\\' order by 차량번호";
        params << Contains(v);
      }
      break;
    case Lookup::상차지:
    case Lookup::하차지:
    case Lookup::품목: {
      // The names the save registers are in 명칭.
      const int kind = l == Lookup::상차지 ? 1 : l == Lookup::하차지 ? 2 : 3;
      sql = "select 명칭 as vName from 발지착지품목 where 구분 = ? and 명칭 like ? ESCAPE '\\' order by 명칭";
      params << kind << Contains(v);
      break;
    }
  }
  ShowSearchList(text, input, ListOf(l), ui::Twips(at.x()), ui::Twips(at.y() + input->height()),
                 ui::Twips(input->width()), sql, params);
}

void DispatchEntryForm::LookupChange(Lookup l) {
  // noEvents is set while code writes an input, so that write opens no list and clears nothing.
  if (noEvents) return;
  const QString v = InputOf(l)->TextVal();
  const bool popup = IsPopup();
  switch (l) {
    case Lookup::매출처:
      if (!v.isEmpty() || popup) ShowList(l, v, false);
      break;
    case Lookup::매입처:
      // The purchase party and the vehicle exclude each other: typing in one empties the other.
      if (!v.isEmpty()) 차량번호->SetText("");
      if (!v.isEmpty() || popup) ShowList(l, v, false);
      break;
    case Lookup::차량번호:
      if (!v.isEmpty()) {
        매입처->SetText("");
        ShowList(l, v, false);
      } else if (popup) {
        ShowList(l, v, false);
      } else {
        // On the day screen, emptying the vehicle also empties the note and the vehicle contact.
        비고->SetText("");
        차량연락처->SetText("");
      }
      break;
    default:
      ShowList(l, v, false);
  }
}

void DispatchEntryForm::LookupMouseDown(Lookup l, int button) {
  // Only the left button (1) on an empty input opens the full list.
  if (button != 1 || noEvents || !InputOf(l)->TextVal().isEmpty()) return;
  ShowList(l, "ALLCOMP", true);
}

bool DispatchEntryForm::ListOpen(Lookup l) const {
  const bool party = l == Lookup::매출처 || l == Lookup::매입처 || l == Lookup::차량번호;
  // The day screen's client and vehicle lists report their own visibility. Every other case uses
  // the shared gSearchListShown.
  if (!IsPopup() && party) return ListOf(l)->isVisible();
  return gSearchListShown;
}

void DispatchEntryForm::LookupKeyDown(Lookup l, int& keyCode) {
  QListWidget* list = ListOf(l);
  if (ListOpen(l)) {
    // SearchListWalk takes the keys that move through the list. When it handles one, Enter and Esc
    // are not checked.
    if (SearchListWalk(list, keyCode)) return;
    switch (keyCode) {
      case 13:
        Confirm(l, keyCode);
        break;
      case 27:
        HideSearchList(list);
        break;
      default:
        break;
    }
    return;
  }
  // With no list open, only Enter acts.
  if (keyCode != 13) return;
  const QString v = InputOf(l)->TextVal();
  if (!IsPopup() && l == Lookup::매입처 && !v.isEmpty()) {
    상차지->MyText1->setFocus();
    // Zeroing the key code stops Enter from moving on after focus has jumped to the loading place.
    keyCode = 0;
    return;
  }
  // The note takes the vehicle number's last four characters, e.g. "12가3456" gives "3456".
  if (!IsPopup() && l == Lookup::차량번호 && !v.isEmpty()) 비고->SetText(차량번호->Text().right(4));
  EnterToTab(keyCode);
}

void DispatchEntryForm::Confirm(Lookup l, int& keyCode) {
  rTextBox* input = InputOf(l);
  QListWidget* list = ListOf(l);
  const bool popup = IsPopup();
  const bool party = l == Lookup::매출처 || l == Lookup::매입처 || l == Lookup::차량번호;
  // A highlighted row wins. Otherwise the day screen's client and vehicle look-ups take the first
  // row shown.
  if (list->currentRow() >= 0) {
    input->SetText(list->currentItem()->text());
  } else if (!popup && party && list->count() > 0) {
    // The vehicle's first row is taken without a new look-up of its list.
    if (l == Lookup::차량번호) noEvents = true;
    input->SetText(list->item(0)->text());
    if (l == Lookup::차량번호) noEvents = false;
  }
  const QString v = input->TextVal();
  // The VAT flag is on only when 부가세사용 reads as exactly 1.
  auto flagOf = [](const db::Recordset& rs) { return text::Val(rs["부가세사용"].text()) == 1; };
  switch (l) {
    case Lookup::차량번호:
      if (!popup && !v.isEmpty()) {
        bool failed = false;
        db::Recordset rs = RowOrNothing("select * from 차량정보 where 차량번호 = ?", v, &failed);
        // A failed look-up turns the purchase VAT flag on. A vehicle that is not found leaves the
        // flag as it was.
        if (failed) 매입부가세사용 = true;
        비고->SetText(차량번호->Text().right(4));
        if (!rs.IsEOF()) {
          매입부가세사용 = flagOf(rs);
          차량톤수->SetText(rs["톤수"].text());
          차종->SetText(rs["차종"].text());
          차량연락처->SetText(rs["전화번호"].text());
          예금주->SetText(rs["은행명"].text());
          계좌번호->SetText(rs["계좌번호"].text());
        }
      }
      HideSearchList(list);
      EnterToTab(keyCode);
      break;
    case Lookup::매출처:
      HideSearchList(list);
      if (!v.isEmpty()) {
        bool failed = false;
        db::Recordset rs = RowOrNothing("select * from 거래처정보 where 거래처명 = ?", v, &failed);
        // The popup never changes 매출부가세사용.
        if (failed && !popup) 매출부가세사용 = true;
        if (!rs.IsEOF()) {
          상차지->SetText(rs["상차지"].text());
          품목->SetText(rs["품목"].text());
          if (!popup) 매출부가세사용 = flagOf(rs);
        }
      }
      EnterToTab(keyCode);
      break;
    case Lookup::매입처:
      HideSearchList(list);
      if (!v.isEmpty()) {
        db::Recordset vehicle = RowOrNothing("select * from 차량정보 where 차량번호 = ?", v);
        // A purchase party typed as a known vehicle number is copied into the vehicle input.
        if (!vehicle.IsEOF() && !vehicle["차량번호"].isNull()) 차량번호->SetText(vehicle["차량번호"].text());
        if (!popup) {
          bool failed = false;
          db::Recordset client = RowOrNothing("select * from 거래처정보 where 거래처명 = ?", 매입처->TextVal(), &failed);
          if (failed) 매입부가세사용 = true;
          if (!client.IsEOF()) 매입부가세사용 = flagOf(client);
        }
      }
      if (popup) {
        EnterToTab(keyCode);
      } else {
        // Unlike the popup, the day screen goes straight to the loading place and swallows the
        // Enter.
        상차지->MyText1->setFocus();
        keyCode = 0;
      }
      break;
    default:
      HideSearchList(list);
      EnterToTab(keyCode);
  }
}
