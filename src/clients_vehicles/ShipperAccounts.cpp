/*
 * Reads and writes the shipper accounts in the central 화주아이디 table, and the copy of them that a
 * client's 거래처정보 row keeps. Every account query is bound to both the company id and the client
 * name, except the lookup of one id across the whole table. The password and delete writes share
 * one condition builder, which widens to every account of the client when no id is given. The copy
 * writers touch only the company database and store NULL for a null text.
 */
#include "clients_vehicles/ShipperAccounts.h"

#include "shell/Database.h"

namespace shipper_accounts {

namespace {

// A null QString becomes a null QVariant, which is stored as NULL; an empty but non-null text
// stays an empty string.
QVariant TextOrNull(const QString& v) { return v.isNull() ? QVariant() : QVariant(v); }

// The condition of the client's accounts, or of one of them.
QString Which(const QString& id, QVariantList& params, const QString& companyId, const QString& client) {
  // The parameters are appended after whatever the caller put in first, so in SetPassword the list
  // reads hash, company id, client, id, the order in which the placeholders of "set ... where ..."
  // appear.
  params << companyId << client;
  if (id.isEmpty()) return " where 회사아이디 = ? and 거래처명 = ?";
  // With an id the condition narrows to that one account; with an empty id it covers every account
  // the client has.
  params << id;
  return " where 회사아이디 = ? and 거래처명 = ? and 화주아이디 = ?";
}

}  // namespace

QString ResetPassword() {
  const QString v = ServerSetting("화주초기비밀번호");
  // A setting that is unset or blank falls back to the fixed reset password.
  return v.isEmpty() ? QStringLiteral("7259") : v;
}

db::Recordset ListAccounts(db::Connection& central, const QString& companyId, const QString& client) {
  return central.Query("select * from 화주아이디 where 회사아이디 = ? and 거래처명 = ? order by 화주아이디",
                       {companyId, client});
}

bool HasAccounts(db::Connection& central, const QString& companyId, const QString& client) {
  // The query stops at the first row: one account is enough to answer yes.
  return !central.Query("select 화주아이디 from 화주아이디 where 회사아이디 = ? and 거래처명 = ? limit 1",
                        {companyId, client})
              .IsEOF();
}

db::Recordset FindAccount(db::Connection& central, const QString& id) {
  return central.Query("select * from 화주아이디 where 화주아이디 = ?", {id});
}

void Register(db::Connection& central, const QString& companyId, const QString& client, const QString& id,
              const QString& registeredAt) {
  central.Execute("insert into 화주아이디 (회사아이디, 거래처명, 화주아이디, 등록일시) values (?, ?, ?, ?)",
                  {companyId, client, id, registeredAt});
}

int SetPassword(db::Connection& central, const QString& companyId, const QString& client, const QString& id,
                const QString& hash) {
  QVariantList params = {hash};
  const QString where = Which(id, params, companyId, client);
  // Returns the number of rows updated, so 0 means the client had no account, or no account with
  // that id.
  return central.Execute("update 화주아이디 set 화주비밀번호 = ?" + where, params);
}

int Delete(db::Connection& central, const QString& companyId, const QString& client, const QString& id) {
  QVariantList params;
  const QString where = Which(id, params, companyId, client);
  return central.Execute("delete from 화주아이디" + where, params);
}

void SetClientCopy(db::Connection& company, const QString& client, const QString& id, const QString& hash) {
  company.Execute("update 거래처정보 set 화주아이디 = ?, 화주비밀번호 = ? where 거래처명 = ?",
                  {TextOrNull(id), TextOrNull(hash), client});
}

void SetClientIdCopy(db::Connection& company, const QString& client, const QString& id) {
  company.Execute("update 거래처정보 set 화주아이디 = ? where 거래처명 = ?", {TextOrNull(id), client});
}

void SetClientPasswordCopy(db::Connection& company, const QString& client, const QString& hash) {
  company.Execute("update 거래처정보 set 화주비밀번호 = ? where 거래처명 = ?", {TextOrNull(hash), client});
}

}  // namespace shipper_accounts
