/*
 * Shows one client's ledger over whole months: the client is picked through a search list under
 * the name box, and Search fills the grid with a brought-forward row followed by each entry and a
 * running balance. Typing in the name box runs SearchNames, and the box's KeyDown handler and a
 * mouse press on the list write the chosen name back into the box. Double-clicking a row that has
 * a collection date opens the 수불관리 day sheet on that date. Print and Export use the grid as
 * filled, headed by the two picker dates and the client name.
 */
#include "users_company/frm거래처원장.h"

#include <QApplication>
#include <QLabel>

#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "printing/GridPrintPreview.h"
#include "receipts_payments/ReportFrame.h"
#include "receipts_payments/frm수불관리.h"
#include "shell/frmMain.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

namespace {
const QColor kNavy(0, 0, 128);
// Print passes this key to PrintListGrid, and Export checks its 출력 right before writing the CSV.
const ScreenRightsKey kRightsKey("frm매출매입상세");
}  // namespace

frm거래처원장::frm거래처원장()
    : OlderStatusScreen({"frm거래처원장", QStringLiteral("매입매출현황상세"),
                         {"거래일자", "수금일자", "적요", "차변", "대변", "잔액"},
                         {11.25, 11.25, 45.35, 14.58, 14.58, 14.58}, 3, 4, QStringLiteral("조회기간"),
                         QStringLiteral("닫기")}) {
  auto* nameLabel = new QLabel("거래처명", SSPanel2);
  nameLabel->setObjectName("rLabel1");
  nameLabel->setGeometry(ui::Px(90), ui::Px(660), ui::Px(700), ui::Px(390));
  업체명 = new rTextBox(SSPanel2);
  업체명->setObjectName("업체명");
  업체명->setAccessibleName("업체명");
  업체명->setGeometry(ui::Px(850), ui::Px(660), ui::Px(3250), ui::Px(390));
  업체명->SetIMEMode(10);
  lstCode = new QListWidget(this);
  lstCode->setObjectName("lstCode");
  lstCode->hide();
  // Columns 1 and 2 hold the entry date and the collection date, and both are centred for every
  // row.
  sp->Block(1, -1, 2, -1).TypeHAlign(grid::HAlign::Center);
  connect(sp, &grid::Spread::DblClick, this, [this](int col, int row) { sp_DblClick(col, row); });

  // Each edit of the name box refreshes the list of matching client names.
  업체명->Change = [this] { SearchNames(); };
  업체명->KeyDown = [this](int& keyCode, int&) {
    // Keys are handled here only while a search list is shown; otherwise the box handles them
    // itself.
    if (!gSearchListShown) return;
    const bool enter = keyCode == 13;
    // When exactly one name is listed, Enter passes on to SearchListKeyDown even though no row is
    // selected.
    if (enter && lstCode->currentRow() < 0 && lstCode->count() != 1) {
      // Several names and none chosen: the name is emptied rather than guessed.
      업체명->SetText(QString());
      HideSearchList(lstCode);
      EnterToTab(keyCode);
      return;
    }
    SearchListKeyDown(lstCode, keyCode, [this](const QString& name) { 업체명->SetText(name); });
    if (!enter) return;
    // After Enter the whole name is selected, so typing again replaces it instead of adding to it.
    업체명->SetSelStart(0);
    업체명->SetSelLength(static_cast<int>(업체명->Text().size()));
    EnterToTab(keyCode);
  };
  // The row under the mouse is highlighted; a press takes it as Enter does.
  ConnectSearchListMouse(lstCode, this, [this] {
    // Key code 13 is Enter, so a mouse press goes down the same path as pressing Enter in the box.
    int keyCode = 13, shift = 0;
    업체명->KeyDown(keyCode, shift);
  });
  ColourBoxes(this);
}

// The search list is a separate widget, so it is hidden before the base class unloads the screen.
void frm거래처원장::Form_Unload(int& cancel) {
  HideSearchList(lstCode);
  OlderStatusScreen::Form_Unload(cancel);
}

void frm거래처원장::SizeRow(int row) {
  // A zero or negative setting leaves the grid's own row height; a setting of 20, for example,
  // gives 300.
  if (gGridRowHeight > 0) sp->SetRowHeight(row, gGridRowHeight * 15);
}

