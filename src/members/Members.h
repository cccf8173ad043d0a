#pragma once
// The company's member vehicles in the central 차량관리: the list with its search and status, one
// member's row, the save and the delete. A member is known by its mobile number (전화번호); every read
// and write but the new-number test stays inside the signed-in company (소속회사).
#include <QString>

#include "platform/db/Db.h"

namespace members {

// The statuses a member can hold; the screen enters new members as 임시회원.
inline const QString kNewStatus = QStringLiteral("임시회원");

// One member as the panel holds it.
struct MemberRecord {
  QString 차량번호, 기사명, 전화번호, 톤수1, 톤수, 차종1, 차종, 주민번호, 이메일주소, 우편번호, 사업장주소, 사업자명,
      대표성명, 사업자번호, 업태, 종목, 차고지권역, 차고지, 활동상태, 은행명, 계좌번호, 예금주주민번호, 본인과관계,
      CID번호, CMS출금일자;
  int chk사업자등록증 = 0, chk차량등록증 = 0, chk운전면허증 = 0, chk화물운송종사자자격증 = 0, chk통장사본 = 0,
      chk가입신청서 = 0;
};

// The document flags in the order of the panel's check boxes (index 0 to 5).
const QStringList& DocumentColumns();
int& DocumentFlag(MemberRecord& r, int index);
int DocumentFlag(const MemberRecord& r, int index);

// The search criteria of the list ("이동전화번호", "차량번호", "차주명", "차고지", "차량톤수"); another
// criterion or an empty word searches nothing. The tonnage matches from its start, the others anywhere.
// An empty status or "전체회원" lists every status. Ordered by vehicle number.
db::Recordset ListMembers(db::Connection& central, const QString& companyId, const QString& criterion,
                          const QString& word, const QString& status);
// The company's members, all statuses.
qint64 CountMembers(db::Connection& central, const QString& companyId);

// The company's member of that number, or an empty recordset.
db::Recordset ReadMember(db::Connection& central, const QString& companyId, const QString& phone);
MemberRecord RecordOf(const db::Recordset& rs);
// True when any company has a member of that number (the number is the table's key).
bool PhoneTaken(db::Connection& central, const QString& phone);

// Who writes, and when ('yyyy-mm-dd hh:mm:ss').
struct Writer {
  QString loginId, userName, now;
};
// A new member of the company; 아이디 and 비밀번호 stay NULL.
void InsertMember(db::Connection& central, const QString& companyId, const MemberRecord& r, const Writer& w);
// Writes the panel over the company's member of number `key`; the account, the first registration, the
// recommending broker and driver and the push registration keep their values. Returns the rows written.
int UpdateMember(db::Connection& central, const QString& companyId, const QString& key, const MemberRecord& r,
                 const Writer& w);
// Removes the company's member of that number; returns the rows deleted.
int DeleteMember(db::Connection& central, const QString& companyId, const QString& phone);

}  // namespace members
