// The deposit receipt on a recording printer: the blank sheet's marks, rules and labels, and the fill's
// supplier block, digits, date, note and client name, in both copies of either half; amounts that do
// not fit their columns; and a PDF of a whole sheet.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>

#include "platform/print/Printer.h"
#include "printing/DepositReceipt.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/PdfSheet.h"
#include "support/PrintedTexts.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

using namespace print;
using testing_support::TestEngine;

namespace {

constexpr double kEps = 1e-6;

struct Expected { QString text; double dx, dy; };

// The copies' origins: upper-left, upper-right, lower-left, lower-right.
const QList<QPointF> kUpper = {{5, 15}, {102, 15}};
const QList<QPointF> kLower = {{5, 138}, {102, 138}};

QList<Call> Texts(const Printer& p) {
  QList<Call> out;
  for (const Call& c : p.Calls())
    if (c.kind == Call::Text) out.append(c);
  return out;
}
QList<Call> Lines(const Printer& p) {
  QList<Call> out;
  for (const Call& c : p.Calls())
    if (c.kind == Call::Line) out.append(c);
  return out;
}
QList<Call> Boxes(const Printer& p) {
  QList<Call> out;
  for (const Call& c : p.Calls())
    if (c.kind == Call::BoxText) out.append(c);
  return out;
}

// The texts printed at (x, y) in millimetres.
QStringList TextsAt(const Printer& p, double x, double y) {
  QStringList out;
  for (const Call& c : Texts(p))
    if (std::fabs(c.xMm() - x) < kEps && std::fabs(c.yMm() - y) < kEps) out << c.text;
  return out;
}

// Converts millimetres to device units at 600 per inch, the figure passed to Printer::Recording in
// this file. For example, 24 mm gives 24 / 25.4 * 600 = 566.9, which rounds to 567.
int Px(double mm) { return static_cast<int>(std::lround(mm / 25.4 * 600)); }

// Where the labels of one copy go, group by group: font, size, bold and texts.
struct Group { QString font; double size; bool bold; QList<Expected> labels; };
QList<Group> LabelTable(bool rightCopy) {
  return {
      {"바탕체", 20, true, {{"입 금 표", 23, 4}}},
      {"돋움체", 9, false, {rightCopy ? Expected{"공급받는자용", 64, 3} : Expected{"공급자용", 71, 3}}},
      {"돋움체", 12, false,
       {{"공", 2, 24}, {"급", 2, 36}, {"자", 2, 48}, {"작성", 2, 55}, {"금         액", 19, 55},
        {"세     액", 61, 55}, {"합계", 2, 78}, {"내용", 2, 86.5}, {"위의 금액을 정히 영수함", 28, 99}}},
      {"돋움체", 10, false,
       {{"십억", 11.8, 74.8}, {"억", 21, 74.8}, {"천", 28.6, 74.8}, {"백", 36.1, 74.8}, {"십", 43.7, 74.8},
        {"만", 51.5, 74.8}, {"천", 59.1, 74.8}, {"백", 66.7, 74.8}, {"십", 74.2, 74.8}, {"일", 82, 74.8}}},
      {"돋움체", 11, false, {{"영수자:", 28, 106}, {"인", 81.5, 106}}},
      {"돋움체", 8, false,
       {{"년", 0.9, 63}, {"월", 4.6, 63}, {"일", 8.5, 63}, {"공", 12.2, 61}, {"란", 12.2, 64.5},
        {"십", 16, 61}, {"억", 16, 64.5}, {"억", 19.7, 63}, {"천", 23.7, 63}, {"백", 27.5, 63},
        {"십", 31.2, 63}, {"만", 35, 63}, {"천", 38.8, 63}, {"백", 42.7, 63}, {"십", 46.5, 63},
        {"일", 50.5, 63}, {"억", 54.3, 63}, {"천", 58, 63}, {"백", 61.9, 63}, {"십", 65.8, 63},
        {"만", 69.5, 63}, {"천", 73.5, 63}, {"백", 77.1, 63}, {"십", 81, 63}, {"일", 84.9, 63}}},
      {"돋움체", 9, false,
       {{"등록번호", 9, 24.6}, {"상    호", 9, 32.2}, {"사 업 장", 9, 38.8}, {"소 재 지", 9, 42.3},
        {"업    태", 9, 48}, {"성", 50, 30.8}, {"명", 50, 34.3}, {"인", 82, 32.55}, {"종", 50, 47},
        {"목", 50, 50.5}, {"No.", 1, 3.5}, {"귀하", 63, 16}}},
  };
}

// Horizontal rules (y, x1, x2) and vertical rules (x, y1, y2) of a copy.
const double kH[][3] = {{22, 0, 88},   {30, 8, 88},  {38, 8, 88},  {46, 8, 88},     {54, 0, 88},
                        {60, 0, 88},   {68, 0, 88},  {74, 0, 88},  {79, 11.5, 88},  {85.5, 0, 88},
                        {92, 0, 88},   {98, 0, 88},  {104.5, 0, 88}};
// With the 13 rules of kH, the four border lines and the rule under the title, these 28 vertical
// rules make the 46 lines each copy draws.
const double kV[][3] = {{8, 22, 54},      {23, 22, 54},     {49.5, 30, 38},   {53.5, 30, 38},  {49.5, 46, 54},
                        {53.5, 46, 74},   {4, 60, 74},      {7.8, 60, 74},    {11.5, 54, 85.5}, {15.3, 60, 74},
                        {19.1, 60, 85.5}, {23, 60, 74},     {26.8, 60, 85.5}, {30.6, 60, 74},  {34.4, 60, 85.5},
                        {38.1, 60, 74},   {42, 60, 85.5},   {45.9, 60, 74},   {49.7, 60, 85.5}, {57.3, 60, 85.5},
                        {61.1, 60, 74},   {65, 60, 85.5},   {68.9, 60, 74},   {72.7, 60, 85.5}, {76.5, 60, 74},
                        {80.3, 60, 85.5}, {84.1, 60, 74},   {80.3, 104.5, 111}};

// Matches endpoints in the given order and the exact pen width, so a line drawn in the reverse
// direction or with width 8 instead of 4 does not count.
bool HasLine(const QList<Call>& lines, double x1, double y1, double x2, double y2, int width) {
  for (const Call& c : lines)
    if (std::fabs(c.xMm() - x1) < kEps && std::fabs(c.yMm() - y1) < kEps && std::fabs(c.x2Mm() - x2) < kEps &&
        std::fabs(c.y2Mm() - y2) < kEps && c.drawWidth == width)
      return true;
  return false;
}

void ExpectCopyDrawn(const Printer& p, QPointF o, bool rightCopy, double fontScale) {
  const auto lines = Lines(p);
  const double X = o.x(), Y = o.y();
  // The border is 88 by 111 mm, drawn with width 8 clockwise from the copy's top-left corner. The
  // rule under the title also uses width 8, while every inner rule uses 4.
  EXPECT_TRUE(HasLine(lines, X, Y, X + 88, Y, 8));
  EXPECT_TRUE(HasLine(lines, X + 88, Y, X + 88, Y + 111, 8));
  EXPECT_TRUE(HasLine(lines, X + 88, Y + 111, X, Y + 111, 8));
  EXPECT_TRUE(HasLine(lines, X, Y + 111, X, Y, 8));
  EXPECT_TRUE(HasLine(lines, X + 15, Y + 13, X + 61, Y + 13, 8));
  for (const auto& h : kH) EXPECT_TRUE(HasLine(lines, X + h[1], Y + h[0], X + h[2], Y + h[0], 4)) << "y " << h[0];
  for (const auto& v : kV) EXPECT_TRUE(HasLine(lines, X + v[0], Y + v[1], X + v[0], Y + v[2], 4)) << "x " << v[0];

  for (const Group& g : LabelTable(rightCopy)) {
    for (const Expected& e : g.labels) {
      bool found = false;
      // The scan goes on after a match, so every text with this content at this spot has its font
      // checked, not only the first.
      for (const Call& c : Texts(p)) {
        if (c.text == e.text && std::fabs(c.xMm() - (X + e.dx)) < kEps && std::fabs(c.yMm() - (Y + e.dy)) < kEps) {
          found = true;
          EXPECT_EQ(c.fontName, g.font) << e.text.toStdString();
          // Sizes are multiplied by the scale given to PrintDepositReceiptForm, so the 20-point
          // title is expected at 40 when the scale is 2.0. Positions are not scaled.
          EXPECT_DOUBLE_EQ(c.fontSize, g.size * fontScale) << e.text.toStdString();
          EXPECT_EQ(c.fontBold, g.bold) << e.text.toStdString();
        }
      }
      EXPECT_TRUE(found) << e.text.toStdString() << " at " << e.dx << "," << e.dy << " of copy " << X << "," << Y;
    }
  }
}

}  // namespace

