#include "messaging/Mail.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/net/Ftp.h"
#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace messaging {

namespace {

QString Setting(const QString& key, const QString& fallback) {
  const QString v = ServerSetting(key).trimmed();
  return v.isEmpty() ? fallback : v;
}

constexpr int kMailPageTimeoutSeconds = 30;

}  // namespace

QString MailServer() { return ServerSetting("메일서버").trimmed(); }

QString MailDomain() { return Setting("메일도메인", "verotan.co.kr"); }

QString EncodeUrlText(const QString& text) {
  QString out;
  for (int i = text.size() - 1; i >= 0; --i) {
    const QByteArray bytes = text::ToCp949(QString(text[i]));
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
  const QString folder = gCompanyId + "_" + gLoginId;
  net::FtpAccount account;
  account.host = MailServer();
  account.port = Setting("메일FTP포트", "21").toInt();
  account.user = Setting("메일FTP아이디", "Morvik2004_mail_user");
  account.password = Setting("메일FTP비밀번호", "plumtreebox");
  const QString base = "/" + account.user;
  const bool uploaded = net::FtpUpload(account, base + "/" + folder + "/" + fileName, localPath);
  if (QFile::exists(localPath)) QFile::remove(localPath);
  if (!uploaded) {
    ui::MsgBox("첨부파일전송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.", ui::vbQuestion);
    return;
  }
  // Every value is encoded for the URL (the page reads the encoded ones back itself).
  auto plain = [](const QString& v) { return QString::fromUtf8(QUrl::toPercentEncoding(v)); };
  const QString page = Setting("메일페이지주소", "http://" + account.host);
  const QString url = page + "/cs/send_mail_verotan.asp?txtid=" + EncodeUrlText(folder) + "&mailto=" + plain(mailTo) +
                      "&mailfrom=" + EncodeUrlText(mailFrom) + "&mailfromName=" + EncodeUrlText(mailFromName) +
                      "&eday1=" + plain(day1) + "&eday2=" + plain(day2) + "&mailFile=" + plain(fileName) +
                      "&title=" + EncodeUrlText(gMailTitle);
  if (net::HttpGetText(url, kMailPageTimeoutSeconds) == "OK")
    ui::MsgBox("메일발송이 성공했습니다.", ui::vbQuestion);
  else
    ui::MsgBox("메일발송이 실패했습니다.\r\n잠시후 다시 시도해 보십시오.", ui::vbQuestion);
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
