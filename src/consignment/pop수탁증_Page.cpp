// The printed consignment receipt: one landscape page holding the legal form twice, a left copy and a
// right copy 143 mm further right, parted by a dotted cutting line.
#include "consignment/pop수탁증.h"
#include "platform/print/Printer.h"
#include "printing/modPrint.h"

namespace {

using print::Printer;

// n blanks, spacing the printed captions like the legal form.
QString B(int n) { return QString(n, QLatin1Char(' ')); }

// Labels and values of the right copy are those of the left moved 143 mm; the ruling uses its own
// right-copy coordinates instead.
constexpr double kCopyShift = 143.0;

// Horizontal lines: y, then x from-to of the left copy and of the right copy.
constexpr double kRows[][5] = {
    {11.0, 7.0, 138.2, 150.0, 281.0},   {25.7, 7.0, 138.2, 150.0, 281.0},  {36.5, 13.5, 138.2, 156.5, 281.0},
    {43.8, 7.0, 138.2, 150.0, 281.0},   {54.4, 13.5, 138.2, 156.5, 281.0}, {61.9, 7.0, 138.2, 150.0, 281.0},
    {69.0, 7.0, 138.2, 150.0, 281.0},   {76.5, 7.0, 138.2, 150.0, 281.0},  {87.1, 13.5, 138.2, 156.5, 281.0},
    {94.4, 7.0, 138.2, 150.0, 281.0},   {102.0, 13.5, 138.2, 156.5, 281.0}, {109.1, 13.5, 138.2, 156.5, 281.0},
    {116.7, 97.9, 138.2, 240.8, 281.0}, {124.0, 7.0, 138.2, 150.0, 281.0}, {178.9, 7.0, 138.2, 150.0, 281.0},
};

// Vertical lines: x of the left copy, x of the right copy (its own ruling, not an exact shift), and the
// y spans they cover.
struct Column {
  // One vertical rule: its x on each copy, and the y ranges it covers, drawn as separate segments.
  double left, right;
  QList<QPair<double, double>> spans;
};
// Built once on first use. The rule at 13.5 skips 61.9 to 76.5, where the freight and departure
// rows run the full width from 7.0.
const QList<Column>& Columns() {
  static const QList<Column> columns = {
      {7.0, 150.0, {{11.0, 178.9}}},
      {138.2, 281.0, {{11.0, 178.9}}},
      {13.5, 156.5, {{25.7, 61.9}, {76.5, 124.0}}},
      {50.0, 193.1, {{25.7, 124.0}}},
      {80.2, 223.8, {{25.7, 36.5}, {43.8, 54.4}, {61.9, 87.1}, {94.4, 124.0}}},
      {109.0, 252.0, {{25.7, 36.5}, {43.8, 54.4}, {61.9, 87.1}, {94.4, 124.0}}},
      {97.9, 240.8, {{109.1, 124.0}}},
  };
  return columns;
}

// The four text styles; SetFont maps each to a face, a size and a weight.
enum class Font { Note, Title, Label, Sentence };

struct PageLabel {
  PageLabel(const QString& t, double x0, double y0, Font f = Font::Label, const QString& s = {})
      : text(t), x(x0), y(y0), font(f), seal(s) {}
  QString text;
  double x, y;
  Font font;
  QString seal;  // a circled number drawn before the text
};

const QList<PageLabel>& PageLabels() {
  // The list is built once, by a lambda run on the first call.
  static const QList<PageLabel> labels = [] {
    const QString name = "(법인명 및 대표자성명)";
    const QString address = "영  업  장   주   소";
    const QString number = "사업자 등록번호 ";
    const QString resident = "  (주민등록번호)";
    QList<PageLabel> l = {
        {"[별지 제29호서식]", 7.0, 7.0, Font::Note},
        {"33331-40511일" + B(65) + "210㎜×297㎜", 7.0, 181.0, Font::Note},
        {"97.12.30 승인" + B(60) + "(신문용지 54g/㎡)", 7.0, 183.5, Font::Note},
        {"화물운송위ㆍ수탁증", 50.0, 16.5, Font::Title},
    };
    auto column = [&l](const QStringList& letters, const QList<double>& ys) {
      // Vertical captions, one letter per label at x 8.8; ys is indexed with each letter, so both
      // lists must be the same length.
      for (int i = 0; i < letters.size(); ++i) l.append({letters[i], 8.8, ys[i]});
    };
    column({"위", "탁", "자"}, {30.0, 34.0, 38.0});
    column({"수", "탁", "자"}, {48.0, 52.0, 56.0});
    column({"화", "주"}, {81.0, 88.0});
    column({"화", "물", "의", "내", "역"}, {98.5, 103.0, 108.0, 112.5, 117.0});
    // Most circled numbers are written into the text. The four labels with a seal get their number
    // drawn as a separate mark instead.
    l += QList<PageLabel>{
        {"①성" + B(16) + "명", 15.5, 28.0},
        {name, 15.5, 31.0},
        {"③" + address, 15.5, 39.0},
        {"④성" + B(16) + "명", 15.5, 46.5},
        {name, 15.5, 49.5},
        {"⑥" + address, 15.5, 57.0},
        {"⑦운" + B(21) + "임", 9.0, 64.0},
        {"⑨출" + B(9) + "발" + B(10) + "지", 9.0, 71.5},
        {"⑪성" + B(16) + "명", 15.5, 78.8},
        {name, 15.5, 81.8},
        {"⑬" + address, 15.5, 89.5},
        {"⑭종" + B(16) + "류", 15.5, 96.5},
        {"무" + B(16) + "게", 15.5, 104.5, Font::Label, "16"},
        {"부" + B(16) + "피", 15.5, 115.0, Font::Label, "18"},
        {"②" + number, 82.5, 28.0},
        {resident, 82.5, 31.0},
        {"⑤" + number, 82.5, 46.5},
        {resident, 82.5, 49.5},
        {"⑧부 가 가 치 세 ", 82.5, 64.0},
        {"⑩도" + B(4) + "착" + B(4) + "지", 82.5, 71.5},
        {"⑫" + number, 82.5, 78.8},
        {resident, 82.5, 81.8},
        {"⑮화물 도착 일시", 82.5, 96.5},
        {"화 물 수 령 인", 82.5, 104.5, Font::Label, "17"},
        {"운임지급", 82.5, 115.0, Font::Label, "19"},
        {"선불", 100.0, 111.5},
        {"후불", 100.0, 119.0},
        {"화물자동차운수사업법 제23조 제3항 및 동법시행규칙 제39조의 규정에 의하여", 15.5, 129.0, Font::Sentence},
        {"화물운송위ㆍ수탁증을 교부합니다.", 15.5, 135.2, Font::Sentence},
        {"년" + B(9) + "월" + B(9) + "일", 49.5, 147.0},
        {"위" + B(6) + "탁" + B(6) + "자" + B(19) + "(서명 또는 날인)", 50.5, 158.5},
        {"(화물운송주선업자)", 50.5, 163.0},
        {"수" + B(6) + "탁" + B(6) + "자" + B(19) + "(서명 또는 날인)", 50.5, 167.0},
        {"(화물 운송 사업자)", 50.5, 171.0},
    };
    return l;
  }();
  return labels;
}

void SetFont(Printer& p, Font f) {
  // Note prints in 돋움체 at 8 pt, Title in bold 바탕체 at 14 pt, Sentence at 9 pt and Label at 8 pt.
  p.SetFontName(f == Font::Note ? "돋움체" : "바탕체");
  p.SetFontSize(f == Font::Title ? 14 : f == Font::Sentence ? 9 : 8);
  p.SetFontBold(f == Font::Title);
}

void PrintAt(Printer& p, const QString& text, double x, double y) {
  // Setting the scale on every call keeps positions in millimetres, whatever the previous drawing
  // left behind.
  p.SetScaleMode(print::vbMillimeters);
  p.SetCurrentX(x);
  p.SetCurrentY(y);
  p.Print(text);
}

}  // namespace

