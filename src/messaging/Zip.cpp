/*
 * Builds, lists, tests and extracts zip archives through libzip, which LoadZip opens with dlopen
 * on first use and binds into a table of function pointers that every path goes through.
 * CGZipFiles collects file names and writes them into one archive in a single libzip session,
 * dropping all changes on any failure. CGUnzipFiles::Unzip walks the archive's entries under its
 * option flags, asking through dialogs about overwrites and passwords. ListArchive and
 * UnpackArchive read archives without any dialog and stop at the first problem. All runs report
 * into the one shared ZipMessage text.
 */
#include "messaging/Zip.h"

#include <dlfcn.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <functional>
#include <limits>
#include <mutex>

#include "platform/ui/Form.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"

namespace messaging {

namespace {

// libzip, loaded the first time an archive is made or read: linked in, it would bring its crypto library
// into every start of the program.
struct ZipApi {
  // Each member has the type of the libzip function of the same name and is filled by LoadZip from
  // the library by symbol name.
  decltype(&::zip_open) open;
  decltype(&::zip_close) close;
  decltype(&::zip_discard) discard;
  decltype(&::zip_get_num_entries) get_num_entries;
  decltype(&::zip_get_name) get_name;
  decltype(&::zip_stat_index) stat_index;
  decltype(&::zip_fopen_index) fopen_index;
  decltype(&::zip_fopen_index_encrypted) fopen_index_encrypted;
  decltype(&::zip_fread) fread;
  decltype(&::zip_fclose) fclose;
  decltype(&::zip_file_add) file_add;
  decltype(&::zip_source_file) source_file;
  decltype(&::zip_source_free) source_free;
  decltype(&::zip_name_locate) name_locate;
  decltype(&::zip_strerror) strerror;
  decltype(&::zip_file_strerror) file_strerror;
  decltype(&::zip_error_init_with_code) error_init_with_code;
  decltype(&::zip_error_strerror) error_strerror;
  decltype(&::zip_error_fini) error_fini;
  decltype(&::zip_file_set_mtime) file_set_mtime;
  decltype(&::zip_get_archive_comment) get_archive_comment;
};

// Loads the library once per process; a failed load is final, and every later call returns null
// with the same reason in `error`.
const ZipApi* LoadZip(QString* error) {
  static std::once_flag once;
  static ZipApi* api = nullptr;
  static QString why;
  // call_once lets concurrent first callers, such as UnpackArchive run off the window thread,
  // share one load.
  std::call_once(once, [] {
    void* lib = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      why = QStringLiteral("압축 라이브러리(libzip)를 불러올 수 없습니다: ") + QString::fromLocal8Bit(dlerror());
      return;
    }
    auto* a = new ZipApi;
    bool ok = true;
    // Every symbol is still looked up after one is missing; `ok` stays false from the first miss
    // on, and any missing function makes the whole table unusable.
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      ok = ok && fn;
    };
    bind(a->open, "zip_open");
    bind(a->close, "zip_close");
    bind(a->discard, "zip_discard");
    bind(a->get_num_entries, "zip_get_num_entries");
    bind(a->get_name, "zip_get_name");
    bind(a->stat_index, "zip_stat_index");
    bind(a->fopen_index, "zip_fopen_index");
    bind(a->fopen_index_encrypted, "zip_fopen_index_encrypted");
    bind(a->fread, "zip_fread");
    bind(a->fclose, "zip_fclose");
    bind(a->file_add, "zip_file_add");
    bind(a->source_file, "zip_source_file");
    bind(a->source_free, "zip_source_free");
    bind(a->name_locate, "zip_name_locate");
    bind(a->strerror, "zip_strerror");
    bind(a->file_strerror, "zip_file_strerror");
    bind(a->error_init_with_code, "zip_error_init_with_code");
    bind(a->error_strerror, "zip_error_strerror");
    bind(a->error_fini, "zip_error_fini");
    bind(a->file_set_mtime, "zip_file_set_mtime");
    bind(a->get_archive_comment, "zip_get_archive_comment");
    if (!ok) {
      delete a;
      why = QStringLiteral("압축 라이브러리(libzip)에 필요한 함수가 없습니다.");
      return;
    }
    api = a;
  });
  // `why` is empty after a successful load, so `error` is written only when there is no table.
  if (!api && error) *error = why;
  return api;
}

