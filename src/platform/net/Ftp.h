#pragma once
// The program's FTP client over libcurl: one login to one server, passive always, FTPS when the server
// offers it. An upload moves the file in blocks of 40960 bytes and raises FileTransferProgress after each
// one; the uploader's transfer state is read after every block, so a cancel stops after the next block.
// Remote names travel in code page 949, as the service's servers expect.
#include <QString>
#include <QStringList>
#include <functional>

typedef void CURL;
class QIODevice;

namespace net {

class ContentCheck;
struct CheckReply;

class cFTP {
 public:
  // The bytes of one upload block: how often progress is told and how soon a cancel takes effect.
  static constexpr qint64 kBlockSize = 40960;

  cFTP();
  ~cFTP();
  cFTP(const cFTP&) = delete;
  cFTP& operator=(const cFTP&) = delete;

  // The text of the last failed call: "<operation> error code: <n> Message: <text>", or the server's own
  // last answer alone when the server refused. Empty until a call fails, and again after a whole upload.
  QString GetLastErrorMessage() const { return lastError_; }

  void CloseConnection();
  bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
  bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
  bool CreateFTPDirectory(const QString& sDirectory);
  bool RemoveFTPDirectory(const QString& sDirectory);
  bool DeleteFTPFile(const QString& sRemote);
  // Logs in (closing an open connection first); the port is a decimal text.
  bool OpenConnection(const QString& sServer, const QString& sPort, const QString& sUser, const QString& sPassword);
  // Block upload with progress events; both names come back trimmed. The bytes go under a passing name in
  // the target's folder, which takes the target's name only once the whole file is there: a file the server
  // had under that name stays as it was until then. Where the login may store but not rename (the server
  // refuses it for good), the bytes go straight onto the name instead, and a failed upload leaves there what
  // it wrote (its text then says so). True only when the server tells the name with the bytes sent, and,
  // for a straight upload on a server that offers a content check (HASH, XSHA256, XSHA1, XMD5, XCRC), with
  // their digest. False, with the reason in GetLastErrorMessage, when a name is empty, the remote file cannot
  // be made, a block fails, the file did not arrive whole, the rename or the content check stayed refused for
  // the moment, or the transfer state turned non-zero. A content check left unanswered judges as none.
  bool FTPUploadFile(QString& sLocal, QString& sRemote);
  // Downloads a file whose size the server tells; the local file is replaced by what arrived once it
  // arrived whole, and left as it was otherwise (the reason in GetLastErrorMessage).
  bool FTPDownloadFile(const QString& sLocal, const QString& sRemote);
  bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
  // The current remote folder; empty without a connection.
  QString GetFTPDirectory();
  bool SetFTPDirectory(const QString& sDir);
  // The remote file's size; -1 when there is no such file, -2 when the server could not be asked.
  qint64 GetFTPFileSize(const QString& sRemote);
  void SetTransferASCII();
  void SetTransferBinary();
  // Every connection is passive; these only handle pending window events, as the callers expect.
  void SetModeActive();
  void SetModePassive();

  bool IsConnected() const { return connected_; }

  // Raised after each upload block with the bytes sent so far and the file's size.
  std::function<void(qint64 lCurrentBytes, qint64 lTotalBytes)> FileTransferProgress;
  // The uploader's transfer state (0 running); anything else stops the upload after the current block.
  std::function<int()> TransferState;

  // Seconds a connection may take, and a transfer may stall, before it is given up.
  int connectTimeoutSeconds = 15;
  int stallTimeoutSeconds = 60;

