/*
 * Lists the backup archives the backup server holds for gLoginId, downloads one into
 * downBackup.zip in the program folder and, if the user agrees, restores the databases from it.
 * Control runs from Form_Load to Sock_Connect, then a "sendlist:" request on connection, then the
 * list reply parsed into the grid. After the password is confirmed, btnload_Click sends "upload:"
 * and sets RecvMode to "filedown", so later bytes go to Write_Chunk until the listed size is
 * reached, then Restore_Backup and RestoreArchive run. The single-shot timer wait_ guards both the
 * connection and each gap between chunks. closing_ and restoring_ stop error and close events from
 * acting while the window goes or files are swapped.
 */
#include "messaging/frmFTPDOWN.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>

#include "messaging/BackupRestore.h"
#include "messaging/frmConfirmPass.h"
#include "platform/ui/Form.h"
#include "platform/grid/Spread.h"
#include "platform/net/TcpLink.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"

namespace {

// A listed size as a whole number: separators left out, a fraction rounded, anything else 0.
qint64 ListedSize(QString text) {
  // For example "1,234.6" becomes 1234.6 and then 1235, while "12KB" does not parse and gives 0.
  text = text.trimmed().remove(',');
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? qint64(std::llround(v)) : 0;
}

// Names the entries a restore left out; a long list is cut so that the box stays on the screen.
QString SkippedMessage(const QStringList& skipped) {
  // With 13 skipped names, the first 10 are listed and then "외 3개" is added.
  constexpr int kShown = 10;
  QString text = QStringLiteral("백업 파일에서 DB 파일만 바꾸었습니다.\r\n\r\n넣지 않은 파일:");
  for (const QString& name : skipped.mid(0, kShown)) text += "\r\n" + name;
  if (skipped.size() > kShown) text += QStringLiteral("\r\n외 %1개").arg(skipped.size() - kShown);
  return text;
}

}  // namespace

frmFTPDOWN::frmFTPDOWN() : ui::Form("frmFTPDOWN", QStringLiteral("백업된 파일보기")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setFixedSize(ui::Px(4095), ui::Px(4290));
  Label1 = ui::Named(new QLabel(QStringLiteral("서버에 백업된 파일목록 :"), this), "Label1");
  Label1->adjustSize();
  Label1->move(ui::Px(120), ui::Px(180));
  sp = ui::Named(new grid::Spread(this), "sp");
  ui::Place(sp, 120, 480, 3855, 3165);
  sp->SetMaxCols(2);
  sp->SetText(1, 0, QStringLiteral("파일명"));
  sp->SetText(2, 0, QStringLiteral("크기"));
  sp->SetColWidth(1, 2400);
  sp->SetColWidth(2, 1000);
  sp->SetOperationMode(grid::OperationMode::SingleSelect);
  btnload = ui::Named(new QPushButton(QStringLiteral("불러오기"), this), "btnload");
  ui::Place(btnload, 1440, 3780, 1215, 375);
  btnend = ui::Named(new QPushButton(QStringLiteral("종   료"), this), "btnend");
  ui::Place(btnend, 2760, 3780, 1215, 375);
  ProgressBar1 = ui::Named(new QProgressBar(this), "ProgressBar1");
  ui::Place(ProgressBar1, 120, 3840, 3855, 255);
  ProgressBar1->hide();
  txtResult = ui::Named(new QLineEdit(this), "txtResult");
  txtResult->hide();
  wait_.setSingleShot(true);
  connect(&wait_, &QTimer::timeout, this, [this] {
    // During a download a timeout is a failed download. Otherwise it counts as a connection error
    // only when the link is missing or not connected, so a connected link still waiting for its
    // list lets the timer lapse silently.
    if (RecvMode == "filedown")
      DownloadFailed();
    else if (!Winsock1 || !Winsock1->IsConnected())
      Winsock1_Error();
  });
  connect(btnload, &QPushButton::clicked, this, [this] { btnload_Click(); });
  connect(btnend, &QPushButton::clicked, this, [this] { Unload(); });
}

