#pragma once
// The rows that the saves of other records share, and how a save's values reach them: the vehicle's phone
// and bank details (차량정보), the rate (단가표) and the central member vehicle (차량관리). Inside a save
// (SQLite, or a caller's unit) they are written with the record; otherwise they are follow-ups (FollowUp),
// recorded with the record and written with it where their rows are free, else after its commit by the
// saving workstation, or by any other one later (FollowUpQueue). Of saves of one such row the one
// committed later stands, whichever writes first; one a later save made needless is done.
#include <QHash>
#include <QList>
#include <QString>

#include "dispatch/DispatchRecord.h"
#include "platform/db/Db.h"
#include "shell/DayNumbers.h"

namespace dispatch {

// The entry's vehicle: registered when new, else given the entry's phone and bank details.
void RegisterVehicle(db::Connection& c, const DispatchRecord& r);
void UpsertRate(db::Connection& c, const DispatchRecord& r);
// Copies a vehicle registered as other (차량구분 1) with a phone number into the central member
// vehicles under the signed-in company; only that company's member rows are ever changed, and only where
// a value changes.
void UpsertMemberVehicle(db::Connection& central, db::Connection& company, const DispatchRecord& r,
                         const QString& companyId);
// The copy itself, of a vehicle known to be registered as other. `waitMs` (on a server) bounds the wait
// for a member row that another session holds; otherwise the connection's own limit does.
void CopyMemberVehicle(db::Connection& central, const DispatchRecord& r, const QString& companyId, int waitMs = -1);

// A row that the saves of other records share, written with a save's record or after it: the vehicle's
// phone and bank details (차량정보), the rate (단가표) or the central member vehicle (차량관리). The company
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

// What the user is told once of follow-ups that keep failing.
QString LongFailingFollowUpsMessage(const QList<FollowUp>& failing);
// The rows a list of follow-ups writes, as the user is told of them.
QString FollowUpWords(const QList<FollowUp>& followUps);

// ---- the save's side ----

// Whether the vehicle and the rate are follow-ups of the save: on a server, outside a caller's unit. SQLite
// has one writer at a time, so there they are written in the save, and inside a caller's unit too.
bool SharedRowsAfterCommit(const db::Connection& c);
// The vehicle and the rate, written in the save.
void WriteSharedRows(db::Connection& c, const DispatchRecord& r);
// The follow-ups of a save of `r`: the vehicle and the rate where they are follow-ups, and the member
// vehicle where the save has the central catalog and a copy could change something there.
QList<FollowUp::Kind> FollowUpKinds(const db::Connection& company, const DispatchRecord& r, db::Connection* central,
                                    const QString& companyId);

// A save's own follow-ups, and every follow-up pending at its save (its own included).
struct RecordedFollowUps {
  QList<FollowUp> mine, found;
};
// Records the save's follow-ups in its record's transaction, as the last statement before its numbering,
// writes the vehicle and the rate there where their rows are free, and reads what else is pending on the
// way. `mine` keeps those still to write after the commit.
RecordedFollowUps RecordFollowUps(db::Connection& c, const QList<FollowUp::Kind>& kinds, const DispatchRecord& r,
                                  const QString& companyId, const QString& station);
// What the rows of the save's vehicle and rate follow-ups hold as the save ends (이전), as they stand
// then: parts of the save's last statement, each run once `after` holds (the day's number taken; empty:
// at once), with their values. Read earlier, a correction that commits while the save waits for its
// number would pass for a value written after the save, and keep the save's own from its row.
numbering::AlongTheNumber SeenAtCommit(const QList<FollowUp>& mine, const QString& after);
// After the save's commit, writes what it recorded and found through `queue`: the save's own follow-ups
// that are still to be written (one that a later save made needless meanwhile is not).
QList<FollowUp> WriteAfterCommit(FollowUpQueue& queue, db::Connection& company, db::Connection* central,
                                 const RecordedFollowUps& recorded);

}  // namespace dispatch
