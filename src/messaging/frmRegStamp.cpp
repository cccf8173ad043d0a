/*
 * Lets the signed-in login view, upload and clear the stamp picture recorded for it. While open,
 * the window disables the main window, holds its own connection gStampDb to the central catalog
 * and re-raises itself every 100 ms. Form_Unload stops the timer, releases the connection and
 * re-enables the main window. load_IMG reads the member row's stored name, downloads stamp.<ext>
 * from the stamp web server into the program folder, and shows it centred or draws "NO Image". An
 * upload goes by FTP into a folder named for the login, records the new name and reloads the
 * preview, and deleting clears the name and reloads.
 */
#include "messaging/frmRegStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/ui/Form.h"
#include "platform/net/Ftp.h"
#include "platform/net/Http.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MyText.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/frmProg.h"

namespace {

QFrame* Panel(QWidget* parent, const QString& name, int left, int top, int width, int height) {
  auto* p = ui::Named(new QFrame(parent), name);
  p->setFrameShape(QFrame::Panel);
  p->setFrameShadow(QFrame::Raised);
  ui::Place(p, left, top, width, height);
  return p;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    int height) {
  auto* b = ui::Named(new QPushButton(text, parent), name);
  ui::Place(b, left, top, width, height);
  return b;
}

// The extension of a file name: what follows its last dot, in its own letter case.
QString Extension(const QString& name) {
  // "a.b.jpg" gives "jpg". A name with no dot gives an empty string, so the stored name becomes
  // "stamp.".
  const int dot = name.lastIndexOf('.');
  return dot < 0 ? QString() : name.mid(dot + 1);
}

const char kInstructions[] =
    "도장이미지 파일을 하드디스크에서 선택해서 올려주세요.\r\n\r\n"
    "이미지파일은 반드시 JPG나 GIF로 올려주세요.\r\n"
    "사이즈는 70 × 70 사이즈만 허용됩니다.\r\n\r\n"
    "이미지파일의 배경은 반드시 하얀색으로 하셔야 합니다.\r\n"
    "(투명 GIF 라면 더욱 좋습니다.)\r\n\r\n"
    "등록된 도장이미지가 없다면 미리보기에 내용이 나오지 않습니다.\r\n"
    "미리보기에 도장이미지가 나온다면 정상등록된 것입니다.\r\n";

}  // namespace

frmRegStamp::frmRegStamp() : ui::Form("frmRegStamp", QStringLiteral("도장이미지 등록")) {
  setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  backPanel = Panel(this, "backPanel", 0, 0, 10605, 4575);
  Panel(backPanel, "SSPanel4", 120, 120, 2775, 495);
  sBack = Panel(backPanel, "sBack", 120, 600, 2775, 2535);
  sImage = ui::Named(new QLabel(sBack), "sImage");
  sImage->setAutoFillBackground(true);
  sImage->setStyleSheet("background: white;");
  ui::Place(sImage, 480, 480, 1815, 1455);
  // The instructions use \r\n, and the plain-text box gets them with \n line breaks.
  Text1 = ui::Named(new QPlainTextEdit(QString::fromUtf8(kInstructions).replace("\r\n", "\n"), backPanel), "Text1");
  Text1->setReadOnly(true);
  Text1->setFrameShape(QFrame::NoFrame);
  Text1->setStyleSheet("background: #c0ffc0;");
  ui::Place(Text1, 3240, 240, 6855, 1695);
  btnDelIMG = Button(backPanel, "btnDelIMG", QStringLiteral("등록된 도장 이미지 삭제하기"), 3240, 2280, 3735, 495);
  auto* row = Panel(backPanel, "SSPanel2", 120, 3240, 10380, 615);
  auto* label = ui::Named(new QLabel(QStringLiteral("업로드 할 도장파일 :"), row), "Label6");
  label->adjustSize();
  label->move(ui::Px(240), ui::Px(225));
  Upload_imgFile = ui::Named(new ui::MyText(row), "Upload_imgFile");
  ui::Place(Upload_imgFile, 2040, 120, 5055, 375);
  btnSub[0] = Button(row, "btnSub(0)", QStringLiteral("찾아보기"), 7200, 120, 1455, 375);
  btnSub[1] = Button(row, "btnSub(1)", QStringLiteral("올리기"), 8760, 120, 1455, 375);
  btnMenu = Button(backPanel, "btnMenu", QStringLiteral("  닫 기"), 9150, 3960, 1335, 495);
  Image1 = ui::Named(new QLabel(backPanel), "Image1");
  Image1->hide();
  // Below the visible area: it takes the focus so that the instructions never hold a caret.
  fText = ui::Named(new QLineEdit(this), "fText");
  // A top of 5640 lies below the form, which is sized to backPanel's height of 4575.
  ui::Place(fText, 1320, 5640, 1000, 300);
  setFixedSize(backPanel->size());
  Text1->installEventFilter(this);
  Timer1.setInterval(100);
  // Kept in front; a platform without a window order (the tests' offscreen one) has nothing to raise.
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    connect(&Timer1, &QTimer::timeout, this, [this] { raise(); });
  connect(btnSub[0], &QPushButton::clicked, this, [this] { IMG_Upload(); });
  connect(btnSub[1], &QPushButton::clicked, this, [this] { IMG_Upload_Proc(); });
  connect(btnDelIMG, &QPushButton::clicked, this, [this] { btnDelIMG_Click(); });
  connect(btnMenu, &QPushButton::clicked, this, [this] { Unload(); });
}