// Turns a code returned by zip_open into libzip's text through a temporary zip_error_t, which must
// be finalized after use.
QString OpenError(const ZipApi& z, int code) {
  zip_error_t e;
  z.error_init_with_code(&e, code);
  const QString text = QString::fromUtf8(z.error_strerror(&e));
  z.error_fini(&e);
  return text;
}

// Names written by this program are UTF-8 (and flagged so); an older archive's unflagged names are taken
// as code page 949, as the Korean systems wrote them.
QString EntryName(const ZipApi& z, zip_t* za, zip_uint64_t i) {
  // ZIP_FL_ENC_RAW gives the stored bytes undecoded; a name that decodes as UTF-8 without
  // replacement characters is taken as UTF-8 even without the flag.
  const char* raw = z.get_name(za, i, ZIP_FL_ENC_RAW);
  if (!raw) return {};
  const QByteArray bytes(raw);
  const QString utf8 = QString::fromUtf8(bytes);
  // A replacement character in the decoded text marks invalid UTF-8, e.g. a code page 949 name,
  // which is then decoded as code page 949.
  if (!utf8.contains(QChar::ReplacementCharacter)) return utf8;
  return text::FromCp949(bytes);
}

// A relative name that stays inside its folder, or empty when it would leave it.
QString SafeRelativeName(QString name) {
  name.replace('\\', '/');
  // Refuses "/etc/x" and drive names such as "C:x"; after the replacement above "\\x" is refused
  // as well.
  if (name.startsWith('/') || (name.size() > 1 && name[1] == ':')) return {};
  // Any ".." part is refused, e.g. "a/../b" and "..\\x"; parts such as "..." or "a..b" are kept.
  // An empty name comes back empty and is refused like the others.
  for (const QString& part : name.split('/'))
    if (part == "..") return {};
  return name;
}

// Canonical paths resolve links and come out empty for paths that do not exist, so both folders
// must exist when this is called; callers create them first.
bool Inside(const QString& path, const QString& folder) {
  const QString f = QFileInfo(folder).canonicalFilePath();
  const QString p = QFileInfo(path).canonicalFilePath();
  // The "/" after the folder keeps "/tmp/ab" from counting as inside "/tmp/a".
  return !f.isEmpty() && !p.isEmpty() && (p == f || p.startsWith(f + '/'));
}

// Set when the password question is answered empty; Unzip clears it at the start of each run, so
// one refusal stops all further questions for that run.
bool gPasswordDeclined = false;

// An archive opened for reading, discarded when it goes.
struct Reading {
  // zip_open is tried only for an existing regular file, so `err` stays 0 for a missing path and
  // the message then has no libzip text.
  Reading(const ZipApi* api, const QString& path) : z(api) {
    int err = 0;
    if (QFileInfo(path).isFile()) za = z->open(path.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!za) error = "unzip: cannot find or open " + path + (err ? ": " + OpenError(*z, err) : QString());
  }
  ~Reading() {
    // discard rather than close: the archive is read-only and nothing needs to be written back.
    if (za) z->discard(za);
  }
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;
  const ZipApi* z;
  zip_t* za = nullptr;
  QString error;
};

struct EntryRead {
  bool readOk = true;  // false: the entry is damaged (`error` says how)
  bool taken = true;   // false: `take` refused a piece (a write failed)
  QString error;
};

