#pragma once
// Mail with one attachment through the service's mail server: the file goes by FTP into the signed-in
// user's folder of the mail account, then the server's mail page sends it. And the dialog in which the
// user confirms the mail's addresses and title (the shared mail values gMailTo, gMailFrom,
// gMailFromName, gMailTitle).
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace messaging {

// The mail server's address: Setting.ini [서버] 메일서버 (FTP on 메일FTP포트, 21 by default; its mail
// pages under 메일페이지주소, "http://" and the server's address by default). The mail account's login
// is 메일FTP아이디 / 메일FTP비밀번호, its base folder "/" and the login.
QString MailServer();
// The domain of the fallback sender address ([서버] 메일도메인).
QString MailDomain();
// The text as the mail pages read it: reversed, each character as four hexadecimal digits of its code
// page 949 code ("?" for a character the code page lacks).
QString EncodeUrlText(const QString& text);
// Uploads the file under its name into the user's folder (gCompanyId_gLoginId) of the mail account
// and asks the mail page to send it with gMailTitle as the subject; tells the user the outcome in a
// message. The local file is deleted once the mail went out. The last argument is not used.
void MailOneAttachment(const QString& fileName, const QString& localPath, const QString& mailTo,
                       const QString& mailFrom, const QString& mailFromName, const QString& day1,
                       const QString& day2, const QString& unused = {});
// The same for the files of `fileList` (names joined by ";") in `localFolder`, through the mail page that
// takes several; a failed or cancelled upload stops there and nothing is mailed.
void MailAttachments(const QString& fileList, const QString& localFolder, const QString& mailTo,
                     const QString& mailFrom, const QString& mailFromName, const QString& day1, const QString& day2);

// The mail values a list's mail proposes: the party's address from 거래처정보, the sender from the default
// entity of 주선사정보 (else the sign-in id at the service's domain, and "미지정"), and the period's title.
// The four values are cleared first: a party or a company without an address shows empty boxes, never what
// an earlier mail left.
void ProposeMailValues(const QString& party, const QString& day1, const QString& day2);

}  // namespace messaging

// "받는 메일주소 확인": the recipient's address, the sender's name and address and the title of a mail,
// proposed by the opener in gMailTo, gMailFromName, gMailFrom and gMailTitle. "전 송" stores the four
// entries back trimmed (a blank recipient is refused); "닫 기" leaves gMailTo = "NOTSEND" and the others as
// proposed. The window has no close box: it closes through its two buttons only.
class ConfirmMailAddr : public ui::Form {
 public:
  ConfirmMailAddr();

  // Shows the dialog modally over the main window; true when the user sent, false when the dialog was
  // closed without sending (an address typed as "NOTSEND" is an address like any other).
  static bool Confirm();

  QLabel* Label1[4] = {nullptr, nullptr, nullptr, nullptr};
  QLineEdit* txtSender = nullptr;
  QLineEdit* txtSendemail = nullptr;
  QLineEdit* txtEmail = nullptr;
  QLineEdit* txtTitle = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

  void Command1_Click();
  bool Sent() const { return sent_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool sent_ = false;
};
