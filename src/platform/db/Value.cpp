// Field values as the screens read them (NULL as "" or 0), and the LIKE pattern of typed text.
#include "platform/db/Db.h"

#include "platform/text/Text.h"

namespace db {

QString Value::text() const {
  if (isNull()) return {};
  // The kinds the engines hand back most are written out here, as QVariant would write them, without
  // its conversion machinery (lists read them on every row).
  switch (v_.typeId()) {
    case QMetaType::QString: return *static_cast<const QString*>(v_.constData());
    case QMetaType::LongLong: return QString::number(*static_cast<const qlonglong*>(v_.constData()));
    case QMetaType::ULongLong: return QString::number(*static_cast<const qulonglong*>(v_.constData()));
    case QMetaType::Int: return QString::number(*static_cast<const int*>(v_.constData()));
    case QMetaType::Double: {
      double d = v_.toDouble();
      if (d == static_cast<double>(static_cast<qint64>(d))) return QString::number(static_cast<qint64>(d));
      return QString::number(d, 'g', 15);
    }
    default: return v_.toString();
  }
}

double Value::num() const {
  if (isNull()) return 0;
  bool ok = false;
  double d = v_.toDouble(&ok);
  if (ok) return d;
  return text::Val(v_.toString());
}

qint64 Value::toInt64() const {
  if (isNull()) return 0;
  bool ok = false;
  qint64 n = v_.toLongLong(&ok);
  if (ok) return n;
  return static_cast<qint64>(num());
}

QString LikeEscape(const QString& typed) {
  QString out;
  for (QChar ch : typed) {
    if (ch == '\\' || ch == '%' || ch == '_') out += '\\';
    out += ch;
  }
  return out;
}

}  // namespace db
