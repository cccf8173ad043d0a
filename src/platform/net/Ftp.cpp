#include "platform/net/Ftp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/net/Curl.h"
#include "platform/net/FtpContentCheck.h"
#include "platform/text/Text.h"

namespace net {

namespace {

const CurlApi* Api() { return Curl(nullptr); }

// Keeps every byte a URL reserves out of the path: the name's code page 949 bytes, unreserved ones as
// they are and the rest as %XX.
QByteArray EncodeSegment(const QString& segment) {
  return text::ToCp949(segment).toPercentEncoding();
}

size_t KeepResponse(char* data, size_t size, size_t n, void* user);

// An upload goes in under a name of this kind in the target's folder and takes the target's name only when
// whole. What a cut one left there is removed by a later upload into that folder once nobody can be writing
// it any more: at once when this program left it, after a day without a write otherwise (another
// workstation's upload may be on its way).
const QLatin1String kPartPrefix("verotan-upload-");
const QLatin1String kPartSuffix(".part");
constexpr qint64 kLeftoverSeconds = 24 * 3600;
// The old file of a name, stepped aside for a moment where the server will not rename onto a taken name.
// Its own name follows the random field, so that a later connection can put it back: it is no leftover.
const QLatin1String kAsidePrefix("verotan-aside-");
constexpr int kRandomDigits = 16;

QString Random() {
  return QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(kRandomDigits, '0');
}

QString InFolder(const QString& folder, const QString& name) {
  return (folder.endsWith('/') ? folder : folder + "/") + name;
}

QString FolderOf(const QString& absolutePath) {
  const int at = absolutePath.lastIndexOf('/');
  return at <= 0 ? QStringLiteral("/") : absolutePath.left(at);
}

QString NameOf(const QString& absolutePath) { return absolutePath.mid(absolutePath.lastIndexOf('/') + 1); }

QString PartName(const QString& folder) { return InFolder(folder, kPartPrefix + Random() + kPartSuffix); }

// Only the program's own names: a user's file that merely looks like one is never removed or renamed. Parts
// of earlier versions carry fewer digits (no leading zeros).
bool IsPart(const QString& name) {
  static const QRegularExpression own(QStringLiteral("^%1[0-9a-f]{1,%2}%3$")
                                          .arg(QRegularExpression::escape(kPartPrefix))
                                          .arg(kRandomDigits)
                                          .arg(QRegularExpression::escape(kPartSuffix)));
  return own.match(name).hasMatch();
}

QString AsideName(const QString& target) {
  return InFolder(FolderOf(target), kAsidePrefix + Random() + '-' + NameOf(target));
}

// The name whose old file `name` holds; empty for any other name.
QString AsideOf(const QString& name) {
  static const QRegularExpression own(
      QStringLiteral("^%1[0-9a-f]{%2}-(.+)$").arg(QRegularExpression::escape(kAsidePrefix)).arg(kRandomDigits));
  const QRegularExpressionMatch m = own.match(name);
  return m.hasMatch() ? m.captured(1) : QString();
}

// A refusal that may pass (4xx: a server whose scanner still holds the new file, say) of a rename or a content
// check is tried this many times in all, with this pause between: a few seconds at most, never a hang.
constexpr int kPassingTries = 5;
constexpr unsigned long kPassingPauseMs = 1000;

// Calls `once` again while it tells `passing`, within those tries; its last result.
template <typename Result, typename Once>
Result WhilePassing(Result passing, Once once) {
  for (int attempt = 1;; ++attempt) {
    const Result result = once();
    if (result != passing || attempt == kPassingTries) return result;
    QThread::msleep(kPassingPauseMs);
  }
}

// The size in one line of MLST facts ("type=file;size=123;modify=...; /path"): -1 when they are of something
// other than a file, -2 when the line holds no such facts.
qint64 FactsSize(const QString& line) {
  const int space = line.indexOf(' ');
  if (space <= 0) return -2;
  qint64 size = -2;
  bool file = true;
  for (const QString& fact : line.left(space).split(';', Qt::SkipEmptyParts)) {
    const int is = fact.indexOf('=');
    if (is <= 0) return -2;
    const QString key = fact.left(is).toLower(), value = fact.mid(is + 1);
    if (key == "type") file = value.compare("file", Qt::CaseInsensitive) == 0;
    if (key == "size") {
      bool ok = false;
      size = value.toLongLong(&ok);
      if (!ok || size < 0) return -2;
    }
  }
  return file ? size : -1;
}

// The size of a file in a line of a LIST answer, in the Unix form ("-rw-r--r-- 1 owner group 123 Jan 01 12:00
// name") or the DOS one ("01-01-24  12:00PM  123 name"), and its name in *name; -1 for a folder or link, -2
// for a line of neither form.
qint64 ListedFile(const QString& line, QString* name) {
  static const QRegularExpression unixForm(
      QStringLiteral(R"(^([-dl])\S*\s+\d+\s+\S+\s+(?:\S+\s+)?(\d+)\s+\S+\s+\d{1,2}\s+[\d:]+\s(.+)$)"));
  static const QRegularExpression dosForm(
      QStringLiteral(R"(^\d{1,2}-\d{1,2}-\d{2,4}\s+\d{1,2}:\d{2}\s*(?:[AP]M)?\s+(<DIR>|\d+)\s+(.+)$)"),
      QRegularExpression::CaseInsensitiveOption);
  if (const auto m = unixForm.match(line); m.hasMatch()) {
    *name = m.captured(3);
    if (m.captured(1) == "l") *name = name->left(name->indexOf(" -> "));
    return m.captured(1) == "-" ? m.captured(2).toLongLong() : -1;
  }
  if (const auto m = dosForm.match(line); m.hasMatch()) {
    *name = m.captured(2);
    return m.captured(1).startsWith('<') ? -1 : m.captured(1).toLongLong();
  }
  return -2;
}

// What the program learnt of servers across its connections: the parts its uploads left that nobody writes
// any more (by host and path) and the logins that may store but not rename (by host, port and login).
struct Learnt {
  std::mutex lock;
  QSet<QString> abandoned;
  QSet<QString> storeOnly;
};

Learnt& Remembered() {
  static Learnt learnt;
  return learnt;
}

struct Upload {
  QIODevice* file = nullptr;
  qint64 total = 0;
  qint64 sent = 0;          // bytes of the blocks taken as written
  qint64 blockLeft = 0;     // bytes of the block being handed over that curl has not taken yet
  qint64 blockSize = 0;     // size of that block
  bool remainderStarted = false;
  bool began = false;       // the server took the file: something of it may be there now
  bool stopped = false;
  bool failedRead = false;
  bool progress = true;
  cFTP* owner = nullptr;
  ContentCheck* check = nullptr;  // fed with every byte handed over
};

}  // namespace

struct cFTP::Op {
  QString name;            // for the error text; empty: no error text is recorded
  QByteArray url;
  bool nobody = false;
  bool listOnly = false;   // the names of a folder
  bool binary = false;     // binary whatever the transfer type (size queries)
  bool filetime = false;   // ask the time the server last wrote the file
  QStringList quote;
  Upload* upload = nullptr;
  QIODevice* download = nullptr;
  int timeout = 0;         // whole seconds for a command; 0 for a transfer (stall limit instead)
  int replyWait = 0;       // seconds to wait for each answer of the server; 0 the usual
  int code = 0;            // the curl result
  qint64 size = -1;        // the size the server told
  qint64 written = -1;     // the time the server last wrote the file (seconds since 1970 UTC), -1 untold
};

namespace {

size_t KeepResponse(char* data, size_t size, size_t n, void* user) {
  // For FTP the header callback sees each line the server answers.
  auto* lines = static_cast<QStringList*>(user);
  const QString line = text::FromCp949(QByteArray(data, int(size * n))).trimmed();
  if (!line.isEmpty()) *lines << line;
  return size * n;
}

size_t ReadBlock(char* buffer, size_t size, size_t n, void* user) {
  auto* u = static_cast<Upload*>(user);
  u->began = true;
  if (u->blockLeft == 0) {
    // The block handed over before is with curl: count it, look at the state, tell the progress.
    if (u->blockSize > 0 && !u->remainderStarted) {
      u->sent += u->blockSize;
      u->blockSize = 0;
      if (u->progress && u->owner->TransferState && u->owner->TransferState() != 0) {
        u->stopped = true;
        return CURL_READFUNC_ABORT;
      }
      if (u->progress && u->owner->FileTransferProgress) u->owner->FileTransferProgress(u->sent, u->total);
    }
    if (u->remainderStarted) return 0;
    const qint64 fullBlocks = u->total / cFTP::kBlockSize;
    if (u->sent / cFTP::kBlockSize < fullBlocks) {
      u->blockSize = u->blockLeft = cFTP::kBlockSize;
    } else {
      // The last, partial block (none when the size is a multiple of the block): the end is told after
      // the transfer.
      u->remainderStarted = true;
      u->blockSize = u->blockLeft = u->total % cFTP::kBlockSize;
      if (u->blockLeft == 0) return 0;
    }
  }
  const qint64 want = std::min<qint64>(qint64(size * n), u->blockLeft);
  const qint64 got = u->file->read(buffer, want);
  if (got <= 0) {
    u->failedRead = true;
    return CURL_READFUNC_ABORT;
  }
  u->blockLeft -= got;
  if (u->check) u->check->Add(buffer, got);
  return size_t(got);
}

size_t WriteDownload(char* data, size_t size, size_t n, void* user) {
  // Without a file (a size query) curl still hands over what it learnt of the file: dropped.
  auto* f = static_cast<QIODevice*>(user);
  if (!f) return size * n;
  const qint64 wrote = f->write(data, qint64(size * n));
  QCoreApplication::processEvents();
  return wrote == qint64(size * n) ? size * n : 0;
}

}  // namespace

cFTP::cFTP() {
  QString why;
  const CurlApi* c = Curl(&why);
  if (c) curl_ = c->easy_init();
  sessionOk_ = curl_ != nullptr;
  if (!sessionOk_) Fail("InternetOpen", CURLE_FAILED_INIT, why.isEmpty() ? QStringLiteral("FTP를 시작할 수 없습니다.") : why);
}

cFTP::~cFTP() {
  if (curl_) Api()->easy_cleanup(curl_);
}

bool cFTP::Fail(const QString& operation, int code, const QString& message) {
  if (!operation.isEmpty()) lastError_ = operation + " error code: " + QString::number(code) + " Message: " + message;
  return false;
}

bool cFTP::NotConnected(const QString& operation) {
  return Fail(operation, CURLE_COULDNT_CONNECT, QStringLiteral("FTP 서버에 연결되어 있지 않습니다."));
}

QString cFTP::Resolve(const QString& name) const {
  if (name.startsWith('/')) return name;
  return (cwd_.endsWith('/') ? cwd_ : cwd_ + "/") + name;
}

QByteArray cFTP::Url(const QString& absolutePath, bool folder) const {
  // "%2F" first: the path is taken from the server's root, not from the login's folder.
  QByteArray url = "ftp://" + QUrl::toAce(host_) + ":" + QByteArray::number(port_) + "/%2F";
  QByteArrayList parts;
  for (const QString& s : absolutePath.split('/', Qt::SkipEmptyParts)) parts << EncodeSegment(s);
  url += parts.join('/');
  if (folder && !url.endsWith('/')) url += '/';
  return url;
}

bool cFTP::Perform(Op& op) {
  const CurlApi& c = *Api();
  CURL* h = curl_;
  replies_.clear();
  refused_ = false;
  c.easy_setopt(h, CURLOPT_URL, op.url.constData());
  c.easy_setopt(h, CURLOPT_USERNAME, user_.constData());
  c.easy_setopt(h, CURLOPT_PASSWORD, password_.constData());
  c.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  c.easy_setopt(h, CURLOPT_NOPROXY, "*");
  c.easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  c.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(connectTimeoutSeconds));
  c.easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                long(op.replyWait > 0 ? op.replyWait : std::max(connectTimeoutSeconds, stallTimeoutSeconds)));
  c.easy_setopt(h, CURLOPT_TIMEOUT, long(op.timeout));
  c.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  c.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(stallTimeoutSeconds));
  c.easy_setopt(h, CURLOPT_TRANSFERTEXT, long(ascii_ && !op.binary));
  c.easy_setopt(h, CURLOPT_HEADERFUNCTION, KeepResponse);
  c.easy_setopt(h, CURLOPT_HEADERDATA, &replies_);
  c.easy_setopt(h, CURLOPT_NOBODY, long(op.nobody));
  c.easy_setopt(h, CURLOPT_FILETIME, long(op.filetime));
  c.easy_setopt(h, CURLOPT_DIRLISTONLY, long(op.listOnly));
  curl_slist* quote = nullptr;
  for (const QString& q : op.quote) quote = c.slist_append(quote, text::ToCp949(q).constData());
  c.easy_setopt(h, CURLOPT_QUOTE, quote);
  if (op.upload) {
    c.easy_setopt(h, CURLOPT_UPLOAD, 1L);
    c.easy_setopt(h, CURLOPT_UPLOAD_BUFFERSIZE, long(kBlockSize));
    c.easy_setopt(h, CURLOPT_READFUNCTION, ReadBlock);
    c.easy_setopt(h, CURLOPT_READDATA, op.upload);
    c.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(op.upload->total));
  }
  c.easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteDownload);
  c.easy_setopt(h, CURLOPT_WRITEDATA, static_cast<void*>(op.download));
  const CURLcode rc = c.easy_perform(h);
  op.code = rc;
  lastResponse_ = replies_.isEmpty() ? QString() : replies_.last();
  long response = 0;
  c.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response);
  lastResponseCode_ = response;
  curl_off_t length = -1;
  if (rc == CURLE_OK && c.easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) op.size = length;
  curl_off_t written = -1;
  if (rc == CURLE_OK && op.filetime && c.easy_getinfo(h, CURLINFO_FILETIME_T, &written) == CURLE_OK) op.written = written;
  // What one call set must not carry into the next.
  c.easy_setopt(h, CURLOPT_QUOTE, static_cast<curl_slist*>(nullptr));
  c.slist_free_all(quote);
  c.easy_setopt(h, CURLOPT_NOBODY, 0L);
  c.easy_setopt(h, CURLOPT_FILETIME, 0L);
  c.easy_setopt(h, CURLOPT_DIRLISTONLY, 0L);
  c.easy_setopt(h, CURLOPT_UPLOAD, 0L);
  c.easy_setopt(h, CURLOPT_READFUNCTION, static_cast<curl_read_callback>(nullptr));
  c.easy_setopt(h, CURLOPT_READDATA, static_cast<void*>(nullptr));
  c.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
  if (rc == CURLE_OK) return true;
  // A refusal by the server is told in the server's own words; anything else by curl's.
  refused_ = response >= 400;
  if (response >= 400 && !lastResponse_.isEmpty()) {
    if (!op.name.isEmpty()) lastError_ = lastResponse_;
    return false;
  }
  return Fail(op.name, rc, QString::fromUtf8(c.easy_strerror(rc)));
}

