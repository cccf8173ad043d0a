#include "platform/net/Ftp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>
#include <QUrl>

#include "platform/net/Curl.h"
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
// whole; what a cut one left under such a name is cleared by the next upload into that folder.
const QLatin1String kPartPrefix("verotan-upload-");

QString PartName(const QString& folder, const char* suffix) {
  return (folder.endsWith('/') ? folder : folder + "/") + kPartPrefix +
         QString::number(QRandomGenerator::global()->generate64(), 16) + QLatin1String(suffix);
}

QString FolderOf(const QString& absolutePath) {
  const int at = absolutePath.lastIndexOf('/');
  return at <= 0 ? QStringLiteral("/") : absolutePath.left(at);
}

struct Upload {
  QFile* file = nullptr;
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
};

}  // namespace

struct cFTP::Op {
  QString name;            // for the error text; empty: no error text is recorded
  QByteArray url;
  bool nobody = false;
  bool listOnly = false;   // the names of a folder
  bool binary = false;     // binary whatever the transfer type (size queries)
  QStringList quote;
  Upload* upload = nullptr;
  QIODevice* download = nullptr;
  int timeout = 0;         // whole seconds for a command; 0 for a transfer (stall limit instead)
  int code = 0;            // the curl result
  qint64 size = -1;        // the size the server told
};

namespace {

size_t KeepResponse(char* data, size_t size, size_t n, void* user) {
  // For FTP the header callback sees each line the server answers.
  auto* last = static_cast<QString*>(user);
  const QString line = text::FromCp949(QByteArray(data, int(size * n))).trimmed();
  if (!line.isEmpty()) *last = line;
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
  lastResponse_.clear();
  c.easy_setopt(h, CURLOPT_URL, op.url.constData());
  c.easy_setopt(h, CURLOPT_USERNAME, user_.constData());
  c.easy_setopt(h, CURLOPT_PASSWORD, password_.constData());
  c.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  c.easy_setopt(h, CURLOPT_NOPROXY, "*");
  c.easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  c.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(connectTimeoutSeconds));
  c.easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(connectTimeoutSeconds, stallTimeoutSeconds)));
  c.easy_setopt(h, CURLOPT_TIMEOUT, long(op.timeout));
  c.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  c.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(stallTimeoutSeconds));
  c.easy_setopt(h, CURLOPT_TRANSFERTEXT, long(ascii_ && !op.binary));
  c.easy_setopt(h, CURLOPT_HEADERFUNCTION, KeepResponse);
  c.easy_setopt(h, CURLOPT_HEADERDATA, &lastResponse_);
  c.easy_setopt(h, CURLOPT_NOBODY, long(op.nobody));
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
  long response = 0;
  c.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response);
  lastResponseCode_ = response;
  curl_off_t length = -1;
  if (rc == CURLE_OK && c.easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) op.size = length;
  // What one call set must not carry into the next.
  c.easy_setopt(h, CURLOPT_QUOTE, static_cast<curl_slist*>(nullptr));
  c.slist_free_all(quote);
  c.easy_setopt(h, CURLOPT_NOBODY, 0L);
  c.easy_setopt(h, CURLOPT_DIRLISTONLY, 0L);
  c.easy_setopt(h, CURLOPT_UPLOAD, 0L);
  c.easy_setopt(h, CURLOPT_READFUNCTION, static_cast<curl_read_callback>(nullptr));
  c.easy_setopt(h, CURLOPT_READDATA, static_cast<void*>(nullptr));
  c.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
  if (rc == CURLE_OK) return true;
  // A refusal by the server is told in the server's own words; anything else by curl's.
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
  if (code == CURLE_OK)
    Fail(name, CURLE_FTP_COULDNT_RETR_FILE, QStringLiteral("파일 크기를 알 수 없습니다."));
  else if (lastResponseCode_ >= 400 && !lastResponse_.isEmpty())
    lastError_ = lastResponse_;
  else
    Fail(name, code, QString::fromUtf8(Api()->easy_strerror(CURLcode(code))));
  return -2;
}

qint64 cFTP::RemoteSize(const QString& absolutePath, int* code) {
  Op op;
  op.url = Url(absolutePath, false);
  op.nobody = true;
  op.binary = true;  // servers tell sizes of binary transfers only
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  const bool ok = Perform(op);
  if (code) *code = op.code;
  if (ok && op.size >= 0) return op.size;
  return op.code == CURLE_REMOTE_FILE_NOT_FOUND ? -1 : -2;
}

