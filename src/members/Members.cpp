/*
 * Builds the parameterised SQL for the central 차량관리 table: the search list, the count, one
 * member's row, the number test, the insert, the update and the delete. The panel's 24 text
 * columns and its 6 document flags travel together as WrittenColumns and PanelValues. Insert and
 * update bind each value to its column by position, so the two orders must match one for one.
 * RecordOf turns a fetched row back into a MemberRecord for the screen.
 */
#include "members/Members.h"

#include <QStringList>

#include "platform/text/Text.h"

namespace members {

namespace {

// The panel's columns the insert and the update write, after 전화번호 and 소속회사.
const QStringList kPanelColumns = {"차량번호", "기사명",   "톤수1",     "톤수",     "차종1",      "차종",
                                   "주민번호", "이메일주소", "우편번호", "사업장주소", "사업자명", "대표성명",
                                   "사업자번호", "업태",   "종목",      "차고지권역", "차고지",   "활동상태",
                                   "은행명",   "계좌번호", "예금주주민번호", "본인과관계", "CID번호", "CMS출금일자"};

// Yields 30 values in WrittenColumns' order: the 24 panel texts in kPanelColumns' order, then the
// six flags in DocumentColumns' order. A new column has to go into both lists at the same place.
QVariantList PanelValues(const MemberRecord& r) {
  QVariantList v = {r.차량번호,   r.기사명,     r.톤수1,    r.톤수,       r.차종1,      r.차종,
                    r.주민번호,   r.이메일주소, r.우편번호, r.사업장주소, r.사업자명,   r.대표성명,
                    r.사업자번호, r.업태,       r.종목,     r.차고지권역, r.차고지,     r.활동상태,
                    r.은행명,     r.계좌번호,   r.예금주주민번호, r.본인과관계, r.CID번호, r.CMS출금일자};
  for (int i = 0; i < 6; ++i) v << DocumentFlag(r, i);
  return v;
}

QStringList WrittenColumns() { return kPanelColumns + DocumentColumns(); }

}  // namespace

// The index order here is the order DocumentFlag uses, so flag i is read from and saved under
// column i.
const QStringList& DocumentColumns() {
  static const QStringList columns = {"chk사업자등록증", "chk차량등록증", "chk운전면허증",
                                      "chk화물운송종사자자격증", "chk통장사본", "chk가입신청서"};
  return columns;
}

// Maps the index to the struct's field through a table of pointers, so callers can loop 0 to 5
// over the flags and their columns together.
int& DocumentFlag(MemberRecord& r, int index) {
  int* flags[] = {&r.chk사업자등록증, &r.chk차량등록증, &r.chk운전면허증, &r.chk화물운송종사자자격증, &r.chk통장사본, &r.chk가입신청서};
  return *flags[index];
}

int DocumentFlag(const MemberRecord& r, int index) { return DocumentFlag(const_cast<MemberRecord&>(r), index); }

db::Recordset ListMembers(db::Connection& central, const QString& companyId, const QString& criterion,
                          const QString& word, const QString& status) {
  QString sql = "select * from 차량관리 where 소속회사 = ?";
  QVariantList params = {companyId};
  // A blank criterion or an empty word adds no condition. An unknown criterion falls through every
  // branch the same way, so the list is then the whole company, filtered only by status.
  if (!criterion.trimmed().isEmpty() && !word.isEmpty()) {
    const QString anywhere = "%" + db::LikeEscape(word) + "%";
    const QString c = criterion.trimmed();
    if (c == "이동전화번호") {
      sql += " and 전화번호 like ? escape '\\'";
      params << anywhere;
    } else if (c == "차량번호") {
      sql += " and 차량번호 like ? escape '\\'";
      params << anywhere;
    } else if (c == "차주명") {
      sql += " and 기사명 like ? escape '\\'";
      params << anywhere;
    } else if (c == "차고지") {
      // The garage criterion binds the same pattern twice, once for the region and once for the
      // place, so a word found in either one lists the member.
      sql += " and (차고지권역 like ? escape '\\' or 차고지 like ? escape '\\')";
      params << anywhere << anywhere;
    } else if (c == "차량톤수") {
      sql += " and 톤수 like ? escape '\\'";
      // Only a trailing % is added here: the word "1" matches "1톤" and "11톤" but not "2.1톤".
      params << db::LikeEscape(word) + "%";
    }
  }
  // 전체회원 adds no condition, exactly like an empty status.
  if (!status.isEmpty() && status != "전체회원") {
    sql += " and 활동상태 = ?";
    params << status;
  }
  sql += " order by 차량번호";
  return central.Query(sql, params);
}

qint64 CountMembers(db::Connection& central, const QString& companyId) {
  return central.Scalar("select count(*) from 차량관리 where 소속회사 = ?", {companyId}).toInt64();
}

db::Recordset ReadMember(db::Connection& central, const QString& companyId, const QString& phone) {
  return central.Query("select * from 차량관리 where 전화번호 = ? and 소속회사 = ?", {phone, companyId});
}

MemberRecord RecordOf(const db::Recordset& rs) {
  MemberRecord r;
  auto t = [&rs](const char* c) { return rs[QString::fromUtf8(c)].text(); };
  r.차량번호 = t("차량번호");
  r.기사명 = t("기사명");
  r.전화번호 = t("전화번호");
  r.톤수1 = t("톤수1").trimmed();
  r.톤수 = t("톤수").trimmed();
  r.차종1 = t("차종1").trimmed();
  r.차종 = t("차종").trimmed();
  r.주민번호 = t("주민번호");
  r.이메일주소 = t("이메일주소");
  r.우편번호 = t("우편번호");
  r.사업장주소 = t("사업장주소");
  r.사업자명 = t("사업자명");
  r.대표성명 = t("대표성명");
  r.사업자번호 = t("사업자번호");
  r.업태 = t("업태");
  r.종목 = t("종목");
  r.차고지권역 = t("차고지권역");
  r.차고지 = t("차고지");
  r.활동상태 = t("활동상태");
  r.은행명 = t("은행명");
  r.계좌번호 = t("계좌번호");
  r.예금주주민번호 = t("예금주주민번호");
  r.본인과관계 = t("본인과관계");
  r.CID번호 = t("CID번호");
  r.CMS출금일자 = t("CMS출금일자");
  // A flag becomes 1 only when its column reads as the number 1. NULL, empty, 0 or any other value
  // loads as 0, so a later save writes back a plain 0 or 1.
  for (int i = 0; i < 6; ++i) DocumentFlag(r, i) = text::Val(rs[DocumentColumns()[i]].text()) == 1 ? 1 : 0;
  return r;
}

bool PhoneTaken(db::Connection& central, const QString& phone) {
  return !central.Query("select 전화번호 from 차량관리 where 전화번호 = ?", {phone}).IsEOF();
}

void InsertMember(db::Connection& central, const QString& companyId, const MemberRecord& r, const Writer& w) {
  // The 35 columns are the number and the company, then the 30 written columns, then the three
  // first-registration columns. One ? is built per column, so the placeholders always match the
  // column count.
  const QStringList columns = QStringList({"전화번호", "소속회사"}) + WrittenColumns() +
                              QStringList({"최초등록일자", "최초등록자아이디", "최초등록자명"});
  QVariantList values = {r.전화번호, companyId};
  values += PanelValues(r);
  // The writer's time, login id and name fill the three registration columns, in that order.
  values << w.now << w.loginId << w.userName;
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << "?";
  central.Execute("insert into 차량관리 (" + columns.join(", ") + ") values (" + marks.join(", ") + ")", values);
}

int UpdateMember(db::Connection& central, const QString& companyId, const QString& key, const MemberRecord& r,
                 const Writer& w) {
  // The number is written first because the panel may change it. The old number, `key`, is bound
  // near the end, after the three change columns and before the company, to match the where
  // clause.
  QStringList sets = {"전화번호 = ?"};
  for (const QString& c : WrittenColumns()) sets << c + " = ?";
  sets << "수정일자 = ?" << "수정입력자아이디 = ?" << "수정입력자명 = ?";
  QVariantList values = {r.전화번호};
  values += PanelValues(r);
  values << w.now << w.loginId << w.userName << key << companyId;
  // Returns 0 when no row of that number belongs to the company. The screen reports that case as a
  // deleted member.
  return central.Execute("update 차량관리 set " + sets.join(", ") + " where 전화번호 = ? and 소속회사 = ?", values);
}

int DeleteMember(db::Connection& central, const QString& companyId, const QString& phone) {
  return central.Execute("delete from 차량관리 where 전화번호 = ? and 소속회사 = ?", {phone, companyId});
}

}  // namespace members
