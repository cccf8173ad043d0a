#pragma once
// The central postal-code table 우편번호: its search, the texts the finders compose from a row, and the
// loading of a postcode file into it.
#include <QList>
#include <QString>

#include "platform/db/Db.h"

namespace postcodes {

struct PostcodeRow {
  QString zipcode, sido, gugun, dong, ri, bldg, bunji;
};

// A search gives at most kSearchLimit rows; `more` tells that further rows matched.
constexpr int kSearchLimit = 1000;
struct SearchResult {
  QList<PostcodeRow> rows;
  bool more = false;
};

// A region word is sought inside SIDO, GUGUN and DONG (the postcode is then ignored); otherwise the
// postcode is sought anywhere inside ZIPCODE, its separator not counting. Rows in SEQ order.
SearchResult Search(db::Connection& central, const QString& region, const QString& postcode,
                    int limit = kSearchLimit);

// SIDO GUGUN DONG joined by one blank each, trimmed at both ends.
QString AreaText(const PostcodeRow& r);
// SIDO GUGUN DONG BLDG BUNJI joined by one blank each, trimmed at both ends.
QString FullAddress(const PostcodeRow& r);
// The area, then RI, BLDG and BUNJI each with one blank before it, only those that are not empty.
QString AddressWithParts(const PostcodeRow& r);
// SIDO GUGUN DONG BLDG joined by one blank each, trimmed at both ends.
QString DeliveryText(const PostcodeRow& r);

// The message when a search matched more rows than it lists.
QString TooManyRowsMessage();

// Replaces the rows of 우편번호 with those of a postcode file: delimited text (comma or tab) whose first
// line names the columns ZIPCODE, SIDO, GUGUN, DONG, RI, BLDG, BUNJI and SEQ in any order and case,
// UTF-8 or code page 949. A file without SEQ numbers its rows in file order. All in one transaction;
// throws db::Error (nothing changed) on a file that cannot be read or lacks a column. Returns the rows.
int LoadPostcodeFile(db::Connection& central, const QString& path);

// Gives an empty table the small sample set that travels with the program (the embedded default's
// start); a table holding rows is left alone. True when the sample was loaded.
bool LoadSampleIfEmpty(db::Connection& central);

}  // namespace postcodes
