/*
 * Reads and writes the company's own business entities in 주선사정보 and copies the default one into
 * the company's central 거래처 row. Fixed column lists drive both the SQL text and the order of bound
 * values, so each statement's placeholders line up with values built from the same list.
 * SaveEntity moves the default flag to the saved entity when it is marked default and, when a save
 * leaves no default at all, gives the flag to the saved name. Single reads return nothing for a
 * key that is not found.
 */
#include "users_company/OwnEntities.h"

namespace entities {

// Eighteen columns, 사용자상호 first; FromRow, the insert and the update all walk this list, so its
// order is the bind order.
const QStringList kEntityColumns = {"사용자상호", "전화번호", "팩스번호", "휴대폰번호", "법인번호", "사업자번호",
                                    "사업자명", "대표자명", "업태", "종목", "사업장우편번호", "주소1",
                                    "이메일주소", "우편물우편번호", "주소동", "담당자", "은행", "계좌번호"};
// The same business columns without 사용자상호, seventeen in all; 담당자 sits earlier than in the entity
// list, which is harmless because values are read by name.
const QStringList kRegistryColumns = {"전화번호", "팩스번호", "휴대폰번호", "법인번호", "사업자번호", "사업자명",
                                      "대표자명", "업태", "종목", "담당자", "사업장우편번호", "주소1",
                                      "이메일주소", "우편물우편번호", "주소동", "은행", "계좌번호"};

namespace {
Entity FromRow(const db::Recordset& rs) {
  Entity e;
  e.key = rs["일련번호"].toInt64();
  for (const QString& col : kEntityColumns) e.fields[col] = rs[col].text();
  e.installDate = rs["설치일자"].text().trimmed();
  // Only a stored 1 counts as default; any other value reads as false.
  e.isDefault = rs["기본사용자"].num() == 1;
  e.virtualBank = rs["가상계좌은행"].text();
  e.virtualAccount = rs["가상계좌"].text();
  return e;
}

// An empty install date binds as a null variant, so the row gets no date instead of an empty text.
QVariant DateValue(const QString& d) { return d.isEmpty() ? QVariant() : QVariant(d); }
}  // namespace

QList<Entity> ReadEntities(db::Connection& c) {
  QList<Entity> out;
  for (db::Recordset rs = c.Query("select * from 주선사정보 order by 일련번호"); !rs.IsEOF(); rs.MoveNext())
    out.append(FromRow(rs));
  return out;
}

std::optional<Entity> ReadEntity(db::Connection& c, qint64 key) {
  db::Recordset rs = c.Query("select * from 주선사정보 where 일련번호 = ?", {key});
  if (rs.IsEOF()) return std::nullopt;
  return FromRow(rs);
}

bool NameExists(db::Connection& c, const QString& name) {
  return !c.Query("select 1 from 주선사정보 where 사용자상호 = ?", {name}).IsEOF();
}

bool DefaultEntityFixup(db::Connection& c, const QString& name) {
  // An existing default wins: the update follows only when no row has 기본사용자 = 1. Every row whose
  // 사용자상호 equals name is flagged, so two rows sharing a name both become default.
  if (!c.Query("select 1 from 주선사정보 where 기본사용자 = 1").IsEOF()) return false;
  c.Execute("update 주선사정보 set 기본사용자 = 1 where 사용자상호 = ?", {name});
  return true;
}

SaveOutcome SaveEntity(db::Connection& c, const Entity& e) {
  SaveOutcome out;
  QVariantList values;
  // 22 values: the 18 text columns through NotNull, then install date, the flag as 1 or 0, and the
  // two virtual-account texts, matching the insert's column order.
  for (const QString& col : kEntityColumns) values << db::NotNull(e.Field(col));
  values << DateValue(e.installDate) << (e.isDefault ? 1 : 0) << db::NotNull(e.virtualBank)
         << db::NotNull(e.virtualAccount);
  db::Transaction t(c);
  // Clearing every flag inside the transaction lets the write below leave this entity as the one
  // holding 1.
  if (e.isDefault) c.Execute("update 주선사정보 set 기본사용자 = 0");
  // The column names come from the fixed list above.
  if (e.key == 0) {
    QStringList marks;
    // One placeholder per value, 22 in all, so the column list and the marks stay the same length.
    for (int i = 0; i < values.size(); ++i) marks << "?";
    c.Execute("insert into 주선사정보 (" + kEntityColumns.join(", ") + ", 설치일자, 기본사용자, 가상계좌은행, 가상계좌) values (" +
                  marks.join(", ") + ")",
              values);
    out.key = c.LastInsertId();
  } else {
    QStringList sets;
    for (const QString& col : kEntityColumns) sets << col + " = ?";
    sets << "설치일자 = ?" << "기본사용자 = ?" << "가상계좌은행 = ?" << "가상계좌 = ?";
    // The key goes last to bind the trailing where 일련번호 = ?, making 23 parameters.
    values << e.key;
    c.Execute("update 주선사정보 set " + sets.join(", ") + " where 일련번호 = ?", values);
    out.key = e.key;
  }
  // Runs after the write so it sees the new state: saving the former default with isDefault false
  // leaves no default, and this entity's name then takes the flag.
  out.fixedDefault = DefaultEntityFixup(c, e.Field("사용자상호"));
  t.Commit();
  return out;
}

bool CopyDefaultEntityToRegistry(db::Connection& company, db::Connection& central, const QString& companyId) {
  // With several default rows the one with the lowest 일련번호 is copied.
  db::Recordset rs = company.Query("select * from 주선사정보 where 기본사용자 = 1 order by 일련번호");
  if (rs.IsEOF()) return false;
  QStringList sets;
  QVariantList values;
  for (const QString& col : kRegistryColumns) {
    sets << col + " = ?";
    values << db::NotNull(rs[col].text());
  }
  // companyId binds the where clause after the 17 set values; an update that matches no row still
  // returns true.
  values << companyId;
  central.Execute("update 거래처 set " + sets.join(", ") + " where 회사아이디 = ?", values);
  return true;
}

std::optional<VirtualAccount> ReadRegistryVirtualAccount(db::Connection& central, const QString& companyId) {
  db::Recordset rs = central.Query("select 가상계좌은행, 가상계좌 from 거래처 where 회사아이디 = ?", {companyId});
  if (rs.IsEOF()) return std::nullopt;
  return VirtualAccount{rs["가상계좌은행"].text(), rs["가상계좌"].text()};
}

bool IsDefaultEntity(db::Connection& c, qint64 key) {
  return !c.Query("select 1 from 주선사정보 where 일련번호 = ? and 기본사용자 = 1", {key}).IsEOF();
}

// No default check here; IsDefaultEntity answers that separately.
void DeleteEntity(db::Connection& c, qint64 key) { c.Execute("delete from 주선사정보 where 일련번호 = ?", {key}); }

}  // namespace entities