bool frmRegStamp::eventFilter(QObject* watched, QEvent* e) {
  // The event is still passed on after the focus moves.
  if (watched == Text1 && e->type() == QEvent::FocusIn) fText->setFocus();
  return ui::Form::eventFilter(watched, e);
}

void frmRegStamp::Form_Load() {
  if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
  // The main window stays disabled until Form_Unload re-enables it.
  if (frmMain* m = frmMain::Instance()) m->setEnabled(false);
  // The member table is in the central catalog; this window has its own connection to it while open.
  try {
    // If opening fails, gStampDb stays empty, so load_IMG and the database updates do nothing; the
    // FTP upload itself still runs.
    gStampDb = OpenExistingCatalog(CentralCatalog());
  } catch (const db::Error& e) {
    ui::MsgBox(e.description(), ui::vbQuestion);
  }
  Timer1.start();
}

void frmRegStamp::Form_Activate() {
  // The preview is reloaded on each activation.
  load_IMG();
  fText->setFocus();
}

void frmRegStamp::Form_Unload(int&) {
  Timer1.stop();
  if (gStampDb) gStampDb->Close();
  gStampRs = db::Recordset();
  gStampDb.reset();
  if (frmMain* m = frmMain::Instance()) m->setEnabled(true);
}

bool frmRegStamp::SizeFits(const QImage& picture) {
  // Twips as shown, over 15: the picture's pixels.
  return ui::Twips(picture.width()) / 15 == 70 && ui::Twips(picture.height()) / 15 == 70;
}

void frmRegStamp::ShowSizeMessage(const QImage& picture) {
  ui::MsgBox(QStringLiteral("선택하신 이미지의 사이즈가 70 × 70이 아닙니다.\r\n선택하신 이미지는 %1 × %2사이즈 입니다.\r\n\r\n"
                            "그림 사이즈를 70 × 70으로 맞추어서 업로드하셔야 합니다.")
                 .arg(ui::Twips(picture.width()) / 15)
                 .arg(ui::Twips(picture.height()) / 15),
             ui::vbQuestion);
}

void frmRegStamp::ShowNoImage() {
  // Image1 is emptied so that load_IMG centres the default-sized white box instead of the last
  // picture.
  Image1->clear();
  Image1->resize(0, 0);
  ui::Place(sImage, 480, 480, 1815, 1455);
  QPixmap box(sImage->size());
  box.fill(Qt::white);
  QPainter p(&box);
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(15);
  p.setFont(f);
  p.setPen(QColor(0, 0, 255));
  const QString text = QStringLiteral("NO Image");
  const QFontMetrics m(f);
  // The baseline is set so that the text's height is centred, and the x position centres its
  // advance width.
  p.drawText(box.width() / 2 - m.horizontalAdvance(text) / 2, box.height() / 2 - m.height() / 2 + m.ascent(), text);
  p.end();
  sImage->setPixmap(box);
}

void frmRegStamp::load_IMG() {
  if (!gStampDb) return;
  try {
    gStampRs = gStampDb->Query("select 도장이미지 from 회원정보 where 아이디 = ?", {gLoginId});
  } catch (const db::Error& e) {
    ui::MsgBox(e.description(), ui::vbQuestion);
    return;
  }
  // With no member row the preview and the delete button keep their earlier state.
  if (!gStampRs.IsEOF()) {
    // The stored extension picks both file names; for example "stamp.gif" downloads
    // <server>/<login>/stamp.gif into stamp.gif in the program folder.
    const QString stored = gStampRs["도장이미지"].text().trimmed();
    if (!stored.isEmpty()) {
      const QString ext = Extension(stored);
      const QString local = QDir(sys::ProgramFolder()).filePath("stamp." + ext);
      const net::HttpReply reply =
          net::HttpGet(ServerSetting("도장웹서버").trimmed() + "/" + gLoginId + "/stamp." + ext);
      // Each preview replaces the last one whole.
      QFile file(local);
      // A failed request leaves the local file untouched, and the null picture then shows "NO
      // Image".
      if (reply.ok && file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(reply.body);
        file.close();
      }
      const QImage picture = reply.ok ? QImage(local) : QImage();
      if (picture.isNull()) {
        ShowNoImage();
      } else {
        Image1->setPixmap(QPixmap::fromImage(picture));
        Image1->resize(picture.size());
        sImage->resize(picture.size());
        sImage->setPixmap(QPixmap::fromImage(picture));
      }
      // Delete stays enabled whenever a name is stored, even when the download failed.
      btnDelIMG->setEnabled(true);
    } else {
      ShowNoImage();
      btnDelIMG->setEnabled(false);
    }
  }
  gStampRs = db::Recordset();
  sImage->hide();
  ui::DoEvents();
  // A box 70 wide in an sBack 200 wide puts its left edge at 100 − 35 = 65.
  const QSize box = Image1->pixmap().isNull() ? sImage->size() : Image1->size();
  sImage->move(sBack->width() / 2 - box.width() / 2, sBack->height() / 2 - box.height() / 2);
  ui::DoEvents();
  sImage->show();
}

