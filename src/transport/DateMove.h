#pragma once
// Moving dispatch records to another date: each record takes the next number of the new date, as a save
// numbers a new record, and the intake rows linked to it follow the new number.
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/Db.h"
#include "platform/ui/Form.h"

class QCalendarWidget;
class QPushButton;

namespace transport {

// Moves the records (by 일련번호, in the given order) to the date 'yyyy-mm-dd' in one transaction on the
// company database: each gets 날짜 and the next 'yyyymmdd-nnnn' of that date, in turn, so records
// moved together get consecutive numbers; 화주배차일보.배차전표 follows the key. A key without a record
// is passed over. Returns the new keys in order (empty text for a key passed over). Throws db::Error;
// nothing is moved then.
QStringList MoveRecordsToDate(db::Connection& c, const QStringList& keys, const QString& date,
                              const QString& provisionalKey);

}  // namespace transport

// The date picker of the date move: a click on a day hands the day back and closes; "닫 기" hands back
// an empty text; the close box hands back nothing.
class pop날짜선택 : public ui::Form {
 public:
  pop날짜선택();

  // The opener's hand-back value (its 선택된날짜).
  QString* 선택된날짜 = nullptr;

  QCalendarWidget* Eday = nullptr;
  QPushButton* Command2 = nullptr;

  void Eday_Click(const QDate& day);
  void Command2_Click();

 protected:
  void Form_Load() override;
};
