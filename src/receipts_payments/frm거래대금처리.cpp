/*
 * Builds the receipts and payments entry screen: a panel of entry fields above a day list (sp),
 * with a one-row totals grid (sp1) below it. The entry date drives the list, because changing it
 * empties the fields, refills the dispatch months around it and reloads through data_load.
 * Clicking a row reads that entry by its hidden key into the fields and keeps the key in the
 * hidden txtSel. SaveEntry and DeleteEntry use that key, and EmptyEntryFields clears it. The 조회
 * button computes an outstanding amount over 조회기간 into 운송료, apart from the entries.
 */
#include "receipts_payments/frm거래대금처리.h"

#include <QApplication>
#include <QLabel>
#include <cmath>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "receipts_payments/ReceiptScreens.h"
#include "receipts_payments/ReceiptsPayments.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/Ime.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

namespace {
// Column 7 holds each row's entry key. It is hidden, and it is also the grid's column count.
constexpr int kKeyCol = 7;
const ScreenRightsKey kScreen("frm거래대금처리");

using ui::Say;
using ui::Ask;

using ui::Named;
using ui::Place;
// Zero shows as blank, so an empty day leaves the totals cells empty.
QString Thousands(qint64 v) { return v == 0 ? QString() : text::FormatThousands(v); }

// The save and the delete run their one statement in a transaction of their own; a failure has been
// rolled back when it arrives here, and the fields keep what was entered.
}  // namespace

