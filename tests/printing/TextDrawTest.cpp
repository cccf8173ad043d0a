// The text-in-box helpers on a recording printer at 600 dpi: the boxes they compute in device pixels,
// where a text starts vertically, the seal mark's geometry, the one-time shrink, and the unit each
// leaves behind.
#include <gtest/gtest.h>

#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "printing/modPrint.h"

using namespace print;

namespace {

constexpr int kDpi = 600;
int PxOfCm(double cm) { return static_cast<int>(text::RoundHalfEven(cm * 567 * kDpi / 1440.0)); }
int PxOfMm(double mm) { return static_cast<int>(text::RoundHalfEven(mm * 1440 / 25.4 * kDpi / 1440.0)); }

class TextDraw : public testing::Test {
 protected:
  void SetUp() override {
    p = Printer::Recording(kDpi);
    p->SetFontName(QStringLiteral("돋움체"));
    p->SetFontSize(9);
    SetCurrentPrinterForTest(p.get());
  }
  void TearDown() override { SetCurrentPrinterForTest(nullptr); }

  QList<Call> Of(Call::Kind kind) const {
    QList<Call> out;
    for (const Call& c : p->Calls())
      if (c.kind == kind) out.append(c);
    return out;
  }
  int Measure(const QString& s, int width) {
    QRect r(0, 0, width, 10);
    return p->DrawText(s, r, DT_CALCRECT | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
  }
  std::unique_ptr<Printer> p;
};

}  // namespace

TEST_F(TextDraw, BoxesAreInsetForLeftAndRightAlignmentOnlyInTheFramedForm) {
  struct Case { bool plain; int alignment; double fromCm, toCm; unsigned flags; };
  const Case cases[] = {
      {false, 0, 2.2, 5.2, DT_WORDBREAK},  {false, 1, 2.0, 5.0, DT_WORDBREAK | DT_CENTER},
      {false, 2, 2.0, 4.8, DT_WORDBREAK | DT_RIGHT}, {true, 0, 2.0, 5.0, DT_WORDBREAK},
      {true, 1, 2.0, 5.0, DT_WORDBREAK | DT_CENTER}, {true, 2, 2.0, 5.0, DT_WORDBREAK | DT_RIGHT},
  };
  for (const Case& c : cases) {
    p->ClearCalls();
    p->SetScaleMode(vbMillimeters);
    if (c.plain) PrintTextInBoxPlain(QStringLiteral("1,234"), 2, 4, 3, 1, c.alignment);
    else PrintTextInBox(QStringLiteral("1,234"), 2, 4, 3, 1, c.alignment);
    auto box = Of(Call::BoxText);
    ASSERT_EQ(box.size(), 1);
    const QRect r = box[0].rect;
    EXPECT_EQ(r.left(), PxOfCm(c.fromCm)) << c.plain << c.alignment;
    EXPECT_NEAR(r.left() + r.width(), PxOfCm(c.toCm), 1) << c.plain << c.alignment;
    EXPECT_EQ(r.top() + r.height(), PxOfCm(4) + PxOfCm(1));  // the bottom stays the box's bottom
    EXPECT_EQ(box[0].format, c.flags);
    EXPECT_EQ(box[0].text, QStringLiteral("1,234"));
    EXPECT_EQ(p->ScaleMode(), vbTwips);
  }
}

TEST_F(TextDraw, ASingleLineIsCentredInABoxAboutTwiceItsHeightAndTallTextsStartAtTheTop) {
  // Box heights in pixels, and font sizes that give texts under 50, between 50 and 100, and over 100.
  struct Case { double points; const char* text; int boxPx; bool centred; };
  const Case cases[] = {
      {9, "가", 150, true},        // one line (about 85 px) in a box of 100 or more
      {9, "가", 80, false},        // 50 or more in a box under 100: from the top
      {4, "가", 80, true},         // under 50 in a small box
      {12, "가", 300, false},      // 100 or more: from the top, whatever the box
      {9, "가 나 다 라", 200, false},  // wrapped onto two lines in a narrow box
  };
  for (const Case& c : cases) {
    p->ClearCalls();
    p->SetFontSize(c.points);
    const float heightCm = static_cast<float>(c.boxPx * 1440.0 / kDpi / 567.0);
    const float widthCm = std::string(c.text).size() > 3 ? 0.3f : 5.0f;
    PrintTextInBox(QString::fromUtf8(c.text), 1, 2, widthCm, heightCm, 1);
    const int T = PxOfCm(2);
    const int H = static_cast<int>(text::RoundHalfEven(double(heightCm) * 567 * kDpi / 1440.0));
    const int th = Measure(QString::fromUtf8(c.text), PxOfCm(widthCm));
    // The fixture must really be in the band it stands for.
    const bool rule = (H < 100 && th < 50) || (H >= 100 && th < 100);
    ASSERT_EQ(rule, c.centred) << c.points << " pt, th " << th << ", H " << H;
    auto box = Of(Call::BoxText);
    ASSERT_EQ(box.size(), 1);
    const int expectedTop = c.centred ? T + static_cast<int>(text::RoundHalfEven(th / 2.0)) : T;
    EXPECT_EQ(box[0].rect.top(), expectedTop) << c.points << " pt in " << c.boxPx;
    EXPECT_EQ(box[0].rect.top() + box[0].rect.height(), T + H);
  }
}

TEST_F(TextDraw, AnUnknownAlignmentDrawsNothingButStillPrintsTheBlankLineAndChangesTheUnit) {
  p->SetScaleMode(vbMillimeters);
  p->SetCurrentY(10);
  const double lineTwips = p->TextHeight(QStringLiteral(" ")) * kTwipsPerMm;
  PrintTextInBox(QStringLiteral("본문"), 1, 1, 3, 1, 3);
  EXPECT_TRUE(Of(Call::BoxText).isEmpty());
  EXPECT_EQ(p->ScaleMode(), vbTwips);
  EXPECT_NEAR(p->CurrentY(), 10 * kTwipsPerMm + lineTwips, 1e-6);  // one line lower
  EXPECT_NEAR(p->CurrentX(), 0, 1e-9);
  PrintTextInBoxPlain(QStringLiteral("본문"), 1, 1, 3, 1, -1);
  EXPECT_TRUE(Of(Call::BoxText).isEmpty());
  DrawTextFit(*p, QStringLiteral("본문"), 1, 1, 30, 10, 7);
  EXPECT_TRUE(Of(Call::BoxText).isEmpty());
  EXPECT_EQ(p->ScaleMode(), vbMillimeters);
}

TEST_F(TextDraw, SealMarkDrawsTheCircleAndPlacesOneOrTwoCharactersInIt) {
  struct Case { const char* text; double shift; double textSize; double afterSize; };
  // font 10: the circle at 9, one character at 7.5 and 0.4 widths left, two at 7 and 0.8 widths left.
  const Case cases[] = {{"7", 0.4, 7.5, 9}, {"16", 0.8, 7.0, 8.5}};
  for (const Case& c : cases) {
    p->ClearCalls();
    p->SetScaleMode(vbTwips);
    p->SetFontSize(10);
    p->SetCurrentX(1000);
    p->SetCurrentY(2000);
    // Measures in the sizes the mark uses.
    p->SetFontSize(9);
    const double wG9 = p->TextWidth(QStringLiteral("가")), hG9 = p->TextHeight(QStringLiteral("가"));
    const double w1 = p->TextWidth(QStringLiteral("1")), h1 = p->TextHeight(QStringLiteral("1"));
    p->SetFontSize(c.afterSize);
    const double wGAfter = p->TextWidth(QStringLiteral("가"));
    p->SetFontSize(10);

    PrintSealMark(QString::fromUtf8(c.text));
    auto circles = Of(Call::Circle);
    ASSERT_EQ(circles.size(), 1);
    EXPECT_NEAR(circles[0].x, 1000 + wG9 / 2, 1e-6);
    EXPECT_NEAR(circles[0].y, 2000 + hG9 / 2, 1e-6);
    EXPECT_NEAR(circles[0].x2, 9 * 11.5, 1e-6);
    EXPECT_EQ(circles[0].drawWidth, 2);
    auto texts = Of(Call::Text);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, QString::fromUtf8(c.text));
    EXPECT_NEAR(texts[0].x, 1000 + wG9 / 2 - c.shift * w1, 1e-6);
    EXPECT_NEAR(texts[0].y, 2000 + 0.1 * h1, 1e-6);
    EXPECT_DOUBLE_EQ(texts[0].fontSize, c.textSize);
    // Afterwards: just right of the mark on its starting line, in millimetres, at the old size.
    EXPECT_EQ(p->ScaleMode(), vbMillimeters);
    EXPECT_NEAR(p->CurrentX() * kTwipsPerMm, 1000 + 1.2 * wGAfter + 13, 1e-6);
    EXPECT_NEAR(p->CurrentY() * kTwipsPerMm, 2000, 1e-6);
    EXPECT_DOUBLE_EQ(p->FontSize(), 10);
  }
}

