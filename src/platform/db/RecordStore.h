#pragma once
// The storage behind a Recordset (see Recordset.cpp); only the database layer fills it.
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/Db.h"

namespace db {

struct Recordset::Data {
  enum Kind : quint8 { Null, Int64, Int32, Double, Latin1, Utf16, Utf8, Other, UInt64 };
  struct Slot {
    union {
      qint64 i;
      quint64 u;  // an unsigned value (PostgreSQL's driver hands a positive BIGINT back as one)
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
  std::vector<size_t> blockEnds;  // for each block but the last, the first value whose text is not in it
  size_t blockUsed = 0, blockSize = 0;
  // A forward-only read lets the values before `released` go: their runs of cells and the blocks that
  // hold only their texts.
  size_t released = 0;
  size_t releasedRuns = 0, releasedBlocks = 0;
  std::vector<QVariant> others;  // values of any other type, as they came
  std::vector<size_t> folded;    // the case-blind hash of each column name
  std::vector<int> first;        // for each column, the first whose name is the same without regard to case

  void Append(const QVariant& v);
  // Values straight from an engine, without a QVariant between.
  void AppendNull(quint16 meta) {
    Slot s{};
    s.kind = Null;
    s.meta = meta;
    Put(s);
  }
  void AppendInt64(qint64 i) {
    Slot s{};
    s.kind = Int64;
    s.i = i;
    Put(s);
  }
  void AppendDouble(double d) {
    Slot s{};
    s.kind = Double;
    s.d = d;
    Put(s);
  }
  // A text as UTF-8 bytes: kept as they are, decoded when the field is read.
  void AppendUtf8(const char* text, size_t bytes);
  void AppendOther(const QVariant& v);
  size_t Rows() const { return cols > 0 ? count / size_t(cols) : 0; }
  const Slot& At(size_t index) const { return cells[index >> kCellShift][index & ((size_t(1) << kCellShift) - 1)]; }
  QVariant Get(size_t index) const;
  // Lets every value before `index` go.
  void Release(size_t index);
  // After the last row: trims the cells and resolves the names.
  void Finish(const QStringList& names);

 private:
  char* Reserve(size_t bytes);
  void Put(const Slot& s) {
    const size_t run = count >> kCellShift, at = count & ((size_t(1) << kCellShift) - 1);
    if (run == cells.size()) cells.emplace_back(new Slot[size_t(1) << kCellShift]);
    cells[run][at] = s;
    ++count;
  }
};

}  // namespace db
