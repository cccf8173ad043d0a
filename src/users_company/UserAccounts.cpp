/*
 * Reads and writes staff users in 로그인 and their per-menu rights in 메뉴권한설정 on the company database,
 * and touches the central sign-in table only to empty a password. Reads turn rows into User,
 * MenuItem and Rights values; a User records only whether a password is stored, never the text.
 * SaveUser and DeleteUser keep a user's row and rights rows in step inside one transaction, and
 * RegisterFirstUser adds a hashed account carrying the first-user remark.
 */
#include "users_company/UserAccounts.h"

#include "shell/Password.h"
#include "shell/Rights.h"

namespace users {

namespace {
User FromRow(const db::Recordset& rs) {
  User u;
  u.id = rs["아이디"].text();
  u.name = rs["사용자명"].text();
  u.phone = rs["연락처"].text();
  u.memo = rs["비고"].text();
  // Only emptiness is read; the stored password text stays out of User.
  u.hasPassword = !rs["비밀번호"].text().isEmpty();
  return u;
}

void InsertRights(db::Connection& c, const QString& id, const Rights& r) {
  c.Execute("insert into 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력) values (?, ?, ?, ?, ?, ?)",
            {id, r.menuId, r.view, r.save, r.del, r.print});
}
}  // namespace

QList<User> ReadUsers(db::Connection& c) {
  QList<User> out;
  for (db::Recordset rs = c.Query("select * from 로그인 order by 아이디"); !rs.IsEOF(); rs.MoveNext())
    out.append(FromRow(rs));
  return out;
}

std::optional<User> ReadUser(db::Connection& c, const QString& id) {
  db::Recordset rs = c.Query("select * from 로그인 where 아이디 = ?", {id});
  if (rs.IsEOF()) return std::nullopt;
  return FromRow(rs);
}

QList<MenuItem> ReadCatalogue(db::Connection& c) {
  QList<MenuItem> out;
  // length(메뉴아이디) > 0 drops items with an empty key, and NULL keys too, since the comparison is
  // then not true.
  for (db::Recordset rs = c.Query("select * from 메뉴구성신형 where length(메뉴아이디) > 0 order by 주메뉴번호, 부메뉴번호");
       !rs.IsEOF(); rs.MoveNext())
    out.append({rs["메뉴아이디"].text(), int(rs["주메뉴번호"].num()), int(rs["부메뉴번호"].num()),
                rs["주메뉴명칭"].text(), rs["부메뉴명칭"].text()});
  return out;
}

QList<Rights> ReadRights(db::Connection& c, const QString& id) {
  QList<Rights> out;
  for (db::Recordset rs = c.Query("select * from 메뉴권한설정 where 아이디 = ?", {id}); !rs.IsEOF(); rs.MoveNext())
    out.append({rs["메뉴아이디"].text(), int(rs["조회"].num()), int(rs["저장"].num()), int(rs["삭제"].num()),
                int(rs["출력"].num())});
  return out;
}

bool IsFirstAccount(db::Connection& c, const QString& id) {
  // The first account is known by its remark alone, so any user whose 비고 equals kFirstUserMemo
  // matches.
  return !c.Query("select 1 from 로그인 where 아이디 = ? and 비고 = ?", {id, kFirstUserMemo}).IsEOF();
}

void SaveUser(db::Connection& c, const User& u, bool isNew, const QList<Rights>& rights) {
  db::Transaction t(c);
  // A new user starts with an empty password; the update leaves 비밀번호 alone, so editing a user
  // never resets it.
  if (isNew)
    c.Execute("insert into 로그인 (아이디, 비밀번호, 사용자명, 연락처, 비고) values (?, '', ?, ?, ?)",
              {u.id, db::NotNull(u.name), db::NotNull(u.phone), db::NotNull(u.memo)});
  else
    c.Execute("update 로그인 set 사용자명 = ?, 연락처 = ?, 비고 = ? where 아이디 = ?", {db::NotNull(u.name), db::NotNull(u.phone), db::NotNull(u.memo), u.id});
  // Rights are replaced, not merged: every old row goes, then only entries whose Any() is true are
  // inserted, so clearing all four rights of an item drops its row.
  c.Execute("delete from 메뉴권한설정 where 아이디 = ?", {u.id});
  for (const Rights& r : rights)
    if (r.Any()) InsertRights(c, u.id, r);
  t.Commit();
}

void DeleteUser(db::Connection& c, const QString& id) {
  db::Transaction t(c);
  c.Execute("delete from 로그인 where 아이디 = ?", {id});
  c.Execute("delete from 메뉴권한설정 where 아이디 = ?", {id});
  t.Commit();
}

bool ResetPassword(db::Connection& company, db::Connection* central, const QString& companyId, const QString& id) {
  // This write is outside any transaction with the central one and stays even when the central
  // update fails.
  company.Execute("update 로그인 set 비밀번호 = '' where 아이디 = ?", {id});
  // Without a central connection only the company password is emptied, reported as success.
  if (!central) return true;
  try {
    // Only the signed-in company's own account of that id: another company's account is not ours.
    central->Execute("update 화주아이디 set 화주비밀번호 = '' where 화주아이디 = ? and 회사아이디 = ?", {id, companyId});
  } catch (const db::Error&) {
    return false;
  }
  return true;
}

void RegisterFirstUser(db::Connection& c, const QString& id, const QString& plainPassword, const QString& name) {
  // Hashed before the transaction opens, so only the hashed form is written.
  const QString stored = password::Hash(plainPassword);
  db::Transaction t(c);
  c.Execute("insert into 로그인 (아이디, 비밀번호, 사용자명, 연락처, 비고) values (?, ?, ?, '', ?)",
            {id, stored, db::NotNull(name), kFirstUserMemo});
  // Rights are granted inside the same transaction, and the commit follows both writes.
  GrantEveryRight(c, id);
  t.Commit();
}

}  // namespace users
