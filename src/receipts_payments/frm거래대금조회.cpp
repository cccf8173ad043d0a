/*
 * Builds the receipts and payments inquiry on PeriodReportScreen: six columns and a choice of all,
 * receipts or payments. Its load fills the grid from receipts::PeriodList for the period and the
 * party box, then sums the amounts into spb.
 */
#include "receipts_payments/frm거래대금조회.h"

#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "platform/grid/Spread.h"
#include "receipts_payments/ReceiptsPayments.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"

namespace {
const ScreenRightsKey kRightsKey("frm거래대금조회");
}

frm거래대금조회::frm거래대금조회()
    : PeriodReportScreen({.name = "frm거래대금조회",
                          .caption = QStringLiteral("거래대금조회"),
                          .rightsKey = kRightsKey,
                          .title = QStringLiteral("거래대금조회"),
                          .kinds = {"전체", "입금", "출금"},
                          .periodKinds = false,
                          .stretchColumn = 6}) {
  // The headings follow the columns that LoadReceiptsPayments writes.
  const char* heads[] = {"처리일자", "입금(매출처)", "출금(매입처)", "입금액", "출금액", "처리내용"};
  const double widths[] = {14.08, 19, 19, 16.25, 16.25, 37};
  sp->SetMaxCols(6);
  for (int c = 1; c <= 6; ++c) {
    sp->SetText(c, 0, QString::fromUtf8(heads[c - 1]));
    sp->SetColWidthUnits(c, widths[c - 1]);
  }
  sp->Block(1, -1, 1, -1).TypeHAlign(grid::HAlign::Center);
  sp->Block(2, -1, 3, -1).TypeHAlign(grid::HAlign::Left);
  sp->Block(6, -1, 6, -1).TypeHAlign(grid::HAlign::Left);
  // Only columns 4 and 5 hold amounts, and these are what SumGridColumns totals.
  report::AmountColumns(*sp, 4, 5);
}

void frm거래대금조회::LoadReceiptsPayments() {
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  // Option 1 maps to kind 0, option 2 to kind 1, and any other choice to -1, which PeriodList
  // receives for both.
  const int kind = 조회구분->Value(1) ? 0 : 조회구분->Value(2) ? 1 : -1;
  RunWithErrorRule(
      [&] {
        for (const receipts::ListRow& r :
             receipts::PeriodList(*gCompanyDb, From(), To(), 업체명->TextVal(), kind)) {
          const int row = AddRow(*sp);
          sp->SetText(1, row, r.date);
          sp->SetText(2, row, r.receiptParty);
          sp->SetText(3, row, r.paymentParty);
          SetAmount(*sp, 4, row, r.received);
          SetAmount(*sp, 5, row, r.paid);
          sp->SetText(6, row, r.memo);
        }
        SumGridColumns(*sp, *spb);
      },
      ErrorTrap::Always);
  sp->SetReDraw(true);
}

QString frm거래대금조회::NameListSql(const QString& text, QVariantList& params) const {
  return report::ClientAndVehicleNames(text, params);
}

// On the printed sheet the memo column is narrowed to 10 units.
void frm거래대금조회::AdjustPrintSheet(grid::Spread& sheet) { sheet.SetColWidthUnits(6, 10); }
