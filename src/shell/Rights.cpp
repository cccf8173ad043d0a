#include "shell/Rights.h"

#include <QStringList>

#include "shell/Database.h"
#include "shell/SharedState.h"

bool RightGranted(const QString& screenKey, const QString& action) {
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