void cFTP::CloseConnection() {
  if (!connected_) return;
  connected_ = false;
  cleared_.clear();
  features_.clear();
  featuresAsked_ = false;
  // Dropping the handle closes the control connection it kept.
  if (curl_) {
    Api()->easy_cleanup(curl_);
    curl_ = Api()->easy_init();
    sessionOk_ = curl_ != nullptr;
  }
}

bool cFTP::OpenConnection(const QString& sServer, const QString& sPort, const QString& sUser, const QString& sPassword) {
  const QString name = "InternetConnect";
  CloseConnection();
  if (!sessionOk_) return Fail(name, CURLE_FAILED_INIT, QStringLiteral("FTP를 시작할 수 없습니다."));
  bool ok = false;
  const int port = sPort.trimmed().toInt(&ok);
  if (!ok || port < 1 || port > 65535) return Fail(name, CURLE_URL_MALFORMAT, QStringLiteral("포트 번호가 잘못되었습니다."));
  if (sServer.trimmed().isEmpty()) return Fail(name, CURLE_URL_MALFORMAT, QStringLiteral("FTP 서버가 설정되지 않았습니다."));
  host_ = sServer.trimmed();
  port_ = port;
  user_ = text::ToCp949(sUser);
  password_ = text::ToCp949(sPassword);
  Op op;
  op.name = name;
  op.url = Url("/", true);
  op.nobody = true;
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  if (!Perform(op)) return false;
  char* entry = nullptr;
  Api()->easy_getinfo(curl_, CURLINFO_FTP_ENTRY_PATH, &entry);
  cwd_ = entry && *entry == '/' ? text::FromCp949(QByteArray(entry)) : QStringLiteral("/");
  connected_ = true;
  return true;
}

