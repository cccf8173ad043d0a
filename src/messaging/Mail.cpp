#include "messaging/Mail.h"
#include "messaging/Push.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/net/Ftp.h"
#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/Ime.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/frmProg.h"

namespace messaging {

namespace {

QString Setting(const QString& key, const QString& fallback) {
  const QString v = ServerSetting(key).trimmed();
  return v.isEmpty() ? fallback : v;
}

constexpr int kMailPageTimeoutSeconds = 30;

struct MailUpload {
  QString base;    // the account's base folder
  QString folder;  // the user's folder in it
};

// Logs in to the mail account and makes the user's folder (it usually is there already).
MailUpload StartMailUpload() {
  MailUpload m;
  m.folder = gCompanyId + "_" + gLoginId;
  const QString user = ServerSetting("메일FTP아이디");
  m.base = "/" + user;
  auto ftp = frmMain::OpenUploadClient(MailServer(), ServerSetting("메일FTP포트"), user, ServerSetting("메일FTP비밀번호"),
                                       m.base);
  gUploadStartTime = double(TickCount());
  ftp->CreateFTPDirectory(m.folder);
  gUploadState = 0;
  return m;
}

bool Upload(const MailUpload& m, const QString& localPath, const QString& fileName) {
  QString local = localPath, remote = m.base + "/" + m.folder + "/" + fileName;
  const bool ok = frmMain::mFTP->FTPUploadFile(local, remote);
  if (!ok && gUploadState == 0) gUploadState = 1;
  return ok;
}

// The outcome of the upload; true when the mail page is to be asked.
bool UploadOutcome() {
  if (gUploadState == 2) {
    ui::MsgBox("첨부파일 전송을 취소하셨습니다.", ui::vbQuestion);
    return false;
  }
  if (gUploadState == 1) {
    ui::MsgBox("첨부파일전송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.", ui::vbQuestion);
    return false;
  }
  return true;
}

QString MailPageQuery(const QString& page, const QString& folder, const QString& mailTo, const QString& mailFrom,
                      const QString& mailFromName, const QString& day1, const QString& day2, const QString& files) {
  return Setting("메일페이지주소", "http://" + MailServer()) + page + "?txtid=" + EncodeUrlText(folder) +
         "&mailto=" + PercentEncodeAnsi(mailTo) + "&mailfrom=" + EncodeUrlText(mailFrom) +
         "&mailfromName=" + EncodeUrlText(mailFromName) + "&eday1=" + PercentEncodeAnsi(day1) + "&eday2=" + PercentEncodeAnsi(day2) +
         "&mailFile=" + PercentEncodeAnsi(files) + "&title=" + EncodeUrlText(gMailTitle);
}

// Asks the mail page; only "OK" exactly is a mail sent. A failure is told (with the page's own answer
// first, in a plain box, when `showAnswer`).
bool MailPageSent(const QString& url, bool showAnswer) {
  const QString answer = net::HttpGetText(url, kMailPageTimeoutSeconds);
  if (answer == "OK") return true;
  if (showAnswer) ui::MsgBox(answer, ui::vbOKOnly, ui::AppTitle());
  ui::MsgBox("메일발송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.", ui::vbQuestion);
  return false;
}

}  // namespace

void ProposeMailValues(const QString& party, const QString& day1, const QString& day2) {
  gMailTo.clear();
  gMailFrom.clear();
  gMailFromName.clear();
  gMailTitle.clear();
  RunWithErrorRule([&] {
    db::Recordset client = gCompanyDb->Query("select 이메일주소 from 거래처정보 where 거래처명 = ?", {party});
    if (!client.IsEOF()) gMailTo = client["이메일주소"].text();
    db::Recordset own = gCompanyDb->Query("select 사용자상호, 이메일주소 from 주선사정보 where 기본사용자 = 1");
    if (!own.IsEOF()) {
      gMailFrom = own["이메일주소"].text();
      gMailFromName = own["사용자상호"].text();
    }
  });
  if (gMailFrom.isEmpty()) gMailFrom = gLoginId + "@" + MailDomain();
  if (gMailFromName.isEmpty()) gMailFromName = "미지정";
  gMailTitle = "[" + day1 + "~" + day2 + "] 운송내역 입니다.";
}

QString MailServer() { return ServerSetting("메일서버").trimmed(); }

QString MailDomain() { return Setting("메일도메인", "verotan.co.kr"); }

QString EncodeUrlText(const QString& text) {
  QString out;
  for (int i = text.size() - 1; i >= 0; --i) {
    // A character outside the basic plane is one character to the page: its two halves go together.
    QString ch(text[i]);
    if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) ch = text.mid(--i, 2);
    const QByteArray bytes = text::ToCp949(ch);
    unsigned code = '?';
    if (bytes.size() == 1) code = static_cast<unsigned char>(bytes[0]);
    else if (bytes.size() == 2) code = (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
    out += QString("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
  }
  return out;
}

void MailOneAttachment(const QString& fileName, const QString& localPath, const QString& mailTo,
                       const QString& mailFrom, const QString& mailFromName, const QString& day1,
                       const QString& day2, const QString&) {
  const MailUpload m = StartMailUpload();
  Upload(m, localPath, fileName);
  frmMain::ReleaseUploadClient();
  if (!UploadOutcome()) return;
  if (!MailPageSent(
          MailPageQuery("/cs/send_mail_verotan.asp", m.folder, mailTo, mailFrom, mailFromName, day1, day2, fileName),
          false))
    return;
  // Only a mail that went out takes its file along; otherwise it stays for another try.
  QFile::remove(localPath);
  ui::MsgBox("메일발송이 성공했습니다.", ui::vbQuestion);
}

void MailAttachments(const QString& fileList, const QString& localFolder, const QString& mailTo,
                     const QString& mailFrom, const QString& mailFromName, const QString& day1, const QString& day2) {
  const MailUpload m = StartMailUpload();
  const QStringList names = fileList.isEmpty() ? QStringList() : fileList.split(';');
  const QDir folder(localFolder);
  for (const QString& name : names) {
    // Once one failed or was cancelled the mail cannot go: the rest are not sent for nothing.
    if (gUploadState != 0) break;
    Upload(m, folder.filePath(name), name);
  }
  frmMain::ReleaseUploadClient();
  if (!UploadOutcome()) return;
  if (!MailPageSent(
          MailPageQuery("/cs/send_mail_fax_decode2.asp", m.folder, mailTo, mailFrom, mailFromName, day1, day2, fileList),
          true))
    return;
  for (const QString& name : names) QFile::remove(folder.filePath(name));
  ui::MsgBox("메일발송이 성공했습니다.", ui::vbQuestion);
}

}  // namespace messaging

namespace {

// Whatever way a field is reached, its whole text is selected, so that typing replaces the proposal. The
// selection waits for the focus event to finish: a mouse press would otherwise place the caret over it.
class SelectOnFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn)
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        edit->selectAll();
        QTimer::singleShot(0, edit, [edit] {
          if (edit->hasFocus()) edit->selectAll();
        });
      }
    return false;
  }
};

