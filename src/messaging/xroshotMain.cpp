/*
 * Builds the fax dialog and runs one submission. After checking the gate account, the number and
 * the gate's API, it logs in, submits each page file from 1 upward until one is missing, then logs
 * out and deletes the page files. lblStatus reports each step through Status, which lets pending
 * events run so that the label repaints inside the blocking run. The account state lives in the
 * shared Gate(), and each page takes the next msg_id.
 */
#include "messaging/xroshotMain.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "messaging/Fax.h"
#include "messaging/MessageGate.h"
#include "platform/ui/Form.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MyText.h"
#include "platform/ui/Placing.h"
#include "shell/SharedState.h"

namespace {

QFont Gulim(bool bold) {
  QFont f(QStringLiteral("굴림"), 9);
  f.setBold(bold);
  return f;
}

// ":" and ";" separate the entries of the gate's destination list; inside a name or number they would
// break it.
QString DestinationPart(QString s) {
  s.replace(':', ' ').replace(';', ' ');
  return s.trimmed();
}

}  // namespace

xroshotMain::xroshotMain() : ui::Form("xroshotMain", QStringLiteral("팩스전송")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(ui::Px(6180), ui::Px(2055));
  auto* number = ui::Named(new QLabel(QStringLiteral("팩스번호 :"), this), "Label2(1)");
  number->setFont(Gulim(true));
  ui::Place(number, 390, 315, 1575, 255);
  txtDestAddr = ui::Named(new ui::MyText(this), "txtDestAddr");
  txtDestAddr->setFont(Gulim(false));
  ui::Place(txtDestAddr, 1440, 240, 2775, 300);
  cmdSubmit = ui::Named(new QPushButton(QStringLiteral("팩스 전송"), this), "cmdSubmit");
  cmdSubmit->setFont(Gulim(true));
  ui::Place(cmdSubmit, 4440, 240, 1575, 375);
  btnClose = ui::Named(new QPushButton(QStringLiteral("닫 기"), this), "btnClose");
  btnClose->setFont(Gulim(true));
  ui::Place(btnClose, 4440, 720, 1575, 375);
  auto* rule = ui::Named(new QFrame(this), "SSPanel1");
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  ui::Place(rule, 360, 1320, 5655, 30);
  auto* state = ui::Named(new QLabel(QStringLiteral("상      태 :"), this), "Label2(0)");
  state->adjustSize();
  state->move(ui::Px(375), ui::Px(1560));
  lblStatus = ui::Named(new QLabel(this), "lblStatus");
  ui::Place(lblStatus, 1440, 1560, 4455, 255);
  // Digits, backspace and "." only.
  txtDestAddr->KeyPress = [](int& keyAscii) {
    if (!((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 46)) keyAscii = 0;
  };
  connect(cmdSubmit, &QPushButton::clicked, this, [this] { cmdSubmit_Click(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void xroshotMain::Form_Load() {
  if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
  // The account is asked of the gate before the first fax of the run, and again while the gate has not
  // let it send.
  if (messaging::Gate().x_pro_status != 0 || messaging::Gate().x_user_id.isEmpty()) messaging::크로샷로그인();
}

// Every activation puts gFaxNumber back into the number field, overwriting whatever was typed.
void xroshotMain::Form_Activate() { txtDestAddr->SetText(gFaxNumber); }

void xroshotMain::Form_Unload(int&) { messaging::DeleteFaxPageFiles(); }

void xroshotMain::Status(const QString& text) {
  lblStatus->setText(text);
  // Processes pending events so that the new text is painted while the run still holds the thread.
  ui::DoEvents();
}

void xroshotMain::Pause() {
  if (pauseMs <= 0) return;
  // A pause that keeps the windows painting.
  QEventLoop wait;
  QTimer::singleShot(pauseMs, &wait, &QEventLoop::quit);
  // User input is held back during the wait, so the window takes no clicks or keys until the timer
  // ends it.
  wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void xroshotMain::cmdSubmit_Click() {
  messaging::GateAccount& g = messaging::Gate();
  if (g.x_user_id.isEmpty() || g.x_user_pwd.isEmpty()) {
    ui::MsgBox("크로샷아이디와 비밀번호를 설정하지 않았습니다.\r\n\r\n"
               "기초정보의 사용자등록에서 크로샷아이디와 비밀번호를 설정하시기 바랍니다.",
               ui::vbQuestion);
    return;
  }
  if (txtDestAddr->Text().trimmed().isEmpty()) {
    ui::MsgBox("받으시는 분의 팩스번호를 입력해 주세요.", ui::vbQuestion);
    txtDestAddr->setFocus();
    return;
  }
  QString why;
  // A null API comes back with the reason in `why`, which is shown as it is.
  const messaging::MsgGateApi* api = messaging::MsgGate(&why);
  if (!api) {
    ui::MsgBox(why, ui::vbQuestion);
    return;
  }
  // Both buttons stay disabled until the end, so no second run and no close can start midway.
  cmdSubmit->setEnabled(false);
  btnClose->setEnabled(false);
  Status("전송내용 준비중...");
  QString number = txtDestAddr->Text();
  // Only '-' and ')' are taken out: '02)123-4567' becomes '021234567', and other characters stay.
  number.remove('-').remove(')');
  const QByteArray destination =
      text::ToCp949(DestinationPart(gFaxRecipientName) + ":" + DestinationPart(number) + ";");
  QDateTime sendTime = sys::Now();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // With a nonzero pro status nothing is submitted and no logout is made, but the page files are
  // still deleted below.
  if (g.x_pro_status != 0) {
    ui::MsgBox("크로샷 인증과정을 거쳐야 합니다.", ui::vbOKOnly, QStringLiteral("크로샷 프로/파트너 상태"));
  } else {
    // A failed login skips the pages; the logout below still runs.
    if (messaging::xroshot_login()) {
      for (int n = 1; n <= messaging::kMaxFaxPages; ++n) {
        const QString file = messaging::FaxPageFile(n);
        if (!QFileInfo::exists(file)) break;
        Status("데이타 전송중...");
        const QByteArray subject = text::ToCp949(gFaxDocumentKind + "_페이지" + QString::number(n));
        const QByteArray when = sendTime.toString("yyyyMMddHHmmss").toLatin1();
        const int rc = api->fn_x_submit(5, text::ToCp949(g.x_user_id), text::ToCp949(g.x_user_domain),
                                        text::ToCp949(g.x_user_phone_id), "", g.msg_id, subject, when, "", 1,
                                        destination, text::ToCp949(QStringLiteral("쿠벤도 팩스전송")), 1,
                                        text::ToCp949(file));
        // Only the last page's code stays in func_Ret_Code.
        g.func_Ret_Code = short(rc);
        // Each page is a message of its own at the gate.
        ++g.msg_id;
        if (rc == 1) {
          Status("데이타 전송 성공");
          Pause();
        } else {
          Status("데이타 전송 실패");
        }
        // The scheduled time moves on 30 seconds per page: page 1 goes at the run's start and page
        // 3 at start plus 60 seconds, whether or not a page was accepted.
        sendTime = sendTime.addSecs(30);
      }
    }
    Status("팩스전송 마무리중...");
    Pause();
    messaging::xroshot_logout();
  }
  messaging::DeleteFaxPageFiles();
  Status("팩스전송 완료");
  // Pairs with the override set before the status branch; the early returns above leave the cursor
  // untouched.
  QApplication::restoreOverrideCursor();
  cmdSubmit->setEnabled(true);
  btnClose->setEnabled(true);
}