void frmRegStamp::IMG_Upload() {
  const QString path = ui::Dialogs().OpenFileName(QStringLiteral("도장이미지"), sys::ProgramFolder(),
                                                  QStringLiteral("이미지 파일 (*.jpg *.gif)"));
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isFile()) {
    ui::MsgBox("파일선택 과정에서 오류가 발생했습니다.\r\n\r\n선택한 파일의 이름을 불러올 수 없습니다.", ui::vbQuestion);
    return;
  }
  Upload_imgFile->SetText(path);
  // A wrong size only warns here; the path stays in the box, and the check is repeated before the
  // upload.
  Image2 = QImage(path);
  if (Image2.isNull()) return;  // no picture: nothing more is said, as with any other failed choice
  if (!SizeFits(Image2)) ShowSizeMessage(Image2);
}

void frmRegStamp::IMG_Upload_Proc() {
  const QString path = Upload_imgFile->TextVal().trimmed();
  if (path.isEmpty()) {
    ui::MsgBox("업로드 할 파일을 선택하지 않으셨습니다.\r\n\r\n[찾아보기]를 눌러서 파일을 선택해 주세요.", ui::vbQuestion);
    return;
  }
  if (gLoginId.isEmpty()) {
    ui::MsgBox("도장을 업로드 할 운송사가 선택되지 않았습니다.\r\n\r\n다시 시도해 주세요.", ui::vbQuestion);
    return;
  }
  // The box can be edited after the choice: the picture checked is the one that goes up.
  const QImage picture(path);
  // The file is reread from the box's current text, so an unreadable path fails the size check
  // too.
  if (!SizeFits(picture)) {
    ShowSizeMessage(picture);
    return;
  }
  QString sfile = path;
  sfile.replace('\\', '/');
  // "C:\x\seal.gif" becomes "seal.gif"; only its extension is used for the remote name.
  sfile = sfile.mid(sfile.lastIndexOf('/') + 1);
  Upload_imgFiletoServer(gLoginId, sfile, path);
}

void frmRegStamp::Upload_imgFiletoServer(const QString& sUser, const QString& sfile, const QString& sFullName) {
  const QString account = ServerSetting("도장FTP아이디");
  const QString base = "/" + account;
  auto ftp = frmMain::OpenUploadClient(ServerSetting("도장FTP서버"), ServerSetting("도장FTP포트"), account,
                                       ServerSetting("도장FTP비밀번호"), base);
  gUploadStartTime = double(TickCount());
  // The login's folder is created first, and the result of this call is not checked.
  ftp->CreateFTPDirectory(sUser);
  gUploadState = 0;
  const QString stamp = "stamp." + Extension(sfile);
  // For account "acc", login "u1" and a .gif file, the remote path is "/acc/u1/stamp.gif".
  QString local = sFullName, remote = base + "/" + sUser + "/" + stamp;
  // A nonzero state already set during the upload is kept; state 1 is reported as a failure and
  // state 2 as a cancel.
  if (!ftp->FTPUploadFile(local, remote) && gUploadState == 0) gUploadState = 1;
  // The FTP client is released before any message box is shown.
  frmMain::ReleaseUploadClient();
  if (gUploadState == 1) {
    ui::MsgBox("첨부파일전송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.", ui::vbQuestion);
    return;
  }
  if (gUploadState == 2) {
    ui::MsgBox("첨부파일 전송을 취소하셨습니다.", ui::vbQuestion);
    return;
  }
  try {
    // The row records "stamp.<ext>", the name load_IMG downloads, not the name of the chosen file.
    if (gStampDb) gStampDb->Execute("update 회원정보 set 도장이미지 = ? where 아이디 = ?", {stamp, sUser});
  } catch (const db::Error& e) {
    ui::MsgBox(e.description(), ui::vbQuestion);
  }
  load_IMG();
}

void frmRegStamp::btnDelIMG_Click() {
  if (ui::MsgBox("등록된 도장 이미지를 삭제하시겠습니까?", ui::vbYesNo) != ui::vbYes) return;
  try {
    // The name is set to NULL, and the reload then shows what the row now holds.
    if (gStampDb) gStampDb->Execute("update 회원정보 set 도장이미지 = NULL where 아이디 = ?", {gLoginId});
  } catch (const db::Error& e) {
    ui::MsgBox(e.description(), ui::vbQuestion);
  }
  load_IMG();
}
