#pragma once
// Operating-system services the screens rely on: INI files, registry values, the program folder, the clock.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace sys {

// INI files with the profile-string rules: sections and keys match without regard to case, blanks
// around keys and values are dropped, one pair of quotes around a value is taken off, a missing file or
// key reads as empty text. Writing creates the file and the section when they are missing.
// A file is read as UTF-8 when it starts with a byte-order mark or its bytes are valid UTF-8 and not
// plain ASCII, else as code page 949, and it is written back in that encoding; a CP949 file that must
// hold a character CP949 lacks becomes UTF-8 with a mark. A written value reads back unchanged (blanks
// at its ends and quotes around it are kept by quoting it); a value with a line break cannot be stored
// and the write returns false, as it does when the file cannot be written.
QString ReadIniValue(const QString& path, const QString& section, const QString& key);
bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value);
// Several values written in order with one write of the file (false, and nothing written, when any
// value holds a line break).
struct IniValue {
  QString section, key, value;
};
bool WriteIniValues(const QString& path, const QList<IniValue>& values);

// Registry values addressed as "HKCU\Software\VEROTAN\TempDB". On Windows they are the real registry;
// elsewhere a per-user settings file stands in for it. A value that cannot be read is empty text.
QString RegistryValue(const QString& fullPath);
bool SetRegistryValue(const QString& fullPath, const QString& value);

// The folder of the program: VEROTAN_HOME when set, else the executable's folder.
QString ProgramFolder();
// A path inside the program folder.
QString ProgramPath(const QString& relative);

// Whether a name typed by a user or sent by a server is a plain file name that stays in the folder it is
// put in: not blank, no folder separator ('/' or '\\'), no drive colon, no "..", and not "." itself.
bool IsPlainFileName(const QString& name);

// The program's clock; tests set it.
QDateTime Now();
QDate Today();
void SetClock(std::function<QDateTime()> clock);  // an empty function restores the real clock

// Starts a program detached; false when it could not be started.
bool StartProcess(const QString& program, const QStringList& arguments);

}  // namespace sys