QFont Gulim(bool bold) {
  QFont f(QStringLiteral("굴림"), 9);
  f.setBold(bold);
  return f;
}

// Mail to that outside service, and now and then to others, is delivered only from the service's own
// sender domain.
QString Notice() {
  const QString domain = "@" + messaging::MailDomain();
  const QString blankLine(94, ' ');
  return QStringList{blankLine, "Daum(한메일)은 보내는 사람(메일) 도메인을 " + domain + " 로 하지 ",
                     "않으면 메일이 전송되지 않습니다." + QString(48, ' '), blankLine,
                     "타 계정으로 발송할때도 잘 가던 메일이 가지 않는 경우가 생기면 보",
                     "내는 사람(메일) 도메인을 " + domain + " 로 해주시기 바랍니다."}
      .join('\n');
}

}  // namespace

ConfirmMailAddr::ConfirmMailAddr() : ui::Form("ConfirmMailAddr", QStringLiteral("받는 메일주소 확인")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(ui::Px(6075), ui::Px(4080));
  auto* select = new SelectOnFocus(this);
  const struct {
    int index, top;
    const char* caption;
  } labels[] = {{2, 240, "보내는 사람(이름) :"}, {1, 600, "보내는 사람(메일) :"}, {0, 960, "받는 사람(메일) :"}, {3, 1320, "메일 제목 :"}};
  for (const auto& l : labels) {
    auto* label = ui::Named(new QLabel(QString::fromUtf8(l.caption), this), QString("Label1(%1)").arg(l.index));
    label->adjustSize();
    // Right edges line up at 1830 twips, left of the fields.
    label->move(ui::Px(1830) - label->width(), ui::Px(l.top));
    Label1[l.index] = label;
  }
  auto field = [&](const QString& name, int top, bool hangul) {
    auto* e = ui::Named(new QLineEdit(this), name);
    ui::Place(e, 1920, top, 3975, 300);
    e->installEventFilter(select);
    if (hangul) SetHangulMode(e);
    else e->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoAutoUppercase);
    return e;
  };
  txtSender = field("txtSender", 150, true);
  txtSendemail = field("txtSendemail", 525, false);
  txtEmail = field("txtEmail", 900, false);
  txtTitle = field("txtTitle", 1260, true);
  setTabOrder(txtSender, txtSendemail);
  setTabOrder(txtSendemail, txtEmail);
  setTabOrder(txtEmail, txtTitle);
  Text1 = ui::Named(new QPlainTextEdit(this), "Text1");
  Text1->setFrameShape(QFrame::NoFrame);
  // The notice's lines are broken where they should be, and the disabled box cannot be scrolled: in the
  // form's 굴림 9 pt, unwrapped and without the editor's own margin, all six stand inside it.
  Text1->setFont(Gulim(false));
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->document()->setDocumentMargin(0);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Text1->setEnabled(false);
  Text1->setPlainText(Notice());
  QPalette notice = Text1->palette();
  notice.setColor(QPalette::Disabled, QPalette::Base, notice.color(QPalette::Button));
  notice.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
  Text1->setPalette(notice);
  ui::Place(Text1, 240, 1800, 5655, 1335);
  Command1 = ui::Named(new QPushButton(QStringLiteral("전 송"), this), "Command1");
  Command1->setFont(Gulim(true));
  ui::Place(Command1, 3720, 3360, 1095, 495);
  Command2 = ui::Named(new QPushButton(QStringLiteral("닫 기"), this), "Command2");
  Command2->setFont(Gulim(true));
  ui::Place(Command2, 4920, 3360, 1095, 495);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Unload(); });
}