frm거래대금처리::frm거래대금처리() : ui::Form("frm거래대금처리", QStringLiteral("거래대금처리")) {
  KeyPreview = true;
  backPanel = new QFrame(this);
  Named(backPanel, "backPanel");
  const EntryButtons buttons = MakeEntryButtons(backPanel, "닫기");
  btn불러오기 = buttons.newEntry;
  btn저장 = buttons.save;
  btn취소 = buttons.remove;
  btn입금표 = buttons.receipts;
  btn종료 = buttons.close;
  connect(btn불러오기, &QPushButton::clicked, this, [this] { ClearReceiptEntry(); });
  connect(btn저장, &QPushButton::clicked, this, [this] { SaveEntry(); });
  connect(btn취소, &QPushButton::clicked, this, [this] { DeleteEntry(); });
  connect(btn입금표, &QPushButton::clicked, this, [this] { PrintDepositReceipts(); });
  connect(btn종료, &QPushButton::clicked, this, [this] { Unload(); });

  SSPanel2 = new QFrame(backPanel);
  Named(SSPanel2, "SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel2, 120, 840, 11700, 1500);
  auto label = [this](const char* text, int left, int top, int width = 1100) {
    auto* l = new QLabel(QString::fromUtf8(text), SSPanel2);
    Place(l, left, top, width, 390);
  };
  auto box = [this](const char* name, int left, int top, int width) {
    auto* b = new rTextBox(SSPanel2);
    Named(b, QString::fromUtf8(name));
    Place(b, left, top, width, 390);
    return b;
  };
  // The three row tops are shared by the labels and boxes of each line of the panel.
  const int rows[] = {90, 540, 990};
  label("입/출금일자", 90, rows[0]);
  fndEday = new QDateEdit(SSPanel2);
  Named(fndEday, "fndEday");
  fndEday->setDisplayFormat("yyyy-MM-dd");
  fndEday->setCalendarPopup(true);
  Place(fndEday, 1230, rows[0], 1500, 390);
  label("배차월", 90, rows[1]);
  배차월 = new QComboBox(SSPanel2);
  Named(배차월, "배차월");
  Place(배차월, 1230, rows[1], 1500, 390);
  label("조회기간", 90, rows[2]);
  for (int i = 0; i < 2; ++i) {
    조회기간[i] = new QDateEdit(SSPanel2);
    Named(조회기간[i], QString("조회기간(%1)").arg(i));
    조회기간[i]->setDisplayFormat("yyyy-MM-dd");
    조회기간[i]->setCalendarPopup(true);
    Place(조회기간[i], 1230 + 1700 * i, rows[2], 1500, 390);
  }
  label("~", 2760, rows[2], 150);
  label("입/출금선택", 2850, rows[0]);
  for (int i = 0; i < 2; ++i) {
    입출금구분[i] = new QRadioButton(i == 0 ? "입금" : "출금", SSPanel2);
    Named(입출금구분[i], QString("입출금구분(%1)").arg(i));
    Place(입출금구분[i], 2850 + 800 * i, rows[1], 790, 390);
  }
  // A new entry starts as a receipt.
  입출금구분[0]->setChecked(true);
  label("거래처명", 4500, rows[0]);
  compname = box("compname", 5640, rows[0], 2300);
  compname->SetIMEMode(10);
  label("입/출금액", 4500, rows[1]);
  금액 = box("금액", 5640, rows[1], 2300);
  금액->SetTextType(ui::kTextAmount);
  label("운송료", 4500, rows[2]);
  운송료 = box("운송료", 5640, rows[2], 2300);
  운송료->SetTextType(ui::kTextAmount);
  label("처리내용", 8100, rows[0]);
  메모 = box("메모", 9240, rows[0], 2400);
  메모->SetIMEMode(10);
  메모2 = box("메모2", 9240, rows[1], 2400);
  메모2->SetIMEMode(10);
  조회 = new QPushButton("조회", SSPanel2);
  Named(조회, "버튼배열(0)");
  Place(조회, 8100, rows[2], 945, 390);
  connect(조회, &QPushButton::clicked, this, [this] { ComputeOutstanding(); });
  ColourBoxes(this);
  // The outstanding amount that the 조회 button computes stands apart from the entries in light blue.
  운송료->SetColours({QColor(13, 192, 255), kScreenBoxColours.edit, kScreenBoxColours.locked});
  // Tab runs from the name to the amount, then the memo, then back to the entry date.
  setTabOrder(compname->MyText1, 금액->MyText1);
  setTabOrder(금액->MyText1, 메모->MyText1);
  setTabOrder(메모->MyText1, fndEday);

  sp = new grid::Spread(backPanel);
  Named(sp, "sp");
  sp->SetMaxCols(kKeyCol);
  sp->SetMaxRows(0);
  const QStringList headers = {"입.출금일자", "입금(매출처)", "출금(매입처)", "입금액", "출금액", "처리내용", "_일련번호"};
  const double widths[] = {14, 17, 17, 13.83, 13.83, 42.75, 0};
  for (int c = 1; c <= kKeyCol; ++c) {
    sp->SetText(c, 0, headers[c - 1]);
    // A zero width leaves the key column at its default before it is hidden.
    if (widths[c - 1] > 0) sp->SetColWidthUnits(c, widths[c - 1]);
  }
  sp->SetColHidden(kKeyCol, true);
  sp->Block(4, -1, 5, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  // Every cell is locked, so a click only selects. ExtendedSelect allows several blocks, and
  // receipts are printed for all of them.
  sp->Block(1, -1, kKeyCol, -1).Lock(true);
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { LoadReceiptPaymentRow(col, row); });
  sp1 = new grid::Spread(backPanel);
  Named(sp1, "sp1");
  sp1->SetMaxRows(1);
  sp1->SetColHeadersShow(false);

  txtSel = new QLineEdit(backPanel);
  Named(txtSel, "txtSel");
  txtSel->hide();
  lstCode = new QListWidget(this);
  Named(lstCode, "lstCode");
  lstCode->hide();

  connect(fndEday, &QDateEdit::dateChanged, this, [this] {
    // A date set while a row is loading must not empty the fields it is about to fill.
    if (!loadingRow_) ResetForDate();
  });
  // activated fires only on a user's choice, so setting the index in code never moves the period.
  connect(배차월, &QComboBox::activated, this, [this](int index) { SelectDispatchMonth(index); });
  compname->Change = [this] { SearchPartyNames(false); };
  compname->MouseDown = [this](int&, int&, float&, float&) {
    // Clicking an empty name box lists every name.
    if (compname->TextVal().isEmpty()) SearchPartyNames(true);
  };
  compname->KeyDown = [this](int& keyCode, int&) {
    if (!gSearchListShown) return;
    const bool enter = keyCode == 13;
    SearchListKeyDown(lstCode, keyCode, [this](const QString& name) { compname->SetText(name); });
    if (enter) {
      compname->SetSelStart(0);
      compname->SetSelLength(static_cast<int>(compname->Text().size()));
      EnterToTab(keyCode);
    }
  };
  // The list closes when the box loses focus.
  compname->LostFocus = [this] { HideSearchList(lstCode); };
  // The row under the mouse is highlighted; a press takes it as Enter does.
  ConnectSearchListMouse(lstCode, this, [this] {
    int keyCode = 13, shift = 0;
    compname->KeyDown(keyCode, shift);
  });

  // The printer is made for the default device each time it is requested.
  makePrinter = [] { return std::shared_ptr<print::Printer>(print::Printer::ForDevice(QString())); };
}

void frm거래대금처리::Form_Load() {
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "수불자료", {{"compname", "거래처명"}});
  Form_Resize();
  {
    // The date is set with signals blocked so that ResetForDate does not run; the months and the
    // list are loaded just below.
    QSignalBlocker quiet(fndEday);
    fndEday->setDate(sys::Today());
  }
  SetHangulMode(fndEday);
  MatchTotalsGridLayout(*sp, *sp1);
  FillMonths(fndEday->date());
  data_load();
}

