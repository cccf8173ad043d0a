/*
 * Reads and writes one owner's caller-id rows in the company database, matched on number, owner
 * and the kind's 구분 text, and mirrors them in the screen's numbers grid. Adding checks for a
 * duplicate, inserts, and only then appends the grid row; removing deletes and only then drops the
 * grid row, so the grid never gains or loses a row whose write failed. Writes go through
 * gCompanyDb under RunWithErrorRule and are skipped when no company database is open.
 */
#include "clients_vehicles/CallerIds.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "freight_entry/popCID추가.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Formatting.h"
#include "shell/SharedState.h"

namespace caller_ids {

// Any kind other than Vehicle maps to 주선사, the client text.
QString KindText(Kind kind) { return kind == Kind::Vehicle ? QStringLiteral("차량") : QStringLiteral("주선사"); }

db::Recordset List(db::Connection& company, const QString& owner, Kind kind) {
  return company.Query("select * from cid사용자리스트 where 업체명 = ? and 구분 = ? order by 수신번호",
                       {owner, KindText(kind)});
}

bool Exists(db::Connection& company, const QString& number, const QString& owner, Kind kind) {
  return !company
              .Query("select 수신번호 from cid사용자리스트 where 수신번호 = ? and 업체명 = ? and 구분 = ?",
                     {number, owner, KindText(kind)})
              .IsEOF();
}

void Add(db::Connection& company, const QString& number, Kind kind, const QString& owner, const QString& contact,
         const QString& memo) {
  company.Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자, 메모) values (?, ?, ?, ?, ?)",
                  {number, KindText(kind), owner, contact, memo});
}

int Remove(db::Connection& company, const QString& number, const QString& owner, Kind kind) {
  return company.Execute("delete from cid사용자리스트 where 수신번호 = ? and 업체명 = ? and 구분 = ?",
                         {number, owner, KindText(kind)});
}

void SetupGrid(grid::Spread& sp1) {
  sp1.SetMaxCols(4);
  sp1.SetMaxRows(0);
  // Titles and widths of columns 1 to 4, indexed by column minus one.
  const std::pair<const char*, double> columns[] = {{"전화번호", 11.5}, {"업체명", 14.75}, {"담당자", 6.25}, {"메모", 19.75}};
  for (int c = 1; c <= 4; ++c) {
    sp1.SetText(c, 0, QString::fromUtf8(columns[c - 1].first));
    sp1.SetColWidthUnits(c, columns[c - 1].second);
  }
}

void AppendRow(grid::Spread& sp1, const QString& number, const QString& owner, const QString& contact,
               const QString& memo) {
  // Grows the grid by one row and fills it; the number is shown formatted, which is why
  // RemoveActive strips formatting back off.
  const int row = sp1.MaxRows() + 1;
  sp1.SetMaxRows(row);
  sp1.SetText(1, row, FormatPhoneNumber(number));
  sp1.SetText(2, row, owner);
  sp1.SetText(3, row, contact);
  sp1.SetText(4, row, memo);
}

void FillGrid(grid::Spread& sp1, db::Connection& company, const QString& owner, Kind kind) {
  sp1.SetMaxRows(0);
  for (db::Recordset rs = List(company, owner, kind); !rs.IsEOF(); rs.MoveNext())
    AppendRow(sp1, rs["수신번호"].text(), rs["업체명"].text(), rs["담당자"].text(), rs["메모"].text());
}

std::optional<Entry> AddThroughPopup(QWidget* opener, grid::Spread& sp1, const QString& owner, Kind kind) {
  // Held by QPointer because the popup can be destroyed while it is shown; the check after Show
  // then finds it null and nothing is stored.
  QPointer<popCID추가> popup = new popCID추가(opener);
  popup->직접등록여부 = false;
  popup->vTELNum.clear();
  popup->업체명->setText(owner);
  // Option 1 is the vehicle kind and option 0 the client kind.
  popup->구분[kind == Kind::Vehicle ? 1 : 0]->setChecked(true);
  popup->Show(true);
  // What is handed back belongs to this screen, whichever kind the user left selected: it is stored
  // under the screen's own kind, where its list shows it. The popup refused an empty or malformed number.
  if (!popup || !popup->HandedBack) return std::nullopt;
  const CallerIdEntry& handed = *popup->HandedBack;
  const Entry e{handed.number, handed.company, handed.contact, handed.memo};
  // Without a company database, or when the duplicate check or the insert fails, the entry is
  // still handed back but neither stored nor listed.
  if (!gCompanyDb) return e;
  bool exists = false;
  if (!RunWithErrorRule([&] { exists = Exists(*gCompanyDb, e.number, e.owner, kind); })) return e;
  if (exists) {
    ui::MsgBox("이미 존재하는 번호입니다.", ui::vbQuestion);
    return e;
  }
  if (!RunWithErrorRule([&] { Add(*gCompanyDb, e.number, kind, e.owner, e.contact, e.memo); })) return e;
  AppendRow(sp1, e.number, e.owner, e.contact, e.memo);
  return e;
}

void KeepHandedBack(const std::optional<Entry>& e, QString& number, QString& owner, QString& contact, QString& memo,
                    bool& added) {
  added = e.has_value();
  if (!e) return;
  number = e->number;
  owner = e->owner;
  contact = e->contact;
  memo = e->memo;
}

void RemoveActive(grid::Spread& sp1, const QString& owner, Kind kind) {
  const int row = sp1.ActiveRow();
  if (row < 1 || row > sp1.MaxRows()) return;
  QString number = sp1.GetText(1, row).trimmed();
  // The grid shows the number formatted; dropping dashes and closing parentheses gives back the
  // bare number the delete matches on.
  number.remove('-');
  number.remove(')');
  if (number.isEmpty()) return;
  if (ui::MsgBox(FormatPhoneNumber(number) + "번을 삭제하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  if (!gCompanyDb) return;
  if (!RunWithErrorRule([&] { Remove(*gCompanyDb, number, owner, kind); })) return;
  // The row leaves the grid once the delete ran without error, even when it matched no row.
  sp1.RemoveRows(row, 1);
}

}  // namespace caller_ids
