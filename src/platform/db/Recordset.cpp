// The recordset's storage: one slot of 16 bytes per value in row order, and the texts packed into
// large blocks beside them (one byte a character where every character fits, else two). Copies share
// the block; it never changes once the query has filled it.
#include <QtCore/qstringalgorithms.h>

#include <cstring>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/RecordStore.h"

namespace db {

namespace {

// A case-blind hash of a name, made without allocating.
size_t FoldedHash(QStringView s) {
  size_t h = 1469598103934665603ull;
  for (QChar c : s) {
    h ^= c.toCaseFolded().unicode();
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

char* Recordset::Data::Reserve(size_t bytes) {
  bytes = (bytes + 1) & ~size_t(1);  // two-byte texts stay aligned
  if (blocks.empty() || blockUsed + bytes > blockSize) {
    if (!blocks.empty()) blockEnds.push_back(count);
    blockSize = std::max<size_t>(kBlock, bytes);
    blocks.emplace_back(new char[blockSize]);
    blockUsed = 0;
  }
  char* p = blocks.back().get() + blockUsed;
  blockUsed += bytes;
  return p;
}

void Recordset::Data::AppendUtf8(const char* text, size_t bytes) {
  Slot s{};
  s.kind = Utf8;
  s.len = quint32(bytes);
  char* p = Reserve(bytes);
  if (bytes) std::memcpy(p, text, bytes);
  s.at = reinterpret_cast<quintptr>(p);
  Put(s);
}

void Recordset::Data::AppendOther(const QVariant& v) {
  Slot s{};
  s.kind = Other;
  s.at = others.size();
  others.push_back(v);
  Put(s);
}

void Recordset::Data::Append(const QVariant& v) {
  const int type = v.metaType().id();
  if (v.isNull() && type >= 0 && type <= 0xFFFF) {
    AppendNull(quint16(type));
    return;
  }
  switch (type) {
    case QMetaType::LongLong: AppendInt64(*static_cast<const qlonglong*>(v.constData())); return;
    case QMetaType::Int: {
      Slot s{};
      s.kind = Int32;
      s.i = *static_cast<const int*>(v.constData());
      Put(s);
      return;
    }
    case QMetaType::Double: AppendDouble(*static_cast<const double*>(v.constData())); return;
    case QMetaType::ULongLong: {
      Slot s{};
      s.kind = UInt64;
      s.u = *static_cast<const qulonglong*>(v.constData());
      Put(s);
      return;
    }
    case QMetaType::QString: {
      const QString& t = *static_cast<const QString*>(v.constData());
      if (t.isNull()) break;
      Slot s{};
      const qsizetype n = t.size();
      s.len = quint32(n);
      if (QtPrivate::isLatin1(QStringView(t))) {
        s.kind = Latin1;
        char* p = Reserve(size_t(n));
        const char16_t* src = reinterpret_cast<const char16_t*>(t.constData());
        for (qsizetype k = 0; k < n; ++k) p[k] = char(src[k]);
        s.at = reinterpret_cast<quintptr>(p);
      } else {
        s.kind = Utf16;
        char* p = Reserve(size_t(n) * 2);
        std::memcpy(p, t.constData(), size_t(n) * 2);
        s.at = reinterpret_cast<quintptr>(p);
      }
      Put(s);
      return;
    }
    default: break;
  }
  AppendOther(v);
}

void Recordset::Data::Release(size_t index) {
  index = std::min(index, count);
  if (index <= released) return;
  released = index;
  for (; releasedRuns < (index >> kCellShift); ++releasedRuns) cells[releasedRuns].reset();
  for (; releasedBlocks < blockEnds.size() && blockEnds[releasedBlocks] <= index; ++releasedBlocks)
    blocks[releasedBlocks].reset();
}

QVariant Recordset::Data::Get(size_t index) const {
  const Slot& s = At(index);
  switch (s.kind) {
    case Null: return QVariant(QMetaType(s.meta));
    case Int64: return QVariant(qlonglong(s.i));
    case Int32: return QVariant(int(s.i));
    case UInt64: return QVariant(qulonglong(s.u));
    case Double: return QVariant(s.d);
    // An empty text is an empty string, not a null one: bound again it must stay '' rather than NULL.
    case Latin1:
      if (s.len == 0) return QVariant(QStringLiteral(""));
      return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(s.at), qsizetype(s.len)));
    case Utf16: return QVariant(QString(reinterpret_cast<const QChar*>(s.at), qsizetype(s.len)));
    case Utf8:
      if (s.len == 0) return QVariant(QStringLiteral(""));
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(s.at), qsizetype(s.len)));
    default: return others[s.at];
  }
}

void Recordset::Data::Finish(const QStringList& names) {
  others.shrink_to_fit();
  folded.clear();
  first.clear();
  for (const QString& n : names) {
    const size_t h = FoldedHash(n);
    int same = int(folded.size());
    for (size_t j = 0; j < folded.size(); ++j)
      if (folded[j] == h && names[qsizetype(j)].compare(n, Qt::CaseInsensitive) == 0) {
        same = int(j);
        break;
      }
    folded.push_back(h);
    first.push_back(same);
  }
}

Recordset::Recordset(QStringList names, const QVector<QVector<QVariant>>& rows) : names_(std::move(names)), open_(true) {
  auto data = std::make_shared<Data>();
  data->cols = int(names_.size());
  for (const auto& row : rows)
    for (int i = 0; i < data->cols; ++i) data->Append(i < row.size() ? row[i] : QVariant());
  data->Finish(names_);
  rowCount_ = int(rows.size());
  data_ = std::move(data);
}

