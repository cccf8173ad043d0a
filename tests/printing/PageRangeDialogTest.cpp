// The page-range dialog driven offscreen: the printer list and the current printer, the range
// choices and their validation, the four results after OK and Cancel, and its messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/print/Printer.h"
#include "printing/pop출력범위설정.h"
#include "support/LoadedMachine.h"
#include "support/ScriptedDialogs.h"

using namespace print;

namespace {

// Two installed printer names. The fixture adds kPdfPrinterName as the third list entry.
const QString kOffice = QStringLiteral("사무실프린터");
const QString kStore = QStringLiteral("창고프린터");

// Replaces the installed list and the current printer with test objects, and resets the four
// global results before each test.
class PageRangeDialog : public testing::Test {
 protected:
  void SetUp() override {
    installed = {kOffice, kStore, kPdfPrinterName};
    SetInstalledPrintersForTest(&installed);
    printer = Printer::Recording();
    printer->SetDeviceName(kOffice);
    SetCurrentPrinterForTest(printer.get());
    // The value 7 is not a result the dialog gives, so any field it leaves unwritten still reads
    // 7.
    gPrintCancelled = gPrintAllPages = gPrintFromPage = gPrintToPage = 7;  // stale values of an earlier run
  }
  // Unloads and deletes the dialog if it still exists, then detaches the test printer and list, so
  // the next test starts without them.
  void TearDown() override {
    if (dlg) {
      dlg->Unload();
      delete dlg.data();
    }
    SetCurrentPrinterForTest(nullptr);
    SetInstalledPrintersForTest(nullptr);
  }
  // Opens the dialog without blocking and waits until it is the active window, so focus and key
  // checks work.
  pop출력범위설정* Open() {
    dlg = new pop출력범위설정();
    dlg->Show(false);
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg, testing_support::kPatienceMs));
    return dlg;
  }
  // True when the dialog was never created, has been destroyed, or is unloaded.
  bool Closed() const { return !dlg || !dlg->IsLoaded(); }
  // The argument order is cancelled, all pages, from page, to page.
  void ExpectResults(int cancelled, int all, int from, int to) const {
    EXPECT_EQ(gPrintCancelled, cancelled);
    EXPECT_EQ(gPrintAllPages, all);
    EXPECT_EQ(gPrintFromPage, from);
    EXPECT_EQ(gPrintToPage, to);
  }

  QStringList installed;
  std::unique_ptr<Printer> printer;
  testing_support::ScriptedDialogs dialogs;
  QPointer<pop출력범위설정> dlg;
};

}  // namespace

// The checks run from a zero-delay timer because Show(true) blocks until the dialog closes, and
// the timer fires inside that wait.
TEST_F(PageRangeDialog, OpensOnTheCurrentPrinterAndOkAtOnceMeansAllPages) {
  dlg = new pop출력범위설정();
  QTimer::singleShot(0, dlg, [this] {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("인  쇄 "));
    EXPECT_EQ(dlg->cbxPrinters->count(), 3);
    EXPECT_EQ(dlg->cbxPrinters->itemText(2), kPdfPrinterName);
    EXPECT_EQ(dlg->cbxPrinters->currentText(), kOffice);
    EXPECT_EQ(dlg->lblStatus->text(), QStringLiteral("기본프린터; 준비됨"));
    EXPECT_TRUE(dlg->AllPage->isChecked());
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
  });
  dlg->Show(true);  // returns when OK closes the dialog
  EXPECT_TRUE(Closed());
  // OK with all pages chosen gives cancelled 0 and all pages 1, and writes 0 into both page
  // numbers.
  ExpectResults(0, 1, 0, 0);
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Return in the printer list closes the dialog with the same all-pages result as OK.
TEST_F(PageRangeDialog, EnterInThePrinterListActsAsOk) {
  Open();
  dlg->cbxPrinters->setFocus();
  QTest::keyClick(dlg->cbxPrinters, Qt::Key_Return);
  EXPECT_TRUE(Closed());
  ExpectResults(0, 1, 0, 0);
}

