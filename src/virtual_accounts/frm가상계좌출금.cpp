/*
 * Builds and runs the ledger window of the company's virtual account: a bar with two date pickers
 * and buttons, over a grid whose columns come from kColumns. 조회 asks vacs::Balance for the balance
 * before the first day, puts it alone in row 1, then adds one row per movement of 뷰_거래내역 in the
 * period and carries the running balance down the balance column. "출금" hands off to the
 * TransferDesk Winsock1: its openingCheck needs the company's own account data, and its
 * afterRecorded callback sends the notice and lists again. Form_Resize stretches the bar, the
 * buttons and the grid, and spreads the spare width over three columns.
 */
#include "virtual_accounts/frm가상계좌출금.h"

#include <QFrame>
#include <QPushButton>

#include "controls/rLabel.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "virtual_accounts/Transfer.h"
#include "virtual_accounts/VirtualAccount.h"
#include "etax/SendBaroSms.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"

namespace {

// Names a child widget and places it, with positions and sizes given in twips and turned into
// pixels by ui::Px; it returns the widget so creation, naming and placing fit in one expression.
template <class W>
W* Put(W* w, const QString& name, int left, int top, int width, int height) {
  w->setObjectName(name);
  w->setAccessibleName(name);
  w->setGeometry(ui::Px(left), ui::Px(top), ui::Px(width), ui::Px(height));
  return w;
}

// One grid column: its header text, its width in grid units, and whether it shows as a number with
// thousands separators.
struct Column {
  const char* title;
  double width;
  bool number;
};
const Column kColumns[] = {{"발생일자", 15, false}, {"상차지", 19, false},   {"하차지", 19, false},
                           {"화물정보", 13.83, false}, {"운송료", 13, true}, {"수수료", 13, true},
                           {"차량번호", 12.58, false}, {"입금액", 13, true},  {"출금액", 13, true},
                           {"잔액", 16, true},       {"비고", 37, false}};
// The grid's 1-based column of "잔액" (the tenth entry of kColumns); it is the only number column
// shown with two decimals.
constexpr int kBalanceCol = 10;

// 'yyyymmdd' and 'hhmmss' as 'yyyy-mm-dd hh:mm:ss'.
QString When(const QString& day, const QString& time) {
  // No length checks: the day must have 8 characters and the time 6, or the pieces come from the
  // wrong places.
  return day.left(4) + "-" + day.mid(4, 2) + "-" + day.right(2) + " " + time.left(2) + ":" + time.mid(2, 2) + ":" +
         time.right(2);
}

}  // namespace

