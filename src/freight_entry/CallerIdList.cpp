/*
 * Handles a click on the caller-id list. It reads the row's number, time and call key, looks the
 * number up in the company's cid사용자리스트, and for an unknown number fills the single registration
 * popup and shows it.
 */
#include "freight_entry/CallerIdList.h"

#include <QLineEdit>

#include "freight_entry/FreightOrder.h"
#include "freight_entry/popCID추가.h"
#include "platform/grid/Spread.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace freight {

void OpenCallerIdPopup(QWidget* owner, grid::Spread& list, int row) {
  if (row < 1 || row > list.MaxRows()) return;
  const QString number = list.GetText(2, row).trimmed();
  const QString received = list.CellTag(1, row).trimmed();
  const QString key = list.CellTag(2, row).trimmed();
  bool known = false;
  if (!RunWithErrorRule(
          [&] {
            // For example, "02)123-4567" is looked up as "021234567".
            QString digits = number;
            digits.remove('-').remove(')');
            known = !Db(gCompanyDb).Query("select 수신번호 from cid사용자리스트 where 수신번호 = ?", {digits}).IsEOF();
          },
          ErrorTrap::Always))
    return;
  if (known) return;
  popCID추가* popup = ui::Forms::FindLoaded<popCID추가>();
  if (!popup) popup = new popCID추가(owner);
  popup->직접등록여부 = true;
  popup->vTELNum = number;
  popup->일련번호->setText(key);
  popup->수신시각->setText(received);
  popup->수신목록 = &list;
  // A popup that is already loaded is told to take the new number at once.
  if (popup->IsLoaded()) popup->TakeNumber();
  popup->Show();
}

}  // namespace freight
