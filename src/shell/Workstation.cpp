// The values that tell this workstation apart: its id and the names of its work tables, kept under
// HKCU\Software\VEROTAN once made, and the GUID texts they are made from.
#include "shell/Workstation.h"

#include <QUuid>
#include <algorithm>
#include <cstdlib>

#include "platform/ui/Dialogs.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"

namespace {
const QString kRegistryTempDb = QStringLiteral("HKCU\\Software\\VEROTAN\\TempDB");
const QString kRegistryLicence = QStringLiteral("HKCU\\Software\\VEROTAN\\Licence");

// The bytes of a GUID as they lie in memory on Windows: the first three fields little-endian.
QByteArray GuidMemoryBytes(const QUuid& id) {
  QByteArray b = id.toRfc4122();
  std::reverse(b.begin(), b.begin() + 4);
  std::reverse(b.begin() + 4, b.begin() + 6);
  std::reverse(b.begin() + 6, b.begin() + 8);
  return b;
}
}  // namespace

QString GuidBytesText(const QByteArray& bytes) {
  QString hex = QString::fromLatin1(bytes.toHex()).toUpper();
  if (hex.size() != 32) return {};
  return hex.left(8) + "-" + hex.mid(8, 4) + "-" + hex.mid(12, 4) + "-" + hex.mid(16, 4) + "-" + hex.mid(20);
}

QString NewGuidText() {
  QUuid id = QUuid::createUuid();
  if (id.isNull()) {
    ui::MsgBox("Error while creating GUID!", ui::vbOKOnly, ui::AppTitle());
    return {};
  }
  return GuidBytesText(GuidMemoryBytes(id));
}

QString NewGuidTextOrEnd() {
  QUuid id = QUuid::createUuid();
  if (id.isNull()) {
    ui::MsgBox("고유번호생성에 실패했습니다.\r\n프로그램을 종료합니다.", ui::vbOKOnly, ui::AppTitle());
    std::exit(0);
  }
  return GuidBytesText(GuidMemoryBytes(id));
}

void FixWorkTableNames() {
  if (RegistryRead(kRegistryTempDb).isEmpty())
    RegistryWrite(kRegistryTempDb, "TMP" + NewGuidTextOrEnd().remove('-'));
  SetWorkTableNames(RegistryRead(kRegistryTempDb));
}

void FixWorkstationId() {
  if (RegistryRead(kRegistryLicence).isEmpty()) RegistryWrite(kRegistryLicence, NewGuidText());
  gWorkstationId = RegistryRead(kRegistryLicence);
}