bool cFTP::Command(const QString& operation, const QStringList& commands) {
  if (!connected_) return NotConnected(operation);
  Op op;
  op.name = operation;
  op.url = Url(cwd_, true);
  op.nobody = true;
  op.quote = commands;
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  return Perform(op);
}

bool cFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName) {
  return Command("RenameFTPFile", {"RNFR " + Resolve(sExisting), "RNTO " + Resolve(sNewName)});
}

bool cFTP::CreateFTPDirectory(const QString& sDirectory) {
  return Command("CreateFTPDirectory", {"MKD " + Resolve(sDirectory)});
}

bool cFTP::RemoveFTPDirectory(const QString& sDirectory) {
  return Command("RemoveFTPDirectory", {"RMD " + Resolve(sDirectory)});
}

bool cFTP::DeleteFTPFile(const QString& sRemote) { return Command("DeleteFTPFile", {"DELE " + Resolve(sRemote)}); }

QString cFTP::GetFTPDirectory() {
  if (!connected_) {
    NotConnected("FtpGetCurrentDirectory");
    return {};
  }
  return cwd_;
}

bool cFTP::SetFTPDirectory(const QString& sDir) {
  const QString name = "FtpSetCurrentDirectory";
  if (!connected_) return NotConnected(name);
  const QString target = Resolve(sDir);
  Op op;
  op.name = name;
  op.url = Url(target, true);
  op.nobody = true;
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  if (!Perform(op)) return false;
  cwd_ = target.size() > 1 && target.endsWith('/') ? target.chopped(1) : target;
  return true;
}

