/*
 * Moves selected transport records to a date picked in a small calendar dialog. The form collects
 * the selected keys and checks the save right. It then opens pop날짜선택, which writes the picked day
 * through a pointer into the form's 선택된날짜 and closes. After a confirmation,
 * transport::MoveRecordsToDate renumbers every record inside one transaction, and the list and its
 * bottom summary are reloaded. An empty hand-back value, whether from the close button or the
 * close box, ends the move before anything is asked or written.
 */
#include "transport/DateMove.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QScreen>

#include "dispatch/DispatchStore.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "transport/Settlement.h"
#include "transport/frm운송현황.h"

namespace transport {

QStringList MoveRecordsToDate(db::Connection& c, const QStringList& keys, const QString& date,
                              const QString& provisionalKey) {
  // The date is checked before the transaction opens, so a bad date writes nothing.
  if (!text::ParseDate(date).isValid()) throw db::Error(db::kErrCommand, "날짜가 올바르지 않습니다: " + date);
  QStringList moved;
  db::Transaction t(c);
  for (const QString& key : keys) {
    // An empty or unknown key still adds an entry, so the result stays aligned with keys position
    // by position.
    if (key.isEmpty() || c.Query("select 일련번호 from 배차일보 where 일련번호 = ?", {key}).IsEOF()) {
      moved << QString();
      continue;
    }
    // The record stands under the provisional key while the save's numbering gives it its new number.
    c.Execute("update 배차일보 set 일련번호 = ?, 날짜 = ? where 일련번호 = ?", {provisionalKey, date, key});
    const QString newKey = dispatch::NumberByDate(c, "배차일보", provisionalKey);
    // Intake rows are relinked from the old key only after the new one exists, so every row that
    // pointed at the record follows it.
    c.Execute("update 화주배차일보 set 배차전표 = ? where 배차전표 = ?", {newKey, key});
    moved << newKey;
  }
  // Commit comes only after every key is handled, so the batch is written as a whole.
  t.Commit();
  return moved;
}

}  // namespace transport

pop날짜선택::pop날짜선택() : ui::Form("pop날짜선택", QStringLiteral("날짜를 선택하세요.")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setFixedSize(ui::Px(2505), ui::Px(2880));
  Eday = new QCalendarWidget(this);
  Eday->setObjectName("Eday");
  Eday->setAccessibleName("Eday");
  Eday->setGeometry(ui::Px(120), ui::Px(120), ui::Px(2250), ui::Px(2160));
  Eday->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  Command2 = new QPushButton(QStringLiteral("닫 기"), this);
  Command2->setObjectName("Command2");
  Command2->setAccessibleName("Command2");
  Command2->setGeometry(ui::Px(1275), ui::Px(2400), ui::Px(1095), ui::Px(375));
  setTabOrder(Eday, Command2);
  // Both a click and activation (Enter or a double click) hand the day back the same way.
  connect(Eday, &QCalendarWidget::clicked, this, [this](QDate day) { Eday_Click(day); });
  connect(Eday, &QCalendarWidget::activated, this, [this](QDate day) { Eday_Click(day); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void pop날짜선택::Form_Load() {
  // The calendar always opens on today, not on a previous choice.
  Eday->setSelectedDate(sys::Today());
  if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void pop날짜선택::Eday_Click(const QDate& day) {
  // Nothing is written when no opener value was set.
  if (선택된날짜) *선택된날짜 = text::DateText(day);
  Unload();
}

void pop날짜선택::Command2_Click() {
  // Clearing the value tells the opener that no date was chosen.
  if (선택된날짜) 선택된날짜->clear();
  Unload();
}

void frm운송현황::MoveRecordsToDate() {
  // The records the settlement would take for the same selection: every keyed row of every block.
  const QStringList keys = transport::SelectedKeys(*sp);
  if (keys.isEmpty()) {
    ui::MsgBox("선택하신 내용이 없습니다.", ui::vbQuestion, ui::kTitle);
    return;
  }
  if (!HasRight(QString::fromUtf8(ViewInfo().rightsKey), "저장")) return;
  // Cleared first so that the close box, which writes nothing, also reads as no date chosen.
  선택된날짜.clear();
  auto* picker = new pop날짜선택();
  picker->선택된날짜 = &선택된날짜;
  picker->Show(true);
  // The picker's value is read right after Show(true) returns.
  const QString date = 선택된날짜;
  if (date.isEmpty()) return;
  if (ui::MsgBox(QString("선택하신 %1건의 자료를 %2로 날짜변경 하시겠습니까?").arg(keys.size()).arg(date),
                 ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes)
    return;
  // All records move or none: a failure leaves the list as it was.
  if (!RunWithErrorRule([&] { transport::MoveRecordsToDate(*gCompanyDb, keys, date, dispatch::ProvisionalKey()); }))
    return;
  // Reloading shows the records under their new dates and numbers.
  조회("", "");
  하단조회();
}
