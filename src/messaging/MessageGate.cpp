/*
 * Loads the gate library, keeps the one gate account of the run and runs its sign-in sequence:
 * 크로샷로그인 reads the account from the default codeuser row, binds, asks the money status, asks the
 * user information only when the status call succeeded, then unbinds. Each operation writes its
 * outcome into the account's txtResult log, and ShowLog copies the log and the two entries into
 * the main window's boxes. Submit acknowledgements arrive on the library's thread, are queued to
 * the application's thread and collected for GateAcknowledgements. When the library cannot be had,
 * every call counts as a return code of 0 and is logged as an error.
 */
#include "messaging/MessageGate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <map>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"

namespace messaging {

namespace {

// A function-local static; it is appended to only from lambdas queued to the application object,
// so only one thread writes it.
QList<GateAck>& Acks() {
  static QList<GateAck> acks;
  return acks;
}

// Called by the library from its receiving thread: nothing of the program is touched there, the
// acknowledgement is handed to the user-interface thread.
extern "C" int OnGateSubmit(const char*, const char*, const char*, int result, int jobNo, int) {
  // Without an application object the acknowledgement is dropped, yet the library is still
  // answered with 1.
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, [result, jobNo] { Acks().append({jobNo, result}); }, Qt::QueuedConnection);
  return 1;
}

// Reports are accepted and discarded.
extern "C" int OnGateReport(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                            intptr_t, intptr_t) {
  return 1;
}

// The account's texts as the library takes them.
struct Cp949 {
  // Each Cp949 is a temporary of the call expression, so the pointer handed to the library lives
  // until that call returns.
  explicit Cp949(const QString& s) : bytes(text::ToCp949(s)) {}
  operator const char*() const { return bytes.constData(); }
  QByteArray bytes;
};

// What the operations write into the hidden log boxes of the main window, kept in the account too.
void ShowLog() {
  // Each box is checked before it is set; with no main window the log is kept in the account only.
  GateAccount& g = Gate();
  if (frmMain* m = frmMain::Instance()) {
    if (m->txtResult) m->txtResult->setPlainText(g.txtResult);
    if (m->txtUserID) m->txtUserID->setText(g.txtUserID);
    if (m->txtCallback) m->txtCallback->setText(g.txtCallback);
  }
}

void AppendLog(const QString& text) {
  Gate().txtResult += text;
  ShowLog();
}

// A fixed-length answer buffer of the library: `size` blanks and a terminator.
QByteArray Buffer(int size) {
  // Buffer(20) gives 21 bytes: blanks at 0 to 19 and the terminator at 20.
  QByteArray b(size + 1, ' ');
  b[size] = '\0';
  return b;
}

QString FromBuffer(const QByteArray& b) {
  // Reads up to the first NUL; with none, the whole buffer, including any blanks left in it.
  const int end = b.indexOf('\0');
  return text::FromCp949(end < 0 ? b : b.left(end));
}

}  // namespace

const MsgGateApi* MsgGate(QString* error) {
  // Loaded once from where it stands, and kept for the run.
  static std::map<QString, MsgGateApi> loaded;
  // The program's own folder, never the current one: a library planted where the user happens to be
  // would run inside the program.
  const QString path = QDir(sys::ProgramFolder()).filePath(kMsgGateLibrary);
  // The cache is keyed by full path; a failed load or lookup is not stored, so the next call tries
  // again.
  if (auto it = loaded.find(path); it != loaded.end()) return &it->second;
  QLibrary lib(path);
  if (!lib.load()) {
    if (error) *error = QStringLiteral("팩스 전송 라이브러리(%1)를 불러올 수 없습니다.\r\n%2").arg(kMsgGateLibrary, lib.errorString());
    return nullptr;
  }
  // The QLibrary object ends with this function, but Qt does not unload a library when its
  // QLibrary object is destroyed, so the resolved pointers stay usable.
  MsgGateApi found;
  found.fn_x_bind = reinterpret_cast<FnBind>(lib.resolve("fn_x_bind"));
  found.fn_x_unbind = reinterpret_cast<FnUnbind>(lib.resolve("fn_x_unbind"));
  found.fn_x_money_status = reinterpret_cast<FnMoneyStatus>(lib.resolve("fn_x_money_status"));
  found.fn_x_user_info = reinterpret_cast<FnUserInfo>(lib.resolve("fn_x_user_info"));
  found.fn_x_submit = reinterpret_cast<FnSubmit>(lib.resolve("fn_x_submit"));
  if (!found.fn_x_bind || !found.fn_x_unbind || !found.fn_x_money_status || !found.fn_x_user_info || !found.fn_x_submit) {
    if (error)
      *error = QStringLiteral("팩스 전송 라이브러리(%1)에 필요한 기능이 없습니다.\r\n%2").arg(kMsgGateLibrary, lib.fileName());
    return nullptr;
  }
  // std::map nodes do not move, so the returned pointer stays valid for the run.
  return &loaded.emplace(path, found).first->second;
}

GateAccount& Gate() {
  static GateAccount account;
  return account;
}

const QList<GateAck>& GateAcknowledgements() { return Acks(); }

// For example "AB\0 " becomes "AB  " and then "AB".
QString TrimNulText(QString& text) {
  text.replace(QChar(0), QChar(' '));
  while (text.endsWith(' ')) text.chop(1);
  return text;
}