qint64 cFTP::GetFTPFileSize(const QString& sRemote) {
  const QString name = "FtpFindFirstFile";
  if (!connected_) {
    NotConnected(name);
    return -2;
  }
  int code = CURLE_OK;
  const qint64 size = RemoteSize(Resolve(sRemote), &code);
  if (size >= -1) return size;
  Untold(name, code);
  return -2;
}

qint64 cFTP::RemoteSize(const QString& absolutePath, int* code, qint64* written) {
  Op op;
  op.url = Url(absolutePath, false);
  op.nobody = true;
  op.binary = true;  // servers tell sizes of binary transfers only
  op.filetime = written != nullptr;
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  const bool ok = Perform(op);
  if (code) *code = op.code;
  if (written) *written = op.written;
  if (ok && op.size >= 0) return op.size;
  // curl takes a 550 to SIZE for "no such file", but servers that refuse SIZE answer it too (vsftpd's
  // cmds_denied): only the folder's facts or listing tell that a file is not there.
  if (!ok && !(refused_ && op.code == CURLE_REMOTE_FILE_NOT_FOUND)) return -2;
  // A server that does not answer SIZE still tells the size in its listing.
  int listed = CURLE_OK;
  const qint64 size = ListedSize(absolutePath, &listed);
  if (code) *code = listed;
  return size;
}