TEST(DepositReceiptForm, AFullSheetHasNineCropMarksAndFourCopiesOfFortySixLines) {
  auto p = Printer::Recording(600);
  p->SetScaleMode(vbMillimeters);
  PrintDepositReceiptForm(*p, 1.0f, 4, false);
  const auto lines = Lines(*p);
  // There are 18 crop-mark lines, six at each of the heights 9, 132 and 255, plus 46 lines for
  // each copy.
  ASSERT_EQ(lines.size(), 18 + 4 * 46);
  // At each height, one mark sits at the left edge (a 4 mm stub and an 8 mm upright), one between
  // the copies at x 97.5 and one at x 195.5.
  for (double y : {9.0, 132.0, 255.0}) {
    EXPECT_TRUE(HasLine(lines, 0, y, 4, y, 4));
    EXPECT_TRUE(HasLine(lines, 0, y - 4, 0, y + 4, 4));
    EXPECT_TRUE(HasLine(lines, 93.5, y, 101.5, y, 4));
    EXPECT_TRUE(HasLine(lines, 97.5, y - 4, 97.5, y + 4, 4));
    EXPECT_TRUE(HasLine(lines, 191.5, y, 199.5, y, 4));
    EXPECT_TRUE(HasLine(lines, 195.5, y - 4, 195.5, y + 4, 4));
  }
  // Right copies are told apart by their origin: x 102 is over 50, and x 5 is not.
  for (QPointF o : kUpper + kLower) ExpectCopyDrawn(*p, o, o.x() > 50, 1.0);
  // The copies differ only in their label: every copy carries 1 + 1 + 9 + 10 + 2 + 25 + 12 texts.
  EXPECT_EQ(Texts(*p).size(), 4 * 60);
  // Each copy carries only its own label. The left upper copy has nothing at the right copy's
  // label spot, and the right lower copy has nothing at the left copy's label spot.
  EXPECT_TRUE(TextsAt(*p, 5 + 64, 15 + 3).isEmpty());
  EXPECT_TRUE(TextsAt(*p, 102 + 71, 138 + 3).isEmpty());
}

