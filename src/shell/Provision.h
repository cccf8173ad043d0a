#pragma once
// Registering a member company: its central registry row, its own database with the default entity,
// the client of its first shipper account, that account, and a staff user with every right.
#include <QString>

#include "platform/db/Db.h"
#include "shell/CompanyAccount.h"

struct MemberCompany {
  QString companyId;        // 회사아이디
  QString companyName;      // 거래처.거래처명 and the default entity's 사용자상호
  QString dbAddress;        // 디비주소: "sqlite:<folder>", or "host[:port]" or "postgresql://host[:port][?options]"
  QString dbName;           // 디비명
  QString dbUser;           // 디비아이디
  QString dbPassword;       // 디비비밀번호
  QString accountId;        // the first shipper account (and staff user) id
  QString accountPassword;  // empty: the first sign-in asks for one
  QString clientName;       // the account's client in 거래처정보
  QString businessAddress;  // the client's 사업장주소1
  CompanyAccount account;   // the virtual account and bank details a new company starts with
};

// The connection description of a company database from its registry row's address and name. A PostgreSQL
// database keeps the options its address holds and takes those of `foundThrough` (the description of the
// central catalog the row was read from) that its address does not set; the certificate files are always
// those of `foundThrough` (or none): the address's own are left out. Throws db::ConnectionLost, naming the
// company's database, when the address names an option twice or asks for a weaker sslmode than
// `foundThrough`.
QString CompanyDatabaseDescription(const QString& dbAddress, const QString& dbName, const QString& foundThrough = {});

// What stands against registering the company on a central catalog, or empty: the company registered
// with another database, its database registered for another company, or its account owned by another
// company.
QString RegistrationRefusal(db::Connection& central, const MemberCompany& m);

struct Registration {
  bool companyAdded = false;  // its central row is new
  bool accountAdded = false;  // its shipper account is new
  QString renamedFrom;        // the registered name it had, when it was given another
};

// Creates the company catalog's tables and writes every row above (each database in one transaction;
// the company database first). Rows that exist already are left as they are, but for the company's
// registered name, which takes the name given. The accounts go into a new registry row (and the bank
// details into a new default entity too, which the own-company screen copies into the row). Throws (having written nothing) when RegistrationRefusal
// has a reason.
Registration RegisterMemberCompany(db::Connection& central, db::Connection& company, const MemberCompany& m);

// The demo member company of the embedded default.
MemberCompany DemoCompany();
