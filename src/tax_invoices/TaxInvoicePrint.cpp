/*
 * Prints tax invoices on paper as two copies stacked on one page: PrintTaxInvoiceForm draws the
 * blank form from rule and label tables, and PrintTaxInvoice prints the values of one stored
 * invoice into its fields. ReadPrintedInvoice loads the values by ID into a PrintedInvoice,
 * ReadPrintOffsets reads per-field position corrections from the settings file, and PrintRefusal
 * tells whether the totals fit their digit boxes. Both printing functions repeat the same
 * positions for copy 1 at kCopy1Y and for copy 2 one kCopyStep lower, relative to kCopyX.
 * PrintTaxInvoice ends the document itself, also when it prints nothing.
 */
#include "tax_invoices/TaxInvoicePrint.h"

#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "platform/ui/MyText.h"
#include "printing/modPrint.h"
#include "shell/Helpers.h"
#include "tax_invoices/TaxInvoiceRecord.h"

namespace tax {

using print::Printer;

namespace {

// A straight line from (x1, y1) to (x2, y2), added to the copy's origin when drawn.
struct Rule {
  double x1, y1, x2, y2;
};

// Rules of one copy, offsets in mm from its origin, in drawing order.
std::vector<Rule> ThickRules() {
  // The outer frame, 153 wide and 118.5 high, and the outlines of the boxes inside it.
  std::vector<Rule> r = {{0, 0, 153, 0},     {153, 0, 153, 118.5}, {153, 111, 0, 111},  {153, 118.5, 0, 118.5},
                         {0, 118.5, 0, 0},   {5, 15, 76, 15},      {76, 15, 76, 31},    {76, 31, 5, 31},
                         {5, 31, 5, 15},     {153, 15, 81, 15},    {81, 15, 81, 23},    {81, 23, 153, 23},
                         {111, 0, 111, 15},  {0, 47, 133, 47},     {133, 47, 133, 66},  {133, 66, 0, 66}};
  // Thick verticals every three digit boxes, counted from the right: 37, 52 and 67 in the supply
  // boxes that start at 27, and 88, 103 and 118 in the tax boxes, so they group the digits by
  // thousands between the thin box lines.
  for (double x : {37, 52, 67, 88, 103, 118}) r.push_back({x, 52, x, 66});
  return r;
}

std::vector<Rule> ThinRules() {
  std::vector<Rule> r = {{111, 9, 153, 9},   {129, 0, 129, 9},   {0, 15, 5, 15},     {5, 23, 76, 23},
                         {5, 39, 76, 39},    {5, 31, 5, 47},     {20, 15, 20, 66},   {45, 23, 45, 31},
                         {54, 23, 54, 31},   {41, 39, 41, 47},   {46, 39, 46, 47},   {76, 31, 76, 47},
                         {76, 15, 81, 15},   {81, 31, 153, 31},  {81, 39, 153, 39},  {133, 47, 153, 47},
                         {81, 23, 81, 47},   {96, 15, 96, 47},   {124, 23, 124, 31}, {133, 23, 133, 31},
                         {118, 39, 118, 47}, {123, 39, 123, 47}, {0, 52, 153, 52},   {0, 56, 133, 56},
                         {133, 66, 153, 66}, {7, 52, 7, 66},     {13, 52, 13, 66}};
  // Eleven supply boxes of 5 mm with lines from 27 to 77; the last box ends at the double line at
  // 82 and 83.
  for (int k = 0; k < 11; ++k) r.push_back({27.0 + 5 * k, 52, 27.0 + 5 * k, 66});
  r.push_back({82, 47, 82, 66});
  r.push_back({83, 47, 83, 66});
  // The tax boxes, with lines from 88 to 128, between the double line and 133.
  for (int k = 0; k < 9; ++k) r.push_back({88.0 + 5 * k, 52, 88.0 + 5 * k, 66});
  // Item line rules 7.5 mm apart, the same step PrintTaxInvoice uses for the four lines.
  for (double y : {71.0, 78.5, 86.0, 93.5, 101.0}) r.push_back({0, y, 153, y});
  r.push_back({0, 105, 115, 105});
  r.push_back({5, 71, 5, 101});
  for (double x : {10, 45, 58, 73, 90, 120, 140}) r.push_back({x, 66, x, 101});
  for (double x : {26, 48, 71, 93, 115}) r.push_back({x, 101, x, 111});
  r.push_back({10, 111, 10, 118.5});
  return r;
}

struct Label {
  const char* text;
  double dx, dy;
};

// The labels printed at 9 points, in drawing order.
std::vector<Label> NinePointLabels() {
  std::vector<Label> l = {
      {"책 번 호", 95, 3},     {"일련번호", 95, 10},  {"권", 125, 3},        {"호", 149, 3},
      {"공", 1, 20},           {"급", 1, 29},         {"자", 1, 39},         {"등록번호", 6.5, 17.5},
      {"상    호", 6.5, 23.5}, {"(법인명)", 6.5, 27}, {"사 업 장", 6.5, 32}, {"주    소", 6.5, 35.5},
      {"업    태", 6.5, 41},   {"종", 42, 40},        {"목", 42, 43.5},      {"성명", 46.5, 24},
      {"공", 77, 20},          {"급", 77, 25},        {"받", 77, 30},        {"는", 77, 35},
      {"자", 77, 40},          {"등록번호", 82.5, 17.5}, {"상    호", 82.5, 23.5}, {"(법인명)", 82.5, 27},
      {"사 업 장", 82.5, 32},  {"주    소", 82.5, 35.5}, {"업    태", 82.5, 41}, {"종", 119, 40},
      {"목", 119, 43.5},       {"성명", 125.5, 24},   {"작   성", 5, 48},
      {"공      급      가      액", 30, 48},          {"세            액", 97, 48},
      {"년", 2, 52.5},         {"월", 8.5, 52.5},     {"일", 15, 52.5}};
  const char* supply[] = {"백", "십", "억", "천", "백", "십", "만", "천", "백", "십", "일"};
  // Place names over the supply boxes at 28 + 5k, 1 mm inside each box; the tax names at 84 + 5k,
  // one per box in the same way.
  for (int k = 0; k < 11; ++k) l.push_back({supply[k], 28.0 + 5 * k, 52.5});
  const char* tax[] = {"십", "억", "천", "백", "십", "만", "천", "백", "십", "일"};
  for (int k = 0; k < 10; ++k) l.push_back({tax[k], 84.0 + 5 * k, 52.5});
  const std::vector<Label> rest = {
      {"월 일", 1, 67.5},          {"품             목", 15, 67.5}, {"규 격", 48, 67.5},
      {"수  량", 61, 67.5},        {"단   가", 76, 67.5},           {"공  급  가  액", 93, 67.5},
      {"세    액", 123, 67.5},     {"비 고", 142, 67.5},            {"합 계 금 액", 3, 101.5},
      {"현   금", 30, 101.5},      {"수   표", 53, 101.5},          {"어   음", 75, 101.5},
      {"외상미수금", 96, 101.5},   {"이 금액을      함.", 119, 104}, {"비고", 2, 113}};
  l.insert(l.end(), rest.begin(), rest.end());
  return l;
}

// Moves the current point and prints there; every text in this file goes through it.
void Text(Printer& s, double x, double y, const QString& t) {
  s.SetCurrentX(x);
  s.SetCurrentY(y);
  s.Print(t);
}

}  // namespace

void PrintTaxInvoiceForm(Printer& s, float sizeFactor, int16_t penWidth) {
  // Copy 1 starts at kCopy1Y and copy 2 moves down by kCopyStep, so both copies share the tables
  // above.
  double y0 = kCopy1Y;
  for (int copy = 1; copy <= 2; ++copy) {
    const double x0 = kCopyX;
    if (copy == 2) y0 += kCopyStep;
    s.SetDrawStyle(print::vbSolid);
    // Thick rules at twice penWidth, thin rules at penWidth, both in the solid style set just
    // before.
    s.SetDrawWidth(2 * penWidth);
    for (const Rule& r : ThickRules()) s.Line(x0 + r.x1, y0 + r.y1, x0 + r.x2, y0 + r.y2);
    s.SetDrawWidth(penWidth);
    for (const Rule& r : ThinRules()) s.Line(x0 + r.x1, y0 + r.y1, x0 + r.x2, y0 + r.y2);

    s.SetFontName(QStringLiteral("명조체"));
    // Font sizes and the seal circle radius scale by sizeFactor; the positions do not.
    s.SetFontSize(20 * sizeFactor);
    s.SetFontBold(true);
    Text(s, x0 + 15, y0 + 4, QStringLiteral("세금계산서"));
    s.SetFontName(QStringLiteral("돋움체"));
    s.SetFontSize(10 * sizeFactor);
    s.SetFontBold(false);
    // Copy 1 is titled as the buyer's copy and copy 2 as the supplier's.
    Text(s, x0 + 54, y0 + 6, copy == 1 ? QStringLiteral("(공급받는자보관용)") : QStringLiteral("(공급자 보관용)"));
    s.SetFontSize(8 * sizeFactor);
    // A circle around 인 at the end of each representative field, supplier first, then buyer.
    s.Circle(x0 + 72.5, y0 + 26.1, 1.7 * sizeFactor);
    Text(s, x0 + 71, y0 + 25, QStringLiteral("인"));
    s.Circle(x0 + 149.5, y0 + 26.1, 1.7 * sizeFactor);
    Text(s, x0 + 148, y0 + 25, QStringLiteral("인"));
    s.SetFontSize(5 * sizeFactor);
    Text(s, x0 + 46, y0 + 28, QStringLiteral("(대표자)"));
    Text(s, x0 + 125, y0 + 28, QStringLiteral("(대표자)"));
    Text(s, x0 + 20.5, y0 + 53, QStringLiteral("공란수"));
    s.SetFontSize(9 * sizeFactor);
    // Every label of the table at 9 points, each string converted from UTF-8.
    for (const Label& l : NinePointLabels()) Text(s, x0 + l.dx, y0 + l.dy, QString::fromUtf8(l.text));

    if (copy == 1) {
      s.SetDrawStyle(print::vbDash);
      s.SetDrawWidth(1);
      s.Line(x0 - 10, y0 + 130, x0 + 160, y0 + 130);
      s.SetDrawStyle(print::vbSolid);
      s.SetDrawWidth(penWidth);
    }
  }
}

// Keys of the 계산서여백 section, in the same order as the fields ReadPrintOffsets fills, so the two
// lists have to change together.
const std::array<const char*, 15> kOffsetKeys = {"공급자등록번호", "공급받는자등록번호", "공급자성명", "공급받는자성명",
                                                 "작성일자",       "총공급가액",         "총세액",     "품목",
                                                 "수량",           "단가",               "공급가액",   "세액",
                                                 "합계금액",       "상단위쪽",           "하단위쪽"};

PrintOffsets ReadPrintOffsets(const QString& settingsPath) {
  PrintOffsets o;
  double* fields[] = {&o.supplierNumber, &o.buyerNumber, &o.supplierRepresentative, &o.buyerRepresentative, &o.date,
                      &o.supplyTotal,    &o.taxTotal,    &o.item,         &o.quantity,  &o.unitPrice,
                      &o.lineSupply,     &o.lineTax,     &o.total,        &o.upperCopy, &o.lowerCopy};
  // Each key's setting text goes through text::Val and lands in the field at the same index, e.g.
  // 작성일자 in date and 하단위쪽 in lowerCopy.
  for (size_t i = 0; i < kOffsetKeys.size(); ++i)
    *fields[i] = text::Val(ReadIni(QStringLiteral("계산서여백"), QString::fromUtf8(kOffsetKeys[i]), settingsPath));
  return o;
}

PrintedInvoice ReadPrintedInvoice(db::Connection& c, qint64 id) {
  PrintedInvoice p;
  db::Recordset rs = c.Query(QStringLiteral("select * from 세금계산서 where ID = ?"), {id});
  // With no row, found stays false and PrintTaxInvoice then prints nothing.
  if (rs.IsEOF()) return p;
  p.found = true;
  p.leftNumber = rs["leftNumber"].text();
  p.rightNumber = rs["rightNumber"].text();
  p.leftCompname = rs["leftCompname"].text();
  p.leftUsername = rs["leftUsername"].text();
  p.leftAddr = rs["leftAddr"].text();
  p.leftUptae = rs["leftUptae"].text();
  p.leftJongmok = rs["leftJongmok"].text();
  p.rightCompname = rs["rightCompname"].text();
  p.rightUsername = rs["rightUsername"].text();
  p.rightAddr = rs["rightAddr"].text();
  p.rightUptae = rs["rightUptae"].text();
  p.rightJongmok = rs["rightJongmok"].text();
  p.eday = rs["eday"].text();
  // spart, 비고 and the line day and item texts are trimmed; the party texts are kept as stored.
  p.spart = rs["spart"].text().trimmed();
  p.비고 = rs["비고"].text().trimmed();
  // Line n of the columns day1..day4, item1..item4, money1..money4 and vat1..vat4 goes into index
  // n - 1.
  for (int n = 1; n <= 4; ++n) {
    p.day[n - 1] = rs[QString("day%1").arg(n)].text().trimmed();
    p.item[n - 1] = rs[QString("item%1").arg(n)].text().trimmed();
    p.money[n - 1] = rs[QString("money%1").arg(n)].toInt64();
    p.vat[n - 1] = rs[QString("vat%1").arg(n)].toInt64();
  }
  p.stotal = rs["stotal"].toInt64();
  p.svat = rs["svat"].toInt64();
  return p;
}

// Counts the characters of the decimal text, so a minus sign takes a box: -450 needs four. An
// empty result means the totals fit; otherwise the text is the message to show.
QString PrintRefusal(const PrintedInvoice& inv) {
  // The supply total has eleven digit cells, the tax ten (its first only for a minus sign).
  if (QString::number(inv.stotal).size() > kSupplyBoxes || QString::number(inv.svat).size() > kTaxBoxes)
    return QStringLiteral("공급가액이나 세액이 세금계산서의 칸보다 길어서 인쇄할 수 없습니다.");
  return {};
}

QString PrintedBusinessNumber(const QString& stored) {
  // Whitespace and dashes go first, so a number stored with or without dashes reaches the check as
  // the same digits.
  QString digits = stored.trimmed();
  digits.remove(QLatin1Char('-'));
  // Only when ui::AllDigits accepts the dash-free text with 10 is it formatted as a business
  // number; anything else prints as stored, trimmed.
  return ui::AllDigits(digits, 10) ? ui::FormatTyped(ui::kTextBusinessNumber, digits) : stored.trimmed();
}

QString FixedAmount(qint64 value, int width) {
  // Right-aligns in width characters: a 5-character text at width 14 gets 9 leading spaces, while
  // a longer text is returned whole and field shifts it left.
  const QString t = text::FormatThousands(value);
  return t.size() >= width ? t : QString(width - t.size(), QLatin1Char(' ')) + t;
}

void PrintTaxInvoice(Printer& s, const PrintedInvoice& inv, const PrintOffsets& off) {
  const qint64 total = inv.stotal + inv.svat;
  // A missing invoice or a zero total ends the document with nothing printed.
  if (!inv.found || total == 0) {
    s.EndDoc();
    return;
  }
  s.SetScaleMode(print::vbMillimeters);
  s.SetFontName(QStringLiteral("바탕체"));
  s.SetFontSize(11);
  s.SetFontBold(false);

  const QString leftNumber = PrintedBusinessNumber(inv.leftNumber);
  const QString rightNumber = PrintedBusinessNumber(inv.rightNumber);
  const QString supply = QString::number(inv.stotal), taxes = QString::number(inv.svat);
  // Blank boxes to the left of the supply digits; the same count is printed as 공란수.
  const int supplyBlank = kSupplyBoxes - int(supply.size());
  // The tax digits are placed from box taxBlank + 1, so 450 gives taxBlank 6 and boxes 7, 8 and 9,
  // the last of the ten, at 119.5, 124.5 and 129.5 mm.
  const int taxBlank = 9 - int(taxes.size());
  // Width of one digit in the 11-point 바탕체 set above; field uses it to move an overlong text left.
  const double charWidth = s.TextWidth(QStringLiteral("0"));

  for (int copy = 1; copy <= 2; ++copy) {
    const double x0 = kCopyX;
    // The copy's origin, moved by the upperCopy or lowerCopy setting on top of the fixed step.
    const double y0 = kCopy1Y + (copy == 2 ? kCopyStep : 0) + (copy == 1 ? off.upperCopy : off.lowerCopy);
    auto at = [&](double dx, double dy, const QString& t) { Text(s, x0 + dx, y0 + dy, t); };
    // A text wider than its fixed field ends where the field ends.
    auto field = [&](double dx, double dy, const QString& t, int width) {
      // For a 16-character text in a field of 14 the start moves left by two digit widths; a text
      // that fits starts at dx.
      at(dx - std::max(0, int(t.size()) - width) * charWidth, dy, t);
    };
    auto name = [&](double dx, double dy, const QString& n) {
      // Names over 7 characters go on two lines, 2 mm above and below: the first 7 characters,
      // then up to 16 more.
      if (n.size() > 7) {
        at(dx, dy - 2, n.left(7).trimmed());
        at(dx, dy + 2, n.mid(7, 16).trimmed());
      } else {
        at(dx, dy, n);
      }
    };
    auto address = [&](double dx, double dy, const QString& a) {
      // The length test uses the trimmed text but the split uses a as given: over 19 trimmed
      // characters, the first 18 and up to 40 more, each trimmed.
      if (a.trimmed().size() > 19) {
        at(dx, dy - 2, a.left(18).trimmed());
        at(dx, dy + 2, a.mid(18, 40).trimmed());
      } else {
        at(dx, dy, a.trimmed());
      }
    };
    auto box = [&](double dx, double dy, double w, const QString& t) {
      // The 업태, 종목 and remark texts go through DrawTextFit with a width in mm instead of being
      // printed at a plain point.
      DrawTextFit(s, t, float(x0 + dx), float(y0 + dy), float(w), 8, 0);
    };

    s.SetFontSize(14);
    s.SetFontBold(true);
    at(22 + off.supplierNumber, 16.5, leftNumber);
    at(98 + off.buyerNumber, 16.5, rightNumber);
    s.SetFontSize(10);
    s.SetFontBold(false);
    name(22, 25.5, inv.leftCompname);
    at(55 + off.supplierRepresentative, 25.5, inv.leftUsername);
    name(98, 25.5, inv.rightCompname);
    at(134 + off.buyerRepresentative, 25.5, inv.rightUsername);
    address(22, 33.5, inv.leftAddr);
    address(98, 33.5, inv.rightAddr);
    s.SetFontSize(8);
    box(22, 39, 22, inv.leftUptae);
    box(47, 39, 32, inv.leftJongmok);
    box(98, 39, 22, inv.rightUptae);
    box(124, 39, 32, inv.rightJongmok);
    s.SetFontSize(10);
    box(11, 111, 143, inv.비고);
    s.SetScaleMode(print::vbMillimeters);

    s.SetFontSize(11);
    // eday is split into its first two, middle two and last two characters, so it is read as a
    // six-character text.
    at(1.5 + off.date, 59, inv.eday.left(2));
    at(8 + off.date, 59, inv.eday.mid(2, 2));
    at(15 + off.date, 59, inv.eday.right(2));
    // The blank count, with a leading space, at 21 mm.
    at(21 + off.supplyTotal, 59, QLatin1Char(' ') + QString::number(supplyBlank));
    // Digit j goes into box supplyBlank + j, 5 mm per box from 28.5, so the last digit always
    // lands in the last supply box.
    for (int j = 0; j < supply.size(); ++j) at(28.5 + 5 * (supplyBlank + j) + off.supplyTotal, 59, supply.at(j));
    for (int j = 0; j < taxes.size(); ++j) at(84.5 + 5 * (taxBlank + 1 + j) + off.taxTotal, 59, taxes.at(j));

    for (int n = 0; n < 4; ++n) {
      // A line whose amount and tax add up to zero is left out, so its date and item do not print
      // either.
      if (inv.money[n] + inv.vat[n] == 0) continue;
      // The lines stand at 73, 80.5, 88 and 95.5 mm, each 2 mm below its rule.
      const double dy = 73 + 7.5 * n;
      // The dash shows only when day has fewer than two characters: a one-character day d prints
      // as d- and -d.
      const QString date = inv.day[n].left(2) + QLatin1Char('-') + inv.day[n].right(2);
      at(0.5 + off.item, dy, date.left(2));
      at(5.8 + off.item, dy, date.right(2));
      at(11.5 + off.item, dy, inv.item[n]);
      // Amounts are padded to the field width first, so field shifts them only when the formatted
      // text is longer than 14 or 11.
      field(92 + off.lineSupply, dy, FixedAmount(inv.money[n], 14), 14);
      field(118 + off.lineTax, dy, FixedAmount(inv.vat[n], 11), 11);
    }
    // The won sign, which the Korean print fonts of the form drew for a backslash.
    const QString totalText = QStringLiteral("₩") + text::FormatThousands(total);
    // The won sign plus the formatted total, padded on the left to 14 characters; a longer text is
    // moved left by field.
    field(-1.5 + off.total, 106, QString(std::max(0, 14 - int(totalText.size())), QLatin1Char(' ')) + totalText, 14);
    // The word the entry screen chose for the gap of "이 금액을      함."
    if (inv.spart == QStringLiteral("영수") || inv.spart == QStringLiteral("청구")) {
      s.SetFontBold(true);
      // The word goes into the gap in bold; any other spart leaves the gap empty.
      at(134.5, 104, inv.spart);
      s.SetFontBold(false);
    }
  }
  // Ends the document once, after both copies.
  s.EndDoc();
}

}  // namespace tax