void frm거래처원장::Search() {
  const QString name = 업체명->TextVal();
  // With no client name the query never runs, and focus goes to the inner text box.
  if (name.isEmpty()) {
    ui::MsgBox("거래처명을 입력하세요.", ui::vbQuestion);
    업체명->MyText1->setFocus();
    return;
  }
  // Whole months: the first of the start's month to the last of the end's month.
  const QDate s = fndEday[0]->date(), e = fndEday[1]->date();
  const QString start = QDate(s.year(), s.month(), 1).toString("yyyy-MM-dd");
  // Day 1 of the following month minus one day is the end month's last day. A start in month 3 and
  // an end in month 5 give day 1 of month 3 through day 31 of month 5.
  const QString end = QDate(e.year(), e.month(), 1).addMonths(1).addDays(-1).toString("yyyy-MM-dd");
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  RunWithErrorRule(
      [&] {
        // The brought-forward balance is the sum of debit minus credit over the client's rows
        // dated from the fixed start date up to, but not including, the period's first day, plus
        // any rows carrying the other fixed date. With no such rows, coalesce gives 0.
        qint64 balance = gCompanyDb
                             ->Scalar("select coalesce(sum(차변 - 대변), 0) from 거래처원장 where 거래처명 = ? and "
                                      "((날짜 >= '2009-01-01' and 날짜 < ?) or 날짜 = '1900-01-01')",
                                      {name, start})
                             .toInt64();
        // Row 1 is always the brought-forward row: caption in column 3 and balance in column 6.
        // Entries start at row 2.
        sp->SetMaxRows(1);
        sp->SetText(3, 1, "이월");
        sp->SetText(6, 1, QString::number(balance));
        db::Recordset rs = gCompanyDb->Query(
            "select * from 거래처원장 where 날짜 >= ? and 날짜 <= ? and 거래처명 = ? order by substr(날짜, 1, 7), 순서",
            {start, end, name});
        // Entries are read in month order and, within a month, by 순서. Each one adds debit minus
        // credit to the balance: a carry of 1000, then a debit of 500, then a credit of 300 show
        // 1500 and then 1200.
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const int r = sp->MaxRows() + 1;
          sp->SetMaxRows(r);
          // Only the first 10 characters of the date are shown, which drops any time part.
          sp->SetText(1, r, rs["날짜"].text().left(10));
          sp->SetText(2, r, rs["수금일"].text());
          sp->SetText(3, r, rs["적요"].text());
          const qint64 debit = rs["차변"].toInt64(), credit = rs["대변"].toInt64();
          // A zero debit or credit leaves its cell blank rather than showing 0.
          if (debit != 0) sp->SetText(4, r, QString::number(debit));
          if (credit != 0) sp->SetText(5, r, QString::number(credit));
          balance += debit - credit;
          sp->SetText(6, r, QString::number(balance));
          // A row with any non-blank collection date is drawn in navy across all six columns.
          if (!rs["수금일"].text().trimmed().isEmpty()) sp->Block(1, r, 6, r).ForeColor(kNavy);
          SizeRow(r);
          // Once the grid passes 50 rows, drawing is switched back on, so the rest of the rows
          // appear as they are added.
          if (r > 50) sp->SetReDraw(true);
        }
      },
      ErrorTrap::Always);
  sp->SetReDraw(true);
  Totals();
}

QString frm거래처원장::PrintHeader() const {
  // The header shows the dates exactly as picked, not the whole-month range that Search uses.
  return report::PageHeader("매입매출현황상세", fndEday[0]->date().toString("yyyy-MM-dd"),
                            fndEday[1]->date().toString("yyyy-MM-dd"), 28, "거 래 처 명 : " + 업체명->TextVal());
}

void frm거래처원장::Print() {
  // Only the printed sheet gets column 3 widened to 53 units; the grid on screen keeps its width.
  PrintListGrid(*sp, spb, PrintHeader(), QString(), kRightsKey,
                [](grid::Spread& sheet) { sheet.SetColWidthUnits(3, 53); });
}

void frm거래처원장::Export() {
  if (!HasRight(kRightsKey, "출력")) return;
  // The CSV is named from the year and month of each picker, joined by "~".
  ExportGridToCsv(*sp, fndEday[0]->date().toString("yyyy-MM"), fndEday[1]->date().toString("yyyy-MM"),
                  "매입매출현황상세_" + fndEday[0]->date().toString("yyyyMM") + "~" + fndEday[1]->date().toString("yyyyMM"));
}

void frm거래처원장::SearchNames() {
  // With no company database open, typing shows no list at all.
  if (!gCompanyDb) return;
  QString t = 업체명->Text().trimmed();
  // The typed text is escaped and wrapped in % so that it matches anywhere within a client name,
  // and the results are listed in name order.
  ShowSearchList(t, 업체명, lstCode, ui::Twips(SSPanel2->x()), ui::Twips(SSPanel2->y() + 업체명->height()) - 10,
                 ui::Twips(업체명->width()),
                 "select 거래처명 as vName from 거래처정보 where 거래처명 like ? escape '\\' order by 거래처명",
                 {"%" + db::LikeEscape(t) + "%"});
}

void frm거래처원장::sp_DblClick(int, int row) {
  // A double-click on the header row, or outside the filled rows, does nothing.
  if (row < 1 || row > sp->MaxRows()) return;
  // The date is read from column 2, the collection date, not the entry date. The brought-forward
  // row has no text there, so it never opens a sheet.
  const QDate day = QDate::fromString(sp->GetText(2, row).trimmed().left(10), "yyyy-MM-dd");
  // A collection date that is no date opens nothing.
  if (!day.isValid()) return;
  auto* sheet = ui::Forms::Get<frm수불관리>();
  // The day sheet is a screen of the main window's client area, like the ledger that opens it.
  frmMain* main = frmMain::Instance();
  if (main) main->PlaceScreen(sheet);
  sheet->Load();
  // The date is set after Load, so the sheet opens on the clicked day.
  sheet->fndEday->setDate(day);
  if (!main) sheet->Show();
  sheet->raise();
  ui::DoEvents();
  ui::DoEvents();
  // The day's data is loaded only after the sheet is shown and pending events have been processed.
  sheet->data_load();
}