TEST(DepositReceiptForm, TheUpperHalfAloneLeavesTheLowerHalfEmptyAndTheScaleEnlargesOnlyTheLabels) {
  auto p = Printer::Recording(600);
  p->SetScaleMode(vbMillimeters);
  PrintDepositReceiptForm(*p, 2.0f, 4, true);
  // Only the marks at heights 9 and 132 are drawn, giving 12 lines, plus the two upper copies.
  EXPECT_EQ(Lines(*p).size(), 12 + 2 * 46);
  // The lowest thing drawn is the bottom of the middle marks at 132 + 4 = 136 mm. The lower copies
  // would start at 138.
  for (const Call& c : p->Calls()) EXPECT_LE(c.yMm(), 136 + kEps) << c.text.toStdString();
  for (QPointF o : kUpper) ExpectCopyDrawn(*p, o, o.x() > 50, 2.0);
  // At scale 2.0 the title keeps its spot; only its size changes, as checked above.
  EXPECT_EQ(TextsAt(*p, 5 + 23, 15 + 4), QStringList{QStringLiteral("입 금 표")});
}

class DepositReceiptFill : public testing::TestWithParam<TestEngine> {
 protected:
  // The PostgreSQL run is skipped unless a server is available. Each test gets a fresh company
  // database with its catalog, held in the global gCompanyDb that AddCompany writes through.
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "VEROTAN_TEST_PG is not set";
    dbs = std::make_unique<testing_support::TestDatabases>(GetParam());
    gCompanyDb = db::Connection::Open(dbs->Create(QStringLiteral("company")));
    CreateCatalog(*gCompanyDb, QStringLiteral("company"));
    p = Printer::Recording(600);
    p->SetScaleMode(vbMillimeters);
  }
  // gCompanyDb is a global that would outlive the fixture's databases, so it is dropped here. dbs
  // and p go with the fixture.
  void TearDown() override { gCompanyDb.reset(); }

  // isDefault goes into 기본사용자. A null address2 stores no second address line.
  void AddCompany(int isDefault, const QString& name, const QVariant& address2 = QStringLiteral("4층")) {
    gCompanyDb->Execute(QStringLiteral("INSERT INTO 주선사정보 (사용자상호, 사업자번호, 대표자명, 주소1, 주소2, 업태, 종목, 기본사용자) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {name, QStringLiteral("123-45-67890"), QStringLiteral("김대표"),
                         QStringLiteral("서울 강남구 테헤란로 1"), address2, QStringLiteral("운수업"),
                         QStringLiteral("화물주선"), isDefault});
  }

  std::unique_ptr<testing_support::TestDatabases> dbs;
  std::unique_ptr<Printer> p;
};