bool cFTP::Quietly(const QStringList& commands) {
  Op op;
  op.url = Url(cwd_, true);
  op.nobody = true;
  op.quote = commands;
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  return Perform(op);
}

QString cFTP::Login() const { return Server() + ':' + text::FromCp949(user_); }

QString cFTP::Server() const { return host_ + ':' + QString::number(port_); }

QString cFTP::OnHost(const QString& absolutePath) const { return host_ + absolutePath; }

QStringList cFTP::Tidy(const QString& folder) {
  // Once a connection: a list of a folder costs a data connection, and one user action may upload many files.
  if (cleared_.contains(folder)) return {};
  cleared_ << folder;
  QBuffer listing;
  listing.open(QIODevice::WriteOnly);
  Op op;
  op.url = Url(folder, true);
  op.listOnly = true;
  op.download = &listing;
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  if (!Perform(op)) return {};  // no folder yet, or no listing: the upload itself tells what is wrong
  QStringList names;
  for (const QByteArray& line : listing.data().split('\n')) {
    // Some servers answer with paths, most with bare names.
    const QString name = NameOf(text::FromCp949(line.trimmed()));
    if (!name.isEmpty()) names << name;
  }
  QSet<QString> present(names.begin(), names.end());
  QStringList others;
  for (const QString& name : names) {
    const QString path = InFolder(folder, name);
    const QString own = AsideOf(name);
    if (!own.isEmpty()) {
      // An old file that stepped aside and whose upload never came back for it: it takes its name again,
      // unless a whole file stands there by now (only a whole upload takes a name).
      if (!present.contains(own)) {
        if (Quietly({"RNFR " + path, "RNTO " + InFolder(folder, own)})) present << own;
      } else if (RemoteSize(InFolder(folder, own), nullptr) >= 0) {
        Quietly({"DELE " + path});
      }
    } else if (IsPart(name)) {
      bool ours = false;
      {
        std::lock_guard guard(Remembered().lock);
        ours = Remembered().abandoned.contains(OnHost(path));
      }
      if (!ours) {
        others << path;
      } else if (Quietly({"DELE " + path})) {
        std::lock_guard guard(Remembered().lock);
        Remembered().abandoned.remove(OnHost(path));
      }
    }
  }
  return others;
}

void cFTP::ClearOldParts(const QStringList& parts, qint64 serverNow) {
  if (serverNow < 0) return;  // a server that tells no times keeps them all
  for (const QString& path : parts) {
    qint64 written = -1;
    if (RemoteSize(path, nullptr, &written) >= 0 && written >= 0 && written <= serverNow - kLeftoverSeconds)
      Quietly({"DELE " + path});
  }
}

void cFTP::Drop(const QString& part) {
  if (Quietly({"DELE " + part})) return;
  const qint64 there = refused_ ? RemoteSize(part, nullptr) : -2;
  if (there == -1) return;
  {
    std::lock_guard guard(Remembered().lock);
    Remembered().abandoned << OnHost(part);
  }
  cleared_.removeAll(FolderOf(part));
  // A server that will not remove it now may still take an empty file in its place.
  if (there > 0) {
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    Upload u;
    u.file = &nothing;
    u.owner = this;
    u.progress = false;
    Op op;
    op.url = Url(part, false);
    op.upload = &u;
    Perform(op);
  }
}

bool cFTP::Untold(const QString& operation, int code) {
  if (code == CURLE_OK) return Fail(operation, CURLE_FTP_COULDNT_RETR_FILE, QStringLiteral("파일 크기를 알 수 없습니다."));
  if (lastResponseCode_ >= 400 && !lastResponse_.isEmpty()) {
    if (!operation.isEmpty()) lastError_ = lastResponse_;
    return false;
  }
  return Fail(operation, code, QString::fromUtf8(Api()->easy_strerror(CURLcode(code))));
}

