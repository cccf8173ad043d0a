/*
 * Builds the statements and figures behind the transport status lists. It holds the table of the
 * five views and their lookups, and turns a ListFilter into the list query: period, writer,
 * vehicle kind, party, settled state, quick search, extra conditions and sort. It also gives the
 * party lookup of each view and the per-record helpers that judge the party's side. PeriodTotals
 * then walks a party's running balance: brought forward, the period's dispatch sums, then each
 * money row. A record counts on the sales side where the party is 매출처 and on the purchase side
 * otherwise.
 */
#include "transport/TransportList.h"

#include <QDate>

#include "platform/db/Db.h"
#include "platform/text/Text.h"
#include "printing/Layouts.h"
#include "shell/Catalogue.h"
#include "shell/SharedState.h"

namespace transport {

namespace {

// Looked up by view or by caption. The first entry (View::All) is also what both lookups return
// when nothing matches. The Other view has no party caption or prompt.
const ViewInfo kViews[] = {
    {View::All, "전체운송내역조회", "frm기간별운송현황", "운송현황", "운송현황출력폼", "거래처", "거래처를 입력하세요.",
     &gTransportAllView},
    {View::Client, "거래처운송내역", "frm화주별운송현황", "거래처운송내역", "거래처운송내역출력폼", "화주명",
     "화주명을 입력하세요.", &gTransportClientView},
    {View::Forwarder, "주선사운송내역", "frm주선사별운송현황", "주선사운송내역", "주선사운송내역출력폼", "주선사명",
     "주선사명을 입력하세요.", &gTransportForwarderView},
    {View::Vehicle, "등록차량운송내역", "frm차량별운송현황", "차량운송내역", "차량운송내역출력폼", "차량번호",
     "차량번호를 입력하세요.", &gTransportVehicleView},
    {View::Other, "기타차량운송내역", "frm기타운송현황", "기타운송내역", "기타운송내역출력폼", "", "",
     &gTransportOtherView},
};

// A settlement date counts only as a full ten-character 'yyyy-mm-dd' text; blank or partial text
// is unsettled.
bool IsSettledDate(const QString& d) { return d.trimmed().length() == 10; }
qint64 Amount(const QString& s) { return static_cast<qint64>(text::Val(s)); }

// The columns a sort caption may name (CaptionToColumnName never gives another, this keeps it so).
bool IsSortColumn(const QString& column) {
  static const QStringList columns = {
      "날짜", "매출처", "매입처", "차량번호", "상차지", "하차지", "인수증", "차량톤수", "차종", "중량",
      "길이", "품목", "비고", "차량연락처", "매출금액", "매입금액", "착불금", "수수료", "입력자", "보관료",
      "입금일", "출금일", "입금액", "출금액", "메모", "예금주", "은행명", "계좌번호", "상차일자", "하차일자"};
  return columns.contains(column);
}

}  // namespace

const ViewInfo& Info(View view) {
  for (const ViewInfo& v : kViews)
    if (v.view == view) return v;
  return kViews[0];
}

const ViewInfo& ViewOf(const QString& caption) {
  for (const ViewInfo& v : kViews)
    if (caption == QString::fromUtf8(v.caption)) return v;
  return kViews[0];
}

layouts::StoredLayout ViewLayout(const QString& kind, const QString& title) {
  return layouts::ReadLayoutOrFirst(*gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, kind, title);
}

const QStringList& QuickSearchFields() {
  static const QStringList fields = {"", "상차지", "하차지", "차량번호", "차량연락처", "인수증", "출금일"};
  return fields;
}

Statement ListStatement(const ListFilter& f) {
  Statement s;
  // The key and the items the list reads of a record: all the rows hold while the grid fills.
  s.sql = "select " + DispatchSelectList(f.items) + " from vw_배차일보 where 1=1 and 날짜 >= ? and 날짜 <= ?";
  s.params = {f.from, f.to};
  if (!f.writer.isEmpty()) {
    s.sql += " and 작성자 = ?";
    s.params << f.writer;
  }
  // Other lists only 차량구분 1 and Vehicle only 0; All, Client and Forwarder take both kinds.
  if (f.view == View::Other) s.sql += " and 차량구분 = 1";
  if (f.view == View::Vehicle) s.sql += " and 차량구분 = 0";
  if (!f.party.isEmpty()) {
    // A vehicle party must equal 차량번호 exactly. Any other party matches as seller or buyer, the
    // same value bound twice.
    if (f.partyIsVehicle) {
      s.sql += " and 차량번호 = ?";
      s.params << f.party;
    } else {
      s.sql += " and (매출처 = ? or 매입처 = ?)";
      s.params << f.party << f.party;
    }
  }
  // The side's settlement date, as the settlement writes it: 입금일 where the party sells, else 출금일.
  if (f.settled == ListFilter::Settled::Settled) {
    // Both placeholders take the party. A record where it is buyer or driver is judged by 출금일.
    s.sql += " and ((매출처 = ? and length(trim(입금일)) = 10) or (매출처 <> ? and length(trim(출금일)) = 10))";
    s.params << f.party << f.party;
  } else if (f.settled == ListFilter::Settled::Open) {
    s.sql += " and ((매출처 = ? and coalesce(length(trim(입금일)), 0) <> 10)"
             " or (매출처 <> ? and coalesce(length(trim(출금일)), 0) <> 10))";
    s.params << f.party << f.party;
  }
  // Index 0 (the empty caption) and any caption not in the list add no quick condition.
  const int quick = QuickSearchFields().indexOf(f.quickField);
  if (quick > 0) {
    // The caption "차량번호" searches the column the list shows under it.
    static const char* columns[] = {"", "상차지", "하차지", "비고", "차량연락처", "replace(인수증, '-', '')",
                                    "replace(출금일, '-', '')"};
    QString text = f.quickText;
    // For 인수증 and 출금일 (indexes 5 and 6) the dashes go from both the typed text and the column, so
    // "12-34" and "1234" find the same rows.
    if (quick >= 5) text.remove('-');
    s.sql += QString(" and %1 like ? ESCAPE '\\'").arg(QString::fromUtf8(columns[quick]));
    // The escaped text matches its own % and _ literally, anywhere in the column.
    s.params << "%" + db::LikeEscape(text) + "%";
  }
  // Appended as given after every condition above, so extraParams must follow in the order of its
  // own placeholders.
  s.sql += f.extraSql;
  s.params += f.extraParams;
  // Only a caption whose column passes IsSortColumn is spliced into the statement; any other falls
  // back to date and key order.
  const QString column = CaptionToColumnName(f.sortCaption);
  // An empty value sorts as the lowest on both engines, and rows alike in the column keep their key order.
  if (!f.sortCaption.isEmpty() && IsSortColumn(column))
    s.sql += QString(" order by 날짜, %1 %2, 일련번호")
                 .arg(column, f.sortDirection == "DESC" ? "DESC NULLS LAST" : "ASC NULLS FIRST");
  else
    s.sql += " order by 날짜, 일련번호";
  return s;
}

Statement LookupStatement(View view, const QString& text) {
  // Client, Forwarder and Other match names by prefix, Vehicle by substring.
  const QString starts = db::LikeEscape(text) + "%", contains = "%" + db::LikeEscape(text) + "%";
  const QString clients = text.isEmpty() ? QString("select 거래처명 as vName from 거래처정보 where 1=1")
                                         : QString("select 거래처명 as vName from 거래처정보 where 거래처명 like ? ESCAPE '\\'");
  const QString vehicles = text.isEmpty() ? QString("select 차량번호 as vName from 차량정보 where 1=1")
                                          : QString("select 차량번호 as vName from 차량정보 where 차량번호 like ? ESCAPE '\\'");
  Statement s;
  switch (view) {
    case View::Client:
    case View::Forwarder:
    case View::Other:
      // Client takes 거래처구분 0; Forwarder and Other both take 1.
      s.sql = clients + QString(" and 거래처구분 = %1").arg(view == View::Client ? 0 : 1);
      if (!text.isEmpty()) s.params << starts;
      break;
    case View::Vehicle:
      s.sql = vehicles + " and 차량구분 = 0";
      if (!text.isEmpty()) s.params << contains;
      break;
    case View::All:
      s.sql = "select vName from (" + clients + " union all " + vehicles + ") A";
      // The values bind in the order of the union: the prefix for the client half, the substring
      // for the vehicle half.
      if (!text.isEmpty()) s.params << starts << contains;
      break;
  }
  s.sql += " order by vName";
  return s;
}

void MonthPeriod(QString& from, QString& to) {
  // A bound that does not parse is left unchanged.
  const QDate a = QDate::fromString(from.left(7) + "-01", "yyyy-MM-dd");
  const QDate b = QDate::fromString(to.left(7) + "-01", "yyyy-MM-dd");
  if (a.isValid()) from = text::DateText(a);
  // Goes to the first day of the next month less one day, so a February end lands on the 28th or
  // 29th as the year has it.
  if (b.isValid()) to = text::DateText(b.addMonths(1).addDays(-1));
}

bool SettledForParty(const DispatchRecord& r, const QString& party) {
  // The party's side picks the date that counts: 입금일 where it sells, 출금일 otherwise.
  return OnSalesSide(r, party) ? IsSettledDate(r.입금일) : IsSettledDate(r.출금일);
}

qint64 BalanceShare(const DispatchRecord& r, const QString& party) {
  // For example, on the sales side 매출금액 50000 and 보관료 2000 give 48000. As buyer, 수수료 3000 and 매입금액
  // 40000 give −37000.
  return OnSalesSide(r, party) ? Amount(r.매출금액) - Amount(r.보관료) : Amount(r.수수료) - Amount(r.매입금액);
}

// Zeroes the amounts of the side the party does not stand on, so the record carries only its own
// share.
void BlankOtherSide(DispatchRecord& r, const QString& party) {
  if (OnSalesSide(r, party)) {
    r.매입금액 = "0";
    r.수수료 = "0";
  } else {
    r.매출금액 = "0";
    r.보관료 = "0";
  }
}

namespace {

// Sums of the party's records in a date range, each record on one side only.
struct SideSums {
  qint64 sales = 0, purchases = 0, commissions = 0, storage = 0;
};

// The party binds four times for the case columns, then three for the where clause, then the dates
// of dateCondition. A record matched only as 매입처 or 차량번호 counts on the purchase side.
SideSums DispatchSums(db::Connection& c, const QString& party, const QString& dateCondition, const QVariantList& dates) {
  const QString sql =
      "select sum(case when 매출처 = ? then 매출금액 else 0 end) as 매출금액,"
      " sum(case when 매출처 = ? then 0 else 매입금액 end) as 매입금액,"
      " sum(case when 매출처 = ? then 0 else 수수료 end) as 수수료,"
      " sum(case when 매출처 = ? then 보관료 else 0 end) as 보관료"
      " from 배차일보 where (매출처 = ? or 매입처 = ? or 차량번호 = ?) and " + dateCondition;
  QVariantList params{party, party, party, party, party, party, party};
  params += dates;
  db::Recordset rs = c.Query(sql, params);
  SideSums s;
  if (rs.IsEOF()) return s;
  s.sales = static_cast<qint64>(rs["매출금액"].num());
  s.purchases = static_cast<qint64>(rs["매입금액"].num());
  s.commissions = static_cast<qint64>(rs["수수료"].num());
  s.storage = static_cast<qint64>(rs["보관료"].num());
  return s;
}

// For example, sales 1000, purchases 600, commissions 50 and storage 30 give 420.
qint64 Balance(const SideSums& s) { return s.sales - s.purchases + s.commissions - s.storage; }

}  // namespace

QList<TotalsRow> PeriodTotals(db::Connection& c, const QString& party, const QString& from, const QString& to) {
  const QString firstMonth = from.left(7), lastMonth = to.left(7);
  // The brought-forward balance takes every record dated before from, then the money rows of
  // earlier dispatch months.
  qint64 running = Balance(DispatchSums(c, party, "날짜 < ?", {from}));
  // Receipts lower the balance, payments raise it; they are placed by their dispatch month.
  running -= static_cast<qint64>(
      c.Scalar("select sum(case when 구분 = 0 then 금액 else -금액 end) from 수불자료 where 거래처명 = ? and 배차월 < ?",
               {party, firstMonth})
          .num());
  QList<TotalsRow> rows;
  // The opening row shows no amount of its own, only the running balance.
  rows.append({"", "전기이월", 0, running, false});
  const SideSums period = DispatchSums(c, party, "날짜 >= ? and 날짜 <= ?", {from, to});
  const struct {
    const char* text;
    qint64 amount;
    int sign;
  } sums[] = {{"기간내 매출총액", period.sales, 1},
              {"기간내 매입총액", period.purchases, -1},
              {"수수료총액", period.commissions, 1},
              {"보관료총액", period.storage, -1}};
  // Each sum row moves the balance by its sign: sales and commissions raise it, purchases and
  // storage lower it.
  for (const auto& s : sums) {
    running += s.sign * s.amount;
    rows.append({"", QString::fromUtf8(s.text), s.amount, running, true});
  }
  // A reversed period ends after the sum rows, with no money rows.
  if (lastMonth < firstMonth) return rows;
  // Money rows are taken by whole dispatch months. A period starting mid-month still takes every
  // row of its first month, while dispatches count from the exact date.
  db::Recordset rs = c.Query(
      "select 날짜, 구분, 금액, 메모, 메모2 from 수불자료 where 거래처명 = ? and 배차월 >= ? and 배차월 <= ?"
      " order by 날짜, 일련번호",
      {party, firstMonth, lastMonth});
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const qint64 amount = static_cast<qint64>(rs["금액"].num());
    const bool receipt = rs["구분"].num() == 0;
    running += receipt ? -amount : amount;
    // A receipt shows as a positive amount and lowers the balance; a payment shows negative and
    // raises it.
    rows.append({rs["날짜"].text(), rs["메모"].text() + " " + rs["메모2"].text(), receipt ? amount : -amount, running, true});
  }
  return rows;
}

}  // namespace transport
