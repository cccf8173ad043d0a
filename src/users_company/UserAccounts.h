#pragma once
// The company's staff users (로그인) and their rights per menu item (메뉴권한설정), as the users screen and
// the first-user popup read and write them. Every write of one action runs in one transaction.
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/Db.h"

namespace users {

// The remark the first account of a company carries; such an account keeps every right.
inline const QString kFirstUserMemo = QStringLiteral("초기등록 사용자");
// The rights key of the users screen itself.
inline const QString kUsersScreen = QStringLiteral("frm사용자등록");

struct User {
  QString id;
  QString name;
  QString phone;
  QString memo;
  bool hasPassword = false;
};

struct MenuItem {
  QString menuId;
  int mainNo = 0;
  int subNo = 0;
  QString mainName;
  QString subName;
};

struct Rights {
  QString menuId;
  int view = 0, save = 0, del = 0, print = 0;
  bool Any() const { return view + save + del + print != 0; }
};

// Every user in id order.
QList<User> ReadUsers(db::Connection& c);
std::optional<User> ReadUser(db::Connection& c, const QString& id);
// The items of 메뉴구성신형 that carry a key, in menu order.
QList<MenuItem> ReadCatalogue(db::Connection& c);
QList<Rights> ReadRights(db::Connection& c, const QString& id);

// The first account of the company (the one provisioning or the first-user popup registered).
bool IsFirstAccount(db::Connection& c, const QString& id);

// Inserts a new user (empty password) or updates a listed one, and replaces the user's rights rows by
// the given ones (rows without any right are left out). One transaction.
void SaveUser(db::Connection& c, const User& u, bool isNew, const QList<Rights>& rights);
// Removes the user and its rights rows. One transaction.
void DeleteUser(db::Connection& c, const QString& id);
// Empties the user's password in the company database and, when the company's central sign-in account
// has the same id, that account's password too, so that the next sign-in asks for a new one. The company
// database is written first; returns false when the central write failed (the company's stays).
bool ResetPassword(db::Connection& company, db::Connection* central, const QString& companyId, const QString& id);

// Registers a user with a password (hashed) and every right on every item of the rights catalogue (the
// older 메뉴구성 and 메뉴구성신형, which the users screen shows). One transaction; throws db::Error when
// the id exists already.
void RegisterFirstUser(db::Connection& c, const QString& id, const QString& plainPassword, const QString& name);

}  // namespace users