qint64 cFTP::ListedSize(const QString& absolutePath, int* code) {
  // MLST tells the facts of the one name on the control connection.
  Op mlst;
  mlst.url = Url(cwd_, true);
  mlst.nobody = true;
  mlst.quote = {"MLST " + absolutePath};
  mlst.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  if (Perform(mlst)) {
    for (const QString& line : replies_)
      if (const qint64 size = FactsSize(line); size >= -1) return size;
  } else if (!refused_) {
    *code = mlst.code;
    return -2;
  }
  // No MLST (refused, or a 550 that may mean "not allowed" as well as "no such file"), or no size in its
  // facts: the folder's listing.
  QBuffer listing;
  listing.open(QIODevice::WriteOnly);
  Op list;
  list.url = Url(FolderOf(absolutePath), true);
  list.download = &listing;
  list.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  if (!Perform(list)) {
    *code = list.code;
    return -2;
  }
  bool read = false;  // whether any line of the listing could be read at all
  for (const QByteArray& line : listing.data().split('\n')) {
    QString name;
    const qint64 size = ListedFile(text::FromCp949(line).trimmed(), &name);
    if (size == -2) continue;
    read = true;
    if (name == NameOf(absolutePath)) return size;
  }
  *code = CURLE_OK;
  return read || listing.data().trimmed().isEmpty() ? -1 : -2;
}

cFTP::Told cFTP::Arrival(const QString& remote, qint64 size, qint64* written) {
  const QString name = "FTPUploadFile";
  int code = CURLE_OK;
  const qint64 there = RemoteSize(remote, &code, written);
  if (there == -1) {
    Fail(name, CURLE_REMOTE_FILE_NOT_FOUND, QStringLiteral("올린 파일이 서버에 없습니다."));
    return Told::Missing;
  }
  if (there < 0) {
    Untold(name, code);
    return Told::Untold;
  }
  // A text transfer may change line ends on the way; a binary one arrives byte for byte.
  if (ascii_ || there == size) return Told::Whole;
  if (there < size)
    Fail(name, CURLE_PARTIAL_FILE, QStringLiteral("서버에 %1 바이트 중 %2 바이트만 올라갔습니다.").arg(size).arg(there));
  else
    Fail(name, CURLE_UPLOAD_FAILED,
         QStringLiteral("서버에 있는 파일은 %1 바이트로, 올린 %2 바이트와 다릅니다.").arg(there).arg(size));
  return Told::Differs;
}

const QStringList& cFTP::Features() {
  if (featuresAsked_) return features_;
  featuresAsked_ = true;
  // "211-Features:", one feature a line, "211 End"; a server without FEAT refuses it.
  if (!Quietly({"FEAT"})) return features_;
  bool listing = false;
  for (const QString& line : replies_) {
    if (line.startsWith("211-")) {
      listing = true;
    } else if (line.startsWith("211 ")) {
      break;
    } else if (listing) {
      features_ << line;
    }
  }
  return features_;
}

CheckReply cFTP::Ask(const QStringList& commands, int waitSeconds) {
  CheckReply reply;
  // A refusal that may pass (the server still busy with the new file) is no answer yet: asked again.
  reply.kind = WhilePassing(CheckReply::Kind::Passing, [&] {
    Op op;
    op.url = Url(cwd_, true);
    op.nobody = true;
    op.quote = commands;
    op.timeout = connectTimeoutSeconds + stallTimeoutSeconds + waitSeconds;
    op.replyWait = waitSeconds;
    const bool answered = Perform(op);
    reply.lines = replies_;
    reply.code = op.code;
    if (answered) return CheckReply::Kind::Answered;
    if (refused_) {
      reply.said = lastResponse_;
      return Passing() ? CheckReply::Kind::Passing : CheckReply::Kind::Refused;
    }
    reply.said = QString::fromUtf8(Api()->easy_strerror(CURLcode(op.code)));
    // curl ends the control connection when the wait passes: an answer that comes later goes with it and is
    // never read as the reply to a later command, which logs in again.
    return op.code == CURLE_OPERATION_TIMEDOUT ? CheckReply::Kind::Silent : CheckReply::Kind::Lost;
  });
  return reply;
}

bool cFTP::LeftIncomplete() {
  if (!lastError_.isEmpty() && !lastError_.endsWith('.')) lastError_ += '.';
  lastError_ += QStringLiteral(" 서버의 파일은 이제 온전하지 않으며, 다음 업로드에서 파일 전체를 다시 보냅니다.");
  return false;
}

bool cFTP::Passing() const { return lastResponseCode_ >= 400 && lastResponseCode_ < 500; }

