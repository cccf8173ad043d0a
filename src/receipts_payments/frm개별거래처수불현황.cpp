/*
 * Builds a one-client status screen on OlderStatusScreen: a name box with a drop-down search list
 * over codecomp, a phone box filled on a pick, and a search that writes the balance brought
 * forward and then each period line with a running balance. Typing in the name box runs
 * SearchNames, which shows or hides lstCode. Enter or a mouse press in the list goes through the
 * box's KeyDown to Pick, which sets the name and phone and closes the list. Search reads through
 * older::BroughtForward and older::PeriodLines over gCompanyDb and finishes with Totals.
 */
#include "receipts_payments/frm개별거래처수불현황.h"

#include <QLabel>

#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "receipts_payments/OlderBooks.h"
#include "receipts_payments/ReportFrame.h"
#include "shell/Helpers.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

// The eight headings are in the order Search writes its columns: date, kind, text, the four money
// columns, and the running balance in column 8.
frm개별거래처수불현황::frm개별거래처수불현황()
    : OlderStatusScreen({"frm개별거래처수불현황", QStringLiteral("개별거래처 수불현황"),
                         {"날짜", "구분", "적요", "매출", "수금", "매입", "지불", "잔액"},
                         {11.25, 6.5, 37.6, 11.75, 11.75, 11.75, 11.75, 11.75}, 3, 4}) {
  auto* nameLabel = new QLabel("거래처", SSPanel2);
  nameLabel->setObjectName("MyLabel1(1)");
  nameLabel->setGeometry(ui::Px(90), ui::Px(660), ui::Px(700), ui::Px(390));
  compname = new ui::MyText(SSPanel2);
  compname->setObjectName("compname");
  compname->setAccessibleName("compname");
  compname->setGeometry(ui::Px(850), ui::Px(660), ui::Px(2500), ui::Px(390));
  compname->SetIMEMode(10);
  auto* telLabel = new QLabel("연락처", SSPanel2);
  telLabel->setObjectName("MyLabel1(5)");
  telLabel->setGeometry(ui::Px(3500), ui::Px(660), ui::Px(700), ui::Px(390));
  txtTel = new ui::MyText(SSPanel2);
  txtTel->setObjectName("txtTel");
  txtTel->setGeometry(ui::Px(4250), ui::Px(660), ui::Px(1800), ui::Px(390));
  lstCode = new QListWidget(this);
  lstCode->setObjectName("lstCode");
  lstCode->hide();
  // Every edit reruns the name search, so the list follows what is typed.
  compname->Change = [this] { SearchNames(); };
  compname->KeyDown = [this](int& keyCode, int&) {
    // While no search list is shown, keys pass through untouched.
    if (!gSearchListShown) return;
    const bool enter = keyCode == 13;
    SearchListKeyDown(lstCode, keyCode, [this](const QString& name) { Pick(name); });
    // Only Enter goes on: the whole name is selected and focus moves on as a Tab would.
    if (!enter) return;
    compname->selectAll();
    EnterToTab(keyCode);
  };
  // The row under the mouse is highlighted; a press takes it as Enter does.
  ConnectSearchListMouse(lstCode, this, [this] {
    // A synthetic Enter (13) with no shift sends a mouse pick down the same path as the keyboard.
    int keyCode = 13, shift = 0;
    compname->KeyDown(keyCode, shift);
  });
}

void frm개별거래처수불현황::Form_Unload(int& cancel) {
  // The list is a child of the form itself, so it is closed before the base unload runs.
  HideSearchList(lstCode);
  OlderStatusScreen::Form_Unload(cancel);
}

QString frm개별거래처수불현황::PrintHeader() const {
  // The header shows the name as the box holds it, together with the period of the two pickers.
  return report::PageHeader("거래처 수불현황", Start(), End(), 28, "거 래 처 명 : " + compname->TextVal());
}

void frm개별거래처수불현황::SearchNames() {
  QString t = compname->Text().trimmed();
  // A blank name clears the phone and closes the list rather than listing every name.
  if (t.isEmpty()) {
    txtTel->SetText(QString());
    HideSearchList(lstCode);
    return;
  }
  // With no company connection there is nothing to search, and the list stays as it is.
  if (!gCompanyDb) return;
  // The typed text is LIKE-escaped to pair with escape '\\' and wrapped in % so that it matches
  // anywhere in a name; the list is placed just under the box, in twips.
  ShowSearchList(t, compname, lstCode, ui::Twips(SSPanel2->x()), ui::Twips(SSPanel2->y() + compname->height()) - 10,
                 ui::Twips(compname->width()),
                 "select compname as vName from codecomp where compname like ? escape '\\' order by compname",
                 {"%" + db::LikeEscape(t) + "%"});
}

void frm개별거래처수불현황::Pick(const QString& name) {
  compname->SetText(name);
  try {
    db::Recordset rs = gCompanyDb->Query("select tel from codecomp where compname = ?", {name});
    // Only the first matching row's tel is used; with no match the phone box keeps its previous
    // text.
    if (!rs.IsEOF()) txtTel->SetText(rs["tel"].text());
  } catch (const db::Error&) {
    // The phone is a convenience: the pick stands without it.
  }
  // The list closes whether or not the phone lookup worked.
  HideSearchList(lstCode);
}

void frm개별거래처수불현황::Search() {
  const QString name = compname->TextVal();
  // With no name, a prompt is shown, focus returns to the box and the grid is left untouched.
  if (name.isEmpty()) {
    ui::MsgBox("거래처명을 입력하세요.", ui::vbQuestion);
    compname->setFocus();
    return;
  }
  // Rows are emptied and redraw is paused while they are added. Redraw is restored after the
  // catch, so a failure still repaints.
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  try {
    // Row 1 holds only the carried balance, which is the brought-forward amount before the first
    // picker's date, in column 8.
    qint64 balance = older::BroughtForward(*gCompanyDb, name, fndEday[0]->date());
    sp->SetMaxRows(1);
    sp->SetText(2, 1, "이월");
    SetAmount(8, 1, balance, false);
    // Each line is appended as a new row. The balance adds l.Change(): carried 100,000 followed by
    // a change of -30,000 shows 70,000.
    for (const older::LedgerLine& l : older::PeriodLines(*gCompanyDb, name, fndEday[0]->date(), fndEday[1]->date())) {
      const int r = sp->MaxRows() + 1;
      sp->SetMaxRows(r);
      sp->SetText(1, r, l.date);
      sp->SetText(2, r, l.kind);
      sp->SetText(3, r, l.text);
      SetAmount(4, r, l.sales);
      SetAmount(5, r, l.received);
      SetAmount(6, r, l.purchases);
      SetAmount(7, r, l.paid);
      balance += l.Change();
      SetAmount(8, r, balance, false);
      SizeRow(r);
    }
  } catch (const db::Error& e) {
    // On a database error the rows already written stay, and Totals still runs over them.
    ui::MsgBox("자료를 읽지 못했습니다.\r\n" + e.description(), ui::vbQuestion);
  }
  sp->SetReDraw(true);
  Totals();
}
