/*
 * Builds, sends and settles one withdrawal from the virtual account through the transfer relay.
 * Start runs the screen's check, retries unwritten transfers, checks the relay settings and opens
 * the withdrawal popup. SendRequest then turns the popup's shared variables into a sequence number
 * and a telegram. The link's callbacks drive Connected, DataArrival, Closed and the error handler,
 * each gated by waiting_ so events after EndWait do nothing; a single-shot timer bounds the whole
 * exchange. HandleReply turns a refusal code into a message, or writes the accepted transfer to
 * vacs_transfer, keeping it in a process-wide list for a later retry when the write fails.
 */
#include "virtual_accounts/Transfer.h"

#include <QRegularExpression>
#include <QTimer>

#include "platform/net/TcpLink.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "virtual_accounts/pop출금정보입력.h"
#include "virtual_accounts/popWait.h"

namespace vacs {

namespace {

// One reply code with the text shown to the user for it.
struct ReplyText {
  const char* code;
  const char* message;
};
// In the order the codes were always tested.
constexpr ReplyText kReplyTexts[] = {
    {"V111", "취급기관 System 장애"},
    {"V112", "취급기관 개시이전"},
    {"V113", "취급기관 업무종료"},
    {"V121", "중계센터 System 장애"},
    {"V122", "중계센터 System 미개시"},
    {"V123", "중계센터 종료"},
    {"V138", "중계센터 데이터베이스 장애"},
    {"V141", "개설기관 시스템 장애"},
    {"V142", "서비스 가능 시간대가 아닙니다."},
    {"V143", "개설기관 업무 종료"},
    {"V150", "미참가 기관"},
    {"V151", "개설기관 서비스시간 아님"},
    {"V210", "거래일 부적당"},
    {"V303", "업무구분코드 오류"},
    {"V304", "은행코드 오류"},
    {"V305", "지점코드 오류"},
    {"V308", "계좌번호 상이"},
    {"V310", "해당지점 처리불가"},
    {"V311", "응답 대기시간이 경과하였습니다."},
    {"V312", "과목코드에 에러가 발생하였습니다."},
    {"V401", "수취인 계좌가 없습니다."},
    {"V402", "수취인 계좌 잔액증명서 발부"},
    {"V403", "수취인 계좌 통장정리 후 거래 가능"},
    {"V404", "수취인 계좌 입금한도 초과"},
    {"V405", "수취인 성명 오류"},
    {"V406", "금액검증 부호 오류"},
    {"V407", "총금액 상이"},
    {"V408", "통장분실 재발행 계좌"},
    {"V409", "법적 제한 계좌"},
    {"V410", "이관 계좌"},
    {"V411", "해약 계좌"},
    {"V412", "잡좌"},
    {"V413", "기타 수취불가 (해당 개설점 연락)"},
    {"V415", "불입금 상이(1회 불입단위가 있는 경우)"},
    {"V416", "불입횟수 초과 (해당 개설점 연락)"},
    {"V417", "타행환 거래 불가계좌"},
    {"V418", "비실명 계좌"},
    {"V419", "CMS계좌인데 CMS코드가 없음"},
    {"V420", "CMS계좌인데 CMS코드가 틀림"},
    {"V430", "개설기관 이체 처리중"},
    {"V451", "미적용 업무"},
    {"V503", "수표금액 상이"},
    {"V601", "원거래 없음"},
    {"V602", "원거래 전문관리번호 상이"},
    {"V603", "원거래 취급일자 상이"},
    {"V604", "원거래 계좌번호 상이"},
    {"V605", "원거래 거래금액 상이"},
    {"V606", "원거래 기타사항 상이"},
    {"V610", "개설기관 처리중"},
    {"V612", "원거래 불명"},
    {"V637", "취소불가"},
    {"V682", "입금기간 만료-결제대행사"},
    {"V683", "입금기간 만료"},
    {"V712", "거래코드 오류"},
    {"V713", "거래금액 오류"},
    {"V715", "10만원 이상 거래요"},
    {"V776", "해당계좌 없음"},
    {"V777", "CMS계좌 입금불가"},
    {"V779", "계좌이체 거래불가"},
    {"V780", "불입금 상이"},
    {"V785", "기타 거래 불가"},
    {"V786", "계좌에 관련정보 없음"},
    {"V789", "개설기관 장애"},
    {"V797", "연체계좌"},
    {"V798", "잔액 및 부채증명 발급계좌"},
    {"V799", "통장 정리후 거래"},
    {"V801", "취급기관 오류"},
    {"V802", "개설기관 오류"},
    {"V816", "해당계좌 없음"},
    {"V817", "계좌오류"},
    {"V818", "해당기관 없음"},
    {"V819", "기관코드 오류"},
    {"V820", "기관 거래 가능코드 없음"},
    {"V821", "기관 거래 가능코드 오류"},
    {"V834", "입출내역 생성오류"},
    {"V835", "집계원장 갱신오류"},
    {"V840", "집계정보 오류"},
    {"V901", "모 계좌 잔액부족 "},
    {"V999", "순채무 한도금액 초과"},
    {"VTIM", "제한시간이 초과되었습니다."},
    {"F001", "전문길이 오류"},
    {"F002", "SYSTEM ID 오류"},
    {"F003", "전문송신기관 오류"},
    {"F004", "REACTION 코드오류"},
    {"F005", "연속거래번호 오류"},
    {"F006", "송수신 플래그 오류"},
    {"F007", "취급기관코드 오류"},
    {"F008", "취급영업점코드 오류"},
    {"F009", "취급단말코드 오류"},
    {"F010", "매체구분 오류"},
    {"F011", "전문구분코드 오류"},
    {"F012", "거래구분코드 오류"},
    {"F013", "항목구분코드 오류"},
    {"F014", "응답코드 오류"},
    {"F015", "거래일자 오류"},
    {"F016", "거래시간 오류"},
    {"F017", "거래일련번호 오류"},
    {"F018", "한글구분코드 오류"},
    {"F019", "마감후 구분코드 오류"},
    {"F020", "차액 입금방법 오류"},
    {"F024", "개설기관코드 오류"},
    {"F025", "카드 일련번호 오류"},
    {"F026", "ATM거래가능횟수 오류"},
    {"F027", "전문발생구분 오류"},
    {"F030", "거래구분 오류"},
    {"F037", "입금계좌번호 오류"},
    {"VDBE", "DB Error"},
    {"V910", "수취인 점번오류"},
    {"V549", "해당거래 오류처리"},
    {"V855", "결제대행사 고객센터로 문의(취소거래)"},
    {"V788", "일일 송금제한 횟수초과"},
    {"V309", "이중거래"},
    {"NAUT", "송금실행 권한 없음"},
    {"V200", "해당거래 오류처리"},
    {"V011", "해당거래 오류처리"},
    {"V557", "잠시후 다시 사용바람"},
    {"V607", "기 취소 거래"},
};

// The reply code of an accepted transfer; ReplyMessage returns nothing for it.
const QString kAccepted = QStringLiteral("0000");

// A field of exactly `width` bytes: the text's CP949 bytes, cut without splitting a character, then
// blanks.
QByteArray TextField(const QString& text, int width) {
  // Example: "ABC" at width 8 gives "ABC" and five blanks. A longer text is cut at the byte limit
  // and filled back to exactly `width` bytes.
  QByteArray bytes = text::ToCp949(text::LeftBytes(text, width));
  return bytes + QByteArray(width - bytes.size(), ' ');
}

QByteArray Blanks(int width) { return QByteArray(width, ' '); }

// A transfer that was accepted but not yet written, with the account it was paid from.
struct Unrecorded {
  PendingTransfer transfer;
  QString from;
};
QList<Unrecorded>& UnrecordedList() {
  // A function-local static, so every TransferDesk in the process shares this one list.
  static QList<Unrecorded> list;
  return list;
}

// Writes the accepted transfers that could not be written before; those that still fail stay listed.
void RecordEarlier() {
  // With no open catalog, the list is left as it is for a later try.
  if (!gVacsDb) return;
  QList<Unrecorded>& list = UnrecordedList();
  // i moves on only after a failure, because removeAt shifts the next entry into place i.
  for (int i = 0; i < list.size();) {
    try {
      RecordTransfer(*gVacsDb, list[i].transfer, list[i].from);
      list.removeAt(i);
    } catch (const db::Error&) {
      ++i;
    }
  }
}

// The amount gets thousands separators ("0000000012000" shows as "12,000원"); the account and
// holder lose their padding.
QString TransferShown(const PendingTransfer& t) {
  return QStringLiteral("요청일시 %1 %2, 일련번호 %3, 금액 %4원, 계좌 %5, 예금주 %6")
      .arg(t.date, t.time, t.number, text::FormatThousands(qint64(text::Val(t.amount))), t.account.trimmed(),
           t.holder.trimmed());
}

// An accepted transfer must end up in vacs_transfer: the user is told when it cannot be written and may
// try again at once; otherwise it is kept and tried again with the next request or reply.
void RecordAccepted(const PendingTransfer& t, const QString& from) {
  // The loop repeats only while the user answers Retry.
  for (;;) {
    QString why;
    try {
      // A closed catalog is raised as a write error, so it takes the same retry-or-keep path.
      if (!gVacsDb) throw db::Error(db::kErrObjectClosed, QStringLiteral("가상계좌 카탈로그가 열려 있지 않습니다."));
      RecordTransfer(*gVacsDb, t, from);
      return;
    } catch (const db::Error& e) {
      why = e.description();
    }
    const int answer = ui::MsgBox(QStringLiteral("계좌이체가 접수되었으나 이체내역을 저장하지 못했습니다.\r\n") + why +
                                      "\r\n\r\n" + TransferShown(t) + "\r\n\r\n다시 저장하시겠습니까?",
                                  ui::vbRetryCancel | ui::vbExclamation, ui::kTitle);
    // Cancel, or closing the box, keeps the transfer in the list; the next Start or accepted reply
    // tries it again.
    if (answer != ui::vbRetry) {
      UnrecordedList().append({t, from});
      ui::MsgBox(QStringLiteral("저장하지 못한 이체내역은 다음 이체요청 때 다시 저장합니다."), ui::vbExclamation,
                 ui::kTitle);
      return;
    }
  }
}

int ResponseSeconds() {
  // Text that is not a number, or a value of 0 or less, falls back to the default setting.
  const int s = ServerSetting("이체응답제한시간").trimmed().toInt();
  return s > 0 ? s : DefaultServerSetting("이체응답제한시간").toInt();
}

// What is missing of the relay's settings, or empty when it can be reached.
QString RelaySettingsFault() {
  // The settings are checked in order (server, institution code, port), and only the first problem
  // is reported.
  if (ServerSetting("이체중계서버").trimmed().isEmpty())
    return QStringLiteral("이체 중계서버가 설정되어 있지 않아 출금을 요청할 수 없습니다.\r\n"
                          "Setting.ini [서버] 이체중계서버를 확인하세요.");
  const QString institution = ServerSetting("이체기관코드").trimmed();
  static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
  // The match is anchored, so "1234567" or "1234567a" are rejected and only eight digits pass.
  if (!eightDigits.match(institution).hasMatch())
    return QStringLiteral("이체 기관코드가 설정되어 있지 않아 출금을 요청할 수 없습니다.\r\n"
                          "Setting.ini [서버] 이체기관코드(숫자 8자리)를 확인하세요.");
  const int port = ServerSetting("이체중계포트").trimmed().toInt();
  // toInt gives 0 for text that is not a number, so such text also fails here.
  if (port <= 0 || port > 65535)
    return QStringLiteral("이체 중계서버의 포트가 올바르지 않습니다.\r\nSetting.ini [서버] 이체중계포트를 확인하세요.");
  return {};
}

using ui::Say;

}  // namespace

// Example: "12000" becomes "0000000012000"; a 15-digit text keeps only its last 13 digits.
QString AmountField(const QString& amount) { return amount.rightJustified(13, '0').right(13); }

QString PadToBytes(const QString& text, int bytes) {
  // The blank count goes by byte width, not character count, and is never negative.
  return text + QString(qMax(0, bytes - text::ByteWidth(text)), ' ');
}

PendingTransfer BuildTelegram(const TelegramInput& in) {
  PendingTransfer t;
  // Date, time and number are kept in the result, so the written row shows the same values the
  // telegram carried.
  t.date = in.at.date().toString("yyyyMMdd");
  t.time = in.at.time().toString("HHmmss");
  // Example: "42" becomes "0000042".
  t.number = in.number.rightJustified(7, '0').right(7);
  t.amount = AmountField(in.amount);
  t.senderName = PadToBytes(in.senderName, 20);
  QString account = in.account;
  account.remove('-');
  // Dashes are removed first, then the account is padded or cut to 16 characters.
  t.account = account.leftJustified(16, ' ', true);
  t.holder = PadToBytes(in.holder, 20);
  const QString bank = in.bankCode.leftJustified(2, ' ', true);

  // The byte positions noted below count from 0. The pieces add up to kTelegramBytes (204) when
  // each one has its stated width, and the 4 blanks at 44 are the slot that ReplyCode reads in the
  // answer.
  QByteArray b;
  b.reserve(kTelegramBytes);
  // 204 minus these 4 bytes leaves 200, the same length-prefix rule DataArrival uses to read the
  // reply.
  b += "0200";                                // length of the body
  b += "0200";                                // message type
  b += TextField(in.institution, 8);          // 8
  b += "6010";                                // 16
  b += "3";                                   // 20
  b += t.date.toLatin1();                     // 21
  b += t.time.toLatin1();                     // 29
  b += "23";                                  // 35
  b += Blanks(7);                             // 37
  b += Blanks(4);                             // 44: the reply's code
  b += "023";                                 // 48
  b += Blanks(4 + 7);                         // 51
  b += t.number.toLatin1();                   // 62
  b += "O";                                   // 69
  b += Blanks(1 + 2 + 1);                     // 70
  b += TextField(t.account, 16);              // 74
  // Holder and sender name are taken from the input and cut by TextField to exactly 20 bytes,
  // whatever the length of the padded copies kept in t.
  b += TextField(in.holder, 20);              // 90
  b += TextField(bank, 2);                    // 110
  b += Blanks(4);                             // 112
  b += t.amount.toLatin1();                   // 116
  b += TextField(in.senderName, 20);          // 129
  b += QByteArray(13, '0');                   // 149
  b += Blanks(15 + 14);                       // 162
  // The bank code appears a second time here, after a "0".
  b += "0" + TextField(bank, 2);              // 191
  b += Blanks(10);                            // 194
  t.telegram = b;
  return t;
}

QString TakeSequenceNumber(db::Connection& c) {
  // Another workstation may take a number between the read and the write: the write then finds the
  // number changed, changes nothing, and the number is read again.
  for (int attempt = 0; attempt < 10; ++attempt) {
    db::Transaction unit(c);
    db::Recordset rs = c.Query("select user_num from mtte_qadfnum");
    // No row means no number; the unit is left without a commit.
    if (rs.IsEOF()) return {};
    const db::Value stored = rs["user_num"];
    // Example: "0000041" becomes "0000042", and "9999999" becomes 10000000, whose last seven
    // digits are "0000000".
    const QString next = QString::number(qint64(text::Val(stored.text())) + 1).rightJustified(7, '0').right(7);
    // A NULL number needs "is null", because "= ?" never matches NULL in SQL.
    const int changed = stored.isNull()
                            ? c.Execute("update mtte_qadfnum set user_num = ? where user_num is null", {next})
                            : c.Execute("update mtte_qadfnum set user_num = ? where user_num = ?", {next, stored.text()});
    // Zero changed rows means another workstation moved the number. The unit is not committed, and
    // after 10 such rounds the timeout error is thrown.
    if (changed > 0) {
      unit.Commit();
      return next;
    }
  }
  throw db::Error(db::kErrTimeout, QStringLiteral("이체 일련번호를 받지 못했습니다. 잠시 후 다시 요청하세요."));
}

// mid counts from 0, so these are characters 45 to 48. A reply shorter than 45 characters gives an
// empty code, which falls through to the unknown-code message.
QString ReplyCode(const QString& reply) { return reply.mid(44, 4); }

QString ReplyMessage(const QString& code) {
  if (code == kAccepted) return {};
  // The table is searched in its own order and the first match wins.
  for (const ReplyText& r : kReplyTexts)
    if (code == QLatin1String(r.code)) return QString::fromUtf8(r.message);
  return QStringLiteral("알 수 없는 오류가 발생했습니다.\r\n개발사에 문의해주세요.\r\n\r\n에러코드: ") + code;
}

void RecordTransfer(db::Connection& c, const PendingTransfer& t, const QString& fromAccount) {
  // The amount stored is the transfer plus the 350 fee (12000 is stored as 12350). v_start and
  // v_end are empty, iacct_to is NULL, and cont names the trimmed holder and account.
  c.Execute(
      "INSERT INTO vacs_transfer (tr_il, tr_si, v_start, v_end, gubun, user_num, iacct_from, iacct_to, tr_amt, cont)\r\n"
      "VALUES (?, ?, '', '', ?, ?, ?, NULL, ?, ?)\r\n",
      {t.date, t.time, QStringLiteral("계좌이체"), t.number, fromAccount, qint64(text::Val(t.amount)) + kTransferFee,
       QStringLiteral("계좌이체요청 출금[") + t.holder.trimmed() + "," + t.account.trimmed() + "] 접수창에서 출금"});
}

int UnrecordedTransfers() { return UnrecordedList().size(); }

TransferDesk::TransferDesk(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  // Fired before sending, the timeout reports that the relay cannot be reached; fired after, it
  // reports no answer. Failed ignores it once the wait has ended.
  connect(timer_, &QTimer::timeout, this, [this] {
    Failed(sent_ ? QStringLiteral("이체 중계서버의 응답이 없습니다.\r\n"
                                  "이체가 처리되었는지 잠시 후 가상계좌내역에서 확인하세요.")
                 : QStringLiteral("이체 중계서버에 연결할 수 없습니다.\r\n잠시 후 다시 요청하세요."));
  });
}

TransferDesk::~TransferDesk() {
  // The callbacks are cleared before Abort, so nothing Abort raises can call into a desk that is
  // being destroyed.
  if (link_) {
    link_->onConnected = nullptr;
    link_->onData = nullptr;
    link_->onDisconnected = nullptr;
    link_->onError = nullptr;
    link_->Abort();
  }
  // Closes the wait window when a reply was still awaited.
  if (waiting_) popWait::Close();
}

void TransferDesk::Start() {
  if (openingCheck && !openingCheck()) return;
  RecordEarlier();
  // A second request would drop the connection on which the first one's answer is still owed.
  if (waiting_) {
    Say(QStringLiteral("앞서 요청한 이체의 응답을 기다리는 중입니다.\r\n응답을 받은 뒤에 다시 요청하세요."));
    return;
  }
  if (const QString fault = RelaySettingsFault(); !fault.isEmpty()) {
    Say(fault);
    return;
  }
  // Clearing the shared variables means a popup closed without confirming leaves them empty, and
  // SendRequest then stops instead of sending an earlier request's values.
  gWithdrawAmount.clear();
  gWithdrawSenderName.clear();
  gWithdrawAccount.clear();
  gWithdrawHolder.clear();
  gWithdrawBankCode.clear();
  gWithdrawMobile.clear();
  // SendRequest reads what the popup left in the shared variables.
  ui::Forms::Get<pop출금정보입력>()->Show(true);
  SendRequest();
}

void TransferDesk::SendRequest() {
  // Closed without confirming, or a bank that was typed rather than chosen.
  if (gWithdrawSenderName.isEmpty() || gWithdrawAmount.isEmpty() || gWithdrawBankCode.isEmpty()) return;
  const QString amount = AmountField(gWithdrawAmount);
  // An amount that comes to zero sends nothing.
  if (text::Val(amount) == 0) return;
  // The settings are checked again here because SendRequest can also be called without Start.
  if (const QString fault = RelaySettingsFault(); !fault.isEmpty()) {
    Say(fault);
    return;
  }
  QString number;
  const bool taken = RunWithErrorRule(
      [&] {
        if (!gVacsDb) throw db::Error(db::kErrObjectClosed, QStringLiteral("가상계좌 카탈로그가 열려 있지 않습니다."));
        number = TakeSequenceNumber(*gVacsDb);
      },
      ErrorTrap::Always);
  // taken is false when the body threw, so no telegram is built.
  if (!taken) return;
  if (number.isEmpty()) {
    Say(QStringLiteral("이체 일련번호 자료(mtte_qadfnum)가 없어 출금을 요청할 수 없습니다.\r\n관리자에게 문의하세요."));
    return;
  }
  pending = BuildTelegram({ServerSetting("이체기관코드").trimmed(), sys::Now(), number, gWithdrawAccount,
                           gWithdrawHolder, gWithdrawBankCode, gWithdrawAmount, gWithdrawSenderName});

  // The link is made once per desk and reused by later requests.
  if (!link_) {
    QString why;
    link_ = net::NewTcpLink(&why);
    if (!link_) {
      Say(QStringLiteral("이체 중계서버에 연결할 수 없습니다.\r\n") + why);
      return;
    }
    link_->onConnected = [this] { Connected(); };
    link_->onData = [this](const QByteArray& bytes) { DataArrival(bytes); };
    link_->onDisconnected = [this] { Closed(); };
    link_->onError = [this](const QString& why) {
      // Errors after the wait has ended are ignored. If data came back after sending, it is
      // handled as a close, so the reply received so far is read.
      if (!waiting_) return;
      if (sent_ && !received_.isEmpty()) return Closed();
      Failed((sent_ ? QStringLiteral("이체 중계서버와의 연결이 끊어졌습니다.\r\n"
                                     "이체가 처리되었는지 잠시 후 가상계좌내역에서 확인하세요.\r\n")
                    : QStringLiteral("이체 중계서버에 연결할 수 없습니다.\r\n")) +
             why);
    };
  }
  // waiting_ is false during Abort, so the guarded callbacks ignore anything the old connection
  // raises. After that, the state is reset for the new exchange.
  waiting_ = false;
  link_->Abort();
  received_.clear();
  sent_ = false;
  waiting_ = true;
  // The timer covers both connecting and the reply; a setting of 30 gives 30000 ms.
  timer_->start(ResponseSeconds() * 1000);
  link_->ConnectTo(ServerSetting("이체중계서버").trimmed(), quint16(ServerSetting("이체중계포트").trimmed().toInt()));
}

void TransferDesk::Connected() {
  // A connect that arrives after a failure or a reply does nothing.
  if (!waiting_) return;
  // The wait window stands before anything is sent, so that no answer can come before it.
  popWait::Open();
  // From here on, timeouts and errors tell the user to check the history, since the transfer may
  // have gone through.
  sent_ = true;
  link_->Write(pending.telegram);
}

void TransferDesk::DataArrival(const QByteArray& bytes) {
  if (!waiting_) return;
  received_ += bytes;
  // The reply says its own length in its first four digits; one that does not is taken whole when the
  // relay closes the connection.
  bool digits = false;
  // Example: a reply starting "0200" is complete at 204 bytes. With fewer than 4 bytes, or a
  // non-digit prefix, nothing is handled until the relay closes.
  const int length = received_.size() >= 4 ? received_.left(4).toInt(&digits) : 0;
  // HandleReply ends the wait, so any later bytes are ignored.
  if (digits && received_.size() >= 4 + length) HandleReply(received_);
}

void TransferDesk::Closed() {
  if (!waiting_) return;
  // Data after sending counts as the reply, complete or not.
  if (sent_ && !received_.isEmpty()) return HandleReply(received_);
  Failed(sent_ ? QStringLiteral("이체 중계서버와의 연결이 끊어졌습니다.\r\n"
                                "이체가 처리되었는지 잠시 후 가상계좌내역에서 확인하세요.")
               : QStringLiteral("이체 중계서버에 연결할 수 없습니다.\r\n잠시 후 다시 요청하세요."));
}

void TransferDesk::EndWait() {
  // Everything is stopped here; the events Abort raises then find waiting_ false.
  waiting_ = false;
  timer_->stop();
  if (link_) link_->Abort();
  popWait::Close();
}

void TransferDesk::Failed(const QString& message) {
  // Only the first of timeout, error or close reaches the user.
  if (!waiting_) return;
  EndWait();
  Say(message);
}

void TransferDesk::HandleReply(const QByteArray& reply) {
  // The wait ends before any message box, so the timer cannot fire while the box is open.
  EndWait();
  // The bytes are decoded from CP949 before the code is cut out.
  const QString message = ReplyMessage(ReplyCode(text::FromCp949(reply)));
  if (!message.isEmpty()) return Say(message);
  // The transfer is written as paid from the company's virtual account.
  RecordAccepted(pending, gVirtualAccount);
  // A new write that succeeded is the moment to retry the earlier unwritten ones.
  RecordEarlier();
  if (afterRecorded) afterRecorded();
}

}  // namespace vacs
