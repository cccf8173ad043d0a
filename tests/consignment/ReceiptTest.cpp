/*
 * Exercises the consignment receipt popup against SQLite and PostgreSQL through the ConsignmentDb
 * fixture. Each test opens the popup, writes into its grid tsp, and prints with the first button.
 * A print both draws on the fixture's recording printer and stores a row in Sutag. The tests then
 * read that row back with Count, At and Stored, and check several things: txtSel, which is empty
 * while the popup holds a new receipt and carries the stored ID once one is loaded; the dialogs
 * the code raised; and the printer's recorded calls, including their positions in millimetres.
 */
#include <QLineEdit>
#include <QPoint>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "ConsignmentFixture.h"
#include "consignment/pop수탁증.h"
#include "controls/rButton.h"
#include "support/GridMouse.h"
#include "support/ModalWindows.h"
#include "support/Typing.h"
#include "support/PdfSheet.h"
#include "support/PrintedTexts.h"

using consignment_test::ConsignmentDb;
using testing_support::ClickCell;
using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

class Receipt : public ConsignmentDb {
 protected:
  // Takes the popup instance from ui::Forms, loads and shows it, then drains the event queue so
  // work queued by the show has run before a test touches the grid.
  pop수탁증* Open() {
    auto* form = ui::Forms::Get<pop수탁증>();
    form->Load();
    form->Show();
    QCoreApplication::processEvents();
    return form;
  }
  // Clicks the inner skin button of 버튼배열[0], which prints the receipt and then stores it.
  void Print(pop수탁증* form) { QTest::mouseClick(form->버튼배열[0]->isButton1(), Qt::LeftButton); }
  // At returns the first result, so this is only read after a test has asserted that Sutag holds a
  // single row.
  QString Stored(const QString& column) { return At("select " + column + " from Sutag").text(); }
};

// The company name typed with blanks around it is stored trimmed, and ticking row 14 of column 6
// stores 후불. An empty txtSel after the print means the next print inserts again rather than
// updating.
TEST_P(Receipt, EveryPrintOfANewReceiptKeepsAnotherRow) {
  pop수탁증* form = Open();
  EXPECT_EQ(form->tsp->GetText(6, 1), "2024-03-15");
  form->tsp->SetText(3, 3, " 베로탄물류 ");
  form->tsp->SetText(3, 7, "3000");
  form->tsp->SetText(6, 14, "1");
  form->tsp->SetText(3, 13, "2 CBM");
  Print(form);
  ASSERT_EQ(Count("select count(*) from Sutag"), 1);
  EXPECT_EQ(Stored("ustr1"), "베로탄물류");
  EXPECT_EQ(Stored("ustr7"), "3000");
  EXPECT_EQ(Stored("ustr18"), "2 CBM");
  EXPECT_EQ(Stored("ustr19"), "후불");
  EXPECT_EQ(Stored("Dates"), "2024-03-15");
  EXPECT_EQ(form->txtSel->text(), "") << "the popup still holds a new receipt";

  // The same receipt printed again with 선불: a second copy, kept beside the first.
  SetDay(QDate(2024, 3, 16));
  // Clearing the 14 mark and ticking 13 switches the payment text to 선불. The second row carries
  // the new day 2024-03-16, while the first keeps 2024-03-15.
  form->tsp->SetText(6, 14, "");
  form->tsp->SetText(6, 13, "1");
  Print(form);
  ASSERT_EQ(Count("select count(*) from Sutag"), 2);
  EXPECT_EQ(Count("select count(*) from Sutag where ustr19 = '후불' and Dates = '2024-03-15' and ustr7 = '3000'"), 1);
  EXPECT_EQ(Count("select count(*) from Sutag where ustr19 = '선불' and Dates = '2024-03-16' and ustr7 = '3000'"), 1);
  EXPECT_EQ(form->txtSel->text(), "");
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();
}