// Each case chooses some pages, fills both boxes and presses OK. A valid range closes the dialog,
// and an invalid one shows a message, empties the boxes and keeps the dialog open.
TEST_F(PageRangeDialog, RangesAreCheckedBeforeTheDialogCloses) {
  struct Case { const char* from; const char* to; const char* message; int first, last; };
  const Case cases[] = {
      {"2", "2", nullptr, 2, 2},
      {"1", "5", nullptr, 1, 5},
      {"2페이지", " 3", nullptr, 2, 3},              // the leading number of the text
      {"2.6", "3.4", nullptr, 3, 3},                 // rounded to whole pages
      {"3", "2", "출력범위설정이 잘못되었습니다", 0, 0},
      {"", "5", "출력범위를 선택해 주세요", 0, 0},
      {"4", "", "출력범위를 선택해 주세요", 0, 0},
      {"가", "나", "출력범위설정이 잘못되었습니다", 0, 0},  // no numbers: page 0 does not exist
      {"0", "3", "출력범위설정이 잘못되었습니다", 0, 0},
      {"1", "40000", "출력범위설정이 잘못되었습니다", 0, 0},  // beyond 16-bit page numbers
  };
  for (const Case& c : cases) {
    dialogs.shown.clear();
    gPrintCancelled = gPrintAllPages = gPrintFromPage = gPrintToPage = 7;
    Open();
    // The click lands on the radio button's left edge, its indicator, so the button is checked and
    // focus moves to FromP.
    QTest::mouseClick(dlg->SomePage, Qt::LeftButton, {}, QPoint(6, dlg->SomePage->height() / 2));
    EXPECT_TRUE(dlg->FromP->hasFocus());
    dlg->FromP->setText(QString::fromUtf8(c.from));
    dlg->ToPP->setText(QString::fromUtf8(c.to));
    QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    if (!c.message) {
      EXPECT_TRUE(Closed()) << c.from << "~" << c.to;
      ExpectResults(0, 0, c.first, c.last);
      EXPECT_TRUE(dialogs.shown.isEmpty());
      continue;
    }
    ASSERT_EQ(dialogs.shown.size(), 1) << c.from << "~" << c.to;
    EXPECT_EQ(dialogs.LastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("베로탄 도르벤"));
    EXPECT_EQ(dialogs.shown[0].style, ui::vbQuestion);
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(dlg->FromP->text().isEmpty());
    EXPECT_TRUE(dlg->ToPP->text().isEmpty());
    EXPECT_TRUE(dlg->FromP->hasFocus());
    // A refused range writes nothing, so all four results keep the 7 set before the case.
    ExpectResults(7, 7, 7, 7);  // nothing written while the dialog stays open
    dlg->cmdCancel_Click();
  }
}

// Clicking a range box selects some pages. Choosing all pages empties both boxes but leaves them
// enabled.
TEST_F(PageRangeDialog, EnteringARangeBoxChoosesSomePagesAndAllPagesEmptiesThem) {
  Open();
  QTest::mouseClick(dlg->ToPP, Qt::LeftButton);
  EXPECT_TRUE(dlg->SomePage->isChecked());
  EXPECT_TRUE(dlg->FromP->hasFocus());  // the click action of "일   부   분" puts the focus in FromP
  QTest::keyClicks(dlg->FromP, QStringLiteral("2"));
  dlg->ToPP->setFocus();
  QTest::keyClicks(dlg->ToPP, QStringLiteral("4"));
  EXPECT_EQ(dlg->ToPP->text(), QStringLiteral("4"));
  QTest::mouseClick(dlg->AllPage, Qt::LeftButton, {}, QPoint(6, dlg->AllPage->height() / 2));
  EXPECT_TRUE(dlg->AllPage->isChecked());
  EXPECT_TRUE(dlg->FromP->text().isEmpty());
  EXPECT_TRUE(dlg->ToPP->text().isEmpty());
  EXPECT_TRUE(dlg->FromP->isEnabled());
  // Text left in the boxes counts for nothing while all pages are chosen.
  dlg->FromP->setText(QStringLiteral("3"));
  dlg->ToPP->setText(QStringLiteral("9"));
  dlg->cmdOK_Click();
  ExpectResults(0, 1, 0, 0);
}

