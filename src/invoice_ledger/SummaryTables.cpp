/*
 * Draws the per-counterparty VAT summary forms on a printer and reads their data. The anonymous
 * Sheet wraps the printer so every position is given in centimetres and turned into twips at 567
 * per cm; helpers built on it draw digit marks, headings and right-aligned digit fields.
 * PrintFirstPage and PrintContinuationPage draw the ruled form and its fixed captions,
 * PrintCounterpartyRow fills one 1.6 cm band, and PrintSummaryTable walks the rows, opening the
 * first sheet at row 1 and a continuation sheet every ten rows after the fifth. ReadSummaryTable
 * groups formain rows per counterparty and sums the totals, and SummaryRefusal checks that they
 * fit the form's places.
 */
#include "invoice_ledger/SummaryTables.h"

#include <cmath>

#include "platform/print/Printer.h"
#include "printing/PrintRange.h"
#include "printing/modPrint.h"

namespace ledger {

using print::Printer;

namespace {

// 1440 twips per inch divided by 2.54 cm per inch, rounded.
constexpr double kTwipsPerCm = 567;
const QString kCaptionFont = QStringLiteral("휴먼고딕");
const QString kDataFont = QStringLiteral("바탕체");

// Drawing in centimetres on a surface that counts twips.
class Sheet {
 public:
  // Every Sheet sets twips when it is made, so each print function starts from the scale its
  // conversions assume.
  explicit Sheet(Printer& p) : p_(p) { p_.SetScaleMode(print::vbTwips); }
  void Line(double x1, double y1, double x2, double y2) {
    p_.Line(x1 * kTwipsPerCm, y1 * kTwipsPerCm, x2 * kTwipsPerCm, y2 * kTwipsPerCm);
  }
  void HLine(double y, double x1, double x2) { Line(x1, y, x2, y); }
  void VLine(double x, double y1, double y2) { Line(x, y1, x, y2); }
  void Font(const QString& name, double size) {
    p_.SetFontName(name);
    p_.SetFontSize(size);
  }
  void Size(double size) { p_.SetFontSize(size); }
  void Bold(bool on) { p_.SetFontBold(on); }
  // Text sizes come back in centimetres and are measured in the printer's current font and size.
  double Width(const QString& t) const { return p_.TextWidth(t) / kTwipsPerCm; }
  double Height(const QString& t) const { return p_.TextHeight(t) / kTwipsPerCm; }
  // The left edge that centres `measured` in a..b.
  double Centre(double a, double b, const QString& measured) const { return a + ((b - a) - Width(measured)) / 2; }
  // The top that puts `measured` in the middle of c..d.
  double Middle(double c, double d, const QString& measured) const { return c + ((d - c) - Height(measured)) / 2; }
  // Both coordinates are set before each print, so no text depends on where the previous one
  // ended.
  void At(double x, double y, const QString& t, bool lineEnd = true) {
    p_.SetCurrentX(x * kTwipsPerCm);
    p_.SetCurrentY(y * kTwipsPerCm);
    if (lineEnd) p_.Print(t);
    else p_.PrintInline(t);
  }
  void Centred(double a, double b, double top, const QString& t) { At(Centre(a, b, t), top, t); }
  void CentredMiddle(double a, double b, double c, double d, const QString& t) { At(Centre(a, b, t), Middle(c, d, t), t); }
  void LeftMiddle(double x, double c, double d, const QString& t) { At(x, Middle(c, d, t), t); }
  Printer& surface() { return p_; }