bool xroshot_login() {
  GateAccount& g = Gate();
  const MsgGateApi* api = MsgGate();
  int out = 0;
  const int rc = api ? api->fn_x_bind(1, Cp949(g.x_user_id), Cp949(g.x_user_pwd), Cp949(g.x_user_domain), 1, OnGateSubmit,
                                      0, OnGateReport, &out)
                     : 0;
  // Bind assigns the log instead of appending to it, so each sign-in starts a fresh log.
  g.txtResult = "BIND=" + g.x_user_id + (rc == 1 ? " BIND 성공" : " BIND 에러") + "\r\n";
  ShowLog();
  return rc == 1;
}

bool xroshot_logout() {
  GateAccount& g = Gate();
  const MsgGateApi* api = MsgGate();
  const int rc = api ? api->fn_x_unbind(Cp949(g.x_user_id), Cp949(g.x_user_pwd)) : 0;
  AppendLog("UNBIND=" + g.x_user_id + (rc == 1 ? " UNBIND 성공" : " UNBIND 에러") + "\r\n");
  // The message id goes back to 1 whether or not the unbind succeeded.
  g.msg_id = 1;
  return rc == 1;
}

bool xroshot_money_status_ex() {
  GateAccount& g = Gate();
  const MsgGateApi* api = MsgGate();
  // The seven trailing values of the status call are not kept.
  int ignored[7] = {};
  const int rc = api ? api->fn_x_money_status(Cp949(g.x_user_id), Cp949(g.x_user_domain), Cp949(g.x_user_phone_id),
                                              Cp949(g.x_user_access_ip), &g.x_bill_main_code, &g.x_bill_sub_code,
                                              &g.x_pro_status, &g.x_avail_money, &g.x_reserved_money, &ignored[0],
                                              &ignored[1], &ignored[2], &ignored[3], &ignored[4], &ignored[5], &ignored[6])
                     : 0;
  if (rc != 1) {
    AppendLog("가입자 프로/파트너 상태조회 에러\r\n");
    return false;
  }
  AppendLog(QString("가입자 프로/파트너 상태조회 성공\r\n"
                    "    MAIN_CODE= [%1]\r\n    SUB_CODE = [%2]\r\n    PRO_STAT = [%3]\r\n"
                    "    AVAIL    = [%4]\r\n    RESERVED = [%5]\r\n")
                .arg(g.x_bill_main_code)
                .arg(g.x_bill_sub_code)
                .arg(g.x_pro_status)
                .arg(g.x_avail_money)
                .arg(g.x_reserved_money));
  return true;
}

bool xroshot_user_info() {
  GateAccount& g = Gate();
  const MsgGateApi* api = MsgGate();
  QByteArray phone = Buffer(20), name = Buffer(40), nick = Buffer(40), mobile = Buffer(20);
  int result = 0;
  const int rc = api ? api->fn_x_user_info(Cp949(g.x_user_id), Cp949(g.x_user_domain), Cp949(g.x_user_phone_id),
                                           Cp949(g.x_user_access_ip), phone.data(), name.data(), nick.data(),
                                           mobile.data(), &result)
                     : 0;
  // The variables take the buffers back, as the library left them.
  g.x_phone_id = FromBuffer(phone);
  g.x_user_name = FromBuffer(name);
  g.x_user_nickname = FromBuffer(nick);
  g.x_mobile = FromBuffer(mobile);
  if (rc != 1) {
    AppendLog("가입자 정보조회 에러\r\n");
    return false;
  }
  QString log = "가입자 정보조회 성공\r\n";
  log += "    PHONE_ID = [" + TrimNulText(g.x_phone_id) + "]\r\n";
  log += "    USER_NAME= [" + TrimNulText(g.x_user_name) + "]\r\n";
  log += "    NICK_NAME= [" + TrimNulText(g.x_user_nickname) + "]\r\n";
  log += "    MOBILE   = [" + TrimNulText(g.x_mobile) + "]\r\n";
  AppendLog(log);
  return true;
}

void 크로샷로그인() {
  GateAccount& g = Gate();
  // Status 3 is set first, so the callback and user id below are shown only when the gate itself
  // reported status 0.
  g.x_pro_status = 3;
  g.x_user_id.clear();
  g.x_user_pwd.clear();
  try {
    if (gCompanyDb) {
      db::Recordset rs = gCompanyDb->Query("select xroshotid, xroshotpw from codeuser where defuser = 1");
      if (!rs.IsEOF() && !rs["xroshotid"].text().isEmpty() && !rs["xroshotpw"].text().isEmpty()) {
        g.x_user_id = rs["xroshotid"].text();
        g.x_user_pwd = rs["xroshotpw"].text();
      }
    }
  } catch (const db::Error&) {
    // An unreadable row leaves the account empty; the fax window says so when it is used.
  }
  // Without both id and password no gate call is made and msg_id is left as it was.
  if (g.x_user_id.isEmpty() || g.x_user_pwd.isEmpty()) return;
  g.x_user_domain = ServerSetting("크로샷도메인");
  g.x_user_phone_id = QStringLiteral("03030xxxxxxx");
  g.x_user_access_ip = ServerSetting("크로샷접속IP");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A failed bind returns without unbinding, after restoring the cursor.
  if (!xroshot_login()) {
    QApplication::restoreOverrideCursor();
    return;
  }
  // Unbind follows every successful bind, whatever the two queries returned.
  if (xroshot_money_status_ex()) xroshot_user_info();
  xroshot_logout();
  QApplication::restoreOverrideCursor();
  if (g.x_pro_status == 0) {
    g.txtCallback = g.x_mobile;
    g.txtUserID = g.x_user_id;
    ShowLog();
  }
  g.msg_id = 1;
}

}  // namespace messaging
