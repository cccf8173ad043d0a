#include "shell/Rights.h"

#include <QMutex>
#include <QStringList>

#include "platform/db/Db.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {

struct KeysInUse {
  QMutex mutex;
  QStringList keys;
};

KeysInUse& Keys() {
  static KeysInUse k;
  return k;
}

void NoteKey(const QString& key) {
  if (key.isEmpty()) return;
  KeysInUse& k = Keys();
  QMutexLocker lock(&k.mutex);
  if (!k.keys.contains(key)) k.keys << key;
}

}  // namespace

ScreenRightsKey::ScreenRightsKey(const char* key) : key_(QString::fromUtf8(key)) { NoteKey(key_); }

QStringList RightsKeysInUse() {
  KeysInUse& k = Keys();
  QMutexLocker lock(&k.mutex);
  return k.keys;
}

bool RightGranted(const QString& screenKey, const QString& action) {
  NoteKey(screenKey);
  // The action names a column, so only the four right columns may reach the statement.
  static const QStringList kActions = {QStringLiteral("조회"), QStringLiteral("저장"), QStringLiteral("삭제"),
                                       QStringLiteral("출력")};
  if (!kActions.contains(action) || gLoginId.isEmpty() || screenKey.isEmpty() || !gCompanyDb) return false;
  db::Recordset rs = gCompanyDb->Query(
      QStringLiteral("select %1 as 권한 from 메뉴권한설정 where 아이디 = ? and 메뉴아이디 = ?").arg(action),
      {gLoginId, screenKey});
  // The users screen replaces a user's rows as a whole, but an older popup may have left a second row
  // for one item: any granting row grants.
  for (; !rs.IsEOF(); rs.MoveNext())
    if (rs[QStringLiteral("권한")].num() != 0) return true;
  return false;
}

bool HasRight(const QString& screenKey, const QString& action, bool flag) {
  Q_UNUSED(flag);
  bool granted = false;
  RunWithErrorRule([&] { granted = RightGranted(screenKey, action); }, ErrorTrap::Always);
  return granted;
}

void GrantEveryRight(db::Connection& company, const QString& id) {
  company.Execute("delete from 메뉴권한설정 where 아이디 = ?", {id});
  company.Execute(
      "insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) "
      "select ?, 메뉴아이디, 1, 1, 1, 1 from (select 메뉴아이디 from 메뉴구성신형 union select 메뉴아이디 from 메뉴구성) "
      "as 항목 where 메뉴아이디 <> ''",
      {id});
}
