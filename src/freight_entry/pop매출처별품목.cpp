/*
 * Lists the goods names of the company table 발지착지품목 in a one-column grid and deletes the selected
 * ones in one transaction. Their rows are removed from the grid only after the commit. The free
 * functions open this popup, reusing a loaded instance, and show the search-as-you-type list of
 * names of one kind under an input box.
 */
#include "freight_entry/pop매출처별품목.h"

#include <QListWidget>
#include <QPushButton>

#include "freight_entry/FreightOrder.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

pop매출처별품목::pop매출처별품목(QWidget* owner)
    : ui::Form("pop매출처별품목", QStringLiteral("매출처별 품목관리"), owner) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  sp = new grid::Spread(this);
  sp->setObjectName("sp");
  sp->setGeometry(ui::Px(120), ui::Px(180), ui::Px(5700), ui::Px(6705));
  sp->SetMaxCols(1);
  sp->SetMaxRows(0);
  sp->SetText(1, 0, QStringLiteral("품목"));
  sp->SetColWidthUnits(1, 50);
  // Extended selection lets several rows be chosen for one delete.
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  삭제 = new QPushButton(QStringLiteral("삭제"), this);
  삭제->setObjectName("cmdArr_2");
  삭제->setGeometry(ui::Px(3870), ui::Px(7050), ui::Px(915), ui::Px(375));
  종료 = new QPushButton(QStringLiteral("종료"), this);
  종료->setObjectName("cmdArr_3");
  종료->setGeometry(ui::Px(4770), ui::Px(7050), ui::Px(1035), ui::Px(375));
  connect(삭제, &QPushButton::clicked, this, [this] { cmdArr_Click(2); });
  connect(종료, &QPushButton::clicked, this, [this] { cmdArr_Click(3); });
  setFixedSize(ui::Px(5955), ui::Px(7665));
  KeyPreview = true;
}

void pop매출처별품목::Form_Load() {
  sp->SetMaxRows(0);
  data_load();
}

void pop매출처별품목::Form_KeyDown(int& keyCode, int) {
  // The grid only lists and selects, so Escape closes the popup wherever the focus stands in it.
  if (keyCode != 27) return;
  keyCode = 0;
  Unload();
}

void pop매출처별품목::cmdArr_Click(int index) {
  if (index == 2) menu_del();
  else if (index == 3) Unload();
}

void pop매출처별품목::data_load() {
  // The grid is cleared first so that a reload does not append to rows already listed.
  sp->SetMaxRows(0);
  RunWithErrorRule([&] {
    db::Recordset rs = freight::Db(gCompanyDb).Query(
        "select 명칭, 거래처명 from 발지착지품목 where 구분 = ? order by 명칭, 거래처명", {freight::kGoodsName});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const int r = sp->MaxRows() + 1;
      sp->SetMaxRows(r);
      sp->SetText(1, r, rs["명칭"].text());
      // The client is kept as a tag because the same name can appear under several clients, and
      // the delete needs it to remove only the listed row.
      sp->SetCellTag(1, r, rs["거래처명"].text());
    }
  });
}

void pop매출처별품목::menu_del() {
  // Every selected row, removed from the lowest upwards so that the rows still to go keep their place.
  const std::vector<int> rows = sp->SelectedRows();
  if (rows.empty()) {
    ui::MsgBox(QStringLiteral("삭제할 자료를 선택하세요."), ui::vbQuestion, ui::kTitle);
    return;
  }
  if (ui::MsgBox(QStringLiteral("선택하신 %1개의 품목을 삭제하시겠습니까?").arg(rows.size()),
                 ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes)
    return;
  // All deletes commit together; when RunWithErrorRule reports failure, the grid is left as it
  // was.
  const bool done = RunWithErrorRule([&] {
    db::Connection& c = freight::Db(gCompanyDb);
    db::Transaction t(c);
    for (int r : rows)
      c.Execute("delete from 발지착지품목 where 구분 = ? and 명칭 = ? and 거래처명 = ?",
                {freight::kGoodsName, sp->GetText(1, r).trimmed(), sp->CellTag(1, r)});
    t.Commit();
  });
  if (!done) return;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) sp->RemoveRows(*it, 1);
  sp->ClearSelection();
  ui::MsgBox(QStringLiteral("삭제 되었습니다."), ui::vbQuestion, ui::kTitle);
}

namespace freight {

void ShowGoodsNames() {
  // A popup that is already loaded is shown again instead of creating a second one.
  pop매출처별품목* popup = ui::Forms::FindLoaded<pop매출처별품목>();
  if (!popup) popup = new pop매출처별품목();
  popup->Show(true);
}

void ShowGoodsNameList(QWidget* input, const QString& text, short kind, QListWidget* list) {
  QString typed = text;
  // The list opens under the input wherever its panel lies in the window.
  QWidget* panel = input->parentWidget();
  // This is the origin of the input's panel in window coordinates; an input that is itself a
  // window uses 0,0.
  const QPoint at = panel && !input->isWindow() ? panel->mapTo(input->window(), QPoint(0, 0)) : QPoint(0, 0);
  // The list's top sits 50 twips below the input's bottom edge. The typed text is upper-cased and
  // LIKE-escaped, so % and _ match literally.
  ShowSearchList(typed, input, list, ui::Twips(at.x()), ui::Twips(at.y() + input->height()) + 50,
                 ui::Twips(input->width()),
                 "select 명칭 as vName from 발지착지품목 where 구분 = ? and 명칭 like ? escape '\\' order by 명칭",
                 {kind, "%" + db::LikeEscape(text.toUpper()) + "%"});
}

}  // namespace freight
