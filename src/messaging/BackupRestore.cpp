#include "messaging/BackupRestore.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "messaging/Zip.h"
#include "platform/db/Db.h"
#include "platform/text/Text.h"
#include "shell/Database.h"

namespace messaging {

namespace {

// What every company database has held since its first version; the later tables come with the steps.
const char* const kCompanyTables[] = {"거래처정보", "로그인", "메뉴권한설정", "주선사정보"};

// The staging folder of a restore, beside the target: hidden, and known by its name to the next restore.
const char kStagingPattern[] = ".restore-XXXXXX";

QString CannotUnpack(const QString& why) { return QStringLiteral("백업 파일을 풀 수 없습니다.\r\n\r\n") + why; }

QString NotADatabase(const QString& name, const QString& why) {
  return QStringLiteral("백업 파일의 DB(%1)가 올바르지 않습니다.\r\n\r\n%2").arg(name, why);
}

// Opens an unpacked database and checks every page of it; throws db::Error with the first fault.
db::ConnectionPtr OpenChecked(const QString& file, const QString& password) {
  db::ConnectionPtr c = OpenExistingCatalog({"sqlite:" + file, {}, password, QStringLiteral("백업 DB")});
  const QString verdict = c->Scalar("PRAGMA integrity_check").text();
  if (verdict != QLatin1String("ok")) throw db::Error(db::kErrCommand, verdict);
  return c;
}

}  // namespace

StagedRestore::StagedRestore(const QString& archive, const QString& folder, const QString& database,
                             const QStringList& otherDatabases, const QString& password)
    : archive_(archive), folder_(QDir::cleanPath(folder)), database_(database), password_(password),
      otherDatabases_(otherDatabases) {}

StagedRestore::~StagedRestore() = default;

QString StagedRestore::Staged(const QString& file) const {
  const QString relative = QDir(folder_).relativeFilePath(file);
  if (relative.startsWith("..") || QDir::isAbsolutePath(relative)) return {};
  return QDir(staging_->filePath("new")).filePath(relative);
}

void StagedRestore::ClearLeftovers() const {
  QString pattern = QString::fromLatin1(kStagingPattern);
  pattern.replace('X', '?');
  for (const QFileInfo& left :
       QDir(folder_).entryInfoList({pattern}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    // Old files a stopped swap had set aside may be the only copy of them: such a folder stays for a person
    // to look at.
    if (QDirIterator(QDir(left.filePath()).filePath("old"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories)
            .hasNext())
      continue;
    QDir(left.filePath()).removeRecursively();
  }
}

QString StagedRestore::Plan() {
  QList<ArchiveEntry> entries;
  QString why;
  if (!ListArchive(archive_, &entries, &why)) return CannotUnpack(why);
  wanted_.clear();
  for (const QString& file : QStringList{database_} + otherDatabases_) {
    const QString relative = QDir::cleanPath(QDir(folder_).relativeFilePath(file));
    if (!relative.startsWith("..") && !QDir::isAbsolutePath(relative)) wanted_ << relative;
  }
  total_ = 0;
  skipped_.clear();
  for (const ArchiveEntry& e : entries) {
    if (e.folder) continue;
    if (wanted_.contains(EntryPath(e.name)))
      total_ += e.size;
    else if (!skipped_.contains(e.name))
      skipped_ << e.name;
  }
  if (QFileInfo(folder_).isDir()) ClearLeftovers();
  if (!QDir().mkpath(folder_)) return CannotUnpack(QStringLiteral("폴더를 만들 수 없습니다: ") + folder_);
  // The old files stay until the new ones stand: the new ones need room of their own.
  const qint64 free = QStorageInfo(folder_).bytesAvailable();
  if (free >= 0 && total_ > free)
    return QStringLiteral("디스크 공간이 부족하여 백업 파일을 풀 수 없습니다.\r\n\r\n필요한 공간: %1 바이트\r\n남은 공간: %2 바이트")
        .arg(text::FormatThousands(total_), text::FormatThousands(free));
  // Beside the target, so that the files later move into place by a rename on the same disk.
  staging_ = std::make_unique<QTemporaryDir>(QDir(folder_).filePath(QString::fromLatin1(kStagingPattern)));
  if (!staging_->isValid()) return CannotUnpack(staging_->errorString());
  return {};
}

QString StagedRestore::Unpack(std::atomic<qint64>* written) {
  QString why;
  if (UnpackArchive(archive_, staging_->filePath("new"), written, &why, &wanted_) != kUnzipOk) return CannotUnpack(why);
  const QString name = QFileInfo(database_).fileName();
  const QString company = Staged(database_);
  if (company.isEmpty() || !QFileInfo(company).isFile())
    return QStringLiteral("백업 파일에 DB 파일(%1)이 없습니다.").arg(name);
  try {
    db::ConnectionPtr c = OpenChecked(company, password_);
    for (const char* table : kCompanyTables)
      if (c->Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {QString::fromUtf8(table)})
              .toInt64() == 0)
        return NotADatabase(name, QStringLiteral("%1 테이블이 없습니다.").arg(QString::fromUtf8(table)));
    // A backup of an older version gets the steps it lacks here, before it replaces anything.
    CreateCatalog(*c, "company");
    c->Close();
  } catch (const db::Error& e) {
    return NotADatabase(name, e.description().trimmed());
  }
  for (const QString& other : otherDatabases_) {
    const QString staged = Staged(other);
    if (staged.isEmpty() || !QFileInfo(staged).isFile()) continue;
    try {
      OpenChecked(staged, {})->Close();
    } catch (const db::Error& e) {
      return NotADatabase(QFileInfo(other).fileName(), e.description().trimmed());
    }
  }
  return {};
}

QString StagedRestore::SwapIn() {
  const QDir fresh(staging_->filePath("new")), kept(staging_->filePath("old")), target(folder_);
  QStringList files;
  for (QDirIterator it(fresh.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
    files << fresh.relativeFilePath(it.next());
  files.sort();
  struct Move {
    QString from, to;
  };
  QList<Move> done;
  auto move = [&done](const QString& from, const QString& to) {
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QDir().rename(from, to)) return false;
    done << Move{from, to};
    return true;
  };
  QString failed;
  for (const QString& relative : files) {
    const QString file = target.filePath(relative);
    // A journal left beside the old database would be played into the new one when it opens.
    for (const QString& old : {file, file + "-journal", file + "-wal", file + "-shm"}) {
      const QFileInfo info(old);
      if ((info.exists() || info.isSymLink()) && !move(old, kept.filePath(target.relativeFilePath(old)))) {
        failed = old;
        break;
      }
    }
    if (failed.isEmpty() && !move(fresh.filePath(relative), file)) failed = file;
    if (!failed.isEmpty()) break;
  }
  if (failed.isEmpty()) return {};
  for (auto m = done.crbegin(); m != done.crend(); ++m) QDir().rename(m->to, m->from);
  return QStringLiteral("백업 파일로 바꾸지 못했습니다.\r\n\r\n%1").arg(QDir::toNativeSeparators(failed));
}

}  // namespace messaging
