#pragma once
// The users' column layouts of the list screens, one row per user, kind and title, kept in 출력폼
// (the dispatch list screens) or 화주출력폼 (the order intake log). A title is always taken trimmed,
// whether it is saved, looked up for a duplicate or deleted.
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace layouts {

enum class LayoutTable { 출력폼, 화주출력폼 };
QString TableName(LayoutTable table);

// Every column an editor adds is two thirds of an inch wide.
constexpr int kNewColumnWidth = 960;

struct StoredLayout {
  bool found = false;
  QString order;   // item numbers, each followed by a comma
  QString widths;  // widths in twips, each followed by a comma
};

// The one form of a kind or title the layouts are stored and found under.
QString Trimmed(const QString& s);

StoredLayout ReadLayout(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                        const QString& title);
// The user's own layout of the kind and title, else the first such layout of any user (by user id), so
// that another user's layout stands in, always the same one; not found when no user has one.
StoredLayout ReadLayoutOrFirst(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                               const QString& title);
// The same, split into its entries.
struct LayoutEntries {
  bool found = false;
  QStringList items;   // item numbers as text, in column order
  QStringList widths;  // twips, in the same order (may be shorter)
};
LayoutEntries ReadLayoutEntries(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                                const QString& title);
// The user's titles of a kind, in title order.
QStringList LayoutTitles(db::Connection& c, LayoutTable table, const QString& user, const QString& kind);
bool LayoutExists(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                  const QString& title);
// Updates the two lists of the user's own row; the rows changed (0 when the user has none).
int UpdateLayout(db::Connection& c, LayoutTable table, const QString& user, const QString& kind, const QString& title,
                 const QString& order, const QString& widths);
// Inserts the row, or updates its two lists when the user already has it.
void SaveLayout(db::Connection& c, LayoutTable table, const QString& user, const QString& kind, const QString& title,
                const QString& order, const QString& widths);
// The number of rows removed.
int DeleteLayout(db::Connection& c, LayoutTable table, const QString& user, const QString& kind,
                 const QString& title);

// The entries of a list: every entry is followed by a comma, the text after the last one is none.
QStringList ListEntries(const QString& list);
// A list with one more entry at its end.
QString AppendEntry(const QString& list, const QString& entry);
// A list without the entry before its final comma; a list lacking the final comma loses its last two
// entries, an empty list stays empty.
QString DropLastEntry(const QString& list);

// The default layout of a kind and the one layout of the daily dispatch report are never deleted.
inline const QString kDefaultTitle = QStringLiteral("기본출력폼");
inline const QString kDispatchTitle = QStringLiteral("배차일보");

}  // namespace layouts
