// The broker's shipper order inquiry screen driven as a user does, with its charge confirmation popup:
// opening and listing, the business number, edited amounts, print, export, confirmation, withdrawal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/ShipperOrderInquiry.h"
#include "freight_entry/frm화주오더조회.h"
#include "freight_entry/pop운송료입력.h"
#include "platform/grid/Spread.h"
#include "platform/print/GridPrint.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "printing/GridPrintPreview.h"
#include "printing/PrintRange.h"
#include "printing/pop인쇄미리보기.h"
#include "printing/pop출력범위설정.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Screens.h"
#include "shell/frmMain.h"
#include "shell/SharedState.h"
#include "freight_entry/OrderRows.h"
#include "support/ModalWindows.h"
#include "support/OrderCatalogs.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownMainWindow.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace {

const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 0));

using testing_support::WhenShown;

class InquiryScreen : public testing_support::OrderCatalogs {
 protected:
  InquiryScreen() : OrderCatalogs(kNow) {}
  void SetUp() override {
    OrderCatalogs::SetUp();
    // When the base setup has skipped the test, the seeding below is not attempted.
    if (IsSkipped()) return;
    gLoginId = "broker";
    Grant(1, 1, 1);
    gCentralDb->Execute("insert into 화주아이디 (화주아이디, 회사아이디, 거래처명, 전화번호, 휴대폰) values "
                        "('s1', 'acme', '대한상사', '02-123-4567', '01012345678')");
    gCompanyDb->Execute("insert into 거래처정보 (거래처명, 사업자번호) values ('대한상사', '123-45-67890')");
  }
  // Deletes before inserting so there is only ever one rights row for 'broker' on this menu: a
  // later call in the same test replaces the earlier rights. View is always granted; save, remove
  // and print come from the arguments.
  void Grant(int save, int remove, int print) {
    gCompanyDb->Execute("delete from 메뉴권한설정 where 아이디 = 'broker'");
    gCompanyDb->Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values "
                        "('broker', 'frm화주오더', 1, ?, ?, ?)",
                        {save, remove, print});
  }
  // An order shipper s1 wrote, recorded and loading on the given day.
  void Order(const QString& key, const QString& day, freight::OrderValues more = {}) {
    freight::OrderValues v{{"일련번호", key},          {"작성회사아이디", "acme"},       {"작성아이디", "s1"},
                           {"거래처명", "대한상사"},   {"기록시간", day + " 09:00:00"},  {"수정일시", day + " 09:00:00"},
                           {"상차요청일시", day + " 00:00"}, {"하차요청일시", day + " 00:00"}};
    freight_test::InsertOrderRow(*gCentralDb, v, more);
  }
  // Reads straight from the central database, not the grid, so the test sees what the save,
  // confirmation and withdrawal paths actually wrote.
  db::Recordset Stored(const QString& key) {
    return gCentralDb->Query("select 후불, 수수료, 주선사확인, 확인일자 from 화물오더 where 일련번호 = ?", {key});
  }
  // processEvents after show lets the form become visible before Activated lists. Press depends on
  // that, because it finds cells by where they sit on screen.
  frm화주오더조회* Open() {
    screen = ui::Forms::Get<frm화주오더조회>();
    screen->Load();
    screen->show();
    QApplication::processEvents();
    screen->Activated();
    return screen;
  }
  // The row key is the tag of column 1 on each data row. Row 0 is the header, so the loop runs
  // from 1 to MaxRows.
  QStringList Keys() const {
    QStringList k;
    for (int r = 1; r <= screen->sp->MaxRows(); ++r) k << screen->sp->CellTag(1, r);
    return k;
  }
  // Columns are found by the numeric key in their header tag (row 0), not by position, so a column
  // the user moved is still found. Returns 0 when no column has the key.
  int ColumnOf(int key) const {
    for (int c = 1; c <= screen->sp->MaxCols(); ++c)
      if (screen->sp->CellTag(c, 0) == QString::number(key)) return c;
    return 0;
  }
  // 1-based row of the key. It is 0 when the key is not listed, because indexOf gives -1.
  int RowOf(const QString& key) const { return Keys().indexOf(key) + 1; }
  // A press of the left button over a cell of the list, as the user makes it.
  void Press(int col, int row) {
    // The click goes to the child widget under the cell's centre, in that widget's own
    // coordinates, so it takes the same path as a real mouse press. The assertion message prints
    // the geometry to show why no widget was found.
    grid::Spread* sp = screen->sp;
    sp->SetLeftCol(1);  // the columns pressed here lie at the left
    const QPoint p = sp->CellRect(col, row).center();
    QWidget* w = sp->childAt(p);
    ASSERT_NE(w, nullptr) << col << "," << row << " " << p.x() << "," << p.y() << " grid " << sp->width() << "x"
                          << sp->height() << " visible " << sp->isVisible();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(sp, p));
  }
  // Types an amount into a cell of the list after clicking it.
  void TypeInto(int col, int row, const QString& digits) {
    Press(col, row);
    grid::Spread* sp = screen->sp;
    sp->view()->setFocus();
    // The first key typed into the view opens the cell editor. The remaining digits go into that
    // editor, and Return commits them.
    QTest::keyClicks(sp->view(), digits.left(1));
    auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(ed, nullptr) << "no editor opened";
    QTest::keyClicks(ed, digits.mid(1));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();
  }
  void SetPeriod(const QDate& from, const QDate& to) {
    // Only sets the two date pickers. Nothing is listed again until a listing button or an option
    // is clicked.
    screen->fndEday[0]->SetValue(from);
    screen->fndEday[1]->SetValue(to);
  }

  // Records every message or input box shown and answers each one in turn from msgAnswers.
  testing_support::ScriptedDialogs dialogs;
  frm화주오더조회* screen = nullptr;
};