// Reads an open entry to its end, piece by piece, and closes it. An entry longer than the size the
// directory lists is damaged: an archive that lies about its sizes must not fill the disk.
EntryRead ReadEntry(const ZipApi& z, zip_file_t* f, const zip_stat_t& st,
                    const std::function<bool(const char*, qint64)>& take) {
  // The closing fclose at the end means the caller hands over `f` and must not close it again.
  EntryRead r;
  QByteArray chunk(65536, Qt::Uninitialized);
  zip_uint64_t total = 0;
  for (;;) {
    const zip_int64_t got = z.fread(f, chunk.data(), zip_uint64_t(chunk.size()));
    if (got < 0) {
      r.readOk = false;
      r.error = QString::fromUtf8(z.file_strerror(f));
      break;
    }
    if (got == 0) break;
    total += zip_uint64_t(got);
    // The size check runs before the piece is handed on, so the piece that passes the listed size
    // never reaches `take`. Without a listed size there is no limit.
    if ((st.valid & ZIP_STAT_SIZE) && total > st.size) {
      r.readOk = false;
      r.error = QStringLiteral("the entry is longer than its listed size");
      break;
    }
    if (!take(chunk.constData(), got)) {
      r.taken = false;
      break;
    }
  }
  z.fclose(f);
  return r;
}

QDateTime EntryTime(const zip_stat_t& st) {
  // An entry without a stored time gets the epoch, so the newer-file tests treat it as older than
  // any existing file.
  return QDateTime::fromSecsSinceEpoch((st.valid & ZIP_STAT_MTIME) ? st.mtime : 0);
}

void KeepEntryTime(const QString& file, const QDateTime& time) {
  QFile done(file);
  // The file is opened only to set its time; a failure leaves the time of writing in place and is
  // not reported.
  if (done.open(QIODevice::ReadWrite)) done.setFileTime(time, QFileDevice::FileModificationTime);
}

bool IsEncrypted(const zip_stat_t& st) {
  // An entry counts as encrypted only when the stat lists an encryption method other than none.
  return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

}  // namespace

// what() returns the description; the number and source stay with the error for the caller.
ZipError::ZipError(long number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), source_(source), description_(description) {}

QString& ZipMessage() {
  // One text for the whole process, shared by both classes and the free functions; MakeZipFile and
  // Unzip clear it at their start.
  static QString message;
  return message;
}

void UnzipPrint(const QByteArray& piece) {
  // The piece is cut at its first zero byte. A piece beginning with a line feed adds only CR LF,
  // and the rest of that piece is not appended.
  const int end = piece.indexOf('\0');
  QByteArray bytes = end < 0 ? piece : piece.left(end);
  ZipMessage() += bytes.startsWith('\n') ? QStringLiteral("\r\n") : QString::fromLatin1(bytes);
}

namespace {

void Print(const QString& line) {
  ZipMessage() += line;
  // ui::DoEvents is called after each appended line during a run.
  ui::DoEvents();
}

}  // namespace

// ---- the writer ----

CGZipFiles::CGZipFiles() : names_{QStringLiteral("querty")} {}

void CGZipFiles::AddFile(const QString& sFileName) {
  // The placeholder at index 0 takes part in the comparison too; empty entries are never counted
  // as a match.
  for (const QString& n : names_)
    if (n.compare(sFileName, Qt::CaseInsensitive) == 0 && !n.isEmpty())
      throw ZipError(-2147219503L, "CGZip::AddFile", "File is already in Zip List");
  names_ << sFileName;
}

void CGZipFiles::RemoveFile(const QString& sFileName) {
  // Only the first case-insensitive match is removed; with none the error is thrown.
  for (int i = 0; i < names_.size(); ++i) {
    if (names_[i].compare(sFileName, Qt::CaseInsensitive) == 0 && !names_[i].isEmpty()) {
      names_.removeAt(i);
      return;
    }
  }
  throw ZipError(-2147219502L, "CGZip::RemoveFile", "File is not in Zip List");
}

