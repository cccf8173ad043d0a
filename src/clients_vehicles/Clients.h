#pragma once
// The company's clients (거래처정보): the list, one client's record, and the writes that keep every
// record naming a client in step with its name.
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/Db.h"

namespace clients {

// One row of 거래처정보 as the client screen writes it. The contract dates are 'yyyy-mm-dd' or empty
// (stored as NULL). 화주아이디, 화주비밀번호, 설치일자 and 사업장주소2 are not written by the save.
struct ClientRecord {
  QString 거래처명, 전화번호, 팩스번호, 휴대폰번호, 상차지, 품목, 사업자번호, 사업자명, 대표자명, 업태, 종목,
      법인번호;
  int 운송구분 = 0;
  int 거래처구분 = 0;
  QString 사업장우편번호, 사업장주소1, 이메일주소, 담당자명, 배차담당자;
  int 부가세사용 = 1;
  QString 은행명, 예금주, 계좌번호, 계약시작, 계약종료, 메모;
  int 화주사용여부 = 0;
};

// The list: "화주" only 거래처구분 0, "주선사" only 1, anything else every client; a non-empty prefix
// keeps the names that begin with it (typed text, no pattern). Ordered by name.
db::Recordset ListClients(db::Connection& company, const QString& condition, const QString& prefix);
// The client's row, or an empty recordset.
db::Recordset ReadClient(db::Connection& company, const QString& name);
bool ClientExists(db::Connection& company, const QString& name);

// A new client; 설치일자 is the given day ('yyyy-mm-dd').
void InsertClient(db::Connection& company, const ClientRecord& r, const QString& today);
// Writes every column of the save but the name, on the row of r.거래처명; the rows changed (0 when the
// client is no longer there).
int UpdateClient(db::Connection& company, const ClientRecord& r);

// The records of the company database that name a client: table, column, and the condition that picks
// a client's rows beside the name (empty when the name is enough).
struct NameColumn {
  const char* table;
  const char* column;
  const char* condition;
};
const QList<NameColumn>& ClientNameColumns();

// Carries a new name into every record of the company database that names the client, 거래처정보
// included, in the current transaction of `company` (the caller begins and commits it). Tables the
// catalog does not hold (yet) are passed over.
void CarryClientName(db::Connection& company, const QString& oldName, const QString& newName);
// Carries a new name into each of the columns (table, column, condition) in the current transaction;
// tables the catalog does not hold are passed over.
void CarryNames(db::Connection& company, const QList<NameColumn>& columns, const QString& oldName,
                const QString& newName);
// The central records of the company that name the client follow the new name, in one transaction: its
// shipper accounts, and the company's orders, which the shipper order list finds by the account's
// client name.
void CarryCentralClientName(db::Connection& central, const QString& companyId, const QString& oldName,
                            const QString& newName);

// Removes the client's registration; the records naming it stay.
int DeleteClient(db::Connection& company, const QString& name);

// The registration row of `table` (거래처정보, 차량정보) under `key` in `keyColumn`: inserted with the
// saved columns and their values in order and the registration date `today`, or updated in them.
// The table and column names are the program's own, never typed.
void InsertRegistration(db::Connection& company, const QString& table, const QString& keyColumn, const QString& key,
                        const QStringList& columns, const QVariantList& values, const QString& today);
int UpdateRegistration(db::Connection& company, const QString& table, const QString& keyColumn, const QString& key,
                       const QStringList& columns, const QVariantList& values);
// A date column's value: the trimmed date, or null for a blank one.
QVariant DateOrNull(const QString& d);

// True when the catalog holds a table (or view) of that name.
bool HasTable(db::Connection& c, const QString& table);

}  // namespace clients