void frm거래대금처리::Form_Activate() {
  TabActivateHook(this);
  fndEday->setFocus();
}

void frm거래대금처리::Form_Unload(int&) {
  HideSearchList(lstCode);
  TabUnloadHook();
}

void frm거래대금처리::Form_Resize() {
  QWidget* host = parentWidget();
  // The size comes from the host widget in twips when there is one, and from the form's own scale
  // otherwise.
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  // A zero or negative size is skipped, so nothing is placed with a negative width.
  if (W <= 0 || H <= 0) return;
  Place(backPanel, 0, 0, W, H);
  Place(SSPanel2, 120, 840, std::max(0, W - 225), 1500);
  Place(sp, 120, 2430, std::max(0, W - 225), std::max(0, H - 3420));
  Place(sp1, 120, H - 540, std::max(0, W - 225), 420);
  sp->SetReDraw(false);
  // The used width is the row-header column plus 380 and every visible column. Any spare width is
  // split among columns 2, 3 and 6 by integer division: 900 spare adds 300 to each, and 901 drops
  // the remainder.
  int used = sp->ColWidth(0) + 380;
  for (int c = 1; c <= sp->MaxCols(); ++c)
    if (!sp->ColHidden(c)) used += sp->ColWidth(c);
  const int spare = ui::Twips(sp->width()) - used;
  if (spare > 0)
    for (int c : {2, 3, 6}) sp->SetColWidth(c, sp->ColWidth(c) + spare / 3);
  if (gGridRowHeight > 0)
    for (int r = 1; r <= sp->MaxRows(); ++r) sp->SetRowHeight(r, gGridRowHeight * 15);
  MatchTotalsGridLayout(*sp, *sp1);
  sp->SetReDraw(true);
}

void frm거래대금처리::FillMonths(const QDate& around) {
  // The month list spans a year either side of the entry date.
  FillMonthList(배차월, around.addYears(-1), around.addYears(1));
  SelectDispatchMonth(12);
}

void frm거래대금처리::SelectDispatchMonth(int index) {
  if (index < 0 || index >= 배차월->count()) return;
  배차월->setCurrentIndex(index);
  // The combo's 'yyyy-MM' text with "-01" gives the first day. An unparsable text leaves the
  // period unchanged.
  const QDate first = QDate::fromString(배차월->itemText(index) + "-01", "yyyy-MM-dd");
  if (!first.isValid()) return;
  조회기간[0]->setDate(first);
  // The period runs from the month's first day to its last.
  조회기간[1]->setDate(first.addMonths(1).addDays(-1));
}

void frm거래대금처리::EmptyEntryFields() {
  // txtSel is emptied too, so the next save carries key 0 and a delete is refused.
  for (rTextBox* b : {compname, 운송료, 금액, 메모, 메모2}) b->SetText(QString());
  HideSearchList(lstCode);
  txtSel->clear();
}

void frm거래대금처리::ResetForDate() {
  sp->ClearSelection();
  EmptyEntryFields();
  FillMonths(fndEday->date());
  data_load();
}