int CGZipFiles::MakeZipFile() {
  // The placeholder names no file: it never goes into an archive.
  const QStringList listed = names_.mid(1);
  // More than 100 names throws before anything is opened or the message is cleared.
  if (listed.size() > 100) throw ZipError(9, "CGZipFiles::MakeZipFile", "Subscript out of range");
  ZipMessage().clear();
  QString why;
  const ZipApi* z = LoadZip(&why);
  if (!z) {
    ZipMessage() = why;
    return kZipNoLibrary;
  }
  // Relative names are taken from the root folder.
  QString root = rootDirectory_;
  root.replace('\\', '/');
  // The default root "\\" becomes "/" through the replacement above; an empty root is taken as "/"
  // as well.
  if (root.isEmpty()) root = "/";
  struct Item {
    QString path, name;
  };
  QList<Item> items;
  QSet<QString> taken;
  // Entries take the bare file name, so "a/x.txt" and "b/x.txt" collide; the check is
  // case-sensitive and happens before the archive is opened, so a collision writes nothing.
  auto add = [&](const QString& path) {
    const QString name = QFileInfo(path).fileName();  // folders are left out of the names
    if (taken.contains(name)) return false;
    taken.insert(name);
    items << Item{path, name};
    return true;
  };
  for (QString n : listed) {
    n.replace('\\', '/');
    const QString path = QDir::isAbsolutePath(n) ? n : QDir(root).filePath(n);
    const QFileInfo info(path);
    // A missing name ends the run with kZipOpen before the archive is touched.
    if (!info.exists()) {
      Print("zip warning: name not matched: " + n + "\r\n");
      return kZipOpen;
    }
    if (info.isDir()) {
      // Without RecurseFolders a folder is skipped without any message.
      if (!RecurseFolders()) continue;
      QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      QStringList files;
      while (it.hasNext()) files << it.next();
      // Sorting fixes the order in which files are added, and so which of two files with the same
      // name is reported as the repeat.
      files.sort();
      for (const QString& f : files)
        if (!add(f)) {
          Print("zip error: Invalid command arguments (cannot repeat names in zip file)\r\n");
          return kZipParams;
        }
      continue;
    }
    if (!add(path)) {
      Print("zip error: Invalid command arguments (cannot repeat names in zip file)\r\n");
      return kZipParams;
    }
  }
  if (items.isEmpty()) {
    Print("zip error: Nothing to do!\r\n");
    return kZipNothingToDo;
  }
  int err = 0;
  // ZIP_CREATE opens an existing archive for changing and makes a new one otherwise; nothing
  // reaches the disk before close.
  zip_t* za = z->open(zipFileName_.toLocal8Bit().constData(), ZIP_CREATE, &err);
  if (!za) {
    Print("zip error: " + OpenError(*z, err) + "\r\n");
    // A file that is not a zip archive or is damaged gives kZipFormat; any other open failure
    // gives kZipWrite.
    return err == ZIP_ER_NOZIP || err == ZIP_ER_INCONS ? kZipFormat : kZipWrite;
  }
  for (const Item& item : items) {
    const QByteArray name = item.name.toUtf8();
    const QFileInfo info(item.path);
    const zip_int64_t existing = z->name_locate(za, name.constData(), ZIP_FL_ENC_UTF_8);
    // Example: a file changed at second 1001 rounds to 1000; an entry stamped 1000 is then kept
    // and the file is not added again.
    if (UpdatingZip() && existing >= 0) {
      zip_stat_t st;
      // An entry's time has two-second steps: the file's is taken the same way.
      if (z->stat_index(za, zip_uint64_t(existing), 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME) &&
          info.lastModified().toSecsSinceEpoch() / 2 * 2 <= st.mtime)
        continue;
    }
    // Start 0 and length -1 take the whole file.
    zip_source_t* src = z->source_file(za, item.path.toLocal8Bit().constData(), 0, -1);
    const zip_int64_t index =
        src ? z->file_add(za, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // libzip hands the source back to the caller when zip_file_add fails, so it is freed here.
      if (src) z->source_free(src);
      Print("zip error: " + QString::fromUtf8(z->strerror(za)) + "\r\n");
      // Discarding drops every entry added so far, leaving any earlier archive as it was.
      z->discard(za);
      return kZipOpen;
    }
    // The result of setting the time is not checked; the entry keeps libzip's time if it fails.
    z->file_set_mtime(za, zip_uint64_t(index), time_t(info.lastModified().toSecsSinceEpoch()), 0);
    Print((existing >= 0 ? "updating: " : "  adding: ") + item.name + "\r\n");
  }
  // All writing happens in close; when it fails the archive is discarded, so no half-written
  // archive is kept.
  if (z->close(za) != 0) {
    Print("zip error: " + QString::fromUtf8(z->strerror(za)) + "\r\n");
    z->discard(za);
    return kZipWrite;
  }
  return kZipOk;
}

