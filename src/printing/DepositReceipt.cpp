/*
 * Draws the deposit receipt sheet and fills one half of it. PrintDepositReceiptForm sets crop
 * marks on fixed rows, then calls DrawCopy for each copy position. DrawCopy draws the frame at
 * double width, then rules and label groups taken from tables of millimetre offsets from the
 * copy's top-left corner. FillDepositReceipt turns the amounts into digit strings and refuses any
 * that is longer than its columns. It then prints the company's row, the digits, the date, the
 * note and the client into the left and the right copy of the chosen half. Every text goes through
 * PrintAt, because the Printer keeps one current position and font that each print uses.
 */
#include "printing/DepositReceipt.h"

#include <QStringList>
#include <cmath>

#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "printing/modPrint.h"
#include "shell/SharedState.h"

using namespace print;

namespace {

// A copy's width and height in millimetres.
constexpr double kCopyW = 88, kCopyH = 111;
// Top-left corners of the copies: left or right x, upper or lower y on the sheet.
constexpr double kLeftX = 5, kRightX = 102, kUpperY = 15, kLowerY = 138;

// Crop-mark rows: for each mark its horizontal stroke (x1, x2) and its vertical stroke's x.
struct CropMark { double hx1, hx2, vx; };
// These x values are sheet positions, not copy offsets; PrintDepositReceiptForm repeats each mark
// on every crop row.
constexpr CropMark kCropMarks[] = {{0, 4, 0}, {93.5, 101.5, 97.5}, {191.5, 199.5, 195.5}};

struct HRule { double y, x1, x2; };
// Offsets from the copy's corner; an x2 of 88 equals kCopyW, so those rules run to the right
// border.
constexpr HRule kHRules[] = {
    {22, 0, 88},  {30, 8, 88},  {38, 8, 88},   {46, 8, 88},   {54, 0, 88}, {60, 0, 88},    {68, 0, 88},
    {74, 0, 88},  {79, 11.5, 88}, {85.5, 0, 88}, {92, 0, 88}, {98, 0, 88}, {104.5, 0, 88},
};

struct VRule { double x, y1, y2; };
// Each vertical rule spans from y1 to y2 at its own x, relative to the copy's corner.
constexpr VRule kVRules[] = {
    {8, 22, 54},     {23, 22, 54},    {49.5, 30, 38},  {53.5, 30, 38},  {49.5, 46, 54},  {53.5, 46, 74},
    {4, 60, 74},     {7.8, 60, 74},   {11.5, 54, 85.5}, {15.3, 60, 74}, {19.1, 60, 85.5}, {23, 60, 74},
    {26.8, 60, 85.5}, {30.6, 60, 74}, {34.4, 60, 85.5}, {38.1, 60, 74}, {42, 60, 85.5},  {45.9, 60, 74},
    {49.7, 60, 85.5}, {57.3, 60, 85.5}, {61.1, 60, 74}, {65, 60, 85.5}, {68.9, 60, 74},  {72.7, 60, 85.5},
    {76.5, 60, 74},  {80.3, 60, 85.5}, {84.1, 60, 74},  {80.3, 104.5, 111},
};

struct Label { const char* text; double dx, dy; };
// One font, size and weight shared by all the labels of the group; DrawCopy scales the size by
// fontScale.
struct LabelGroup {
  const char* font;
  double size;
  bool bold;
  QList<Label> labels;
};

// The labels every copy carries; the copy label ("공급자용"/"공급받는자용") is placed apart.
const QList<LabelGroup>& LabelGroups() {
  // Built once. The group with no labels only sets the font (9 pt) under which DrawCopy prints the
  // copy label.
  static const QList<LabelGroup> groups = {
      {"바탕체", 20, true, {{"입 금 표", 23, 4}}},
      {"돋움체", 9, false, {}},  // the copy label
      {"돋움체", 12, false,
       {{"공", 2, 24}, {"급", 2, 36}, {"자", 2, 48}, {"작성", 2, 55}, {"금         액", 19, 55},
        {"세     액", 61, 55}, {"합계", 2, 78}}},
      {"돋움체", 10, false,
       {{"십억", 11.8, 74.8}, {"억", 21, 74.8}, {"천", 28.6, 74.8}, {"백", 36.1, 74.8}, {"십", 43.7, 74.8},
        {"만", 51.5, 74.8}, {"천", 59.1, 74.8}, {"백", 66.7, 74.8}, {"십", 74.2, 74.8}, {"일", 82, 74.8}}},
      {"돋움체", 12, false, {{"내용", 2, 86.5}, {"위의 금액을 정히 영수함", 28, 99}}},
      {"돋움체", 11, false, {{"영수자:", 28, 106}, {"인", 81.5, 106}}},
      {"돋움체", 8, false,
       {{"년", 0.9, 63},  {"월", 4.6, 63},  {"일", 8.5, 63},  {"공", 12.2, 61}, {"란", 12.2, 64.5},
        {"십", 16, 61},   {"억", 16, 64.5}, {"억", 19.7, 63}, {"천", 23.7, 63}, {"백", 27.5, 63},
        {"십", 31.2, 63}, {"만", 35, 63},   {"천", 38.8, 63}, {"백", 42.7, 63}, {"십", 46.5, 63},
        {"일", 50.5, 63}, {"억", 54.3, 63}, {"천", 58, 63},   {"백", 61.9, 63}, {"십", 65.8, 63},
        {"만", 69.5, 63}, {"천", 73.5, 63}, {"백", 77.1, 63}, {"십", 81, 63},   {"일", 84.9, 63}}},
      {"돋움체", 9, false,
       {{"등록번호", 9, 24.6}, {"상    호", 9, 32.2}, {"사 업 장", 9, 38.8}, {"소 재 지", 9, 42.3},
        {"업    태", 9, 48}, {"성", 50, 30.8}, {"명", 50, 34.3}, {"인", 82, 32.55}, {"종", 50, 47},
        {"목", 50, 50.5}, {"No.", 1, 3.5}, {"귀하", 63, 16}}},
  };
  return groups;
}

// dx of the k-th character from the right (k = 1 the 일 column).
constexpr double kSupplyDx[] = {50.5, 46.5, 42.7, 38.8, 35, 31.2, 27.5, 23.7, 19.7, 16};
// Each entry is the x of the matching 8 pt column label in the copy's table, 일 first; tax has nine
// columns.
constexpr double kTaxDx[] = {84.9, 81, 77.1, 73.5, 69.5, 65.8, 61.9, 58, 54.3};
// The x values of the 10 pt 일 to 십억 labels of the total row, right to left.
constexpr double kTotalDx[] = {82, 74.2, 66.7, 59.1, 51.5, 43.7, 36.1, 28.6, 21, 11.8};
// Each count is the length of its array, and PlaceDigits never reads past it.
constexpr int kSupplyColumns = 10, kTaxColumns = 9, kTotalColumns = 10;

// Position is set before every print because the Printer's current X and Y are shared state left
// wherever the last print ended.
void PrintAt(Printer& s, double x, double y, const QString& text) {
  s.SetCurrentX(x);
  s.SetCurrentY(y);
  s.Print(text);
}

void DrawCopy(Printer& s, double X, double Y, bool rightCopy, float fontScale, int lineWidth) {
  s.SetDrawStyle(vbSolid);
  // The frame and the short rule under the title are drawn at twice the line width; everything
  // after uses the plain width.
  s.SetDrawWidth(2 * lineWidth);
  s.Line(X, Y, X + kCopyW, Y);
  s.Line(X + kCopyW, Y, X + kCopyW, Y + kCopyH);
  s.Line(X + kCopyW, Y + kCopyH, X, Y + kCopyH);
  s.Line(X, Y + kCopyH, X, Y);
  s.Line(X + 15, Y + 13, X + 61, Y + 13);
  s.SetDrawWidth(lineWidth);
  for (const HRule& r : kHRules) s.Line(X + r.x1, Y + r.y, X + r.x2, Y + r.y);
  for (const VRule& r : kVRules) s.Line(X + r.x, Y + r.y1, X + r.x, Y + r.y2);
  for (const LabelGroup& g : LabelGroups()) {
    s.SetFontName(QString::fromUtf8(g.font));
    s.SetFontSize(g.size * fontScale);
    s.SetFontBold(g.bold);
    // The label-less group is where the copy label goes, so it prints in that group's font.
    if (g.labels.isEmpty()) {
      if (rightCopy) PrintAt(s, X + 64, Y + 3, QStringLiteral("공급받는자용"));
      else PrintAt(s, X + 71, Y + 3, QStringLiteral("공급자용"));
    }
    for (const Label& l : g.labels) PrintAt(s, X + l.dx, Y + l.dy, QString::fromUtf8(l.text));
  }
}

// The characters of a number into their columns, the last character in the rightmost column.
void PlaceDigits(Printer& s, const QString& digits, const double* columns, int count, double X, double y) {
  // With digits "12345" and 10 columns, k = 1 puts "5" at columns[0] (일) and k = 5 puts "1" at
  // columns[4]. A minus sign is a character and takes a column; characters beyond count are
  // dropped, which FillDepositReceipt prevents.
  const int n = static_cast<int>(digits.size());
  for (int k = 1; k <= n && k <= count; ++k) PrintAt(s, X + columns[k - 1], y, digits.mid(n - k, 1));
}

}  // namespace

