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

QVariant Recordset::Data::Get(size_t index) const {
  const Slot& s = cells[index >> kCellShift][index & ((size_t(1) << kCellShift) - 1)];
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
  for (const QString& n : names) folded.push_back(FoldedHash(n));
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

Recordset::Recordset(QStringList names, std::shared_ptr<const Data> data)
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
  const size_t h = FoldedHash(field);
  for (size_t i = 0; i < data_->folded.size(); ++i)
    if (data_->folded[i] == h && names_[qsizetype(i)].compare(field, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

bool Recordset::HasField(const QString& name) const { return Index(name) >= 0; }

Value Recordset::Cell(int row, int col) const {
  if (!open_ || !data_ || row < 0 || row >= rowCount_ || col < 0 || col >= data_->cols) return {};
  return Value(data_->Get(size_t(row) * size_t(data_->cols) + size_t(col)));
}

Value Recordset::Field(const QString& field) const { return Cell(pos_, Index(field)); }

Value Recordset::Field(int index) const { return Cell(pos_, index); }

Value Recordset::At(int row, const QString& field) const { return Cell(row, Index(field)); }

}  // namespace db