// ---- the reader ----

int UnzipReplace(const QString& name) {
  const int answer = ui::MsgBox("Overwrite " + name + "?", ui::vbYesNoCancel | ui::vbExclamation,
                                QStringLiteral("VBUnZip32 - File Already Exists!"));
  if (answer == ui::vbYes) return kReplaceYes;
  if (answer == ui::vbNo) return kReplaceNo;
  // Cancel and any other answer give kReplaceNone, which Unzip treats as "keep this and every
  // later existing file".
  return kReplaceNone;
}

int UnzipPassword(QByteArray& buffer, int bufferSize) {
  // A refusal earlier in the run answers at once, without showing the question again.
  if (gPasswordDeclined) return 1;
  const QString answer = ui::InputBox(QStringLiteral("Please Enter The Password!"), ui::AppTitle());
  if (answer.isEmpty()) {
    gPasswordDeclined = true;
    return 1;
  }
  // The buffer is zero-filled, so whatever is copied stays terminated; at least one byte is always
  // allocated.
  buffer = QByteArray(std::max(bufferSize, 1), '\0');
  int at = 0;
  for (const QChar c : answer) {
    const QByteArray b = text::ToCp949(QString(c));
    // Copying stops one byte short of bufferSize: with 80, at most 79 characters go in and the
    // last byte stays zero.
    if (b.size() != 1 || at >= bufferSize - 1) break;  // a two-byte character ends the password there
    buffer[at++] = b[0];
  }
  return 0;
}