Recordset::Recordset(QStringList names, std::shared_ptr<Data> data)
    : names_(std::move(names)), data_(std::move(data)), open_(true) {
  rowCount_ = int(data_->Rows());
}

void Recordset::Close() {
  open_ = false;
  data_.reset();
  rowCount_ = 0;
  pos_ = 0;
}

int Recordset::Index(const QString& field) const {
  if (!data_) return -1;
  // Lists read their fields by the names the query gave them, row after row: a name as written is found
  // without folding it.
  // Starting after the field found last, the next one read is most often the first compared.
  const size_t n = data_->first.size();
  for (size_t k = 0, i = hint_ < n ? hint_ : 0; k < n; ++k, i = i + 1 < n ? i + 1 : 0)
    if (names_[qsizetype(i)] == field) {
      hint_ = i + 1;
      return data_->first[i];
    }
  const size_t h = FoldedHash(field);
  for (size_t i = 0; i < data_->folded.size(); ++i)
    if (data_->folded[i] == h && names_[qsizetype(i)].compare(field, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

bool Recordset::HasField(const QString& name) const { return Index(name) >= 0; }

Value Recordset::Cell(int row, int col) const {
  if (!open_ || !data_ || row < 0 || row >= rowCount_ || col < 0 || col >= data_->cols) return {};
  const size_t at = size_t(row) * size_t(data_->cols) + size_t(col);
  if (at < data_->released) return {};
  return Value(data_->Get(at));
}

void Recordset::ReleasePassed() {
  // Only rows no copy can still read go.
  if (data_ && data_.use_count() == 1 && data_->cols > 0) data_->Release(size_t(pos_) * size_t(data_->cols));
}

// A few texts of each column read last, by the value they were made from (a number's eight bytes, a
// text's bytes up to a length): lists read the same tonnage, kind or date on row after row. A column
// whose texts keep differing (names, numbers) is read past the texts for a while, then tried again.
struct Recordset::TextCache {
  static constexpr int kWays = 4;
  static constexpr size_t kKey = 30;
  static constexpr quint8 kMissesToPass = 32;
  static constexpr quint16 kPassed = 1024;
  struct Entry {
    quint8 kind = 0xFF;
    quint8 length = 0;
    char key[kKey];
    QString text;
  };
  struct Column {
    quint8 next = 0;       // the way taken next
    quint8 misses = 0;     // texts not found one after another
    quint16 passing = 0;   // texts still to be read past the cache
  };
  std::vector<Entry> entries;  // kWays a column
  std::vector<Column> columns;
};

QString Recordset::Text(int col) const {
  if (!open_ || !data_ || pos_ < 0 || pos_ >= rowCount_ || col < 0 || col >= data_->cols) return {};
  const size_t at = size_t(pos_) * size_t(data_->cols) + size_t(col);
  if (at < data_->released) return {};
  const Data::Slot& s = data_->At(at);
  const char* key = nullptr;
  size_t length = 0;
  switch (s.kind) {
    case Data::Null: return {};
    case Data::Int64:
    case Data::Int32:
    case Data::UInt64:
      key = reinterpret_cast<const char*>(&s.i);
      length = sizeof s.i;
      break;
    case Data::Latin1:
    case Data::Utf8:
      if (s.len == 0) return QStringLiteral("");  // as Get gives it: empty, not null
      key = reinterpret_cast<const char*>(s.at);
      length = s.len;
      break;
    case Data::Utf16:
      key = reinterpret_cast<const char*>(s.at);
      length = size_t(s.len) * 2;
      break;
    default: return Value(data_->Get(at)).text();
  }
  auto made = [&]() -> QString {
    switch (s.kind) {
      case Data::Int64:
      case Data::Int32: return QString::number(s.i);
      case Data::UInt64: return QString::number(s.u);
      case Data::Latin1: return QString::fromLatin1(key, qsizetype(length));
      case Data::Utf8: return QString::fromUtf8(key, qsizetype(length));
      default: return QString(reinterpret_cast<const QChar*>(key), qsizetype(s.len));
    }
  };
  if (length > TextCache::kKey) return made();
  if (!texts_.p) {
    texts_.p = std::make_shared<TextCache>();
    texts_.p->entries.resize(size_t(data_->cols) * TextCache::kWays);
    texts_.p->columns.resize(size_t(data_->cols));
  }
  TextCache& c = *texts_.p;
  TextCache::Column& column = c.columns[size_t(col)];
  if (column.passing > 0) {
    --column.passing;
    return made();
  }
  TextCache::Entry* ways = &c.entries[size_t(col) * TextCache::kWays];
  for (int w = 0; w < TextCache::kWays; ++w)
    if (ways[w].kind == s.kind && ways[w].length == length && std::memcmp(ways[w].key, key, length) == 0) {
      column.misses = 0;
      return ways[w].text;
    }
  if (++column.misses == TextCache::kMissesToPass) {
    column.misses = 0;
    column.passing = TextCache::kPassed;
  }
  TextCache::Entry& e = ways[column.next++ % TextCache::kWays];
  e.kind = s.kind;
  e.length = quint8(length);
  std::memcpy(e.key, key, length);
  e.text = made();
  return e.text;
}

Value Recordset::Field(const QString& field) const { return Cell(pos_, Index(field)); }

Value Recordset::Field(int index) const { return Cell(pos_, index); }

Value Recordset::At(int row, const QString& field) const { return Cell(row, Index(field)); }

}  // namespace db