 private:
  struct Op;
  bool Perform(Op& op);
  bool Fail(const QString& operation, int code, const QString& message);
  bool NotConnected(const QString& operation);
  QString Resolve(const QString& name) const;
  QByteArray Url(const QString& absolutePath, bool folder) const;
  bool Command(const QString& operation, const QStringList& commands);
  // Commands whose failure is told to nobody.
  bool Quietly(const QStringList& commands);
  // By SIZE, or by the listing where the server does not answer SIZE. -1 when there is no such file, -2 when
  // the server did not tell (the curl result in *code); with `written`, also the time the server last wrote
  // it (seconds since 1970, -1 untold).
  qint64 RemoteSize(const QString& absolutePath, int* code, qint64* written = nullptr);
  // host:port, host:port:login, and a path on this host: how what was learnt of a server is kept across
  // connections.
  QString Server() const;
  QString Login() const;
  QString OnHost(const QString& absolutePath) const;
  // The first look into `folder` on this connection: old files that stepped aside go back, parts this
  // program left go; the parts of others are returned, to be judged by their age once the server's time is
  // known.
  QStringList Tidy(const QString& folder);
  // Removes those of `parts` that the server last wrote a day or more before `serverNow`.
  void ClearOldParts(const QStringList& parts, qint64 serverNow);
  // Removes an upload's own part, or remembers it for a later connection and empties it.
  void Drop(const QString& part);
  // Sends the file from where it stands with the progress events, all but the last one; *began when the
  // server took any of it. `check`, when given, takes in every byte sent.
  bool Send(QIODevice& file, const QString& remote, bool* began, ContentCheck* check = nullptr);
  // The whole upload straight onto the target's name, from the file's first byte.
  bool SendOntoName(QIODevice& file, const QString& target);
  // The upload through a part that takes the target's name when whole, or straight onto it where the login
  // turns out to be one that may not rename.
  bool SendThroughPart(QIODevice& file, const QString& target);
  // Whether the server tells `remote` with `size` bytes (any size for a text transfer): Whole, Missing (no
  // such file), Differs (another size) or Untold (the server could not say); the reason in the error text
  // when not whole. With `written`, the time the server last wrote it.
  enum class Told { Whole, Missing, Differs, Untold };
  Told Arrival(const QString& remote, qint64 size, qint64* written = nullptr);
  bool Arrived(const QString& remote, qint64 size, qint64* written = nullptr) {
    return Arrival(remote, size, written) == Told::Whole;
  }
  // What the server's FEAT offers, asked once a connection.
  const QStringList& Features();
  // Sends `commands` of a content check and waits at most `waitSeconds` for each answer.
  CheckReply Ask(const QStringList& commands, int waitSeconds);
  // Adds to the error text of a failed straight upload what it left on the server; false.
  bool LeftIncomplete();
  // The size of a file from the folder's listing (MLST, else LIST): -1 when the server lists no such file, -2
  // when it tells no size (the curl result in *code).
  qint64 ListedSize(const QString& absolutePath, int* code);
  // Records why the size of a file could not be learnt (`code` the curl result); false.
  bool Untold(const QString& operation, int code);
  // The last refusal may pass (4xx), as opposed to one that holds (5xx).
  bool Passing() const;
  enum class Placing { Placed, Failed, CannotRename, Busy };
  // Gives the uploaded `part` the target's name once it holds `size` bytes, trying again a few times while
  // the server's refusal may pass; *serverNow the server's time.
  Placing PutInPlace(const QString& part, const QString& target, qint64 size, qint64* serverNow);
  // One try of that; Busy when the server's refusal may pass.
  Placing Rename(const QString& part, const QString& target);

  CURL* curl_ = nullptr;
  bool sessionOk_ = false;
  bool connected_ = false;
  bool ascii_ = true;
  QString host_;
  int port_ = 21;
  QByteArray user_, password_;
  QString cwd_ = "/";
  QStringList cleared_;  // folders this connection has tidied (Tidy)
  QStringList features_;
  bool featuresAsked_ = false;
  QString lastError_;
  QString lastResponse_;
  QStringList replies_;  // every line the server answered in the last call
  bool refused_ = false;  // the last call failed on a refusal of the server, not on the connection
  long lastResponseCode_ = 0;
};

}  // namespace net