TEST_P(InquiryScreen, OpensOnTodaysUnconfirmedOrdersAndListsOnEveryOptionClick) {
  // A is today's unconfirmed order, B is confirmed and C is from yesterday. The screen opens on
  // option 2 with today's period, so only A lists, and buttons 4 and 5 are hidden.
  Order("A", "2024-03-15");
  Order("B", "2024-03-15", {{"주선사확인", 1}});
  Order("C", "2024-03-14");
  Open();
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("화주오더조회"));
  EXPECT_EQ(screen->fndEday[0]->Value(), kNow.date());
  EXPECT_EQ(screen->fndEday[1]->Value(), kNow.date());
  EXPECT_TRUE((*screen->조회구분)[2]->isChecked());
  EXPECT_EQ(Keys(), QStringList{"A"});
  EXPECT_FALSE(screen->버튼배열[4]->isVisible());
  EXPECT_FALSE(screen->버튼배열[5]->isVisible());

  QTest::mouseClick((*screen->조회구분)[1], Qt::LeftButton);
  EXPECT_EQ(Keys(), QStringList{"B"});
  Order("D", "2024-03-15", {{"주선사확인", 1}});
  QTest::mouseClick((*screen->조회구분)[1], Qt::LeftButton);  // the chosen option again
  // D was inserted after B with the same times, and it lists above B.
  EXPECT_EQ(Keys(), (QStringList{"D", "B"}));
  QTest::mouseClick((*screen->조회구분)[0], Qt::LeftButton);
  EXPECT_EQ(Keys().size(), 3);

  // A list that stays empty is read again on each activation.
  SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 1));
  // Button 0 lists again with the current period. 2024-03-01 has no orders, so the list is empty.
  QTest::mouseClick(screen->버튼배열[0], Qt::LeftButton);
  EXPECT_TRUE(Keys().isEmpty());
  Order("E", "2024-03-01");
  // Only an empty list is read again on activation, so E now appears.
  screen->Activated();
  EXPECT_EQ(Keys(), QStringList{"E"});
}

