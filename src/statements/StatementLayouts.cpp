// The statement layouts: the user's own titles (else every user's, else the default title) in the
// layout list, the last choice remembered in Setting.ini, the grid's columns built from the chosen
// layout, and the layout dialogs opened on this screen's grid.
#include <QComboBox>
#include <QCoreApplication>

#include "dispatch/frm배차일보.h"
#include "platform/ui/Dialogs.h"
#include "printing/LayoutTarget.h"
#include "printing/Layouts.h"
#include "printing/pop양식변경.h"
#include "printing/pop출력폼추가.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "statements/frm거래명세서.h"

namespace {

const QString kKind = QStringLiteral("거래명세서");
const QString kOptions = QStringLiteral("옵션");
const QString kRemembered = QStringLiteral("명세서출력폼");

}  // namespace

void frm거래명세서::LoadLayoutList(const QString& title) {
  const QString remembered = ReadIni(kOptions, kRemembered, gSettingsPath);
  cboReport->clear();
  QStringList titles;
  RunWithErrorRule([&] {
    titles = layouts::LayoutTitles(*gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, kKind);
    if (titles.isEmpty())
      for (db::Recordset rs = gCompanyDb->Query("select 제목 from 출력폼 where 구분 = ? order by 제목, 사용자", {kKind});
           !rs.IsEOF(); rs.MoveNext())
        titles << rs["제목"].text();
  });
  if (titles.isEmpty()) titles << layouts::kDefaultTitle;
  noEvents = true;
  cboReport->addItems(titles);
  int index = -1;
  if (!title.isEmpty()) {
    // Walks to the wanted title; without it the last entry stays chosen.
    for (index = 0; index < titles.size() - 1 && titles[index] != title; ++index) {
    }
  } else {
    index = static_cast<int>(titles.indexOf(remembered));
  }
  cboReport->setCurrentIndex(index);
  noEvents = false;
  if (cboReport->currentText().isEmpty()) cboReport->setCurrentIndex(0);
  // The build that stays is the one for the entry chosen now, whether or not the choice changed.
  LayoutChosen();
}

void frm거래명세서::LayoutChosen() {
  const QString title = cboReport->currentText().trimmed();
  WriteIni(kOptions, kRemembered, title, gSettingsPath);
  sp->SetMaxRows(0);
  sp->SetMaxCols(0);
  if (!title.isEmpty()) {
    bool found = false;
    RunWithErrorRule([&] {
      const layouts::LayoutEntries layout =
          layouts::ReadLayoutEntries(*gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, kKind, title);
      found = layout.found;
      if (found) SetUpDispatchColumns(*sp, layout.items, layout.widths);
    });
    // A title without a layout row (a new one, not yet stored) leaves the grid without columns.
    if (!found) return;
  }
  MatchTotalsGridLayout(*sp, *spb);
  for (int c = 1; c <= spb->MaxCols(); ++c) spb->SetText(c, 1, QString());
}

void frm거래명세서::EditStatementLayout() {
  const QString title = cboReport->currentText().trimmed();
  if (title.isEmpty()) {
    ui::MsgBox("출력양식이 입력되거나 선택되지 않았습니다.", ui::vbQuestion, ui::kTitle);
    cboReport->setFocus();
    return;
  }
  auto* editor = new pop양식변경();
  editor->Load();
  if (frmMain* main = frmMain::Instance()) {
    const QPoint at = main->geometry().topLeft();
    editor->Move(ui::Twips(at.x()) + 3000, ui::Twips(at.y()) + 4000);
  }
  editor->txt작업대상폼->setText(kKind);
  editor->txtsubject->setText(title);
  editor->SetTarget(sp, &noEvents, cboReport);
  editor->Show(true);
  LoadLayoutList(cboReport->currentText().trimmed());
}

void frm거래명세서::AddStatementLayout() {
  선택된출력폼.clear();
  auto* dialog = new pop출력폼추가();
  dialog->출력폼구분 = kKind;
  dialog->선택된출력폼 = &선택된출력폼;
  dialog->Show(true);
  if (선택된출력폼.isEmpty()) return;
  cboReport->addItem(선택된출력폼);
  cboReport->setCurrentIndex(cboReport->count() - 1);
  EditStatementLayout();
}

void frm거래명세서::DeleteStatementLayout() {
  const QString title = layouts::DeleteChosenLayout(cboReport, kKind);
  if (title.isEmpty()) return;
  LoadLayoutList(title);
  if (cboReport->count() > 0) cboReport->setCurrentIndex(0);
}