bool cFTP::Quietly(const QStringList& commands) {
  Op op;
  op.url = Url(cwd_, true);
  op.nobody = true;
  op.quote = commands;
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  return Perform(op);
}

void cFTP::ClearLeftovers(const QString& folder) {
  // Once a connection: a list of a folder costs a data connection, and one user action may upload many files.
  if (cleared_.contains(folder)) return;
  cleared_ << folder;
  QBuffer listing;
  listing.open(QIODevice::WriteOnly);
  Op op;
  op.url = Url(folder, true);
  op.listOnly = true;
  op.download = &listing;
  op.timeout = connectTimeoutSeconds + stallTimeoutSeconds;
  if (!Perform(op)) return;  // no folder yet, or no listing: the upload itself tells what is wrong
  QStringList gone;
  for (const QByteArray& line : listing.data().split('\n')) {
    // Some servers answer with paths, most with bare names.
    QString name = text::FromCp949(line.trimmed());
    name = name.mid(name.lastIndexOf('/') + 1);
    if (name.startsWith(kPartPrefix)) gone << "DELE " + (folder.endsWith('/') ? folder : folder + "/") + name;
  }
  for (const QString& dele : gone) Quietly({dele});
}

bool cFTP::PutInPlace(const QString& part, const QString& target, qint64 size) {
  const QString name = "FTPUploadFile";
  if (!ascii_) {
    // A text transfer may change line ends on the way; a binary one arrives byte for byte.
    const qint64 there = RemoteSize(part, nullptr);
    if (there >= 0 && there != size)
      return Fail(name, CURLE_PARTIAL_FILE,
                  QStringLiteral("서버에 %1 바이트 중 %2 바이트만 올라갔습니다.").arg(size).arg(there));
  }
  if (Command(name, {"RNFR " + part, "RNTO " + target})) return true;
  // Some servers refuse to rename onto a name that is taken: the old file steps aside under a name of its own
  // and comes back when the new one cannot take its place, so a whole file stands in the folder throughout.
  const QString refused = lastError_;
  const QString aside = PartName(FolderOf(target), ".old");
  if (!Quietly({"RNFR " + target, "RNTO " + aside})) {
    lastError_ = refused;
    return false;
  }
  if (!Command(name, {"RNFR " + part, "RNTO " + target})) {
    Quietly({"RNFR " + aside, "RNTO " + target});
    return false;
  }
  Quietly({"DELE " + aside});
  return true;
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

bool cFTP::FTPUploadFile(QString& sLocal, QString& sRemote) {
  const QString name = "FTPUploadFile";
  sLocal = sLocal.trimmed();
  sRemote = sRemote.trimmed();
  if (sLocal.isEmpty() || sRemote.isEmpty()) return Fail(name, CURLE_URL_MALFORMAT, QStringLiteral("파일 이름이 없습니다."));
  if (!connected_) return NotConnected(name);
  QFile file(sLocal);
  if (!file.open(QIODevice::ReadOnly)) return Fail(name, CURLE_READ_ERROR, file.errorString());
  Upload u;
  u.file = &file;
  u.total = file.size();
  u.owner = this;
  // The file the folder holds under the target's name stays as it is until the new one arrived whole.
  const QString target = Resolve(sRemote);
  ClearLeftovers(FolderOf(target));
  const QString part = PartName(FolderOf(target), ".part");
  // When the server cannot be told to remove the part now, the next upload into the folder looks again.
  const auto dropPart = [&] {
    if (!Quietly({"DELE " + part})) cleared_.removeAll(FolderOf(target));
  };
  Op op;
  op.name = name;
  op.url = Url(part, false);
  op.upload = &u;
  const bool sent = Perform(op);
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
    if (!stopped) {
      u.sent += u.blockSize;
      stopped = TransferState && TransferState() != 0;
      if (!stopped) {
        if (!PutInPlace(part, target, u.total)) {
          dropPart();
          return false;
        }
        if (FileTransferProgress) FileTransferProgress(u.sent, u.sent);
        return true;
      }
    }
  }
  if (stopped)
    Fail(name, CURLE_ABORTED_BY_CALLBACK, QStringLiteral("전송이 취소되었습니다."));
  else if (u.failedRead)
    Fail(name, CURLE_READ_ERROR, QStringLiteral("보낼 파일을 읽을 수 없습니다: ") + file.errorString());
  // What the server took of a cut or cancelled upload goes.
  if (u.began) dropPart();
  return false;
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
