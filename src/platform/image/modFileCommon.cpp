/*
 * Checks whether a path names a file rather than a folder, and deletes a file after making it
 * writable.
 */
#include "platform/image/modFileCommon.h"

#include <QFile>
#include <QFileInfo>

namespace image {

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool ForceDeleteFile(const QString& path) {
  if (!FileExists(path)) return true;
  QFile f(path);
  // Read-only files get owner write permission first, so the removal is not refused.
  f.setPermissions(f.permissions() | QFile::WriteOwner | QFile::ReadOwner);
  return f.remove();
}

}  // namespace image