TEST_P(InquiryScreen, TheBusinessNumberComesFromTheClientAndFindsWithOrWithoutDashes) {
  Order("A", "2024-03-15");
  Open();
  ASSERT_EQ(Keys(), QStringList{"A"});
  // Column key 3 shows the business number, which comes from the company database's client record
  // matched by client name. Column key 4 shows the shipper's phone.
  EXPECT_EQ(screen->sp->GetText(ColumnOf(3), 1), QStringLiteral("123-45-67890"));
  EXPECT_EQ(screen->sp->GetText(ColumnOf(4), 1), QStringLiteral("02-123-4567"));
  struct Case {
    const char* typed;
    bool found;
  };
  // The search ignores dashes: "12345678" finds "123-45-67890". "%" is matched as a character and
  // finds nothing, while "-" alone matches any number.
  for (const Case& c : {Case{"4567", true}, Case{"123-45", true}, Case{"12345678", true}, Case{"999", false},
                        Case{"%", false}, Case{"-", true}}) {
    screen->사업자번호->SetText(QString::fromUtf8(c.typed));
    screen->버튼배열_Click(0);
    EXPECT_EQ(Keys().size(), c.found ? 1 : 0) << c.typed;
  }
  // A changed number reaches the list on the next listing.
  screen->사업자번호->SetText(QString());
  gCompanyDb->Execute("update 거래처정보 set 사업자번호 = '222-33-44444' where 거래처명 = '대한상사'");
  screen->버튼배열_Click(0);
  EXPECT_EQ(screen->sp->GetText(ColumnOf(3), 1), QStringLiteral("222-33-44444"));
  // The listing has already brought the stored number in line, so the refresh has nothing left to
  // change.
  EXPECT_EQ(freight::RefreshShipperBusinessNumbers(*gCentralDb, *gCompanyDb, "acme"), 0) << "already in step";
}

TEST_P(InquiryScreen, TypedAmountsAreMarkedAskedAboutAndSaved) {
  Order("A", "2024-03-15", {{"후불", 50000}, {"수수료", 3000}});
  Order("B", "2024-03-15", {{"수정일시", "2024-03-15 10:00:00"}});
  Open();
  // B was changed at 10:00 and A at 09:00, so B is on top.
  ASSERT_EQ(Keys(), (QStringList{"B", "A"}));
  grid::Spread* sp = screen->sp;

  // The mode follows the column under the press, wherever the user moved it.
  sp->MoveCol(ColumnOf(9), 2);
  ASSERT_EQ(ColumnOf(9), 2);
  Press(ColumnOf(1), 1);
  // Pressing the key-1 column selects rows; pressing the charge column puts the grid into Normal
  // mode so the cell can be edited.
  EXPECT_EQ(sp->OperationMode(), grid::OperationMode::ExtendedSelect);
  Press(2, 1);
  EXPECT_EQ(sp->OperationMode(), grid::OperationMode::Normal);

  // Nothing typed: 저장 says nothing.
  screen->버튼배열_Click(6);
  EXPECT_TRUE(dialogs.shown.isEmpty());

  TypeInto(ColumnOf(9), RowOf("A"), "125000");
  TypeInto(ColumnOf(9), RowOf("B"), "70000");
  // The last column's tag holds "1" on an edited row. Row 1 is B.
  EXPECT_EQ(sp->CellTag(sp->MaxCols(), 1), QStringLiteral("1"));
  EXPECT_EQ(screen->EditedRowCount(), 2);
  // A column the program does not write stays as listed.
  const int vehicle = ColumnOf(17);
  // Column key 17 (vehicle) takes no typing: the digit never reaches the cell.
  sp->SetActiveCell(vehicle, 1);
  QTest::keyClicks(sp->view(), "9");
  QApplication::processEvents();
  EXPECT_EQ(sp->GetText(vehicle, 1), QString());

  // Answering no to "2 rows?" writes nothing and keeps both edits.
  dialogs.msgAnswers = {ui::vbNo};
  screen->버튼배열_Click(6);
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("2 개의 내용을 저장하시겠습니까?"));
  EXPECT_EQ(dialogs.shown[0].style, ui::vbYesNo | ui::vbQuestion);
  EXPECT_EQ(Stored("A")["후불"].toInt64(), 50000);
  EXPECT_EQ(screen->EditedRowCount(), 2);

  dialogs.msgAnswers = {ui::vbYes};
  // Answering yes writes only the typed charge column, then lists again, which clears the edit
  // marks. 125000 comes back as "125,000".
  screen->버튼배열_Click(6);
  EXPECT_EQ(Stored("A")["후불"].toInt64(), 125000);
  EXPECT_EQ(Stored("A")["수수료"].toInt64(), 3000) << "a column not typed into is left alone";
  EXPECT_EQ(Stored("B")["후불"].toInt64(), 70000);
  EXPECT_EQ(screen->EditedRowCount(), 0) << "the list is read again";
  EXPECT_EQ(sp->GetText(ColumnOf(9), RowOf("A")), QStringLiteral("125,000"));

  // Without the right to save nothing is written.
  Grant(0, 1, 1);
  TypeInto(ColumnOf(9), RowOf("A"), "1");
  dialogs.msgAnswers = {ui::vbYes};
  screen->버튼배열_Click(6);
  EXPECT_EQ(Stored("A")["후불"].toInt64(), 125000);
}