TEST_P(DepositReceiptFill, FillsTheSupplierBlockAndTheAmountsDigitByDigitInBothCopies) {
  AddCompany(0, QStringLiteral("다른상호"));
  AddCompany(1, QStringLiteral("베로탄물류"));
  // The screens split a received 1,100,000 won as supply (received / 1.1 + 0.5, cut) and tax.
  const double received = 1100000;
  // Adding 0.5 before floor turns a quotient a hair under 1000000 into 1000000. The tax is the
  // rest, 100000.
  const double supply = std::floor(received / 1.1 + 0.5), tax = received - supply;
  ASSERT_EQ(supply, 1000000);
  ASSERT_EQ(tax, 100000);
  ASSERT_TRUE(FillDepositReceipt(*p, 1, QStringLiteral("한빛상사"), QStringLiteral("240315"), supply, tax,
                                 QStringLiteral("3월 운송료")));
  // Only the row marked as default is queried, so "다른상호" never reaches the sheet.
  EXPECT_EQ(gSql, QStringLiteral("select * from 주선사정보 where 기본사용자=1"));
  // Every text of the fill uses one font: 돋움체 at 9 points, not bold.
  for (const Call& c : Texts(*p)) {
    EXPECT_EQ(c.fontName, QStringLiteral("돋움체"));
    EXPECT_DOUBLE_EQ(c.fontSize, 9);
    EXPECT_FALSE(c.fontBold);
  }
  for (QPointF o : kUpper) {
    const double X = o.x(), Y = o.y();
    EXPECT_EQ(TextsAt(*p, X + 24, Y + 24.6), QStringList{"123-45-67890"});
    EXPECT_EQ(TextsAt(*p, X + 54.5, Y + 32.55), QStringList{"김대표"});
    // The supply has ten columns, 십억 to 일, and 1000000 fills seven of them, so the count of empty
    // ones, 3, goes in the 공란 column.
    EXPECT_EQ(TextsAt(*p, X + 12.2, Y + 69.5), QStringList{"3"});  // blank columns
    // Supply 1000000: 백만 to 일; tax 100000: 십만 to 일; total 1100000 in the wide columns.
    const QList<Expected> digits = {
        {"1", 27.5, 69.5}, {"0", 31.2, 69.5}, {"0", 35, 69.5},   {"0", 38.8, 69.5}, {"0", 42.7, 69.5},
        {"0", 46.5, 69.5}, {"0", 50.5, 69.5}, {"1", 65.8, 69.5}, {"0", 69.5, 69.5}, {"0", 73.5, 69.5},
        {"0", 77.1, 69.5}, {"0", 81, 69.5},   {"0", 84.9, 69.5}, {"1", 36.1, 81.2}, {"1", 43.7, 81.2},
        {"0", 51.5, 81.2}, {"0", 59.1, 81.2}, {"0", 66.7, 81.2}, {"0", 74.2, 81.2}, {"0", 82, 81.2},
        {"24", 0.5, 69.5}, {"03", 4.2, 69.5}, {"15", 8.1, 69.5},
    };
    // Each spot must hold exactly one text, so a digit drawn twice or a stray text at that spot
    // also fails.
    for (const Expected& e : digits)
      EXPECT_EQ(TextsAt(*p, X + e.dx, Y + e.dy), QStringList{e.text}) << e.dx << "," << e.dy << " copy " << X;
    for (double empty : {16.0, 19.7, 23.7})  // 십억, 억, 천만 of the supply stay empty
      EXPECT_TRUE(TextsAt(*p, X + empty, Y + 69.5).isEmpty());
    // The total 1100000 starts at 백만 (36.1), so its 십억 column at 11.8 must stay empty.
    EXPECT_TRUE(TextsAt(*p, X + 11.8, Y + 81.2).isEmpty());
  }
  // Each copy has 26 texts: registration number and representative, the blank count, 7 + 6 + 7
  // digits and three date parts.
  EXPECT_EQ(Texts(*p).size(), 2 * (2 + 1 + 7 + 6 + 7 + 3));
  // The boxed texts: trade name, address, business type, item, note, client name, per copy.
  const auto boxes = Boxes(*p);
  // There are six boxes per copy, ordered copy by copy with the left copy first, then in the order
  // listed below.
  ASSERT_EQ(boxes.size(), 12);
  struct Box { QString text; double x, y, w, h; unsigned format; };
  for (int copy = 0; copy < 2; ++copy) {
    // Both upper copies sit at y 15; only x differs.
    const double X = kUpper[copy].x(), Y = 15;
    const Box expected[] = {
        {"베로탄물류", X + 24, Y + 30, 26.5, 8, DT_WORDBREAK},
        {"서울 강남구 테헤란로 1 4층", X + 24, Y + 38, 62, 8, DT_WORDBREAK},
        {"운수업", X + 24, Y + 46, 26.5, 8, DT_WORDBREAK},
        {"화물주선", X + 54.5, Y + 46, 34.5, 8, DT_WORDBREAK},
        {"3월 운송료", X + 2, Y + 92, 86, 6, DT_WORDBREAK},
        {"한빛상사", X, Y + 14.3, 62, 6.5, DT_WORDBREAK | DT_RIGHT},
    };
    for (int i = 0; i < 6; ++i) {
      const Call& b = boxes[copy * 6 + i];
      const Box& e = expected[i];
      EXPECT_EQ(b.text, e.text);
      // The left edge and width must match exactly and the bottom edge must land at y + h. The top
      // may lie below y, so a box may be shortened from the top but not moved.
      EXPECT_EQ(b.rect.left(), Px(e.x)) << e.text.toStdString();
      EXPECT_EQ(b.rect.width(), Px(e.w)) << e.text.toStdString();
      EXPECT_EQ(b.rect.top() + b.rect.height(), Px(e.y) + Px(e.h)) << e.text.toStdString();
      EXPECT_GE(b.rect.top(), Px(e.y));
      EXPECT_EQ(b.format, e.format);
    }
  }
  // The fill leaves the printer in millimetres.
  EXPECT_EQ(p->ScaleMode(), vbMillimeters);
}

