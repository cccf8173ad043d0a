/*
 * Shows the forwarding ledger of one day: each maincar row of the picked day, with the carrier's
 * phone, vehicle and driver taken from codecomp. The grid is editable, and its totals row follows
 * every edit. 조회 fills the grid, 인쇄 hands each row's cell texts to the mainj print control, and
 * 엑셀로 writes the grid to a CSV named after the day.
 */
#include "consignment/frm화물운송주선대장.h"

#include <QLabel>

#include "consignment/mainj.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/SharedState.h"

frm화물운송주선대장::frm화물운송주선대장()
    : ConsignmentListScreen({"frm화물운송주선대장",
                             "화물운송주선대장",
                             {{0, "조회"}, {1, "인쇄"}, {2, "엑셀로"}, {3, "종료"}},
                             {"화주명", "화물의종류", "무게(부피)", "출발지", "도착지", "운송회사명", "운송회사전화번호",
                              "차량번호및차종", "운전자성명", "계약운임", "운송운임", "주선요금", "비고"},
                             {11.38, 9.25, 8.83, 9.58, 9.58, 10.75, 14.5, 12.25, 9.25, 9, 9, 9, 5.75},
                             {1}}) {
  auto* caption = new QLabel(QStringLiteral("조회일자"), SSPanel2);
  caption->setObjectName("MyLabel1");
  caption->setGeometry(ui::Px(120), ui::Px(120), ui::Px(1335), ui::Px(300));
  fndEday = new ui::DTPicker("fndEday", false, SSPanel2);
  fndEday->setGeometry(ui::Px(1560), ui::Px(120), ui::Px(1455), ui::Px(330));
  // Columns 10 to 12, the contract freight, carriage freight and forwarding fee, show as whole
  // numbers with separators.
  sp->Block(10, -1, 12, -1)
      .CellType(grid::CellType::Number)
      .TypeNumberDecimals(0)
      .TypeNumberSeparator(true)
      .TypeHAlign(grid::HAlign::Right);
  mainj1 = new mainj(backPanel);
  mainj1->move(ui::Px(1080), ui::Px(7680));
  // Any cell change recomputes the totals.
  connect(sp, &grid::Spread::Change, this, [this](int, int) { Totals(); });
}

void frm화물운송주선대장::Form_Load() {
  Form_Resize();
  sp->SetMaxRows(0);
  sp->SetOperationMode(grid::OperationMode::Normal);
  // Cells stay in edit mode, so values can be corrected before printing or export.
  sp->SetEditModePermanent(true);
  fndEday->SetValue(sys::Today());
}

void frm화물운송주선대장::버튼배열_Click(int index) {
  switch (index) {
    case 0: LoadForwardingLedger(); break;
    case 1: PrintForwardingLedger(); break;
    case 2: ExportForwardingLedger(); break;
    case 3: Unload(); break;
    default: break;
  }
}

void frm화물운송주선대장::LoadForwardingLedger() {
  sp->SetMaxRows(0);
  sp->SetReDraw(false);
  // Events are off while filling, so the Change handler does not recompute totals for every cell.
  // The earlier state is restored, and the totals are computed once afterwards.
  const bool events = sp->EventEnabled();
  sp->SetEventEnabled(false);
  RunWithErrorRule(
      [&] {
        if (!gCompanyDb) throw db::Error(db::kErrObjectClosed, "회사 데이터베이스가 열려 있지 않습니다.");
        db::Recordset rs = gCompanyDb->Query(
            "SELECT maincar.*, B.tel as 운송사전화번호, B.carno as 차량번호, B.drivername as 기사명"
            " FROM (maincar LEFT JOIN codecomp AS A ON maincar.outcomp = A.compname)"
            " LEFT JOIN codecomp AS B ON maincar.incomp = B.compname"
            " WHERE maincar.eday = ? order by maincar.ID",
            {text::DateText(fndEday->Value())});
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const int row = sp->MaxRows() + 1;
          sp->SetMaxRows(row);
          const QString texts[] = {rs["outcomp"].text(), {}, rs["gr"].text(), rs["startpos"].text(),
                                   rs["endpos"].text(), rs["incomp"].text(), rs["운송사전화번호"].text(),
                                   rs["차량번호"].text(), rs["기사명"].text(), rs["money14"].text(),
                                   rs["money24"].text(),
                                   QString::number(qint64(rs["money14"].num()) - qint64(rs["money24"].num())),
                                   rs["memo1"].text()};
          // Column 2, 화물의종류, has no source in the query and stays empty in the new rows.
          for (int c = 1; c <= 13; ++c)
            if (c != 2) sp->SetText(c, row, texts[c - 1]);
          sp->SetRowHeightUnits(row, 12.27);
        }
      },
      ErrorTrap::Always);
  sp->SetEventEnabled(events);
  Totals();
  sp->SetReDraw(true);
}

void frm화물운송주선대장::PrintForwardingLedger() {
  if (sp->MaxRows() < 1) {
    ui::MsgBox("인쇄할 자료가 없습니다.", ui::vbQuestion);
    return;
  }
  // Each cell goes over as a field of its own: a "$" typed into a cell stays part of its text.
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    QStringList fields;
    for (int c = 1; c <= sp->MaxCols(); ++c) fields << sp->GetText(c, r);
    // Rows go over one at a time with their row number and every column, 비고 included.
    mainj1->line_cont(r, fields);
  }
  mainj1->menu_print(text::DateText(fndEday->Value()), 0, 0, 2);
}

void frm화물운송주선대장::ExportForwardingLedger() {
  // The file name ends in the picked day as yyyyMMdd.
  ExportGridToCsv(*sp, text::DateText(fndEday->Value()), QString(),
                  "화물운송주선대장_" + fndEday->Value().toString("yyyyMMdd"));
}