TEST_P(InquiryScreen, PrintsThePeriodUnderTheTitleAndEndsWithTheTotalsLine) {
  // The recording printer is made the current one among a single installed printer, so the output
  // is kept as a list of calls.
  const QStringList installed{QStringLiteral("사무실프린터")};
  print::SetInstalledPrintersForTest(&installed);
  auto printer = print::Printer::Recording();
  printer->SetDeviceName(installed[0]);
  print::SetCurrentPrinterForTest(printer.get());
  // Keys K001 to K150 (three digits, zero padded), all dated 2024-03-10, enough for at least two
  // pages.
  for (int i = 1; i <= 150; ++i) Order(QString("K%1").arg(i, 3, 10, QChar('0')), "2024-03-10");
  Open();
  SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  // Button 1 prints. The screen still shows today's unconfirmed list, which is empty.
  screen->버튼배열_Click(1);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("인쇄할 자료가 없습니다.")) << "미결 of today lists nothing";

  screen->버튼배열_Click(0);
  ASSERT_EQ(screen->sp->MaxRows(), 150);
  int pages = 0;
  // The preview handler records the page count before printing. It also arranges for the range
  // popup, shown when command 2 runs, to be answered with OK.
  WhenShown<pop인쇄미리보기>([&](pop인쇄미리보기* preview) {
    pages = preview->미리보기->PageCount();
    WhenShown<pop출력범위설정>([](pop출력범위설정* range) { QTest::mouseClick(range->cmdOK, Qt::LeftButton); });
    preview->SSCmd_Click(2);
    QTest::mouseClick(preview->SSCmd[5], Qt::LeftButton);
  });
  screen->버튼배열_Click(1);
  grid::Spread& sheet = SharedPrintSheet();
  // The 150 rows plus the totals row "합  계" (two spaces) at row 151.
  EXPECT_EQ(sheet.MaxRows(), 151);
  EXPECT_EQ(sheet.GetText(1, 151), QStringLiteral("합  계"));
  EXPECT_DOUBLE_EQ(sheet.ColWidthUnits(6), 10);
  const QString header = sheet.Print().header;
  EXPECT_TRUE(header.startsWith(QStringLiteral("/c/fn\"굴림체\"/fz\"20\"/n/n/n/n/n/c/fb0화주오더조회/fz\"12\"/n/c")));
  // The header carries the title, the period in brackets and the print date taken from kNow
  // (2024.03.15).
  EXPECT_TRUE(header.contains(QStringLiteral("/n/c(2024-03-01 - 2024-03-31)/n/n/l2024.03.15    ")));

  // On the recording device: every page numbered of the count, and the totals line printed.
  QStringList texts;
  for (const print::Call& c : printer->Calls())
    if (c.kind == print::Call::Text || c.kind == print::Call::BoxText) texts << c.text;
  ASSERT_GE(pages, 2);
  EXPECT_EQ(pages, print::PrintPageCount(sheet, *printer));
  // The last page is numbered "N / N" and no page beyond it is printed.
  EXPECT_TRUE(texts.contains(QStringLiteral("%1 / %1").arg(pages)));
  EXPECT_FALSE(texts.contains(QStringLiteral("%1 / %1").arg(pages + 1)));
  EXPECT_TRUE(texts.contains(QStringLiteral("합  계")));
  EXPECT_TRUE(texts.contains(QStringLiteral("화주오더조회")));

  // Without the print right nothing happens.
  Grant(1, 1, 0);
  dialogs.shown.clear();
  screen->버튼배열_Click(1);
  screen->버튼배열_Click(2);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  // The recording printer is owned by this test and is destroyed at its end, so both hooks are
  // reset first.
  print::SetCurrentPrinterForTest(nullptr);
  print::SetInstalledPrintersForTest(nullptr);
}

TEST_P(InquiryScreen, ExportProposesTheNameOfThePeriod) {
  Open();
  SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  // The proposed file name is built from the period dates as yyyyMMdd~yyyyMMdd.
  screen->버튼배열_Click(2);  // the input box answers Cancel: nothing is written
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("inputbox"));
  EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("화주오더조회_20240301~20240331.csv")));
}

