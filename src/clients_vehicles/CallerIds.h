#pragma once
// The caller-id numbers of a client or a vehicle (cid사용자리스트): a client's are the rows of 구분 '주선사'
// under its name, a vehicle's those of 구분 '차량' under its number. Both registration screens list them
// in a four-column grid (전화번호, 업체명, 담당자, 메모), add them through the caller-id popup and remove them.
#include <QString>
#include <optional>

#include "platform/db/Db.h"

class QWidget;
namespace grid {
class Spread;
}

namespace caller_ids {

enum class Kind { Client, Vehicle };
// The 구분 value of the kind.
QString KindText(Kind kind);

// The owner's numbers in the text order of the number.
db::Recordset List(db::Connection& company, const QString& owner, Kind kind);
bool Exists(db::Connection& company, const QString& number, const QString& owner, Kind kind);
void Add(db::Connection& company, const QString& number, Kind kind, const QString& owner, const QString& contact,
         const QString& memo);
int Remove(db::Connection& company, const QString& number, const QString& owner, Kind kind);

// The design of the numbers grid: four titled columns, no rows.
void SetupGrid(grid::Spread& sp1);
// Empties the grid and lists the owner's numbers in it.
void FillGrid(grid::Spread& sp1, db::Connection& company, const QString& owner, Kind kind);
void AppendRow(grid::Spread& sp1, const QString& number, const QString& owner, const QString& contact,
               const QString& memo);

// What the popup handed back for the owner.
struct Entry {
  QString number, owner, contact, memo;
};

// The "+" of a registration screen: opens the caller-id popup for the owner in its hand-back mode and,
// when it hands a number of this kind back, stores it (refusing an empty number and one the owner
// already has) and appends it to the grid. Returns what the popup handed back (also when it was then
// refused), nothing when it was closed or switched to the other kind.
std::optional<Entry> AddThroughPopup(QWidget* opener, grid::Spread& sp1, const QString& owner, Kind kind);
// The opener's hand-back variables from what AddThroughPopup returned; `added` false when nothing came.
void KeepHandedBack(const std::optional<Entry>& e, QString& number, QString& owner, QString& contact, QString& memo,
                    bool& added);
// The "-": asks for the active row's number and removes it from the owner's numbers and the grid.
void RemoveActive(grid::Spread& sp1, const QString& owner, Kind kind);

}  // namespace caller_ids
