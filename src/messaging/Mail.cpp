#include "messaging/Mail.h"
#include "messaging/Push.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/net/Ftp.h"
#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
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

QLineEdit* Box(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setAccessibleName(name);
  e->setMinimumWidth(ui::Px(4200));
  return e;
}

}  // namespace

ConfirmMailAddr::ConfirmMailAddr() : ui::Form("ConfirmMailAddr", QStringLiteral("받는 메일주소 확인")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  auto* body = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  txtFromName = Box(this, "txtFromName");
  txtFrom = Box(this, "txtFrom");
  txtTo = Box(this, "txtTo");
  txtTitle = Box(this, "txtTitle");
  form->addRow(QStringLiteral("보내는 사람(이름) :"), txtFromName);
  form->addRow(QStringLiteral("보내는 사람(메일) :"), txtFrom);
  form->addRow(QStringLiteral("받는 사람(메일) :"), txtTo);
  form->addRow(QStringLiteral("메일 제목 :"), txtTitle);
  body->addLayout(form);
  auto* buttons = new QHBoxLayout;
  cmdSend = new QPushButton(QStringLiteral("전 송"), this);
  cmdSend->setObjectName("cmdSend");
  cmdClose = new QPushButton(QStringLiteral("닫 기"), this);
  cmdClose->setObjectName("cmdClose");
  buttons->addStretch();
  buttons->addWidget(cmdSend);
  buttons->addWidget(cmdClose);
  body->addLayout(buttons);
  connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void ConfirmMailAddr::Form_Load() {
  txtFromName->setText(gMailFromName);
  txtFrom->setText(gMailFrom);
  txtTo->setText(gMailTo);
  txtTo->setCursorPosition(gMailTo.size());
  txtTitle->setText(gMailTitle);
  gMailTo = QStringLiteral("NOTSEND");
  adjustSize();
  if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
  txtTo->setFocus();
}

void ConfirmMailAddr::cmdSend_Click() {
  if (txtTo->text().trimmed().isEmpty()) {
    ui::MsgBox("받는 메일주소를 입력해 주세요.", ui::vbQuestion);
    txtTo->setFocus();
    return;
  }
  gMailTo = txtTo->text().trimmed();
  gMailFromName = txtFromName->text().trimmed();
  gMailFrom = txtFrom->text().trimmed();
  gMailTitle = txtTitle->text().trimmed();
  Unload();
}
