/*
 * Shows, per party, the period's sales, collections, purchases and payments with the balance. The
 * constructor adds party-kind options and two checkboxes to the base period-report strip and sets
 * up eight columns. A search builds a request from the period, kind and name, disables the inputs
 * and hands the query to a background reader. Fill then receives either the rows or the failure,
 * turns the inputs back on and writes rows and totals. running_ blocks a second search until Fill
 * has run.
 */
#include "receipts_payments/frm수불현황.h"

#include <QCoreApplication>

#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"

namespace {
const ScreenRightsKey kRightsKey("frm수불현황");
// The 업체구분 options and the kinds of 거래처수불기초 they keep.
const char* const kPartyKinds[] = {"", "화주", "주선사", "차량", "기타차량"};
}  // namespace

frm수불현황::frm수불현황()
    : PeriodReportScreen({.name = "frm수불현황",
                          .caption = QStringLiteral("매출/매입현황"),
                          .rightsKey = kRightsKey,
                          .title = QStringLiteral("수 불 현 황"),
                          .exportWord = QStringLiteral("수불현황"),
                          .nameCaption = QStringLiteral("업체명"),
                          .stripHeight = 1110,
                          .margin = 225,
                          .listLess = 1815,
                          .stretchColumn = 8}) {
  업체구분 = new OptionArray("업체구분", this);
  const char* captions[] = {"전체", "화주", "주선사", "등록차량", "기타차량"};
  for (int i = 0; i < 5; ++i)
    ui::Place(업체구분->Add(SSPanel2, QString::fromUtf8(captions[i])), 1020 + i * 1000, 600, 980);
  업체구분->SetValue(0, true);
  업체구분->Click = [this](int) { LoadReceiptsPaymentsStatus(); };
  전기이월체크 = new QCheckBox("전기이월", SSPanel2);
  InStrip(전기이월체크, "전기이월체크", 6200, 600, 1100);
  전기이월체크->setChecked(true);
  connect(전기이월체크, &QCheckBox::clicked, this, [this] { ToggleBroughtForward(); });
  chk금액있는업체 = new QCheckBox("금액", SSPanel2);
  InStrip(chk금액있는업체, "chk금액있는업체", 7400, 600, 900);

  const char* heads[] = {"거래처명", "전기이월", "매출금액", "입금금액", "매입금액", "출금금액", "정산잔액", "비고"};
  sp->SetMaxCols(8);
  for (int c = 1; c <= 8; ++c) {
    sp->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
    sp->SetColWidthUnits(c, c == 1 ? 37.6 : c == 8 ? 11.58 : 11.75);
  }
  sp->SetRowHeightUnits(0, 18.2);
  sp->Block(1, -1, 1, -1).TypeHAlign(grid::HAlign::Left);
  sp->Block(8, -1, 8, -1).TypeHAlign(grid::HAlign::Left);
  report::AmountColumns(*sp, 2, 7);
}

QString frm수불현황::NameListSql(const QString& text, QVariantList& params) const {
  return report::ClientNames(text, params);
}

// The date pattern follows Kind() as day, month or year, so a month period sends both ends as
// yyyy-MM text. A missing selection (below 0) counts as option 0.
receipts::StatusRequest frm수불현황::Request() const {
  const char* patterns[] = {"yyyy-MM-dd", "yyyy-MM", "yyyy"};
  const char* pattern = patterns[static_cast<int>(Kind())];
  receipts::StatusRequest r;
  r.first = fndEday[0]->Value().toString(pattern);
  r.last = fndEday[1]->Value().toString(pattern);
  const int kind = std::max(0, 업체구분->Selected());
  r.partyKind = QString::fromUtf8(kPartyKinds[kind]);
  r.party = 업체명->TextVal();
  return r;
}

void frm수불현황::SetInputsEnabled(bool on) {
  버튼배열[0]->SetEnabled(on);
  for (int i = 0; i < 조회구분->Count(); ++i) (*조회구분)[i]->setEnabled(on);
  for (int i = 0; i < 업체구분->Count(); ++i) (*업체구분)[i]->setEnabled(on);
  전기이월체크->setEnabled(on);
}

// Redraw stays off until Fill runs, which turns it back on on both the success and failure paths.
void frm수불현황::LoadReceiptsPaymentsStatus() {
  if (running_ || !gCompanyDb) return;
  running_ = true;
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  // The inputs that would start another search or empty the list wait for this one.
  SetInputsEnabled(false);
  receipts::ReadStatusInBackground(gCompanyDb->Opener(), Request(), this,
                                   [this](const QList<receipts::StatusRow>& rows, std::exception_ptr failure) {
                                     Fill(rows, failure);
                                   });
}

// running_ is cleared first, so the error path also allows the next search.
void frm수불현황::Fill(const QList<receipts::StatusRow>& rows, std::exception_ptr failure) {
  running_ = false;
  SetInputsEnabled(true);
  if (failure) {
    sp->SetReDraw(true);
    RunWithErrorRule([&] { std::rethrow_exception(failure); }, ErrorTrap::Always);
    return;
  }
  const bool withCarried = 전기이월체크->isChecked();
  for (const receipts::StatusRow& s : rows) {
    // With the checkbox on, the carried amount is added in: carried 500 and a period balance of
    // -200 show 300, or -200 with it off.
    const qint64 balance = s.PeriodBalance() + (withCarried ? s.carried : 0);
    // The amount-only filter skips a party only when both its carried amount and its shown balance
    // are zero.
    if (chk금액있는업체->isChecked() && s.carried == 0 && balance == 0) continue;
    const int r = AddRow(*sp);
    sp->SetText(1, r, s.party);
    // A party's row shows its zeros; only the totals row leaves a sum of 0 empty.
    SetAmount(*sp, 2, r, s.carried, true);
    SetAmount(*sp, 3, r, s.sales, true);
    SetAmount(*sp, 4, r, s.collected, true);
    SetAmount(*sp, 5, r, s.purchases, true);
    SetAmount(*sp, 6, r, s.paid, true);
    SetAmount(*sp, 7, r, balance, true);
  }
  SumGridColumns(*sp, *spb);
  sp->SetReDraw(true);
}

// Checked folds the carried amount into the balance, so the separate column is hidden. The filled
// list was computed under the old setting, so it and the totals are emptied to wait for a new
// search.
void frm수불현황::ToggleBroughtForward() {
  const bool hide = 전기이월체크->isChecked();
  sp->SetColHidden(2, hide);
  spb->SetColHidden(2, hide);
  if (running_) return;  // the running search fills the list
  sp->SetMaxRows(0);
  for (int c = 1; c <= spb->MaxCols(); ++c) spb->SetText(c, 1, QString());
}

// Month and year periods are widened to whole months or years before opening. For example, a
// February end runs to that February's last day, whether the 28th or the 29th.
void frm수불현황::OpenPartyTransportStatus(int row) {
  QDate from = fndEday[0]->Value(), to = fndEday[1]->Value();
  if (Kind() == report::PeriodKind::Month) {
    from = QDate(from.year(), from.month(), 1);
    to = QDate(to.year(), to.month(), 1).addMonths(1).addDays(-1);
  } else if (Kind() == report::PeriodKind::Year) {
    from = QDate(from.year(), 1, 1);
    to = QDate(to.year(), 12, 31);
  }
  report::OpenPartyTransportView(sp->GetText(1, row).trimmed(), from, to);
}
