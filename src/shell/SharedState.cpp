/*
 * Fills both work-table names: 35 padded characters, then those plus "2".
 */
#include "shell/SharedState.h"

void SetWorkTableNames(const QString& tempDb) {
  gWorkTableName = tempDb;
  gWorkTableName2 = gWorkTableName.str() + "2";
}
