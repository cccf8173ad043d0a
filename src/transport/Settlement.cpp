#include "transport/Settlement.h"

#include <QRadioButton>
#include <QSet>
#include <cmath>
#include <cstdlib>

#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "receipts_payments/ReceiptsPayments.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "transport/frm운송현황.h"
#include "transport/pop완결체크처리.h"

namespace transport {

namespace {

bool IsSettledDate(const QString& d) { return d.trimmed().length() == 10; }
qint64 Amount(const db::Recordset& rs, const char* column) {
  return static_cast<qint64>(text::Val(rs[QString::fromUtf8(column)].text()));
}

db::Recordset ReadRecord(db::Connection& c, const QString& key) {
  return c.Query("select * from 배차일보 where 일련번호 = ?", {key});
}

// The columns of one side of a record, spliced only from these two fixed sets.
struct SideColumns {
  const char* date;
  const char* link;        // the record's own money row (the entry panel's), or the settlement's
  const char* settlement;  // the money row of the settlement that holds the side
};
const SideColumns kSales{"입금일", "입금일련번호", "입금결제번호"};
const SideColumns kPayment{"출금일", "출금일련번호", "출금결제번호"};

// Only a side that is still unsettled takes the settlement. The side's link moves to the settlement's
// row only when it names no money row of the record's own.
QString SettleStatement(const SideColumns& s) {
  return QString("update 배차일보 set 완결여부 = 1, %1 = ?, %3 = ?, %2 = ?"
                 " where 일련번호 = ? and coalesce(length(trim(%1)), 0) <> 10")
      .arg(s.date, s.link, s.settlement);
}

// Undoes the settlement `row` on the side of every record it holds: the side's date and settlement
// number go, and its link when that names the settlement's row.
void ResetSettledSide(db::Connection& c, const SideColumns& s, qint64 row) {
  c.Execute(QString("update 배차일보 set 완결여부 = 0, %1 = NULL, %3 = NULL,"
                    " %2 = case when %2 = ? then NULL else %2 end where %3 = ?")
                .arg(s.date, s.link, s.settlement),
            {row, row});
  // A record that names the row only as its link (settled before the settlement numbers were kept).
  c.Execute(QString("update 배차일보 set 완결여부 = 0, %1 = NULL, %2 = NULL where %2 = ?").arg(s.date, s.link), {row});
}

// The record's own money row of a side, when it stands: what the party has already received (a receipt
// lowers the net) or been paid (a payment raises it) through the entry panel.
qint64 AlreadyMoved(db::Connection& c, const db::Recordset& rs, const SideColumns& s, const QString& party) {
  const qint64 own = rs[QString::fromUtf8(s.link)].toInt64();
  if (own <= 0) return 0;
  const db::Recordset m = c.Query("select 구분, 금액 from 수불자료 where 일련번호 = ? and 거래처명 = ?", {own, party});
  if (m.IsEOF()) return 0;
  const qint64 amount = m["금액"].toInt64();
  return m["구분"].num() == 0 ? -amount : amount;
}

// The link a settling side keeps: its own money row when one stands, else the settlement's row.
qint64 LinkAfterSettling(db::Connection& c, const db::Recordset& rs, const SideColumns& s, qint64 settlement) {
  const qint64 own = rs[QString::fromUtf8(s.link)].toInt64();
  if (own > 0 && !c.Query("select 일련번호 from 수불자료 where 일련번호 = ?", {own}).IsEOF()) return own;
  return settlement;
}

const char* MemoSuffix(View v) {
  switch (v) {
    case View::Client: return "(거래처운송내역)";
    case View::Vehicle: return "(차량운송내역)";
    case View::Forwarder: return "(주선사운송내역)";
    case View::Other: return "(기타운송내역)";
    case View::All: break;
  }
  return "(전체운송내역)";
}

using ui::Say;

// Tells the user why a batch cannot be settled; false when it can.
bool Refused(SettlementCheck::Result r) {
  if (r == SettlementCheck::Result::AlreadySettled) Say("선택하신 내용중에서 기존에 이미 처리된 내용이 있습니다.");
  if (r == SettlementCheck::Result::MixedMonths)
    Say("선택하신 내용중에 배차월이 서로 다른 내용이 있습니다.\r\n배차월이 같은 자료만 선택하여 처리하십시오.");
  return r != SettlementCheck::Result::Ok;
}

void Refresh(frm운송현황& w) {
  w.조회("", "");
  w.하단조회();
}

}  // namespace

PartySides SidesOf(const db::Recordset& record, const QString& party) {
  PartySides s;
  s.sales = record["매출처"].text().trimmed() == party;
  s.purchase = record["매입처"].text().trimmed() == party;
  s.vehicle = record["차량번호"].text().trimmed() == party;
  return s;
}

SettlementCheck CheckSettlement(db::Connection& c, const QString& party, const QStringList& keys) {
  SettlementCheck check;
  bool sameMonth = true;
  for (const QString& key : keys) {
    db::Recordset rs = ReadRecord(c, key);
    if (rs.IsEOF()) continue;
    const QString month = rs["날짜"].text().trimmed().left(7);
    if (check.month.isEmpty()) check.month = month;
    else if (month != check.month) sameMonth = false;
    const PartySides sides = SidesOf(rs, party);
    bool settled = false;
    // What the panel already received or paid on the side is not asked for again.
    if (sides.sales) {
      check.net += Amount(rs, "매출금액") - Amount(rs, "보관료") + AlreadyMoved(c, rs, kSales, party);
      settled = settled || IsSettledDate(rs["입금일"].text());
    }
    // A record where the party is both buyer and driver counts its purchase side once.
    if (sides.PaymentSide()) {
      check.net += Amount(rs, "수수료") - Amount(rs, "매입금액") + AlreadyMoved(c, rs, kPayment, party);
      settled = settled || IsSettledDate(rs["출금일"].text());
    }
    if (settled) {
      check.result = SettlementCheck::Result::AlreadySettled;
      return check;
    }
  }
  if (!sameMonth) check.result = SettlementCheck::Result::MixedMonths;
  return check;
}

SettleResult Settle(db::Connection& c, const QString& party, const QStringList& keys, const Settlement& s,
                    const QString& loginId, const QString& userName) {
  SettleResult out;
  if (s.amount == 0) return out;
  db::Transaction t(c);
  const SettlementCheck check = CheckSettlement(c, party, keys);
  if (check.result != SettlementCheck::Result::Ok) {
    out.result = check.result;
    return out;
  }
  receipts::Entry money;
  money.date = s.date;
  money.month = check.month;
  money.kind = s.amount > 0 ? 0 : 1;
  money.party = party;
  money.amount = std::llabs(s.amount);
  money.memo = s.memo1;
  money.memo2 = s.memo2;
  out.moneyKey = receipts::SaveReceiptPayment(c, money, loginId, userName);
  for (const QString& key : keys) {
    db::Recordset rs = ReadRecord(c, key);
    if (rs.IsEOF()) continue;
    const PartySides sides = SidesOf(rs, party);
    auto settle = [&](const SideColumns& side) {
      return c.Execute(SettleStatement(side),
                       {s.date, out.moneyKey, LinkAfterSettling(c, rs, side, out.moneyKey), key}) > 0;
    };
    // A side that another workstation settled since the check undoes the whole batch.
    const bool taken = (sides.sales && !settle(kSales)) || (sides.PaymentSide() && !settle(kPayment));
    if (taken) return {SettlementCheck::Result::AlreadySettled, 0};
  }
  t.Commit();
  return out;
}

int CancelSettlements(db::Connection& c, const QString& party, const QStringList& keys) {
  db::Transaction t(c);
  QList<qint64> settlements;
  for (const QString& key : keys) {
    db::Recordset rs = ReadRecord(c, key);
    if (rs.IsEOF()) continue;
    const PartySides sides = SidesOf(rs, party);
    if (!sides.sales && !sides.PaymentSide()) continue;
    // A side without a settlement keeps its own receipt or payment: only the record's flag goes.
    c.Execute("update 배차일보 set 완결여부 = 0 where 일련번호 = ?", {key});
    for (const SideColumns* side : {sides.sales ? &kSales : nullptr, sides.PaymentSide() ? &kPayment : nullptr}) {
      if (!side) continue;
      const qint64 n = rs[QString::fromUtf8(side->settlement)].toInt64();
      if (n > 0 && !settlements.contains(n)) settlements << n;
    }
  }
  // The whole of each batch: no record keeps a side settled by a deleted row.
  int deleted = 0;
  for (qint64 n : settlements) {
    ResetSettledSide(c, kSales, n);
    ResetSettledSide(c, kPayment, n);
    deleted += c.Execute("delete from 수불자료 where 일련번호 = ?", {n});
  }
  t.Commit();
  return deleted;
}

QStringList SelectedKeys(const grid::Spread& list) {
  QStringList keys;
  QSet<QString> seen;
  for (int r : list.SelectedRows()) {
    const QString key = list.CellTag(1, r).trimmed();
    if (key.isEmpty() || seen.contains(key)) continue;
    seen.insert(key);
    keys << key;
  }
  return keys;
}

namespace {

// The rights, the party and the selection both actions start from; false (after telling the user what
// is missing) when the action cannot go on.
bool StartAction(frm운송현황& w, const char* right, const QString& noParty, QString& party, QStringList& keys) {
  if (!HasRight(QString::fromUtf8(w.ViewInfo().rightsKey), QString::fromUtf8(right))) return false;
  party = w.compname->TextVal();
  if (party.isEmpty()) {
    Say(noParty);
    w.compname->MyText1->setFocus();
    return false;
  }
  keys = SelectedKeys(*w.sp);
  if (keys.isEmpty()) {
    Say("선택하신 내용이 없습니다.");
    return false;
  }
  return true;
}

}  // namespace

void SettleFreightCharges(frm운송현황& w) {
  QString party;
  QStringList keys;
  if (!StartAction(w, "저장", "운송료결제 처리를 위해서는 거래처를 먼저 선택하셔야 합니다.", party, keys)) return;
  gSettleOk = false;
  SettlementCheck check;
  if (!RunWithErrorRule([&] { check = CheckSettlement(*gCompanyDb, party, keys); })) return;
  if (Refused(check.result)) return;

  gSettleMemo1.clear();
  gSettleMemo2.clear();
  auto* dialog = new pop완결체크처리();
  dialog->Load();
  dialog->금액->SetText(QString::number(check.net));
  const QString format = w.기간옵션[0]->isChecked() ? "yyyy-MM-dd" : "yyyy-MM";
  dialog->메모->SetText(w.fndEday[0]->Value().toString(format) + "~" + w.fndEday[1]->Value().toString(format) +
                       QString::fromUtf8(MemoSuffix(w.View())));
  dialog->Show(true);
  if (!gSettleOk) return;

  Settlement s;
  s.date = gSettleDate;
  s.amount = static_cast<qint64>(std::llround(gSettleAmount));
  s.memo1 = gSettleMemo1;
  s.memo2 = gSettleMemo2;
  SettleResult result;
  if (!RunWithErrorRule([&] { result = Settle(*gCompanyDb, party, keys, s, gLoginId, gUserName); })) return;
  // A batch refused at the write (settled meanwhile elsewhere) shows the list as it now stands.
  Refused(result.result);
  Refresh(w);
}

void CancelSettlement(frm운송현황& w) {
  QString party;
  QStringList keys;
  if (!StartAction(w, "삭제", "결제취소를 위해서는 거래처를 먼저 선택하셔야 합니다.", party, keys)) return;
  if (ui::MsgBox("선택하신 " + QString::number(keys.size()) + "건의 자료를 결제취소 하시겠습니까?\r\n" +
                     "선택하신 내용과 더불어 운송료결제 처리 당시 함께 처리했던 모든 내용들이 같이 취소됩니다.",
                 ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes)
    return;
  if (!RunWithErrorRule([&] { CancelSettlements(*gCompanyDb, party, keys); })) return;
  Refresh(w);
}

}  // namespace transport