TEST_P(DepositReceiptFill, AnyPositionButOneFillsTheLowerHalf) {
  AddCompany(1, QStringLiteral("베로탄물류"));
  // Position 1 is the upper half; 0, 2 and -1 must all go to the lower half.
  for (int position : {0, 2, -1}) {
    p->ClearCalls();
    ASSERT_TRUE(FillDepositReceipt(*p, position, QStringLiteral("갑"), QStringLiteral("240101"), 10, 1, {}));
    // Nothing of the fill lies above the lower copies' top at 138 mm.
    for (const Call& c : p->Calls()) EXPECT_GE(c.yMm(), 138 - kEps) << position;
    // A supply of 10 ends in 0 at the 일 column, 50.5, of both lower copies.
    for (QPointF o : kLower) EXPECT_EQ(TextsAt(*p, o.x() + 50.5, o.y() + 69.5), QStringList{"0"});
  }
}

TEST_P(DepositReceiptFill, ZeroNegativeAndShortValuesAndNoOwnCompanyRow) {
  AddCompany(0, QStringLiteral("기본아님"), QVariant());  // no default row: supplier block stays blank
  // Supply 0, tax -5000, an empty client name and note, and a four-character date.
  ASSERT_TRUE(FillDepositReceipt(*p, 1, {}, QStringLiteral("2403"), 0, -5000, {}));
  const double X = 5, Y = 15;
  EXPECT_TRUE(TextsAt(*p, X + 24, Y + 24.6).isEmpty());
  EXPECT_TRUE(TextsAt(*p, X + 54.5, Y + 32.55).isEmpty());
  // Supply 0 is one digit, so nine of its ten columns count as blank.
  EXPECT_EQ(TextsAt(*p, X + 12.2, Y + 69.5), QStringList{"9"});
  EXPECT_EQ(TextsAt(*p, X + 50.5, Y + 69.5), QStringList{"0"});
  // The tax -5000: the minus sign in a column of its own left of the digits; the total likewise.
  EXPECT_EQ(TextsAt(*p, X + 69.5, Y + 69.5), QStringList{"-"});
  EXPECT_EQ(TextsAt(*p, X + 73.5, Y + 69.5), QStringList{"5"});
  EXPECT_EQ(TextsAt(*p, X + 84.9, Y + 69.5), QStringList{"0"});
  EXPECT_EQ(TextsAt(*p, X + 51.5, Y + 81.2), QStringList{"-"});
  EXPECT_EQ(TextsAt(*p, X + 59.1, Y + 81.2), QStringList{"5"});
  // A short date leaves its missing part blank; an empty name or note is drawn as nothing.
  EXPECT_EQ(TextsAt(*p, X + 0.5, Y + 69.5), QStringList{"24"});
  EXPECT_EQ(TextsAt(*p, X + 4.2, Y + 69.5), QStringList{"03"});
  EXPECT_TRUE(TextsAt(*p, X + 8.1, Y + 69.5).isEmpty());
  // The boxes are still drawn, but with empty text; with no default company row the supplier boxes
  // are empty too.
  for (const Call& b : Boxes(*p)) EXPECT_TRUE(b.text.isEmpty());
}

