#pragma once
// The database work of the daily dispatch report and its record editor: numbering, saving and deleting
// a dispatch record with the master data, rates and receipt/payment rows it carries. A delete is one
// transaction on the company database, and so is a save on SQLite or inside a caller's unit. On
// PostgreSQL a save commits the record with its names and money rows first; the rows that the saves of
// other records share (the vehicle, the rate) follow the commit, as the central member-vehicle copy does
// on both engines. Of saves of one such row the one committed later stands, whichever writes first. A
// follow-up that fails leaves the record saved: it is reported beside the record's key, stays in the
// company database and is tried again (FollowUpQueue); one a later save made needless is done.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "dispatch/DispatchRecord.h"
#include "platform/db/Db.h"

namespace dispatch {

// This workstation's provisional key: its id without dashes (32 hexadecimal digits).
QString ProvisionalKey();
// The whole-won number an amount text begins with; 0 when it begins with none.
qint64 Amount(const QString& text);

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

// A row that the saves of other records share, written after a save's record: the vehicle's phone and
// bank details (차량정보), the rate (단가표) or the central member vehicle (차량관리). The company
// database keeps one row of 배차후속 for each such row; every save of it counts itself there (순번) in its
// record's transaction, so the saves of one row commit in that order. A follow-up writes only while its
// save is the row's last: a later save makes it needless, and it is done. It writes where the row holds
// what its save saw there or what the last follow-up wrote; any other value was written since by other
// means (the vehicle screen) and stands.
struct FollowUp {
  enum class Kind { Vehicle = 0, Rate = 1, MemberVehicle = 2 };
  Kind kind = Kind::Vehicle;
  DispatchRecord record;  // the values of the save it follows
  QString companyId;      // the member vehicle's company
  qint64 id = 0;          // its row in 배차후속
  int turn = 0;           // the save's count among the saves of its row (순번)
  QString station{};      // the workstation that saved
  int tries = 0;
  QString failure{};      // why the last try failed
  // The row it writes: one follow-up of a row takes the place of an earlier one.
  QString Key() const;
  // The row, as the user is told that it is not updated yet.
  QString Words() const;
};

// The follow-ups that saves left in the company database, as this workstation tries them: the first try
// at once, a failed one again after 2 s, then after twice as long each time up to a minute. Another
// workstation's follow-up found during a save is left one turn to its own workstation, which writes it
// right after its commit; at the start of the program (`othersAtOnce`) it is tried at once.
class FollowUpQueue {
 public:
  using Clock = qint64 (*)();  // milliseconds, monotonic
  explicit FollowUpQueue(Clock clock = nullptr);
  // Writes the follow-ups that are due on the company database, the member vehicles also on the central
  // catalog (none leaves them pending). A row that another session holds is waited for briefly (a first
  // try a second, a later one a tenth), not for the statement limit. What fails stays pending; after a
  // lost connection the rest waits for the next turn. A member vehicle waits for its vehicle's row.
  // False when what is pending could not be read (the connection is gone or in a unit of work).
  bool Write(db::Connection& company, db::Connection* central, bool othersAtOnce = false);
  // The same right after a save, with what the save found pending: `fresh`, its own, are due at once,
  // whichever workstation the save names.
  void WriteAfterSave(db::Connection& company, db::Connection* central, const QList<FollowUp>& found,
                      const QList<FollowUp>& fresh);
  // True when no follow-up was left pending at the last turn.
  bool IsEmpty() const { return pending_.isEmpty(); }
  // The pending follow-up with this row, if any.
  const FollowUp* Find(qint64 id) const;
  // Whether the pending follow-up with this row was left to the save that held its row: not one to tell.
  bool HandedOn(qint64 id) const;
  // How long a follow-up waits after its tries'th failure: 2 s, then twice as long each time, at most a
  // minute.
  static qint64 WaitAfter(int tries);
  // This workstation's follow-ups that have failed kTellAfterTries times, each handed out once: the
  // user is told of them.
  QList<FollowUp> TakeLongFailing();
  static constexpr int kTellAfterTries = 5;
  // How long until the next pending follow-up is due (0: now).
  qint64 MsUntilDue() const;

 private:
  // Starts over when the company database is another; false while the connection is in a unit of work.
  bool Use(const db::Connection& company);
  void WriteFound(db::Connection& company, db::Connection* central, const QList<FollowUp>& found,
                  const QList<FollowUp>& fresh, bool othersAtOnce);
  struct Turn {
    int turn = 0;  // the save it is of
    qint64 due = 0;
    int tries = 0;
    bool told = false;
    bool held = false;  // its row was held by the save of a newer value
    QString failure;
  };
  Clock clock_;
  QString database_;
  QList<FollowUp> pending_;
  QHash<qint64, Turn> turns_;
  QList<FollowUp> longFailing_;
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
// What the user is told once of follow-ups that keep failing.
QString LongFailingFollowUpsMessage(const QList<FollowUp>& failing);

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

// The steps of the save, each on the caller's connection and transaction. A name, vehicle or place is
// written only where it is missing, in one statement, so that two workstations registering the same one
// at the same moment both save.
void RegisterEntryNames(db::Connection& c, const DispatchRecord& r);
// The entry's vehicle: registered when new, else given the entry's phone and bank details.
void RegisterVehicle(db::Connection& c, const DispatchRecord& r);
void UpsertRate(db::Connection& c, const DispatchRecord& r);
// Leaves a side that a settlement holds alone.
void SyncReceiptPaymentRows(db::Connection& c, const SaveInput& input, const QString& key,
                            const SaveContext& context);
// Copies a vehicle registered as other (차량구분 1) with a phone number into the central member
// vehicles under the signed-in company; only that company's member rows are ever changed.
void UpsertMemberVehicle(db::Connection& central, db::Connection& company, const DispatchRecord& r,
                         const QString& companyId);
// The copy itself, of a vehicle known to be registered as other. `waitMs` (on a server) bounds the wait
// for a member row that another session holds; otherwise the connection's own limit does.
void CopyMemberVehicle(db::Connection& central, const DispatchRecord& r, const QString& companyId, int waitMs = -1);

// Deletes a record in one transaction: the record, the intake links to it, its receipt and payment
// rows and the money rows of its settlements (a row that other records still link, made by a
// settlement of several, stays).
void DeleteDispatchRecord(db::Connection& company, const QString& key, qint64 receiptNo, qint64 paymentNo,
                          const QString& provisionalKey);

}  // namespace dispatch