frmFTPDOWN::~frmFTPDOWN() = default;

QString frmFTPDOWN::ArchivePath() { return QDir(sys::ProgramFolder()).filePath("downBackup.zip"); }

void frmFTPDOWN::Form_Load() {
  if (frmMain* m = frmMain::Instance()) move(m->x() + ui::Px(4000), m->y() + ui::Px(2000));
  FileSize = 0;
  RecvSize = 0;
  txtResult->clear();
  // The grid starts empty, so a failed connection leaves btnload_Click reporting that there is
  // nothing to load.
  sp->SetMaxRows(0);
  Sock_Connect();
}

void frmFTPDOWN::Form_Unload(int& cancel) {
  // The files are being replaced: the window goes when that has ended either way.
  if (restoring_) {
    // A nonzero cancel keeps the window open.
    cancel = 1;
    return;
  }
  closing_ = true;
  wait_.stop();
  if (Winsock1) {
    // The callbacks are cleared before Abort, so nothing Abort raises reaches a window that is
    // going away.
    Winsock1->onConnected = nullptr;
    Winsock1->onData = nullptr;
    Winsock1->onError = nullptr;
    Winsock1->Abort();
  }
}

void frmFTPDOWN::Sock_Connect() {
  QString why;
  Winsock1 = net::NewTcpLink(&why);
  if (!Winsock1) {
    ui::MsgBox("오류가 발생했습니다.\r\n오류내용 :" + why, ui::vbQuestion);
    // No timer is started here, so the window stays open with an empty list.
    return;
  }
  Winsock1->onConnected = [this] { Winsock1_Connect(); };
  Winsock1->onData = [this](const QByteArray& bytes) { Winsock1_DataArrival(bytes); };
  Winsock1->onError = [this](const QString&) { Winsock1_Error(); };
  bool ok = false;
  const int port = ServerSetting("백업포트").toInt(&ok);
  // The port setting is used only when it parses as an integer; otherwise the fixed fallback is
  // used.
  Winsock1->ConnectTo(ServerSetting("백업서버").trimmed(), quint16(ok ? port : 586));
  wait_.start(connectTimeoutMs);
}

void frmFTPDOWN::Winsock1_Connect() {
  // RecvMode is emptied so that the next replies are read as list text.
  wait_.stop();
  RecvMode.clear();
  Winsock1->Write(text::ToCp949("sendlist:" + gLoginId));
}

void frmFTPDOWN::Winsock1_Error() {
  // The download is whole by then: the server's going is no concern of the restore.
  if (closing_ || restoring_) return;
  // Set before the message box, so a second error or timeout during it, or the Abort in
  // Form_Unload, returns at once.
  closing_ = true;
  wait_.stop();
  ui::MsgBox("파일서버프로그램이 실행되어있지 않습니다.\r\n\r\n토르빅(" + ServerSetting("고객지원전화") +
                 ")에 문의하여 주십시오.",
             ui::vbQuestion);
  Unload();
}

void frmFTPDOWN::Winsock1_DataArrival(const QByteArray& bytes) {
  if (RecvMode == "filedown") {
    Write_Chunk(bytes);
    return;
  }
  // A list reply may arrive in pieces: the piece that begins it starts the text, those that follow are
  // added to it, and the grid shows the whole of it so far. Anything else (bytes of a broken download)
  // is dropped.
  if (bytes.startsWith("sList"))
    listReply_ = bytes;
  else if (!listReply_.isEmpty())
    listReply_ += bytes;
  else
    return;
  ShowList();
}

void frmFTPDOWN::ShowList() {
  // For "sList:a.zip:1,024:b.zip:2,048" the fields are 5, so the loop runs for i = 1 and 3 and
  // gives two rows. A trailing name without its size waits for the next piece, and the grid is
  // rebuilt whole each time from the accumulated text.
  const QStringList fields = text::FromCp949(listReply_).split(':');
  if (fields.size() < 2 || fields[0] != "sList") return;
  sp->SetMaxRows(0);
  for (int i = 1; i <= fields.size() - 2; i += 2) {
    const int row = sp->MaxRows() + 1;
    sp->SetMaxRows(row);
    sp->SetText(1, row, fields[i]);
    sp->SetText(2, row, fields[i + 1]);
  }
  // A first row is made active so that btnload_Click always finds a row to read.
  if (sp->MaxRows() > 0 && sp->ActiveRow() < 1) sp->SetActiveCell(1, 1);
}