 private:
  Printer& p_;
};

// The inner boundaries of the supply (14 places, 6.2..11.8) and tax (13 places, 11.8..17.0) columns;
// those with a multiple of three places to their right carry the long mark.
template <typename F>
void ForEachDigitBoundary(F mark) {
  // Supply: i=2 gives x=7.0 with 12 places to its right, a long mark; the long marks fall at 7.0,
  // 8.2, 9.4 and 10.6, one every three digits.
  for (int i = 1; i < 14; ++i) mark(6.2 + 0.4 * i, (14 - i) % 3 == 0);
  // Tax: the long marks fall at 12.2, 13.4, 14.6 and 15.8.
  for (int i = 1; i < 13; ++i) mark(11.8 + 0.4 * i, (13 - i) % 3 == 0);
}

void DigitMarks(Sheet& s, double top, double bottom, double longFrom, double shortLength) {
  // A long mark runs from longFrom below the band top down to the bottom, a short one only over
  // its last shortLength cm; with top 19.2, bottom 20.0, 0.2 and 0.1 that gives 19.4..20.0 and
  // 19.9..20.0.
  ForEachDigitBoundary([&](double x, bool longMark) { s.VLine(x, longMark ? top + longFrom : bottom - shortLength, bottom); });
}

// The unit captions under an amount heading, in 8 points (the size stays).
void UnitCaptions(Sheet& s, double c, double d, bool tax) {
  const QString units[] = {"조", "십억", "백만", "천", "일"};
  const double supplyAt[] = {6.8, 7.7, 8.9, 10.4, 11.4};
  const double taxAt[] = {12.0, 12.9, 14.1, 15.6, 16.6};
  s.Size(8);
  // Only the top is centred in c..d; the left edges are fixed, and the size stays at 8, which is
  // why AmountHeadings sets 10 again before the tax heading.
  for (int i = 0; i < 5; ++i) s.LeftMiddle(tax ? taxAt[i] : supplyAt[i], c, d, units[i]);
}

// The supply and tax headings with their unit captions, the headings in 10 points over c..mid.
void AmountHeadings(Sheet& s, const QString& supply, const QString& tax, double c, double mid, double d) {
  s.Size(10);
  s.CentredMiddle(6.2, 11.8, c, mid, supply);
  UnitCaptions(s, mid, d, false);
  s.Size(10);
  s.CentredMiddle(11.8, 17.0, c, mid, tax);
  UnitCaptions(s, mid, d, true);
}

// The counterparty box's two header lines, its top at y (16.0 on a first sheet, 6.7 on a further one).
void CounterpartyHeader(Sheet& s, double y) {
  // Three header rows of 0.8 cm each.
  const double y1 = y + 0.8, y2 = y + 1.6, y3 = y + 2.4;
  s.Size(10);
  s.CentredMiddle(0.7, 2.0, y, y1, "(13)");
  s.CentredMiddle(0.7, 2.0, y1, y2, "일련");
  s.CentredMiddle(0.7, 2.0, y2, y3, "번호");
  s.CentredMiddle(2.0, 6.2, y, y1, "(14) 사업자등록번호");
  s.CentredMiddle(6.2, 11.8, y, y1, "(15) 상  호 ( 법 인 명 )");
  s.CentredMiddle(11.8, 14.4, y, y1, "(16) 업  태");
  s.CentredMiddle(14.4, 17.0, y, y1, "(17) 종  목");
  // 비고 spans all three rows; the serial number column puts one caption in each row.
  s.CentredMiddle(17.0, 19.5, y, y3, "비    고");
  s.CentredMiddle(2.0, 4.1, y1, y3, "(18) 매 수");
  s.CentredMiddle(4.1, 6.2, y1, y3, "(19) 공란수");
  // The amount headings fill y1..y2 and their unit captions y2..y3.
  AmountHeadings(s, "(20) 공   급   가   액", "(21) 세       액", y1, y2, y3);
}

// The form reference, the title, the year line's blank and the management-number caption (its band
// 0.8 cm high from `managementTop`); leaves 휴먼고딕 10, not bold.
void Heading(Sheet& s, const QString& reference, double referenceTop, const QString& title, double managementTop) {
  s.Font(kCaptionFont, 9);
  s.Bold(false);
  s.At(0.8, referenceTop, reference);
  s.Size(20);
  s.Bold(true);
  // The title is centred across the full form width at 3.5 cm.
  s.Centred(0.7, 19.5, 3.5, title);
  s.Size(12);
  s.Bold(false);
  s.Centred(0.7, 19.5, 4.8, "(           년                 )");
  s.Size(10);
  s.CentredMiddle(0.7, 3.4, managementTop, managementTop + 0.8, "※ 관 리 번 호");
}

// The year line's year and the period label, in 바탕체 13.
void YearAndPeriod(Sheet& s, const SummaryPeriod& period) {
  s.Font(kDataFont, 13);
  // The year is the first four characters of the ISO date, centred in the year line's blank.
  s.Centred(7.5, 9.8, 4.8, period.start.toString("yyyy-MM-dd").left(4));
  const QString label = PeriodLabel(period.start, period.kind);
  // An invalid start date gives an empty label, and then nothing is printed.
  if (!label.isEmpty()) s.At(10.4, 4.8, label);
}

// `text` right-aligned in places of 0.4 cm whose last starts at `lastX`; blanks print nothing unless
// `blanks` is set. The top is the middle of c..d for the whole field.
void DigitPlaces(Sheet& s, const QString& field, double lastX, double c, double d, bool blanks) {
  // The top is taken once for the whole field, so every digit shares one line although each is
  // printed alone.
  const double top = s.Middle(c, d, field);
  for (int k = 1; k <= field.size(); ++k) {
    // k counts from the right: for "  1234" with lastX 11.5, '4' goes at 11.5 and '1' at 10.3, and
    // the two blanks are skipped unless blanks is set.
    const QString ch = field.mid(field.size() - k, 1);
    if (ch == QStringLiteral(" ") && !blanks) continue;
    s.At(lastX - 0.4 * (k - 1), top, ch);
  }
}

}  // namespace

const FirstPageTexts& SalesFirstPage() {
  static const FirstPageTexts t{"매출처별세금계산서합계표 (갑)", "     년      월        일", "(9) 매출", "22226-54721일"};
  return t;
}
const FirstPageTexts& PurchaseFirstPage() {
  static const FirstPageTexts t{"매입처별세금계산서합계표 (갑)", "     년      월       일", "(9) 매입", "22226-66621일"};
  return t;
}
const ContinuationTexts& SalesContinuation() {
  static const ContinuationTexts t{"매출처별세금계산서합계표 (을)",
                                   "※ 이 서식은 매출처별 세금계산서합계표(갑)서식을 초과하는 매출처별거래분에",
                                   "22226-54722일"};
  return t;
}
const ContinuationTexts& PurchaseContinuation() {
  static const ContinuationTexts t{"매입처별세금계산서합계표 (을)",
                                   "※ 이 서식은 매입처별 세금계산서합계표(갑)서식을 초과하는 매입처별거래분에",
                                   "22226-66622일"};
  return t;
}

Issuer ReadIssuer(db::Connection& c) {
  Issuer i;
  db::Recordset rs = c.Query(QStringLiteral("select * from codeuser where defuser=1 order by ID"));
  // Falls back to the first row by ID when no row is marked defuser.
  if (rs.IsEOF()) rs = c.Query(QStringLiteral("select * from codeuser order by ID"));
  // With no codeuser row at all, every field stays empty.
  if (rs.IsEOF()) return i;
  i.number = rs["jnumber"].text();
  i.name = rs["compname"].text();
  i.representative = rs["jname"].text();
  // The two address parts are joined by one space, which remains even when both are empty.
  i.address = rs["jaddr1"].text() + QLatin1Char(' ') + rs["jaddr2"].text();
  i.type = rs["juptae"].text();
  i.item = rs["jjongmok"].text();
  return i;
}

QString PeriodLabel(const QDate& start, const QString& kind) {
  const int month = start.isValid() ? start.month() : 0;
  if (month < 1 || month > 12) return {};
  // Any kind other than 예정 prints as 확정.
  const QString word = kind == QStringLiteral("예정") ? QStringLiteral("예정") : QStringLiteral("확정");
  // The quarter comes from the month: month 5 gives (5-1)/3+1 = 2, so "2기 예정".
  return QStringLiteral("%1기 %2").arg((month - 1) / 3 + 1).arg(word);
}

// The first of the month, one month on, one day back: a February 2024 date gives 29.
int LastDayOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1).day(); }

