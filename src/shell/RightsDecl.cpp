#include "shell/RightsDecl.h"

#include <QStringList>

#include "shell/SharedState.h"

bool HasRight(const QString& screenKey, const QString& action, bool) {
  // The action names a column, so only the four right columns reach the statement.
  static const QStringList kActions = {"조회", "저장", "삭제", "출력"};
  if (!kActions.contains(action) || gLoginId.isEmpty() || screenKey.isEmpty() || !gCompanyDb) return false;
  try {
    db::Recordset rs = gCompanyDb->Query(
        QStringLiteral("select %1 as 권한 from 메뉴권한설정 where 아이디 = ? and 메뉴아이디 = ?").arg(action),
        {gLoginId, screenKey});
    for (; !rs.IsEOF(); rs.MoveNext())
      if (rs["권한"].num() != 0) return true;
  } catch (const std::exception&) {
    // A rights table that cannot be read grants nothing.
  }
  return false;
}