cFTP::Placing cFTP::PutInPlace(const QString& part, const QString& target, qint64 size, qint64* serverNow) {
  // The time the server wrote the part is its clock now, whatever the workstation's says.
  if (!Arrived(part, size, serverNow)) return Placing::Failed;
  const Placing placed = WhilePassing(Placing::Busy, [&] { return Rename(part, target); });
  // A refusal that stayed is told in the server's own words.
  return placed == Placing::Busy ? Placing::Failed : placed;
}

cFTP::Placing cFTP::Rename(const QString& part, const QString& target) {
  const QString name = "FTPUploadFile";
  if (Command(name, {"RNFR " + part, "RNTO " + target})) return Placing::Placed;
  if (!refused_) return Placing::Failed;
  if (Passing()) return Placing::Busy;
  const bool sourceTaken = std::any_of(replies_.begin(), replies_.end(), [](const QString& r) { return r.startsWith("350"); });
  if (!sourceTaken) {
    // The server refuses for good to take up the file this upload has just written: this login may not rename.
    return RemoteSize(part, nullptr) >= 0 ? Placing::CannotRename : Placing::Failed;
  }
  // Some servers refuse to rename onto a name that is taken: the old file steps aside and comes back when the
  // new one cannot take its place, so a whole file stands under the name but for a moment. Where the
  // connection is lost in that moment, the next connection into the folder puts it back (Tidy).
  const QString refused = lastError_;
  const QString aside = AsideName(target);
  if (!Command(name, {"RNFR " + target, "RNTO " + aside})) {
    if (!refused_) return Placing::Failed;  // a lost connection tells itself
    // Otherwise the first refusal tells why the file could not take its name.
    const bool busy = Passing();
    lastError_ = refused;
    return busy ? Placing::Busy : Placing::Failed;
  }
  if (!Command(name, {"RNFR " + part, "RNTO " + target})) {
    const bool busy = refused_ && Passing();
    Quietly({"RNFR " + aside, "RNTO " + target});
    return busy ? Placing::Busy : Placing::Failed;
  }
  Quietly({"DELE " + aside});
  return Placing::Placed;
}

