#include "platform/sys/Sys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "platform/text/Text.h"

namespace sys {
namespace {

constexpr int kIniValueBytes = 1023;

// Reads the INI file as lines of text, CP949 decoded.
QStringList IniLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringList lines;
  for (const QByteArray& raw : bytes.split('\n')) {
    QByteArray line = raw;
    if (line.endsWith('\r')) line.chop(1);
    lines << text::FromCp949(line);
  }
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool IsSection(const QString& line, QString* name) {
  QString t = line.trimmed();
  if (!t.startsWith('[')) return false;
  int end = t.indexOf(']');
  if (end < 0) return false;
  if (name) *name = t.mid(1, end - 1).trimmed();
  return true;
}

bool KeyOf(const QString& line, QString* key, QString* value) {
  int eq = line.indexOf('=');
  if (eq < 0) return false;
  QString k = line.left(eq).trimmed();
  if (k.isEmpty() || k.startsWith(';')) return false;
  if (key) *key = k;
  if (value) *value = line.mid(eq + 1).trimmed();
  return true;
}

QString RegistryKeyPath(const QString& fullPath, QString* valueName) {
  QString p = fullPath;
  p.replace('/', '\\');
  int last = p.lastIndexOf('\\');
  *valueName = p.mid(last + 1);
  return p.left(last);
}

#ifndef Q_OS_WIN
QSettings& RegistryStore() {
  // One file per user under the configuration folder stands in for HKEY_CURRENT_USER and friends.
  static QSettings* store = nullptr;
  static QString storePath;
  QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/VEROTAN/registry.ini";
  if (!store || storePath != path) {
    delete store;
    store = new QSettings(path, QSettings::IniFormat);
    storePath = path;
  }
  return *store;
}
#endif

std::function<QDateTime()>& Clock() {
  static std::function<QDateTime()> clock;
  return clock;
}

}  // namespace

QString ReadIniValue(const QString& path, const QString& section, const QString& key) {
  QString current;
  bool inSection = false;
  for (const QString& line : IniLines(path)) {
    QString name;
    if (IsSection(line, &name)) {
      inSection = name.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    QString k, v;
    if (inSection && KeyOf(line, &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0) {
      if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
        v = v.mid(1, v.size() - 2);
      // The profile functions read into a 1024-byte buffer: the value is cut to 1023 bytes of the file.
      QByteArray raw = text::ToCp949(v);
      if (raw.size() > kIniValueBytes) return text::LeftBytes(v, kIniValueBytes);
      return v;
    }
  }
  return {};
}

bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value) {
  QStringList lines = IniLines(path);
  int sectionLine = -1, keyLine = -1, insertAt = -1;
  for (int i = 0; i < lines.size(); ++i) {
    QString name;
    if (IsSection(lines[i], &name)) {
      if (sectionLine >= 0 && insertAt < 0) insertAt = i;
      if (sectionLine < 0 && name.compare(section, Qt::CaseInsensitive) == 0) sectionLine = i;
      continue;
    }
    QString k;
    if (sectionLine >= 0 && insertAt < 0 && keyLine < 0 && KeyOf(lines[i], &k, nullptr) &&
        k.compare(key, Qt::CaseInsensitive) == 0)
      keyLine = i;
  }
  QString entry = key + '=' + value;
  if (keyLine >= 0) {
    lines[keyLine] = entry;
  } else if (sectionLine >= 0) {
    int at = insertAt < 0 ? lines.size() : insertAt;
    // New keys go after the section's last non-empty line.
    while (at - 1 > sectionLine && lines[at - 1].trimmed().isEmpty()) --at;
    lines.insert(at, entry);
  } else {
    lines << '[' + section + ']' << entry;
  }
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  for (const QString& line : lines) {
    f.write(text::ToCp949(line));
    f.write("\r\n");
  }
  return f.commit();
}

QString RegistryValue(const QString& fullPath) {
  QString name;
  QString keyPath = RegistryKeyPath(fullPath, &name);
#ifdef Q_OS_WIN
  QString root = keyPath.section('\\', 0, 0);
  if (root == "HKCU") keyPath.replace(0, 4, "HKEY_CURRENT_USER");
  if (root == "HKLM") keyPath.replace(0, 4, "HKEY_LOCAL_MACHINE");
  QSettings s(keyPath, QSettings::NativeFormat);
  return s.value(name).toString();
#else
  QSettings& s = RegistryStore();
  s.sync();
  QString k = keyPath;
  k.replace('\\', '/');
  return s.value(k + '/' + name).toString();
#endif
}

bool SetRegistryValue(const QString& fullPath, const QString& value) {
  QString name;
  QString keyPath = RegistryKeyPath(fullPath, &name);
  if (name.isEmpty()) return false;
#ifdef Q_OS_WIN
  QString root = keyPath.section('\\', 0, 0);
  if (root == "HKCU") keyPath.replace(0, 4, "HKEY_CURRENT_USER");
  if (root == "HKLM") keyPath.replace(0, 4, "HKEY_LOCAL_MACHINE");
  QSettings s(keyPath, QSettings::NativeFormat);
  s.setValue(name, value);
  s.sync();
  return s.status() == QSettings::NoError;
#else
  QSettings& s = RegistryStore();
  QString k = keyPath;
  k.replace('\\', '/');
  s.setValue(k + '/' + name, value);
  s.sync();
  return s.status() == QSettings::NoError;
#endif
}

QString ProgramFolder() {
  QString home = qEnvironmentVariable("VEROTAN_HOME");
  if (!home.isEmpty()) return QDir(home).absolutePath();
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString ProgramPath(const QString& relative) { return QDir(ProgramFolder()).filePath(relative); }

QDateTime Now() {
  auto& c = Clock();
  return c ? c() : QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

void SetClock(std::function<QDateTime()> clock) { Clock() = std::move(clock); }

bool StartProcess(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

}  // namespace sys
