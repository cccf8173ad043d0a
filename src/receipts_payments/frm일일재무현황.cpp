/*
 * Builds a profit table from 배차일보, grouped by day, month or year over the period and optionally
 * limited to one party. Each row shows the count, sales, purchases, collect-on-delivery, fee,
 * storage, that row's profit and the running profit. Totals go to spb. A row's date key opens the
 * dispatch report.
 */
#include "receipts_payments/frm일일재무현황.h"

#include "controls/rTextBox.h"
#include "dispatch/frm배차일보.h"
#include "platform/grid/Spread.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"

namespace {
const ScreenRightsKey kRightsKey("frm일일재무현황");
}

frm일일재무현황::frm일일재무현황()
    : PeriodReportScreen({.name = "frm일일재무현황",
                          .caption = QStringLiteral("운송료손익계산"),
                          .rightsKey = kRightsKey,
                          .title = QStringLiteral("일일재무현황"),
                          .stretchColumn = 11}) {
  const char* heads[] = {"처리일자", "총건수", "매출액", "매입액", "선.착불액", "매입 선.착불액",
                         "수수료", "보관료", "일일손익금", "누계손익금", " "};
  sp->SetMaxCols(11);
  for (int c = 1; c <= 11; ++c) {
    sp->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
    if (c == 1) sp->SetColWidthUnits(c, 14.08);
    else if (c >= 3 && c <= 10) sp->SetColWidthUnits(c, 13.83);
  }
  sp->Block(1, -1, 2, -1).TypeHAlign(grid::HAlign::Center);
  report::AmountColumns(*sp, 3, 10);
  // Column 6 is always written empty and stays hidden on screen; AdjustPrintSheet still gives it a
  // width on the print sheet.
  sp->SetColHidden(6, true);
}

QString frm일일재무현황::NameListSql(const QString& text, QVariantList& params) const {
  return report::ClientAndVehicleNames(text, params);
}

void frm일일재무현황::AdjustPrintSheet(grid::Spread& sheet) { sheet.SetColWidthUnits(6, 10); }

void frm일일재무현황::LoadFinanceTotals() {
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  const report::PeriodKind kind = Kind();
  // The row key: the date whole, or its month or year.
  const QString key = kind == report::PeriodKind::Month  ? QStringLiteral("substr(날짜, 1, 7)")
                      : kind == report::PeriodKind::Year ? QStringLiteral("substr(날짜, 1, 4)")
                                                          : QStringLiteral("날짜");
  // This is the key's length, so the period ends can be cut to the same text: a month key of 7
  // characters is compared with From().left(7).
  const int width = kind == report::PeriodKind::Month ? 7 : kind == report::PeriodKind::Year ? 4 : 10;
  QString sql = "select " + key + " as 처리일자, count(일련번호) as 총건수, sum(coalesce(매출금액, 0)) as 매출액, "
                "sum(coalesce(매입금액, 0)) as 매입액, sum(coalesce(착불금, 0)) as 착불금, "
                "sum(coalesce(수수료, 0)) as 수수료, sum(coalesce(보관료, 0)) as 보관료 from 배차일보 where 1 = 1";
  QVariantList params;
  const QString party = 업체명->TextVal();
  // One name is matched against the seller, the buyer and the vehicle number.
  if (!party.isEmpty()) {
    sql += " and (매출처 = ? or 매입처 = ? or 차량번호 = ?)";
    params << party << party << party;
  }
  sql += " and " + key + " >= ? and " + key + " <= ? group by " + key + " order by 처리일자";
  params << From().left(width) << To().left(width);
  RunWithErrorRule(
      [&] {
        qint64 running = 0;
        for (db::Recordset rs = gCompanyDb->Query(sql, params); !rs.IsEOF(); rs.MoveNext()) {
          const int r = AddRow(*sp);
          const qint64 sales = rs["매출액"].toInt64(), purchases = rs["매입액"].toInt64();
          const qint64 fee = rs["수수료"].toInt64(), storage = rs["보관료"].toInt64();
          sp->SetText(1, r, rs["처리일자"].text());
          sp->SetText(2, r, rs["총건수"].text());
          sp->SetText(3, r, QString::number(sales));
          sp->SetText(4, r, QString::number(purchases));
          sp->SetText(5, r, QString::number(rs["착불금"].toInt64()));
          sp->SetText(6, r, QString());
          sp->SetText(7, r, QString::number(fee));
          sp->SetText(8, r, QString::number(storage));
          // Profit is sales plus fee minus purchases and storage: 100000 + 5000 - 80000 - 2000 =
          // 23000. The running profit adds these up in ascending key order.
          const qint64 profit = sales + fee - purchases - storage;
          running += profit;
          sp->SetText(9, r, QString::number(profit));
          sp->SetText(10, r, QString::number(running));
        }
        SumGridColumns(*sp, *spb);
        // The running profit's total is where the list's running profit ends.
        spb->SetText(10, 1, QString::number(running));
      },
      ErrorTrap::Always);
  sp->SetReDraw(true);
}

void frm일일재무현황::OpenDayDispatchReport(int row) {
  // Row numbers outside the list are ignored. Month keys are passed to the report as they stand.
  if (row < 1 || row > sp->MaxRows()) return;
  const QString key = sp->GetText(1, row).trimmed();
  // A year row names no day: the report opens on the first day of that year.
  OpenDispatchReport(key.size() == 4 ? key + "-01-01" : key);
}