void cFTP::SetTransferASCII() {
  ascii_ = true;
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

void cFTP::SetTransferBinary() {
  ascii_ = false;
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

void cFTP::SetModeActive() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

void cFTP::SetModePassive() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

bool cFTP::Send(QIODevice& file, const QString& remote, bool* began, ContentCheck* check) {
  const QString name = "FTPUploadFile";
  Upload u;
  u.file = &file;
  u.total = file.size();
  u.owner = this;
  u.check = check;
  Op op;
  op.name = name;
  op.url = Url(remote, false);
  op.upload = &u;
  const bool sent = Perform(op);
  *began = u.began;
  bool stopped = u.stopped;
  if (sent && !u.stopped && !u.failedRead) {
    // curl stops asking once it has the whole file: a last full block is counted and told here, then the
    // remainder (0 bytes when the size is a multiple of the block) ends the upload.
    if (!u.remainderStarted && u.blockSize > 0) {
      u.sent += u.blockSize;
      u.blockSize = 0;
      stopped = TransferState && TransferState() != 0;
      if (!stopped && FileTransferProgress) FileTransferProgress(u.sent, u.total);
    }
    if (!stopped) stopped = TransferState && TransferState() != 0;
    if (!stopped) return true;
  }
  if (stopped)
    Fail(name, CURLE_ABORTED_BY_CALLBACK, QStringLiteral("전송이 취소되었습니다."));
  else if (u.failedRead)
    Fail(name, CURLE_READ_ERROR, QStringLiteral("보낼 파일을 읽을 수 없습니다: ") + file.errorString());
  return false;
}

bool cFTP::SendOntoName(QIODevice& file, const QString& target) {
  // No rename here: the bytes go straight onto the name, as a plain FTP upload does. What a failed one wrote
  // there stays: by now the name may hold another workstation's whole upload, which is not this one's to
  // remove. Two such uploads onto one name at once can leave a file of the same size that is neither: only
  // a content check of the server's can see it.
  bool began = false;
  if (!file.seek(0)) return Fail("FTPUploadFile", CURLE_READ_ERROR, file.errorString());
  std::optional<ContentCheck> check;
  if (!ascii_ && ContentCheck::Asked(Server())) check.emplace(Server(), Features());
  ContentCheck* checking = check && check->Offered() ? &*check : nullptr;
  if (!Send(file, target, &began, checking)) return began ? LeftIncomplete() : false;
  Told told = Arrival(target, file.size());
  if (told == Told::Whole && checking) {
    const ContentCheck::Result content =
        checking->Judge(target, file.size(), [this](const QStringList& commands, int waitSeconds) {
          return Ask(commands, waitSeconds);
        });
    if (content.verdict == ContentCheck::Result::Verdict::Differs) {
      Fail("FTPUploadFile", CURLE_UPLOAD_FAILED, content.why);
      told = Told::Differs;
    } else if (content.verdict == ContentCheck::Result::Verdict::Untold) {
      Fail("FTPUploadFile", content.code, content.why);
      told = Told::Untold;
    }
  }
  if (told == Told::Differs) return LeftIncomplete();
  if (told != Told::Whole) return false;
  if (FileTransferProgress) FileTransferProgress(file.size(), file.size());
  return true;
}

bool cFTP::SendThroughPart(QIODevice& file, const QString& target) {
  // The file the folder holds under the target's name stays as it is until the new one arrived whole.
  const QStringList others = Tidy(FolderOf(target));
  const QString part = PartName(FolderOf(target));
  bool began = false;
  if (!Send(file, part, &began)) {
    // What the server took of a cut or cancelled upload goes.
    if (began) Drop(part);
    return false;
  }
  qint64 serverNow = -1;
  switch (PutInPlace(part, target, file.size(), &serverNow)) {
    case Placing::Placed:
      ClearOldParts(others, serverNow);
      if (FileTransferProgress) FileTransferProgress(file.size(), file.size());
      return true;
    case Placing::CannotRename:
      break;
    default:
      Drop(part);
      return false;
  }
  // A login that may store but not rename (some outside services give such accounts): this upload and every
  // later one to that server go straight onto the name, the only way such a server takes a file.
  {
    std::lock_guard guard(Remembered().lock);
    Remembered().storeOnly << Login();
  }
  Drop(part);
  return SendOntoName(file, target);
}

bool cFTP::FTPUploadFile(QString& sLocal, QString& sRemote) {
  const QString name = "FTPUploadFile";
  sLocal = sLocal.trimmed();
  sRemote = sRemote.trimmed();
  if (sLocal.isEmpty() || sRemote.isEmpty()) return Fail(name, CURLE_URL_MALFORMAT, QStringLiteral("파일 이름이 없습니다."));
  if (!connected_) return NotConnected(name);
  QFile file(sLocal);
  if (!file.open(QIODevice::ReadOnly)) return Fail(name, CURLE_READ_ERROR, file.errorString());
  const QString target = Resolve(sRemote);
  bool storeOnly = false;
  {
    std::lock_guard guard(Remembered().lock);
    storeOnly = Remembered().storeOnly.contains(Login());
  }
  if (!(storeOnly ? SendOntoName(file, target) : SendThroughPart(file, target))) return false;
  // A file that arrived whole leaves no failure told, neither an earlier one nor a passing one of its own.
  lastError_.clear();
  return true;
}

bool cFTP::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote) {
  const QString name = "SimpleFtpPutFile";
  if (!connected_) return NotConnected(name);
  QFile file(sLocal);
  if (!file.open(QIODevice::ReadOnly)) return Fail(name, CURLE_READ_ERROR, file.errorString());
  Upload u;
  u.file = &file;
  u.total = file.size();
  u.owner = this;
  u.progress = false;
  Op op;
  op.name = name;
  op.url = Url(Resolve(sRemote), false);
  op.upload = &u;
  return Perform(op) && !u.failedRead;
}

bool cFTP::FTPDownloadFile(const QString& sLocal, const QString& sRemote) {
  const QString name = "FTPDownloadFile";
  if (sLocal.isEmpty() || sRemote.isEmpty()) return Fail(name, CURLE_URL_MALFORMAT, QStringLiteral("파일 이름이 없습니다."));
  if (!connected_) return NotConnected(name);
  const qint64 size = GetFTPFileSize(sRemote);
  if (size == -1) return Fail(name, CURLE_REMOTE_FILE_NOT_FOUND, QStringLiteral("서버에 그 파일이 없습니다: ") + sRemote);
  if (size < 0) return false;  // the size query told why
  QCoreApplication::processEvents();
  // Written beside the local file and put in its place only when whole: a failed download leaves the
  // file that was there as it was.
  QSaveFile file(sLocal);
  if (!file.open(QIODevice::WriteOnly)) return Fail(name, CURLE_WRITE_ERROR, file.errorString());
  Op op;
  op.name = name;
  op.url = Url(Resolve(sRemote), false);
  op.download = &file;
  bool ok = Perform(op);
  if (ok && !file.commit()) ok = Fail(name, CURLE_WRITE_ERROR, file.errorString());
  QCoreApplication::processEvents();
  return ok;
}

bool cFTP::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote) {
  const QString name = "SimpleFtpGetFile";
  if (!connected_) return NotConnected(name);
  QFile file(sLocal);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Fail(name, CURLE_WRITE_ERROR, file.errorString());
  Op op;
  op.name = name;
  op.url = Url(Resolve(sRemote), false);
  op.download = &file;
  return Perform(op);
}

}  // namespace net