QString FixedNumber(double v, int width) {
  // llround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
  const QString t = QString::number(static_cast<long long>(std::llround(v)));
  // Pads on the left only; FixedNumber(12345, 3) comes back as "12345", and SummaryRefusal detects
  // this by its length.
  return t.size() >= width ? t : QString(width - t.size(), QLatin1Char(' ')) + t;
}

void PrintFirstPage(Printer& p, const FirstPageTexts& texts, const SummaryPeriod& period, const Issuer& issuer,
                    const QDate& today, const TableTotals& totals) {
  Sheet s(p);
  // The counterparty box: a two-line header and five bands of 1.6 cm.
  for (double y : {16.0, 18.4, 20.0, 21.6, 23.2, 24.8, 26.4}) s.HLine(y, 0.7, 19.5);
  s.HLine(16.8, 2.0, 17.0);
  // Each band is split at its middle: the upper half holds the number, name, type and item, the
  // lower half the counts and amounts.
  for (int b = 0; b < 5; ++b) s.HLine(19.2 + 1.6 * b, 2.0, 19.5);
  for (double x : {0.7, 2.0, 6.2, 11.8, 17.0, 19.5}) s.VLine(x, 16.0, 26.4);
  s.VLine(14.4, 16.0, 16.8);
  // 14.4 divides 업태 from 종목 in the upper halves only, and 4.1 divides 매수 from 공란수 in the lower
  // halves only.
  for (int b = 0; b < 5; ++b) s.VLine(14.4, 18.4 + 1.6 * b, 19.2 + 1.6 * b);
  s.VLine(4.1, 16.8, 18.4);
  for (int b = 0; b < 5; ++b) s.VLine(4.1, 19.2 + 1.6 * b, 20.0 + 1.6 * b);
  for (int b = 0; b < 5; ++b) DigitMarks(s, 19.2 + 1.6 * b, 20.0 + 1.6 * b, 0.2, 0.1);
  // The totals box.
  for (double y : {10.2, 12.0, 13.2, 14.4, 15.6}) s.HLine(y, 0.7, 19.5);
  for (double x : {0.7, 3.0, 4.6, 6.2, 11.8, 17.0, 19.5}) s.VLine(x, 10.2, 15.6);
  // Three totals rows of 1.2 cm; the third, 주민등록번호발행분, gets marks but no figures.
  for (double top : {12.0, 13.2, 14.4}) DigitMarks(s, top, top + 1.2, 0.4, 0.2);
  // The submitter box.
  for (double y : {2.5, 6.6, 7.4, 8.2, 9.0, 9.8}) s.HLine(y, 0.7, 19.5);
  s.HLine(5.8, 0.7, 8.0);
  for (double x : {0.7, 19.5}) s.VLine(x, 2.5, 9.8);
  for (double x : {3.4, 8.0}) s.VLine(x, 5.8, 6.6);
  for (double x : {4.2, 9.0, 13.2}) s.VLine(x, 6.6, 9.0);
  for (double x : {3.6, 12.2, 15.0}) s.VLine(x, 9.0, 9.8);

  Heading(s, "(별지 제33호서식(1))", 2.0, texts.title, 5.8);
  s.CentredMiddle(0.7, 4.2, 6.6, 7.4, "(1) 사업자등록번호");
  s.CentredMiddle(0.7, 4.2, 7.4, 8.2, "(3) 성명 (대 표 자)");
  s.CentredMiddle(0.7, 4.2, 8.2, 9.0, "(5) 업          태");
  s.CentredMiddle(0.7, 3.6, 9.0, 9.8, "(7) 거 래 기 간");
  const QString tilde = QStringLiteral("                    ~                    ");
  // The left edge comes from the width of the captioned range text, but only the tilde line is
  // printed there; its vertical middle uses the tilde line's own height.
  s.At(s.Centre(3.7, 12.3, "    년    월    일  ~      년    월    일"), s.Middle(9.0, 9.8, tilde), tilde);
  s.CentredMiddle(9.0, 13.2, 6.6, 7.4, "(2) 상 호 ( 법 인 명 )");
  s.CentredMiddle(9.0, 13.2, 7.4, 8.2, "(4) 사 업 장 소 재 지");
  s.CentredMiddle(9.0, 13.2, 8.2, 9.0, "(6) 종             목");
  s.CentredMiddle(12.2, 15.0, 9.0, 9.8, "(8) 작 성 일 자");
  s.CentredMiddle(15.0, 19.5, 9.0, 9.8, texts.writingDateBlank);
  s.CentredMiddle(0.7, 3.0, 10.2, 12.0, "구      분");
  s.CentredMiddle(0.7, 3.0, 12.0, 13.2, "합      계");
  s.CentredMiddle(0.7, 3.0, 13.2, 13.8, "사업자등록");
  s.CentredMiddle(0.7, 3.0, 13.8, 14.4, "번호발행분");
  s.CentredMiddle(0.7, 3.0, 14.5, 15.1, "주민등록번호");
  s.LeftMiddle(0.8, 15.1, 15.7, "발행분");
  s.CentredMiddle(3.0, 4.6, 10.2, 11.1, texts.countHeading);
  s.CentredMiddle(3.0, 4.6, 11.1, 12.0, "   처수");
  s.CentredMiddle(4.6, 6.2, 10.2, 12.0, "(10) 매수");
  AmountHeadings(s, "(11) 공   급   가   액", "(12) 세       액", 10.2, 11.1, 12.0);
  s.Size(10);
  s.CentredMiddle(17.0, 19.5, 10.2, 12.0, "비    고");
  CounterpartyHeader(s, 16.0);
  s.At(0.8, 26.5, texts.formNumber, false);
  s.At(17.5, 26.5, "(22) (      )쪽");
  s.At(0.8, 26.8, "'95.1.25승인", false);
  s.At(17.8, 26.8, "210㎜X297㎜");
  s.At(16.6, 27.1, "인쇄용지(특급) 70g/㎡");

  YearAndPeriod(s, period);

  // The submitter.
  s.Size(12);
  s.LeftMiddle(4.5, 6.6, 7.4, issuer.number);
  s.LeftMiddle(13.5, 6.6, 7.4, issuer.name);
  s.LeftMiddle(4.5, 7.4, 8.2, issuer.representative);
  s.Size(10);
  PrintTextInBoxOn(p, issuer.address, 13.3f, 7.45f, 6.1f, 0.8f, 0);
  // PrintTextInBoxOn takes its box in centimetre floats, and twips are set again afterwards
  // because the Sheet's conversions assume them.
  p.SetScaleMode(print::vbTwips);
  s.Size(12);
  s.LeftMiddle(4.5, 8.2, 9.0, issuer.type);
  s.LeftMiddle(13.5, 8.2, 9.0, issuer.item);

  // Item (7): from the first of the start month to the last day of the end month.
  const QString startText = period.start.toString("yyyy-MM-dd"), endText = period.end.toString("yyyy-MM-dd");
  s.CentredMiddle(3.6, 5.1, 9.0, 9.8, startText.left(4) + "년");
  // The month is the last two characters of yyyy-MM, so it keeps its leading zero.
  s.CentredMiddle(5.4, 6.1, 9.0, 9.8, period.start.toString("yyyy-MM").right(2) + "월");
  // The range always starts on day 01 and ends on the last day of the end month, whatever days
  // were picked.
  s.CentredMiddle(6.5, 7.3, 9.0, 9.8, "01일");
  s.CentredMiddle(8.1, 9.2, 9.0, 9.8, endText.left(4) + "년");
  s.CentredMiddle(9.5, 10.2, 9.0, 9.8, period.end.toString("yyyy-MM").right(2) + "월");
  // The day is zero-padded to two digits, for example 9 becomes "09".
  s.CentredMiddle(10.6, 11.4, 9.0, 9.8, QStringLiteral("%1일").arg(LastDayOfMonth(period.end), 2, 10, QLatin1Char('0')));

  // Item (8): today.
  s.CentredMiddle(15.0, 16.1, 9.0, 9.8, today.toString("yyyy"));
  s.CentredMiddle(16.4, 17.5, 9.0, 9.8, today.toString("MM"));
  s.CentredMiddle(17.7, 18.8, 9.0, 9.8, today.toString("dd"));

  // Items (9) to (12), in the 합계 row and again in the 사업자등록번호발행분 row.
  for (double top : {12.0, 13.2}) {
    const double bottom = top + 1.2;
    s.CentredMiddle(3.0, 4.6, top, bottom, FixedNumber(totals.counterparties, 3));
    s.CentredMiddle(4.6, 6.2, top, bottom, FixedNumber(totals.invoices, 3));
    // The 14 supply places ending at 11.5 span 6.3..11.5, and the 13 tax places ending at 16.7
    // span 11.9..16.7; padding blanks are skipped, so unused places stay empty.
    DigitPlaces(s, FixedNumber(totals.supply, 14), 11.5, top, bottom, false);
    DigitPlaces(s, FixedNumber(totals.tax, 13), 16.7, top, bottom, false);
  }
}