// Every button starts at left 0; Form_Resize moves them into place from the right edge of the bar.
frm가상계좌출금::frm가상계좌출금() : ui::Form(QStringLiteral("frm가상계좌출금"), QStringLiteral("가상계좌내역")) {
  backPanel = Put(new QFrame(this), "backPanel", 0, 0, 18000, 9000);
  SSPanel2 = Put(new QFrame(backPanel), "SSPanel2", 120, 120, 17715, 660);
  SSPanel2->setFrameShape(QFrame::Panel);
  rLabel2 = Put(new rLabel(SSPanel2), "rLabel2", 120, 120, 1185, 420);
  rLabel2->SetCaption(QStringLiteral("조회기간"));
  fndEday = {Put(new ui::DTPicker("fndEday(0)", false, SSPanel2), "fndEday(0)", 1350, 120, 1365, 420),
             Put(new ui::DTPicker("fndEday(1)", false, SSPanel2), "fndEday(1)", 2760, 120, 1365, 420)};
  // Slot 2 stays null; only 0, 1 and 3 get buttons, and Form_Resize only touches those three.
  버튼배열.resize(4);
  for (auto [index, caption] : {std::pair{0, "    조회"}, std::pair{1, "    출금"}, std::pair{3, "    닫기"}}) {
    버튼배열[index] = Put(new QPushButton(QString::fromUtf8(caption), SSPanel2), QString("버튼배열(%1)").arg(index), 0,
                         120, 1125, 420);
    connect(버튼배열[index], &QPushButton::clicked, this, [this, i = index] { 버튼배열_Click(i); });
  }
  Winsock1 = new vacs::TransferDesk(this);
  // The withdrawal's gate: it passes only when both the company's own account number and its
  // holder are set, and otherwise explains why and answers false.
  Winsock1->openingCheck = [] {
    if (!gOwnAccountNumber.isEmpty() && !gOwnAccountHolder.isEmpty()) return true;
    ui::MsgBox(QStringLiteral("자사등록 메뉴에서 은행/예금주, 계좌번호를 입력하시면 해당 계좌로 지급처리 됩니다.\r\n"
                              "지금은 등록된 정보가 없어서 출금처리를 할 수 없습니다."),
               ui::vbOKOnly | ui::vbQuestion, ui::kTitle);
    return false;
  };
  Winsock1->afterRecorded = [this] { WithdrawalRecorded(); };
  sp = Put(new grid::Spread(backPanel), "sp", 120, 870, 17715, 7995);
  sp->SetMaxCols(int(std::size(kColumns)));
  sp->SetMaxRows(0);
  for (int c = 1; c <= sp->MaxCols(); ++c) {
    const Column& col = kColumns[c - 1];
    sp->SetText(c, 0, QString::fromUtf8(col.title));
    sp->SetColWidthUnits(c, col.width);
    // Row and column -1 in Block stand for the whole column, so the number format also covers rows
    // added later.
    if (col.number)
      sp->Block(c, -1, c, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeNumberDecimals(
          c == kBalanceCol ? 2 : 0);
  }
}

void frm가상계좌출금::Form_Load() {
  sp->SetMaxRows(0);
  const QDate today = sys::Today();
  // The default period runs from the first of the current month to today.
  fndEday[0]->SetValue(QDate(today.year(), today.month(), 1));
  fndEday[1]->SetValue(today);
}

void frm가상계좌출금::버튼배열_Click(int index) {
  if (index == 0) 조회();
  else if (index == 1) Winsock1->Start();
  else if (index == 3) Unload();
}

void frm가상계좌출금::조회() {
  sp->SetMaxRows(0);
  const QString from = fndEday[0]->Value().toString("yyyyMMdd");
  const QString to = fndEday[1]->Value().toString("yyyyMMdd");
  const QString account = gVirtualAccount;
  // With no virtual account, nothing is listed, and drawing is not switched off, so nothing has to
  // be switched back on.
  if (account.isEmpty()) return;
  // Painting waits for the whole list, also one that ends early.
  sp->SetReDraw(false);
  RunWithErrorRule(
      [&] {
        // A closed catalog counts as a thrown error, so RunWithErrorRule reports it like any
        // failed query.
        if (!gVacsDb) throw db::Error(db::kErrObjectClosed, QStringLiteral("가상계좌 카탈로그가 열려 있지 않습니다."));
        db::Connection& c = *gVacsDb;
        // Balance is given the first day as "before", so row 1 holds what the account held when
        // the period opened.
        double balance = double(vacs::Balance(c, account, from));
        sp->SetMaxRows(1);
        sp->SetText(kBalanceCol, 1, QString::number(balance, 'f', 0));
        db::Recordset rs = c.Query(
            "select * from 뷰_거래내역 where (iacct_from = ? or iacct_to = ?) and tr_il >= ? and tr_il <= ? "
            "order by tr_il, tr_si",
            {account, account, from, to});
        // Each new row takes the next index and grows the grid by one row before it is filled.
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const int r = sp->MaxRows() + 1;
          sp->SetMaxRows(r);
          sp->SetText(1, r, When(rs["tr_il"].text(), rs["tr_si"].text()));
          int col = 2;
          for (const char* f : {"v_start", "v_end", "v_info", "vMoney", "susumoney", "carno"})
            sp->SetText(col++, r, rs[QString::fromUtf8(f)].text());
          const QString amount = rs["tr_amt"].text();
          // A movement counts as sent when the account is its sender, which also covers a transfer
          // to itself, as in Balance; the amount goes to 출금액 (9) and is taken off the balance, or
          // goes to 입금액 (8) and is added. Example: brought forward 10000, a deposit of 5000 and
          // then a payment of 2000 give 15000 and 13000.
          const bool sent = rs["iacct_from"].text().trimmed() == account;
          sp->SetText(sent ? 9 : 8, r, amount);
          balance += sent ? -text::Val(amount) : text::Val(amount);
          sp->SetText(kBalanceCol, r, QString::number(balance, 'f', 0));
          sp->SetText(11, r, rs["Cont"].text());
        }
      },
      ErrorTrap::Always);
  // Runs even after an error inside the rule, so the grid is never left without painting.
  sp->SetReDraw(true);
}

