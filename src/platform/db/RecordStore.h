#pragma once
// The storage behind a Recordset (see Recordset.cpp); only the database layer fills it.
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/Db.h"

namespace db {

struct Recordset::Data {
  enum Kind : quint8 { Null, Int64, Int32, Double, Latin1, Utf16, Other };
  struct Slot {
    union {
      qint64 i;
      double d;
      quint64 at;  // a text's address, or the index into others
    };
    quint32 len;   // a text's length in characters
    quint16 meta;  // a NULL's type
    Kind kind;
  };
  static constexpr size_t kBlock = 256 * 1024;
  static constexpr size_t kCellShift = 12;  // cells come in runs of 4096, so growing never copies

  int cols = 0;
  size_t count = 0;                             // values, row after row
  std::vector<std::unique_ptr<Slot[]>> cells;
  std::vector<std::unique_ptr<char[]>> blocks;
  size_t blockUsed = 0, blockSize = 0;
  std::vector<QVariant> others;  // values of any other type, as they came
  std::vector<size_t> folded;    // the case-blind hash of each column name

  void Append(const QVariant& v);
  size_t Rows() const { return cols > 0 ? count / size_t(cols) : 0; }
  QVariant Get(size_t index) const;
  // After the last row: trims the cells and resolves the names.
  void Finish(const QStringList& names);

 private:
  char* Reserve(size_t bytes);
};

}  // namespace db