void pop수탁증::수탁증폼인쇄(Printer& p) const {
  p.SetScaleMode(print::vbMillimeters);
  p.SetOrientation(print::vbPRORLandscape);
  // The ruling uses a 6-pixel solid pen; the cutting line below switches to a 1-pixel dotted one.
  p.SetDrawWidth(6);
  p.SetDrawStyle(print::vbSolid);
  for (const auto& r : kRows) {
    // Each row is drawn on both copies, e.g. y 36.5 from 13.5 to 138.2 on the left and from 156.5
    // to 281.0 on the right.
    p.Line(r[1], r[0], r[2], r[0]);
    p.Line(r[3], r[0], r[4], r[0]);
  }
  for (const Column& c : Columns())
    for (const auto& [y1, y2] : c.spans) {
      p.Line(c.left, y1, c.left, y2);
      p.Line(c.right, y1, c.right, y2);
    }
  p.SetDrawWidth(1);
  p.SetDrawStyle(print::vbDot);
  // The cutting line runs at 144.2, between the left copy's edge at 138.2 and the right copy's at
  // 150.0, from near the top to near the bottom of the page.
  p.Line(144.2, 4.0, 144.2, 194.9);
  // A wider pen draws solid whatever the style: the circled numbers come out solid.
  p.SetDrawStyle(print::vbSolid);
  // One pass per copy: "⑦운 임" prints at x 9.0 on the left and at 152.0 on the right.
  for (double d : {0.0, kCopyShift}) {
    for (const PageLabel& l : PageLabels()) {
      SetFont(p, l.font);
      if (l.seal.isEmpty()) {
        PrintAt(p, l.text, l.x + d, l.y);
        continue;
      }
      // The position is set explicitly before the mark, and the text then follows from where
      // PrintSealMarkOn leaves it.
      p.SetScaleMode(print::vbMillimeters);
      p.SetCurrentX(l.x + d);
      p.SetCurrentY(l.y);
      PrintSealMarkOn(p, l.seal);  // leaves the position right after the circle, in millimetres
      p.Print(l.text);
    }
  }
}