QString AmountDigits(double amount) {
  // Whole values under 1e15 print as plain integers (1500000.0 gives "1500000"); the bound keeps
  // the qint64 cast in range.
  if (std::isfinite(amount) && amount == std::floor(amount) && std::fabs(amount) < 1e15)
    return QString::number(static_cast<qint64>(amount));
  // Fractional or very large values print with up to 15 significant digits, such as "12.5", and
  // those characters fill columns like digits.
  return QString::number(amount, 'g', 15);
}

void PrintDepositReceiptForm(Printer& s, float fontScale, int16_t lineWidth, bool upperHalfOnly) {
  s.SetDrawStyle(vbSolid);
  s.SetDrawWidth(lineWidth);
  // The crop rows sit at the top, the middle and the bottom; upperHalfOnly drops the bottom one.
  QList<double> rows = {9, 132};
  if (!upperHalfOnly) rows.append(255);
  for (double y : rows) {
    for (const CropMark& m : kCropMarks) {
      s.Line(m.hx1, y, m.hx2, y);
      // The vertical stroke reaches 4 mm above and below its row.
      s.Line(m.vx, y - 4, m.vx, y + 4);
    }
  }
  DrawCopy(s, kLeftX, kUpperY, false, fontScale, lineWidth);
  if (!upperHalfOnly) DrawCopy(s, kLeftX, kLowerY, false, fontScale, lineWidth);
  DrawCopy(s, kRightX, kUpperY, true, fontScale, lineWidth);
  if (!upperHalfOnly) DrawCopy(s, kRightX, kLowerY, true, fontScale, lineWidth);
}

