#pragma once
// Changing a listed dispatch record in place: the columns a grid caption may write, and the write of one
// edited cell. The date, the two parties and the vehicle stay as they are, and the settlement's own
// columns (입금일, 출금일, 입금액, 출금액) are changed only by the settlement.
#include <QString>

#include "platform/db/Db.h"

namespace transport {

struct EditableColumn {
  const char* caption;  // the column's header caption in the list
  const char* column;   // the 배차일보 column it shows and writes
  bool number;          // written as the whole number the text begins with (commas ignored)
};

// The column a header caption writes, or nullptr when the grid may not change it.
const EditableColumn* EditableColumnOf(const QString& caption);

// Writes the value of an edited cell into the record: text trimmed, numbers as whole won. False (and
// nothing written) when the caption writes nothing.
bool UpdateDispatchItem(db::Connection& c, const QString& key, const QString& caption, const QString& value);

}  // namespace transport
