// Where the labels of a run stand on their sheets, and one label's fields as the printer draws them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dm_labels/LabelSheet.h"
#include "platform/print/Printer.h"
#include "support/PdfSheet.h"
#include "support/PrintedTexts.h"

namespace {

dm::SheetSetup A4(double across, double down, double start = 1, double passes = 1) {
  dm::SheetSetup s;
  s.length = 297;
  s.width = 210;
  s.top = 16;
  s.bottom = 15;
  s.left = 5;
  s.right = 5;
  s.across = across;
  s.down = down;
  s.start = start;
  s.passes = passes;
  return s;
}

struct PlanCase {
  const char* name;
  double across, down, start, passes;
  int labels;
  // page:slot of every label
  std::vector<std::pair<int, int>> places;
};

TEST(LabelSheet, SlotsAndSheetBreaks) {
  auto run = [](int from, int to, int page) {
    std::vector<std::pair<int, int>> v;
    for (int s = from; s <= to; ++s) v.emplace_back(page, s);
    return v;
  };
  auto join = [](std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const PlanCase cases[] = {
      {"sixteen on 2x7", 2, 7, 1, 1, 16, join(run(1, 14, 1), run(1, 2, 2))},
      {"start at slot 5", 2, 7, 5, 1, 3, run(5, 7, 1)},
      {"start 13 spills over", 2, 7, 13, 1, 4, join(run(13, 14, 1), run(1, 2, 2))},
      {"two passes each on a fresh sheet", 2, 7, 3, 2, 2, join(run(3, 4, 1), run(3, 4, 2))},
      {"a full sheet and a second pass", 2, 2, 1, 2, 4, join(run(1, 4, 1), run(1, 4, 2))},
      {"three across", 3, 2, 1, 1, 7, join(run(1, 6, 1), run(1, 1, 2))},
      {"rounded counts", 2.4, 2.5, 1.5, 1.4, 3, run(1, 3, 1)},
  };
  for (const PlanCase& c : cases) {
    const auto plan = dm::PlanLabels(A4(c.across, c.down, c.start, c.passes), {}, c.labels);
    std::vector<std::pair<int, int>> got;
    for (const dm::LabelPlace& p : plan) got.emplace_back(p.page, p.slot);
    EXPECT_EQ(got, c.places) << c.name;
  }
}

TEST(LabelSheet, ColumnsAndRowsFromTheMarginsAndTheLabelSize) {
  const dm::PageMetrics page{203.2, 3.4, 4.2};
  // Two across: the right column starts one label width and the gap to the right of the left one.
  dm::SheetSetup two = A4(2, 7, 1);
  const double lw = (210 - 5 - 5 - 2.5) / 2, lh = (297 - 16 - 15) / 7.0;
  auto plan = dm::PlanLabels(two, page, 4);
  ASSERT_EQ(plan.size(), 4);
  EXPECT_NEAR(plan[0].x, 5 - 3.4, 1e-4);
  EXPECT_NEAR(plan[1].x, 5 - 3.4 + lw + 2.5, 1e-4);
  EXPECT_NEAR(plan[0].y, 16 - 4.2, 1e-4);
  EXPECT_NEAR(plan[2].y, 16 - 4.2 + lh, 1e-4);
  EXPECT_NEAR(plan[3].x, plan[1].x, 1e-6);
  // The right column ends at the right margin.
  EXPECT_NEAR(plan[1].x + 3.4 + lw, 210 - 5, 1e-4);

  // Three across: the middle column has a place of its own, evenly between the other two.
  plan = dm::PlanLabels(A4(3, 2), page, 3);
  const double lw3 = (210 - 10 - 2.5) / 3;
  EXPECT_NEAR(plan[1].x - plan[0].x, lw3 + 1.25, 1e-4);
  EXPECT_NEAR(plan[2].x - plan[1].x, lw3 + 1.25, 1e-4);
  EXPECT_NEAR(plan[2].x + 3.4 + lw3, 205, 1e-4);
  // One across: every label at the left margin.
  plan = dm::PlanLabels(A4(1, 3), page, 2);
  EXPECT_NEAR(plan[1].x, plan[0].x, 1e-6);
}

TEST(LabelSheet, InputsThatLeaveNoRoomAreRefused) {
  EXPECT_TRUE(dm::SheetProblem(A4(2, 7)).isEmpty());
  for (const dm::SheetSetup& s : {A4(0, 7), A4(2, 0), A4(-1, 7), A4(0.3, 7), A4(2, 7, 0), A4(2, 7, 15), A4(2, 7, 1, 0)}) {
    EXPECT_FALSE(dm::SheetProblem(s).isEmpty());
    EXPECT_TRUE(dm::PlanLabels(s, {}, 3).isEmpty());
  }
  dm::SheetSetup custom = A4(2, 7);
  custom.length = 0;  // "Custom" with an empty length
  EXPECT_FALSE(custom.HasRoom());
  EXPECT_EQ(dm::SheetProblem(A4(2, 7, 15)), "인쇄시작위치는 1부터 14 사이로 입력해 주세요.");
}

// The boxed texts drawn, as the recording surface keeps them.
QList<print::Call> Boxes(const print::Printer& p) {
  QList<print::Call> out;
  for (const print::Call& c : p.Calls())
    if (c.kind == print::Call::BoxText) out << c;
  return out;
}

TEST(LabelSheet, FieldsAreDrawnInTheirBoxesWithTheirFontsAndAlignments) {
  auto printer = print::Printer::Recording(1440);  // one device pixel a twip
  dm::Layout layout = dm::DesignLayout();
  layout[dm::Company].font.italic = true;
  layout[dm::Company].font.underline = true;
  dm::LabelTexts texts{"서울 마포구 1", "대한상사", "김철수", "123-456", "귀하"};  // by field
  std::array<bool, dm::kFieldCount> all{true, true, true, true, true};
  int align = 0;
  dm::DrawLabel(*printer, 10, 20, texts, all, layout, align);
  const auto boxes = Boxes(*printer);
  ASSERT_EQ(boxes.size(), 5);
  QStringList order;
  for (const auto& b : boxes) order << b.text;
  EXPECT_EQ(order, (QStringList{"서울 마포구 1", "123-456", "대한상사", "김철수", "귀하"}));
  // The address box: its panel's place from the label's corner, at the label's origin.
  const double ox = 10 * print::kTwipsPerMm, oy = 20 * print::kTwipsPerMm;
  EXPECT_NEAR(boxes[0].rect.left(), ox + 195, 1);
  EXPECT_NEAR(boxes[0].rect.right() + 1, ox + 195 + 5175, 1);
  EXPECT_GE(boxes[0].rect.top(), oy + 135);  // a short text moves down by half its height
  EXPECT_NEAR(boxes[0].rect.bottom() + 1, oy + 135 + 495, 1);
  EXPECT_EQ(boxes[0].format & (print::DT_CENTER | print::DT_RIGHT), 0u);
  EXPECT_TRUE(boxes[2].format & print::DT_RIGHT);  // the company is right-aligned
  EXPECT_EQ(boxes[2].fontSize, 9);
  EXPECT_TRUE(boxes[2].fontItalic && boxes[2].fontUnderline);
  EXPECT_EQ(boxes[3].fontName, "궁서체");
  EXPECT_TRUE(boxes[3].fontBold);
}

TEST(LabelSheet, ASheetOfLabelsReadsBackFromItsPdf) {
  QTemporaryDir dir;
  const QString file = dir.filePath("labels.pdf");
  auto pdf = print::Printer::ForPdf(file);
  auto recording = print::Printer::Recording();
  const dm::Layout layout = dm::DesignLayout();
  const std::array<bool, dm::kFieldCount> all{true, true, true, true, true};
  for (print::Printer* p : {pdf.get(), recording.get()}) {
    int align = 0;
    dm::DrawLabel(*p, 10, 20, {"서울 마포구 월드컵로 1 (망원동)", "대한상사", "김 철수", "123-456", "귀하"}, all, layout, align);
    dm::DrawLabel(*p, 110, 20, {"인천 남동구 논현로 12", "한빛 물류", "박 영희", "405-820", "님"}, all, layout, align);
    p->EndDoc();
  }
  ASSERT_FALSE(pdf->JobFailed());
  testing_support::ExpectPdfReadsBack(file, testing_support::PrintedTexts(*recording));
}

TEST(LabelSheet, SkippedFieldsAndTheAlignmentFallback) {
  auto printer = print::Printer::Recording(1440);
  dm::Layout layout = dm::DesignLayout();
  layout[dm::Postcode].align = 9;   // no code of the three: keeps the address's centre
  layout[dm::Address].align = dm::AlignCentre;
  layout[dm::Company].align = 0;    // the postcode is skipped below, so the centre holds here too
  std::array<bool, dm::kFieldCount> printed{true, true, false, true, true};  // no recipient
  int align = 0;
  dm::DrawLabel(*printer, 0, 0, {"주소", "회사", "받는분", " ___-___ ", "님"}, printed, layout, align);
  auto boxes = Boxes(*printer);
  QStringList order;
  for (const auto& b : boxes) order << b.text;
  // The postcode "___-___" and the unchecked recipient are left off.
  EXPECT_EQ(order, (QStringList{"주소", "회사", "님"}));
  EXPECT_TRUE(boxes[1].format & print::DT_CENTER);

  // A run's first field with no known code is drawn left; then the postcode keeps what the address had.
  printer->ClearCalls();
  layout[dm::Address].align = 0;
  align = 0;
  dm::DrawLabel(*printer, 0, 0, {"주소", "회사", "받는분", "123", "님"}, {true, false, false, true, false}, layout, align);
  boxes = Boxes(*printer);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0].format & (print::DT_CENTER | print::DT_RIGHT), 0u);
  EXPECT_EQ(boxes[1].format & (print::DT_CENTER | print::DT_RIGHT), 0u);
  // The printer's own printable area gives the page metrics.
  printer->SetUnprintableEdgesMm(3.4, 4.2, 3.4, 5);
  const dm::PageMetrics m = dm::MetricsOf(*printer);
  EXPECT_NEAR(m.pw, 210 - 6.8, 1e-4);
  EXPECT_NEAR(m.ox, 3.4, 1e-5);
  EXPECT_NEAR(m.oy, 4.2, 1e-5);
}

}  // namespace