bool FillDepositReceipt(Printer& s, int16_t position, const QString& clientName, const QString& dateText,
                        double supplyAmount, double taxAmount, const QString& note) {
  const double total = supplyAmount + taxAmount;
  const QString supply = AmountDigits(supplyAmount), tax = AmountDigits(taxAmount), sum = AmountDigits(total);
  // The check runs before anything is drawn, so a refused receipt leaves the page as it was.
  if (supply.size() > kSupplyColumns || tax.size() > kTaxColumns || sum.size() > kTotalColumns) {
    // The columns would drop the leading digits and print a smaller amount than was received.
    ui::MsgBox(QStringLiteral("금액이 입금표의 금액 칸보다 커서 인쇄할 수 없습니다.") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("공급가액: ") + text::FormatThousands(supplyAmount) + QStringLiteral("\r\n") +
                   QStringLiteral("세액: ") + text::FormatThousands(taxAmount),
               ui::vbExclamation);
    return false;
  }
  s.SetFontName(QStringLiteral("돋움체"));
  s.SetFontSize(9);
  s.SetFontBold(false);
  // Any position other than 1 fills the lower half.
  const double Y = position == 1 ? kUpperY : kLowerY;
  for (double X : {kLeftX, kRightX}) {
    // The company's row is queried again for each copy. When there is no row, its fields stay
    // blank and the rest of the copy still prints.
    gSql = QStringLiteral("select * from 주선사정보 where 기본사용자=1");
    db::Recordset rs;
    if (gCompanyDb) rs = gCompanyDb->Query(gSql);
    if (!rs.IsEOF()) {
      PrintAt(s, X + 24, Y + 24.6, rs["사업자번호"].text());
      DrawTextFit(s, rs["사용자상호"].text(), X + 24, Y + 30, 26.5, 8, 0);
      DrawTextFit(s, rs["주소1"].text() + QStringLiteral(" ") + rs["주소2"].text(), X + 24, Y + 38, 62, 8, 0);
      DrawTextFit(s, rs["업태"].text(), X + 24, Y + 46, 26.5, 8, 0);
      PrintAt(s, X + 54.5, Y + 32.55, rs["대표자명"].text());
      DrawTextFit(s, rs["종목"].text(), X + 54.5, Y + 46, 34.5, 8, 0);
    }
    rs.Close();
    // The 공란 column gets the count of empty leading columns: a supply of "12345" prints 10 - 5 =
    // 5.
    PrintAt(s, X + 12.2, Y + 69.5, QString::number(kSupplyColumns - supply.size()));
    PlaceDigits(s, supply, kSupplyDx, kSupplyColumns, X, Y + 69.5);
    PlaceDigits(s, tax, kTaxDx, kTaxColumns, X, Y + 69.5);
    PlaceDigits(s, sum, kTotalDx, kTotalColumns, X, Y + 81.2);
    DrawTextFit(s, note, X + 2, Y + 92, 86, 6, 0);
    // Characters 0–1, 2–3 and 4–5 of the date go under the 년, 월 and 일 columns; a shorter date
    // leaves the later columns empty.
    PrintAt(s, X + 0.5, Y + 69.5, dateText.mid(0, 2));
    PrintAt(s, X + 4.2, Y + 69.5, dateText.mid(2, 2));
    PrintAt(s, X + 8.1, Y + 69.5, dateText.mid(4, 2));
    DrawTextFit(s, clientName, X, Y + 14.3, 62, 6.5, 2);
  }
  return true;
}
