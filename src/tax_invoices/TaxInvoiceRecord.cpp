/*
 * Converts invoice totals between numbers and the form's one-digit-per-box layout, gives 16-bit
 * fields and 'yymmdd' dates the forms they are stored and listed in, and runs the statements on
 * 세금계산서, plus one lookup each on 거래처정보 and 차량정보. Insert and update share one column list
 * (SavedColumns) and one value list (SavedValues), and each value binds to the column at the same
 * position, so the two lists must change together. Money is rounded to whole won before it is
 * bound.
 */
#include "tax_invoices/TaxInvoiceRecord.h"

#include <cmath>
#include <limits>

#include "platform/text/Text.h"

namespace tax {

QString AmountText(double v) {
  // Whole values below 1e15 go through qint64, so they print with no exponent and no fraction:
  // 1234.0 gives "1234" and -5.0 gives "-5". Any other value is formatted with no decimals.
  if (std::fabs(v) < 1e15 && v == std::floor(v)) return QString::number(qint64(v));
  return QString::number(v, 'f', 0);
}

DigitBoxes SpreadIntoBoxes(double total, int boxCount) {
  DigitBoxes out;
  const QString digits = AmountText(total);
  out.boxes = QStringList(boxCount, QString());
  // The minus sign counts as a character. For example, 123456789012 has 12 characters, more than
  // the 11 supply boxes, so fits is false and every box stays empty.
  if (digits.size() > boxCount) {
    out.fits = false;
    return out;
  }
  // For example, 12345 in 11 boxes gives first = 6, so boxes 6..10 get 1, 2, 3, 4 and 5, and boxes
  // 0..5 stay empty.
  const int first = boxCount - int(digits.size());
  for (int i = 0; i < digits.size(); ++i) out.boxes[first + i] = digits.at(i);
  return out;
}

// For example, a supply total of 12345 fills 5 boxes, which leaves 11 - 5 = 6 blanks.
int BlankCount(double supplyTotal) { return kSupplyBoxes - int(AmountText(supplyTotal).size()); }

double ReadBoxes(const QStringList& boxes) {
  QString joined;
  for (const QString& b : boxes) {
    const QString t = b.trimmed();
    // Empty boxes before the first digit are skipped. For example, ["", "1", "", "5"] joins to
    // "105", not "15".
    if (t.isEmpty()) {
      // A box emptied after the first digit is a 0 of the total, not a gap that shifts the digits.
      if (!joined.isEmpty()) joined += QLatin1Char('0');
      continue;
    }
    joined += t;
  }
  return text::Val(joined);
}

bool ToInt16(double v, int16_t* out) {
  // The range is checked after rounding, and *out is left untouched when the check fails. For
  // example, 32767.5 rounds half to even to 32768, which is out of range, so the result is false.
  const double r = text::RoundHalfEven(v);
  if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max()) return false;
  *out = int16_t(r);
  return true;
}

QString Yymmdd(const QDate& d) { return d.toString(QStringLiteral("yyMMdd")); }

// No length check is made on eday. When the first two characters are not a number, today's century
// is used. For example, with today in 2024 and eday "991231", year = 2000 + 99 = 2099, which is
// more than 2074, so it becomes 1999 and the result is "19" + "99" + "-12-31".
QString EdayAsDate(const QString& eday, const QDate& today) {
  const QString yy = eday.left(2);
  bool ok = false;
  const int two = yy.toInt(&ok);
  int year = today.year() - today.year() % 100 + two;
  if (ok) {
    if (year > today.year() + 50) year -= 100;
    else if (year < today.year() - 50) year += 100;
  }
  const QString century = ok ? QString::number(year / 100) : QString::number(today.year() / 100);
  return century + yy + QLatin1Char('-') + eday.mid(2, 2) + QLatin1Char('-') + eday.right(2);
}

