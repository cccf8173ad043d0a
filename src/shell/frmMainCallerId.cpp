// The main window's caller-id members: the service's events, the store and notice of a received text
// message, click-to-call and the caller-id menu.
#include <QLabel>
#include <QRegularExpression>

#include "platform/sys/Sys.h"
#include "platform/text/Phone.h"
#include "platform/ui/Dialogs.h"
#include "shell/CallerIdLink.h"
#include "shell/Database.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"

QString CheckCallerIdNumber(const QString& typed, QString& key) {
  key = typed.trimmed();
  key.remove('-').remove(')');
  if (key.isEmpty()) return QStringLiteral("전화번호를 입력하세요.");
  static const QRegularExpression phone(QStringLiteral("^\\(?[0-9]{7,12}$"));
  // An area code in parentheses loses only its ")" in the key, so "(02)" leaves one "(" in front.
  if (!phone.match(key).hasMatch()) return QStringLiteral("전화번호를 확인하세요.");
  return QString();
}

namespace shell {

QString CidLoginStatusText(int code, bool* known) {
  static const QMap<int, const char*> texts = {
      {200, "접속 요청 성공"},
      {400, "다른곳에서 로그인함"},
      {0, "기타 요청 실패"},
      {301, "다른 위치에서 로그인 중"},
      {401, "미등록 아이디로 로그인 요청"},
      {402, "비밀번호 오류 횟수 초과(5회)"},
      {405, "비밀번호 오류"},
      {407, "접속 IP 오류"},
      {408, "미등록 PC"},
      {1000, "이미 로그인 중"},
      {1001, "서버 타입 에러"},
      {1502, "협정 만료일이 지났음"},
      {1503, "인증키 유효기간이 지났음"},
      {1504, "인증키 비활성"},
      {1505, "인증키 타입이 틀림"},
      {1506, "개발 서버이나 상용 인증키, 상용 Flag일 경우"},
      {1507, "상용 서버이나 개발 인증키, 개발 Flag일 경우"},
      {1700, "API 환경 정보 얻지 못함(실행되는 경로)"},
      {1701, "KTA_API.dat/KTD_API.dat 등의 DATA 파일 초기화 에러, 파일이 존재해야 함"},
      {1702, "PC 메모리 부족(API 생성 에러)"},
  };
  const auto it = texts.constFind(code);
  if (known) *known = it != texts.constEnd();
  return it == texts.constEnd() ? QString() : QString::fromUtf8(*it);
}

QString ClickToCallMessage(int code) {
  switch (code) {
    case 200:
      return QStringLiteral("전화 요청에 성공했습니다.\r\n잠시 후 가입하신 번호로 오는 수신전화를 받으시면 자동으로 "
                            "전화연결이 됩니다.");
    case 2000: return QStringLiteral("로그인 되어 있지 않습니다.");
    case 3000: return QStringLiteral("수신/발신 번호가 동일합니다.");
    case 4004: return QStringLiteral("전화걸기를 할 수 있는 전화번호가 아닙니다.");
    case 4101: return QStringLiteral("핸드폰에 전화를 걸 권한이 없습니다.");
    case 4102: return QStringLiteral("국제전화를 걸 권한이 없습니다.");
    case 4103: return QStringLiteral("시내전화를 걸 권한이 없습니다.");
    case 4104: return QStringLiteral("시외 전화를 걸 권한이 없습니다.");
    default: return QString();
  }
}

}  // namespace shell

namespace {
const QString kCidOff = QStringLiteral("CID 꺼짐");
// What the service's code 2000 says; also what click-to-call says without a service.
constexpr int kNotSignedIn = 2000;
}  // namespace

void frmMain::SetCallerIdService(std::shared_ptr<shell::CallerIdService> service) {
  if (callerId_) {
    callerId_->EventCID = nullptr;
    callerId_->LoginResult = nullptr;
    callerId_->SmsReceived = nullptr;
  }
  callerId_ = std::move(service);
  if (!callerId_) return;
  callerId_->EventCID = [this](const QString& caller, const QString& callee, const QString& result,
                               const QString& cl, const QString& mi) { KTOpenAPIX_EventCID(caller, callee, result, cl, mi); };
  callerId_->LoginResult = [this](int code) { CidLoginResult(code); };
  callerId_->SmsReceived = [this](const QString& first, const QString& second, const QString& text,
                                  const QString& key) { CidSmsReceived(first, second, text, key); };
}

bool frmMain::FiveSecondsSince(QDateTime& stamp) {
  const QDateTime now = sys::Now();
  if (stamp.isValid() && stamp.secsTo(now) < 5) return false;
  stamp = now;
  return true;
}

void frmMain::KTOpenAPIX_EventCID(const QString& sCaller, const QString& sCallee, const QString&,
                                  const QString& sClSeqno, const QString&) {
  RunWithErrorRule([&] {
    // Stamped before the pane is looked at: a refused event still opens a new five-second window.
    if (!FiveSecondsSince(lastCallEventTime_)) return;
    QLabel* pane = Pane(101);
    if (!pane || pane->text() == kCidOff || sCaller.isEmpty()) return;
    const QDateTime now = sys::Now();
    CID목록추가(now.toString("yyyy-MM-dd"), now.toString("HH:mm"), sCallee, sCaller, sClSeqno);
  });
}