// Return in the to-page box acts as OK. A later Cancel sets only the cancelled flag and keeps the
// range already written.
TEST_F(PageRangeDialog, CancelKeepsTheLastRange) {
  Open();
  QTest::mouseClick(dlg->SomePage, Qt::LeftButton, {}, QPoint(6, dlg->SomePage->height() / 2));
  dlg->FromP->setText(QStringLiteral("2"));
  dlg->ToPP->setText(QStringLiteral("3"));
  QTest::keyClick(dlg->ToPP, Qt::Key_Return);
  ExpectResults(0, 0, 2, 3);
  Open();
  QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
  EXPECT_TRUE(Closed());
  ExpectResults(1, 0, 2, 3);
}

// Picking a list entry through cbxPrinters_Click makes that printer current. The port label shows
// "FILE:" only for the PDF entry, and the default printer's status carries an extra prefix.
TEST_F(PageRangeDialog, ChoosingAPrinterMakesItTheCurrentPrinter) {
  Open();
  EXPECT_EQ(dlg->lblPort->text(), QString());
  dlg->cbxPrinters->setCurrentIndex(1);
  dlg->cbxPrinters_Click();
  EXPECT_EQ(CurrentPrinter().DeviceName(), kStore);
  EXPECT_EQ(dlg->lblStatus->text(), QStringLiteral("준비됨"));
  dlg->cbxPrinters->setCurrentIndex(2);
  dlg->cbxPrinters_Click();
  EXPECT_EQ(CurrentPrinter().DeviceName(), kPdfPrinterName);
  EXPECT_EQ(dlg->lblPort->text(), QStringLiteral("FILE:"));
  dlg->cbxPrinters->setCurrentIndex(0);
  dlg->cbxPrinters_Click();
  EXPECT_EQ(CurrentPrinter().DeviceName(), kOffice);
  EXPECT_EQ(dlg->lblStatus->text(), QStringLiteral("기본프린터; 준비됨"));
  // A name that no installed printer has leaves the current printer alone.
  dlg->SetDefaultPrinter(QStringLiteral("없는프린터"));
  EXPECT_EQ(CurrentPrinter().DeviceName(), kOffice);
  dlg->cmdCancel_Click();
  EXPECT_EQ(CurrentPrinter().DeviceName(), kOffice);  // the choice outlives the dialog
}

// When the current printer is not installed, opening shows a message and records a cancel. The
// dialog still opens with the installed list.
TEST_F(PageRangeDialog, WithoutItsPrinterInstalledTheDialogSaysSoAndCountsAsCancelled) {
  printer->SetDeviceName(QStringLiteral("떼어낸프린터"));
  Open();
  ASSERT_GE(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("현재 설정된 프린터가 없습니다"));
  EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("키벤토"));
  EXPECT_EQ(dialogs.shown[0].style, ui::vbQuestion);
  ExpectResults(1, 0, 0, 0);
  EXPECT_FALSE(Closed());  // it still opens, with the list it has
  EXPECT_EQ(dlg->cbxPrinters->count(), 3);
  dialogs.shown.clear();
  // Printer properties cannot open without an installed current printer, and the failure message
  // is shown.
  dlg->Prt_Property_Click();
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("프린터 등록정보를 여는데 실패했습니다."));
  EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("베로탄 도르벤"));
  // Pressing OK still gives an all-pages result.
  dlg->cmdOK_Click();
  ExpectResults(0, 1, 0, 0);
}