TEST_P(InquiryScreen, TheConfirmationWritesChargeFeeAndDateAndTheWithdrawalUndoesIt) {
  Order("A", "2024-03-15", {{"수수료", 3000}});
  // V is dispatched and confirmed. It was changed at 08:00, so it lists below A.
  Order("V", "2024-03-15", {{"수정일시", "2024-03-15 08:00:00"}, {"배차차량번호", "12가3456"}, {"주선사확인", 1}});
  Open();
  // An empty list has no row to confirm or withdraw.
  SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 1));
  screen->버튼배열_Click(0);
  // Clicking buttons 4 and 5 through the method, on an empty list, both show the same prompt to
  // choose a row.
  for (int button : {4, 5}) {
    dialogs.shown.clear();
    screen->버튼배열_Click(button);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.LastText(), QStringLiteral("목록에서 오더를 선택해주세요."));
  }
  SetPeriod(kNow.date(), kNow.date());
  QTest::mouseClick((*screen->조회구분)[0], Qt::LeftButton);
  ASSERT_EQ(Keys(), (QStringList{"A", "V"}));

  // The popup opens with the stored amounts (0 shown empty); "no" keeps it open, closing writes nothing.
  screen->sp->SetActiveCell(1, RowOf("A"));
  // "?" makes sure a popup that never opened fails the check for an empty charge.
  QString shownCharge = "?", shownFee;
  bool keptOpen = false;
  WhenShown<pop운송료입력>([&](pop운송료입력* pop) {
    shownCharge = pop->운송료->Text();
    shownFee = pop->수수료->Text();
    EXPECT_EQ(pop->날짜->Value(), kNow.date());
    EXPECT_EQ(pop->windowTitle(), QStringLiteral("운송료 확인"));
    // Answering no to the popup's question leaves it open and writes nothing; the handler then
    // closes it itself.
    dialogs.msgAnswers = {ui::vbNo};
    QTest::mouseClick(pop->버튼[1], Qt::LeftButton);
    keptOpen = pop->isVisible();
    pop->close();
  });
  screen->버튼배열_Click(4);
  EXPECT_EQ(shownCharge, QString());
  EXPECT_EQ(shownFee, QStringLiteral("3,000"));
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(Stored("A")["주선사확인"].toInt64(), 0);

  WhenShown<pop운송료입력>([&](pop운송료입력* pop) {
    // A fee of 0 shows as an empty box, but it is still stored as 0. The chosen date, not today,
    // becomes 확인일자.
    pop->운송료->SetText(QStringLiteral("125,000"));
    pop->수수료->SetText(QStringLiteral("0"));
    EXPECT_EQ(pop->수수료->Text(), QString()) << "0 shows as an empty box";
    pop->날짜->SetValue(QDate(2024, 3, 5));
    dialogs.msgAnswers = {ui::vbYes};
    QTest::mouseClick(pop->버튼[1], Qt::LeftButton);
  });
  screen->sp->SetActiveCell(1, RowOf("A"));
  screen->버튼배열_Click(4);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("운송료를 저장하고 화물오더로 넘기시겠습니까?"));
  {
    db::Recordset a = Stored("A");
    EXPECT_EQ(a["후불"].toInt64(), 125000);
    EXPECT_EQ(a["수수료"].toInt64(), 0);
    EXPECT_EQ(a["주선사확인"].toInt64(), 1);
    EXPECT_EQ(a["확인일자"].text(), QStringLiteral("2024-03-05"));
  }

  // Withdrawing: a dispatched order refuses, an undispatched one (blanks count as none) goes back.
  gCentralDb->Execute("update 화물오더 set 배차차량번호 = '   ' where 일련번호 = 'A'");
  QTest::mouseClick((*screen->조회구분)[1], Qt::LeftButton);
  ASSERT_EQ(Keys(), (QStringList{"A", "V"}));
  screen->sp->SetActiveCell(1, RowOf("V"));
  dialogs.msgAnswers = {ui::vbYes};
  // V is refused before any question is asked, even with yes queued, and stays confirmed.
  screen->버튼배열_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("이미 배차된 화물오더입니다.\r\n\r\n취소하실 수 없습니다."));
  EXPECT_EQ(Stored("V")["주선사확인"].toInt64(), 1);

  screen->sp->SetActiveCell(1, RowOf("A"));
  dialogs.msgAnswers = {ui::vbNo};
  screen->버튼배열_Click(5);
  EXPECT_EQ(dialogs.LastText(), QStringLiteral("선택하신 화물오더를 취소하시겠습니까?"));
  EXPECT_EQ(Stored("A")["주선사확인"].toInt64(), 1);
  dialogs.msgAnswers = {ui::vbYes};
  // Withdrawal clears the confirmation and its date but keeps the charge. The list is read again
  // under option 1, so A drops out.
  screen->버튼배열_Click(5);
  {
    db::Recordset a = Stored("A");
    EXPECT_EQ(a["주선사확인"].toInt64(), 0);
    EXPECT_TRUE(a["확인일자"].isNull());
    EXPECT_EQ(a["후불"].toInt64(), 125000);
  }
  EXPECT_EQ(Keys(), QStringList{"V"}) << "under 완결 the withdrawn order drops out";

  // Without the right to save the popup writes nothing.
  Grant(0, 1, 1);
  QTest::mouseClick((*screen->조회구분)[0], Qt::LeftButton);
  screen->sp->SetActiveCell(1, RowOf("A"));
  dialogs.shown.clear();
  WhenShown<pop운송료입력>([&](pop운송료입력* pop) {
    QTest::mouseClick(pop->버튼[1], Qt::LeftButton);
    pop->close();
  });
  screen->버튼배열_Click(4);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(Stored("A")["주선사확인"].toInt64(), 0);
}