void frmMain::CID목록추가(const QString& sDate, const QString& sTime, const QString& sCID, const QString& sSender,
                        const QString& sClSeqno) {
  if (sClSeqno.trimmed().isEmpty() || !gCompanyDb) return;
  RunWithErrorRule([&] {
    // The console's call list and the registration popup find the call under its key.
    if (!gCompanyDb->Query("select 일련번호 from cid번호리스트 where 일련번호 = ?", {sClSeqno}).IsEOF()) return;
    gCompanyDb->Execute("insert into cid번호리스트 (일련번호, 수신시각, 발신번호, 수신번호, 결과) values (?, ?, ?, ?, 0)",
                        {sClSeqno, sDate + " " + sTime, sSender, sCID});
  });
}

void frmMain::CidLoginResult(int code) {
  if (QLabel* pane = Pane(101)) pane->setText(kCidOff);
  bool known = false;
  const QString text = shell::CidLoginStatusText(code, &known);
  if (!known) return;
  gCidStatusText = text;
  if (code == 200) {
    gCidLoggedIn = true;
    if (QLabel* pane = Pane(101)) pane->setText(QStringLiteral("CID 작동중"));
  } else if (code == 400) {
    gCidLoggedIn = false;
  }
}

void frmMain::CidSmsReceived(const QString& first, const QString& second, const QString& text, const QString& key) {
  RunWithErrorRule([&] {
    QLabel* pane = Pane(101);
    // Switched off: nothing is stamped, so the next message after switching on is taken.
    if (!pane || pane->text() == kCidOff) return;
    if (!FiveSecondsSince(lastMessageEventTime_)) return;
    if (first.isEmpty()) return;
    const QDateTime now = sys::Now();
    QString date = now.toString("yyyy-MM-dd"), time = now.toString("HH:mm"), notice = second, sender = first,
            message = text, messageKey = key;
    StoreReceivedSms(date, time, notice, sender, message, messageKey);
  });
}

void frmMain::StoreReceivedSms(QString& date, QString& time, QString& noticeNumber, QString& senderNumber,
                               QString& message, QString& key) {
  bool stored = false;
  RunWithErrorRule([&] {
    const QDateTime now = sys::Now();
    if (date.isEmpty()) date = now.toString("yyyy-MM-dd");
    if (time.isEmpty()) time = now.toString("HH:mm");
    if (date.isEmpty() || time.isEmpty() || noticeNumber.isEmpty() || !gCompanyDb) return;
    // A message reported again under its key keeps one row, and the memo the user gave it.
    const QVariantList values = {date + " " + time, QStringLiteral("수신"), senderNumber, noticeNumber, message, key};
    const char* update =
        "update sms수발신내역 set 수신시각 = ?, 구분 = ?, 발신번호 = ?, 수신번호 = ?, 문자내용 = ? where 일련번호 = ?";
    db::Transaction t(*gCompanyDb);
    if (gCompanyDb->Execute(update, values) == 0) {
      try {
        db::Transaction insert(*gCompanyDb);
        gCompanyDb->Execute("insert into sms수발신내역 (수신시각, 구분, 발신번호, 수신번호, 문자내용, 일련번호)"
                            " values (?, ?, ?, ?, ?, ?)",
                            values);
        insert.Commit();
      } catch (const db::Error& e) {
        // Another workstation stored the same message first.
        if (e.number() != db::kErrDuplicateKey) throw;
        gCompanyDb->Execute(update, values);
      }
    }
    t.Commit();
    stored = true;
  });
  if (!stored) return;
  auto* notice = shell::ScreenInstance("popSMS알림");
  if (auto* fill = dynamic_cast<shell::TextMessageNotice*>(notice)) {
    fill->FillNotice("발신 : " + text::FormatPhoneByLength(noticeNumber),
                     "수신 : " + text::FormatPhoneByLength(gOwnPhoneNumber) + " (" +
                         sys::Now().toString("MM-dd HH:mm") + ")",
                     message, key);
  }
  notice->Load();
  const QRect outer = frameGeometry();
  notice->move(outer.left(), outer.top() + outer.height() - notice->frameGeometry().height());
  notice->Show();
}

void frmMain::mnu전화걸기_Click() {
  if (gOwnPhoneNumber.isEmpty() || 팝업전화번호.isEmpty()) return;
  // Without the service nothing is signed in: said as the service says it.
  const int code = callerId_ ? callerId_->SendCTC(팝업전화번호, gOwnPhoneNumber) : kNotSignedIn;
  const QString message = shell::ClickToCallMessage(code);
  if (!message.isEmpty()) ui::MsgBox(message, ui::vbQuestion, ui::kTitle);
}

void frmMain::mnu문자보내기_Click() {
  // The console sends no text messages: the number it would take for its send list goes nowhere.
}