namespace {

// The columns the save writes, in the order of its insert; the numbers bound as whole won.
const QStringList& SavedColumns() {
  // The list is built once, on the first call, and then reused by every insert and update.
  static const QStringList cols = [] {
    QStringList c = {"eday", "gubun", "spart", "gongran", "stotal", "svat", "leftNumber", "leftCompname",
                     "leftUsername", "leftAddr", "leftUptae", "leftJongmok", "rightNumber", "rightCompname",
                     "rightUsername", "rightAddr", "rightUptae", "rightJongmok"};
    // The line fields go line by line: day1, item1, cnt1, price1, money1, vat1, then day2 and so
    // on.
    for (int n = 1; n <= 4; ++n)
      for (const char* f : {"day", "item", "cnt", "price", "money", "vat"}) c << QString("%1%2").arg(f).arg(n);
    c << "hmoney1" << "hmoney2" << "hmoney3" << "hmoney4" << "hmoney5" << "계산서담당" << "담당이메일" << "비고"
      << "거래처명";
    return c;
  }();
  return cols;
}

// llround rounds halves away from zero, so 2.5 is stored as 3 and -2.5 as -3.
qint64 Won(double v) { return qint64(std::llround(v)); }

QVariantList SavedValues(const TaxInvoiceRecord& r, const QString& gubun, const QString& spart, const QString& key) {
  // The order must match SavedColumns exactly. gongran and cnt are bound as int, and the trailing
  // key fills 거래처명.
  QVariantList v = {db::NotNull(r.eday), db::NotNull(gubun), db::NotNull(spart), int(r.gongran), Won(r.stotal),
                    Won(r.svat), db::NotNull(r.leftNumber), db::NotNull(r.leftCompname),
                    db::NotNull(r.leftUsername), db::NotNull(r.leftAddr), db::NotNull(r.leftUptae),
                    db::NotNull(r.leftJongmok), db::NotNull(r.rightNumber), db::NotNull(r.rightCompname),
                    db::NotNull(r.rightUsername), db::NotNull(r.rightAddr), db::NotNull(r.rightUptae),
                    db::NotNull(r.rightJongmok)};
  for (int i = 0; i < 4; ++i)
    v << db::NotNull(r.day[i]) << db::NotNull(r.item[i]) << int(r.cnt[i]) << Won(r.price[i]) << Won(r.money[i])
      << Won(r.vat[i]);
  for (double h : r.hmoney) v << Won(h);
  v << db::NotNull(r.계산서담당) << db::NotNull(r.담당이메일) << db::NotNull(r.비고) << db::NotNull(key);
  return v;
}

}  // namespace

qint64 InsertInvoice(db::Connection& c, const TaxInvoiceRecord& r, const QString& gubun, const QString& spart,
                     const QString& counterpartyKey) {
  const QStringList& cols = SavedColumns();
  // There is one "?" for each column, joined by commas.
  const QString marks = QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','));
  c.Execute(QString("insert into 세금계산서 (%1) values (%2)").arg(cols.join(QLatin1Char(',')), marks),
            SavedValues(r, gubun, spart, counterpartyKey));
  return c.LastInsertId();
}

int UpdateInvoice(db::Connection& c, qint64 id, const TaxInvoiceRecord& r, const QString& gubun, const QString& spart,
                  const QString& counterpartyKey) {
  QStringList sets;
  for (const QString& col : SavedColumns()) sets << col + QStringLiteral("=?");
  QVariantList values = SavedValues(r, gubun, spart, counterpartyKey);
  // The id is appended after the SET values so that it binds to the final "ID=?".
  values << id;
  return c.Execute(QString("update 세금계산서 set %1 where ID=?").arg(sets.join(QLatin1Char(','))), values);
}

db::Recordset ReadInvoice(db::Connection& c, qint64 id) {
  return c.Query(QStringLiteral("select * from 세금계산서 where ID=?"), {id});
}

QString CounterpartyKey(db::Connection& c, const QString& businessName) {
  // When several rows share the business name, the first in 거래처명 order wins. The vehicle table is
  // consulted only when no client matches.
  db::Recordset rs =
      c.Query(QStringLiteral("select 거래처명 from 거래처정보 where 사업자명 = ? order by 거래처명"), {businessName});
  if (!rs.IsEOF()) return rs["거래처명"].text().trimmed();
  rs = c.Query(QStringLiteral("select 차량번호 from 차량정보 where 사업자명 = ? order by 차량번호"), {businessName});
  if (!rs.IsEOF()) return rs["차량번호"].text().trimmed();
  return {};
}

db::Recordset ListInvoices(db::Connection& c, const QString& kind, const QString& fromYymmdd,
                           const QString& toYymmdd) {
  QString sql = QStringLiteral("select * from 세금계산서 where 1=1");
  QVariantList params;
  // Any kind other than these two words adds no gubun filter, so both directions are listed.
  if (kind == QStringLiteral("매출") || kind == QStringLiteral("매입")) {
    sql += QStringLiteral(" and gubun = ?");
    params << kind;
  }
  // eday is compared as text. For 'yymmdd' this follows date order only within one century.
  sql += QStringLiteral(" and eday>=? and eday<=? order by eday desc, ID");
  params << fromYymmdd << toYymmdd;
  return c.Query(sql, params);
}

QString CounterpartyOf(db::Connection& c, qint64 id) {
  db::Recordset rs = c.Query(QStringLiteral("select 거래처명 from 세금계산서 where ID = ?"), {id});
  // A missing row and an empty 거래처명 both give an empty result.
  return rs.IsEOF() ? QString() : rs["거래처명"].text().trimmed();
}

int DeleteInvoice(db::Connection& c, qint64 id) {
  return c.Execute(QStringLiteral("delete from 세금계산서 where ID=?"), {id});
}

}  // namespace tax