void frm거래대금처리::data_load() {
  setUpdatesEnabled(false);
  sp->SetReDraw(false);
  sp->SetMaxRows(0);
  qint64 received = 0, paid = 0;
  try {
    // The grid is sized only after DayList returns, so a failed read leaves it empty and both
    // totals blank.
    const QList<receipts::ListRow> rows = receipts::DayList(*gCompanyDb, fndEday->date().toString("yyyy-MM-dd"));
    sp->SetMaxRows(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
      const receipts::ListRow& r = rows[i];
      const int row = i + 1;
      sp->SetText(1, row, r.date);
      sp->SetText(2, row, r.receiptParty);
      sp->SetText(3, row, r.paymentParty);
      sp->SetText(4, row, r.received != 0 ? QString::number(r.received) : QString());
      sp->SetText(5, row, r.paid != 0 ? QString::number(r.paid) : QString());
      sp->SetText(6, row, r.memo);
      // The key goes into the hidden column, where row clicks and receipt printing read it.
      sp->SetText(kKeyCol, row, QString::number(r.key));
      received += r.received;
      paid += r.paid;
      if (gGridRowHeight > 0) sp->SetRowHeight(row, gGridRowHeight * 15);
    }
  } catch (const db::Error& e) {
    Say("자료를 읽지 못했습니다.\r\n" + e.description());
  }
  // The totals are written even after a failed read.
  sp1->SetText(4, 1, Thousands(received));
  sp1->SetText(5, 1, Thousands(paid));
  sp->SetReDraw(true);
  setUpdatesEnabled(true);
}

void frm거래대금처리::spread_Clear() {
  sp1->SetText(6, 1, QString());
  // Only cells 1 to 5 of the first 40 rows are blanked; the rows and the key column stay.
  for (int r = 1; r <= std::min(40, sp->MaxRows()); ++r)
    for (int c = 1; c <= 5; ++c) sp->SetText(c, r, QString());
  fndEday->setFocus();
}

void frm거래대금처리::ss_total() {
  qint64 sum = 0;
  for (int r = 1; r <= sp->MaxRows(); ++r) sum += static_cast<qint64>(text::Val(sp->GetText(6, r).remove(',')));
  sp1->SetText(6, 1, Thousands(sum));
}

void frm거래대금처리::ClearReceiptEntry() {
  sp->ClearSelection();
  EmptyEntryFields();
  data_load();
}

void frm거래대금처리::LoadReceiptPaymentRow(int, int row) {
  if (row < 1 || row > sp->MaxRows()) return;
  // txtSel takes the row's key before the read, so it stays set even if the read fails or finds
  // nothing.
  txtSel->setText(sp->GetText(kKeyCol, row).trimmed());
  std::optional<receipts::Entry> e;
  try {
    e = receipts::ReadEntry(*gCompanyDb, txtSel->text().toLongLong());
  } catch (const db::Error& err) {
    Say("자료를 읽지 못했습니다.\r\n" + err.description());
  }
  if (!e) return;
  // loadingRow_ brackets only setDate, the one step whose signal would reset the screen.
  loadingRow_ = true;
  fndEday->setDate(QDate::fromString(e->date, "yyyy-MM-dd"));
  loadingRow_ = false;
  if (!e->month.isEmpty()) {
    // The loaded month is shown without changing the period.
    if (배차월->findText(e->month) < 0) 배차월->addItem(e->month);
    배차월->setCurrentIndex(배차월->findText(e->month));
  }
  compname->SetText(e->party);
  HideSearchList(lstCode);
  금액->SetText(QString::number(e->amount));
  메모->SetText(e->memo);
  메모2->SetText(e->memo2);
  // Any nonzero kind checks 출금.
  입출금구분[e->kind != 0 ? 1 : 0]->setChecked(true);
}

void frm거래대금처리::SaveEntry() {
  if (!HasRight(kScreen, "저장")) return;
  receipts::Entry e;
  // A blank or unparsable key gives 0.
  e.key = txtSel->text().trimmed().toLongLong();
  e.date = fndEday->date().toString("yyyy-MM-dd");
  e.month = 배차월->currentText();
  e.kind = 입출금구분[0]->isChecked() ? 0 : 1;
  e.party = compname->TextVal();
  e.amount = text::FieldAmount(금액->TextVal());
  e.memo = 메모->TextVal();
  e.memo2 = 메모2->TextVal();
  const QString problem = receipts::EntryProblem(e);
  if (!problem.isEmpty()) {
    Say(problem);
    (e.party.trimmed().isEmpty() ? compname : 금액)->MyText1->setFocus();
    return;
  }
  if (!Ask("저장하시겠습니까?")) return;
  if (!RunWithSaveRule([&] { receipts::SaveReceiptPayment(*gCompanyDb, e, gLoginId, gUserName); })) return;
  // The totals are blanked before the reload rewrites them.
  sp1->SetText(4, 1, QString());
  sp1->SetText(5, 1, QString());
  EmptyEntryFields();
  data_load();
}

