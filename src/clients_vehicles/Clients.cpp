/*
 * Builds the SQL for the company's client registrations and for renaming a client wherever it is
 * named. A save turns a ClientRecord into one value list in kSavedColumns order and hands both to
 * the generic insert or update, which take any registration table. A rename runs CarryNames over
 * the fixed table list inside the caller's transaction, and updates the central shipper accounts
 * and orders in a transaction of its own.
 */
#include "clients_vehicles/Clients.h"

namespace clients {

namespace {

// The columns the save writes after the name, in the order of the insert.
const QStringList kSavedColumns = {"전화번호", "팩스번호", "휴대폰번호", "상차지", "품목", "사업자번호",
                                   "사업자명", "대표자명", "업태", "종목", "법인번호", "운송구분",
                                   "거래처구분", "사업장우편번호", "사업장주소1", "이메일주소", "담당자명",
                                   "배차담당자", "부가세사용", "은행명", "예금주", "계좌번호",
                                   "계약시작", "계약종료", "메모", "화주사용여부"};

// Must stay one for one with kSavedColumns: the insert and the update pair each column with the
// value at its index. Blank contract dates become NULL and the memo is trimmed.
QVariantList SavedValues(const ClientRecord& r) {
  return {r.전화번호, r.팩스번호, r.휴대폰번호, r.상차지, r.품목, r.사업자번호, r.사업자명, r.대표자명, r.업태,
          r.종목, r.법인번호, r.운송구분, r.거래처구분, r.사업장우편번호, r.사업장주소1, r.이메일주소,
          r.담당자명, r.배차담당자, r.부가세사용, r.은행명, r.예금주, r.계좌번호, DateOrNull(r.계약시작),
          DateOrNull(r.계약종료), r.메모.trimmed(), r.화주사용여부};
}

}  // namespace

db::Recordset ListClients(db::Connection& company, const QString& condition, const QString& prefix) {
  // The always-true start lets each filter be appended with ' and'.
  QString sql = "select * from 거래처정보 where 1=1";
  QVariantList params;
  if (condition == "화주")
    sql += " and 거래처구분 = 0";
  else if (condition == "주선사")
    sql += " and 거래처구분 = 1";
  if (!prefix.isEmpty()) {
    // Backslash is the escape character for what LikeEscape produces, so only the appended % acts
    // as a wildcard and the prefix matches as typed.
    sql += " and 거래처명 like ? escape '\\'";
    params << db::LikeEscape(prefix) + "%";
  }
  sql += " order by 거래처명";
  return company.Query(sql, params);
}

db::Recordset ReadClient(db::Connection& company, const QString& name) {
  return company.Query("select * from 거래처정보 where 거래처명 = ?", {name});
}

bool ClientExists(db::Connection& company, const QString& name) { return !ReadClient(company, name).IsEOF(); }

void InsertClient(db::Connection& company, const ClientRecord& r, const QString& today) {
  InsertRegistration(company, "거래처정보", "거래처명", r.거래처명, kSavedColumns, SavedValues(r), today);
}

int UpdateClient(db::Connection& company, const ClientRecord& r) {
  return UpdateRegistration(company, "거래처정보", "거래처명", r.거래처명, kSavedColumns, SavedValues(r));
}

QVariant DateOrNull(const QString& d) { return d.trimmed().isEmpty() ? QVariant() : QVariant(d.trimmed()); }

void InsertRegistration(db::Connection& company, const QString& table, const QString& keyColumn, const QString& key,
                        const QStringList& columns, const QVariantList& values, const QString& today) {
  QStringList marks;
  // Two marks more than columns: the key bound first and 설치일자 bound last, in the same order as
  // params; 26 saved columns give 28 marks.
  for (int i = 0; i < columns.size() + 2; ++i) marks << "?";
  QVariantList params = {key};
  params += values;
  params << today;
  company.Execute("insert into " + table + " (" + keyColumn + ", " + columns.join(", ") + ", 설치일자) values (" +
                      marks.join(", ") + ")",
                  params);
}

int UpdateRegistration(db::Connection& company, const QString& table, const QString& keyColumn, const QString& key,
                       const QStringList& columns, const QVariantList& values) {
  QStringList sets;
  // The key column is not among the set columns, so an update never renames; the key is bound last
  // for the where clause.
  for (const QString& c : columns) sets << c + " = ?";
  QVariantList params = values;
  params << key;
  return company.Execute("update " + table + " set " + sets.join(", ") + " where " + keyColumn + " = ?", params);
}

const QList<NameColumn>& ClientNameColumns() {
  // Built once and kept for the program's life; 거래처정보 itself comes last, after the records that
  // name the client.
  static const QList<NameColumn> columns = {
      {"배차일보", "매출처", ""},
      {"배차일보", "매입처", ""},
      {"세금계산서", "거래처명", ""},
      {"수불자료", "거래처명", ""},
      {"월별금액", "거래처명", ""},
      {"화주배차일보", "매출처", ""},
      {"화주배차일보", "매입처", ""},
      {"단가표", "거래처명", ""},
      {"발지착지품목", "거래처명", ""},
      // A vehicle's numbers carry its vehicle number in 업체명; only the client's own are renamed.
      {"cid사용자리스트", "업체명", " and 구분 = '주선사'"},
      {"거래처정보", "거래처명", ""},
  };
  return columns;
}

void CarryClientName(db::Connection& company, const QString& oldName, const QString& newName) {
  CarryNames(company, ClientNameColumns(), oldName, newName);
}

void CarryNames(db::Connection& company, const QList<NameColumn>& columns, const QString& oldName,
                const QString& newName) {
  for (const NameColumn& n : columns) {
    const QString table = QString::fromUtf8(n.table);
    if (!HasTable(company, table)) continue;
    const QString column = QString::fromUtf8(n.column);
    // The condition is appended as it stands after the name match, so a non-empty one must begin
    // with ' and'.
    company.Execute("update " + table + " set " + column + " = ? where " + column + " = ?" +
                        QString::fromUtf8(n.condition),
                    {newName, oldName});
  }
}

void CarryCentralClientName(db::Connection& central, const QString& companyId, const QString& oldName,
                            const QString& newName) {
  // Commit is reached only when both updates ran; each is limited to the company's id, so another
  // company's client of the same name keeps it.
  db::Transaction t(central);
  central.Execute("update 화주아이디 set 거래처명 = ? where 회사아이디 = ? and 거래처명 = ?", {newName, companyId, oldName});
  central.Execute("update 화물오더 set 거래처명 = ? where 작성회사아이디 = ? and 거래처명 = ?", {newName, companyId, oldName});
  t.Commit();
}

int DeleteClient(db::Connection& company, const QString& name) {
  return company.Execute("delete from 거래처정보 where 거래처명 = ?", {name});
}

bool HasTable(db::Connection& c, const QString& table) {
  // On PostgreSQL only the current schema is searched; otherwise the SQLite catalog is asked,
  // views included.
  if (c.IsPostgres())
    return !c.Query("select 1 from information_schema.tables where table_schema = current_schema() and table_name = ?",
                    {table})
                .IsEOF();
  return !c.Query("select 1 from sqlite_master where type in ('table', 'view') and name = ?", {table}).IsEOF();
}

}  // namespace clients