void PrintContinuationPage(Printer& p, const ContinuationTexts& texts, const SummaryPeriod& period,
                           const QString& issuerNumber) {
  Sheet s(p);
  s.HLine(3.0, 0.7, 19.5);
  s.HLine(25.1, 0.7, 19.5);
  s.VLine(0.7, 3.0, 25.1);
  s.VLine(19.5, 3.0, 25.1);
  s.HLine(5.9, 0.7, 19.5);
  s.VLine(3.4, 5.9, 6.7);
  s.VLine(7.6, 5.9, 6.7);
  s.VLine(11.8, 5.9, 25.1);
  s.HLine(6.7, 0.7, 19.5);
  s.HLine(7.5, 2.0, 17.0);
  for (double x : {2.0, 6.2, 17.0}) s.VLine(x, 6.7, 25.1);
  s.VLine(14.4, 6.7, 7.5);
  s.VLine(4.1, 7.5, 9.1);
  // Ten bands of 1.6 cm from 9.1 down to 25.1, each split at its middle as on the first sheet.
  for (int k = 0; k < 10; ++k) {
    const double top = 9.1 + 1.6 * k;
    s.HLine(top, 0.7, 19.5);
    s.HLine(top + 0.8, 2.0, 17.0);
    s.VLine(14.4, top, top + 0.8);
    s.VLine(4.1, top + 0.8, top + 1.6);
  }
  // The digit marks go into the lower half of each band.
  for (int k = 0; k < 10; ++k) DigitMarks(s, 9.9 + 1.6 * k, 10.7 + 1.6 * k, 0.3, 0.2);

  Heading(s, "(별지 제33호서식(2))", 2.5, texts.title, 5.9);
  s.CentredMiddle(7.6, 11.8, 5.9, 6.7, "(1) 사업자등록번호");
  CounterpartyHeader(s, 6.7);
  s.At(0.8, 25.3, texts.footerFirstLine, false);
  s.At(17.5, 25.3, "(22) (      )쪽");
  s.At(1.2, 25.7, "한하여 사용합니다", false);
  s.At(17.8, 25.7, "210㎜X297㎜");
  s.At(0.8, 26.1, texts.formNumber, false);
  s.At(16.6, 26.1, "인쇄용지(특급) 70g/㎡");
  s.At(0.8, 26.5, "'95.1.25승인");

  YearAndPeriod(s, period);
  s.Size(12);
  s.LeftMiddle(12.1, 5.9, 6.7, issuerNumber.trimmed());
}

