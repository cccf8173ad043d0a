#pragma once
// The program's FTP client over libcurl: one login to one server, passive always, FTPS when the server
// offers it. An upload moves the file in blocks of 40960 bytes and raises FileTransferProgress after each
// one; the uploader's transfer state is read after every block, so a cancel stops after the next block.
// Remote names travel in code page 949, as the service's servers expect.
#include <QString>
#include <QStringList>
#include <functional>

typedef void CURL;

namespace net {

class cFTP {
 public:
  // The bytes of one upload block: how often progress is told and how soon a cancel takes effect.
  static constexpr qint64 kBlockSize = 40960;

  cFTP();
  ~cFTP();
  cFTP(const cFTP&) = delete;
  cFTP& operator=(const cFTP&) = delete;

  // The text of the last failed call: "<operation> error code: <n> Message: <text>", or the server's own
  // last answer alone when the server refused. Empty until a call fails.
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
  // had under that name stays as it was until then. False, with the reason in GetLastErrorMessage, when a
  // name is empty, the remote file cannot be made, a block fails, the file did not arrive whole, or the
  // transfer state turned non-zero.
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
  // -1 when there is no such file, -2 when the server did not tell (the curl result in *code).
  qint64 RemoteSize(const QString& absolutePath, int* code);
  // Removes what cut uploads left in `folder`.
  void ClearLeftovers(const QString& folder);
  // Gives the uploaded `part` the target's name once it holds `size` bytes.
  bool PutInPlace(const QString& part, const QString& target, qint64 size);

  CURL* curl_ = nullptr;
  bool sessionOk_ = false;
  bool connected_ = false;
  bool ascii_ = true;
  QString host_;
  int port_ = 21;
  QByteArray user_, password_;
  QString cwd_ = "/";
  QStringList cleared_;  // folders whose leftovers this connection has cleared
  QString lastError_;
  QString lastResponse_;
  long lastResponseCode_ = 0;
};

}  // namespace net
