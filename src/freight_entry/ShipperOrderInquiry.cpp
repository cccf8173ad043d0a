#include "freight_entry/ShipperOrderInquiry.h"

#include <QHash>

#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "platform/grid/Spread.h"
#include "platform/text/Text.h"
#include "platform/db/RowReader.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/SharedState.h"

namespace freight {

namespace {

using C = ListColumn;
// The 22 columns of the design, by key.
const QList<C> kColumns{
    {"입력일시", 19.12, C::Centre}, {"거래처명", 15.58, C::Left},    {"사업자번호", 13.33, C::Centre},
    {"연락처", 11.75, C::Left},     {"핸드폰번호", 11.75, C::Left},  {"운행상태", 0, C::Centre},
    {"상차지", 17.25, C::Left},     {"하차지", 17.25, C::Left},      {"운송료", 12, C::Number},
    {"포인트", 12, C::Number},      {"운송구분", 0, C::Centre},      {"차량톤수", 6.75, C::Centre},
    {"차종", 0, C::Centre},         {"화물구분", 0, C::Centre},      {"하차구분", 0, C::Centre},
    {"화물정보", 34.25, C::Left},   {"차량번호", 10.25, C::Centre},  {"차주명", 8.5, C::Centre},
    {"차주연락처", 13.58, C::Left}, {"톤수", 7.37, C::Centre},       {"차종", 8.75, C::Centre},
    {"입력자", 0, C::Centre}};
static_assert(kInquiryColumns == 22);

QString AmountText(const QString& v) { return text::Val(v) != 0 ? QString::number(qint64(text::Val(v))) : QString(); }

}  // namespace

void SetUpInquiryColumns(grid::Spread& sp) { BuildOrderListGrid(sp, kColumns); }

const ColumnKeyFormats& InquiryColumnFormats() {
  static const ColumnKeyFormats formats = ListColumnFormats(kColumns);
  return formats;
}

int RefreshShipperBusinessNumbers(db::Connection& central, db::Connection& company, const QString& companyId) {
  QHash<QString, QString> numbers;
  for (db::Recordset rs = company.Query("select 거래처명, 사업자번호 from 거래처정보"); !rs.IsEOF(); rs.MoveNext())
    numbers.insert(rs["거래처명"].text(), rs["사업자번호"].text().trimmed());
  QList<QPair<QString, QString>> stale;
  for (db::Recordset rs = central.Query(
           "select 거래처명, coalesce(사업자번호, '') as 번호 from 화주아이디 where 회사아이디 = ? group by 거래처명, 사업자번호",
           {companyId});
       !rs.IsEOF(); rs.MoveNext()) {
    const auto it = numbers.constFind(rs["거래처명"].text());
    if (it != numbers.constEnd() && *it != rs["번호"].text()) stale.append({it.key(), *it});
  }
  if (stale.isEmpty()) return 0;
  int changed = 0;
  db::Transaction t(central);
  for (const auto& [client, number] : stale)
    changed += central.Execute("update 화주아이디 set 사업자번호 = ? where 회사아이디 = ? and 거래처명 = ?",
                               {number, companyId, client});
  t.Commit();
  return changed;
}

bool ListShipperOrders(grid::Spread& sp, const InquiryFilter& f, const QDateTime& now) {
  sp.SetMaxRows(0);
  sp.SetReDraw(false);
  const bool done = RunWithErrorRule([&] {
    db::Connection& c = Db(gCentralDb);
    if (c.Query("select 화주아이디 from 화주아이디 where 회사아이디 = ?", {gCompanyId}).IsEOF()) return;
    if (gCompanyDb) {
      // A copy that cannot be brought in step leaves the last one; the list is read all the same.
      try {
        RefreshShipperBusinessNumbers(c, *gCompanyDb, gCompanyId);
      } catch (const db::ConnectionLost&) {
        throw;
      } catch (const db::Error&) {
      }
    }
    QString sql = "select * from vw_화주오더 where 작성회사아이디 = ?";
    QVariantList params{gCompanyId};
    if (f.state == Confirmation::Confirmed) sql += " and 주선사확인 = 1";
    else if (f.state == Confirmation::Unconfirmed) sql += " and 주선사확인 = 0";
    const QString from = f.from.toString("yyyy-MM-dd"), to = f.to.toString("yyyy-MM-dd");
    sql += " and ((substr(기록시간,1,10) >= ? and substr(기록시간,1,10) <= ?)"
           " or (substr(상차요청일시,1,10) >= ? and substr(상차요청일시,1,10) <= ?))";
    params << from << to << from << to;
    if (!f.clientName.isEmpty()) {
      sql += " and 화주거래처명 like ? escape '\\'";
      params << "%" + db::LikeEscape(f.clientName) + "%";
    }
    // Dashes are left out on both sides, so a number typed with or without them finds the stored one.
    const QString digits = QString(f.businessNumber).remove('-');
    if (!digits.isEmpty()) {
      sql += " and replace(사업자번호,'-','') like ? escape '\\'";
      params << "%" + db::LikeEscape(digits) + "%";
    }
    sql += " order by " + kOrderListOrder;
    db::Recordset rs = c.Query(sql, params);
    const int cols = sp.MaxCols();
    int number = 0;
    const int total = rs.RecordCount();
    sp.SetMaxRows(total);
    const std::vector<int> keys = ListColumnKeys(sp);
    const OrderStatusClock clock(now);
    const db::RowReader f(rs);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      // Each record goes on top of those before it: the first ends at the bottom.
      const int row = total - int(number);
      sp.SetText(0, row, QString::number(++number));
      int statusCol = 0;
      for (int col = 1; col <= cols; ++col) {
        QString v;
        switch (keys[size_t(col)]) {
          case 1: v = f["기록시간"].text(); break;
          case 2: v = f["거래처명"].text(); break;
          case 3: v = f["사업자번호"].text(); break;
          case 4: v = f["전화번호"].text(); break;
          case 5: v = FormatPhoneNumber(f["휴대폰"].text()); break;
          case 6: statusCol = col; break;
          case 7: v = f["상차지"].text(); break;
          case 8: v = f["하차지"].text(); break;
          case 9: v = AmountText(f["후불"].text()); break;
          case 10: v = AmountText(f["수수료"].text()); break;
          case 11: v = PaymentKindText(f["인수"].text(), f["선착"].text()); break;
          case 12: v = f["차량톤수"].text(); break;
          case 13: v = f["차종"].text(); break;
          case 14: v = LoadKindText(f["적재구분"].text()); break;
          case 15:
            // A missing or unreadable date counts as a later day.
            v = ArrivalKindText(f["상차요청일시"].text(), f["하차요청일시"].text());
            if (v.isEmpty()) v = QStringLiteral("후착");
            break;
          case 16: v = (f["화물정보1"].text() + " " + f["메모"].text()).trimmed(); break;
          case 17: v = f["배차차량번호"].text(); break;
          case 18: v = f["배차차주명"].text(); break;
          case 19: v = FormatPhoneNumber(f["배차차주연락번호"].text()); break;
          case 20: v = f["배차차량톤수"].text(); break;
          case 21: v = f["배차차종"].text(); break;
          case 22: v = f["입력자명"].text(); break;
          default: break;
        }
        if (!v.isEmpty()) sp.SetText(col, row, v);
      }
      const OrderStatus s =
          DeriveOrderStatus({f["화물취소"].text(), f["배차차량번호"].text(), f["상차요청일시"].text()}, clock, false);
      sp.Block(1, row, cols, row).ForeColor(grid::VbColor(OrderStatusColor(s)));
      if (statusCol) sp.SetText(statusCol, row, OrderStatusText(s));
      sp.SetCellTag(1, row, f["일련번호"].text().trimmed());
    }
  });
  sp.SetReDraw(true);
  if (sp.isVisible()) sp.setFocus();
  return done;
}

}  // namespace freight