TEST_P(Receipt, TwoPrintsToPdfKeepTwoFilesThatReadBack) {
  // The page drawn does not depend on the database, so the PDF path is run on one engine only.
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "the page is the same on both engines";
  pop수탁증* form = Open();
  form->tsp->SetText(3, 3, "베로탄물류 (주)");
  form->tsp->SetText(3, 4, "인천 남동구 논현로 12");
  form->tsp->SetText(3, 8, "부산 신항 3부두");
  form->tsp->SetText(3, 7, "3000");
  form->tsp->SetText(6, 14, "1");
  // This first print also stores a row, which is why three rows are counted at the end.
  Print(form);  // on the recording surface: what the page holds
  const QStringList drawn = testing_support::PrintedTexts(*printer);
  ASSERT_TRUE(drawn.contains("인천 남동구 논현로 12"));
  QTemporaryDir dir;
  auto pdf = print::Printer::ForDevice(print::kPdfPrinterName);
  print::SetCurrentPrinterForTest(pdf.get());
  // The scripted save dialogs answer in order: the first PDF print gets the first name, the second
  // print the second.
  dialogs.fileAnswers = {dir.filePath("수탁증.pdf"), dir.filePath("수탁증 선불.pdf")};
  Print(form);
  form->tsp->SetText(6, 14, "");
  form->tsp->SetText(6, 13, "1");
  Print(form);
  // Puts the fixture's recording printer back before any assertion can end the test early.
  print::SetCurrentPrinterForTest(printer.get());
  ASSERT_EQ(dialogs.shown.size(), 2) << "each print asks for its own file";
  // The second dialog proposes the base name with " (2)" added, in the folder of the first answer.
  EXPECT_EQ(dialogs.shown[1].proposed, dir.filePath("수탁증 (2).pdf"));
  EXPECT_EQ(Count("select count(*) from Sutag"), 3);
  for (const char* name : {"수탁증.pdf", "수탁증 선불.pdf"}) {
    SCOPED_TRACE(name);
    // Each PDF must give back the texts that were drawn on the recording surface.
    testing_support::ExpectPdfReadsBack(dir.filePath(QString::fromUtf8(name)), drawn);
  }
}

// Loading the stored receipt sets txtSel to its ID. Once that row is gone, the first print finds
// nothing to update and inserts a new row. The second print then updates that new row, so one row
// remains and txtSel holds its new ID.
TEST_P(Receipt, AReceiptFromTheHistoryDeletedMeanwhileIsKeptAgainOnce) {
  pop수탁증* form = Open();
  Print(form);
  const qint64 first = static_cast<qint64>(At("select ID from Sutag").num());
  auto stored = consignment::LoadReceipt(*gCompanyDb, first);
  ASSERT_TRUE(stored.has_value());
  form->FillFromStored(*stored);
  gCompanyDb->Execute("delete from Sutag");
  Print(form);
  Print(form);
  ASSERT_EQ(Count("select count(*) from Sutag"), 1);
  EXPECT_EQ(form->txtSel->text(), At("select ID from Sutag").text());
}

// Ticking one mark clears the other, and a second click on a ticked mark leaves neither ticked. A
// 0 left in the cell at column 3, row 7 is emptied when another cell is clicked. So a print with
// no mark and that emptied cell stores two empty columns.
TEST_P(Receipt, TheMarksExcludeEachOtherAndALeftZeroIsEmptied) {
  pop수탁증* form = Open();
  ASSERT_TRUE(ClickCell(*form->tsp, 6, 13));
  EXPECT_EQ(form->tsp->GetText(6, 13), "1");
  ASSERT_TRUE(ClickCell(*form->tsp, 6, 14));
  EXPECT_EQ(form->tsp->GetText(6, 14), "1");
  EXPECT_NE(form->tsp->GetText(6, 13), "1");
  ASSERT_TRUE(ClickCell(*form->tsp, 6, 14));  // un-ticking leaves both empty
  EXPECT_NE(form->tsp->GetText(6, 13), "1");
  EXPECT_NE(form->tsp->GetText(6, 14), "1");
  form->tsp->SetText(3, 7, "0");
  ASSERT_TRUE(ClickCell(*form->tsp, 3, 7));
  ASSERT_TRUE(ClickCell(*form->tsp, 3, 8));
  EXPECT_EQ(form->tsp->GetText(3, 7), "");
  Print(form);
  EXPECT_EQ(Stored("ustr19"), "");
  EXPECT_EQ(Stored("ustr7"), "");
}