int CGUnzipFiles::Unzip(const QString& sZipFileName, const QString& sExtractDir) {
  const char* source = "CGUnZipFiles::Unzip";
  if (!sZipFileName.isEmpty()) zipFileName_ = sZipFileName;
  if (!sExtractDir.isEmpty()) extractDir_ = sExtractDir;
  // These three options are kept as long but must fit a 16-bit short; e.g. a level of 40000 throws
  // error 6 before any work is done.
  for (long v : {privilege_, extractList_, messageLevel_})
    if (v < std::numeric_limits<short>::min() || v > std::numeric_limits<short>::max())
      throw ZipError(6, source, "Overflow");
  ZipMessage().clear();
  gPasswordDeclined = false;
  QString why;
  const ZipApi* z = LoadZip(&why);
  if (!z) throw ZipError(53, source, why);
  // quiet (level 2 and above) drops both the "testing ... OK" and "inflating" lines; brief (level
  // 1) drops only "inflating".
  const bool quiet = messageLevel_ >= 2, brief = messageLevel_ == 1;
  const Reading archive(z, zipFileName_);
  zip_t* za = archive.za;
  if (!za) {
    Print(archive.error + "\r\n");
    return kUnzipNoZip;
  }
  const zip_int64_t count = z->get_num_entries(za, 0);
  // The archive comment is added before the empty check, so an empty archive still shows it.
  if (displayComment_) {
    int length = 0;
    if (const char* comment = z->get_archive_comment(za, &length, ZIP_FL_ENC_GUESS))
      ZipMessage() += QString::fromUtf8(comment, length) + "\r\n";
  }
  if (count <= 0) {
    Print("zipfile is empty\r\n");
    return kUnzipNoFiles;
  }
  // A non-zero ExtractList only lists the entries, in the verbose form with sizes, compressed
  // sizes and dates when Verbose is on, and returns without touching the disk.
  if (extractList_ != 0) {
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t st;
      if (z->stat_index(za, zip_uint64_t(i), 0, &st) != 0) continue;
      const QString name = EntryName(*z, za, zip_uint64_t(i));
      if (verbose_)
        ZipMessage() += QString("%1  %2  %3  %4\r\n")
                            .arg(st.size, 10)
                            .arg(st.comp_size, 10)
                            .arg(QDateTime::fromSecsSinceEpoch(st.mtime).toString("yyyy-MM-dd HH:mm"))
                            .arg(name);
      else
        ZipMessage() += name + "\r\n";
    }
    return kUnzipOk;
  }
  // Testing and writing to the message need no folder, so none is created for them.
  const QString folder = extractDir_.isEmpty() ? QDir::currentPath() : QString(extractDir_).replace('\\', '/');
  if (!testZip_ && !writeToStdOut_ && !QDir().mkpath(folder)) {
    Print("checkdir: cannot create extraction directory: " + folder + "\r\n");
    return kUnzipDisk;
  }
  int result = kUnzipOk;
  int extracted = 0, lackedPassword = 0;
  bool replaceNone = false;
  QByteArray password;
  // The run's result is the highest code seen; e.g. a refused name (1) and then a write failure
  // (50) end as 50.
  auto worse = [&result](int r) { result = std::max(result, r); };
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (z->stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
      worse(kUnzipError);
      continue;
    }
    const QString stored = EntryName(*z, za, zip_uint64_t(i));
    // The stored name is used in messages and the overwrite question; the checked name builds the
    // target path.
    QString name = SafeRelativeName(stored);
    if (name.isEmpty()) {
      Print("skipping: " + stored + "  (the name leaves the folder)\r\n");
      worse(kUnzipWarning);
      continue;
    }
    if (spaceToUnderscore_) name.replace(' ', '_');
    const bool isFolder = name.endsWith('/');
    // With HonorDirectories off, folder entries are skipped and "a/b/c.txt" lands as "c.txt"
    // directly in the folder.
    if (!honorDirectories_) {
      if (isFolder) continue;
      name = QFileInfo(name).fileName();
    }
    const QString target = QDir(folder).filePath(name);
    const QDateTime entryTime = EntryTime(st);
    if (isFolder) {
      if (!testZip_ && !writeToStdOut_) QDir().mkpath(target);
      continue;
    }
    if (!testZip_ && !writeToStdOut_) {
      const QFileInfo existing(target);
      // ExtractOnlyNewer skips an existing file that is as new as the entry or newer; a missing
      // file is extracted.
      if (extractOnlyNewer_ && existing.exists() && existing.lastModified() >= entryTime) continue;
      // ExtractNewer also skips files that do not exist yet, so only existing, older files are
      // replaced.
      if (extractNewer_ && (!existing.exists() || existing.lastModified() >= entryTime)) continue;
      if (existing.exists() && !overwrite_) {
        if (!promptOverwrite_ || replaceNone) continue;
        const int reply = UnzipReplace(stored);
        // After Cancel, `replaceNone` keeps every later existing file without asking again.
        if (reply == kReplaceNone) replaceNone = true;
        if (reply != kReplaceYes) continue;
      }
      // The folder is made, and what it resolves to (links included) must still be inside the target.
      const QString parent = QFileInfo(target).absolutePath();
      // The check comes after mkpath because Inside needs the folder to exist; a link inside the
      // archive's folders that points elsewhere is caught here.
      if (!QDir().mkpath(parent) || !Inside(parent, folder)) {
        Print("skipping: " + stored + "  (the name leaves the folder)\r\n");
        worse(kUnzipWarning);
        continue;
      }
    }
    zip_file_t* f = nullptr;
    if (IsEncrypted(st)) {
      // The password that worked last is tried first; only when there is none or it fails is the
      // user asked, once per entry.
      if (password.isEmpty() || !(f = z->fopen_index_encrypted(za, zip_uint64_t(i), 0, password.constData()))) {
        QByteArray asked;
        if (UnzipPassword(asked, 80) == 0) {
          // The zero padding ends the string at the password's end.
          password = QByteArray(asked.constData());
          f = z->fopen_index_encrypted(za, zip_uint64_t(i), 0, password.constData());
        }
      }
      // Entries without a working password are counted instead of raising the result at once; the
      // total decides the result after the loop.
      if (!f) {
        Print("skipping: " + stored + "  incorrect password\r\n");
        ++lackedPassword;
        continue;
      }
    } else {
      f = z->fopen_index(za, zip_uint64_t(i), 0);
    }
    if (!f) {
      Print("error: " + stored + ": " + QString::fromUtf8(z->strerror(za)) + "\r\n");
      worse(kUnzipError);
      continue;
    }
    // QSaveFile writes to a temporary file, and commit replaces the target, so a failed entry
    // leaves any existing file untouched.
    QSaveFile out(target);
    const bool writing = !testZip_ && !writeToStdOut_;
    if (writing && !out.open(QIODevice::WriteOnly)) {
      z->fclose(f);
      Print("error: cannot create " + target + "\r\n");
      worse(kUnzipDisk);
      continue;
    }
    const EntryRead read = ReadEntry(*z, f, st, [&](const char* data, qint64 n) {
      if (writing) return out.write(data, n) == n;
      // With WriteToStdOut the raw bytes are added to the message as Latin-1 text, one byte per
      // character.
      if (writeToStdOut_) ZipMessage() += QString::fromLatin1(data, int(n));
      return true;
    });
    if (!read.readOk) {
      if (writing) out.cancelWriting();
      Print(QString(testZip_ ? "    testing: " : "  error: ") + stored + "  " + read.error + "\r\n");
      worse(kUnzipError);
      continue;
    }
    // A tested entry is counted as extracted, which matters for the password result below.
    if (testZip_) {
      if (!quiet) Print("    testing: " + stored + "   OK\r\n");
      ++extracted;
      continue;
    }
    if (writing) {
      if (!read.taken || !out.commit()) {
        Print("error: cannot write " + target + "\r\n");
        worse(kUnzipDisk);
        continue;
      }
      KeepEntryTime(target, entryTime);
      if (!quiet && !brief) Print("  inflating: " + target + "\r\n");
    }
    ++extracted;
  }
  // Entries skipped for want of a password give kUnzipBadPassword only when nothing else was
  // extracted or tested; otherwise only a warning.
  if (lackedPassword > 0) worse(extracted == 0 ? kUnzipBadPassword : kUnzipWarning);
  return result;
}