void PrintCounterpartyRow(Printer& p, double top, int rowNumber, const CounterpartyRow& row) {
  Sheet s(p);
  s.Font(kDataFont, 10);
  const double mid = top + 0.8, bottom = top + 1.6;
  s.CentredMiddle(0.7, 2.0, top, bottom, FixedNumber(rowNumber, 3));
  s.CentredMiddle(2.0, 6.2, top, mid, row.number.trimmed());
  s.LeftMiddle(6.7, top, mid, row.name.trimmed());
  s.CentredMiddle(2.0, 4.1, mid, bottom, FixedNumber(row.invoices, 3));
  s.LeftMiddle(12.0, top, mid, row.type.trimmed());
  s.LeftMiddle(14.5, top, mid, row.item.trimmed());
  const QString supply = FixedNumber(row.supply, 14);
  DigitPlaces(s, supply, 11.5, mid, bottom, true);
  DigitPlaces(s, FixedNumber(row.tax, 13), 16.7, mid, bottom, true);
  // The 공란수 is the number of supply places left empty: 14 minus the digits of the rounded supply,
  // so 1234567 gives 7.
  s.CentredMiddle(4.1, 6.2, mid, bottom, FixedNumber(14 - QString::number(std::llround(row.supply)).size(), 3));
}

SummaryTable ReadSummaryTable(db::Connection& c, bool sales, const QString& where, const QVariantList& params) {
  // Right columns hold the buyer and left columns the supplier, so a sales table groups by buyer
  // and a purchase table by supplier.
  const QString side = sales ? QStringLiteral("right") : QStringLiteral("left");
  // gubun is bound first because `gubun = ?` comes before the caller's where text in the
  // statement.
  QVariantList all{sales ? QStringLiteral("매출") : QStringLiteral("매입")};
  all << params;
  const QString sql =
      QStringLiteral(
          "SELECT %1Number AS bizno, %1Compname AS compname, max(%1Uptae) AS uptae, max(%1Jongmok) AS jongmok, "
          "sum(stotal) AS vtotal, sum(svat) AS vvat, count(eday) AS scnt FROM formain WHERE gubun = ?")
          .arg(side) +
      where + QStringLiteral(" GROUP BY %1Number, %1Compname ORDER BY %1Compname, %1Number").arg(side);
  SummaryTable t;
  // Rows arrive in name and then number order, and each group counts as one counterparty in the
  // totals.
  for (db::Recordset rs = c.Query(sql, all); !rs.IsEOF(); rs.MoveNext()) {
    CounterpartyRow r;
    r.number = rs["bizno"].text();
    r.name = rs["compname"].text();
    r.type = rs["uptae"].text();
    r.item = rs["jongmok"].text();
    r.invoices = rs["scnt"].num();
    r.supply = rs["vtotal"].num();
    r.tax = rs["vvat"].num();
    t.rows << r;
    t.totals.counterparties += 1;
    t.totals.invoices += r.invoices;
    t.totals.supply += r.supply;
    t.totals.tax += r.tax;
  }
  return t;
}