TEST_P(InquiryScreen, KeepsItsLayoutAndAlignsTheButtonsToTheRight) {
  Open();
  // At 15000x6000 twips, the button bar is 285 twips narrower than the form. The buttons are
  // placed at fixed offsets from its right edge, and spb sits 540 twips above the bottom.
  screen->resize(ui::Px(15000), ui::Px(6000));
  screen->Form_Resize();
  const int bar = ui::Twips(screen->SSPanel2->width());
  EXPECT_EQ(bar, 15000 - 285);
  EXPECT_EQ(ui::Twips(screen->버튼배열[3]->x()), bar - 1245);
  EXPECT_EQ(ui::Twips(screen->버튼배열[1]->x()), bar - 3585);
  EXPECT_EQ(ui::Twips(screen->버튼배열[0]->x()), 13260);
  EXPECT_EQ(ui::Twips(screen->spb->y()), 6000 - 540);

  // A widened column is written when the button is released and comes back on reopening.
  screen->sp->SetColWidthUnits(2, 30);
  // Releasing the press on header cell (1, 0) writes the widths. The deferred delete makes the
  // next Open build a new form, which reads the width back.
  Press(1, 0);
  screen->Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Open();
  EXPECT_DOUBLE_EQ(screen->sp->ColWidthUnits(2), 30);
}

TEST_P(InquiryScreen, Command1805PlacesTheScreenOverTheClientAreaAndItLists) {
  Order("A", "2024-03-15");
  // The main window runs with the fixture's home directory, and command 1805 creates the screen
  // through the registered factory.
  qputenv("VEROTAN_HOME", home_.path().toUtf8());
  shell::RegisterScreen("frm화주오더조회", [] { return ui::Forms::Get<frm화주오더조회>(); });
  auto* main = testing_support::ShowMainWindow();
  main->CommandBars_Execute(1805);
  screen = ui::Forms::FindLoaded<frm화주오더조회>();
  ASSERT_NE(screen, nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(Keys(), QStringList{"A"});
  const QSize client = main->ClientArea()->viewport()->size();
  EXPECT_EQ(screen->size(), client);
  // The grid fills the client area less 285 twips across and 975 down. The 15-twip margin covers
  // rounding from pixels.
  EXPECT_NEAR(ui::Twips(screen->sp->width()), ui::Twips(client.width()) - 285, 15);
  EXPECT_NEAR(ui::Twips(screen->sp->height()), ui::Twips(client.height()) - 975, 15);
  // Forms are unloaded before the main window is deleted. The factory and the environment variable
  // are then undone for later tests.
  ui::Forms::UnloadAll();
  delete main;
  shell::UnregisterScreen("frm화주오더조회");
  qunsetenv("VEROTAN_HOME");
}

INSTANTIATE_TEST_SUITE_P(Engines, InquiryScreen, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         EngineName);

}  // namespace
