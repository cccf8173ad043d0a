/*
 * Reads and writes the company's 차량정보 rows and carries a vehicle's changed number through the
 * company tables that name it. Insert and update both take their column list from one fixed table
 * and their values from one builder. They hand both to the shared registration writers of the
 * clients module. Separately, a vehicle can be copied into the central member table 차량관리, keyed by
 * its phone number with dashes and closing brackets removed.
 */
#include "clients_vehicles/Vehicles.h"

#include <QStringList>

#include "platform/text/Text.h"

namespace vehicles {

namespace {

// The columns the save writes after the number, in the order of the insert.
const QStringList kSavedColumns = {"기사명",   "전화번호", "톤수",       "차종",       "주민번호",  "사업자번호",
                                   "사업자명", "대표자명", "업태",       "종목",       "차고지",    "운송구분",
                                   "차량구분", "사업장우편번호", "주소번", "이메일주소", "은행명",  "예금주",
                                   "계좌번호", "경리담당자", "차량담당자", "위수탁시작", "위수탁종료", "메모",
                                   "부가세사용"};

// The values run position by position with kSavedColumns, 25 in each; a column added to one must
// go into the other at the same place. The consignment dates pass through clients::DateOrNull, and
// the memo is stored trimmed.
QVariantList SavedValues(const VehicleRecord& r) {
  return {r.기사명,   r.전화번호, r.톤수,     r.차종,      r.주민번호, r.사업자번호,   r.사업자명,
          r.대표자명, r.업태,     r.종목,     r.차고지,    r.운송구분, r.차량구분,     r.사업장우편번호,
          r.주소번,   r.이메일주소, r.은행명, r.예금주,    r.계좌번호, r.경리담당자,   r.차량담당자,
          clients::DateOrNull(r.위수탁시작), clients::DateOrNull(r.위수탁종료), r.메모.trimmed(), r.부가세사용};
}

// A 0/1 column: 1 only when the value read as a number is 1.
int Flag(const db::Recordset& rs, const char* column) {
  // The value is rounded half up before the test, so "1", "1.0" and "0.5" give 1, while "2", "0.4"
  // or a text reading as 0 give 0.
  return text::RoundHalfUp(text::Val(rs[QString::fromUtf8(column)].text())) == 1 ? 1 : 0;
}

}  // namespace

db::Recordset ListVehicles(db::Connection& company, const QString& kind, const QString& field, const QString& word) {
  // The always-true condition lets each filter below begin with " and".
  QString sql = "select * from 차량정보 where 1=1";
  QVariantList params;
  if (kind == "등록차량")
    sql += " and 차량구분 = 0";
  else if (kind == "기타차량")
    sql += " and 차량구분 = 1";
  if (!word.isEmpty()) {
    // Only a caption in this table adds a condition, and the column name comes from the table,
    // never from the caller's text. For field "기사명" and word "김" the query gains " and 기사명 like ?
    // escape '\'" with "%김%" bound, the word's own wildcards escaped first.
    static const QList<std::pair<QString, QString>> fields = {
        {"이동전화번호", "전화번호"}, {"기사명", "기사명"}, {"차량번호", "차량번호"}};
    for (const auto& [caption, column] : fields) {
      if (caption != field) continue;
      sql += " and " + column + " like ? escape '\\'";
      params << "%" + db::LikeEscape(word) + "%";
    }
  }
  sql += " order by 차량번호";
  return company.Query(sql, params);
}

db::Recordset ReadVehicle(db::Connection& company, const QString& number) {
  return company.Query("select * from 차량정보 where 차량번호 = ?", {number});
}

bool VehicleExists(db::Connection& company, const QString& number) { return !ReadVehicle(company, number).IsEOF(); }

VehicleRecord RecordOf(const db::Recordset& rs) {
  VehicleRecord r;
  auto t = [&rs](const char* c) { return rs[QString::fromUtf8(c)].text(); };
  r.차량번호 = t("차량번호");
  r.기사명 = t("기사명");
  r.전화번호 = t("전화번호");
  r.톤수 = t("톤수");
  r.차종 = t("차종");
  r.주민번호 = t("주민번호");
  r.사업자번호 = t("사업자번호");
  r.사업자명 = t("사업자명");
  r.대표자명 = t("대표자명");
  r.업태 = t("업태");
  r.종목 = t("종목");
  r.차고지 = t("차고지");
  // The three flag columns go through Flag, so any stored value other than 1 reads as 0.
  r.운송구분 = Flag(rs, "운송구분");
  r.차량구분 = Flag(rs, "차량구분");
  r.사업장우편번호 = t("사업장우편번호");
  r.주소번 = t("주소번");
  r.이메일주소 = t("이메일주소");
  r.은행명 = t("은행명");
  r.예금주 = t("예금주");
  r.계좌번호 = t("계좌번호");
  r.경리담당자 = t("경리담당자");
  r.차량담당자 = t("차량담당자");
  // The consignment dates are trimmed, so a blank stored value reads as an empty date.
  r.위수탁시작 = t("위수탁시작").trimmed();
  r.위수탁종료 = t("위수탁종료").trimmed();
  r.메모 = t("메모");
  r.부가세사용 = Flag(rs, "부가세사용");
  return r;
}

void InsertVehicle(db::Connection& company, const VehicleRecord& r, const QString& today) {
  clients::InsertRegistration(company, "차량정보", "차량번호", r.차량번호, kSavedColumns, SavedValues(r), today);
}

void UpdateVehicle(db::Connection& company, const VehicleRecord& r) {
  clients::UpdateRegistration(company, "차량정보", "차량번호", r.차량번호, kSavedColumns, SavedValues(r));
}

const QList<clients::NameColumn>& VehicleNumberColumns() {
  // The tax-invoice, receipt and monthly-amount tables hold the vehicle number in their 거래처명
  // column, so the carry rewrites that column in those tables.
  static const QList<clients::NameColumn> columns = {
      {"배차일보", "차량번호", ""},
      {"세금계산서", "거래처명", ""},
      {"수불자료", "거래처명", ""},
      {"월별금액", "거래처명", ""},
      {"화주배차일보", "차량번호", ""},
      // A client's numbers carry its name in 업체명; only the vehicle's own follow.
      {"cid사용자리스트", "업체명", " and 구분 = '차량'"},
      {"cid사용자리스트", "차량번호", " and 구분 = '차량'"},
      {"차량정보", "차량번호", ""},
  };
  return columns;
}

void CarryVehicleNumber(db::Connection& company, const QString& oldNumber, const QString& newNumber) {
  clients::CarryNames(company, VehicleNumberColumns(), oldNumber, newNumber);
}

int CarryMemberVehicleNumber(db::Connection& central, const QString& companyId, const QString& oldNumber,
                             const QString& newNumber) {
  // Only this company's rows move; a member vehicle of another company under the same number stays
  // as it is.
  return central.Execute("update 차량관리 set 차량번호 = ? where 소속회사 = ? and 차량번호 = ?",
                         {newNumber, companyId, oldNumber});
}

int DeleteVehicle(db::Connection& company, const QString& number) {
  return company.Execute("delete from 차량정보 where 차량번호 = ?", {number});
}

// For "(02)123-4567" the key is "(021234567": the opening bracket stays.
QString MemberKey(const QString& phone) { return QString(phone).remove('-').remove(')'); }

MemberCopy CopyVehicleToMemberVehicles(db::Connection& central, const QString& companyId, const QString& phoneValue,
                                       const VehicleRecord& r) {
  // An empty phone value writes nothing. The member row is then looked up by the key alone,
  // whatever company it belongs to.
  if (phoneValue.isEmpty()) return MemberCopy::NoPhone;
  const QString key = MemberKey(phoneValue);
  db::Recordset member =
      central.Query("select 소속회사, 차량번호, 은행명, 계좌번호 from 차량관리 where 전화번호 = ?", {key});
  if (member.IsEOF()) {
    central.Execute("INSERT INTO 차량관리 (전화번호, 차량번호, 기사명, 소속회사, 은행명, 계좌번호) values (?, ?, ?, ?, ?, ?)",
                    {key, r.차량번호, r.기사명, companyId, r.은행명, r.계좌번호});
    return MemberCopy::Inserted;
  }
  // Another company's member is theirs to keep.
  if (member["소속회사"].text().trimmed() != companyId) return MemberCopy::OtherCompany;
  // A member counts as incomplete when any one of vehicle number, bank or account number is blank
  // after trimming; a complete member is not touched.
  bool incomplete = false;
  for (const char* col : {"차량번호", "은행명", "계좌번호"})
    if (member[QString::fromUtf8(col)].text().trimmed().isEmpty()) incomplete = true;
  if (!incomplete) return MemberCopy::Complete;
  // The update is bound to the company as well as the key, matching the ownership check above.
  central.Execute("update 차량관리 set 차량번호 = ?, 기사명 = ?, 은행명 = ?, 계좌번호 = ? where 전화번호 = ? and 소속회사 = ?",
                  {r.차량번호, r.기사명, r.은행명, r.계좌번호, key, companyId});
  return MemberCopy::Updated;
}

}  // namespace vehicles