// With Sutag dropped, the store fails after the page has gone to the printer. One dialog reports
// it, and txtSel stays empty because nothing was kept.
TEST_P(Receipt, AStoreThatFailsIsReportedAfterThePrint) {
  pop수탁증* form = Open();
  gCompanyDb->Execute("drop table Sutag");
  Print(form);
  ASSERT_EQ(dialogs.Texts().size(), 1);
  EXPECT_TRUE(dialogs.Texts()[0].startsWith("수탁증을 인쇄했으나 저장하지 못했습니다.")) << dialogs.Texts()[0].toStdString();
  EXPECT_EQ(form->txtSel->text(), "");
  EXPECT_FALSE(printer->Calls().isEmpty());
}

TEST_P(Receipt, ThePageCarriesEveryTextTwiceTheRightCopy143MillimetresFurther) {
  // The representative name is stored with blanks around it; it is checked below printed without
  // them.
  gCompanyDb->Execute("insert into 주선사정보 (사용자상호, 대표자명, 기본사용자) values ('베로탄물류', ' 김대표 ', 1)");
  gCompanyDb->Execute("insert into 거래처정보 (거래처명, 대표자명) values ('대한통운', '박사장')");
  pop수탁증* form = Open();
  form->tsp->SetText(6, 1, "2024-03-05");
  form->tsp->SetText(3, 3, "베로탄물류");
  form->tsp->SetText(3, 5, "대한통운");
  form->tsp->SetText(6, 9, "222-22-22222");
  form->tsp->SetText(6, 13, "1");
  Print(form);
  const QList<print::Call> texts = Texts();
  // Counts text calls with exactly this text lying within 0.05 mm of (x, y).
  auto at = [&texts](const QString& text, double x, double y) {
    int n = 0;
    for (const print::Call& c : texts)
      n += c.text == text && std::abs(c.xMm() - x) < 0.05 && std::abs(c.yMm() - y) < 0.05;
    return n;
  };
  // Every text left of 144.2 mm must have exactly one twin 143 mm to its right, for example the
  // title at 50 mm and 193 mm. Since left*2 equals the total, the right copy holds nothing else.
  int left = 0;
  for (const print::Call& c : texts) {
    if (c.xMm() >= 144.2) continue;
    ++left;
    EXPECT_EQ(at(c.text, c.xMm() + 143, c.yMm()), 1) << c.text.toStdString() << " at " << c.xMm();
  }
  EXPECT_EQ(left * 2, texts.size());
  // d = 0 checks the left copy and d = 143 the right one.
  for (double d : {0.0, 143.0}) {
    EXPECT_EQ(at("화물운송위ㆍ수탁증", 50.0 + d, 16.5), 1);
    // The ticked mark in row 13 draws its circle at 111.5 mm, and nothing is drawn at 119.0 mm,
    // where the other mark would go.
    EXPECT_EQ(at("○", 117.0 + d, 111.5), 1);
    EXPECT_EQ(at("○", 117.0 + d, 119.0), 0);
    // The date 2024-03-05 is printed as three separate pieces: year, month and day.
    EXPECT_EQ(at("2024", 43.5 + d, 147.0), 1);
    EXPECT_EQ(at("03", 60.5 + d, 147.0), 1);
    EXPECT_EQ(at("05", 75.5 + d, 147.0), 1);
    EXPECT_EQ(at("222-22-22222", 112.5 + d, 79.8), 1);
    EXPECT_EQ(at("김대표", 77.5 + d, 163.0), 1);
    EXPECT_EQ(at("박사장", 77.5 + d, 171.0), 1);
  }
  // Scans every recorded call: circles, vertical lines at x 193.1 mm, lines starting at 193.0 mm,
  // and dotted lines.
  int circles = 0, at1931 = 0, at1930 = 0, dotted = 0;
  for (const print::Call& c : printer->Calls()) {
    circles += c.kind == print::Call::Circle;
    if (c.kind != print::Call::Line) continue;
    at1931 += std::abs(c.xMm() - 193.1) < 0.01 && std::abs(c.x2Mm() - 193.1) < 0.01;
    at1930 += std::abs(c.xMm() - 193.0) < 0.01;
    dotted += c.drawStyle == print::vbDot;
  }
  EXPECT_EQ(circles, 8);  // 16 to 19 in each copy
  EXPECT_EQ(at1931, 1);
  EXPECT_EQ(at1930, 0);
  EXPECT_EQ(dotted, 1);
  EXPECT_EQ(printer->Orientation(), print::vbPRORLandscape);
  // With CONSIGNMENT_SHOT set, the form and its values are drawn again on an image printer and the
  // first page is saved to that path for viewing. Nothing here is asserted.
  if (!qEnvironmentVariableIsEmpty("CONSIGNMENT_SHOT")) {
    auto page = print::Printer::ForImages(100);
    form->수탁증폼인쇄(*page);
    form->PrintReceiptValues(*page, "2024-03-05", form->ReadRepresentatives());
    page->EndDoc();
    if (!page->Pages().isEmpty()) page->Pages().first().save(qEnvironmentVariable("CONSIGNMENT_SHOT"));
  }
}

