#pragma once
// The message-gate account of the run ("크로샷") and the gate's client library x_msggate_d, loaded at run
// time from the program folder. Texts go to the library in code page 949; 1 means success. While an
// account is bound the library calls back from threads of its own: those calls are handed to this thread.
#include <QString>
#include <cstdint>

namespace messaging {

// The library's functions, as the gate's client library exports them.
extern "C" {
using GateSubmitCallback = int (*)(const char* userId, const char* domain, const char* phoneId, int result, int jobNo,
                                   int jobSubNo);
using GateReportCallback = int (*)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                                   intptr_t, intptr_t, intptr_t);
using FnBind = int (*)(int mode, const char* userId, const char* password, const char* domain, int submitAck,
                       GateSubmitCallback onSubmit, int report, GateReportCallback onReport, int* out);
using FnUnbind = int (*)(const char* userId, const char* password);
using FnMoneyStatus = int (*)(const char* userId, const char* domain, const char* phoneId, const char* accessIp,
                              int* mainCode, int* subCode, int* proStatus, int* avail, int* reserved, int* x1, int* x2,
                              int* x3, int* x4, int* x5, int* x6, int* result);
using FnUserInfo = int (*)(const char* userId, const char* domain, const char* phoneId, const char* accessIp,
                           char* phoneIdOut, char* userName, char* nickname, char* mobile, int* result);
using FnSubmit = int (*)(int dataType, const char* userId, const char* domain, const char* phoneId,
                         const char* accessIp, int msgId, const char* subject, const char* sendTime,
                         const char* callback, int destCount, const char* destinations, const char* content,
                         int fileCount, const char* file);
}

struct MsgGateApi {
  FnBind fn_x_bind = nullptr;
  FnUnbind fn_x_unbind = nullptr;
  FnMoneyStatus fn_x_money_status = nullptr;
  FnUserInfo fn_x_user_info = nullptr;
  FnSubmit fn_x_submit = nullptr;
};

// The library file's base name; the platform's suffix is added.
inline constexpr const char* kMsgGateLibrary = "x_msggate_d";
// The library, loaded from the program folder the first time it is asked for and kept; null (with why
// in *error) while it cannot be loaded or lacks one of the functions.
const MsgGateApi* MsgGate(QString* error = nullptr);

// The gate account of the run: one set for the whole program, read and written by the gate calls and the
// fax window.
struct GateAccount {
  QString x_user_id;
  QString x_user_pwd;
  QString x_user_domain;
  QString x_user_phone_id;
  QString x_user_access_ip;
  int x_bill_main_code = 0;
  int x_bill_sub_code = 0;
  int x_pro_status = 0;
  int x_avail_money = 0;
  int x_reserved_money = 0;
  QString x_phone_id;
  QString x_user_name;
  QString x_user_nickname;
  QString x_mobile;
  int msg_id = 0;
  short func_Ret_Code = 0;
  // The gate log (the main window's hidden txtResult), with txtUserID and txtCallback.
  QString txtResult;
  QString txtUserID;
  QString txtCallback = QStringLiteral("12345");
};
GateAccount& Gate();

// Fills the account from the company's default codeuser row and asks the gate for its state: bind,
// status, user information, unbind.
void 크로샷로그인();
bool xroshot_login();
bool xroshot_logout();
bool xroshot_money_status_ex();
bool xroshot_user_info();
// NULs become blanks and trailing blanks go; the variable keeps the result.
QString TrimNulText(QString& text);

// The gate's acknowledgements of submitted jobs that reached this thread (job number, result), in order.
struct GateAck {
  int jobNo = 0;
  int result = 0;
};
const QList<GateAck>& GateAcknowledgements();

}  // namespace messaging
