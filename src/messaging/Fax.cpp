#include "messaging/Fax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"

namespace messaging {

namespace {
std::function<void(const FaxPrint&)> gReady;
}

QString FaxPageFolder() {
  const QString folder = QDir(sys::ProgramFolder()).filePath("temp/fax");
  if (!QFileInfo::exists(folder)) {
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  return folder;
}

QString FaxPageFile(int n, const QString& extension) {
  return QDir(FaxPageFolder()).filePath(QStringLiteral("MorvikFax_%1.%2").arg(n).arg(extension));
}

int FaxPageCount() {
  int n = 0;
  while (n < kMaxFaxPages && QFileInfo::exists(FaxPageFile(n + 1))) ++n;
  return n;
}

void DeleteFaxPageFiles() {
  const QDir folder(FaxPageFolder());
  for (const QString& name : folder.entryList({"MorvikFax_*.gif", "MorvikFax_*.jpg"}, QDir::Files | QDir::Hidden)) {
    QFile f(folder.filePath(name));
    f.setPermissions(f.permissions() | QFile::WriteOwner);
    f.remove();
  }
}

void ShowFaxReady(const FaxPrint& print) {
  if (gReady) {
    gReady(print);
    return;
  }
  ui::MsgBox("팩스 계정이 설정되지 않았습니다.", ui::vbQuestion);
}

void SetFaxReadyForTest(std::function<void(const FaxPrint&)> ready) { gReady = std::move(ready); }

}  // namespace messaging