void frm가상계좌출금::WithdrawalRecorded() {
  // The notice is sent only when there is a mobile number for the withdrawal and the text-message
  // account is configured; otherwise the list is simply refreshed.
  if (!gWithdrawMobile.isEmpty() && !gBaroCorpNum.isEmpty() && !gBaroUserId.isEmpty()) {
    QString refused;
    try {
      refused = SendBaroSms(QString(), QStringLiteral("계좌이체요청이 정상적으로 처리되었습니다."),
                            ServerSetting("이체알림발신번호"), gWithdrawMobile, QString(), QString());
    } catch (const std::exception& e) {
      // A thrown error becomes the same kind of text as a refusal, so both take the path that
      // follows.
      refused = QStringLiteral("이체는 처리되었으나 알림 문자를 보내지 못했습니다.\r\n") + QString::fromUtf8(e.what());
    }
    // When the sender returns any text, it is shown and the method ends without listing again.
    if (!refused.isEmpty()) {
      ui::MsgBox(refused, ui::vbOKOnly | ui::vbQuestion, ui::kTitle);
      return;
    }
  }
  조회();
}

void frm가상계좌출금::Form_Resize() {
  const int W = ui::Twips(width()), H = ui::Twips(height());
  backPanel->setGeometry(0, 0, width(), height());
  // 285 twips is the margin the bar and the grid leave; the buttons are placed from the bar's
  // right end. Example: a width of 18000 gives a bar of 17715, with "닫기" at 16470, "출금" at 15330
  // and "조회" at 14160.
  if (W - 285 > 0) {
    SSPanel2->resize(ui::Px(W - 285), SSPanel2->height());
    const int bar = W - 285;
    버튼배열[3]->move(ui::Px(bar - 1245), 버튼배열[3]->y());
    버튼배열[1]->move(ui::Px(bar - 2385), 버튼배열[1]->y());
    버튼배열[0]->move(ui::Px(bar - 3555), 버튼배열[0]->y());
  }
  // The grid starts 1005 twips down (the bar plus margins), so its height is what is left of the
  // form below that.
  if (W - 285 > 0 && H - 1005 > 0) sp->resize(ui::Px(W - 285), ui::Px(H - 1005));
  const int header = sp->RowHeight(0);
  sp->SetReDraw(false);
  // The places and the remark share what the grid has to spare, or give up what it lacks.
  int total = 0;
  for (int c = 0; c <= sp->MaxCols(); ++c) total += sp->ColWidth(c);
  // The 400 twips kept back leave room for the scroll bar and borders. Example: a grid 20000 wide
  // with columns totalling 18000 gives 1600 to spare, and columns 2, 3 and 11 each grow by 533.
  const int spare = ui::Twips(sp->width()) - total - 400;
  // When the spare width is negative the same columns shrink, but never below zero.
  for (int c : {2, 3, 11}) sp->SetColWidth(c, qMax(0, sp->ColWidth(c) + spare / 3));
  if (gGridRowHeight > 0) sp->SetRowHeightUnits(-1, gGridRowHeight);
  // Setting the height of every row (-1) also changes the header row, so the header's height is
  // put back from the value saved before.
  sp->SetRowHeight(0, header);
  sp->SetReDraw(true);
}