QString SummaryRefusal(const SummaryTable& table) {
  // A field is too wide when FixedNumber returns more characters than its width.
  auto wide = [](double v, int width) { return FixedNumber(v, width).size() > width; };
  bool refused = wide(table.totals.counterparties, 3) || wide(table.totals.invoices, 3) ||
                 wide(table.totals.supply, 14) || wide(table.totals.tax, 13);
  for (const CounterpartyRow& r : table.rows)
    refused = refused || wide(r.invoices, 3) || wide(r.supply, 14) || wide(r.tax, 13);
  if (!refused) return {};
  return QStringLiteral("집계표의 칸보다 긴 매수나 금액이 있어 인쇄할 수 없습니다.\r\n기간이나 조건을 나누어 인쇄하세요.");
}

// Five rows fit on the first sheet, then one sheet per ten: n=5 gives 1, n=6 gives 1+(1+9)/10 = 2,
// n=15 gives 2 and n=16 gives 3.
int SummaryPageCount(int n) { return n <= 0 ? 0 : n <= 5 ? 1 : 1 + (n - 5 + 9) / 10; }

void PrintSummaryTable(Printer& p, bool sales, const SummaryTable& table, const SummaryPeriod& period,
                       const Issuer& issuer, const QDate& today, bool& sheetUsed) {
  double currentLine = 0;
  int page = 0;
  // The run's first sheet uses the current page; every later sheet, including the first of a
  // second table, calls NewPage first.
  auto startSheet = [&] {
    if (sheetUsed) p.NewPage();
    sheetUsed = true;
  };
  for (int n = 1; n <= table.rows.size(); ++n) {
    if (n == 1) {
      page = 1;
      if (PageInPrintRange(page)) {
        startSheet();
        PrintFirstPage(p, sales ? SalesFirstPage() : PurchaseFirstPage(), period, issuer, today, table.totals);
        // 18.4 is the top of the first band under the counterparty header.
        currentLine = 18.4;
      }
    } else if (n > 5 && (n - 5) % 10 == 1) {
      ++page;
      // A page outside the range is still counted, so page numbers match those of a full print.
      if (PageInPrintRange(page)) {
        startSheet();
        PrintContinuationPage(p, sales ? SalesContinuation() : PurchaseContinuation(), period, issuer.number);
        // 9.1 is the top of a continuation sheet's first band.
        currentLine = 9.1;
      }
    }
    // Rows of a skipped page are skipped too, and currentLine is reset only when a page is drawn.
    if (!PageInPrintRange(page)) continue;
    PrintCounterpartyRow(p, currentLine, n, table.rows[n - 1]);
    currentLine += 1.6;
  }
}

}  // namespace ledger
