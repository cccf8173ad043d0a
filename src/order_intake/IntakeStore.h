#pragma once
// The database work of the order intake log on the company database: the list layout, the records of
// a period, one record by key, the save (one numbered row per vehicle) and the day memo.
#include <QString>
#include <QStringList>
#include <QVector>

#include "order_intake/IntakeRecord.h"
#include "platform/db/Db.h"
#include "printing/Layouts.h"

namespace intake {

inline const QString kLayoutKind = QStringLiteral("배차일보");

// The list layout: the user's own 화주출력폼 row of kind and title "배차일보", else the first such row of
// any user (by user id); not found when there is none.
layouts::LayoutEntries ReadListLayout(db::Connection& c, const QString& user);

struct ListedIntake {
  QString key;
  IntakeRecord record;
  bool cancelled = false;
  bool dispatched = false;  // 배차전표 set
  bool posted = false;      // 화물전표 set
};
// The records whose 날짜 lies from `from` to `to`, of all users, cancelled ones included, by key.
QVector<ListedIntake> ReadPeriod(db::Connection& c, const QString& from, const QString& to);
// The record under the key; false when there is none.
bool ReadIntake(db::Connection& c, const QString& key, IntakeRecord& r);

// The number of rows a save of a new record writes: 1 for an empty count, else the count rounded to a
// whole number (halves to the even one); 0 or less for a count that cannot be saved.
int VehicleCount(const QString& text);

// usp_화주배차일보저장: gives the row under the provisional key its final 'yyyymmdd-nnnn' number (the
// next of its date) and returns it; in the caller's transaction or one of its own.
QString usp_화주배차일보저장(db::Connection& c, const QString& provisionalKey);

// Saves the record in one transaction: a new one (empty key) as one numbered row per vehicle, a loaded
// one by rewriting its row. Returns the keys written. Throws db::Error (nothing is written then), and
// db::Error with kErrCommand for a vehicle count below 1.
QStringList SaveIntake(db::Connection& c, const IntakeRecord& r, const QString& key, const QString& provisionalKey);

// The signed-in user's memo of a day.
QString ReadMemo(db::Connection& c, const QString& date, const QString& user);
void SaveMemo(db::Connection& c, const QString& date, const QString& user, const QString& memo);

}  // namespace intake
