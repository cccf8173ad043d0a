#include "receipts_payments/StatusQuery.h"

#include <QThread>
#include <memory>

namespace receipts {

StatusStatement StatusStatementOf(const StatusRequest& r) {
  // The movements are compared by the leading characters of their date that the period's pattern has.
  const int width = r.first.size();
  const QString key = width >= 10 ? QStringLiteral("날짜") : QString("substr(날짜, 1, %1)").arg(width == 7 ? 7 : 4);
  QVariantList params = {r.first, r.first, r.last};
  QString where = "업체구분 <> ''";
  if (!r.partyKind.isEmpty()) {
    where += " and 업체구분 = ?";
    params << r.partyKind;
  }
  if (!r.party.isEmpty()) {
    where += " and 업체명 = ?";
    params << r.party;
  }
  // One pass over the movements: each is marked as brought forward (from 2009 up to the period, and the
  // openings) and as of the period (a row may be both), and a party is listed when it has either.
  const QString sql =
      "with 기초 as (select 업체명, 매출액, 수금액, 매입액, 지불액, "
      "case when (날짜 >= '2009-01-01' and " + key + " < ?) or 날짜 = '1900-01-01' then 1 else 0 end as 이월분, "
      "case when " + key + " >= ? and " + key + " <= ? then 1 else 0 end as 기간분 "
      "from 거래처수불기초 where " + where + ") "
      "select 업체명, sum(이월분 * (매출액 - 수금액 - 매입액 + 지불액)) as 이월금액, sum(기간분 * 매출액) as 매출액, "
      "sum(기간분 * 수금액) as 수금액, sum(기간분 * 매입액) as 매입액, sum(기간분 * 지불액) as 지불액 "
      "from 기초 where 이월분 = 1 or 기간분 = 1 group by 업체명 order by 업체명";
  return {sql, params};
}

QList<StatusRow> ReadStatus(db::Connection& c, const StatusRequest& r) {
  const StatusStatement s = StatusStatementOf(r);
  QList<StatusRow> out;
  for (db::Recordset rs = c.Query(s.sql, s.params); !rs.IsEOF(); rs.MoveNext()) {
    StatusRow row;
    row.party = rs["업체명"].text();
    row.carried = rs["이월금액"].toInt64();
    row.sales = rs["매출액"].toInt64();
    row.collected = rs["수금액"].toInt64();
    row.purchases = rs["매입액"].toInt64();
    row.paid = rs["지불액"].toInt64();
    out.append(row);
  }
  return out;
}

void ReadStatusInBackground(std::function<db::ConnectionPtr()> open, const StatusRequest& r, QObject* context,
                            std::function<void(const QList<StatusRow>&, std::exception_ptr)> done) {
  struct Outcome {
    QList<StatusRow> rows;
    std::exception_ptr failure;
  };
  auto outcome = std::make_shared<Outcome>();
  QThread* worker = QThread::create([open = std::move(open), r, outcome] {
    try {
      db::ConnectionPtr c = open();
      outcome->rows = ReadStatus(*c, r);
    } catch (...) {
      outcome->failure = std::current_exception();
    }
  });
  // Queued to the context's thread, and dropped with the connection when the context is gone by then.
  QObject::connect(worker, &QThread::finished, context,
                   [outcome, done = std::move(done)] { done(outcome->rows, outcome->failure); });
  QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

}  // namespace receipts
