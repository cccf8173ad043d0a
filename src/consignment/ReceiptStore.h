#pragma once
// The issued consignment receipts kept in Sutag: one row per receipt, its nineteen texts as printed and
// the day it was first stored.
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "platform/db/Db.h"

namespace consignment {

// ustr1 to ustr19, in column order (index 0 is ustr1).
using ReceiptTexts = std::array<QString, 19>;

struct StoredReceipt {
  qint64 id = 0;
  QString dates;
  ReceiptTexts texts;
};

// Keeps a printed receipt: id 0 inserts a row dated `today`, another id updates that row's texts and
// keeps its date. A row deleted meanwhile is inserted again, so that no printed receipt goes unkept.
// Returns the row's id. Throws db::Error.
qint64 StoreReceipt(db::Connection& c, qint64 id, const ReceiptTexts& texts, const QString& today);
// The stored receipt, or none when no row has that id. Throws db::Error.
std::optional<StoredReceipt> LoadReceipt(db::Connection& c, qint64 id);
// Deletes the receipts in one unit of work. Throws db::Error.
void DeleteReceipts(db::Connection& c, const QList<qint64>& ids);

}  // namespace consignment
