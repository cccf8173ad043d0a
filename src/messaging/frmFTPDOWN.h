#pragma once
// "백업된 파일보기": the backup archives the service's backup server keeps for the signed-in account, one
// downloaded over the server's TCP link once the password is confirmed again, and on request restored: the
// archive is unpacked beside the local database file, checked, swapped in whole and the company database
// reopened on it.
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <memory>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
namespace grid {
class Spread;
}
namespace net {
class TcpLink;
}

class frmFTPDOWN : public ui::Form {
 public:
  frmFTPDOWN();
  ~frmFTPDOWN() override;

  QLabel* Label1 = nullptr;
  grid::Spread* sp = nullptr;
  QPushButton* btnload = nullptr;
  QPushButton* btnend = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLineEdit* txtResult = nullptr;  // hidden: the password popup's verdict

  qint64 FileSize = 0;
  qint64 RecvSize = 0;
  QString RecvMode;

  // Connects to the backup server ([서버] 백업서버, 백업포트).
  void Sock_Connect();
  // "불러오기": the password again, then the download of the active row's archive.
  void btnload_Click();
  // The downloaded archive (downBackup.zip in the program folder).
  static QString ArchivePath();

  // Milliseconds to wait for the connection, and for the next bytes of a download.
  int connectTimeoutMs = 15000;
  int receiveTimeoutMs = 60000;

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  void Winsock1_Connect();
  void Winsock1_DataArrival(const QByteArray& bytes);
  void Winsock1_Error();
  void Write_Chunk(const QByteArray& bytes);
  void Restore_Backup();
  // Unpacks, checks and swaps in the archive's databases; empty when the company database is the restored
  // one, else what to tell the user (the old files then stand as they were). `skipped` gets the archive's
  // other entries, which stay out.
  QString RestoreArchive(QStringList* skipped);
  void ShowList();
  void DownloadFailed();
  void ShowButtons(bool show);

  std::unique_ptr<net::TcpLink> Winsock1;
  QTimer wait_;
  QByteArray listReply_;
  bool closing_ = false;
  bool restoring_ = false;
};
