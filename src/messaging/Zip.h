#pragma once
// Zip archives: CGZipFiles builds one from a list of files, CGUnzipFiles extracts (lists, tests) one, both
// on libzip, which is loaded the first time an archive is made or read. Their option sets are those of the
// archive library the callers were written for; what each means here is said at the option. Misuse is
// raised as a ZipError with a number, the class and operation, and a description.
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <stdexcept>

namespace messaging {

class ZipError : public std::runtime_error {
 public:
  ZipError(long number, const QString& source, const QString& description);
  long number() const { return number_; }
  QString source() const { return source_; }
  QString description() const { return description_; }

 private:
  long number_;
  QString source_, description_;
};

// What the archive code reported during the last run of either class (shared by both).
QString& ZipMessage();

// Result codes of a zip run.
enum ZipResult : int {
  kZipOk = 0,
  kZipFormat = 3,          // the archive named is not a zip archive
  kZipNothingToDo = 12,    // no file to add
  kZipWrite = 14,          // the archive could not be written
  kZipParams = 16,         // two files would take one name in the archive
  kZipOpen = 18,           // a listed file cannot be read
  kZipNoLibrary = -1,      // libzip could not be loaded
};
// Result codes of an unzip run.
enum UnzipResult : int {
  kUnzipOk = 0,
  kUnzipWarning = 1,       // some entries were skipped (refused names, files not overwritten)
  kUnzipError = 2,         // an entry is damaged or could not be read
  kUnzipNoZip = 9,         // no archive of that name, or not an archive
  kUnzipNoFiles = 11,      // the archive holds no entry
  kUnzipDisk = 50,         // an extracted file could not be written
  kUnzipBadPassword = 82,  // encrypted entries without the right password
};

class CGZipFiles {
 public:
  CGZipFiles();

  bool RecurseFolders() const { return recurse_ == 1; }
  void SetRecurseFolders(bool bRecurse) { recurse_ = bRecurse ? 1 : 0; }
  QString ZipFileName() const { return zipFileName_; }
  void SetZipFileName(const QString& sZipFileName) { zipFileName_ = sZipFileName; }
  // Kept and read back; archives are never encrypted.
  bool Encrypted() const { return encrypt_ == 1; }
  void SetEncrypted(bool bEncrypt) { encrypt_ = bEncrypt ? 1 : 0; }
  // Kept and read back; hidden files are added like any other named file.
  bool IncludeSystemFiles() const { return system_ == 1; }
  void SetIncludeSystemFiles(bool bInclude) { system_ = bInclude ? 1 : 0; }
  int ZipFileCount() const { return int(names_.size()) - 1; }
  // The folder that relative names are taken from ("\" is the root).
  QString RootDirectory() const { return rootDirectory_; }
  void SetRootDirectory(const QString& sRootDir) { rootDirectory_ = sRootDir; }
  // On: an existing entry is replaced only by a newer file.
  bool UpdatingZip() const { return updating_ == 1; }
  void SetUpdatingZip(bool bUpdating) { updating_ = bUpdating ? 1 : 0; }

  // A name may stand in the list once (letter case aside).
  void AddFile(const QString& sFileName);
  void RemoveFile(const QString& sFileName);
  // Adds the listed files to the archive (made when missing) under their names without folders; a
  // folder with RecurseFolders adds the files below it. Returns a ZipResult; the archive is written
  // whole or not at all.
  int MakeZipFile();
  QString GetLastMessage() const { return ZipMessage(); }

