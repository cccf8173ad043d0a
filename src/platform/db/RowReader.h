#pragma once
// Reading the rows of a recordset by field name, as rs[name] does, with each name looked up once for all
// the rows instead of once per row: lists read the same dozen names on every one of their rows.
#include <QString>
#include <vector>

#include "platform/db/Db.h"

namespace db {

// The column of a field, found as Recordset finds it (without regard to case, the first that matches);
// -1 when the rows have none, which reads as an empty value.
inline int ColumnOf(const Recordset& rs, const QString& field) { return rs.Index(field); }

// A field of the current row as the reader gives it: its text through Recordset::Text (a text read a
// little before in the column is shared), anything else through its Value.
class RowField {
 public:
  RowField(const Recordset& rs, int column) : rs_(rs), column_(column) {}
  QString text() const { return rs_.Text(column_); }
  double num() const { return rs_.Field(column_).num(); }
  qint64 toInt64() const { return rs_.Field(column_).toInt64(); }
  bool isNull() const { return rs_.Field(column_).isNull(); }
  operator Value() const { return rs_.Field(column_); }

 private:
  const Recordset& rs_;
  int column_;
};

class RowReader {
 public:
  explicit RowReader(const Recordset& rs) : rs_(rs) {}
  // The field of the current row. Names are written in the code, so a name is known by its address.
  template <size_t N>
  RowField operator[](const char (&field)[N]) const {
    return {rs_, Column(field)};
  }
  // The same for a name handed on from the code's own text (its address stays the same).
  RowField Field(const char* field) const { return {rs_, Column(field)}; }

 private:
  int Column(const char* field) const {
    // The rows are read name after name in the same order: the entry after the last one comes first.
    const size_t n = found_.size();
    for (size_t k = 0; k < n; ++k) {
      const size_t i = next_ + k < n ? next_ + k : next_ + k - n;
      if (found_[i].field == field) {
        next_ = i + 1;
        return found_[i].column;
      }
    }
    found_.push_back({field, ColumnOf(rs_, QString::fromUtf8(field))});
    next_ = found_.size();
    return found_.back().column;
  }
  struct Found {
    const char* field;
    int column;
  };
  const Recordset& rs_;
  mutable std::vector<Found> found_;
  mutable size_t next_ = 0;
};

}  // namespace db
