#include "platform/sys/Sys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/text/Text.h"

namespace sys {
namespace {

// How a settings file is written: as it was read. A file with a byte-order mark, or whose bytes are valid
// UTF-8 and not plain ASCII, is UTF-8 (what editors on Linux write); anything else is the Korean ANSI
// code page 949.
enum class IniEncoding { Cp949, Utf8, Utf8Bom };

struct IniFile {
  QStringList lines;
  IniEncoding encoding = IniEncoding::Cp949;
};

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

IniFile ReadIniFile(const QString& path) {
  IniFile ini;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return ini;
  QByteArray bytes = f.readAll();
  QString content;
  if (bytes.startsWith(kUtf8Bom)) {
    ini.encoding = IniEncoding::Utf8Bom;
    content = QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
  } else {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && !utf8.hasError()) {
      ini.encoding = IniEncoding::Utf8;
      content = decoded;
    } else {
      content = text::FromCp949(bytes);
    }
  }
  for (QString line : content.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    ini.lines << line;
  }
  if (!ini.lines.isEmpty() && ini.lines.last().isEmpty()) ini.lines.removeLast();
  return ini;
}

bool FitsCp949(const QString& line) { return text::FromCp949(text::ToCp949(line)) == line; }

bool WriteIniFile(const QString& path, IniFile ini) {
  // A character the code page lacks would turn into "?": such a file becomes UTF-8 with a mark.
  if (ini.encoding == IniEncoding::Cp949 && !std::all_of(ini.lines.begin(), ini.lines.end(), FitsCp949))
    ini.encoding = IniEncoding::Utf8Bom;
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (ini.encoding == IniEncoding::Utf8Bom) f.write(kUtf8Bom);
  for (const QString& line : ini.lines) {
    f.write(ini.encoding == IniEncoding::Cp949 ? text::ToCp949(line) : line.toUtf8());
    f.write("\r\n");
  }
  return f.commit();
}

// A value as it is written after "key=": quoted when its blanks at either end, or quotes around it,
// would otherwise be lost on reading.
QString StoredIniValue(const QString& value) {
  const bool quotedAlready = value.size() >= 2 && ((value.startsWith('"') && value.endsWith('"')) ||
                                                   (value.startsWith('\'') && value.endsWith('\'')));
  if (value != value.trimmed() || quotedAlready) return '"' + value + '"';
  return value;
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

// The values of a file by section and key (both case-folded), as a read finds them: the first line of a
// key in any section of that name. The program reads a settings file many times over (every setting of
// the start-up on its own), so a file is taken apart once and kept while it stays as it is on disk.
struct IniIndex {
  qint64 size = -1;
  QDateTime modified, changed;
  // A file changed in the same tick of the file system's clock as it was read could change again
  // unseen: its index is not kept. What this program wrote itself is known.
  bool settled = false;
  QHash<QString, QHash<QString, QString>> values;
};

std::shared_ptr<IniIndex> IndexLines(const QStringList& lines) {
  auto index = std::make_shared<IniIndex>();
  QHash<QString, QString>* section = nullptr;
  for (const QString& line : lines) {
    QString name;
    if (IsSection(line, &name)) {
      section = &index->values[name.toCaseFolded()];
      continue;
    }
    QString k, v;
    if (!section || !KeyOf(line, &k, &v)) continue;
    k = k.toCaseFolded();
    if (section->contains(k)) continue;
    if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
      v = v.mid(1, v.size() - 2);
    section->insert(k, v);
  }
  return index;
}

// The few files read last.
std::mutex gIndexMutex;
QList<QPair<QString, std::shared_ptr<const IniIndex>>> gIndexes;
constexpr int kKeptIndexes = 8;

void KeepIndex(const QString& path, std::shared_ptr<IniIndex> index, const QFileInfo& info) {
  index->size = info.size();
  index->modified = info.lastModified();
  index->changed = info.metadataChangeTime();
  std::lock_guard<std::mutex> lock(gIndexMutex);
  gIndexes.removeIf([&](const auto& kept) { return kept.first == path; });
  gIndexes.prepend({path, std::move(index)});
  while (gIndexes.size() > kKeptIndexes) gIndexes.removeLast();
}

std::shared_ptr<const IniIndex> IndexOf(const QString& path) {
  QFileInfo info(path);
  if (!info.isFile()) return std::make_shared<IniIndex>();
  {
    std::lock_guard<std::mutex> lock(gIndexMutex);
    for (const auto& [keptPath, index] : gIndexes)
      if (keptPath == path && index->settled && index->size == info.size() && index->modified == info.lastModified() &&
          index->changed == info.metadataChangeTime())
        return index;
  }
  const QDateTime readAt = QDateTime::currentDateTime();
  auto index = IndexLines(ReadIniFile(path).lines);
  index->settled = info.lastModified() < readAt.addSecs(-2) && info.metadataChangeTime() < readAt.addSecs(-2);
  KeepIndex(path, index, info);
  return index;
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
  const std::shared_ptr<const IniIndex> index = IndexOf(path);
  const auto s = index->values.constFind(section.toCaseFolded());
  return s == index->values.constEnd() ? QString() : s->value(key.toCaseFolded());
}

bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value) {
  return WriteIniValues(path, {{section, key, value}});
}

bool WriteIniValues(const QString& path, const QList<IniValue>& values) {
  // A line break cannot be kept on one line of the file.
  for (const IniValue& v : values)
    if (v.value.contains(QLatin1Char('\n')) || v.value.contains(QLatin1Char('\r'))) return false;
  IniFile ini = ReadIniFile(path);
  QStringList& lines = ini.lines;
  for (const auto& [section, key, value] : values) {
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
    QString entry = key + '=' + StoredIniValue(value);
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
  }
  if (!WriteIniFile(path, ini)) return false;
  auto index = IndexLines(ini.lines);
  index->settled = true;
  KeepIndex(path, std::move(index), QFileInfo(path));
  return true;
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

bool IsPlainFileName(const QString& name) {
  return !name.trimmed().isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':') &&
         !name.contains(QStringLiteral("..")) && name != QStringLiteral(".");
}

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
