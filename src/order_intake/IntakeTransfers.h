#pragma once
// Passing intake records on: as dispatch records of the daily dispatch report (and back), and as
// freight information on the central catalog. Each run is one transaction per database; a refusal ends
// the run and keeps what was done before it.
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace intake {

// Who runs a transfer, and when (the program's clock).
struct TransferContext {
  QString provisionalKey;
  QString loginId;
  QString userName;
  QString userPhone;
  QString companyId;
  QString now;  // 'yyyy-mm-dd hh:mm:ss'
  // The signed-in user's context at the program's clock.
  static TransferContext Current();
};

// What a run did with the keys it was given, in their order.
struct TransferRun {
  QStringList done;       // processed: their list rows are unticked and marked
  int cancelled = 0;      // cancelled records skipped (they stay ticked)
  QString refusal;        // the message of the refusal that ended the run; empty when it ran through
  QStringList keptSettled;  // passed on over a settled dispatch record that kept its own parties and amounts
};

// Makes a dispatch record (배차일보) from each intake record and names it in the record's 배차전표; a
// record that names one already writes its values over that one, but for the parties and amounts of a
// side that a settlement holds. Missing and cancelled records are
// skipped. Throws db::Error; nothing is written then.
TransferRun TransferToDispatch(db::Connection& company, const QStringList& keys, const TransferContext& ctx);

// Deletes the dispatch record each intake record names, through the dispatch report's delete (its own
// receipt and payment rows go with it), and clears 배차전표. A settled dispatch record is refused.
TransferRun UndoTransferToDispatch(db::Connection& company, const QStringList& keys, const TransferContext& ctx);

// usp_화물정보저장: gives the posting under the provisional key its final 'yyyymmdd-nnnn' number of the
// day `date` and returns it, in the caller's transaction.
QString usp_화물정보저장(db::Connection& central, const QString& provisionalKey, const QString& date);

// Posts each intake record as freight information (화물정보) and names the posting in its 화물전표; a
// posted record rewrites its posting while no vehicle is dispatched to it. Records that name a vehicle
// or the party paid are refused. Throws db::Error; nothing of the run is kept then.
TransferRun TransferToFreightInfo(db::Connection& central, db::Connection& company, const QStringList& keys,
                                  const TransferContext& ctx);

// The requested time of a stored 상차일/하차일 ('yyyy-mm-dd,hh,mm' gives 'yyyy-mm-dd hh:mm'); a null
// text for an empty or malformed one.
QString RequestTime(const QString& stored);
// The cargo summary of goods, weight and kind: the non-empty ones joined by ",".
QString CargoSummary(const QString& goods, const QString& weight, const QString& kind);

}  // namespace intake
