#pragma once
// A backup archive put in the local database's place whole or not at all. Its database entries are unpacked
// into a folder beside the target and checked there (the database opens, its pages are sound, it holds the
// tables of a company database and takes this program's schema steps); only then are they moved into place,
// each old one kept until every new one stands, and every old one put back when a move fails. Any other
// entry (settings, libraries the program would load) is left in the archive and named.
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QTemporaryDir;

namespace messaging {

class StagedRestore {
 public:
  // The entries of `archive` go into `folder`. `database` is the company database file among them;
  // `otherDatabases` are files that must open as databases too when the archive holds them.
  StagedRestore(const QString& archive, const QString& folder, const QString& database,
                const QStringList& otherDatabases, const QString& password);
  // The staging folder goes, with whatever it still holds (after a swap, the old files).
  ~StagedRestore();
  StagedRestore(const StagedRestore&) = delete;
  StagedRestore& operator=(const StagedRestore&) = delete;

  // Clears what a stopped restore left beside the target, reads the archive's directory and compares the
  // database entries' sizes with the free space there. Empty when the restore may go on, else what to tell
  // the user.
  QString Plan();
  // The archive's entries that are none of the databases, as the archive names them (known after Plan).
  QStringList Skipped() const { return skipped_; }
  // The bytes the entries take once unpacked (known after Plan).
  qint64 TotalSize() const { return total_; }
  // Unpacks into the staging folder and checks what came out; nothing outside that folder is touched, so
  // it may run off the window thread. `written` counts the bytes unpacked. Empty, or what to tell the user.
  QString Unpack(std::atomic<qint64>* written);
  // Moves the unpacked files into place (the database's journals beside an old file go aside with it).
  // On a failure every file is back as it was. Empty, or what to tell the user.
  QString SwapIn();

 private:
  QString Staged(const QString& file) const;
  void ClearLeftovers() const;
  QString archive_, folder_, database_, password_;
  QStringList otherDatabases_;
  QStringList wanted_;   // the databases' paths below the folder
  QStringList skipped_;
  std::unique_ptr<QTemporaryDir> staging_;
  qint64 total_ = 0;
};

}  // namespace messaging