// `entries` must not be null. The result is true exactly when no reason was recorded; a stat
// failure stops the listing, and the entries read before it stay appended.
bool ListArchive(const QString& zipFile, QList<ArchiveEntry>* entries, QString* why) {
  QString error;
  const ZipApi* z = LoadZip(&error);
  if (z) {
    const Reading archive(z, zipFile);
    error = archive.error;
    if (archive.za) {
      const zip_int64_t count = z->get_num_entries(archive.za, 0);
      for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (z->stat_index(archive.za, zip_uint64_t(i), 0, &st) != 0) {
          error = QString::fromUtf8(z->strerror(archive.za));
          break;
        }
        ArchiveEntry e;
        e.name = EntryName(*z, archive.za, zip_uint64_t(i));
        // Both separators mark a folder here, since names written on other systems may use "\\".
        e.folder = e.name.endsWith('/') || e.name.endsWith('\\');
        if (st.valid & ZIP_STAT_SIZE)
          e.size = qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(std::numeric_limits<qint64>::max())));
        entries->append(e);
      }
    }
  }
  if (why) *why = error;
  return error.isEmpty();
}

QString EntryPath(const QString& stored) {
  const QString name = SafeRelativeName(stored);
  // cleanPath gives one form for matching, e.g. "a/./b.db" becomes "a/b.db" and "a/" becomes "a".
  return name.isEmpty() ? QString() : QDir::cleanPath(name);
}