TEST_P(DepositReceiptFill, AnAmountLongerThanItsColumnsIsRefusedWithAMessageAndNothingPrinted) {
  AddCompany(1, QStringLiteral("베로탄물류"));
  struct Case { double supply, tax; bool fits; };
  const Case cases[] = {
      {9999999999.0, 0, true},              // ten characters: the widest supply and total
      {-999999999.0, 0, true},              // the minus sign takes the tenth column
      {10000000000.0, 0, false},            // eleven characters of supply
      {0, 1000000000.0, false},             // ten characters of tax, one more than its nine columns
      {9999999999.0, 1, false},             // the total grows to eleven characters
  };
  for (const Case& c : cases) {
    // Each case gets a fresh ScriptedDialogs, so shown holds only that case's message.
    testing_support::ScriptedDialogs dialogs;
    p->ClearCalls();
    const bool printed = FillDepositReceipt(*p, 1, QStringLiteral("갑"), QStringLiteral("240101"), c.supply, c.tax, {});
    EXPECT_EQ(printed, c.fits) << c.supply << " + " << c.tax;
    if (c.fits) {
      EXPECT_TRUE(dialogs.shown.isEmpty());
      EXPECT_FALSE(p->Calls().isEmpty());
    } else {
      // A refused amount shows exactly one message and leaves no drawing at all, not even the part
      // that would fit.
      ASSERT_EQ(dialogs.shown.size(), 1);
      EXPECT_TRUE(dialogs.LastText().startsWith(QStringLiteral("금액이 입금표의 금액 칸보다 커서 인쇄할 수 없습니다.")));
      EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("베로탄 도르벤"));
      EXPECT_TRUE(p->Calls().isEmpty());
    }
  }
}

TEST_P(DepositReceiptFill, APrintedSheetGoesToAPdfFile) {
  AddCompany(1, QStringLiteral("베로탄물류"));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("입금표.pdf"));
  auto pdf = Printer::ForPdf(file);
  // The same drawing runs on the PDF, on a recording printer and, if asked, on an image printer.
  // The recording's texts then list what the PDF must hold.
  auto draw = [](Printer& s) {
    s.SetPaperSize(vbPRPSA4);
    s.SetOrientation(vbPRORPortrait);
    s.SetScaleMode(vbMillimeters);
    PrintDepositReceiptForm(s, 1.0f, 4, false);
    FillDepositReceipt(s, 1, QStringLiteral("한빛상사"), QStringLiteral("240315"), 1000000, 100000,
                       QStringLiteral("3월 운송료"));
    // Position 0 puts the second receipt in the lower half of the same sheet: supply 45455 plus
    // tax 4545 makes 50000.
    FillDepositReceipt(s, 0, QStringLiteral("(주)대한운송"), QStringLiteral("240316"), 45455, 4545,
                       QStringLiteral("부산-서울 왕복"));
    // The document is ended before the file is read below.
    s.EndDoc();
  };
  draw(*pdf);
  // For a look by eye: VEROTAN_LOOK_DIR=<folder> keeps a PDF and a PNG of the sheet there.
  const QString look = testing_support::ExpectPdfSheet(*pdf, file, QStringLiteral("deposit-receipt.pdf"));
  // Every text of the sheet reads back from the file.
  auto recording = Printer::Recording();
  draw(*recording);
  testing_support::ExpectPdfReadsBack(file, testing_support::PrintedTexts(*recording));
  // The PNG is written only when a look folder is set, and only in the SQLite run, so the two
  // engine runs do not both write it.
  if (!look.isEmpty() && GetParam() == TestEngine::SQLite) {
    auto img = Printer::ForImages(200);
    draw(*img);
    ASSERT_EQ(img->Pages().size(), 1);
    img->Pages()[0].save(look + QStringLiteral("/deposit-receipt.png"));
  }
}

// Every fill test runs once per engine, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, DepositReceiptFill,
                         testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), testing_support::EngineName);
