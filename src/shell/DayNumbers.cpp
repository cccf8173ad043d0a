// Keys numbered within a day: taking the day's next number, on PostgreSQL with the save's COMMIT.
#include "shell/DayNumbers.h"

namespace numbering {

namespace {

constexpr qint64 kDigits = 9999;
constexpr qint64 kBase = 36;
constexpr qint64 kLetterBlock = kBase * kBase * kBase;  // the keys of one leading letter

QChar Digit36(qint64 d) { return d < 10 ? QChar(char16_t(u'0' + d)) : QChar(char16_t(u'A' + d - 10)); }

qint64 Value36(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'Z') return c.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

qint64 DayCapacity(bool beyondDigits) { return beyondDigits ? kDigits + 26 * kLetterBlock : kDigits; }

QString SequenceText(qint64 n, bool beyondDigits) {
  if (n < 1 || n > DayCapacity(beyondDigits)) return {};
  if (n <= kDigits) return QString::number(n).rightJustified(4, u'0');
  qint64 rest = n - kDigits - 1;
  QString out(4, u'0');
  out[0] = QChar(char16_t(u'A' + rest / kLetterBlock));
  rest %= kLetterBlock;
  for (int i = 3; i >= 1; --i) {
    out[i] = Digit36(rest % kBase);
    rest /= kBase;
  }
  return out;
}

qint64 SequenceOf(QStringView text) {
  if (text.size() != 4) return 0;
  if (text[0] >= u'0' && text[0] <= u'9') {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n > 0 ? n : 0;
  }
  if (text[0] < u'A' || text[0] > u'Z') return 0;
  qint64 rest = 0;
  for (int i = 1; i <= 3; ++i) {
    const qint64 d = Value36(text[i]);
    if (d < 0) return 0;
    rest = rest * kBase + d;
  }
  return kDigits + 1 + (text[0].unicode() - u'A') * kLetterBlock + rest;
}

namespace {

QString CounterDay(const DayCounter& d, const QDate& day) {
  return d.compactDate ? day.toString("yyyyMMdd") : day.toString("yyyy-MM-dd");
}

// What follows the counter's INSERT: the day's row, when it is there, moves past the stored keys (the two
// values after the INSERT's) and gives its new number back.
QString CounterTakesNext(const QString& counter, const QString& column) {
  return "ON CONFLICT (날짜) DO UPDATE SET " + column + " = CASE WHEN " + counter + "." + column + " > ? THEN " + counter +
         "." + column + " ELSE ? END + 1 RETURNING " + column;
}

db::Error DayFull(const QDate& day, const QString& table) {
  return db::Error(db::kErrCommand, day.toString("yyyy-MM-dd") + "의 " + table + " 번호가 모두 쓰였습니다.");
}

db::Error NothingToNumber(const QString& table) { return db::Error(db::kErrCommand, "번호를 매길 " + table + "가 없습니다."); }

// The highest sequence the table holds for the day (stored by the counter or by other means). It is read
// before the counter is taken: the keys the counter gave are below the counter anyway, and one stored by
// other means meanwhile makes the renaming find its key taken. Asked as the last key in the key's order,
// it reads the key index backwards to the first one whatever the table's statistics: a max() planned
// while the table had none read every key of the day, more of them at every save.
qint64 HighestStored(db::Connection& c, const QString& table, const QString& prefix) {
  const QString top = c.Scalar("select 일련번호 from " + table +
                               " where 일련번호 >= ? and 일련번호 <= ? and length(일련번호) = 13"
                               " order by 일련번호 desc limit 1",
                               {prefix + "0000", prefix + "ZZZZ"})
                          .text();
  return SequenceOf(QStringView(top).mid(prefix.size()));
}

}  // namespace

// The key of a sequence past what the table can give is NULL, which the key column refuses; without a
// provisional row the counter stays as it was and the count divides by zero: either way the statement
// fails and its COMMIT does not run.
QString PgNumberingStatement(const DayCounter& d, const QString& alongParts) {
  const QString table = QString::fromUtf8(d.table), counter = QString::fromUtf8(d.counter),
                column = QString::fromUtf8(d.column);
  // The four characters of sequence c.n, as SequenceText makes them.
  QString sequence = QString("CASE WHEN c.n <= %1 THEN lpad(c.n::text, 4, '0')").arg(kDigits);
  if (d.beyondDigits) {
    const QString rest = QString("(c.n - %1)").arg(kDigits + 1);
    const auto digit = [](const QString& value) {
      return "substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', " + value + " % 36 + 1, 1)";
    };
    sequence += QString(" WHEN c.n <= %1 THEN chr(65 + %2 / %3)").arg(DayCapacity(true)).arg(rest).arg(kLetterBlock) +
                " || " + digit(rest + " / 1296") + " || " + digit(rest + " / 36") + " || " + digit(rest);
  }
  sequence += " END";
  return "WITH p AS (SELECT 1 FROM " + table + " WHERE 일련번호 = ? FOR UPDATE), "
         "c AS (INSERT INTO " + counter + " (날짜, " + column + ") SELECT CAST(? AS VARCHAR), CAST(? AS BIGINT) FROM p " +
         CounterTakesNext(counter, column) + " AS n), "
         "k AS (SELECT c.n, CAST(? AS VARCHAR) || " + sequence + " AS key FROM c), "
         "u AS (UPDATE " + table + " SET 일련번호 = k.key FROM k WHERE " + table + ".일련번호 = ? RETURNING 1)" +
         (alongParts.isEmpty() ? QString() : ", " + alongParts) +
         " SELECT (SELECT n FROM k), 1 / (SELECT count(*) FROM u)";
}

QString NumberOnDay(db::Connection& c, const DayCounter& d, const QString& provisionalKey, const QDate& day) {
  const QString table = QString::fromUtf8(d.table), counter = QString::fromUtf8(d.counter),
                column = QString::fromUtf8(d.column);
  const QString prefix = day.toString("yyyyMMdd") + '-';
  qint64 stored = HighestStored(c, table, prefix);
  // Every workstation numbering on this day waits for the counter row: it is free again at the commit,
  // not once the commit is on disk (the commit still returns only then).
  c.FreeBeforeFlush();
  for (int attempt = 0; attempt < 10; ++attempt) {
    // One statement takes the day's counter row, moves it past every stored key and hands the number
    // back; the row stays locked until the caller's transaction ends.
    const qint64 n = c.Query("INSERT INTO " + counter + " (날짜, " + column + ") VALUES (?, ?) " +
                             CounterTakesNext(counter, column),
                             {CounterDay(d, day), stored + 1, stored, stored})
                         .Field(0)
                         .toInt64();
    const QString sequence = SequenceText(n, d.beyondDigits);
    if (sequence.isEmpty())
      throw DayFull(day, table);
    const QString key = prefix + sequence;
    // A key already stored (written by other means, after the look above) is passed over.
    if (c.Execute("update " + table + " set 일련번호 = ? where 일련번호 = ? and not exists "
                  "(select 1 from " + table + " where 일련번호 = ?)",
                  {key, provisionalKey, key}) == 1)
      return key;
    if (c.Scalar("select count(*) from " + table + " where 일련번호 = ?", {provisionalKey}).toInt64() == 0)
      throw NothingToNumber(table);
    stored = std::max(HighestStored(c, table, prefix), n);
  }
  throw db::Error(db::kErrCommand, table + " 번호를 받지 못했습니다. 다시 저장하세요.");
}

QString NumberOnDayAndCommit(db::Connection& c, db::Transaction& unit, const DayCounter& d,
                             const QString& provisionalKey, const QDate& day, const AlongTheNumber& along) {
  if (!c.IsPostgres() || c.TransactionDepth() != 1) {
    const QString key = NumberOnDay(c, d, provisionalKey, day);
    if (!along.parts.isEmpty()) c.Query("WITH c AS (SELECT 1), " + along.parts + " SELECT 1", along.values);
    unit.Commit();
    return key;
  }
  const QString table = QString::fromUtf8(d.table);
  const QString prefix = day.toString("yyyyMMdd") + '-';
  const qint64 stored = HighestStored(c, table, prefix);
  c.FreeBeforeFlush();
  // Should the answer be lost after the server committed, the key given is the day's one this
  // transaction wrote (its row version carries the transaction's id, in 32 bits).
  const auto reread = [&](db::Connection& again, qint64 transactionId) {
    const QString key = again
                            .Scalar("select 일련번호 from " + table + " where 일련번호 >= ? and 일련번호 <= ? and "
                                    "length(일련번호) = 13 and xmin::text = ?",
                                    {prefix + "0000", prefix + "ZZZZ", QString::number(transactionId & 0xFFFFFFFFLL)})
                            .text();
    const qint64 n = SequenceOf(QStringView(key).mid(prefix.size()));
    if (n == 0)
      throw db::Error(db::kErrCommand, table + "는 저장되었으나 받은 번호를 읽지 못했습니다. 목록에서 확인해 주십시오.");
    return db::Recordset({"n"}, {{QVariant(n)}});
  };
  try {
    const QVariantList values{provisionalKey, CounterDay(d, day), stored + 1, stored, stored, prefix, provisionalKey};
    const qint64 n = unit.CommitWith(PgNumberingStatement(d, along.parts), values + along.values, reread)
                         .Field(0)
                         .toInt64();
    return prefix + SequenceText(n, d.beyondDigits);
  } catch (const db::Error& e) {
    // A key stored by other means since the look above (kErrDuplicateKey) is the caller's to run again.
    if (e.number() == db::kErrIntegrity)
      throw DayFull(day, table);
    if (e.description().contains(QLatin1String("(22012)")))
      throw NothingToNumber(table);
    throw;
  }
}

}  // namespace numbering
