#pragma once
// Whether a file is there (hidden and read-only ones too; a folder is no file), and deleting one whatever
// its attributes.
#include <QString>

namespace image {

bool FileExists(const QString& path);
// Deletes the file when it is there, read-only or not; false when it is there and could not be deleted.
bool ForceDeleteFile(const QString& path);

}  // namespace image
