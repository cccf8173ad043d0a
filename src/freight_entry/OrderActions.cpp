/*
 * Implements the single-order actions of the order lists. Each action checks its key, asks the
 * user where needed, and runs its statements through Rule, the error rule with every error
 * trapped. It reports true only when the action's statements ran through. Keys are read from the
 * column 1 cell tag, which FillOrderRows stores for each row. Statements for orders go to the
 * central catalog; the dispatch transfer request and the vehicle row go to the virtual-account and
 * company catalogs.
 */
#include "freight_entry/OrderActions.h"

#include "freight_entry/FreightOrder.h"
#include "platform/grid/Spread.h"
#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"

namespace freight {

namespace {

using ui::Say;
bool Asked(const QString& question) { return ui::Ask(question); }

void TellDispatched() {
  Say(QStringLiteral("이미 배차완료 되었습니다.") + "\r\n" + QStringLiteral("배차취소를 먼저 하신 후 다시 시도해보세요."));
}

// Returns false when the procedure ended in an error; the actions use this to stop.
bool Rule(const std::function<void()>& procedure) { return RunWithErrorRule(procedure, ErrorTrap::Always); }

constexpr int kSocketCallTimeoutSeconds = 10;

}  // namespace

int RowToCopy(const grid::Spread& list) {
  if (list.SelectedRows().size() != 1) {
    Say(QStringLiteral("선택된 내용이 없습니다."));
    return 0;
  }
  const QString key = list.CellTag(1, list.ActiveRow()).trimmed();
  if (key.isEmpty()) {
    Say(QStringLiteral("화물복사 할 내용이 없습니다."));
    return 0;
  }
  // The search starts at row 1, so an earlier row with the same key is returned instead of the
  // active row.
  for (int r = 1; r <= list.MaxRows(); ++r)
    if (list.CellTag(1, r).trimmed() == key) return r;
  return 0;
}

bool SaveNewOrder(const std::function<OrderValues()>& values, const std::function<void()>& alsoInTransaction) {
  QString key;
  if (!Rule([&] {
        key = InsertNumberedOrder(Db(gCentralDb), ProvisionalKey(gWorkstationId), values(), alsoInTransaction);
      }))
    return false;
  // An empty key with no error means InsertNumberedOrder used up its tries without numbering the
  // order.
  if (key.isEmpty()) {
    Say(QStringLiteral("화물 번호를 받지 못해 저장하지 못했습니다.") + "\r\n" + QStringLiteral("잠시 후 다시 저장해 주십시오."));
    return false;
  }
  return true;
}

bool CancelFreightOrder(const QString& key) {
  if (key.isEmpty()) {
    Say(QStringLiteral("화물취소하려는 자료가 선택되지 않았습니다."));
    return false;
  }
  bool done = false;
  Rule([&] {
    db::Connection& c = Db(gCentralDb);
    // The vehicle is checked before asking, so the user is not asked about an order that cannot be
    // cancelled.
    if (!DispatchedVehicle(c, key).isEmpty()) return TellDispatched();
    if (!Asked(QStringLiteral("선택하신 내용을 화물취소하시겠습니까?"))) return;
    // The update is conditional on no vehicle. If it changes 0 rows, the vehicle is read again. A
    // vehicle means it was taken in the meantime; no vehicle means no row has the key, and the
    // action still counts as done.
    if (UpdateOrder(c, key, {{"화물취소", 1}}, true) == 0 && !DispatchedVehicle(c, key).isEmpty())
      return TellDispatched();
    done = true;
  });
  return done;
}

bool CancelFreightDispatch(const QString& key) {
  if (key.isEmpty()) {
    Say(QStringLiteral("배차취소하려는 자료가 선택되지 않았습니다."));
    return false;
  }
  if (!Asked(QStringLiteral("선택하신 내용의 배차를 취소하시겠습니까?"))) return false;
  // An invalid QVariant is not a string, so Bound passes it through and each column is set to
  // NULL.
  const QVariant null;
  const bool cleared = Rule([&] {
    UpdateOrder(Db(gCentralDb), key,
                {{"배차차량번호", null}, {"배차차주명", null}, {"배차차주연락번호", null}, {"배차차종", null},
                 {"배차차량톤수", null}, {"배차시간", null}});
  });
  if (!cleared) return false;
  // The order is released already: a failure here must not read as if nothing had been done.
  try {
    Db(gVacsDb).Execute("DELETE FROM vacs_transfer where 일련번호 = ?", {key});
  } catch (const db::Error& e) {
    // Only a lost connection triggers a reconnect; in every case the user is told, and the action
    // still returns true.
    if (dynamic_cast<const db::ConnectionLost*>(&e)) {
      short attempts = 0;
      ReconnectDatabase(attempts);
    }
    Say(QStringLiteral("배차는 취소되었으나 가상계좌 이체요청을 지우지 못했습니다.") + "\r\n" + e.description());
  }
  return true;
}

bool DeleteCargoLink(const QString& key) {
  if (key.isEmpty()) {
    Say(QStringLiteral("삭제하려는 자료가 선택되지 않았습니다."));
    return false;
  }
  // The key is read as a number and matched to SID. The same where clause is used for both the
  // select and the delete, so only rows with no PHONEID are touched.
  const qint64 sid = static_cast<qint64>(text::Val(key));
  const QString where = " where SENDERID = ? and SID = ? and PHONEID is NULL";
  bool done = false;
  Rule([&] {
    db::Connection& central = Db(gCentralDb);
    db::Recordset link = central.Query("select CSID, 배차전표 from CARGO_INFO_ZUK" + where, {gCompanyId, sid});
    if (link.IsEOF()) {
      Say(QStringLiteral("이미 배차되어 차량지정된 내용입니다.") + "\r\n" + QStringLiteral("삭제 하실수 없습니다."));
      return;
    }
    if (!Asked(QStringLiteral("정말로 삭제 하시겠습니까?"))) return;
    // The company's vehicle row first, then the service's links in one transaction.
    Db(gCompanyDb).Execute("DELETE FROM maincar_tbl where number = ?", {link["배차전표"].text()});
    db::Transaction t(central);
    central.Execute("DELETE FROM CARGO_INFO where SID = ?", {link["CSID"].toInt64()});
    central.Execute("DELETE FROM CARGO_INFO_ZUK" + where, {gCompanyId, sid});
    t.Commit();
    done = true;
  });
  return done;
}

void CallServiceSocket() {
  const QString server = UpdateServer();
  if (server.isEmpty()) return;
  // The request waits up to 10 seconds, and its text is discarded.
  net::HttpGetText(server + "/sock/sockcall.asp?id=", kSocketCallTimeoutSeconds);
}

}  // namespace freight
