/*
 * Stores and reads the users' column layouts with parameterised queries on the table TableName
 * picks, and edits the comma-terminated order and width lists in memory. Every kind, title, user
 * and list sent to the database goes through Trimmed first, so lookups, updates and deletes match
 * the rows that saves wrote. ReadLayoutOrFirst, ReadLayoutEntries and LayoutExists build on
 * ReadLayout, and SaveLayout combines ReadLayout, UpdateLayout and an insert in its own
 * transaction.
 */
#include "printing/Layouts.h"

namespace layouts {

QString TableName(LayoutTable table) {
  // Any value other than 출력폼 selects 화주출력폼; only this fixed name is spliced into the SQL text, and
  // every user-supplied value goes in as a parameter.
  return table == LayoutTable::출력폼 ? QStringLiteral("출력폼") : QStringLiteral("화주출력폼");
}

QString Trimmed(const QString& s) { return s.trimmed(); }

namespace {

// The first row a layout query finds, if any.
StoredLayout FirstLayout(db::Connection& c, LayoutTable table, const QString& where, const QVariantList& params) {
  // Only the first row is read; when there is none, found stays false and both lists stay empty.
  db::Recordset rs = c.Query("select 순서배열, 길이배열 from " + TableName(table) + " where " + where, params);
  StoredLayout l;
  if (rs.IsEOF()) return l;
  l.found = true;
  l.order = rs["순서배열"].text();
  l.widths = rs["길이배열"].text();
  return l;
}

}  // namespace

StoredLayout ReadLayout(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                        const QString& title) {
  return FirstLayout(c, table, "구분 = ? and 제목 = ? and 사용자 = ?", {Trimmed(kind), Trimmed(title), Trimmed(user)});
}

StoredLayout ReadLayoutOrFirst(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                               const QString& title) {
  const StoredLayout own = ReadLayout(c, table, user, kind, title);
  if (own.found) return own;
  return FirstLayout(c, table, "구분 = ? and 제목 = ? order by 사용자 LIMIT 1", {Trimmed(kind), Trimmed(title)});
}

LayoutEntries ReadLayoutEntries(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                                const QString& title) {
  const StoredLayout l = ReadLayoutOrFirst(c, table, user, kind, title);
  return {l.found, ListEntries(l.order), ListEntries(l.widths)};
}

QStringList LayoutTitles(db::Connection& c, LayoutTable table, const QString& user, const QString& kind) {
  db::Recordset rs = c.Query("select 제목 from " + TableName(table) + " where 구분 = ? and 사용자 = ? order by 제목",
                             {Trimmed(kind), Trimmed(user)});
  QStringList titles;
  for (; !rs.IsEOF(); rs.MoveNext()) titles << rs["제목"].text();
  return titles;
}

bool LayoutExists(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                  const QString& title) {
  return ReadLayout(c, table, user, kind, title).found;
}

int UpdateLayout(db::Connection& c, LayoutTable table, const QString& user, const QString& kind, const QString& title,
                 const QString& order, const QString& widths) {
  return c.Execute("update " + TableName(table) +
                       " set 순서배열 = ?, 길이배열 = ? where 구분 = ? and 제목 = ? and 사용자 = ?",
                   {Trimmed(order), Trimmed(widths), Trimmed(kind), Trimmed(title), Trimmed(user)});
}

void SaveLayout(db::Connection& c, LayoutTable table, const QString& user, const QString& kind, const QString& title,
                const QString& order, const QString& widths) {
  // Updates when the row exists and the update touched it; when a row read here is gone by the
  // update (0 rows changed), control falls through to the insert.
  if (ReadLayout(c, table, user, kind, title).found && UpdateLayout(c, table, user, kind, title, order, widths) > 0)
    return;
  try {
    // Its own unit, so that losing the race below leaves a surrounding transaction usable.
    db::Transaction insert(c);
    c.Execute("insert into " + TableName(table) + " (사용자, 구분, 제목, 순서배열, 길이배열) values (?, ?, ?, ?, ?)",
              {Trimmed(user), Trimmed(kind), Trimmed(title), Trimmed(order), Trimmed(widths)});
    insert.Commit();
  } catch (const db::Error& e) {
    // Another workstation of the same user made the row in between: the key keeps one row, ours updates it.
    if (e.number() != db::kErrDuplicateKey) throw;
    if (UpdateLayout(c, table, user, kind, title, order, widths) == 0)
      throw db::Error(e.number(), e.description());  // and removed it again: report the refusal as it was
  }
}

int DeleteLayout(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                 const QString& title) {
  return c.Execute("delete from " + TableName(table) + " where 구분 = ? and 제목 = ? and 사용자 = ?",
                   {Trimmed(kind), Trimmed(title), Trimmed(user)});
}

QStringList ListEntries(const QString& list) {
  // Example: "3,1,5," splits into 3, 1, 5 and an empty tail, which removeLast drops. An empty list
  // splits into one empty part and gives no entries, and a list lacking the final comma loses its
  // real last entry.
  QStringList parts = list.split(',');
  parts.removeLast();
  return parts;
}

QString AppendEntry(const QString& list, const QString& entry) { return list + entry + ","; }

// Keeps every part but the last two: "3,1,5," splits into 3, 1, 5 and the empty tail, so "3,1,"
// comes back; "" is one part, and the loop bound of -1 runs nothing.
QString DropLastEntry(const QString& list) {
  const QStringList parts = list.split(',');
  QString out;
  for (int i = 0; i < parts.size() - 2; ++i) out += parts[i] + ",";
  return out;
}

}  // namespace layouts
