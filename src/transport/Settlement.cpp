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

// Only a side that is still unsettled takes the settlement.
const char* kSettleSales =
    "update 배차일보 set 완결여부 = 1, 입금일 = ?, 입금일련번호 = ?"
    " where 일련번호 = ? and coalesce(length(trim(입금일)), 0) <> 10";
const char* kSettlePayment =
    "update 배차일보 set 완결여부 = 1, 출금일 = ?, 출금일련번호 = ?"
    " where 일련번호 = ? and coalesce(length(trim(출금일)), 0) <> 10";
const char* kResetSales = "update 배차일보 set 완결여부 = 0, 입금일 = NULL, 입금일련번호 = NULL where ";
const char* kResetPayment = "update 배차일보 set 완결여부 = 0, 출금일 = NULL, 출금일련번호 = NULL where ";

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

void Say(const QString& text) { ui::MsgBox(text, ui::vbQuestion, ui::kTitle); }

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
    if (sides.sales) {
      check.net += Amount(rs, "매출금액") - Amount(rs, "보관료");
      settled = settled || IsSettledDate(rs["입금일"].text());
    }
    // A record where the party is both buyer and driver counts its purchase side once.
    if (sides.PaymentSide()) {
      check.net += Amount(rs, "수수료") - Amount(rs, "매입금액");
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
    // A side that another workstation settled since the check undoes the whole batch.
    const bool taken = (sides.sales && c.Execute(kSettleSales, {s.date, out.moneyKey, key}) == 0) ||
                       (sides.PaymentSide() && c.Execute(kSettlePayment, {s.date, out.moneyKey, key}) == 0);
    if (taken) return {SettlementCheck::Result::AlreadySettled, 0};
  }
  t.Commit();
  return out;
}

int CancelSettlements(db::Connection& c, const QString& party, const QStringList& keys) {
  db::Transaction t(c);
  QList<qint64> links;
  auto link = [&links](qint64 n) {
    if (n != 0 && !links.contains(n)) links << n;
  };
  for (const QString& key : keys) {
    db::Recordset rs = ReadRecord(c, key);
    if (rs.IsEOF()) continue;
    const PartySides sides = SidesOf(rs, party);
    if (sides.sales) {
      link(static_cast<qint64>(rs["입금일련번호"].num()));
      c.Execute(QString::fromUtf8(kResetSales) + "일련번호 = ?", {key});
    }
    if (sides.PaymentSide()) {
      link(static_cast<qint64>(rs["출금일련번호"].num()));
      c.Execute(QString::fromUtf8(kResetPayment) + "일련번호 = ?", {key});
    }
  }
  // The rest of each batch: no record keeps a link to a deleted row.
  int deleted = 0;
  for (qint64 n : links) {
    c.Execute(QString::fromUtf8(kResetSales) + "입금일련번호 = ?", {n});
    c.Execute(QString::fromUtf8(kResetPayment) + "출금일련번호 = ?", {n});
    deleted += c.Execute("delete from 수불자료 where 일련번호 = ?", {n});
  }
  t.Commit();
  return deleted;
}

QStringList SelectedKeys(const grid::Spread& list) {
  QStringList keys;
  QSet<QString> seen;
  for (const grid::CellBlock& b : list.SelectionBlocks())
    for (int r = std::max(1, b.row); r <= b.row2 && r <= list.MaxRows(); ++r) {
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