bool ConfirmMailAddr::Confirm() {
  auto* d = new ConfirmMailAddr();
  QPointer<ConfirmMailAddr> alive(d);
  d->Show(true);
  // The dialog goes only once the handler that opened it has returned: its answer is still there.
  return alive && alive->Sent();
}

void ConfirmMailAddr::Form_Load() {
  if (frmMain* main = frmMain::Instance()) move(main->x() + ui::Px(2000), main->y() + ui::Px(2600));
  txtEmail->setText(gMailTo);
  txtEmail->setCursorPosition(gMailTo.size());
  txtSender->setText(gMailFromName);
  txtSendemail->setText(gMailFrom);
  txtTitle->setText(gMailTitle);
  gMailTo = QStringLiteral("NOTSEND");
}

void ConfirmMailAddr::Form_Activate() { txtEmail->setFocus(); }

void ConfirmMailAddr::Command1_Click() {
  if (txtEmail->text().trimmed().isEmpty()) {
    ui::MsgBox("받는 메일주소를 입력해 주세요.", ui::vbQuestion);
    txtEmail->setFocus();
    txtEmail->selectAll();
    return;
  }
  gMailTo = txtEmail->text().trimmed();
  gMailFromName = txtSender->text().trimmed();
  gMailFrom = txtSendemail->text().trimmed();
  gMailTitle = txtTitle->text().trimmed();
  sent_ = true;
  Unload();
}