TEST_F(TextDraw, DrawTextFitCentresVerticallyAndShrinksOnceWhenTheTextNeedsMoreLines) {
  // A one-line text in a roomy box: centred, drawn in the size in force, which then becomes whole.
  p->SetFontSize(9.75);
  DrawTextFit(*p, QStringLiteral("베로탄물류"), 10, 20, 60, 12, 0);
  auto box = Of(Call::BoxText);
  ASSERT_EQ(box.size(), 1);
  p->SetFontSize(9.75);
  const int textH = Measure(QStringLiteral("베로탄물류"), PxOfMm(60));
  const int T = PxOfMm(20), H = PxOfMm(12);
  EXPECT_EQ(box[0].rect.left(), PxOfMm(10));
  EXPECT_EQ(box[0].rect.width(), PxOfMm(60));
  EXPECT_EQ(box[0].rect.top(), T + static_cast<int>(text::RoundHalfEven((H - textH) / 2.0)));
  EXPECT_EQ(box[0].rect.top() + box[0].rect.height(), T + H);
  EXPECT_DOUBLE_EQ(box[0].fontSize, 9.75);
  EXPECT_EQ(box[0].format, unsigned(DT_WORDBREAK));
  DrawTextFit(*p, QStringLiteral("베로탄물류"), 10, 20, 60, 12, 0);
  EXPECT_DOUBLE_EQ(p->FontSize(), 10);
  EXPECT_EQ(p->ScaleMode(), vbMillimeters);

  // A box of one line and a text of three: two points smaller, once, drawn even if it still overflows.
  p->ClearCalls();
  p->SetFontSize(9);
  const QString longText = QStringLiteral("서울특별시 강남구 테헤란로 123 베로탄빌딩 4층 물류센터");
  DrawTextFit(*p, longText, 0, 0, 20, 4, 2);
  box = Of(Call::BoxText);
  ASSERT_EQ(box.size(), 1);
  EXPECT_DOUBLE_EQ(box[0].fontSize, 7);
  EXPECT_EQ(box[0].rect.top(), 0);  // taller than the box: from its top
  EXPECT_EQ(box[0].format, unsigned(DT_WORDBREAK | DT_RIGHT));
  EXPECT_DOUBLE_EQ(p->FontSize(), 9);
}