void frmFTPDOWN::btnload_Click() {
  if (sp->MaxRows() < 1) {
    ui::MsgBox("불러올 자료가 없습니다.", ui::vbQuestion);
    return;
  }
  (new frmConfirmPass(this, txtResult))->Show(true);
  if (txtResult->text() != "True") {
    ui::MsgBox("비밀번호가 맞지 않아 다운로드를 할수 없습니다.\r\n\r\n비밀번호를 다시 확인해 주세요.", ui::vbQuestion);
    return;
  }
  const int row = std::max(1, sp->ActiveRow());
  const QString name = sp->GetText(1, row).trimmed();
  // The connection is checked only after the password, so a dropped link is reported as a failed
  // download.
  if (!Winsock1 || !Winsock1->IsConnected()) {
    DownloadFailed();
    return;
  }
  // A download starts on an empty file: what an earlier one left must not stay behind it.
  QFile archive(ArchivePath());
  if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    DownloadFailed();
    return;
  }
  // The file is closed empty; each chunk reopens it and writes at its own offset.
  archive.close();
  // An unreadable size gives 0, and then Write_Chunk keeps the whole first chunk and ends the
  // download after it.
  FileSize = ListedSize(sp->GetText(2, row));
  RecvSize = 0;
  RecvMode = "filedown";
  // Emptying the list text makes any bytes arriving after a failed download be dropped rather than
  // parsed as a list.
  listReply_.clear();
  Winsock1->Write(text::ToCp949("upload:" + gLoginId + ":" + name));
  wait_.start(receiveTimeoutMs);
}

void frmFTPDOWN::ShowButtons(bool show) {
  // The progress bar and the buttons take turns on the same strip at the bottom.
  ProgressBar1->setVisible(!show);
  btnload->setVisible(show);
  btnend->setVisible(show);
}

void frmFTPDOWN::DownloadFailed() {
  wait_.stop();
  ui::MsgBox("다운로드에 실패했습니다.\r\n\r\n잠시후 다시 시도해 보세요.", ui::vbQuestion);
  RecvMode.clear();
  FileSize = 0;
  RecvSize = 0;
  ShowButtons(true);
}

void frmFTPDOWN::Write_Chunk(const QByteArray& bytes) {
  ShowButtons(false);
  // QProgressBar takes an int, so the listed size is capped at the int maximum.
  ProgressBar1->setMaximum(int(std::min<qint64>(FileSize, std::numeric_limits<int>::max())));
  // Bytes past the listed size are no part of the archive.
  const QByteArray part = FileSize > 0 && RecvSize + bytes.size() > FileSize ? bytes.left(int(FileSize - RecvSize)) : bytes;
  QFile archive(ArchivePath());
  // ReadWrite keeps the bytes already written, and the seek to RecvSize places this chunk right
  // after them.
  if (!archive.open(QIODevice::ReadWrite) || !archive.seek(RecvSize) || archive.write(part) != part.size()) {
    DownloadFailed();
    return;
  }
  archive.close();
  RecvSize += part.size();
  ProgressBar1->setValue(int(std::min<qint64>(RecvSize, std::numeric_limits<int>::max())));
  if (RecvSize < FileSize) {
    // The timeout restarts with each chunk, so the limit applies to each gap between chunks, not
    // to the whole download.
    wait_.start(receiveTimeoutMs);
    return;
  }
  wait_.stop();
  RecvMode.clear();
  FileSize = 0;
  // The restore, with its questions, runs before the window unloads.
  Restore_Backup();
  closing_ = true;
  Unload();
}