int UnpackArchive(const QString& zipFile, const QString& folder, std::atomic<qint64>* written, QString* why,
                  const QStringList* only) {
  // Every failure returns at once through this helper; files unpacked before the failing entry
  // stay on disk.
  auto fail = [why](int result, const QString& text) {
    if (why) *why = text;
    return result;
  };
  QString error;
  const ZipApi* z = LoadZip(&error);
  if (!z) return fail(kUnzipNoZip, error);
  const Reading archive(z, zipFile);
  zip_t* za = archive.za;
  if (!za) return fail(kUnzipNoZip, archive.error);
  const zip_int64_t count = z->get_num_entries(za, 0);
  if (count <= 0) return fail(kUnzipNoFiles, QStringLiteral("zipfile is empty"));
  if (!QDir().mkpath(folder)) return fail(kUnzipDisk, "checkdir: cannot create extraction directory: " + folder);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (z->stat_index(za, zip_uint64_t(i), 0, &st) != 0)
      return fail(kUnzipError, "error: " + QString::fromUtf8(z->strerror(za)));
    const QString stored = EntryName(*z, za, zip_uint64_t(i));
    const QString name = SafeRelativeName(stored);
    // With a filter, folders and refused names are passed over instead of failing the run; the
    // name is compared in the same cleaned form EntryPath gives.
    if (only && (name.isEmpty() || name.endsWith('/') || !only->contains(QDir::cleanPath(name)))) continue;
    const QString target = QDir(folder).filePath(name);
    // A folder entry's own path is created; a file's parent folder is created before the file is
    // written.
    const QString parent = name.endsWith('/') ? target : QFileInfo(target).absolutePath();
    // The folder is made, and what it resolves to (links included) must still be inside the target.
    if (name.isEmpty() || !QDir().mkpath(parent) || !Inside(parent, folder))
      return fail(kUnzipError, "error: " + stored + "  (the name leaves the folder)");
    if (name.endsWith('/')) continue;
    // There is no password question here: any encrypted entry ends the run.
    if (IsEncrypted(st)) return fail(kUnzipBadPassword, "error: " + stored + "  (encrypted)");
    zip_file_t* f = z->fopen_index(za, zip_uint64_t(i), 0);
    if (!f) return fail(kUnzipError, "error: " + stored + ": " + QString::fromUtf8(z->strerror(za)));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
      z->fclose(f);
      return fail(kUnzipDisk, "error: cannot create " + target + ": " + out.errorString());
    }
    const EntryRead read = ReadEntry(*z, f, st, [&](const char* data, qint64 n) {
      if (out.write(data, n) != n) return false;
      // Bytes are counted only after they were written; the atomic counter lets another thread
      // read the progress.
      if (written) *written += n;
      return true;
    });
    if (!read.readOk) {
      out.cancelWriting();
      return fail(kUnzipError, "error: " + stored + "  " + read.error);
    }
    // A refused piece or a failed commit both come out as kUnzipDisk with QSaveFile's error text.
    if (!read.taken || !out.commit()) return fail(kUnzipDisk, "error: cannot write " + target + ": " + out.errorString());
    KeepEntryTime(target, EntryTime(st));
  }
  return kUnzipOk;
}

}  // namespace messaging
