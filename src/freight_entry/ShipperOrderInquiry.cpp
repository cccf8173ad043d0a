/*
 * Builds the inquiry grid from one column table and fills it from vw_화주오더 by the filter. kColumns
 * serves both SetUpInquiryColumns, which lays the grid out, and InquiryColumnFormats, which gives
 * each key its format, so FillOrderRows can put every value under the header that carries its key.
 * Before the orders are read, the business numbers kept in 화주아이디 are brought in line with the
 * company's own 거래처정보 rows.
 */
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
using F = ListCell;
// The 22 columns of the design, by key.
const QList<C> kColumns = QList<C>{{"입력일시", 19.12, C::Centre, {F::Text, "기록시간"}},
                                   {"거래처명", 15.58, C::Left, {F::Text, "거래처명"}},
                                   {"사업자번호", 13.33, C::Centre, {F::Text, "사업자번호"}},
                                   {"연락처", 11.75, C::Left, {F::Text, "전화번호"}},
                                   {"핸드폰번호", 11.75, C::Left, {F::Phone, "휴대폰"}},
                                   {"운행상태", 0, C::Centre, {F::Status}}} +
                          PlaceColumns() +
                          QList<C>{{"운송료", 12, C::Number, {F::WholeAmount, "후불"}},
                                   {"포인트", 12, C::Number, {F::WholeAmount, "수수료"}}} +
                          CargoColumns(false, F::ArrivalLater) + VehicleColumns();
static_assert(kInquiryColumns == 22);

}  // namespace

void SetUpInquiryColumns(grid::Spread& sp) { BuildOrderListGrid(sp, kColumns); }

const ColumnKeyFormats& InquiryColumnFormats() {
  // Built once, on the first call; every later call returns the same table.
  static const ColumnKeyFormats formats = ListColumnFormats(kColumns);
  return formats;
}

int RefreshShipperBusinessNumbers(db::Connection& central, db::Connection& company, const QString& companyId) {
  QHash<QString, QString> numbers;
  // Client name to trimmed number; when a name appears twice, insert overwrites, so the last row
  // read wins.
  for (db::Recordset rs = company.Query("select 거래처명, 사업자번호 from 거래처정보"); !rs.IsEOF(); rs.MoveNext())
    numbers.insert(rs["거래처명"].text(), rs["사업자번호"].text().trimmed());
  QList<QPair<QString, QString>> stale;
  // Grouping gives one row per name and number pair, and coalesce turns a null number into '' so
  // it can be compared. For example, the company holds "가나상사" as "123-45" while the account row's
  // number is null: "" differs from "123-45", so that name is listed as stale.
  for (db::Recordset rs = central.Query(
           "select 거래처명, coalesce(사업자번호, '') as 번호 from 화주아이디 where 회사아이디 = ? group by 거래처명, 사업자번호",
           {companyId});
       !rs.IsEOF(); rs.MoveNext()) {
    const auto it = numbers.constFind(rs["거래처명"].text());
    // Names the company database lacks are skipped, which is how those accounts keep their number.
    if (it != numbers.constEnd() && *it != rs["번호"].text()) stale.append({it.key(), *it});
  }
  // Nothing differs, so no transaction is opened.
  if (stale.isEmpty()) return 0;
  int changed = 0;
  db::Transaction t(central);
  // The result adds up what each update's Execute returns.
  for (const auto& [client, number] : stale)
    changed += central.Execute("update 화주아이디 set 사업자번호 = ? where 회사아이디 = ? and 거래처명 = ?",
                               {number, companyId, client});
  t.Commit();
  return changed;
}

bool ListShipperOrders(grid::Spread& sp, const InquiryFilter& f, const QDateTime& now) {
  // The rows are cleared before anything runs, so an empty or stopped listing never shows the
  // previous result.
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
        // A lost connection is passed on to RunWithErrorRule, which stops the listing; any other
        // database error is ignored here.
        throw;
      } catch (const db::Error&) {
      }
    }
    QString sql = "select * from vw_화주오더 where 작성회사아이디 = ?";
    QVariantList params{gCompanyId};
    if (f.state == Confirmation::Confirmed) sql += " and 주선사확인 = 1";
    else if (f.state == Confirmation::Unconfirmed) sql += " and 주선사확인 = 0";
    // Both ends are compared with the first ten characters of the stored text as yyyy-MM-dd
    // strings, so each bound includes its whole day.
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
    FillOrderRows(sp, rs, kColumns, OrderStatusClock(now), false);
  });
  // Redraw comes back on whether the listing finished or was stopped.
  sp.SetReDraw(true);
  if (sp.isVisible()) sp.setFocus();
  return done;
}

}  // namespace freight
