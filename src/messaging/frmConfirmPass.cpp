/*
 * Asks for the signed-in account's password again and checks it against the member-check page,
 * together with the login id. The typed password and gLoginId go as percent-encoded query values
 * on the address taken from the 회원확인주소 setting. The caller's line edit gets "True" only when the
 * page answers exactly "OKK", and empty text on any other answer. The button and Enter in the box
 * run the same check. The window unloads after any answer.
 */
#include "messaging/frmConfirmPass.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "messaging/Push.h"
#include "platform/net/Http.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

frmConfirmPass::frmConfirmPass(QWidget* owner, QLineEdit* verdict)
    : ui::Form("frmConfirmPass", QStringLiteral("비밀번호 확인"), owner), verdict_(verdict) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setFixedSize(ui::Px(3555), ui::Px(1650));
  auto* label = ui::Named(new QLabel(QStringLiteral("비밀번호를 다시 입력해 주세요."), this), "Label1");
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setStyleSheet("color: #000080;");
  label->adjustSize();
  label->move(ui::Px(360), ui::Px(240));
  txtpass = ui::Named(new QLineEdit(this), "txtpass");
  txtpass->setEchoMode(QLineEdit::Password);
  ui::Place(txtpass, 360, 600, 2775, 330);
  Command1 = ui::Named(new QPushButton(QStringLiteral("확    인"), this), "Command1");
  ui::Place(Command1, 2040, 1080, 1095, 375);
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(txtpass, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });
}

void frmConfirmPass::Command1_Click() {
  // Leading and trailing spaces are dropped, so a password of only spaces counts as empty and the
  // box keeps the focus.
  const QString password = txtpass->text().trimmed();
  if (password.isEmpty()) {
    ui::MsgBox("비밀번호를 입력하세요.", ui::vbQuestion);
    txtpass->setFocus();
    return;
  }
  // Both values encoded; the address (and so the password) is never written to a log.
  const QString url = ServerSetting("회원확인주소").trimmed() + "/cs/morvik_member.asp?userid=" +
                      messaging::PercentEncodeAnsi(gLoginId) + "&userpw=" + messaging::PercentEncodeAnsi(password);
  const QString answer = net::HttpGetText(url);
  // With no line edit given, the check still runs and the window still closes, but no verdict is
  // recorded anywhere.
  if (verdict_) verdict_->setText(answer == "OKK" ? QStringLiteral("True") : QString());
  Unload();
}
