#pragma once
// The rights check of every save, delete and print action and of the command-bar build, and the keys
// the program asks it under.
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// True when the signed-in user (gLoginId) holds the right `action` ("조회", "저장", "삭제" or "출력") on
// the menu item `screenKey` ("frm배차일보", ...): the user's row of 메뉴권한설정 on gCompanyDb with that
// 메뉴아이디 has a non-zero value in the action's column. No row, another action, no signed-in user or
// no company database refuses. A read that fails is not taken for a refusal: the error rule tells the
// user (whatever gNoErrorTrap holds) and the action does not run. `flag` is accepted for the callers
// that pass it.
bool HasRight(const QString& screenKey, const QString& action, bool flag = false);
// The same check for a caller that runs under the error rule itself: a failed read throws db::Error.
bool RightGranted(const QString& screenKey, const QString& action);

// A key a screen asks rights under. Declared at namespace scope by the screen that asks it, it is listed
// in RightsKeysInUse(), so the rights catalogue a company is provisioned with can be checked against
// every key in use.
class ScreenRightsKey {
 public:
  explicit ScreenRightsKey(const char* key);
  operator QString() const { return key_; }
  const QString& Text() const { return key_; }

 private:
  QString key_;
};

// The keys declared and every key HasRight was asked since the start, once each, in the order first seen.
QStringList RightsKeysInUse();

// Gives the user every right on every item of the rights catalogue (메뉴구성신형, and the older 메뉴구성),
// replacing the user's rows: what the first account of a company holds, so that it is never locked out.
void GrantEveryRight(db::Connection& company, const QString& id);