 private:
  QStringList names_;  // the placeholder first
  int recurse_ = 0, encrypt_ = 0, system_ = 0, updating_ = 0;
  QString zipFileName_;
  QString rootDirectory_ = QStringLiteral("\\");
};

class CGUnzipFiles {
 public:
  // Freshen: only files that exist and are older than their entry.
  bool ExtractNewer() const { return extractNewer_ == 1; }
  void SetExtractNewer(bool bExtractNewer) { extractNewer_ = bExtractNewer ? 1 : 0; }
  bool SpaceToUnderScore() const { return spaceToUnderscore_ == 1; }
  void SetSpaceToUnderScore(bool bConvert) { spaceToUnderscore_ = bConvert ? 1 : 0; }
  // With OverWriteFiles off: ask before an existing file is replaced (else it is kept).
  bool PromptOverwrite() const { return promptOverwrite_ == 1; }
  void SetPromptOverwrite(bool bPrompt) { promptOverwrite_ = bPrompt ? 1 : 0; }
  // 0 every line, 1 fewer, 2 and above nothing of the entries.
  long MessageLevel() const { return messageLevel_; }
  void SetMessageLevel(long iLevel) { messageLevel_ = iLevel; }
  // The entries' bytes go to the message text instead of to files.
  bool WriteToStdOut() const { return writeToStdOut_ == 1; }
  void SetWriteToStdOut(bool bWrite) { writeToStdOut_ = bWrite ? 1 : 0; }
  // Only checks every entry.
  bool TestZip() const { return testZip_ == 1; }
  void SetTestZip(bool bTest) { testZip_ = bTest ? 1 : 0; }
  // Non-zero: only lists the entries.
  long ExtractList() const { return extractList_; }
  void SetExtractList(long zExType) { extractList_ = zExType; }
  // Only new files and files older than their entry.
  bool ExtractOnlyNewer() const { return extractOnlyNewer_ == 1; }
  void SetExtractOnlyNewer(bool bOnlyNewer) { extractOnlyNewer_ = bOnlyNewer ? 1 : 0; }
  bool DisplayComment() const { return displayComment_ == 1; }
  void SetDisplayComment(bool bDisplay) { displayComment_ = bDisplay ? 1 : 0; }
  // Off: every entry lands in the target folder itself.
  bool HonorDirectories() const { return honorDirectories_ == 1; }
  void SetHonorDirectories(bool bHonor) { honorDirectories_ = bHonor ? 1 : 0; }
  bool OverWriteFiles() const { return overwrite_ == 1; }
  void SetOverWriteFiles(bool bOverWrite) { overwrite_ = bOverWrite ? 1 : 0; }
  // Kept and read back; files are extracted byte for byte.
  bool ConvertCRtoCRLF() const { return convertCr_ == 1; }
  void SetConvertCRtoCRLF(bool bConvert) { convertCr_ = bConvert ? 1 : 0; }
  // Lists with the entries' sizes, dates and compression.
  bool Verbose() const { return verbose_ == 1; }
  void SetVerbose(bool bVerbose) { verbose_ = bVerbose ? 1 : 0; }
  // Kept and read back: it governs name lists, which are always empty.
  bool CaseSensitive() const { return caseSensitive_ == 1; }
  void SetCaseSensitive(bool bCaseSensitive) { caseSensitive_ = bCaseSensitive ? 1 : 0; }
  // Kept and read back: file permissions of another system have no meaning here.
  long Privilege() const { return privilege_; }
  void SetPrivilege(long zPriv) { privilege_ = zPriv; }
  QString ZipFileName() const { return zipFileName_; }
  void SetZipFileName(const QString& sZipFileName) { zipFileName_ = sZipFileName; }
  QString ExtractDir() const { return extractDir_; }
  void SetExtractDir(const QString& sExtractDir) { extractDir_ = sExtractDir; }

  // Extracts the archive into the folder (non-empty arguments replace ZipFileName and ExtractDir first).
  // An entry whose name would leave the folder (a ".." part, an absolute name) is refused. Returns an
  // UnzipResult.
  int Unzip(const QString& sZipFileName = {}, const QString& sExtractDir = {});
  QString GetLastMessage() const { return ZipMessage(); }

 private:
  int extractNewer_ = 0, spaceToUnderscore_ = 0, promptOverwrite_ = 0;
  long messageLevel_ = 2;
  int writeToStdOut_ = 0, testZip_ = 0;
  long extractList_ = 0;
  int extractOnlyNewer_ = 0, displayComment_ = 0, honorDirectories_ = 1, overwrite_ = 1, convertCr_ = 0, verbose_ = 0,
      caseSensitive_ = 1;
  long privilege_ = 0;
  QString zipFileName_, extractDir_;
};

// An entry as the archive's directory lists it.
struct ArchiveEntry {
  QString name;
  qint64 size = 0;  // bytes once unpacked
  bool folder = false;
};
// The entries of an archive, read from its directory without unpacking anything; false with the reason
// when the file cannot be read as an archive.
bool ListArchive(const QString& zipFile, QList<ArchiveEntry>* entries, QString* why);
// An entry's name as a path below the folder it is unpacked into ("a/b.db"); empty when it would leave it.
QString EntryPath(const QString& stored);
// Unpacks the entries whose EntryPath is in `only` (every entry when it is null) into `folder` (made when
// missing) without asking or showing anything, so that it may run off the window thread: an encrypted entry,
// a name that would leave the folder, or an entry longer than its listed size fails the whole run. `written`
// counts the bytes unpacked so far. Returns an UnzipResult; `why` says what went wrong.
int UnpackArchive(const QString& zipFile, const QString& folder, std::atomic<qint64>* written, QString* why,
                  const QStringList* only = nullptr);

// The replies of the overwrite question.
enum UnzipReply : int { kReplaceNo = 100, kReplaceYes = 102, kReplaceNone = 104 };
// Asks "Overwrite <name>?" (Yes, No, Cancel).
int UnzipReplace(const QString& name);
// Asks for the password of an encrypted entry; an empty answer declines it for the rest of the run.
// The password goes into `buffer` as single-byte characters of code page 949, cut at the first
// character that takes two bytes and so that the buffer ends with a zero byte; 0 when one was given.
int UnzipPassword(QByteArray& buffer, int bufferSize);
// Appends a piece of printed text to the message (a piece beginning with a line feed becomes CR LF).
void UnzipPrint(const QByteArray& piece);

}  // namespace messaging
