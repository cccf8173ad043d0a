#pragma once
// The rights check of every save, delete and print action and of the command-bar build.
#include <QString>

// True when the signed-in user (gLoginId) holds the right `action` ("조회", "저장", "삭제" or "출력") on
// the menu item `screenKey` ("frm배차일보", ...): the user's row of 메뉴권한설정 on gCompanyDb with that
// 메뉴아이디 has a non-zero value in the action's column. No row, another action, no signed-in user or
// no company database refuses. A read that fails is not taken for a refusal: the error rule tells the
// user (whatever gNoErrorTrap holds) and the action does not run. `flag` is accepted for the callers
// that pass it.
bool HasRight(const QString& screenKey, const QString& action, bool flag = false);
// The same check for a caller that runs under the error rule itself: a failed read throws db::Error.
bool RightGranted(const QString& screenKey, const QString& action);
