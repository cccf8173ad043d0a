#pragma once
// The database work of the daily dispatch report and its record editor: numbering, saving and deleting
// a dispatch record with the master data, rates and receipt/payment rows it carries. A delete is one
// transaction on the company database, and so is a save on SQLite or inside a caller's unit. On
// PostgreSQL a save commits the record with its names and money rows first; the rows that the saves of
// other records share (the vehicle, the rate) follow the commit, as the central member-vehicle copy does
// on both engines. Of saves of one such row the one committed later stands, whichever writes first. A
// follow-up that fails leaves the record saved: it is reported beside the record's key, stays in the
// company database and is tried again (FollowUpQueue); one a later save made needless is done. The
// shared rows and their follow-ups are in FollowUps.h.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "dispatch/DispatchRecord.h"
#include "dispatch/FollowUps.h"
#include "platform/db/Db.h"

namespace dispatch {

// This workstation's provisional key: its id without dashes (32 hexadecimal digits).
QString ProvisionalKey();
// The whole-won number an amount text begins with; 0 when it begins with none.
qint64 Amount(const QString& text);
// The record with every unset text as empty text: stored so, never as NULL.
DispatchRecord WithoutNulls(DispatchRecord r);

// Who saves, and when (the program's clock).
struct SaveContext {
  QString provisionalKey;
  QString loginId;
  QString userName;
  QString now;  // 'yyyy-mm-dd hh:mm:ss'
  // The context of the signed-in user at the program's clock.
  static SaveContext Current();
};

// The two money sides of a record: the receipt side of its 매출처, the payment side of its 매입처 or
// 차량번호. A settlement of the transport status holds a side while the side's 결제번호 (입금결제번호,
// 출금결제번호) names the settlement's money row; 입금일련번호/출금일련번호 stay the record's own rows.
struct SettledSides {
  bool receipt = false;
  bool payment = false;
  bool Any() const { return receipt || payment; }
};
SettledSides SettledSidesOf(const db::Recordset& stored);
// The columns a side's settlement rests on: its party, its amounts and its receipt or payment entry.
QStringList ReceiptSideColumns();
QStringList PaymentSideColumns();

// What the entry panel hands to a save.
struct SaveInput {
  DispatchRecord record;       // the panel's values
  QString key;                 // the loaded record's 일련번호; empty for a new record
  qint64 loadedReceiptNo = 0;  // 입금일련번호 / 출금일련번호 as loaded, 0 when none
  qint64 loadedPaymentNo = 0;
  // The panel as the record was loaded into it. A money side the user left as it was loaded keeps what
  // is stored now (a settlement made meanwhile elsewhere included); without it the stored record counts
  // as loaded.
  std::optional<DispatchRecord> loaded;
  // The day screen's member-vehicle copy: the central catalog and the signed-in company; none skips it.
  db::Connection* central = nullptr;
  QString companyId{};
};

struct SaveResult {
  QString key;               // the record's 일련번호 (the new number for a new record)
  bool isNew = false;
  bool purchaseIsVehicle = false;  // 차량여부
  // Why nothing was saved: the user changed a side that a settlement holds. Empty when saved.
  QString refusal;
  // The follow-ups of this save that could not be written after its record was committed: the record
  // stands, and they stay pending to be tried again.
  QList<FollowUp> unfinished;
};

// What the user is told of a save whose follow-ups are unfinished: the record's key, and what is not
// updated yet.
QString UnfinishedFollowUpsMessage(const SaveResult& saved);

// The refusal of a change to a settled side.
inline const QString kSettledRecordRefusal = QStringLiteral(
    "운송료결제 처리된 배차일보입니다.\r\n거래처, 금액, 입출금 내용을 바꾸시려면 운송현황에서 결제취소를 먼저 하세요.");

// usp_배차일보저장: gives the row under the provisional key its final 'yyyymmdd-nnnn' number (the next
// of its date) and returns it. Never gives two saves the same number; runs in the caller's transaction,
// or in one of its own. Throws db::Error when there is no provisional row or no number within 10 tries.
QString usp_배차일보저장(db::Connection& c, const QString& provisionalKey);
// The numbering behind it, shared with the order intake log: gives the row of `table` (배차일보 or
// 화주배차일보) under the provisional key the next 'yyyymmdd-nnnn' number of its date from the counter
// table `table`번호, in the caller's transaction.
QString NumberByDate(db::Connection& c, const QString& table, const QString& provisionalKey);
// The same for a row numbered on a given date ('yyyy-mm-dd') rather than its own 날짜 (also 화물정보 of
// the central catalog, numbered on the day of posting); the row must stand under the provisional key.
QString NumberOnDate(db::Connection& c, const QString& table, const QString& provisionalKey, const QString& date);
// usp_배차일보수정: the record takes the values written under the provisional key, keeping its number,
// its settled flag 완결여부 and who added it when; the provisional row goes. Throws db::Error when the
// record is gone (the edit would otherwise vanish with the provisional row).
void usp_배차일보수정(db::Connection& c, const QString& provisionalKey, const QString& key);
// usp_배차일보삭제: deletes the record, and any row left under the provisional key.
void usp_배차일보삭제(db::Connection& c, const QString& provisionalKey, const QString& key);

// The save of the entry panel, in one transaction but for the follow-ups below: the record (numbered
// when new, replaced when loaded), the linked intake rows, the master data, the rate and the
// receipt/payment rows. A new record is written under the provisional key and numbered last. A settled
// side stays as the settlement left it; a change to it is refused (SaveResult::refusal) and nothing is
// written. A save the server ends to break a deadlock runs again (three runs in all). Throws db::Error;
// nothing is written then. On PostgreSQL, outside a caller's unit, the vehicle and the rate follow the
// commit, and the member vehicle follows on both engines; they are recorded with the record and written
// through `queue` (a queue of the call's own when none is given), with the pending follow-ups that are
// due. Whatever of this save's is still to be written is SaveResult::unfinished; one that a later save
// made needless meanwhile is not.
SaveResult SaveDispatchRecord(db::Connection& company, const SaveInput& input, const SaveContext& context,
                              FollowUpQueue* queue = nullptr);

// The steps of the save, each on the caller's connection and transaction (the vehicle's, the rate's and
// the member vehicle's are in FollowUps.h). A name or place is written only where it is missing, in one
// statement, so that two workstations registering the same one at the same moment both save.
void RegisterEntryNames(db::Connection& c, const DispatchRecord& r);
// Leaves a side that a settlement holds alone.
void SyncReceiptPaymentRows(db::Connection& c, const SaveInput& input, const QString& key,
                            const SaveContext& context);

// Deletes a record in one transaction: the record, the intake links to it, its receipt and payment
// rows and the money rows of its settlements (a row that other records still link, made by a
// settlement of several, stays).
void DeleteDispatchRecord(db::Connection& company, const QString& key, qint64 receiptNo, qint64 paymentNo,
                          const QString& provisionalKey);

}  // namespace dispatch
