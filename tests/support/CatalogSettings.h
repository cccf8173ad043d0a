#pragma once
// Setting.ini naming a test's own catalogs, so that whatever opens the catalogs again (the error rule's
// reconnect, a sign-in) finds them. Header only: the tests that use it link the shell.
#include <QString>

#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "support/TestDatabases.h"

namespace testing_support {

// Names `central` and a fresh virtual-account catalog in gSettingsPath; the virtual-account catalog's
// description.
inline QString NameCatalogsInSettings(TestDatabases& dbs, const QString& central) {
  const QString vacs = dbs.Create("vacs");
  CreateCatalog(*db::Connection::Open(vacs), "vacs");
  WriteIni("서버", "중앙DB", central, gSettingsPath);
  WriteIni("서버", "VACSDB", vacs, gSettingsPath);
  return vacs;
}

}  // namespace testing_support