void frmFTPDOWN::Restore_Backup() {
  ShowButtons(true);
  // Answering No deletes the downloaded archive and keeps the current database.
  if (ui::MsgBox("다운로드가 완료되었습니다.\r\n\r\nDB를 바꾸시겠습니까?", ui::vbYesNo) != ui::vbYes) {
    QFile::remove(ArchivePath());
    return;
  }
  btnload->setEnabled(false);
  btnend->setEnabled(false);
  // While this is set, Form_Unload cancels every close and Winsock1_Error returns at once.
  restoring_ = true;
  QStringList skipped;
  const QString failure = RestoreArchive(&skipped);
  restoring_ = false;
  // A failure message takes precedence; the skipped entries are reported only after a successful
  // restore.
  if (!failure.isEmpty()) ui::MsgBox(failure + "\r\n\r\n지금의 DB는 바뀌지 않았습니다.", ui::vbQuestion);
  else if (!skipped.isEmpty()) ui::MsgBox(SkippedMessage(skipped), ui::vbInformation);
  ui::DoEvents();
  QFile::remove(ArchivePath());
}

QString frmFTPDOWN::RestoreArchive(QStringList* skipped) {
  // The archive is unpacked in the folder of the database file named by the 파일위치 setting.
  const QString database = LocalDataFile("파일위치");
  messaging::StagedRestore restore(ArchivePath(), QFileInfo(database).absolutePath(), database,
                                   {LocalDataFile("우편번호")}, ServerSetting("로컬DB비밀번호"));
  // A planning failure returns before anything is unpacked, and `skipped` is then left unchanged.
  if (QString why = restore.Plan(); !why.isEmpty()) return why;
  *skipped = restore.Skipped();
  // The unpacking runs off the window thread: the window stays live and shows how far it has come.
  const qint64 total = restore.TotalSize();
  // Totals over the int maximum are counted in KiB; for example 3 GiB gives a maximum of
  // 3,145,728.
  const int scale = total > std::numeric_limits<int>::max() ? 1024 : 1;
  // The maximum is at least 1, because a 0 maximum would turn the bar into a busy indicator.
  ProgressBar1->setMaximum(int(std::max<qint64>(total / scale, 1)));
  ProgressBar1->setValue(0);
  ShowButtons(false);
  // The worker thread writes this and the window thread's timer reads it, so it is atomic.
  std::atomic<qint64> written{0};
  QString why;
  {
    QEventLoop loop;
    // The lambda captures `why`, `restore` and `written` by reference; they stay alive because
    // wait() returns before the block ends.
    QThread* worker = QThread::create([&] { why = restore.Unpack(&written); });
    // The connection is made before start(), so a fast finish still quits the loop.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer progress;
    connect(&progress, &QTimer::timeout, this, [&] { ProgressBar1->setValue(int(written.load() / scale)); });
    progress.start(100);
    worker->start();
    ui::NestedLoop nested;
    loop.exec();
    // Waiting makes sure the thread has fully ended before it is deleted and before `why` is read.
    worker->wait();
    delete worker;
  }
  ShowButtons(true);
  if (!why.isEmpty()) return why;
  // Nothing may hold the old files while they move; what fails leaves them where they were, reopened.
  auto takeOut = [](db::ConnectionPtr& c) {
    std::function<db::ConnectionPtr()> reopen;
    if (c) {
      reopen = c->Opener();
      c->Close();
      c.reset();
    }
    return reopen;
  };
  const auto reopenCompany = takeOut(gCompanyDb);
  const auto reopenLocal = takeOut(gLocalDb);
  if (QString failed = restore.SwapIn(); !failed.isEmpty()) {
    try {
      // Only connections that were open before are reopened. A reopen error is added to the
      // message shown to the user.
      if (reopenCompany) gCompanyDb = reopenCompany();
      if (reopenLocal) gLocalDb = reopenLocal();
    } catch (const db::Error& e) {
      failed += "\r\n\r\n" + e.description();
    }
    return failed;
  }
  // On success the saved openers go unused, and the local database is opened afresh on the new
  // files.
  OpenLocalDatabase();
  return {};
}