// The receipt's date goes to the date cell and its ID to txtSel. With no payment text stored,
// neither mark is ticked. Once texts[18] holds 후불, reloading ticks row 14 and leaves row 13 clear.
TEST_P(Receipt, AStoredReceiptReopensWithItsDateAndItsMarkOrNone) {
  pop수탁증* form = Open();
  consignment::StoredReceipt stored;
  stored.id = 7;
  stored.dates = "2024-02-01";
  stored.texts[3] = "대한통운";
  form->FillFromStored(stored);
  EXPECT_EQ(form->tsp->GetText(6, 1), "2024-02-01");
  EXPECT_EQ(form->tsp->GetText(3, 5), "대한통운");
  EXPECT_NE(form->tsp->GetText(6, 13), "1");
  EXPECT_NE(form->tsp->GetText(6, 14), "1");
  EXPECT_EQ(form->txtSel->text(), "7");
  stored.texts[18] = "후불";
  form->FillFromStored(stored);
  EXPECT_EQ(form->tsp->GetText(6, 14), "1");
  EXPECT_NE(form->tsp->GetText(6, 13), "1");
}

TEST_P(Receipt, ArrowsEnterAndClicksLandInAnOpenEditorOfTheValueCells) {
  std::vector<QPoint> cells;
  QString typedName, typedZero;
  // WhenShown runs this once the popup is up in its modal show below. The closing click on 버튼배열[1]
  // ends the show, so Show(true) returns.
  testing_support::WhenShown<pop수탁증>([&](pop수탁증* form) {
    grid::Spread& g = *form->tsp;
    ClickCell(g, 3, 3);
    cells.push_back(EditingCell(g));
    testing_support::TypeText(QApplication::focusWidget(), "베로탄물류");
    Key(Qt::Key_Down);  // onto the address under it
    cells.push_back(EditingCell(g));
    // Read after moving down, so it shows that leaving the cell with Down commits the typed name.
    typedName = g.GetText(3, 3);
    Key(Qt::Key_Down);
    cells.push_back(EditingCell(g));
    Key(Qt::Key_Return);  // the edit is taken and the cell stays open
    cells.push_back(EditingCell(g));
    ClickCell(g, 3, 7);  // the fare
    cells.push_back(EditingCell(g));
    QTest::keyClicks(QApplication::focusWidget(), "0");
    Key(Qt::Key_Down);  // a 0 typed and left is emptied
    cells.push_back(EditingCell(g));
    typedZero = g.GetText(3, 7);
    ClickCell(g, 4, 8);  // a label cell stays closed
    cells.push_back(EditingCell(g));
    QTest::mouseClick(form->버튼배열[1]->isButton1(), Qt::LeftButton);
  });
  auto* form = ui::Forms::Get<pop수탁증>();
  form->Show(true);
  // Return leaves the editor open on the same cell, so that cell is recorded twice. The label cell
  // opens no editor, which records an empty point.
  EXPECT_EQ(cells, (std::vector<QPoint>{{3, 3}, {3, 4}, {3, 5}, {3, 5}, {3, 7}, {3, 8}, {}}));
  EXPECT_EQ(typedName, "베로탄물류");
  EXPECT_EQ(typedZero, "");
}

// Every test runs once per engine, and EngineName names each run.
INSTANTIATE_TEST_SUITE_P(Engines, Receipt, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
