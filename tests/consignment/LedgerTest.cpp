/*
 * Tests the forwarding ledger form frm화물운송주선대장 and its print control mainj. SetUp adds two
 * codecomp rows, and Transport inserts maincar rows with a fixed route and weight. The form lists
 * one day's rows together with carrier details from codecomp, totals the amounts in spb, and lets
 * cells be edited in place with the keyboard and mouse. Printing goes through mainj to the
 * recording printer at 21 lines a page. The last two tests drive mainj alone: line_cont stores
 * lines by number, menu_print pages them, and LeftH cuts text by byte width.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "ConsignmentFixture.h"
#include "consignment/frm화물운송주선대장.h"
#include "consignment/mainj.h"
#include "controls/rButton.h"
#include "support/GridMouse.h"
#include "support/LoadedMachine.h"
#include "support/Typing.h"
#include "support/PdfSheet.h"
#include "support/PrintedTexts.h"

using consignment_test::ConsignmentDb;
using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

class Ledger : public ConsignmentDb {
 protected:
  void SetUp() override {
    ConsignmentDb::SetUp();
    // When the base SetUp skipped the test, no database was opened, so the inserts must not run.
    if (IsSkipped()) return;
    gCompanyDb->Execute("insert into codecomp (compname, tel, carno, drivername) values "
                        "('대한화주', '02-111', NULL, NULL), ('한진운송', '02-222-3333', '서울12가3456 카고', '홍길동')");
  }
  void Transport(const QString& day, const QString& shipper, const QString& carrier, qint64 contracted,
                 qint64 paid, const QString& memo = "") {
    // Every row shares the same start, end and weight; money14 takes the contracted amount and
    // money24 the paid one.
    gCompanyDb->Execute("insert into maincar (eday, outcomp, incomp, startpos, endpos, gr, money14, money24, memo1)"
                        " values (?, ?, ?, '부산', '서울', '5톤', ?, ?, ?)",
                        {day, shipper, carrier, contracted, paid, memo});
  }
  // The test waits for the window to become active so that clicks and keys reach it. The date is
  // set to 2024-05-03, but nothing is loaded until the first button or LoadForwardingLedger.
  frm화물운송주선대장* Open() {
    auto* w = ui::Forms::Get<frm화물운송주선대장>();
    w->resize(1100, 500);
    w->Show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, testing_support::kPatienceMs));
    w->fndEday->SetValue(QDate(2024, 5, 3));
    return w;
  }
  static void Press(rButton* b) { QTest::mouseClick(b->isButton1(), Qt::LeftButton); }
  // The highest page number seen in any call, so it stays 0 when nothing was printed.
  int Pages() const {
    int pages = 0;
    for (const print::Call& c : printer->Calls()) pages = std::max(pages, c.page);
    return pages;
  }
  // The position must match within 0.05 mm on both axes.
  bool PrintedAt(const QString& text, int page, double x, double y) const {
    for (const print::Call& c : Texts())
      if (c.text == text && c.page == page && std::abs(c.xMm() - x) < 0.05 && std::abs(c.yMm() - y) < 0.05)
        return true;
    return false;
  }
  int CountText(const QString& text) const {
    int n = 0;
    for (const print::Call& c : Texts()) n += c.text == text;
    return n;
  }
};

// Only the two 2024-05-03 rows are listed. Column 12 is contracted minus paid: 300,000 − 250,000 =
// 50,000 and 100,000 − 120,000 = −20,000. So spb shows 400,000 contracted and 50,000 − 20,000 =
// 30,000.
TEST_P(Ledger, ListsTheDaysTransportsWithTheirCarriersAndTotals) {
  Transport("2024-05-03", "대한화주", "한진운송", 300000, 250000, "야간");
  Transport("2024-05-03", "없는화주", "없는운송", 100000, 120000);
  Transport("2024-05-04", "대한화주", "한진운송", 1, 1);
  frm화물운송주선대장* w = Open();
  EXPECT_EQ(w->sp->MaxRows(), 0);
  Press(w->버튼배열[0]);
  ASSERT_EQ(w->sp->MaxRows(), 2);
  QStringList first;
  for (int c = 1; c <= 13; ++c) first << w->sp->GetText(c, 1);
  EXPECT_EQ(first.join('|'), "대한화주||5톤|부산|서울|한진운송|02-222-3333|서울12가3456 카고|홍길동|300,000|250,000|50,000|야간");
  EXPECT_EQ(w->sp->GetText(6, 2), "없는운송");  // a carrier without its row is still listed
  EXPECT_EQ(w->sp->GetText(7, 2), "");
  EXPECT_EQ(w->sp->GetText(12, 2), "-20,000");
  EXPECT_EQ(w->spb->GetText(10, 1), "400,000");
  EXPECT_EQ(w->spb->GetText(12, 1), "30,000");
  EXPECT_EQ(w->spb->GetText(13, 1), "");
  // An amount typed into the list counts in the totals at once, and prints as typed: the click lands in
  // the cell's open editor, whose text the typing replaces.
  ASSERT_TRUE(testing_support::ClickCell(*w->sp, 11, 2));
  // The click must leave an editor open on (11, 2) before typing, or the keys would go elsewhere.
  ASSERT_EQ(EditingCell(*w->sp), QPoint(11, 2));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QTest::keyClicks(editor, "20000");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  // Typing 20,000 over 120,000 gives a paid total of 250,000 + 20,000 = 270,000.
  EXPECT_EQ(w->spb->GetText(11, 1), "270,000");
  EXPECT_EQ(w->spb->GetText(13, 1), "");

  // No rows exist for 2024-05-05, so printing only warns and sends nothing to the printer.
  w->fndEday->SetValue(QDate(2024, 5, 5));
  w->LoadForwardingLedger();
  EXPECT_EQ(w->sp->MaxRows(), 0);
  Press(w->버튼배열[1]);
  EXPECT_EQ(dialogs.Texts(), QStringList{"인쇄할 자료가 없습니다."});
  EXPECT_TRUE(printer->Calls().isEmpty());
  dialogs.shown.clear();
  // The export button asks for a file name, and its default carries the form's date as 20240505.
  Press(w->버튼배열[2]);  // the name asked for is cancelled
  EXPECT_TRUE(dialogs.LastText().contains("화물운송주선대장_20240505.csv")) << dialogs.LastText().toStdString();
}

// "울산" is committed into (4, 1) when Down moves to row 2. Up returns to row 1, Return keeps the
// editor on (4, 1), and a click on (13, 2) opens that cell. Row 2 keeps its 부산.
TEST_P(Ledger, ArrowsEnterAndClicksLandInAnOpenEditor) {
  Transport("2024-05-03", "대한화주", "한진운송", 300000, 250000);
  Transport("2024-05-03", "동해화주", "한진운송", 100000, 90000);
  frm화물운송주선대장* w = Open();
  Press(w->버튼배열[0]);
  ASSERT_EQ(w->sp->MaxRows(), 2);
  grid::Spread& g = *w->sp;
  std::vector<QPoint> cells;
  ASSERT_TRUE(testing_support::ClickCell(g, 4, 1));
  cells.push_back(EditingCell(g));
  testing_support::TypeText(QApplication::focusWidget(), "울산");
  Key(Qt::Key_Down);
  cells.push_back(EditingCell(g));
  Key(Qt::Key_Up);
  cells.push_back(EditingCell(g));
  Key(Qt::Key_Return);
  cells.push_back(EditingCell(g));
  ASSERT_TRUE(testing_support::ClickCell(g, 13, 2));
  cells.push_back(EditingCell(g));
  EXPECT_EQ(cells, (std::vector<QPoint>{{4, 1}, {4, 2}, {4, 1}, {4, 1}, {13, 2}}));
  EXPECT_EQ(g.GetText(4, 1), "울산");
  EXPECT_EQ(g.GetText(4, 2), "부산");
}

TEST_P(Ledger, PrintsTwentyOneLinesAPageWithTheLineFieldsAsTheGridShowsThem) {
  for (int i = 1; i <= 22; ++i)
    Transport("2024-05-03", i == 1 ? "가나다라마바사아" : "ABCDEFGHIJKLMN", "한진운송", i == 2 ? 1234567 : 0,
              i == 2 ? 1239567 : 0, i == 3 ? "a$b" : "");
  frm화물운송주선대장* w = Open();
  w->LoadForwardingLedger();
  Press(w->버튼배열[1]);
  EXPECT_EQ(Pages(), 2);
  EXPECT_EQ(CountText("화 물 운 송 주 선 대 장"), 2);  // a fresh form on each page
  EXPECT_TRUE(PrintedAt("ABCDEFGHIJKL", 2, 17.6, 43.5));  // line 22 in the first row of page 2
  EXPECT_TRUE(PrintedAt("가나다라마바", 1, 17.6, 43.5));
  EXPECT_EQ(CountText(" 22"), 1);
  EXPECT_EQ(CountText(" 21"), 1);
  EXPECT_EQ(CountText("1,234,567"), 1);
  EXPECT_EQ(CountText("-5,000"), 1);
  EXPECT_EQ(CountText("a$b"), 1);  // a "$" in a cell no longer loses its line
  // The date heading is printed in parts: year, month, day and the weekday character for
  // 2024-05-03.
  EXPECT_TRUE(PrintedAt("2024", 1, 9, 20.5));
  EXPECT_TRUE(PrintedAt("05", 1, 23, 20.5));
  EXPECT_TRUE(PrintedAt("03", 1, 34, 20.5));
  EXPECT_TRUE(PrintedAt("금", 1, 45, 20.5));
  // Setting CONSIGNMENT_SHOT saves the first printed page as an image.
  if (!qEnvironmentVariableIsEmpty("CONSIGNMENT_SHOT")) {
    auto page = print::Printer::ForImages(100);
    w->mainj1->menu_print(*page, "2024-05-03", 0, 0, 2);
    if (!page->Pages().isEmpty()) page->Pages().first().save(qEnvironmentVariable("CONSIGNMENT_SHOT") + ".ledger.png");
  }
  // Printed to PDF, every text of both pages reads back from the file.
  if (GetParam() == TestEngine::SQLite) {
    QTemporaryDir dir;
    auto pdf = print::Printer::ForPdf(dir.filePath("ledger.pdf"));
    print::SetCurrentPrinterForTest(pdf.get());
    Press(w->버튼배열[1]);
    print::SetCurrentPrinterForTest(printer.get());
    testing_support::ExpectPdfReadsBack(dir.filePath("ledger.pdf"), testing_support::PrintedTexts(*printer));
  }
  EXPECT_EQ(printer->Orientation(), print::vbPRORLandscape);
  for (const print::Call& c : printer->Calls()) {
    if (c.kind != print::Call::Text) continue;
    if (c.text == "02-222-3333") {
      // The carrier's phone prints at size 8 and the car number at size 9.
      EXPECT_EQ(c.fontSize, 8);
    }
    if (c.text == "서울12가3456 카고") {
      EXPECT_EQ(c.fontSize, 9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Ledger, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

// The print control alone: the pages for 21 and 42 lines, lines kept above the last one, and no limit.
TEST(LedgerPrintControl, PagesFollowTheLastLineNumber) {
  auto printer = print::Printer::Recording();
  const QStringList line = {"화주", "", "", "", "", "", "", "", "", "1", "2", "3", ""};
  struct Case {
    int lines, pages, forms;
  } cases[] = {{0, 0, 0}, {21, 1, 1}, {22, 2, 2}, {42, 2, 2}, {43, 3, 3}, {6000, 286, 286}};
  for (const Case& c : cases) {
    // A fresh control for each case keeps lines from carrying over.
    mainj control;
    for (int i = 1; i <= c.lines; ++i) control.line_cont(i, line);
    printer->ClearCalls();
    control.menu_print(*printer, "2024-05-03", 0, 0, 2);
    int pages = 0, forms = 0, numbered = 0;
    for (const print::Call& k : printer->Calls()) {
      if (k.kind == print::Call::EndDoc) continue;
      pages = std::max(pages, k.page);
      forms += k.text == "화 물 운 송 주 선 대 장";
      numbered += k.text == " " + QString::number(c.lines);
    }
    EXPECT_EQ(pages, c.pages) << c.lines;
    EXPECT_EQ(forms, c.forms) << c.lines;
    EXPECT_EQ(numbered, c.lines > 0 ? 1 : 0) << c.lines;
    EXPECT_EQ(printer->Calls().last().kind, print::Call::EndDoc);
  }
  // The latest line number is the last line printed: lines stored above it stay unprinted, and a short
  // line leaves its row empty.
  mainj control;
  for (int i = 1; i <= 5; ++i) control.line_cont(i, line);
  control.line_cont(2, {"짧은", "줄"});
  printer->ClearCalls();
  control.menu_print(*printer, "2024-05-03", 0, 0, 2);
  int rows = 0;
  for (const print::Call& k : printer->Calls()) rows += k.text == "화주";
  EXPECT_EQ(rows, 1);
  // A negative line number is refused.
  EXPECT_FALSE(control.line_cont(-1, line));
}

TEST(LedgerPrintControl, LeftHNeverSplitsADoubleByteCharacter) {
  // The width counts a double-byte character as 2. Twelve bytes hold six Hangul characters, and 5
  // bytes hold two, since a third would need 6. In "A가B" at width 2, the Hangul character would
  // end at byte 3, so only "A" is kept. Text within the width is returned whole.
  EXPECT_EQ(mainj::LeftH("가나다라마바사아", 12), "가나다라마바");
  EXPECT_EQ(mainj::LeftH("가나다", 5), "가나");
  EXPECT_EQ(mainj::LeftH("A가B", 2), "A");
  EXPECT_EQ(mainj::LeftH("짧음", 9), "짧음");
}

}  // namespace
