#pragma once
// The consultation notes on a member (화물정보_상담 of the company database), named by the member's
// phone number and the note's number within the member.
#include <QString>

#include "platform/db/Db.h"

namespace notes {

// The member's notes, highest number first.
db::Recordset List(db::Connection& company, const QString& member);
// One note, or an empty recordset.
db::Recordset Read(db::Connection& company, const QString& member, int number);
// A new note under one more than the member's highest number; a number another workstation took in the
// meantime is refused by the key and the next one is tried (at most 10 times). Returns the number.
int Add(db::Connection& company, const QString& member, const QString& day, const QString& writer,
        const QString& text);
int Update(db::Connection& company, const QString& member, int number, const QString& day, const QString& writer,
           const QString& text);
int Remove(db::Connection& company, const QString& member, int number);

}  // namespace notes