void pop수탁증::PrintReceiptValues(Printer& p, const QString& issueDate, const Representatives& reps) const {
  struct Value {
    int col, row;
    double x, y;
  };
  // Column 3 values sit at x 50.5, right of the left-hand labels; column 6 values sit at 112.5,
  // right of the labels at 82.5.
  static constexpr Value kValues[] = {
      {3, 3, 50.5, 30.0},  {3, 4, 50.5, 39.0},   {3, 5, 50.5, 48.5},   {3, 6, 50.5, 57.0},  {3, 7, 50.5, 64.0},
      {3, 8, 50.5, 71.5},  {3, 9, 50.5, 80.8},   {3, 10, 50.5, 89.5},  {3, 11, 50.5, 96.5}, {3, 12, 50.5, 104.5},
      {3, 13, 50.5, 115.0}, {6, 3, 112.5, 30.0}, {6, 5, 112.5, 48.5},  {6, 7, 112.5, 64.0}, {6, 8, 112.5, 71.5},
      {6, 9, 112.5, 79.8}, {6, 11, 112.5, 96.5}, {6, 12, 112.5, 104.5},
  };
  // An empty issueDate splits into one part, so the date block below is skipped.
  const QStringList date = issueDate.split('-');
  for (double d : {0.0, kCopyShift}) {
    SetFont(p, Font::Label);
    auto put = [&](const QString& text, double x, double y) {
      // Empty values draw nothing at all.
      if (!text.isEmpty()) PrintAt(p, text, x + d, y);
    };
    for (const Value& v : kValues) put(Cell(v.col, v.row), v.x, v.y);
    // The circles print at x 117, on the lines of the "선불" and "후불" labels (111.5 and 119.0).
    if (Cell(6, 13) == "1") put("○", 117.0, 111.5);
    if (Cell(6, 14) == "1") put("○", 117.0, 119.0);
    if (date.size() == 3) {
      put(date[0], 43.5, 147.0);
      put(date[1], 60.5, 147.0);
      put(date[2], 75.5, 147.0);
    }
    // Signature block: the consignor's name (3, 3) and the issuer's representative, then the
    // carrier's name (3, 5) and its representative.
    put(Cell(3, 3), 77.5, 158.5);
    put(reps.issuer, 77.5, 163.0);
    put(Cell(3, 5), 77.5, 167.0);
    put(reps.carrier, 77.5, 171.0);
  }
}
