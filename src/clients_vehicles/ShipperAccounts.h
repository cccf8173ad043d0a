#pragma once
// The shipper accounts of the company's clients: rows of the central 화주아이디 under the company's id
// and the client's name. Passwords are stored only as hashes (shell/Password.h); the client's own row
// keeps a copy of the last id registered and of the password hash.
#include <QString>

#include "platform/db/Db.h"

namespace shipper_accounts {

// The password a reset gives: Setting.ini [서버] 화주초기비밀번호, "7259" unless set.
QString ResetPassword();

db::Recordset ListAccounts(db::Connection& central, const QString& companyId, const QString& client);
bool HasAccounts(db::Connection& central, const QString& companyId, const QString& client);
// The account of an id in the whole service, or an empty recordset.
db::Recordset FindAccount(db::Connection& central, const QString& id);

// A new account without a password; the key of the table refuses an id that exists (db::Error).
void Register(db::Connection& central, const QString& companyId, const QString& client, const QString& id,
              const QString& registeredAt);
// Every account of the client (id empty) or one account gets the password, stored as its hash.
int SetPassword(db::Connection& central, const QString& companyId, const QString& client, const QString& id,
                const QString& hash);
// Every account of the client (id empty) or one account goes.
int Delete(db::Connection& central, const QString& companyId, const QString& client, const QString& id);

// The client's copy in 거래처정보; a null value stores NULL.
void SetClientCopy(db::Connection& company, const QString& client, const QString& id, const QString& hash);
void SetClientIdCopy(db::Connection& company, const QString& client, const QString& id);
void SetClientPasswordCopy(db::Connection& company, const QString& client, const QString& hash);

}  // namespace shipper_accounts
