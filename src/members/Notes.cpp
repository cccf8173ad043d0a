/*
 * Reads and writes a member's consultation notes in the company database, each keyed by the
 * member's number and the note's 순서. List and Read feed the screen. Add picks the next 순서 itself,
 * while Update and Remove take a 순서 the caller already holds and return the rows touched.
 */
#include "members/Notes.h"

namespace notes {

db::Recordset List(db::Connection& company, const QString& member) {
  return company.Query("select * from 화물정보_상담 where 일련번호 = ? order by 순서 desc", {member});
}

db::Recordset Read(db::Connection& company, const QString& member, int number) {
  return company.Query("select * from 화물정보_상담 where 일련번호 = ? and 순서 = ?", {member, number});
}

int Add(db::Connection& company, const QString& member, const QString& day, const QString& writer,
        const QString& text) {
  for (int attempt = 1;; ++attempt) {
    // coalesce gives 0 for a member with no notes, so the first note gets 1. A member holding
    // notes 1, 2 and 5 gets 6.
    const int number =
        static_cast<int>(company.Scalar("select coalesce(max(순서), 0) from 화물정보_상담 where 일련번호 = ?", {member})
                             .toInt64()) +
        1;
    try {
      db::Transaction t(company);  // a refused insert spoils only its own unit
      company.Execute("insert into 화물정보_상담 (일련번호, 순서, 입력일자, 입력자, 상담내용) values (?, ?, ?, ?, ?)",
                      {member, number, day, writer, text});
      t.Commit();
      return number;
    } catch (const db::Error& e) {
      // Only a duplicate key is retried, and the retry reads the highest number again. Any other
      // error, or the tenth refusal, is passed on to the caller.
      if (e.number() != db::kErrDuplicateKey || attempt >= 10) throw;
    }
  }
}

int Update(db::Connection& company, const QString& member, int number, const QString& day, const QString& writer,
           const QString& text) {
  return company.Execute("update 화물정보_상담 set 입력일자 = ?, 입력자 = ?, 상담내용 = ? where 일련번호 = ? and 순서 = ?",
                         {day, writer, text, member, number});
}

int Remove(db::Connection& company, const QString& member, int number) {
  return company.Execute("delete from 화물정보_상담 where 일련번호 = ? and 순서 = ?", {member, number});
}

}  // namespace notes
