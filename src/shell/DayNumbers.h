#pragma once
// Keys numbered within a day, 'yyyymmdd-nnnn': the date, a dash and four characters of a sequence that
// starts again every day. The sequence runs 0001 … 9999 in digits; where a table needs more, it goes on
// with a capital letter and three places of base 36 (A000 … ZZZZ), so the keys of a day still sort as
// they were given, the older four-digit ones first.
#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace numbering {

// A numbered table and the counter table that holds the last sequence given for each day.
struct DayCounter {
  const char* table;          // the numbered table; its key column is 일련번호
  const char* counter;        // the counter table, keyed by 날짜
  const char* column;         // the counter's column of the last sequence given
  bool compactDate;           // the counter's 날짜 as 'yyyymmdd' (else 'yyyy-mm-dd')
  bool beyondDigits;          // the sequence goes on after 9999 in letters
};

// The four characters of sequence n, or empty text when n is outside what the table can give.
QString SequenceText(qint64 n, bool beyondDigits);
// The sequence four characters stand for; 0 when they are no sequence.
qint64 SequenceOf(QStringView text);
// The most a day can give.
qint64 DayCapacity(bool beyondDigits);

// Gives the row that stands under the provisional key the next key of `day` and returns it, in the
// caller's transaction. The day's counter row is taken by the second-last statement and held only by
// the renaming and the caller's COMMIT (which frees it before the disk flush and returns after it), so
// the caller runs everything else of its save first. A key the table already holds (stored by other
// means) is passed over, never given again.
// Throws db::Error when the day has no key left or no row stands under the provisional key.
QString NumberOnDay(db::Connection& c, const DayCounter& d, const QString& provisionalKey, const QDate& day);
// The same as the last step of the caller's outermost unit `unit`, which it commits: on PostgreSQL the
// counter is taken, the row renamed and the unit committed in one round trip, so the counter is held
// only while the server commits. A key stored by other means since the look at the day's keys fails the
// unit with kErrDuplicateKey: it can run again. Inside an outer unit, or on SQLite, NumberOnDay and then
// the commit.
// `along`: the caller's last statements on a server, which go with the numbering there once the counter
// is taken (parts of its WITH that read kCounterTaken to wait for it), with their values; elsewhere they
// run after the numbering.
struct AlongTheNumber {
  QString parts;
  QVariantList values;
};
QString NumberOnDayAndCommit(db::Connection& c, db::Transaction& unit, const DayCounter& d,
                             const QString& provisionalKey, const QDate& day, const AlongTheNumber& along = {});
// A condition that holds once the numbering statement has taken the day's counter.
inline const QString kCounterTaken = QStringLiteral("exists (select 1 from c)");
// The statement NumberOnDayAndCommit sends on PostgreSQL: it takes the day's counter past every stored
// key and gives the provisional row the key the counter hands out. Its values: the provisional key, the
// counter's date, the highest stored sequence plus one, that sequence twice, the key's 'yyyymmdd-'
// prefix and the provisional key again, then the values of `alongParts`; its one row holds the sequence
// given.
QString PgNumberingStatement(const DayCounter& d, const QString& alongParts = {});

}  // namespace numbering
