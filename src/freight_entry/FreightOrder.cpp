#include "freight_entry/FreightOrder.h"

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "shell/DayNumbers.h"

namespace freight {

db::Connection& Db(const db::ConnectionPtr& c) {
  if (!c) throw db::Error(db::kErrObjectClosed, "연결이 닫혀 있습니다.");
  return *c;
}

const QStringList& FreightOrderColumns() {
  static const QStringList kColumns = {
      "일련번호", "작성회사아이디", "작성회사명", "작성아이디", "작성회사연락처", "작성구분", "주선사아이디",
      "주선사명", "기록시간", "상차권역", "상차지", "상차지주소", "하차권역", "하차지", "하차지주소",
      "상차요청일시", "하차요청일시", "차량톤수", "차종", "상하차방법", "중량", "품목", "길이", "화물정보1",
      "화물정보2", "메모", "메모2", "적재구분", "운임구분", "후불", "착불", "수수료", "포인트", "인수", "선착",
      "거래처명", "입력자명", "연락처", "결제일", "계산서발행일", "수정자명", "수정일시", "화물취소", "차주명",
      "은행계좌", "배차차량번호", "배차차주명", "배차차주연락번호", "배차차종", "배차차량톤수", "배차시간",
      "주선사확인", "확인일자", "읽음"};
  return kColumns;
}

namespace {
QString CheckedColumn(const QString& name) {
  if (!FreightOrderColumns().contains(name)) throw db::Error(db::kErrCommand, "알 수 없는 열: " + name);
  return name;
}

// A text value is written as text, also when it is empty (a null QString would bind as NULL).
QVariant Bound(const QVariant& v) {
  if (v.typeId() == QMetaType::QString && v.toString().isNull()) return QString("");
  return v;
}

bool IsDate(const QString& s) { return s.size() >= 10 && text::ParseDate(s.left(10)).isValid(); }

// The day an order is numbered on: the date of its record time, else today.
QDate OrderDay(const QString& recordTime) {
  const QString stamp = recordTime.trimmed();
  return IsDate(stamp) ? text::ParseDate(stamp.left(10)) : sys::Today();
}

// The orders of the whole service share one counter a day: past 9999 the keys go on in letters.
const numbering::DayCounter kOrderCounter{"화물오더", "화물오더순번", "순번", true, true};
}  // namespace

QString ProvisionalKey(const QString& workstationId) { return QString(workstationId).remove('-').trimmed(); }

QString usp_화물오더저장(db::Connection& c, const QString& provisionalKey) {
  db::Recordset row = c.Query("select 기록시간 from 화물오더 where 일련번호 = ?", {provisionalKey});
  if (row.IsEOF()) return {};
  return numbering::NumberOnDay(c, kOrderCounter, provisionalKey, OrderDay(row["기록시간"].text()));
}

QString InsertNumberedOrder(db::Connection& c, const QString& provisionalKey, const OrderValues& values,
                            const std::function<void()>& alsoInTransaction) {
  QStringList names{"일련번호"};
  QStringList marks{"?"};
  QVariantList params{provisionalKey};
  QString recordTime;
  for (const auto& [name, value] : values) {
    if (name == "일련번호") continue;
    names << CheckedColumn(name);
    marks << "?";
    params << Bound(value);
    if (name == "기록시간") recordTime = value.toString();
  }
  const QString insert =
      "INSERT INTO 화물오더 (" + names.join(',') + ") VALUES (" + marks.join(',') + ")";
  const bool outer = c.InTransaction();
  for (int attempt = 0; attempt < kNumberingTries; ++attempt) {
    try {
      db::Transaction t(c);
      // A row an earlier crash may have left under this workstation's key goes first.
      c.Execute("delete from 화물오더 where 일련번호 = ?", {provisionalKey});
      c.Execute(insert, params);
      // The rest of the save goes before the number: the day's counter, shared by every workstation of
      // the service, is held only from the numbering to the commit.
      if (alsoInTransaction) alsoInTransaction();
      return numbering::NumberOnDayAndCommit(c, t, kOrderCounter, provisionalKey, OrderDay(recordTime));
    } catch (const db::Error& e) {
      // Another workstation took the key meanwhile, or the server ended this save to break a deadlock:
      // nothing of it stands, and it starts over (a deadlock only when no outer unit was spoilt with it).
      if (e.number() == db::kErrDuplicateKey) continue;
      if (e.number() == db::kErrDeadlock && !outer && attempt < 2) continue;
      throw;
    }
  }
  return {};
}

int UpdateOrder(db::Connection& c, const QString& key, const OrderValues& values, bool onlyUndispatched) {
  if (values.isEmpty()) return 0;
  QStringList sets;
  QVariantList params;
  for (const auto& [name, value] : values) {
    sets << CheckedColumn(name) + " = ?";
    params << Bound(value);
  }
  params << key;
  QString sql = "UPDATE 화물오더 SET " + sets.join(", ") + " WHERE 일련번호 = ?";
  // A vehicle number of blanks only is no vehicle.
  if (onlyUndispatched) sql += " AND (배차차량번호 IS NULL OR trim(배차차량번호) = '')";
  return c.Execute(sql, params);
}

QString DispatchedVehicle(db::Connection& c, const QString& key) {
  db::Recordset rs = c.Query("select 배차차량번호 from 화물오더 where 일련번호 = ?", {key});
  return rs.IsEOF() ? QString() : rs["배차차량번호"].text().trimmed();
}

OrderStatus DeriveOrderStatus(const OrderStatusInput& in, const QDateTime& now, bool withReserved) {
  return DeriveOrderStatus(in, OrderStatusClock(now), withReserved);
}

OrderStatusClock::OrderStatusClock(const QDateTime& now)
    : minute(now.toString("yyyy-MM-dd HH:mm")), day(now.toString("yyyy-MM-dd")) {}

OrderStatus DeriveOrderStatus(const OrderStatusInput& in, const OrderStatusClock& now, bool withReserved) {
  if (text::Val(in.cancelled) == 1) return OrderStatus::Cancelled;
  if (!in.vehicle.trimmed().isEmpty()) return OrderStatus::Dispatched;
  const QString when = in.loadingRequest.trimmed();
  if (when.size() > 10) {
    if (when < now.minute && !when.endsWith("00:00")) return OrderStatus::Held;
    if (withReserved && QStringView(when).left(10) > QStringView(now.day)) return OrderStatus::Reserved;
  }
  return OrderStatus::Open;
}

QString OrderStatusText(OrderStatus s) {
  switch (s) {
    case OrderStatus::Cancelled: return QStringLiteral("취소");
    case OrderStatus::Dispatched: return QStringLiteral("완료");
    case OrderStatus::Held: return QStringLiteral("보류");
    case OrderStatus::Reserved: return QStringLiteral("예약");
    case OrderStatus::Open: break;
  }
  return QStringLiteral("오더");
}

quint32 OrderStatusColor(OrderStatus s) {
  switch (s) {
    case OrderStatus::Cancelled: return 255;
    case OrderStatus::Dispatched: return 0;
    case OrderStatus::Held: return 32768;
    case OrderStatus::Reserved: return 49407;
    case OrderStatus::Open: break;
  }
  return 16711680;
}

QString PaymentKindText(const QString& 인수, const QString& 선착) {
  if (text::Val(인수) != 0) return QStringLiteral("인수");
  if (text::Val(선착) != 0) return QStringLiteral("선/착");
  return {};
}

QString LoadKindText(const QString& 적재구분) {
  const double v = text::Val(적재구분);
  if (v == 1) return QStringLiteral("혼적");
  if (v == 2) return QStringLiteral("왕복");
  return QStringLiteral("독차");
}

QString ArrivalKindText(const QString& loadingRequest, const QString& unloadingRequest) {
  const QDate from = text::ParseDate(loadingRequest.trimmed().left(10));
  const QDate to = text::ParseDate(unloadingRequest.trimmed().left(10));
  if (!from.isValid() || !to.isValid()) return {};
  const qint64 days = from.daysTo(to);
  if (days == 0) return QStringLiteral("당착");
  if (days == 1) return QStringLiteral("낼착");
  return QStringLiteral("후착");
}

qint64 PointsForTonnage(const QString& caption) {
  static const QStringList k1000 = {"1t", "1.5t"};
  static const QStringList k2000 = {"2.5t", "3.5t"};
  static const QStringList k3000 = {"5t", "5t프러스", "5t축", "11t", "18t", "25t", "츄레라"};
  if (k1000.contains(caption)) return 1000;
  if (k2000.contains(caption)) return 2000;
  if (k3000.contains(caption)) return 3000;
  return 0;
}

}  // namespace freight
