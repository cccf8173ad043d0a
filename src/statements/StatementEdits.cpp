// The handlers on the statement list and the supplier box: column widths kept in the user's layout,
// a row's dispatch record edited in the record editor and its row read again, the totals row scrolled
// with the list, and the supplier's search list.
#include <QComboBox>
#include <QListWidget>

#include "controls/rTextBox.h"
#include "dispatch/pop배차일보.h"
#include "platform/text/Text.h"
#include "printing/Layouts.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "statements/StatementRows.h"
#include "statements/frm거래명세서.h"

void frm거래명세서::SaveColumnWidths() {
  QString widths;
  for (int c = 1; c <= sp->MaxCols(); ++c) widths += QString::number(sp->ColWidth(c)) + ",";
  RunWithErrorRule([&] {
    gCompanyDb->Execute("update 출력폼 set 길이배열 = ? where 구분 = '거래명세서' and 제목 = ? and 사용자 = ?",
                        {widths, cboReport->currentText().trimmed(), gLoginId});
    MatchTotalsGridLayout(*sp, *spb);
  });
}

void frm거래명세서::EditRowRecord(int col, int row) {
  if (row < 1) return;
  sp->SetRow(row);
  sp->SetCol(1);
  const QString key = sp->CellTag(1, row).trimmed();
  // Subtotal and empty rows carry no record.
  if (text::Val(key) <= 0) return;
  gPopupCancelled = false;
  const pop배차일보::Outcome outcome = pop배차일보::Edit(key);
  if (frmMain* main = frmMain::Instance()) main->activateWindow();
  if (outcome != pop배차일보::Outcome::Refresh) return;
  RefreshRow(row);
}

void frm거래명세서::RefreshRow(int row) {
  const QString key = sp->CellTag(1, row).trimmed();
  RunWithErrorRule([&] {
    const layouts::LayoutEntries layout = layouts::ReadLayoutEntries(
        *gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, "거래명세서", cboReport->currentText().trimmed());
    if (!layout.found) return;
    db::Recordset rs = gCompanyDb->Query("select * from 배차일보 where 일련번호 = ?", {key});
    // A record deleted in the editor leaves its row as it was; only the totals are summed again.
    if (!rs.IsEOF()) {
      ReadStatementRecord(rs);
      // The same side as the list shows, and every item written again: a new 0 clears its cell.
      statements::KeepClientSide(record_, compname->TextVal());
      QList<int> items;
      for (const QString& item : layout.items) items << static_cast<int>(text::RoundHalfUpToInt(text::Val(item)));
      WriteRecordRow(row, items);
    }
    SumGridColumns(*sp, *spb);
  });
}

void frm거래명세서::FollowListScroll() { spb->SetLeftCol(sp->LeftCol()); }

void frm거래명세서::SupplierLookup() {
  if (supplierLoading_) return;
  QString t = username->Text().trimmed();
  // The supplier the statement prints is an own business entity: the list offers those.
  ShowSearchList(t, username, lstCode2, ui::Twips(SSPanel2->x()),
                 ui::Twips(SSPanel2->y() + username->height()) - 10, ui::Twips(username->width()),
                 "select 사용자상호 as vName from 주선사정보 where 사용자상호 like ? ESCAPE '\\' order by 사용자상호",
                 {"%" + db::LikeEscape(t) + "%"});
}

void frm거래명세서::SupplierKeyDown(int& keyCode) {
  if (!gSearchListShown && !lstCode2->isVisible()) return;
  if (SearchListWalk(lstCode2, keyCode)) return;
  if (keyCode == 27) {
    HideSearchList(lstCode2);
  } else if (keyCode == 13) {
    // Without a selected row the typed text stays.
    if (QListWidgetItem* item = lstCode2->currentItem()) username->SetText(item->text());
    username->MyText1->setSelection(0, username->Text().length());
    HideSearchList(lstCode2);
    EnterToTab(keyCode);
  }
}
