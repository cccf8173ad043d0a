/*
 * Searches the central 우편번호 table, composes address texts from a row, and reloads the table from a
 * delimited postcode file. Search asks for one row past its limit to learn whether more matched.
 * LoadPostcodeFile decodes the bytes, splits lines with a quote-aware splitter, maps header names
 * to positions and replaces every row in one transaction. LoadSampleIfEmpty runs that loader on a
 * bundled resource only when the table has no row.
 */
#include "users_company/Postcodes.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include "platform/text/Text.h"

namespace postcodes {

namespace {

// Fields follow PostcodeRow's order: zipcode, sido, gugun, dong, ri, bldg, bunji.
PostcodeRow RowOf(const db::Recordset& rs) {
  return {rs["zipcode"].text(), rs["sido"].text(), rs["gugun"].text(), rs["dong"].text(),
          rs["ri"].text(),      rs["bldg"].text(), rs["bunji"].text()};
}

// Only the ends are trimmed: an empty middle part keeps its blanks, so 서울, an empty gugun and 역삼동
// give 서울, two blanks, 역삼동.
QString JoinTrimmed(const QStringList& parts) { return parts.join(' ').trimmed(); }

// One line of delimited text: fields split at the delimiter, double quotes around a field (a doubled
// quote inside standing for one).
QStringList SplitLine(const QString& line, QChar delimiter) {
  QStringList out;
  QString field;
  bool quoted = false;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote adds one quote and skips its partner, and a single quote
      // ends quoting; with a comma delimiter a,"b,""c""",d splits into a, then b,"c", then d.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == delimiter) {
      out << field;
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field is always added, so a line ending in the delimiter yields a trailing empty
  // field and an empty line yields one empty field.
  out << field;
  return out;
}

QString DecodeFile(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  // Strict UTF-8 first; any invalid sequence sends the whole file through code page 949. A leading
  // byte-order mark is dropped after either decode so it does not cling to the first header name.
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = text::FromCp949(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

}  // namespace

SearchResult Search(db::Connection& central, const QString& region, const QString& postcode, int limit) {
  const QString select = "select zipcode, sido, gugun, dong, ri, bldg, bunji from 우편번호 where ";
  // One row more than the limit is requested: with the default 1000 the query says limit 1001, and
  // a 1001st row proves more matched.
  const QString tail = " order by seq limit " + QString::number(limit + 1);
  db::Recordset rs;
  // A nonempty region decides the search; the postcode is consulted only when the region is empty.
  if (!region.isEmpty()) {
    // The word is escaped for LIKE and wrapped in % so it matches anywhere in any of the three
    // columns; one pattern binds all three placeholders.
    const QString pattern = "%" + db::LikeEscape(region) + "%";
    rs = central.Query(select +
                           "(sido like ? escape '\\' or gugun like ? escape '\\' or dong like ? escape '\\')" + tail,
                       {pattern, pattern, pattern});
  } else {
    // The stored code may carry its separator ("135-080") while the typed value is bare digits.
    QString bare = postcode;
    // Separators go on both sides: typed 135-08 becomes 13508, which lies inside 135080, the
    // stored 135-080 after replace.
    bare.remove('-');
    rs = central.Query(select + "replace(zipcode, '-', '') like ? escape '\\'" + tail,
                       {"%" + db::LikeEscape(bare) + "%"});
  }
  SearchResult result;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // Checked before appending, so at most limit rows are kept and reaching one more sets more and
    // stops.
    if (result.rows.size() == limit) {
      result.more = true;
      break;
    }
    result.rows << RowOf(rs);
  }
  return result;
}

QString AreaText(const PostcodeRow& r) { return JoinTrimmed({r.sido, r.gugun, r.dong}); }

QString FullAddress(const PostcodeRow& r) { return JoinTrimmed({r.sido, r.gugun, r.dong, r.bldg, r.bunji}); }

QString AddressWithParts(const PostcodeRow& r) {
  QString s = AreaText(r);
  // Unlike JoinTrimmed, an empty part adds nothing, so only present parts get a blank before them.
  for (const QString& part : {r.ri, r.bldg, r.bunji})
    if (!part.isEmpty()) s += ' ' + part;
  return s;
}

QString DeliveryText(const PostcodeRow& r) { return JoinTrimmed({r.sido, r.gugun, r.dong, r.bldg}); }

QString TooManyRowsMessage() {
  // Both %1 markers take kSearchLimit, since arg fills every marker of the lowest number.
  return QString("검색된 주소가 %1건을 넘어 앞의 %1건만 보여 드립니다.\r\n검색어를 더 자세히 입력해 주십시오.")
      .arg(kSearchLimit);
}

int LoadPostcodeFile(db::Connection& central, const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw db::Error(db::kErrCommand, "파일을 읽을 수 없습니다: " + path);
  // Any line-end style splits lines and blank lines are dropped, so the first remaining line is
  // the header.
  QStringList lines = DecodeFile(f.readAll()).split(QRegularExpression("\r\n|\n|\r"), Qt::SkipEmptyParts);
  if (lines.isEmpty()) throw db::Error(db::kErrCommand, "빈 파일입니다: " + path);
  // The header picks one delimiter for the whole file: a tab anywhere in it means tab-separated,
  // otherwise commas.
  const QChar delimiter = lines.first().contains('\t') ? QChar('\t') : QChar(',');
  const QStringList header = SplitLine(lines.takeFirst(), delimiter);
  const QStringList names = {"ZIPCODE", "SIDO", "GUGUN", "DONG", "RI", "BLDG", "BUNJI"};
  QList<int> at;
  for (const QString& n : names) {
    int i = -1;
    for (int k = 0; k < header.size(); ++k)
      if (header[k].trimmed().compare(n, Qt::CaseInsensitive) == 0) i = k;
    // A missing required column throws before the transaction opens, leaving the table untouched.
    if (i < 0) throw db::Error(db::kErrCommand, "우편번호 파일에 " + n + " 열이 없습니다: " + path);
    at << i;
  }
  int seqAt = -1;
  for (int k = 0; k < header.size(); ++k)
    if (header[k].trimmed().compare("SEQ", Qt::CaseInsensitive) == 0) seqAt = k;

  // Old rows are deleted and new ones inserted under one transaction, committed only after the
  // last insert.
  db::Transaction t(central);
  central.Execute("delete from 우편번호");
  int count = 0;
  for (const QString& line : lines) {
    const QStringList cells = SplitLine(line, delimiter);
    QVariantList values;
    for (int i : at) {
      // Cells past a short line's end and cells blank after trimming both bind as NULL.
      const QString v = i < cells.size() ? cells[i].trimmed() : QString();
      values << (v.isEmpty() ? QVariant() : QVariant(v));
    }
    ++count;
    const QString seq = seqAt >= 0 && seqAt < cells.size() ? cells[seqAt].trimmed() : QString();
    // count is the 1-based data-line number, so without SEQ rows are numbered 1, 2, 3 in file
    // order; a SEQ text that is not a number converts to 0.
    values << (seq.isEmpty() ? qint64(count) : seq.toLongLong());
    central.Execute("insert into 우편번호 (zipcode, sido, gugun, dong, ri, bldg, bunji, seq) values (?, ?, ?, ?, ?, ?, ?, ?)",
                    values);
  }
  t.Commit();
  return count;
}

bool LoadSampleIfEmpty(db::Connection& central) {
  // One existing row leaves the table alone; the sample is read from a Qt resource path through
  // the same loader.
  if (!central.Query("select seq from 우편번호 limit 1").IsEOF()) return false;
  LoadPostcodeFile(central, ":/postcodes_sample.csv");
  return true;
}

}  // namespace postcodes
