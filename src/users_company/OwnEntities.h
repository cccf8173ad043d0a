#pragma once
// The company's own business entities (주선사정보) and the copy of the default one into the company's
// central registry row (거래처).
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/Db.h"

namespace entities {

// The text columns the entity screen writes, in its insert order.
extern const QStringList kEntityColumns;
// The business columns copied into the registry row, in their order there.
extern const QStringList kRegistryColumns;

struct Entity {
  qint64 key = 0;                 // 일련번호; 0 for a new entity
  QMap<QString, QString> fields;  // kEntityColumns by name
  QString installDate;            // 'yyyy-mm-dd', empty for none (NULL)
  bool isDefault = false;
  QString virtualBank;            // the entity's own; the company's account is the registry row's
  QString virtualAccount;
  QString Field(const QString& column) const { return fields.value(column); }
};

QList<Entity> ReadEntities(db::Connection& c);
std::optional<Entity> ReadEntity(db::Connection& c, qint64 key);
bool NameExists(db::Connection& c, const QString& name);

struct SaveOutcome {
  qint64 key = 0;
  bool fixedDefault = false;  // no default was left, so the saved name became the default
};
// Inserts (key 0) or updates the entity. A default entity takes the flag from every other row; when no
// default is left afterwards, the rows of the saved name become the default. One transaction.
SaveOutcome SaveEntity(db::Connection& c, const Entity& e);

// Makes the rows of `name` the default when no row is; true when it did.
bool DefaultEntityFixup(db::Connection& c, const QString& name);

// Writes the seventeen business columns of the default entity into the company's registry row (NULL as
// an empty text). No default entity, or no row for the company, changes nothing. Returns whether a
// default entity was copied.
bool CopyDefaultEntityToRegistry(db::Connection& company, db::Connection& central, const QString& companyId);

struct VirtualAccount {
  QString bank;
  QString number;
};
std::optional<VirtualAccount> ReadRegistryVirtualAccount(db::Connection& central, const QString& companyId);

bool IsDefaultEntity(db::Connection& c, qint64 key);
void DeleteEntity(db::Connection& c, qint64 key);

}  // namespace entities
