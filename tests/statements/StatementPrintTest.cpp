// The statement on paper and on pictures: where the pages break and where the sums row falls on each
// surface, the page frames and parties, the totals block, and the preview window's pages and sizes.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/print/Printer.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Placing.h"
#include "printing/pop출력범위설정.h"
#include "statements/StatementFixture.h"
#include "statements/StatementPrint.h"
#include "statements/pop명세서미리보기.h"
#include "support/DemoSignIn.h"
#include "support/ModalWindows.h"
#include "support/PdfSheet.h"

using namespace statements_test;
using testing_support::EngineName;
using testing_support::WhenShown;

namespace {

// The y coordinate, in twips, at which the sums row's texts are drawn; SumsPages and the daily
// subtotal test match text calls to it within half a twip.
constexpr double kSumsY = 14685.3;

// Counts one page plus one for each NewPage call. A recording with no breaks is one page and a job
// with two breaks is three, so an empty recording still counts as one page.
int Pages(const print::Printer& p) {
  int pages = 1;
  for (const print::Call& c : p.Calls()) pages += c.kind == print::Call::NewPage;
  return pages;
}
// The pages on which the sums row stands (texts on its line, right of the "소      계" cell).
QList<int> SumsPages(const print::Printer& p) {
  // Each page is listed once, in the order its first sums text appears. The 3.8 * 567 bound (3.8
  // cm at 567 twips to the cm) keeps out texts at the left end of that line.
  QList<int> pages;
  for (const print::Call& c : p.Calls())
    if (c.kind == print::Call::Text && std::abs(c.y - kSumsY) < 0.5 && c.x > 3.8 * 567 && !pages.contains(c.page))
      pages << c.page;
  return pages;
}
// Plain and boxed texts are both collected, in call order; page 0 keeps every page, and any other
// value keeps only the calls on that page.
QStringList Texts(const print::Printer& p, int page = 0) {
  QStringList out;
  for (const print::Call& c : p.Calls())
    if ((c.kind == print::Call::Text || c.kind == print::Call::BoxText) && (page == 0 || c.page == page)) out << c.text;
  return out;
}
// Returns the first plain or boxed text call whose text matches exactly, or nullptr when none
// does.
const print::Call* Find(const print::Printer& p, const QString& text) {
  for (const print::Call& c : p.Calls())
    if ((c.kind == print::Call::Text || c.kind == print::Call::BoxText) && c.text == text) return &c;
  return nullptr;
}

// Every test prints into a recording printer and reads its calls back. The party details filled in
// here are the values that the page-one test expects in the supplier and client blocks.
class StatementPrint : public StatementFixture {
 protected:
  void SetUp() override {
    StatementFixture::SetUp();
    // On a skipped engine the rest of the setup is left out, so no recorder is installed.
    if (IsSkipped()) return;
    recording = print::Printer::Recording();
    // Prints go to this recorder until TearDown resets the current printer to null; tests that
    // switch to a PDF printer switch back to it afterwards.
    print::SetCurrentPrinterForTest(recording.get());
    Layout("boss", "명세", "1,5,15,", "1200,2200,1400,");
    gCompanyDb->Execute(
        "update 거래처정보 set 사업자번호 = '123-45-67890', 사업자명 = '(주)한빛상사', 대표자명 = '김한빛', "
        "사업장주소1 = '서울 중구', 사업장주소2 = '세종대로 1', 업태 = '도소매', 종목 = '잡화' where 거래처명 = '한빛상사'");
    gCompanyDb->Execute("update 주선사정보 set 사업자번호 = '220-81-62517', 사업자명 = '한빛물류(주)', 대표자명 = '박사장', "
                        "주소1 = '부산 중구', 업태 = '운수', 종목 = '화물주선' where 기본사용자 = 1");
  }
  void TearDown() override {
    print::SetCurrentPrinterForTest(nullptr);
    // The current printer and statements::gStatementScreen are both reset, so the next test starts
    // with neither set.
    statements::gStatementScreen = nullptr;
    StatementFixture::TearDown();
  }
  // n trips of 1,000 won each on March 1 .. 5: 27, 1, 34, 1 and 27 of them, so that the days end the
  // list after 27, 28, 62, 63 and 90 rows.
  void ManyTrips() {
    // The running row counts are 27, 28, 62, 63 and 90. Page one holds 27 rows and each later page
    // 35, so 28 and 63 are each one row past a full page, and 62 and 90 fill their last page
    // exactly.
    const int perDay[] = {27, 1, 34, 1, 27};
    for (int d = 0; d < 5; ++d)
      for (int i = 0; i < perDay[d]; ++i) Save({QString("2024-03-0%1").arg(d + 1), "한빛상사", 1000, 0, 0, "1"});
  }
  void List(int lastDay) {
    // Opens the screen only if it is not open yet, so a test can open it first and set options
    // before the query.
    if (!f) Open();
    Choose("명세");
    f->fndEday[0]->SetValue(QDate(2024, 3, 1));
    // The period runs from March 1, 2024 to March lastDay; 31 takes the whole month.
    f->fndEday[1]->SetValue(QDate(2024, 3, lastDay));
    f->compname->SetText("한빛상사");
    f->QueryStatementRows();
  }
  // One page of the statement on a picture, as the preview or the page-image writer draws it.
  std::unique_ptr<print::Printer> Picture(int page, statements::SurfaceMode mode) {
    // Each call draws a single page into a fresh picture surface. pageToDraw picks the page, and
    // onPrinter false marks a non-paper run.
    auto pic = print::Printer::ForPicture(QSize(100, 140), 11907, 16726.5, false);
    statements::StatementRun run;
    run.target = pic.get();
    run.onPrinter = false;
    run.pageToDraw = page;
    run.screen = f;
    run.grid = f->sp;
    // The totals come from the screen's running totals of the last query, not from a fixed amount.
    run.totalAmount = f->StatementTotalAmount;
    run.totalWeightText = QString::number(f->StatementTotalWeight);
    run.surfaceMode = mode;
    statements::PrintStatement(run);
    return pic;
  }
  std::unique_ptr<print::Printer> recording;
};

TEST_P(StatementPrint, PagesBreakAfter27And35RowsAndTheSumsRowFallsPerSurface) {
  ManyTrips();
  struct Case {
    int lastDay, rows, pages;
  };
  // Each case gives the last day listed, the rows it brings and the pages those rows need under
  // the 27-then-35 rule.
  for (const Case& c : {Case{1, 27, 1}, Case{2, 28, 2}, Case{3, 62, 2}, Case{4, 63, 3}, Case{5, 90, 3}}) {
    SCOPED_TRACE(c.rows);
    List(c.lastDay);
    ASSERT_EQ(f->sp->MaxRows(), c.rows);
    EXPECT_EQ(statements::StatementPageCount(c.rows), c.pages);
    // At 1,000 won a row the sum is rows × 1,000; for example, 62 rows give "62,000".
    const QString sum = text::FormatThousands(static_cast<qint64>(c.rows) * 1000);

    // Paper: one job, the sums of every row once, on the last page.
    recording->ClearCalls();
    // The fax mode prints straight to the current printer, here the recorder, as one job.
    f->인쇄("fax");
    EXPECT_EQ(Pages(*recording), c.pages);
    EXPECT_EQ(SumsPages(*recording), QList<int>{c.pages});
    EXPECT_TRUE(Texts(*recording, c.pages).contains(sum)) << sum.toStdString();
    // The footer of the last page appears exactly once, so no page is drawn twice.
    EXPECT_EQ(Texts(*recording).count(QString("- Page %1 -").arg(c.pages)), 1);

    // The preview: the sums only with the last page; every page knows the count.
    for (int page = 1; page <= c.pages; ++page) {
      auto pic = Picture(page, statements::SurfaceMode::Preview);
      // The preview window's page-count field is filled even while an earlier page is drawn.
      EXPECT_EQ(ui::Forms::Get<pop명세서미리보기>()->txtAllPage->text(), QString::number(c.pages));
      EXPECT_EQ(!SumsPages(*pic).isEmpty(), page == c.pages) << page;
      EXPECT_TRUE(statements::gStatementPageDrawn);
    }
    // Page images carry the sums of every row on each image.
    for (int page = 1; page <= c.pages; ++page) {
      auto pic = Picture(page, statements::SurfaceMode::PageImage);
      EXPECT_TRUE(Texts(*pic).contains(sum)) << page;
    }
    // A page past the count draws nothing at all and clears gStatementPageDrawn.
    auto beyond = Picture(c.pages + 1, statements::SurfaceMode::Preview);
    EXPECT_FALSE(statements::gStatementPageDrawn);
    EXPECT_TRUE(Texts(*beyond).isEmpty());
  }
}

TEST_P(StatementPrint, RowsStepWithTheRuledPitchToTheFootOfThePage) {
  ManyTrips();
  // Page one holds the 27 March 1 rows. Page two holds row 28, the one March 2 trip, then rows 29
  // to 62, the 34 March 3 trips, so the lowest March 3 text is page two's 35th row.
  List(3);  // 62 rows: page 2 full
  f->인쇄("fax");
  // The 35th row of page 2 stands inside its band, above the subtotal band at 25.7 cm.
  double lastRowY = 0;
  int rowTexts = 0;
  for (const print::Call& c : recording->Calls())
    if (c.page == 2 && c.kind == print::Call::Text && c.text == "2024-03-03") {
      lastRowY = std::max(lastRowY, c.y);
      ++rowTexts;
    }
  EXPECT_EQ(rowTexts, 34);
  // Its top stands 0.13 cm under its ruled line, as on the first row, and 9-point text fits above 25.7 cm.
  EXPECT_NEAR(lastRowY, (4.5708 + 34 * 0.6074) * 567, 0.5);
  // Its ruled line is at (4.4408 + 34 × 0.6074) = 25.0924 cm, 0.13 cm (about 73.7 twips) above the
  // text.
  EXPECT_NEAR(lastRowY - (4.4408 + 34 * 0.6074) * 567, 0.13 * 567, 0.5);
  // 25.2224 cm plus 0.4 cm of text height is 25.6224 cm, which still ends above the 25.7 cm band.
  EXPECT_LT(lastRowY + 0.4 * 567, 25.7 * 567);
}

TEST_P(StatementPrint, APageRangePrintsThosePagesOnlyWithTheSumsOfTheWholeStatement) {
  ManyTrips();
  List(5);  // 90 rows, 3 pages
  // The range dialog is answered with pages 2 to 3 whenever it appears during the print below.
  WhenShown<pop출력범위설정>([](pop출력범위설정* d) {
    d->SomePage->click();
    d->FromP->setText("2");
    d->ToPP->setText("3");
    d->cmdOK->click();
  });
  statements::StatementRun run;
  run.target = recording.get();
  run.screen = f;
  run.grid = f->sp;
  statements::PrintStatement(run);
  // Only the two chosen pages are printed, and page one's footer is left out.
  EXPECT_EQ(Pages(*recording), 2);
  const QStringList texts = Texts(*recording);
  EXPECT_FALSE(texts.contains("- Page 1 -"));
  EXPECT_TRUE(texts.contains("- Page 2 -"));
  // The 90 rows × 1,000 won give "90,000".
  EXPECT_TRUE(texts.contains("90,000")) << "the sums are the statement's, not the printed pages'";

  recording->ClearCalls();
  // Cancelling the range dialog prints nothing at all, not even page one.
  WhenShown<pop출력범위설정>([](pop출력범위설정* d) { d->cmdCancel->click(); });
  statements::PrintStatement(run);
  EXPECT_TRUE(Texts(*recording).isEmpty());
}

TEST_P(StatementPrint, TheTotalsBlockUnderBothVatOptions) {
  Save({"2024-03-04", "한빛상사", 1000, 0, 0, "25"});
  List(31);
  struct Case {
    qint64 amount;
    bool withVat;
    QStringList lines;
  };
  // With VAT, the tax is a tenth of the supply amount, rounded: 1,234,567 gives 123,457 and a
  // total of 1,358,024, spelled in Korean words. Without VAT, only the total line and its figure
  // are shown. Zero gives an empty word part, and -15 gives VAT -1 and a total of -16.
  const Case cases[] = {
      {1234567, true,
       {"공 급 가 액  :  1,234,567       원 정                    VAT  :  123,457        원 정",
        "합 계 금 액  :  일백삼십오만팔천이십사원", "(\\     1,358,024       원 정)", "총중량 합계  :  25"}},
      {1234567, false,
       {"합 계 금 액  :  일백이십삼만사천오백육십칠원", "(\\     1,234,567       원 정)", "총중량 합계  :  25"}},
      {0, true,
       {"공 급 가 액  :  0               원 정                    VAT  :  0              원 정",
        "합 계 금 액  :  원", "(\\     0               원 정)"}},
      {-15, true,
       {"공 급 가 액  :  -15             원 정                    VAT  :  -1             원 정",
        "합 계 금 액  :  마이너스일십육원", "(\\     -16             원 정)"}},
      {-15, false, {"합 계 금 액  :  마이너스일십오원", "(\\     -15             원 정)"}},
      // Beyond ten digits the words go on; a figure wider than its field takes the room it needs.
      {12768181818, true,
       {"공 급 가 액  :  12,768,181,818  원 정                    VAT  :  1,276,818,182  원 정",
        "합 계 금 액  :  일백사십억사천오백만원", "(\\     14,045,000,000  원 정)"}},
      {100000000000, true,
       {"공 급 가 액  :  100,000,000,000  원 정                    VAT  :  10,000,000,000  원 정",
        "합 계 금 액  :  일천일백억원", "(\\     110,000,000,000  원 정)"}},
      {100000000000, false, {"합 계 금 액  :  일천억원", "(\\     100,000,000,000  원 정)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // In this test, index 0 of optpart is the with-VAT choice and index 1 the without-VAT choice.
    f->optpart[c.withVat ? 0 : 1]->setChecked(true);
    recording->ClearCalls();
    statements::StatementRun run;
    run.target = recording.get();
    run.screen = f;
    run.grid = f->sp;
    run.totalAmount = c.amount;
    run.totalWeightText = "25";
    // The fax mode prints at once, without the range dialog that PrintStatement shows when no mode
    // is set.
    run.printMode = "fax";
    statements::PrintStatement(run);
    const QStringList texts = Texts(*recording);
    for (const QString& line : c.lines) EXPECT_TRUE(texts.contains(line)) << line.toStdString();
    // The supply-amount line appears exactly when VAT is on.
    EXPECT_EQ(texts.filter("공 급 가 액").isEmpty(), !c.withVat);
    const print::Call* weight = Find(*recording, "총중량 합계  :  25");
    if (weight) {
      // The weight line stands 0.2 cm further down when the supply-amount line is printed; it is
      // checked only where it was found.
      EXPECT_NEAR(weight->y, (c.withVat ? 7.9 : 7.7) * 567, 0.5);
    }
  }
}

TEST_P(StatementPrint, AnAmountTheTotalsCannotShowWholeIsRefusedNamingIt) {
  Save({"2024-03-04", "한빛상사", 1000, 0, 0, "25"});
  List(31);
  // named holds the amount the refusal message must quote. With VAT this is the total with tax:
  // 999,999,999,999,999 plus its rounded tenth, 100,000,000,000,000, gives 1,099,999,999,999,999.
  struct Case {
    qint64 amount;
    bool withVat;
    const char* named;  // empty: it prints
  } cases[] = {
      {999999999999999, true, "합계금액: 1,099,999,999,999,999원"},
      {999999999999999, false, "합계금액: 999,999,999,999,999원"},
      {99999999999, false, "합계금액: 99,999,999,999원"},  // its words would run into the figures
      {9999999999, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    f->optpart[c.withVat ? 0 : 1]->setChecked(true);
    // The running total is set directly, so the screen's own print path meets an amount no trip
    // list could easily produce.
    f->StatementTotalAmount = c.amount;
    dialogs->shown.clear();
    recording->ClearCalls();
    f->인쇄("fax");
    // An empty name marks an amount that prints: no message, and calls are recorded.
    if (*c.named == 0) {
      EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->LastText().toStdString();
      EXPECT_FALSE(recording->Calls().isEmpty());
      continue;
    }
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_TRUE(dialogs->LastText().startsWith("금액이 거래명세표의 금액 칸보다 커서 인쇄할 수 없습니다."));
    EXPECT_TRUE(dialogs->LastText().contains(QString::fromUtf8(c.named))) << dialogs->LastText().toStdString();
    EXPECT_TRUE(recording->Calls().isEmpty()) << "nothing printed";
    // The preview does not open either.
    bool previewed = false;
    // Every 10 ms the timer closes any modal preview and notes it, so a preview that did open
    // would not hang the test.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* w = ui::Forms::FindLoaded<pop명세서미리보기>(); w && w->IsModalShown()) {
        previewed = true;
        QTest::mouseClick(w->SSCmd5, Qt::LeftButton);
      }
    });
    closer.start();
    // The print with an empty mode must be refused the same way, giving a second message and no
    // preview.
    f->인쇄("");
    EXPECT_FALSE(previewed);
    EXPECT_EQ(dialogs->shown.size(), 2);
  }
}

TEST_P(StatementPrint, DailySubtotalRowsAreDrawnButNotSummedTwice) {
  // Two trips on March 4 and one on March 5; with daily subtotals the list holds those three rows
  // plus one subtotal row for each day.
  Save({"2024-03-04", "한빛상사", 1000, 0, 0, ""});
  Save({"2024-03-04", "한빛상사", 2000, 0, 0, ""});
  Save({"2024-03-05", "한빛상사", 4000, 0, 0, ""});
  // The screen is opened first so the subtotal box is checked before List runs its query.
  Open();
  f->chk일자별합계->setChecked(true);
  List(31);
  ASSERT_EQ(f->sp->MaxRows(), 5);
  f->인쇄("fax");
  EXPECT_TRUE(Texts(*recording).contains("3,000")) << "the subtotal row is on paper";
  QStringList sums;
  for (const print::Call& c : recording->Calls())
    if (c.kind == print::Call::Text && std::abs(c.y - kSumsY) < 0.5 && c.x > 3.8 * 567) sums << c.text;
  // Only "7,000", the sum of the three trips, stands on the sums line; adding the subtotal rows
  // would give 10,000.
  EXPECT_EQ(sums, QStringList{"7,000"});
}

TEST_P(StatementPrint, PageOneCarriesTheFrameThePartiesAndTheColumnTitles) {
  Save({"2024-03-04", "한빛상사", 1000, 0, 0, ""});
  List(31);
  f->인쇄("fax");
  const QStringList texts = Texts(*recording);
  for (const char* t : {"거   래   명   세   표", "- Page 1 -", "공", "받", "(법인명)", "주  소", "소      계", "날짜", "상차지",
                        "매출금액", "220-81-62517", "123-45-67890", "박사장", "김한빛"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
  // Boxed values on paper wrap inside their boxes.
  for (const char* t : {"한빛물류(주)", "(주)한빛상사", "부산 중구", "서울 중구 세종대로 1", "운수", "화물주선", "도소매", "잡화"}) {
    const print::Call* c = Find(*recording, QString::fromUtf8(t));
    ASSERT_NE(c, nullptr) << t;
    EXPECT_EQ(c->kind, print::Call::BoxText) << t;
  }
  // 26 ruled rows under the title band, 27 bands down to 25.7 cm.
  int rules = 0;
  for (const print::Call& c : recording->Calls())
    if (c.kind == print::Call::Line && c.x == 0.7 * 567 && std::abs(c.x2 - 19.5 * 567) < 0.01 && c.y > 9.31 * 567 &&
        c.y < 25.69 * 567)
      ++rules;
  EXPECT_EQ(rules, 26);
  // With the screenshot directory set, the same statement is also written as a PDF there, and
  // printing then returns to the recorder.
  if (const QString dir = qEnvironmentVariable("VEROTAN_SCREENSHOT_DIR"); !dir.isEmpty()) {
    auto pdf = print::Printer::ForPdf(QDir(dir).filePath("statement.pdf"));
    print::SetCurrentPrinterForTest(pdf.get());
    f->인쇄("fax");
    print::SetCurrentPrinterForTest(recording.get());
  }
}

TEST_P(StatementPrint, ThePreviewPagesAndSwitchesToFullSize) {
  ManyTrips();
  List(3);  // 62 rows: two pages
  bool seen = false;
  WhenShown<pop명세서미리보기>([&](pop명세서미리보기* w) {
    seen = true;
    EXPECT_EQ(w->windowTitle(), "미 리 보 기");
    EXPECT_EQ(w->txtAllPage->text(), "2");
    // The window replaces the scale it was opened with by one that fits the page to the window.
    EXPECT_NE(w->txtScale->text(), "0.4") << "the fit scale replaces the opener's";
    EXPECT_EQ(w->Label1->text(), "페이지 : (현재) 1페이지 / (전체) 2페이지");
    // SSCmd[0] steps back and SSCmd[1] steps forward; on page one only the forward button is
    // enabled.
    EXPECT_FALSE(w->SSCmd[0]->isEnabled());
    EXPECT_TRUE(w->SSCmd[1]->isEnabled());
    EXPECT_TRUE(SumsPages(w->Surface()).isEmpty());
    testing_support::KeepScreenshot(w, "statement-preview.png");
    QTest::mouseClick(w->SSCmd[1], Qt::LeftButton);
    EXPECT_EQ(w->txtPage->text(), "2");
    EXPECT_FALSE(w->SSCmd[1]->isEnabled());
    EXPECT_FALSE(SumsPages(w->Surface()).isEmpty()) << "the sums row with the last page";
    testing_support::KeepScreenshot(w, "statement-preview-last-page.png");
    QTest::mouseClick(w->SSCmd[1], Qt::LeftButton);
    EXPECT_EQ(w->txtPage->text(), "2") << "never beyond the page count";
    // A typed page number past the count is not kept: the next step lands on page one.
    w->txtPage->setText("5");
    QTest::mouseClick(w->SSCmd[0], Qt::LeftButton);
    EXPECT_EQ(w->txtPage->text(), "1") << "a page without rows falls back to the first";
    QTest::mouseClick(w->SSCmd[1], Qt::LeftButton);

    // A click on pb switches between the fit scale and full size; a second click restores the fit
    // scale, which is why it is saved here.
    const QString fit = w->txtScale->text();
    QTest::mouseMove(w->pb, QPoint(w->pb->width() / 2, w->pb->height() / 2));
    QTest::mouseClick(w->pb, Qt::LeftButton, {}, QPoint(w->pb->width() / 2, w->pb->height() / 2));
    EXPECT_EQ(w->txtScale->text(), "1");
    EXPECT_TRUE(w->HScroll1->isVisible());
    EXPECT_TRUE(w->VScroll1->isEnabled());
    // At full size the page width in pixels is its width in twips divided by 15, about 793.7
    // pixels.
    EXPECT_NEAR(w->pb->width(), 11905.5 / 15, 1);
    w->VScroll1->setValue(10);
    w->HScroll1->setValue(4);
    // Vertical value 10 × 200 twips = 2000 and horizontal value 4 × 100 twips = 400, both shifting
    // the page up and left.
    EXPECT_EQ(w->pb->pos(), QPoint(ui::Px(-400), ui::Px(-2000))) << "100 and 200 twips a step";
    QTest::mouseClick(w->pb, Qt::LeftButton);
    EXPECT_EQ(w->txtScale->text(), fit);
    EXPECT_FALSE(w->HScroll1->isVisible());

    // The print asks for the range: cancelled nothing prints, all pages print both.
    WhenShown<pop출력범위설정>([](pop출력범위설정* d) { d->cmdCancel->click(); });
    QTest::mouseClick(w->SSCmd[2], Qt::LeftButton);
    EXPECT_TRUE(recording->Calls().isEmpty());
    // A cancelled print leaves the preview on the page it showed.
    EXPECT_EQ(w->txtPage->text(), "2");
    WhenShown<pop출력범위설정>([](pop출력범위설정* d) {
      d->AllPage->click();
      d->cmdOK->click();
    });
    QTest::mouseClick(w->SSCmd[2], Qt::LeftButton);
    EXPECT_EQ(Pages(*recording), 2);
    // A print of all pages from the preview puts the sums row on the last page only, as on paper.
    EXPECT_EQ(SumsPages(*recording), QList<int>{2});
    QTest::mouseClick(w->SSCmd5, Qt::LeftButton);
  });
  // The second button of the screen's button bar opens the preview; seen proves the handler ran.
  QTest::mouseClick(f->버튼배열[1]->isButton1(), Qt::LeftButton);
  EXPECT_TRUE(seen);
}

// The print from the preview, twice, as a user saves it to PDF: each print asks for its own file, and
// each file reads back with the texts of its page.
TEST_P(StatementPrint, EachPrintFromThePreviewKeepsItsOwnPdfThatReadsBack) {
  // Runs on SQLite only, per the skip message.
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "the pages are the same on both engines";
  Save({"2024-03-04", "한빛상사", 1234567, 0, 0, "25"});
  List(31);
  QTemporaryDir dir;
  auto pdf = print::Printer::ForDevice(print::kPdfPrinterName);
  const QStringList files = {dir.filePath("a.pdf"), dir.filePath("b.pdf")};
  // The two file names answer the save dialogs in turn, one for each print.
  dialogs->fileAnswers = files;
  QList<QStringList> drawn;
  for (int vat : {0, 1}) {
    f->optpart[vat]->setChecked(true);
    recording->ClearCalls();
    // The recorder keeps what the page holds, for comparing with the PDF's text.
    f->인쇄("fax");  // what the page holds, on the recording surface
    drawn << Texts(*recording);
    print::SetCurrentPrinterForTest(pdf.get());
    // Inside the preview, the range dialog is confirmed with its current choice, the page is
    // printed, and the window is closed.
    WhenShown<pop명세서미리보기>([](pop명세서미리보기* w) {
      WhenShown<pop출력범위설정>([](pop출력범위설정* d) { d->cmdOK->click(); });
      QTest::mouseClick(w->SSCmd[2], Qt::LeftButton);
      QTest::mouseClick(w->SSCmd5, Qt::LeftButton);
    });
    QTest::mouseClick(f->버튼배열[1]->isButton1(), Qt::LeftButton);
    print::SetCurrentPrinterForTest(recording.get());
  }
  QStringList saves;
  for (const testing_support::Shown& shown : dialogs->shown)
    if (shown.kind == "save") saves << shown.text;
  EXPECT_EQ(saves.size(), 2) << "each print asks where it goes";
  // Choice 0 prints the total with VAT (1,358,024 in words) and choice 1 the bare amount, so the
  // two files differ.
  ASSERT_TRUE(drawn[0].contains("합 계 금 액  :  일백삼십오만팔천이십사원"));
  ASSERT_TRUE(drawn[1].contains("합 계 금 액  :  일백이십삼만사천오백육십칠원"));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i].toStdString());
    testing_support::ExpectPdfReadsBack(files[i], drawn[i]);
  }
}

// Each test runs once per database engine, named by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, StatementPrint, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