void frm거래대금처리::DeleteEntry() {
  const qint64 key = txtSel->text().trimmed().toLongLong();
  if (!HasRight(kScreen, "삭제")) return;
  // Key 0 means no row has been picked since the fields were last emptied.
  if (key == 0) {
    Say("삭제할 자료를 선택하세요.");
    return;
  }
  if (!Ask("삭제 하시겠습니까?")) return;
  if (!RunWithSaveRule([&] { receipts::DeleteReceiptPayment(*gCompanyDb, key); })) return;
  EmptyEntryFields();
  data_load();
}

void frm거래대금처리::ComputeOutstanding() {
  const QString party = compname->TextVal();
  if (party.isEmpty()) {
    Say("거래처를 입력하세요.");
    compname->MyText1->setFocus();
    return;
  }
  const QDate first = 조회기간[0]->date();
  const QDate last = 조회기간[1]->date();
  // Only the months are compared, so within one month the last day may fall before the first and
  // still pass.
  if (QDate(last.year(), last.month(), 1) < QDate(first.year(), first.month(), 1)) {
    Say("조회기간의 마지막 달이 첫 달보다 앞섭니다.\r\n조회기간을 확인하세요.");
    조회기간[1]->setFocus();
    return;
  }
  try {
    운송료->SetText(QString::number(receipts::ComputeOutstandingAmount(*gCompanyDb, party, first, last)));
  } catch (const db::Error& e) {
    Say("미수금을 계산하지 못했습니다.\r\n" + e.description());
  }
}

void frm거래대금처리::PrintDepositReceipts() {
  if (!HasRight(kScreen, "출력")) return;
  // Every row of every selected block gets its receipt.
  PrintSelectedDepositReceipts(
      *sp, kKeyCol,
      [](qint64 key) -> std::optional<DepositReceiptData> {
        // An entry missing by the time it is printed gives no receipt data.
        auto e = receipts::ReadEntry(*gCompanyDb, key);
        if (!e) return std::nullopt;
        return DepositReceiptData{e->party, e->date, e->amount, e->memo};
      },
      makePrinter);
}

void frm거래대금처리::RemoveActiveRow() {
  // F7 removes the active row, identified through the key column.
  RemoveActiveListRow(*sp, kKeyCol);
}

void frm거래대금처리::Form_KeyDown(int& keyCode, int) {
  // Enter in the entry date reads the day's list again.
  QWidget* f = QApplication::focusWidget();
  // The date editor's inner line edit can hold focus, so its children count as the date too.
  if (keyCode == 13 && f && (f == fndEday || fndEday->isAncestorOf(f))) data_load();
}

void frm거래대금처리::Form_KeyUp(int& keyCode, int) {
  switch (keyCode) {
    case 113: ClearReceiptEntry(); break;  // F2
    case 114: SaveEntry(); break;          // F3
    case 115: Unload(); break;             // F4
    case 118: RemoveActiveRow(); break;    // F7
    default: break;
  }
}

void frm거래대금처리::SearchPartyNames(bool wholeList) {
  if (!gCompanyDb) return;
  QString t = wholeList ? QString() : compname->TextVal().trimmed();
  // Party names match from their start and vehicle numbers anywhere in them. An empty text matches
  // both in full.
  const QString start = t.isEmpty() ? "%" : db::LikeEscape(t) + "%";
  const QString inside = t.isEmpty() ? "%" : "%" + db::LikeEscape(t) + "%";
  QString typed = t.isEmpty() ? QStringLiteral("ALLCOMP") : t;
  const QString sql =
      "select vName from (select 거래처명 as vName from 거래처정보 where 거래처명 like ? escape '\\' "
      "union all select 차량번호 as vName from 차량정보 where 차량번호 like ? escape '\\') A order by vName";
  try {
    // Pixel positions are scaled by 15, matching the twips the other search lists pass. A failed
    // query closes the list.
    ShowSearchList(typed, compname, lstCode, SSPanel2->x() * 15, SSPanel2->y() * 15 + compname->height() * 15 - 10,
                   compname->width() * 15, sql, {start, inside});
  } catch (const db::Error&) {
    HideSearchList(lstCode);
  }
}
